/*
 * Answers a product's cost twice over, as C++ functions that query through the connection and as
 * PL/pgSQL scripts. Both forms of CostoxComponentes fall back on CostoMercancia when the recipe
 * yields no row, so a change to a rule has to be made in both languages.
 */
#include "basedatos/puntoventa/costos_produccion.h"

#include "plataforma/procedimientos.h"

namespace basedatos {

using plataforma::Conexión;
using plataforma::Registros;
using plataforma::Valor;
using plataforma::Valores;

namespace {

// A missing, null or empty argument becomes NULL, which both callers return before running a
// query.
Valor ProductoCostos(const Valores& a) {
    if (a.empty() || a[0].EsNulo() || a[0].EsVacío()) return Valor::Nulo();
    return Valor(a[0].Entero());
}

plataforma::Decimal DecimalO0(const Valor& v) { return v.EsNulo() || v.EsVacío() ? plataforma::Decimal() : v.Decimal(); }

}  // namespace

Valor CostoMercancia(Conexión& c, const Valores& a) {
    const Valor producto = ProductoCostos(a);
    if (producto.EsNulo()) return Valor::Nulo();
    Registros r = c.Consultar(QStringLiteral("SELECT PrecioCosto FROM Productos WHERE IdProducto = ?"), {producto});
    if (r.Fin()) return Valor::Nulo();
    return Valor(DecimalO0(r.Campo(0)));
}

Valor CostoxComponentes(Conexión& c, const Valores& a) {
    const Valor producto = ProductoCostos(a);
    if (producto.EsNulo()) return Valor::Nulo();
    Registros r = c.Consultar(QStringLiteral("SELECT d.Cantidad, p.PrecioCosto FROM ProductoDetalle d "
                                             "JOIN Productos p ON p.IdProducto = d.IdProducto "
                                             "WHERE d.IdProductoDetalle = ? AND COALESCE(d.Tipo, 0) = 0"),
                              {producto});
    // No row means no recipe, or components that the join dropped; CostoMercancia also gives the
    // NULL for an unknown product.
    if (r.Fin()) return CostoMercancia(c, a);
    plataforma::Decimal total;
    // Quantities 2 and 0.5 at costs 1500 and 800 give 3400. A null quantity or cost adds 0, yet
    // its row still prevents the fallback above.
    for (; !r.Fin(); r.MoverSiguiente()) total += DecimalO0(r.Campo(0)) * DecimalO0(r.Campo(1));
    // A recipe of a product that does not exist answers NULL like the other case.
    Registros existe = c.Consultar(QStringLiteral("SELECT 1 FROM Productos WHERE IdProducto = ?"), {producto});
    return existe.Fin() ? Valor::Nulo() : Valor(total);
}

// Rounding comes before SUM: two rows of 0.5 x 0.0001 give 0.0002, where rounding the sum would
// give 0.0001. The row count tells a recipe worth 0 from no recipe.
std::vector<QString> FuncionesCostosPostgreSQL() {
    return {QStringLiteral(R"SQL(
CREATE OR REPLACE FUNCTION CostoMercancia(p_producto bigint) RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
DECLARE
  costo numeric;
BEGIN
  SELECT p.PrecioCosto INTO costo FROM Productos p WHERE p.IdProducto = p_producto;
  IF NOT FOUND THEN
    RETURN NULL;
  END IF;
  RETURN COALESCE(costo, 0);
END
$$)SQL"),
            QStringLiteral(R"SQL(
CREATE OR REPLACE FUNCTION CostoxComponentes(p_producto bigint) RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
DECLARE
  total numeric;
  filas bigint;
BEGIN
  IF NOT EXISTS (SELECT 1 FROM Productos p WHERE p.IdProducto = p_producto) THEN
    RETURN NULL;
  END IF;
  SELECT COALESCE(SUM(round(COALESCE(d.Cantidad, 0) * COALESCE(p.PrecioCosto, 0), 4)), 0), count(*)
    INTO total, filas
    FROM ProductoDetalle d JOIN Productos p ON p.IdProducto = d.IdProducto
   WHERE d.IdProductoDetalle = p_producto AND COALESCE(d.Tipo, 0) = 0;
  IF filas = 0 THEN
    RETURN CostoMercancia(p_producto);
  END IF;
  RETURN total;
END
$$)SQL")};
}

// The names match those in the PostgreSQL scripts, so the same SQL call works on either engine.
void RegistrarFuncionesCostos() {
    plataforma::RegistrarFunciónEscalar(QStringLiteral("CostoMercancia"), 1, &CostoMercancia);
    plataforma::RegistrarFunciónEscalar(QStringLiteral("CostoxComponentes"), 1, &CostoxComponentes);
}

}  // namespace basedatos
