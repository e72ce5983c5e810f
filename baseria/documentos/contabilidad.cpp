/*
 * Posts saved documents to accounting, looks up and voids their entries, checks dates against
 * closed months and completes the chart of accounts. An entry is found by document type and record
 * id in AsientosContables; viewing a document looks there, posts through RevisarMovimientoContable
 * when allowed, and looks again. The chart functions work from the left of an account code, two,
 * four and six digits, creating the missing rows, and RevisarCuentas joins their answers. The two
 * windows are replaceable functions held in static variables for the whole process.
 */
#include "baseria/documentos/contabilidad.h"

#include "basedatos/documentos/contabilizacion.h"
#include "baseria/documentos/sub_cuenta_balance.h"
#include "comun/bdatos_funciones.h"
#include "comun/conexion_compartida.h"
#include "plataforma/dialogos.h"

#include <QDate>
#include <optional>
#include <exception>

namespace baseria {

using plataforma::Valor;

namespace {

// The editor lives in a local static, built on the first call, so it is ready even if another
// static object asks for it during start-up. The answer is a reference, which lets
// FijarEditorCuentaPUC replace it.
EditorCuentaPUC& Editor() {
    static EditorCuentaPUC editor = [](const QString& id) { return SubCuentaBalance::Modificar(id); };
    return editor;
}

// Starts empty; until FijarVisorAsiento gives it a function, VerDocumentoContable finds the entry
// but opens nothing.
VisorAsiento& Visor() {
    static VisorAsiento visor;
    return visor;
}

// Empty text, signs, blanks and separators all fail, so "11-05" is not taken as a code of five
// digits.
bool SóloDígitos(const QString& t) {
    if (t.isEmpty()) return false;
    for (QChar c : t)
        if (!c.isDigit()) return false;
    return true;
}

// Used on looked-up ids: an empty text, "0" and text that is no number all count as no entry.
bool Positivo(const QString& t) {
    bool ok = false;
    return t.toLongLong(&ok) > 0 && ok;
}

QString EntradaExistente(short tipo, const QString& id) {
    return comun::BuscarCampo(QStringLiteral("Id"), QStringLiteral("AsientosContables"),
                              QStringLiteral("TipoDocumento = ? AND IdRegistro = ?"), {int(tipo), id.trimmed()});
}

// A classification row of one key column, created when missing. Empty when the
// look-up failed (its message is shown): a failed read is no missing row, and
// nothing is written on it.
QString AsegurarClave(const QString& tabla, const QString& columna, const QString& clave) {
    const std::optional<bool> existe = comun::ExisteFila(tabla, columna + QStringLiteral(" = ?"), {clave});
    if (!existe) return QString();
    if (!*existe) comun::EjecutarSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(tabla, columna), {clave});
    return clave;
}

// Inserts a chart account whose fourth group is `grupo4`.
void InsertarCuenta(const QString& código, const QString& nombre, const QString& grupo4) {
    // The code is cut in pairs and the class is its first digit: 11050501 with fourth group 01
    // gives class 1, groups 11, 05 and 05, and the dashed code 11-05-05-01.
    const QString g1 = código.mid(0, 2), g2 = código.mid(2, 2), g3 = código.mid(4, 2);
    comun::EjecutarSQL(QStringLiteral("INSERT INTO PUC (Id, IdClase, NombreCuenta, CódigoCuenta, Grupo1, Grupo2, Grupo3, Grupo4) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                       {código, código.left(1).toInt(), nombre, g1 + u'-' + g2 + u'-' + g3 + u'-' + grupo4, g1, g2, g3,
                        grupo4});
}

// Whether the chart has the account; nothing when the read failed (shown).
std::optional<bool> ExisteCuenta(const QString& código) {
    return comun::ExisteFila(QStringLiteral("PUC"), QStringLiteral("Id = ?"), {código});
}

// Lets the user complete a new account; the answer replaces the code unless the
// user left without saving ("0"), since the account exists all the same.
void CompletarCuenta(QString& código) {
    // Without an editor the code answers itself, so the account stays as inserted. An empty answer
    // is treated like "0" and changes nothing.
    const QString respuesta = Editor() ? Editor()(código) : código;
    if (!respuesta.isEmpty() && respuesta != QLatin1String("0")) código = respuesta;
}

// Why a document shows no entry: a void one names its kind ("La factura está
// anulada: no tiene asiento"); any other has simply not been posted.
QString SinAsiento(short tipo, const QString& id) {
    struct Clase {
        short tipo;
        const char* texto;
    };
    static const Clase clases[] = {
        {1, "La factura está anulada"},           {2, "La compra está anulada"},
        {3, "El recibo de caja está anulado"},    {4, "El comprobante de egreso está anulado"},
        {7, "La nota de proveedor está anulada"}, {8, "La nota de cliente está anulada"},
    };
    // The type's posting record supplies the table and key column for the query below. A type
    // without one, or an id that is no number, goes straight to the general message.
    const basedatos::ProcedimientoContable* p = basedatos::ProcedimientoContableDeTipo(tipo);
    bool ok = false;
    const long long número = id.trimmed().toLongLong(&ok);
    if (p && ok) {
        for (const Clase& c : clases) {
            if (c.tipo != tipo) continue;
            // Invoices are void by their state, the other documents by their mark.
            const QString marca = tipo == 1 ? QStringLiteral("COALESCE(IdEstado, 0) = 2")
                                            : QStringLiteral("COALESCE(SwAnulado, 0) = 1");
            try {
                // Table, key and mark come from the program's own constants and are put into the
                // SQL text; the document number travels as a bound value. One row back means the
                // document is void.
                const plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
                    QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3")
                        .arg(QString::fromUtf8(p->tabla), QString::fromUtf8(p->llave), marca),
                    {número});
                if (!r.Fin()) return QString::fromUtf8(c.texto) + QStringLiteral(": no tiene asiento");
            } catch (const plataforma::ErrorBaseDatos&) {
                // Whether it is void cannot be read: it still has no entry.
            }
        }
    }
    return QStringLiteral("Este documento no tiene asiento contable");
}

}  // namespace

// Replaces the editor for the whole process; an empty function is accepted and turns the account
// window off.
void FijarEditorCuentaPUC(EditorCuentaPUC editor) { Editor() = std::move(editor); }
void FijarVisorAsiento(VisorAsiento visor) { Visor() = std::move(visor); }

bool RevisarMovimientoContable(short tipoDocumento, const QString& idDocumento, unsigned char rehacer) {
    const QString procedimiento = basedatos::ProcedimientoDeTipo(tipoDocumento);
    if (procedimiento.isEmpty()) return false;
    // A look-up that gives no positive id counts as no entry, so the document is posted whatever
    // `rehacer` says.
    const bool tiene = Positivo(EntradaExistente(tipoDocumento, idDocumento));
    if (tiene && rehacer != 1) return true;
    // The procedure replaces an existing entry itself, in the transaction of the call.
    // Adjustments of types 14 and 15 share one procedure, which is told the type.
    if (tipoDocumento == 14 || tipoDocumento == 15)
        return comun::EjecutarSQL(procedimiento + QStringLiteral(" ?, ?"), {idDocumento.trimmed(), int(tipoDocumento)}) == 0;
    // EjecutarSQL answering 0 is taken as success; other values make this function answer false.
    return comun::EjecutarSQL(procedimiento + QStringLiteral(" ?"), {idDocumento.trimmed()}) == 0;
}

QString ValidarFecha(const QString& fecha, const QString& idEmpresa) {
    // The formats are tried from the strictest: 05/03/2024, then 5/3/2024, then 2024-03-05. The
    // first valid one wins, and day always comes before month in the slashed forms.
    QDate documento = QDate::fromString(fecha.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!documento.isValid()) documento = QDate::fromString(fecha.trimmed(), QStringLiteral("d/M/yyyy"));
    if (!documento.isValid()) documento = QDate::fromString(fecha.trimmed(), Qt::ISODate);
    if (!documento.isValid()) return QStringLiteral("-1");
    const QString cierre =
        comun::BuscarFuncion(QStringLiteral("SELECT MAX(Fecha) AS Fecha FROM Cont_CierreMes WHERE IdEmpresa = ?"),
                             {idEmpresa.trimmed()});
    // "0" is read here as no close recorded for the company, so every readable date passes.
    if (cierre == QLatin1String("0")) return QStringLiteral("1");
    QDate cerrado = QDate::fromString(cierre, QStringLiteral("dd/MM/yyyy"));
    // The close may also come in ISO form with a time; the first ten characters of
    // 2024-03-31T00:00:00 leave the date alone.
    if (!cerrado.isValid()) cerrado = QDate::fromString(cierre.left(10), Qt::ISODate);
    if (!cerrado.isValid()) return QStringLiteral("1");
    // The closing day itself is closed: with a close on 31/03/2024, a document of that day gives
    // "-1" and one of 01/04/2024 gives "1".
    return documento <= cerrado ? QStringLiteral("-1") : QStringLiteral("1");
}

void VerDocumentoContable(const QString& idDocumento, const QString& tipoDocumento, bool contabilizar) {
    const short tipo = short(tipoDocumento.trimmed().toInt());
    QString entrada = EntradaExistente(tipo, idDocumento);
    if (!Positivo(entrada) && contabilizar) {
        // The answer is not used: the second look-up decides, and it also supplies the id the
        // viewer needs.
        RevisarMovimientoContable(tipo, idDocumento, 1);
        entrada = EntradaExistente(tipo, idDocumento);
    }
    if (!Positivo(entrada)) {
        plataforma::MsgBox(SinAsiento(tipo, idDocumento), plataforma::Información, QStringLiteral("Orbelia"));
        return;
    }
    if (Visor()) Visor()(entrada);
}

bool AnularDocumento(short tipoDocumento, const QString& idDocumento) {
    try {
        bool ok = false;
        const long long id = idDocumento.trimmed().toLongLong(&ok);
        // Raised as a database error so that the handler below shows it in the same box as a
        // failed voiding; zero and negative ids stop here, before the connection is used.
        if (!ok || id <= 0)
            throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::Otro,
                                             QStringLiteral("El número de documento '%1' no es válido.").arg(idDocumento));
        basedatos::AnularDocumentoContable(*comun::ConexiónCompartida(), tipoDocumento, id);
        return true;
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, QStringLiteral("Anular documento"));
    } catch (const std::exception& e) {
        plataforma::MsgBox(QString::fromUtf8(e.what()), plataforma::Crítico, QStringLiteral("Anular documento"));
    }
    return false;
}

QString ClasificaciónPUC(const QString& código) {
    return AsegurarClave(QStringLiteral("ConfProductosClasificación"), QStringLiteral("IdClasificación"), código.left(2));
}

QString CategoríaPUC(const QString& código) {
    return AsegurarClave(QStringLiteral("ConfProductosCategorías"), QStringLiteral("Idcategoría"), código.left(4));
}

// The classification row comes first and the chart account second. The answer is the six-digit key
// fixed before the account window opens; a code changed in that window reaches the caller only
// through `código`.
QString SubCategoríaPUC(QString& código, const QString& nombreCuenta) {
    const QString clave =
        AsegurarClave(QStringLiteral("ConfproductosSubCategorías"), QStringLiteral("IdSubCategoría"), código.left(6));
    if (clave.isEmpty()) return clave;
    const std::optional<bool> existe = ExisteCuenta(código);
    if (!existe) return QString();
    if (*existe) return clave;
    InsertarCuenta(código, nombreCuenta, QStringLiteral("00"));
    CompletarCuenta(código);
    return clave;
}

// Unlike SubCategoríaPUC, the answer is the code after the window has closed, so it carries the
// user's change. For a new account the last two digits become the fourth group.
QString CuentaAuxiliarPUC(QString& código, const QString& nombreCuenta) {
    const std::optional<bool> existe = ExisteCuenta(código);
    if (!existe) return QString();
    if (!*existe) {
        InsertarCuenta(código, nombreCuenta, código.right(2));
        CompletarCuenta(código);
    }
    return código;
}

// Traced for 11050501 with no change in the window: 11, 1105, 110505 and 11050501, joined as
// 11|1105|110505|11050501.
QString RevisarCuentas(const QString& código, const QString& nombreCuenta) {
    const QString c = código.trimmed();
    if (!SóloDígitos(c)) return QStringLiteral("|||");
    QString clasificación, categoría, subCategoría, auxiliar;
    switch (c.size()) {
    // Four digits have no sub-account, so the last two fields are filled with zeros: 1105 gives
    // 11|1105|000000|00000000, and no chart account is created.
    case 4:
        clasificación = ClasificaciónPUC(c);
        categoría = CategoríaPUC(c);
        subCategoría = QStringLiteral("000000");
        auxiliar = QStringLiteral("00000000");
        break;
    case 6: {
        clasificación = ClasificaciónPUC(c);
        categoría = CategoríaPUC(c);
        // A copy, because SubCategoríaPUC may rewrite its argument and `c` is constant.
        QString cuenta = c;
        subCategoría = SubCategoríaPUC(cuenta, nombreCuenta);
        auxiliar = QStringLiteral("00000000");
        break;
    }
    case 8: {
        clasificación = ClasificaciónPUC(c);
        categoría = CategoríaPUC(c);
        // The six-digit account is seen to before the eight-digit one, each in its own copy, so a
        // code changed in the first window does not alter the second.
        QString sub = c.left(6), cuenta = c;
        subCategoría = SubCategoríaPUC(sub, nombreCuenta);
        auxiliar = CuentaAuxiliarPUC(cuenta, nombreCuenta);
        break;
    }
    case 10: {
        clasificación = ClasificaciónPUC(c);
        categoría = CategoríaPUC(c);
        QString cuenta = c;
        subCategoría = SubCategoríaPUC(cuenta, nombreCuenta);
        break;
    }
    default: return QStringLiteral("|||");
    }
    return clasificación + u'|' + categoría + u'|' + subCategoría + u'|' + auxiliar;
}

}  // namespace baseria
