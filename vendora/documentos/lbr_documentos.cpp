/*
 * Opens document screens by name through the opener registry and builds the bar-separated
 * configuration text they receive. That text joins the caller's two switches with values taken
 * from the session and the user's settings at each call, so a changed setting takes effect with
 * the next document. The order of its fields is a contract with the screens. A malformed format or
 * wizard setting throws std::invalid_argument, which is not caught here.
 */
#include "vendora/documentos/lbr_documentos.h"

#include "baseria/abridores/registro_abridores.h"
#include "comun/funciones_standar.h"
#include "comun/variables.h"
#include "plataforma/configuracion.h"
#include "vendora/sesion.h"

#include <stdexcept>

namespace {

// The field of the company's format list that a kind reads; -1 for none.
int CampoFormato(short tipo) {
    // The kind is not the position in the list: with "5|6|7|8|9|10", kind 8 reads field 3 and gets
    // 8, and kind 10 reads field 5 and gets 10.
    switch (tipo) {
    case 0: return 0;
    case 1: return 1;
    case 2: return 2;
    case 4: return 4;
    case 8: return 3;
    case 10: return 5;
    default: return -1;
    }
}

// The kind is the index into the table, so the order matters and a new key needs the limit of 11
// raised. The keys name saved settings; renaming one loses what users stored under it.
QString ClaveAsistente(short tipo) {
    static const char* const claves[] = {"Facturas",       "Compras",          "RecibosCaja",     "ComprobantesEgreso",
                                         "CotizaciónVenta", "OrdenCompras",     "NotasClientes",   "NotasProveedores",
                                         "DespachoMercancia", "IngresoMercancia", "ContactoEmpleado", "VentasEspeciales"};
    if (tipo < 0 || tipo > 11) return {};
    return QString::fromUtf8(claves[tipo]);
}

int Formato(int campo) {
    // A kind without a format field gets 0 without touching the list.
    if (campo < 0) return 0;
    const QString texto = comun::Campo_MT(comun::VariablesVendora().ListaFormatos, campo, QStringLiteral("|")).trimmed();
    bool ok = false;
    const int n = texto.toInt(&ok);
    // An empty field fails too, so a list that is too short throws instead of falling back to 0.
    if (!ok || n < 0 || n > 255)
        throw std::invalid_argument(QStringLiteral("El formato '%1' no es válido.").arg(texto).toStdString());
    return n;
}

int Asistente(short tipo) {
    const QString clave = ClaveAsistente(tipo);
    if (clave.isEmpty()) return 0;
    // The settings are kept per user by appending the user's id to the application name.
    const QString aplicación = NombreAplicaciónVendora + comun::VariablesVendora().IdUsuario;
    const QString valor =
        plataforma::LeerAjuste(aplicación, QStringLiteral("MenuWizar"), clave, QStringLiteral("0")).trimmed().toLower();
    if (valor == QLatin1String("true") || valor == QLatin1String("verdadero")) return 1;
    if (valor == QLatin1String("false") || valor == QLatin1String("falso") || valor.isEmpty()) return 0;
    bool ok = false;
    // Any number other than 0 means on, so "-1" and "1" both give 1.
    const long long n = valor.toLongLong(&ok);
    if (!ok) throw std::invalid_argument(QStringLiteral("El valor '%1' de %2 no es verdadero ni falso.").arg(valor, clave).toStdString());
    return n != 0 ? 1 : 0;
}

QString DerechoEditar() {
    const QString d = comun::VariablesVendora().SWEditarDocumentos.trimmed();
    return d.isEmpty() ? QStringLiteral("0") : d;
}

}  // namespace

// Fields in order: new, second, edit right, wizard, format. A new invoice with edit right 1, the
// wizard off and format 5 gives "1|0|1|0|5".
QString ConfiguraciónDocumentoBásico(short tipo, unsigned char nuevo, unsigned char segundo) {
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(nuevo)
        .arg(segundo)
        .arg(DerechoEditar())
        .arg(Asistente(tipo))
        .arg(Formato(CampoFormato(tipo)));
}

// Same layout for kind 0, but the format comes from the caller, so the session's format list is
// not read or checked.
QString ConfiguraciónFactura(unsigned char nuevo, unsigned char segundo, int formato) {
    return QStringLiteral("%1|%2|%3|%4|%5").arg(nuevo).arg(segundo).arg(DerechoEditar()).arg(Asistente(0)).arg(formato);
}

QString AbrirFacturaFormato(const QString& idRegistro, unsigned char nuevo, unsigned char segundo, int formato) {
    return baseria::AbrirOCancelar(QStringLiteral("DocumentoBásico"),
                                   {QStringLiteral("0"), idRegistro, ConfiguraciónFactura(nuevo, segundo, formato)}, QString());
}

// Here the fourth field is the third entry of the format list, copied unchecked, and there is no
// wizard switch. The text ends in a bar: list "5|6|7" and `quinto` "x" give "1|0|1|7|x|".
QString ConfiguraciónDocumentoMixto(unsigned char nuevo, unsigned char segundo, const QString& quinto) {
    return QStringLiteral("%1|%2|%3|%4|%5|")
        .arg(nuevo)
        .arg(segundo)
        .arg(DerechoEditar(), comun::Campo_MT(comun::VariablesVendora().ListaFormatos, 2, QStringLiteral("|")), quinto);
}

QString AbrirDocumentoBásico(short tipo, const QString& idRegistro, unsigned char nuevo, unsigned char segundo) {
    return baseria::AbrirOCancelar(QStringLiteral("DocumentoBásico"),
                                   {QString::number(tipo), idRegistro, ConfiguraciónDocumentoBásico(tipo, nuevo, segundo)},
                                   QString());
}

// Tells whether AbrirDocumentoBásico would find a screen for this document. It passes the same
// configuration, so a bad format setting throws here as well.
bool EditorDocumentoBásicoDisponible(short tipo, const QString& idRegistro, unsigned char nuevo, unsigned char segundo) {
    if (!baseria::ExisteAbridor(QStringLiteral("DocumentoBásico"))) return false;
    const std::optional<QString> editor = baseria::AbrirPorNombre(
        QStringLiteral("DocumentoBásicoEditor"),
        {QString::number(tipo), idRegistro, ConfiguraciónDocumentoBásico(tipo, nuevo, segundo)});
    if (!editor) return true;  // a screen that opens its documents itself
    // The answer is the name of the editor's opener; an empty name or one that is not registered
    // means the document cannot be edited.
    return !editor->isEmpty() && baseria::ExisteAbridor(*editor);
}

QString AbrirDocumentoMixto(short índice, const QString& idRegistro, unsigned char nuevo, unsigned char segundo,
                            const QString& quinto) {
    return baseria::AbrirOCancelar(QStringLiteral("DocumentoMixto"),
                                   {QString::number(índice), idRegistro, ConfiguraciónDocumentoMixto(nuevo, segundo, quinto)},
                                   QString());
}
