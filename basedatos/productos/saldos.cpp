#include "basedatos/productos/saldos.h"

#include "plataforma/procedimientos.h"

#include <QStringList>
#include <functional>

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
               "LEFT JOIN Facturas f ON f.IdFactura = d.IdFactura WHERE COALESCE(f.IdEstado, 0) <> 2 AND "
               "COALESCE(f.SwBorrador, 0) = 0 "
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
        // The products that moved, one row each, from the kept balances.
        {QStringLiteral("ProductosKardex"),
         QStringLiteral("SELECT IdProducto, Saldo, Movimientos FROM ProductosExistencias WHERE Movimientos <> 0"),
         {"IdProducto", "Saldo", "Movimientos"}},
        {QStringLiteral("ProductosSaldos"),
         QStringLiteral("SELECT p.IdProducto, p.CódigoProducto, p.NombreProducto, p.NombreGenérico, p.PrecioCosto, "
                        "p.IvaPorcentaje, p.SwExigirSerial, p.LlevarSaldo, p.IdEmpaque, "
                        "COALESCE(m.Saldo, 0) AS saldos, COALESCE(m.Movimientos, 0) AS ContadorKardex "
                        "FROM Productos p LEFT JOIN ProductosExistencias m ON m.IdProducto = p.IdProducto"),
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
        QStringLiteral("SELECT Saldo FROM ProductosExistencias WHERE IdProducto = ?"),
        {producto});
    return r.Fin() || r.Campo(0).EsNulo() ? Valor(plataforma::Decimal()) : Valor(r.Campo(0).Decimal());
}

Valor IdKardex(Conexión& c, const Valores& a) {
    const Valor producto = Producto(a);
    if (producto.EsNulo()) return Valor::Nulo();
    plataforma::Registros r =
        c.Consultar(QStringLiteral("SELECT Movimientos FROM ProductosExistencias WHERE IdProducto = ?"), {producto});
    return Valor(r.Fin() || r.Campo(0).EsNulo() ? 0LL : r.Campo(0).Entero());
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
  SELECT e.Saldo INTO saldo FROM ProductosExistencias e WHERE e.IdProducto = p_producto;
  RETURN COALESCE(saldo, 0);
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
  SELECT e.Movimientos INTO n FROM ProductosExistencias e WHERE e.IdProducto = p_producto;
  RETURN COALESCE(n, 0);
END
$$)SQL")};
}

// ---------------------------------------------------------------------------
// The kept balances: ProductosExistencias holds, for each product that has or
// had a movement, the sum of its movements and their number. Triggers on every
// table a movement comes from change it in the same statement that writes the
// movement, so that every writer (the point of sale, the editors, the imports)
// keeps it without knowing of it; a database opened by the upgrade gets it
// filled again from the movements.

namespace {

using namespace tipos;

const QString kExistencias = QStringLiteral("ProductosExistencias");

// Adds to the kept balance of each product the rows of `select` (IdProducto,
// quantity, number of movements), one row per product. The balance is rounded
// to the four places of a quantity, so that a long run of additions on SQLite's
// floating numbers does not drift from the sum of the movements.
QString Sumar(const QString& select) {
    return QStringLiteral("INSERT INTO ProductosExistencias (IdProducto, Saldo, Movimientos) %1 "
                          "ON CONFLICT (IdProducto) DO UPDATE SET "
                          "Saldo = ROUND(ProductosExistencias.Saldo + excluded.Saldo, 4), "
                          "Movimientos = ProductosExistencias.Movimientos + excluded.Movimientos")
        .arg(select);
}

// The units of a line of `r` with a package: its quantity times the package's units.
QString UnidadesEmpaque(const QString& r) {
    return QStringLiteral("COALESCE(%1.Cantidad, 0) * (CASE WHEN COALESCE(%1.UnidadesxEmpaque, 0) > 0 "
                          "THEN %1.UnidadesxEmpaque ELSE 1 END)")
        .arg(r);
}
QString Cantidad(const QString& r) { return QStringLiteral("COALESCE(%1.Cantidad, 0)").arg(r); }

// A table whose rows are movements: the quantity a row r moves (positive in,
// negative out) and whether it counts, as the movements view says.
struct Fuente {
    QString tabla;
    QString columnas;                        // the columns that change what a row moves
    std::function<QString(const QString&)> cantidad;
    std::function<QString(const QString&)> cuenta;
};

QString ConProducto(const QString& r) { return QStringLiteral("%1.IdProducto IS NOT NULL").arg(r); }

// An invoice that is void.
QString FacturaAnulada(const QString& idFactura) {
    return QStringLiteral("EXISTS (SELECT 1 FROM Facturas fa WHERE fa.IdFactura = %1 AND fa.IdEstado = 2)").arg(idFactura);
}

// An invoice whose lines move no stock: void, or a back-office draft not yet
// saved (its lines are being typed; nothing has left). A till's open account
// is no draft: its lines count as they are served.
QString LíneasSinMovimiento(const QString& r) {
    return QStringLiteral("(COALESCE(%1.IdEstado, 0) = 2 OR COALESCE(%1.SwBorrador, 0) = 1)").arg(r);
}
QString FacturaSinMovimiento(const QString& idFactura) {
    return QStringLiteral("EXISTS (SELECT 1 FROM Facturas fa WHERE fa.IdFactura = %1 AND %2)")
        .arg(idFactura, LíneasSinMovimiento(QStringLiteral("fa")));
}

// A header that counts: it exists and is not void.
QString CabeceraVigente(const QString& tabla, const QString& clave, const QString& id) {
    return QStringLiteral("EXISTS (SELECT 1 FROM %1 h WHERE h.%2 = %3 AND COALESCE(h.SwAnulado, 0) = 0)").arg(tabla, clave, id);
}

std::vector<Fuente> Fuentes() {
    auto negativo = [](QString e) { return QStringLiteral("-(%1)").arg(e); };
    return {
        {QStringLiteral("ComprasDetalles"), QStringLiteral("IdProducto, Cantidad, UnidadesxEmpaque, IdCompra"),
         [](const QString& r) { return UnidadesEmpaque(r); },
         [](const QString& r) {
             return QStringLiteral("COALESCE(%1.IdProducto, 0) > 0 AND ").arg(r) +
                    CabeceraVigente(QStringLiteral("Compras"), QStringLiteral("IdCompra"), r + QStringLiteral(".IdCompra"));
         }},
        {QStringLiteral("NotasCréditoDetalles"), QStringLiteral("IdProducto, Cantidad, IdNota"),
         [=](const QString& r) { return negativo(Cantidad(r)); },
         [](const QString& r) {
             return ConProducto(r) + QStringLiteral(" AND ") +
                    CabeceraVigente(QStringLiteral("NotasCrédito"), QStringLiteral("IdNota"), r + QStringLiteral(".IdNota"));
         }},
        {QStringLiteral("FacturasDetalles"), QStringLiteral("IdProducto, Cantidad, UnidadesxEmpaque, IdFactura"),
         [=](const QString& r) { return negativo(UnidadesEmpaque(r)); },
         [](const QString& r) {
             return ConProducto(r) + QStringLiteral(" AND NOT ") + FacturaSinMovimiento(r + QStringLiteral(".IdFactura"));
         }},
        {QStringLiteral("NotasDebitoDetalles"), QStringLiteral("IdProducto, Cantidad, IdNota"),
         [](const QString& r) { return Cantidad(r); },
         [](const QString& r) {
             return ConProducto(r) + QStringLiteral(" AND ") +
                    CabeceraVigente(QStringLiteral("NotasDebito"), QStringLiteral("IdNota"), r + QStringLiteral(".IdNota"));
         }},
        {QStringLiteral("ProductosOtrasEntradas"), QStringLiteral("IdProducto, Cantidad"),
         [](const QString& r) { return Cantidad(r); }, [](const QString& r) { return ConProducto(r); }},
        // A recipe exit tied to a line of a void invoice does not count.
        {QStringLiteral("ProductosOtrasSalidas"), QStringLiteral("IdProducto, Cantidad, SwAnulado, NúmeroVenta"),
         [=](const QString& r) { return negativo(Cantidad(r)); },
         [](const QString& r) {
             return ConProducto(r) + QStringLiteral(" AND COALESCE(%1.SwAnulado, 0) = 0 AND NOT EXISTS (SELECT 1 FROM "
                                                 "FacturasDetalles v JOIN Facturas fa ON fa.IdFactura = v.IdFactura "
                                                 "WHERE v.Número = %1.NúmeroVenta AND fa.IdEstado = 2)")
                                      .arg(r);
         }},
    };
}

// What one row r adds (sentido 1) or takes away (sentido -1).
QString Fila(const Fuente& f, const QString& r, int sentido) {
    return Sumar(QStringLiteral("SELECT %1.IdProducto, (%2) * (%3), %2 WHERE %4")
                     .arg(r)
                     .arg(sentido)
                     .arg(f.cantidad(r), f.cuenta(r)));
}

// The lines of document `id` of a source, added (sentido 1) or taken away
// (-1) when their header starts or stops counting.
QString Documento(const Fuente& f, const QString& clave, const QString& id, int sentido, const QString& si) {
    // A purchase line counts only with a product id above 0, as in the movements view.
    const QString producto = f.tabla == QLatin1String("ComprasDetalles") ? QStringLiteral("COALESCE(d.IdProducto, 0) > 0")
                                                                         : QStringLiteral("d.IdProducto IS NOT NULL");
    return Sumar(QStringLiteral("SELECT d.IdProducto, (%1) * SUM(%2), (%1) * count(*) FROM %3 d WHERE d.%4 = %5 AND "
                                "%6 AND %7 GROUP BY d.IdProducto")
                     .arg(sentido)
                     .arg(f.cantidad(QStringLiteral("d")), f.tabla, clave, id, producto, si));
}

// The recipe exits `de` picks (s: "FROM ... WHERE ..."), when the invoice of
// their line stops counting (sentido 1: the exits come back) or counts again
// (-1).
QString Recetas(const QString& de, int sentido, const QString& si) {
    return Sumar(QStringLiteral("SELECT s.IdProducto, (%1) * SUM(COALESCE(s.Cantidad, 0)), (%2) * count(*) %3 "
                                "AND COALESCE(s.SwAnulado, 0) = 0 AND s.IdProducto IS NOT NULL AND %4 GROUP BY s.IdProducto")
                     .arg(sentido)
                     .arg(-sentido)
                     .arg(de, si));
}

// One trigger: after `evento` on the table, when `cuándo`, the statements.
struct Disparo {
    QString evento;  // INSERT, DELETE or UPDATE
    QString columnas;  // of an UPDATE: the columns it watches
    QString cuándo;
    std::vector<QString> sentencias;
};

struct Disparos {
    QString tabla;
    std::vector<Disparo> disparos;
};

// Whether any of the columns changed, on each engine.
QString Cambió(const QString& columnas, plataforma::Motor motor) {
    QStringList partes;
    const QString distinto =
        motor == plataforma::Motor::SQLite ? QStringLiteral("IS NOT") : QStringLiteral("IS DISTINCT FROM");
    for (const QString& c : columnas.split(u',')) partes << QStringLiteral("OLD.%1 %2 NEW.%1").arg(c.trimmed(), distinto);
    return partes.join(QStringLiteral(" OR "));
}

std::vector<Disparos> TodosLosDisparos(plataforma::Motor motor) {
    std::vector<Disparos> todos;
    const QString nuevo = QStringLiteral("NEW"), viejo = QStringLiteral("OLD");
    // The movement rows themselves: a row written adds, a row removed takes
    // away, a row changed does both.
    for (const Fuente& f : Fuentes()) {
        Disparos d{f.tabla, {}};
        d.disparos.push_back({QStringLiteral("INSERT"), {}, {}, {Fila(f, nuevo, 1)}});
        d.disparos.push_back({QStringLiteral("DELETE"), {}, {}, {Fila(f, viejo, -1)}});
        d.disparos.push_back({QStringLiteral("UPDATE"), f.columnas, Cambió(f.columnas, motor),
                              {Fila(f, viejo, -1), Fila(f, nuevo, 1)}});
        if (f.tabla == QLatin1String("FacturasDetalles")) {
            // A line of a void invoice keeps its recipe exits out of the
            // balance: they come back in when the line goes, and go out when
            // a line of a void invoice takes their number.
            auto recetas = [](const QString& r, int sentido) {
                return Recetas(QStringLiteral("FROM ProductosOtrasSalidas s WHERE s.NúmeroVenta = %1.Número").arg(r), sentido,
                               FacturaAnulada(r + QStringLiteral(".IdFactura")));
            };
            auto anulada = [](const QString& r) { return FacturaAnulada(r + QStringLiteral(".IdFactura")); };
            const QString columnas = QStringLiteral("Número, IdFactura");
            const QString cambió = QStringLiteral("(%1)").arg(Cambió(columnas, motor));
            d.disparos.push_back({QStringLiteral("INSERT"), {}, anulada(nuevo), {recetas(nuevo, 1)}});
            d.disparos.push_back({QStringLiteral("DELETE"), {}, anulada(viejo), {recetas(viejo, -1)}});
            d.disparos.push_back({QStringLiteral("UPDATE"), columnas, cambió + QStringLiteral(" AND ") + anulada(viejo),
                                  {recetas(viejo, -1)}});
            d.disparos.push_back({QStringLiteral("UPDATE"), columnas, cambió + QStringLiteral(" AND ") + anulada(nuevo),
                                  {recetas(nuevo, 1)}});
        }
        todos.push_back(std::move(d));
    }
    // The headers: a header that starts counting adds its lines, one that
    // stops takes them away (void, deleted, or its lines without a header).
    const std::vector<Fuente> fuentes = Fuentes();
    auto fuente = [&](const char* tabla) {
        for (const Fuente& f : fuentes)
            if (f.tabla == QString::fromUtf8(tabla)) return f;
        return Fuente{};
    };
    struct Cabecera {
        const char* tabla;
        const char* clave;
        const char* líneas;
    };
    for (const Cabecera& k : {Cabecera{"Compras", "IdCompra", "ComprasDetalles"},
                              Cabecera{"NotasCrédito", "IdNota", "NotasCréditoDetalles"},
                              Cabecera{"NotasDebito", "IdNota", "NotasDebitoDetalles"}}) {
        const Fuente f = fuente(k.líneas);
        const QString clave = QString::fromUtf8(k.clave);
        auto vigente = [](const QString& r) { return QStringLiteral("COALESCE(%1.SwAnulado, 0) = 0").arg(r); };
        auto documento = [&](const QString& r, int sentido) {
            return Documento(f, clave, r + u'.' + clave, sentido, vigente(r));
        };
        // Only a change of whether the header counts (or of its key) moves its lines.
        const QString columnas = QStringLiteral("SwAnulado, ") + clave;
        const QString cambió = QStringLiteral("((%1) <> (%2) OR OLD.%3 <> NEW.%3)").arg(vigente(viejo), vigente(nuevo), clave);
        todos.push_back({QString::fromUtf8(k.tabla),
                         {{QStringLiteral("INSERT"), {}, vigente(nuevo), {documento(nuevo, 1)}},
                          {QStringLiteral("DELETE"), {}, vigente(viejo), {documento(viejo, -1)}},
                          {QStringLiteral("UPDATE"), columnas, cambió + QStringLiteral(" AND ") + vigente(viejo),
                           {documento(viejo, -1)}},
                          {QStringLiteral("UPDATE"), columnas, cambió + QStringLiteral(" AND ") + vigente(nuevo),
                           {documento(nuevo, 1)}}}});
    }
    // An invoice whose lines stop moving stock (it becomes void, or a draft)
    // gives them back; one whose lines start moving it (it stops being void,
    // its first save keeps a draft, or it goes) takes them out again. The
    // recipe exits of its lines follow only whether it is void.
    {
        const Fuente f = fuente("FacturasDetalles");
        auto sinMovimiento = [](const QString& r) { return LíneasSinMovimiento(r); };
        auto líneas = [&](const QString& r, int sentido) {
            // The lines' own quantities are negative: giving them back subtracts them.
            return Documento(f, QStringLiteral("IdFactura"), r + QStringLiteral(".IdFactura"), -sentido, sinMovimiento(r));
        };
        auto anulada = [](const QString& r) { return QStringLiteral("COALESCE(%1.IdEstado, 0) = 2").arg(r); };
        auto recetas = [&](const QString& r, int sentido) {
            return Recetas(QStringLiteral("FROM ProductosOtrasSalidas s JOIN FacturasDetalles v ON v.Número = s.NúmeroVenta "
                                          "WHERE v.IdFactura = %1.IdFactura")
                               .arg(r),
                           sentido, anulada(r));
        };
        const QString columnasLíneas = QStringLiteral("IdEstado, SwBorrador, IdFactura");
        const QString cambióLíneas = QStringLiteral("((%1) <> (%2) OR OLD.IdFactura <> NEW.IdFactura)")
                                         .arg(sinMovimiento(viejo), sinMovimiento(nuevo));
        const QString columnasRecetas = QStringLiteral("IdEstado, IdFactura");
        const QString cambióRecetas =
            QStringLiteral("((%1) <> (%2) OR OLD.IdFactura <> NEW.IdFactura)").arg(anulada(viejo), anulada(nuevo));
        todos.push_back({QStringLiteral("Facturas"),
                         {{QStringLiteral("INSERT"), {}, sinMovimiento(nuevo), {líneas(nuevo, 1)}},
                          {QStringLiteral("DELETE"), {}, sinMovimiento(viejo), {líneas(viejo, -1)}},
                          {QStringLiteral("UPDATE"), columnasLíneas, cambióLíneas + QStringLiteral(" AND ") + sinMovimiento(viejo),
                           {líneas(viejo, -1)}},
                          {QStringLiteral("UPDATE"), columnasLíneas, cambióLíneas + QStringLiteral(" AND ") + sinMovimiento(nuevo),
                           {líneas(nuevo, 1)}},
                          {QStringLiteral("INSERT"), {}, anulada(nuevo), {recetas(nuevo, 1)}},
                          {QStringLiteral("DELETE"), {}, anulada(viejo), {recetas(viejo, -1)}},
                          {QStringLiteral("UPDATE"), columnasRecetas, cambióRecetas + QStringLiteral(" AND ") + anulada(viejo),
                           {recetas(viejo, -1)}},
                          {QStringLiteral("UPDATE"), columnasRecetas, cambióRecetas + QStringLiteral(" AND ") + anulada(nuevo),
                           {recetas(nuevo, 1)}}}});
    }
    return todos;
}

QString NombreDisparo(const QString& tabla, const Disparo& d, int orden) {
    return QStringLiteral("Existencias_%1_%2%3").arg(tabla, d.evento).arg(orden);
}

// The statement that fills the kept balances again from the movements.
QString Rellenar() {
    return QStringLiteral("INSERT INTO ProductosExistencias (IdProducto, Saldo, Movimientos) SELECT IdProducto, "
                          "ROUND(SUM(Entrada - Salida), 4), count(*) FROM ProductosMovimientos WHERE IdProducto IS NOT NULL "
                          "GROUP BY IdProducto");
}

}  // namespace

std::vector<Tabla> TablasSaldos() {
    return {{kExistencias,
             {
                 {"IdProducto", Clave},
                 {"Saldo", Decimal},      // the sum of its movements, in units
                 {"Movimientos", Entero},  // their number
             }}};
}

std::vector<QString> GuionesSaldos(plataforma::Motor motor) {
    std::vector<QString> g;
    const std::vector<Disparos> todos = TodosLosDisparos(motor);
    if (motor == plataforma::Motor::SQLite) {
        for (const Disparos& t : todos) {
            int orden = 0;
            for (const Disparo& d : t.disparos) {
                const QString nombre = NombreDisparo(t.tabla, d, ++orden);
                g.push_back(QStringLiteral("DROP TRIGGER IF EXISTS ") + nombre);
                QString cuándo = QStringLiteral("AFTER ") + d.evento;
                if (!d.columnas.isEmpty()) cuándo += QStringLiteral(" OF ") + d.columnas;
                cuándo += QStringLiteral(" ON ") + t.tabla;
                if (!d.cuándo.isEmpty()) cuándo += QStringLiteral(" WHEN ") + d.cuándo;
                QString cuerpo;
                for (const QString& s : d.sentencias) cuerpo += s + QStringLiteral("; ");
                g.push_back(QStringLiteral("CREATE TRIGGER %1 %2 BEGIN %3END").arg(nombre, cuándo, cuerpo));
            }
        }
    } else {
        // One function per table, one trigger calling it; an UPDATE runs the
        // statements of each watched group of columns that changed. The
        // trigger's name sorts after the totals triggers of the same table
        // (the server fires them in name order), so that a balance row, which
        // every workstation selling the product updates, is locked last: held
        // through the rest of the statement and the COMMIT only, not while
        // the invoice is totalled again.
        for (const Disparos& t : todos) {
            const QString función = QStringLiteral("Existencias_") + t.tabla;
            QString cuerpo;
            QStringList columnas;
            for (const char* evento : {"INSERT", "DELETE", "UPDATE"}) {
                for (const Disparo& d : t.disparos) {
                    if (d.evento != QLatin1String(evento)) continue;
                    if (!d.columnas.isEmpty())
                        for (const QString& c : d.columnas.split(u','))
                            if (!columnas.contains(c.trimmed())) columnas << c.trimmed();
                    // OLD and NEW are read only under the operation that has them.
                    cuerpo += QStringLiteral("    IF TG_OP = '%1' THEN IF %2 THEN\n")
                                  .arg(QLatin1String(evento), d.cuándo.isEmpty() ? QStringLiteral("TRUE") : d.cuándo);
                    for (const QString& s : d.sentencias) cuerpo += QStringLiteral("        ") + s + QStringLiteral(";\n");
                    cuerpo += QStringLiteral("    END IF; END IF;\n");
                }
            }
            g.push_back(QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $$\nBEGIN\n%2"
                                       "    RETURN NULL;\nEND $$")
                            .arg(función, cuerpo));
            const QString disparador = QStringLiteral("Saldos_") + t.tabla;
            g.push_back(QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2").arg(función, t.tabla));  // its former name
            g.push_back(QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2").arg(disparador, t.tabla));
            g.push_back(QStringLiteral("CREATE TRIGGER %1 AFTER INSERT OR DELETE OR UPDATE OF %4 ON %2 FOR EACH ROW "
                                       "EXECUTE PROCEDURE %3()")
                            .arg(disparador, t.tabla, función, columnas.join(QStringLiteral(", "))));
        }
    }
    // The lines of a void invoice move nothing only while their header says it
    // is void: a header that went would leave them counting as sales again, so
    // a void invoice's header goes only after its lines.
    const QString guarda = QStringLiteral("Existencias_Facturas_BorrarAnulada");
    const QString conLíneas = QStringLiteral(
        "COALESCE(OLD.IdEstado, 0) = 2 AND EXISTS (SELECT 1 FROM FacturasDetalles d WHERE d.IdFactura = OLD.IdFactura)");
    if (motor == plataforma::Motor::SQLite) {
        g.push_back(QStringLiteral("DROP TRIGGER IF EXISTS ") + guarda);
        g.push_back(QStringLiteral("CREATE TRIGGER %1 BEFORE DELETE ON Facturas WHEN %2 BEGIN SELECT RAISE(ABORT, '%3'); END")
                        .arg(guarda, conLíneas, QString::fromUtf8(kFacturaAnuladaConLíneas)));
    } else {
        g.push_back(QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $$\nBEGIN\n"
                                   "    IF %2 THEN RAISE EXCEPTION '%3'; END IF;\n    RETURN OLD;\nEND $$")
                        .arg(guarda, conLíneas, QString::fromUtf8(kFacturaAnuladaConLíneas)));
        g.push_back(QStringLiteral("DROP TRIGGER IF EXISTS %1 ON Facturas").arg(guarda));
        g.push_back(QStringLiteral("CREATE TRIGGER %1 BEFORE DELETE ON Facturas FOR EACH ROW EXECUTE PROCEDURE %1()").arg(guarda));
    }
    if (motor == plataforma::Motor::PostgreSQL) {
        // Every movement rewrites its product's row. The table holds one short
        // row per product, so its pages are filled to a fifth: the rest takes the
        // new versions a day's transactions write, on the page of the old one (no
        // index holds the changed columns), until a later writer clears the dead
        // ones; and autovacuum looks at the table after a fixed number of changes
        // rather than a share of its few thousand rows. The table stays the size
        // of its products, whatever the number of movements.
        g.push_back(QStringLiteral("ALTER TABLE %1 SET (fillfactor = 20, autovacuum_vacuum_scale_factor = 0, "
                                   "autovacuum_vacuum_threshold = 2000, autovacuum_analyze_scale_factor = 0.2)")
                        .arg(kExistencias));
    }
    // The balances of the movements written before (or without) the triggers.
    g.push_back(QStringLiteral("DELETE FROM ") + kExistencias);
    g.push_back(Rellenar());
    return g;
}

void RegistrarFuncionesSaldos() {
    plataforma::RegistrarFunciónEscalar(QStringLiteral("SaldoProducto"), 1, &SaldoProducto);
    plataforma::RegistrarFunciónEscalar(QStringLiteral("IdKardex"), 1, &IdKardex);
}

}  // namespace basedatos
