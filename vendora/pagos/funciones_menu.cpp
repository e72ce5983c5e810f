/*
 * Carries out the menu option whose number it is given: it checks what the option needs, opens its
 * screen or editor and, for some, prints the result. Purchases and expenses look for their editor
 * first, because their headers may be written before it opens. Identifiers travel between the
 * steps as text, and N turns them into numbers, where 0 usually means that nothing was chosen or
 * created. Closing the cash day ends the program through an action that can be replaced from
 * outside. The delivery settlement and the search queries are also offered as functions of their
 * own.
 */
#include "vendora/pagos/funciones_menu.h"

#include "vendora/documentos/lbr_documentos.h"
#include "vendora/herramientas/lib_herramientas.h"
#include "vendora/sesion.h"
#include "vendora/pagos/anular_factura.h"
#include "vendora/pagos/caja.h"
#include "vendora/pagos/deudas.h"
#include "vendora/pagos/pagos_comun.h"

#include "baseria/abridores/registro_abridores.h"
#include "basedatos/tesoreria/borradores.h"
#include "baseria/documentos/documentos_encabezados.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/configuracion.h"
#include "plataforma/dialogos.h"
#include "telarin/nucleo/configuracion_respaldo.h"

#include <QApplication>
#include <QWidget>
#include <exception>

namespace {

// Holds the action that ends the program. Being a static inside the function, it is built on first
// use, so it can be replaced at any moment. The default asks the windows to close and then leaves
// the event loop, even if one of them refused.
std::function<void()>& Terminar() {
    static std::function<void()> t = [] {
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        QCoreApplication::exit(0);
    };
    return t;
}

// It tells the user itself when the screen is missing, so callers just return.
bool Disponible(const QString& nombre) {
    if (baseria::ExisteAbridor(nombre)) return true;
    plataforma::MsgBox(QStringLiteral("Función no disponible"), plataforma::Información);
    return false;
}

// The editor of a new document of this kind exists (its header is written only then).
bool EditorDisponible(short tipo) {
    if (EditorDocumentoBásicoDisponible(tipo, QStringLiteral("-1"), 1, 0)) return true;
    plataforma::MsgBox(QStringLiteral("Función no disponible"), plataforma::Información);
    return false;
}

// The setting is kept per user, as the user's identifier is part of the application name. "true"
// and "verdadero" in any case, or "1", turn it on; anything else, empty included, is off.
bool ValidarMenuWizar(const QString& clave) {
    const QString aplicación = NombreAplicaciónVendora + comun::VariablesVendora().IdUsuario;
    const QString v = plataforma::LeerAjuste(aplicación, QStringLiteral("MenuWizar"), clave).trimmed().toLower();
    return v == QLatin1String("true") || v == QLatin1String("verdadero") || v == QLatin1String("1");
}

bool Preguntar(const QString& texto, const QString& título) {
    return plataforma::MsgBox(texto, plataforma::SíNo + plataforma::Pregunta, título) == plataforma::Sí;
}

// Empty text or text that is not a number converts to 0 and so counts as having no day.
bool HayDía(const QString& idCierre) {
    if (idCierre.trimmed().toLongLong() > 0) return true;
    plataforma::MsgBox(QStringLiteral("Esta estación no tiene un día de caja abierto."), plataforma::Información,
                       QStringLiteral("Cerrar caja"));
    return false;
}

// Text that is not one whole number gives 0. That includes joined receipts such as "12|15", which
// must be split before they are tested.
long long N(const QString& t) { return t.trimmed().toLongLong(); }

}  // namespace

// Empty means that the choice was cancelled. Company 0 is a valid answer, so callers must test for
// empty text and not for a number above 0. The chooser opens only when both session settings ask
// for it and its screen is registered; otherwise the session's company is used.
QString ValidarEmpresa() {
    const comun::VariablesSesión& v = comun::VariablesVendora();
    if (v.SWTodasEmpresa == 1 && v.SWVariasEmpresa.trimmed() == QLatin1String("1") &&
        baseria::ExisteAbridor(QStringLiteral("SubEmpresaDocumento"))) {
        bool ok = false;
        const long long elegida =
            baseria::AbrirOCancelar(QStringLiteral("SubEmpresaDocumento"), {}, QStringLiteral("-1")).trimmed().toLongLong(&ok);
        return ok && elegida >= 0 ? QString::number(elegida) : QString();
    }
    return QString::number(v.IdEmpresa);
}

// The action must be callable, because closing the day invokes it without testing it.
void FijarTerminarPrograma(std::function<void()> terminar) { Terminar() = std::move(terminar); }

// Most options work on the session's cash day, `día`; `idCierre` is used only by option 3, for the
// customer's payment. A number with no case does nothing.
void EjecutarFunciónMenú(int función, QWidget* formulario, const QString& idCierre) {
    const QString día = Globales().idCierre;
    switch (función) {
    case 0: {
        auto* conexión = formulario ? formulario->findChild<telarin::ConfiguraciónRespaldo*>(QStringLiteral("ConexiónDatos"))
                                    : nullptr;
        if (!conexión) {
            plataforma::MsgBox(QStringLiteral("Función no disponible"), plataforma::Información);
            return;
        }
        // The position is in twips: 8580 left of the form's right edge and 400 below its top. A
        // right edge at 15000 gives x = 6420.
        const int x = int(baseria::TwX(formulario->x() + formulario->width()) - 8580);
        const int y = int(baseria::TwY(formulario->y()) + 400);
        conexión->ConfigurarTemas(x, y);
        return;
    }
    case 1: {
        // The editor is looked up first: without it no header is created.
        if (!EditorDisponible(1)) return;
        QString id = QStringLiteral("0");
        // With the wizard setting on, no company is asked for and no header is created: the editor
        // opens with identifier "0".
        if (!ValidarMenuWizar(QStringLiteral("Compras"))) {
            const QString empresa = ValidarEmpresa();
            if (empresa.isEmpty()) return;
            id = baseria::NuevaFacturaCompra(empresa, QStringLiteral("0"), QStringLiteral("0"),
                                             QStringLiteral("0"), comun::VariablesVendora().SWComprasTallerInventario,
                                             QStringLiteral("0"), 1);
            // No header was created, so there is nothing to open.
            if (N(id) <= 0) return;
        }
        AbrirDocumentoBásico(1, id, 1, 0);
        return;
    }
    case 2: {
        if (!EditorDisponible(3)) return;
        const QString empresa = ValidarEmpresa();
        if (empresa.isEmpty()) return;
        const QString id = baseria::NuevoEgresoEncabezado(empresa, comun::VariablesVendora().IdCuenta, empresa,
                                                          QStringLiteral("0"), día, QStringLiteral("0"));
        if (N(id) <= 0) return;
        // A draft until its editor saves it (basedatos/tesoreria/borradores.h):
        // the cash day counts nothing of what is typed in it before.
        basedatos::MarcarBorrador(*comun::ConexiónCompartida(), QStringLiteral("Egresos"), QStringLiteral("IdPago"), N(id));
        // The editor answers the document's identifier; 0 or less skips both the question and the
        // printing.
        const QString r = AbrirDocumentoBásico(3, id, 1, 0);
        if (N(r) > 0 && Preguntar(QStringLiteral("Desea imprimir el egreso"), QStringLiteral("Imprimir")))
            ImprimirFormato(QStringLiteral("6"), r, pagos::Hoy(), QStringLiteral("Comprobante de egreso"), 1);
        return;
    }
    case 3: {
        const QString cliente = pagos::ElegirCliente(QStringLiteral("0"));
        if (N(cliente) <= 0) return;
        const QString recibo = DeudasClientesFrm::VerLista(cliente, idCierre);
        // "0" means that the window was left without paying. Past this point the payment is
        // already registered, and the editor only opens its receipt.
        if (N(recibo) <= 0) return;
        const QString r = AbrirDocumentoBásico(2, recibo, 1, 0);
        if (N(r) > 0) ImprimirFormato(QStringLiteral("2"), r, pagos::Hoy(), QStringLiteral("Impresión recibo"), 1);
        return;
    }
    case 4:
    case 5: {
        if (!Disponible(QStringLiteral("DocumentoMixto"))) return;
        // The stock editors let their errors through; one that reached the menu's
        // click handler would end the program, so it is shown here and the
        // operation ends.
        QString r;
        try {
            // Option 4 opens document type 1 and option 5 type 2; the print format below follows
            // the same choice.
            r = AbrirDocumentoMixto(función == 4 ? 1 : 2, QStringLiteral("-1"), 1, 0, QStringLiteral("0"));
        } catch (const std::exception& e) {
            plataforma::MsgBox(QString::fromUtf8(e.what()), plataforma::Crítico, QStringLiteral("Abrir documento"));
            return;
        }
        // Here any number but 0 is accepted, negative ones included, unlike the other options,
        // which ask for more than 0.
        if (N(r) != 0 && !r.trimmed().isEmpty() &&
            Preguntar(QStringLiteral("¿Desea imprimir el documento?"), QStringLiteral("Imprimir")))
            ImprimirFormato(función == 4 ? QStringLiteral("64") : QStringLiteral("63"), r, pagos::Hoy(),
                            QStringLiteral("Ingreso de productos"), 1);
        return;
    }
    case 6:
        if (HayDía(día)) BaseCaja::Modificar(día);
        return;
    case 7: CambiarContraseñaUsuario(); return;
    case 8: {
        if (!HayDía(día)) return;
        // The close, with its reports or without them: once the day is closed
        // the screens hold a day that takes no more sales or payments, so the
        // program ends either way and the next start opens a new day.
        const bool oculto = pagos::Ajuste(QStringLiteral("OcultarInfCierre")).toInt() != 0;
        const QString cerrado = oculto ? ResumenCaja::CerrarInf(día) : ResumenCaja::Modificar(día);
        // 0 or less means that the day was not closed, and the program goes on.
        if (N(cerrado) > 0) {
            plataforma::MsgBox(QStringLiteral("El programa se debe de cerrar para completar la operación"),
                               plataforma::Información, QStringLiteral("Cerrar caja"));
            // The first pair of parentheses fetches the stored action and the second runs it.
            Terminar()();
        }
        return;
    }
    case 9:
        // The settings screen asks for an administrator itself.
        pagos::AbrirPantalla(QStringLiteral("SubConfigurarCuadricula"), {}, QString());
        return;
    case 10:
        // The setting that makes option 8 close without reports also refuses this report on its
        // own.
        if (pagos::Ajuste(QStringLiteral("OcultarInfCierre")).toInt() != 0) {
            plataforma::MsgBox(QStringLiteral("No esta autorizado para imprimir este informe"), plataforma::Crítico,
                               QStringLiteral("Orbelia"));
            return;
        }
        ImprimirFormato(QStringLiteral("45"), día, QString(), QStringLiteral("Cierre de caja"), 0);
        return;
    case 12: pagos::AbrirPantalla(QStringLiteral("ImportarDelivery"), {}, QString()); return;
    case 13: AnularFactura::Anular(); return;
    case 14: ImprimirFormato(QStringLiteral("75"), día, pagos::Hoy(), QStringLiteral("Abrir caja"), 0); return;
    case 17: pagos::AbrirPantalla(QStringLiteral("SubDosificacion"), {}, QString()); return;
    case 18: LiquidarDelivery(); return;
    default: return;
    }
}

void LiquidarDelivery() {
    const long long empleado =
        N(pagos::AbrirPantalla(QStringLiteral("SeleccionarDelivery"), {}, QStringLiteral("0")));
    if (empleado <= 0) {
        plataforma::MsgBox(QStringLiteral("No seleccionó ningún domiciliario"), plataforma::Información, QStringLiteral("Orbelia"));
        return;
    }
    // One receipt per company of the orders, each printed.
    const QString recibos = LiquidacióndeliveryPagosFrm::PagarFacturas(QString::number(empleado), Globales().idCierre);
    // When nothing was paid the text is "0", which splits into a single part that the test skips;
    // "12|15" prints two receipts.
    for (const QString& recibo : recibos.split(u'|'))
        if (N(recibo) > 0)
            ImprimirFormato(QStringLiteral("4"), recibo, pagos::Hoy(), QStringLiteral("Liquidación Delivery"), 0);
}

// Answers the SQL together with the value for its placeholder, so the typed text is never joined
// into the query. Types 1 and 3 both search by product name; an unknown type gives the whole sales
// list.
ConsultaConValor ConsultaBúsqueda(const QString& tipo, const QString& texto) {
    // The sales list filter sits in a subquery so that each search can add its own "where" after
    // it.
    const QString productos = QStringLiteral(
        "Select * from (Select IdProducto, NombreProducto,NombreGenérico, CódigoProducto,PrecioVenta,PrecioPublicoIVA,"
        "PrecioVentaEmpaque,PrecioDistribuidorIVA,Saldo from ProductosConsulta where ListaVentas='1')Aux ");
    QString patrón = texto;
    // The typed text is searched literally. The backslash must be doubled first, or the ones added
    // before % and _ would be doubled too: "50%_a" becomes "50\%\_a", and the next step puts a %
    // at each end to match it anywhere.
    patrón.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("\\%")).replace(u'_', QStringLiteral("\\_"));
    patrón = u'%' + patrón + u'%';
    const QString como = QStringLiteral(" Like ? ESCAPE '\\'");
    const QString t = tipo.trimmed();
    if (t == QLatin1String("0")) return {productos + QStringLiteral(" where CódigoProducto") + como, patrón};
    if (t == QLatin1String("1") || t == QLatin1String("3"))
        return {productos + QStringLiteral(" where NombreProducto") + como, patrón};
    if (t == QLatin1String("2")) return {productos + QStringLiteral(" where NombreGenérico") + como, patrón};
    if (t == QLatin1String("4"))
        return {QStringLiteral("Select IdFactura,CódigoFactura, FechaFactura,NombreCliente, NetoFactura from "
                               "FacturasConsulta where CódigoFactura") +
                    como,
                patrón};
    // This query has no placeholder, so the value that goes with it is null.
    return {productos, QString()};
}
