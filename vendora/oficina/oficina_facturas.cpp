// "Nuevo" of the back office's sales invoices: the invoice formats the company
// uses, each opening its own editor on a new invoice; and "Importar" of the
// products list.
#include "vendora/oficina/programa_oficina.h"

#include "baseria/documentos/documentos_encabezados.h"
#include "baseria/herramientas/herramientas_lib.h"
#include "baseria/notas/clases_nota_cliente.h"
#include "comun/conexion_compartida.h"
#include "comun/funciones_standar.h"
#include "comun/variables.h"
#include "plataforma/dialogos.h"
#include "vendora/documentos/lbr_documentos.h"

#include <QMenu>
#include <QToolBar>
#include <exception>

namespace vendora {

// Builds the list of invoice formats, offers it as a menu, creates the invoice row and opens it in
// the chosen format's editor; it also runs the products import. FormatosFacturaOficina decides the
// list, MenúFacturas turns it into actions, and NuevaFactura opens a lone format or shows the
// menu. Both ways end in AbrirNuevaFactura, which reloads the grid. Company and format list come
// from the session variables, so the login must have filled them.
QString NombreFormatoFactura(int formato) {
    static const char* const nombres[] = {"Factura de venta",
                                          "Factura por empaques",
                                          "Factura por talla y referencia",
                                          "Factura por código",
                                          "Factura por referencia y beneficiario",
                                          "Factura a precio neto",
                                          "Factura electrónica"};
    return formato >= 0 && formato < int(std::size(nombres)) ? QString::fromUtf8(nombres[formato]) : QString();
}

// The company's own format is the first field of listaFormatos and stands first, so the result is
// never empty. With electronic invoicing on, "3|1" gives formats 3 and 6, while "6" gives 6 alone.
std::vector<FormatoFacturaOficina> FormatosFacturaOficina(plataforma::Conexión& c, long long idEmpresa,
                                                          const QString& listaFormatos) {
    bool ok = false;
    int propio = comun::Campo_MT(listaFormatos, 0, QStringLiteral("|")).trimmed().toInt(&ok);
    // A format without a name is unknown: "7", "-1" or text falls back to 0.
    if (!ok || NombreFormatoFactura(propio).isEmpty()) propio = 0;
    std::vector<FormatoFacturaOficina> formatos{{propio, NombreFormatoFactura(propio)}};
    constexpr int kElectrónica = 6;
    // An own format of 6 skips the query and is not listed twice.
    if (propio != kElectrónica && baseria::notas::EmpresaFacturaElectrónica(c, idEmpresa))
        formatos.push_back({kElectrónica, NombreFormatoFactura(kElectrónica)});
    return formatos;
}

QMenu* VentanaOficina::MenúFacturas() {
    // One menu is kept for the window's life; clear() drops the earlier actions, so formats do not
    // pile up.
    if (!menúFacturas_) menúFacturas_ = new QMenu(this);
    menúFacturas_->clear();
    try {
        const comun::VariablesSesión& v = comun::VariablesVendora();
        for (const FormatoFacturaOficina& f : FormatosFacturaOficina(*comun::ConexiónCompartida(), v.IdEmpresa, v.ListaFormatos)) {
            // Copied by value because the action fires after the loop, when f no longer exists.
            const int formato = f.formato;
            connect(menúFacturas_->addAction(f.nombre), &QAction::triggered, this,
                    [this, formato] { AbrirNuevaFactura(formato); });
        }
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, QStringLiteral("Nueva factura"));
        // An empty menu tells NuevaFactura to stop, after the error was shown here.
        menúFacturas_->clear();
    }
    return menúFacturas_;
}

// One format opens at once; several are offered under the "Nuevo" button.
QString VentanaOficina::NuevaFactura() {
    QMenu* menú = MenúFacturas();
    const QList<QAction*> acciones = menú->actions();
    if (acciones.isEmpty()) return QString();
    if (acciones.size() == 1) {
        const comun::VariablesSesión& v = comun::VariablesVendora();
        return AbrirNuevaFactura(
            FormatosFacturaOficina(*comun::ConexiónCompartida(), v.IdEmpresa, v.ListaFormatos).front().formato);
    }
    QPoint dónde = QCursor::pos();
    if (auto* barra = findChild<QToolBar*>())
        if (QWidget* botón = barra->widgetForAction(nuevo_)) dónde = botón->mapToGlobal(QPoint(0, botón->height()));
    menú->exec(dónde);  // the chosen format opens through its action
    // The format opened from the menu returns its result to the action, so the caller gets an
    // empty string here.
    return QString();
}

QString VentanaOficina::AbrirNuevaFactura(int formato) {
    const comun::VariablesSesión& v = comun::VariablesVendora();
    const QString cero = QStringLiteral("0");
    QString id;
    try {
        id = baseria::NuevaFacturaVenta(QString::number(v.IdEmpresa), cero, cero, cero, 1, 0, 0);
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, QStringLiteral("Nueva factura"));
        return QString();
    }
    if (id.isEmpty() || id == cero) return QString();
    QString r;
    try {
        r = AbrirFacturaFormato(id, 1, 1, formato);
    } catch (const std::exception& e) {
        plataforma::MsgBox(QString::fromUtf8(e.what()), plataforma::Crítico, QStringLiteral("Abrir documento"));
    }
    // Reloads even when the editor failed, since the invoice was already created.
    Recargar();
    return r;
}

void VentanaOficina::ImportarProductos() {
    baseria::HerramientasLib().ImportarProductos();
    Recargar();
}

}  // namespace vendora
