// The scalar functions of the company database on PostgreSQL, in PL/pgSQL.
// They follow the same rules as the C++ bodies of precios.cpp that serve
// SQLite; the tests hold both to one table of cases.
#include "basedatos/esquema.h"

namespace basedatos {

// Each text is one CREATE OR REPLACE, so running the list again replaces the bodies; PostgreSQL
// refuses this when a return type or a parameter name changes, and then the old function has to be
// dropped first. UnidadesEmpaque gives 1 for a null, unknown or non-positive package, so the price
// functions can multiply by it without a check of their own.
std::vector<QString> FuncionesPostgreSQL() {
    // PrecioVenta first looks for a positive list price of that package, the customer's list ahead
    // of list 0, and returns it as it stands. Otherwise a product price of 1500 with a package of
    // 12 gives 18000, and an unknown product gives NULL. PrecioVentaReferencia joins price and
    // weight without trailing zeros: 1500.00 and 0.250 become "1500|0.25". IdMovimientoCuenta is
    // VOLATILE because it writes; its UPDATE locks the counter row until the transaction ends, so
    // two sessions cannot draw the same number from it, and a rollback gives the number back.
    return {
        QStringLiteral(R"SQL(
CREATE OR REPLACE FUNCTION UnidadesEmpaque(p_empaque integer) RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
DECLARE
  u numeric;
BEGIN
  IF p_empaque IS NULL OR p_empaque <= 0 THEN
    RETURN 1;
  END IF;
  SELECT e.UnidadesxEmpaque INTO u FROM ProductosEmpaques e WHERE e.Id = p_empaque;
  IF u IS NULL OR u <= 0 THEN
    RETURN 1;
  END IF;
  RETURN u;
END
$$)SQL"),

        QStringLiteral(R"SQL(
CREATE OR REPLACE FUNCTION PrecioVenta(p_producto integer, p_lista integer, p_empaque integer, p_otro integer)
RETURNS numeric LANGUAGE plpgsql STABLE AS $$
DECLARE
  precio numeric;
BEGIN
  IF p_empaque > 0 THEN
    SELECT l.PrecioVenta INTO precio FROM ProductosListaPrecio l
     WHERE l.IdProducto = p_producto AND l.IdEmpaque = p_empaque
       AND COALESCE(l.IdListaCliente, 0) IN (p_lista, 0) AND l.PrecioVenta > 0
     ORDER BY CASE WHEN COALESCE(l.IdListaCliente, 0) = p_lista THEN 0 ELSE 1 END, l.Id
     LIMIT 1;
    IF FOUND THEN
      RETURN precio;
    END IF;
  END IF;
  SELECT p.PrecioVenta INTO precio FROM Productos p WHERE p.IdProducto = p_producto;
  IF NOT FOUND THEN
    RETURN NULL;
  END IF;
  RETURN round(COALESCE(precio, 0) * UnidadesEmpaque(p_empaque), 4);
END
$$)SQL"),

        QStringLiteral(R"SQL(
CREATE OR REPLACE FUNCTION Precio_Compra(p_producto integer, p_otro integer, p_empaque integer)
RETURNS numeric LANGUAGE plpgsql STABLE AS $$
DECLARE
  precio numeric;
BEGIN
  IF p_empaque > 0 THEN
    SELECT l.PrecioCompra INTO precio FROM ProductosListaPrecio l
     WHERE l.IdProducto = p_producto AND l.IdEmpaque = p_empaque AND l.PrecioCompra > 0
     ORDER BY l.Id
     LIMIT 1;
    IF FOUND THEN
      RETURN precio;
    END IF;
  END IF;
  SELECT p.PrecioCosto INTO precio FROM Productos p WHERE p.IdProducto = p_producto;
  IF NOT FOUND THEN
    RETURN NULL;
  END IF;
  RETURN round(COALESCE(precio, 0) * UnidadesEmpaque(p_empaque), 4);
END
$$)SQL"),

        QStringLiteral(R"SQL(
CREATE OR REPLACE FUNCTION PrecioVentaReferencia(p_producto integer, p_talla text)
RETURNS text LANGUAGE plpgsql STABLE AS $$
DECLARE
  precio numeric;
  peso numeric;
BEGIN
  SELECT t.PrecioVenta, t.Peso INTO precio, peso FROM ProductosTallasPrecios t
   WHERE t.IdProducto = p_producto AND t.Talla = p_talla::citext
   ORDER BY t.Id
   LIMIT 1;
  IF NOT FOUND THEN
    SELECT p.PrecioVenta, p.PesoProducto INTO precio, peso FROM Productos p WHERE p.IdProducto = p_producto;
    IF NOT FOUND THEN
      RETURN NULL;
    END IF;
  END IF;
  RETURN trim_scale(COALESCE(precio, 0))::text || '|' || trim_scale(COALESCE(peso, 0))::text;
END
$$)SQL"),

        QStringLiteral(R"SQL(
CREATE OR REPLACE FUNCTION IdMovimientoCuenta() RETURNS integer
LANGUAGE plpgsql VOLATILE AS $$
DECLARE
  n integer;
BEGIN
  UPDATE ConsecutivoMovimientos SET UltimoMovimiento = UltimoMovimiento + 1 WHERE Id = 0
   RETURNING UltimoMovimiento INTO n;
  IF NOT FOUND THEN
    INSERT INTO ConsecutivoMovimientos (Id, UltimoMovimiento) VALUES (0, 1);
    n := 1;
  END IF;
  RETURN n;
END
$$)SQL"),
    };
}

}  // namespace basedatos
