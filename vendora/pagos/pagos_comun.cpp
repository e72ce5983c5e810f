/*
 * Turns stored values and typed text into amounts and back, and stands between the sale screens
 * and the database, the dialogs and the screens opened by name. Failures end in a message and a
 * plain fallback value (no row, the caller's cancel answer, false) and not in an exception passed
 * on by Fila or OfrecerPagoDeNuevo. No state is kept here: queries run on the shared connection
 * and settings are read again at each call.
 */
#include "vendora/pagos/pagos_comun.h"

#include "vendora/herramientas/lib_herramientas.h"
#include "vendora/sesion.h"

#include "vendora/dialogos/revisar_conexion.h"

#include "baseria/abridores/registro_abridores.h"
#include "comun/conexion_compartida.h"
#include "plataforma/configuracion.h"
#include "plataforma/dialogos.h"
#include "telarin/formato/formatear.h"
#include "telarin/formato/numeros.h"
#include "telarin/textbox/textbox.h"
#include "lustrin/fuentes.h"

#include <QDate>

using plataforma::Decimal;

namespace pagos {

Decimal Importe(const plataforma::Valor& v) {
    if (v.EsNulo() || v.EsVacío()) return Decimal();
    if (v.EsNúmero()) return v.Decimal();
    return Importe(v.Texto());
}

// Signs go before reading, and the second trim drops the blank they leave: "$ 500" becomes " 500",
// then "500". A lone "$" ends up empty and gives 0.
Decimal Importe(const QString& texto) {
    QString t = texto.trimmed();
    t.remove(u'$');
    t = t.trimmed();
    if (t.isEmpty()) return Decimal();
    if (auto d = Decimal::Leer(t)) return *d;
    // Sees only what the first reader refused, so swapping the two could change the amount of a
    // text both accept.
    if (auto d = telarin::LeerNúmero(t)) return *d;
    return Decimal();
}

QString Pesos(Decimal v) { return telarin::FormatearTexto(plataforma::Valor(v), 6); }
QString PesosDecimal(Decimal v) { return telarin::FormatearTexto(plataforma::Valor(v), 7); }

QString Ajuste(const QString& clave) {
    return plataforma::LeerAjuste(NombreAplicaciónVendora, QStringLiteral("Variables"), clave).trimmed();
}

std::optional<QStringList> Fila(const QString& sql, const plataforma::Valores& valores) {
    try {
        plataforma::Registros r = comun::ConexiónCompartida()->Consultar(sql, valores);
        if (r.Fin()) return std::nullopt;
        QStringList campos;
        // Fields keep the SELECT order, so callers index by position; a null becomes an empty text
        // and cannot be told from a stored empty one.
        for (int i = 0; i < r.CantidadCampos(); ++i)
            campos << (r.Campo(i).EsNulo() ? QString() : r.Campo(i).TextoInvariante());
        return campos;
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje());
        return std::nullopt;
    }
}

QString AbrirPantalla(const QString& nombre, const QStringList& argumentos, const QString& cancelado) {
    if (!baseria::ExisteAbridor(nombre)) {
        plataforma::MsgBox(QStringLiteral("Función no disponible"), plataforma::Información);
        return cancelado;
    }
    return baseria::AbrirOCancelar(nombre, argumentos, cancelado);
}

QString ElegirCliente(const QString& inicial) {
    // A missing dialog answers "0" as well, so it passes through the same test as a closed one.
    const QString r = AbrirPantalla(QStringLiteral("SubClienteDocumento"), {inicial}, QStringLiteral("0")).trimmed();
    if (r.isEmpty() || r == QLatin1String("3")) return QStringLiteral("0");
    return r;
}

void Imprimir(const QString& plantilla, const QString& idRegistro, const QString& fecha, const QString& título) {
    ImprimirFormato(plantilla, idRegistro, fecha, título, 0);
}

QString Hoy() { return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")); }

void MostrarError(const QString& mensaje, const QString& título) {
    plataforma::MsgBox(mensaje, plataforma::Crítico, título);
}

// Registers nothing itself: on true the caller must run the payment again. Errors other than a
// lost connection never reach the question.
bool OfrecerPagoDeNuevo(const plataforma::ErrorBaseDatos& e, Decimal recibido, const QString& título) {
    if (!vendora::EsConexiónPerdida(e)) {
        MostrarError(e.Mensaje(), título);
        return false;
    }
    if (!vendora::AvisarErrorBaseDatos(e, QStringLiteral("registrar el pago"))) return false;
    return plataforma::MsgBox(QStringLiteral("La conexión volvió y el pago no quedó registrado.\n"
                                             "¿Registrar ahora el pago con %1 recibido?")
                                  .arg(Pesos(recibido)),
                              plataforma::SíNo + plataforma::Pregunta, título) == plataforma::Sí;
}

void ImporteDeResumen(telarin::TextBox* caja) {
    caja->setLocked(true);
    // Without focus the box never repaints itself as an edited field.
    caja->setFocusPolicy(Qt::NoFocus);
    // The inner field takes focus on its own, so the policy set on the box alone would not keep
    // the cursor out.
    caja->CampoTexto()->setFocusPolicy(Qt::NoFocus);
    caja->CampoTexto()->setContextMenuPolicy(Qt::NoContextMenu);
    caja->setNormalFont(lustrin::Fuente(QStringLiteral("Arial"), 10, true));
    // This is a copy; the colours reach the field only through setPalette.
    QPalette p = caja->CampoTexto()->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, QColor(0x10, 0x10, 0x10));
    caja->CampoTexto()->setPalette(p);
}

}  // namespace pagos
