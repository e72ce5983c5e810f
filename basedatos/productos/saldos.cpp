#include "basedatos/productos/saldos.h"

#include "plataforma/procedimientos.h"

namespace basedatos {

using plataforma::Conexión;
using plataforma::Valor;
using plataforma::Valores;

namespace {

// The units a line of invoice brings out: its quantity times the units of its package.
constexpr const char* kUnidadesVenta =
    "d.Cantidad * (CASE WHEN COALESCE(d.UnidadesxEmpaque, 0) > 0 THEN d.UnidadesxEmpaque ELSE 1 END)";

QString SqlMovimientos() {
    return QStringLiteral(
               "SELECT IdProducto, 'Compra' AS Origen, IdCompra AS IdDocumento, Unidades AS Entrada, 0 AS Salida "
               "FROM ComprasEntradasInventario "
               "UNION ALL "
               "SELECT d.IdProducto, 'NotaProveedor', d.IdNota, 0, d.Cantidad FROM NotasCréditoDetalles d "
               "JOIN NotasCrédito n ON n.IdNota = d.IdNota WHERE COALESCE(n.SwAnulado, 0) = 0 "
               "UNION ALL "
               "SELECT d.IdProducto, 'Venta', d.IdFactura, 0, %1 FROM FacturasDetalles d "
               "LEFT JOIN Facturas f ON f.IdFactura = d.IdFactura WHERE COALESCE(f.IdEstado, 0) <> 2 "
               "UNION ALL "
               "SELECT d.IdProducto, 'NotaCliente', d.IdNota, d.Cantidad, 0 FROM NotasDebitoDetalles d "
               "JOIN NotasDebito n ON n.IdNota = d.IdNota WHERE COALESCE(n.SwAnulado, 0) = 0 "
               "UNION ALL "
               "SELECT e.IdProducto, 'Entrada', e.IdEntrada, e.Cantidad, 0 FROM ProductosOtrasEntradas e "
               "UNION ALL "
               // A recipe exit of a line of a void invoice does not count. (Joins
               // rather than NOT EXISTS under an OR, which PostgreSQL can only run
               // as a sub-plan and costs so high that it compiles the query.)
               "SELECT s.IdProducto, 'Salida', s.IdSalida, 0, s.Cantidad FROM ProductosOtrasSalidas s "
               "LEFT JOIN FacturasDetalles v ON v.Número = s.NúmeroVenta "
               "LEFT JOIN Facturas fv ON fv.IdFactura = v.IdFactura "
               "WHERE COALESCE(s.SwAnulado, 0) = 0 AND COALESCE(fv.IdEstado, 0) <> 2")
        .arg(QString::fromLatin1(kUnidadesVenta));
}

Valor Producto(const Valores& a) {
    if (a.empty() || a[0].EsNulo() || a[0].EsVacío()) return Valor::Nulo();
    bool ok = false;
    const long long id = a[0].TextoInvariante().trimmed().toLongLong(&ok);
    return ok ? Valor(id) : Valor::Nulo();
}

}  // namespace

std::vector<Vista> VistasSaldos() {
    return {
        {QStringLiteral("ProductosMovimientos"), SqlMovimientos(),
         {"IdProducto", "Origen", "IdDocumento", "Entrada", "Salida"}},
        // The products that moved, one row each: a view that joins it by
        // IdProducto and does not read its columns does not compute it.
        {QStringLiteral("ProductosKardex"),
         QStringLiteral("SELECT IdProducto, SUM(Entrada - Salida) AS Saldo, count(*) AS Movimientos "
                        "FROM ProductosMovimientos GROUP BY IdProducto"),
         {"IdProducto", "Saldo", "Movimientos"}},
        {QStringLiteral("ProductosSaldos"),
         QStringLiteral("SELECT p.IdProducto, p.CódigoProducto, p.NombreProducto, p.NombreGenérico, p.PrecioCosto, "
                        "p.IvaPorcentaje, p.SwExigirSerial, p.LlevarSaldo, p.IdEmpaque, "
                        "COALESCE(m.Saldo, 0) AS saldos, COALESCE(m.Movimientos, 0) AS ContadorKardex "
                        "FROM Productos p LEFT JOIN ProductosKardex m ON m.IdProducto = p.IdProducto"),
         {"IdProducto", "CódigoProducto", "NombreProducto", "NombreGenérico", "PrecioCosto", "IvaPorcentaje",
          "SwExigirSerial", "LlevarSaldo", "IdEmpaque", "saldos", "ContadorKardex"}},
        {QStringLiteral("ProductosInventarios"),
         QStringLiteral("SELECT IdProducto, saldos AS Saldo, ContadorKardex FROM ProductosSaldos"),
         {"IdProducto", "Saldo", "ContadorKardex"}},
    };
}

Valor SaldoProducto(Conexión& c, const Valores& a) {
    const Valor producto = Producto(a);
    if (producto.EsNulo()) return Valor::Nulo();
    plataforma::Registros r = c.Consultar(
        QStringLiteral("SELECT COALESCE(SUM(Entrada - Salida), 0) FROM ProductosMovimientos WHERE IdProducto = ?"),
        {producto});
    return r.Fin() || r.Campo(0).EsNulo() ? Valor(plataforma::Decimal()) : Valor(r.Campo(0).Decimal());
}

Valor IdKardex(Conexión& c, const Valores& a) {
    const Valor producto = Producto(a);
    if (producto.EsNulo()) return Valor::Nulo();
    plataforma::Registros r =
        c.Consultar(QStringLiteral("SELECT count(*) FROM ProductosMovimientos WHERE IdProducto = ?"), {producto});
    return Valor(r.Fin() ? 0LL : r.Campo(0).Entero());
}

std::vector<QString> FuncionesSaldosPostgreSQL() {
    return {QStringLiteral(R"SQL(
CREATE OR REPLACE FUNCTION SaldoProducto(p_producto bigint) RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
DECLARE
  saldo numeric;
BEGIN
  IF p_producto IS NULL THEN
    RETURN NULL;
  END IF;
  SELECT COALESCE(SUM(m.Entrada - m.Salida), 0) INTO saldo FROM ProductosMovimientos m WHERE m.IdProducto = p_producto;
  RETURN saldo;
END
$$)SQL"),
            QStringLiteral(R"SQL(
CREATE OR REPLACE FUNCTION IdKardex(p_producto bigint) RETURNS bigint
LANGUAGE plpgsql STABLE AS $$
DECLARE
  n bigint;
BEGIN
  IF p_producto IS NULL THEN
    RETURN NULL;
  END IF;
  SELECT count(*) INTO n FROM ProductosMovimientos m WHERE m.IdProducto = p_producto;
  RETURN n;
END
$$)SQL")};
}

void RegistrarFuncionesSaldos() {
    plataforma::RegistrarFunciónEscalar(QStringLiteral("SaldoProducto"), 1, &SaldoProducto);
    plataforma::RegistrarFunciónEscalar(QStringLiteral("IdKardex"), 1, &IdKardex);
}

}  // namespace basedatos
