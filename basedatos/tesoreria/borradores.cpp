#include "basedatos/tesoreria/borradores.h"

namespace basedatos {

namespace {

// A line that names a draft: the table it is written to, the condition on its
// row (NEW) under which it names a header, the header it names and the
// refusal.
struct GuardaBorrador {
    const char* nombre;
    const char* tabla;
    const char* columnas;  // the columns whose change is checked again
    const char* nombra;
    const char* encabezado;
    const char* clave;
    const char* mensaje;
};

const GuardaBorrador kGuardasBorrador[] = {
    // A receipt line that settles an invoice (not one applying a note).
    {"Borrador_Reciboscajadetalle", "Reciboscajadetalle", "IdFactura, SWNotaDébito",
     "COALESCE(NEW.SWNotaDébito, 0) = 0", "Facturas", "IdFactura", kReciboDeBorrador},
    // A voucher line that pays a purchase (not a note, payroll or settlement).
    {"Borrador_EgresosDetalles", "EgresosDetalles", "IdFactura, SWNotaDébito, SwNotaCredito, SWTipoPago, IdPagoNómina",
     "COALESCE(NEW.SWNotaDébito, 0) = 0 AND COALESCE(NEW.SwNotaCredito, 0) = 0 AND COALESCE(NEW.SWTipoPago, 0) = 0 AND "
     "COALESCE(NEW.IdPagoNómina, 0) = 0",
     "Compras", "IdCompra", kEgresoDeBorrador},
    // A customer note tied to an invoice, a supplier note tied to a purchase.
    {"Borrador_NotasDebito", "NotasDebito", "IdFactura", "1 = 1", "Facturas", "IdFactura", kNotaClienteDeBorrador},
    {"Borrador_NotasCredito", "NotasCrédito", "IdFactura", "1 = 1", "Compras", "IdCompra", kNotaProveedorDeBorrador},
};

QString CondiciónBorrador(const GuardaBorrador& g) {
    return QStringLiteral("COALESCE(NEW.IdFactura, 0) > 0 AND %1 AND EXISTS (SELECT 1 FROM %2 b WHERE b.%3 = "
                          "NEW.IdFactura AND COALESCE(b.%4, 0) = 1)")
        .arg(QString::fromUtf8(g.nombra), QString::fromUtf8(g.encabezado), QString::fromUtf8(g.clave),
             QString::fromUtf8(kColumnaBorrador));
}

}  // namespace

bool LlevaMarcaBorrador(const QString& tabla) {
    for (const char* t : {"Facturas", "Compras", "RecibosCaja", "Egresos", "NotasDebito", "NotasCrédito"})
        if (tabla.compare(QString::fromUtf8(t), Qt::CaseInsensitive) == 0) return true;
    return false;
}

QString NoBorrador(const QString& alias) {
    return QStringLiteral("COALESCE(%1.%2, 0) = 0").arg(alias, QString::fromUtf8(kColumnaBorrador));
}

void MarcarBorrador(plataforma::Conexión& c, const QString& tabla, const QString& clave, long long id) {
    if (!LlevaMarcaBorrador(tabla) || id <= 0) return;
    c.Ejecutar(QStringLiteral("UPDATE %1 SET %3 = 1 WHERE %2 = ?").arg(tabla, clave, QString::fromUtf8(kColumnaBorrador)),
               {id});
}

void MarcarGrabado(plataforma::Conexión& c, const QString& tabla, const QString& clave, long long id) {
    if (!LlevaMarcaBorrador(tabla)) return;
    c.Ejecutar(QStringLiteral("UPDATE %1 SET %3 = 0 WHERE %2 = ? AND %3 = 1")
                   .arg(tabla, clave, QString::fromUtf8(kColumnaBorrador)),
               {id});
}

std::vector<QString> GuionesBorradores(plataforma::Motor motor) {
    std::vector<QString> g;
    for (const GuardaBorrador& k : kGuardasBorrador) {
        const QString nombre = QString::fromUtf8(k.nombre);
        const QString tabla = QString::fromUtf8(k.tabla);
        const QString condición = CondiciónBorrador(k);
        const QString mensaje = QString::fromUtf8(k.mensaje);
        if (motor == plataforma::Motor::SQLite) {
            // One trigger per event: a new line, and a line changed to name a draft.
            for (const QString& evento :
                 {QStringLiteral("INSERT"), QStringLiteral("UPDATE OF ") + QString::fromUtf8(k.columnas)}) {
                const QString disparador = nombre + (evento == QLatin1String("INSERT") ? QStringLiteral("_Insertar")
                                                                                        : QStringLiteral("_Cambiar"));
                g.push_back(QStringLiteral("DROP TRIGGER IF EXISTS ") + disparador);
                g.push_back(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 WHEN %4 BEGIN SELECT RAISE(ABORT, '%5'); END")
                                .arg(disparador, evento, tabla, condición, mensaje));
            }
        } else {
            g.push_back(QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $$\nBEGIN\n"
                                       "    IF %2 THEN RAISE EXCEPTION '%3'; END IF;\n    RETURN NEW;\nEND $$")
                            .arg(nombre, condición, mensaje));
            g.push_back(QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2").arg(nombre, tabla));
            g.push_back(QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT OR UPDATE OF %3 ON %2 FOR EACH ROW EXECUTE PROCEDURE %1()")
                            .arg(nombre, tabla, QString::fromUtf8(k.columnas)));
        }
    }
    return g;
}

}  // namespace basedatos
