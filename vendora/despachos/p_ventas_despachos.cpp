/*
 * Runs the till window for delivery sales: an invoice editor in the middle, a command bar below
 * it, a product and invoice search over it, and a panel of account buttons where unfinished
 * invoices wait. Commands arrive as signals, and the handlers load an invoice into the editor and
 * then set its state: 0 for nothing open, 1 for editing, 2 for viewing. That state decides which
 * toolbar buttons show and which commands are refused. Who delivers for an account, and in what
 * vehicle, lives in the text infCuentas_, read when the till opens and saved on closing.
 * AbrirPunto must run after construction and succeed before the window is used.
 */
#include "vendora/despachos/p_ventas_despachos.h"
#include "vendora/herramientas/ventana_punto_venta.h"

#include "baseria/abridores/registro_abridores.h"
#include "basedatos/documentos/asientos.h"
#include "baseria/documentos/documentos_encabezados.h"
#include "baseria/formularios/sub_formulario.h"
#include "comun/bdatos_funciones.h"
#include "comun/conexion_compartida.h"
#include "comun/funciones_standar.h"
#include "comun/variables.h"
#include "plataforma/configuracion.h"
#include "plataforma/dialogos.h"
#include "telarin/barras/barrt.h"
#include "telarin/botones/boton2014.h"
#include "telarin/menu/texto_ayuda.h"
#include "telarin/formato/numeros.h"
#include "telarin/nucleo/configuracion_respaldo.h"
#include "vendora/controles/barra_comandos.h"
#include "vendora/despachos/liquidacion_delivery.h"
#include "vendora/controles/busquedas.h"
#include "vendora/controles/factura_base.h"
#include "vendora/documentos/contabilizar_puntoventa.h"
#include "vendora/documentos/documentos_encabezados.h"
#include "vendora/documentos/documentos_puntoventa.h"
#include "vendora/documentos/lbr_documentos.h"
#include "vendora/documentos/productos_documento.h"
#include "vendora/herramientas/lib_herramientas.h"
#include "vendora/sesion.h"

#include <cmath>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <optional>

namespace vendora {

using baseria::UbicarTwips;
using plataforma::Valor;

namespace {

// Title of the message boxes that have no more specific title of their own.
const QString kOrbelia = QStringLiteral("Orbelia");
// Settings section shared by the till options and the saved accounts text; they differ in the
// application name they are read under.
const QString kVariablesDespachos = QStringLiteral("Variables");

// A whole number written as such ("12", " 7 "); nothing for anything else.
std::optional<long long> EnteroDespachos(const QString& t) {
    bool ok = false;
    const long long n = t.trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return n;
}
// Folds empty or unreadable text into 0, so callers can treat "no id", a cancelled chooser and a
// bad setting alike with one test such as > 0. Where 0 is itself a valid entry, as for a typed
// account number, EnteroDespachos is used instead.
long long EnteroO0(const QString& t) { return EnteroDespachos(t).value_or(0); }

// Reads an option stored for the application as a whole, not per user; the accounts text uses
// AplicaciónCuentas for that.
QString AjusteDespachos(const QString& clave, const QString& defecto) {
    return plataforma::LeerAjuste(NombreAplicaciónVendora, kVariablesDespachos, clave, defecto);
}

QFont FuenteDespachos(int puntos, bool negrita) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSize(puntos);
    f.setBold(negrita);
    return f;
}

telarin::Boton2014* BotónDespachos(QWidget* padre, const QString& caption) {
    auto* b = new telarin::Boton2014(padre);
    b->setCaption(caption);
    b->setFontBold(true);
    return b;
}

}  // namespace

// One field per account, indexed by account number and closed by a bar: twenty times "0|" gives
// fields 0 to 19, with "0" meaning that nobody is assigned. GrabarCampoMatrix and Campo_MT address
// the same positions.
QString CuentasVacías() { return QStringLiteral("0|").repeated(20); }

// The plate is stored inside a slot of the accounts text, where ';' parts the slot's values and
// '|' parts the slots. Either character left in would shift the fields that follow, so both are
// dropped: " abc;12|3 " becomes "ABC123".
QString PlacaLimpia(const QString& placa) {
    QString p = placa.trimmed().toUpper();
    p.remove(u'|');
    p.remove(u';');
    return p;
}

// Settings name with the user's id at its end, so users sharing a computer keep separate accounts
// texts. AbrirPunto and GuardarCuentas must both build the name here, or the saved text would not
// be found again.
QString AplicaciónCuentas(const QString& idUsuario) {
    return QStringLiteral("P_Ventas_despachos") + NombreAplicaciónVendora + idUsuario;
}

// Builds the child controls and wires their signals, but loads no till day and no invoice; that is
// left to AbrirPunto, which can fail and say so.
P_Ventas_despachos::P_Ventas_despachos(QWidget* padre) : QWidget(padre) {
    conexiónDatos_ = PrepararVentanaPuntoVenta(*this, QStringLiteral("P_Ventas_despachos"));

    barra_ = new telarin::BarrT(this);
    barra_->setObjectName(QStringLiteral("BarrT"));
    {
        lustrin::ConjuntoPropiedades pb;
        pb.Escribir(QStringLiteral("Título"), QStringLiteral("Punto de venta"));
        pb.Escribir(QStringLiteral("CantidadBotones"), 8);
        pb.Escribir(QStringLiteral("PropiedadesBotones"),
                    QStringLiteral("0|0|0|1|1|0|0|0;|Funciones del punto de venta|Agregar nuevo documento|Grabar "
                                   "documento|Borrar el documento actual|Borrar detalle|Imprimir factura|Ocultar el "
                                   "formulario;|||||||"));
        using baseria::IconoBarra;
        // The position in this list is the button number used by Operación and by ocultos_. Moving
        // an icon means changing the switch, the help texts above and the groups in
        // EstadoBarraDespacho together.
        const IconoBarra iconos[8] = {IconoBarra::Salir,  IconoBarra::Funciones,     IconoBarra::Agregar,  IconoBarra::Grabar,
                                      IconoBarra::Borrar, IconoBarra::BorrarDetalle, IconoBarra::Imprimir, IconoBarra::Minimizar};
        for (int i = 0; i < 8; ++i)
            pb.Escribir(QStringLiteral("BotonIcon") + QString::number(i), baseria::ImagenIconoBarra(iconos[i]));
        barra_->LeerPropiedades(pb);
    }
    connect(barra_, &telarin::BarrT::Operacion, this, [this](int i) { Operación(i); });

    factura_ = new FacturaBase(this);
    factura_->setObjectName(QStringLiteral("Factura"));
    connect(factura_, &FacturaBase::CambioEstado, this, [this](unsigned char e) { CambioEstado(e); });
    connect(factura_, &FacturaBase::ActualizarTotales, this, [this](const QString& t) { MostrarTotales(t); });
    connect(factura_, &FacturaBase::ActualizaPropiedades, this, [this](const QString& t) { MostrarPropiedades(t); });
    connect(factura_, &FacturaBase::PagarFactura, this, [this](const QString& d) { FacturaRegistrada(d); });
    connect(factura_, &FacturaBase::PerderFoco, this, [this] { Enfocar(); });
    connect(factura_, &FacturaBase::CambiarCliente, this, [this] { CambiarCliente(); });

    // The handlers below use comando_, which is created further down. They capture this and read
    // the member when the signal fires, so the creation order does no harm as long as no search
    // signal is raised during construction.
    buscarInf_ = new Busquedas(this);
    buscarInf_->setObjectName(QStringLiteral("Buscarinf"));
    buscarInf_->hide();
    connect(buscarInf_, &Busquedas::CancelarBusqueda, this, [this] { comando_->setFocus(); });
    // A product picked from the list goes the same way as one typed in the command bar, but keeps
    // the presentation chosen in the list; typed codes pass "0" for it.
    connect(buscarInf_, &Busquedas::AgregarRegistro, this,
            [this](const QString& código, const QString&, unsigned char, const QString& presentación) {
                AgregarProductoDespacho(código, presentación);
                comando_->BorrarContenido();
                buscarInf_->hide();
            });
    connect(buscarInf_, &Busquedas::ModificarFactura, this, [this](const QString& id) { VerFactura(id); });
    connect(buscarInf_, &Busquedas::ActivarBusqueda, this,
            [this](unsigned char v) { comando_->ActivarBúsquedaProgresiva(v, 2); });

    comando_ = new BarraComandos(this);
    comando_->setObjectName(QStringLiteral("Comando"));
    // Showing and storing an account share one handler, because what the number means depends on
    // the editor: with an unparked invoice in editing it parks it, otherwise it opens that
    // account.
    connect(comando_, &BarraComandos::MostrarMesa, this, [this](const QString& m) { CuentaEscrita(m); });
    connect(comando_, &BarraComandos::GrabarMesa, this, [this](const QString& m) { CuentaEscrita(m); });
    connect(comando_, &BarraComandos::AgregarProducto, this,
            [this](const QString& c) { AgregarProductoDespacho(c, QStringLiteral("0")); });
    connect(comando_, &BarraComandos::BorrarLinea, this, [this](const QString& n) { BorrarLínea(n); });
    connect(comando_, &BarraComandos::NuevoDocumento, this, [this] { NuevoDocumento(); });
    connect(comando_, &BarraComandos::BorrarFactura, this, [this] { BorrarFactura(); });
    connect(comando_, &BarraComandos::MostrarBusqueda, this,
            [this](unsigned char t, const QString& sql, const plataforma::Valores& v) { MostrarBúsqueda(t, sql, v); });
    // The arrows move into the search list only while it is showing; otherwise the focus stays in
    // the command bar.
    connect(comando_, &BarraComandos::FlechaArribaAbajo, this, [this](unsigned char t, short) {
        if (buscarInf_->isHidden()) return;
        buscarInf_->setFocus();
        buscarInf_->Seleccionar(t);
    });
    connect(comando_, &BarraComandos::SeleccionFlecha, this, [this](short) { factura_->SeleccionarRegistro(); });
    connect(comando_, &BarraComandos::GrabarDocumento, this, [this] { Grabar(); });
    connect(comando_, &BarraComandos::CambiarCliente, this, [this] { CambiarCliente(); });
    connect(comando_, &BarraComandos::CambiarDelivery, this, [this] { CambiarDelivery(); });
    connect(comando_, &BarraComandos::OcultarBusqueda, this, [this] { OcultarBúsqueda(); });
    connect(comando_, &BarraComandos::PedirCodigo, this, [this](short t) { PedirCódigo(t); });
    connect(comando_, &BarraComandos::Reiniciar, this, [this] { Reiniciar(); });
    connect(comando_, &BarraComandos::BuscarProductoFactura, this,
            [this](const QString& t, short k) { BuscarProductoFactura(t, k); });

    // Header boxes beside the command bar.
    auto etiqueta = [this](const QString& t, double x, double y, double w) {
        auto* l = new QLabel(t, this);
        l->setFont(FuenteDespachos(9, true));
        UbicarTwips(l, x, y, w, 260);
        return l;
    };
    etiqueta(QStringLiteral("Entregado por"), 5900, 9240, 3000);
    txtEntregado_ = new QLineEdit(this);
    txtEntregado_->setObjectName(QStringLiteral("Txt13"));
    txtEntregado_->setReadOnly(true);
    UbicarTwips(txtEntregado_, 5900, 9500, 3000, 330);
    chkRetención_ = new QCheckBox(QStringLiteral("Aplicar retención"), this);
    chkRetención_->setToolTip(QStringLiteral("El cliente realiza retención "));
    // Display only: the box is disabled, and MostrarPropiedades sets it from the invoice.
    chkRetención_->setEnabled(false);
    UbicarTwips(chkRetención_, 5900, 9900, 3000, 300);
    chkDescuento_ = new QCheckBox(QStringLiteral("Activar descuento"), this);
    UbicarTwips(chkDescuento_, 5900, 10180, 3000, 300);
    // toggled also fires when MostrarPropiedades sets the box from a loaded invoice. Without the
    // cargando_ test, merely showing an invoice would write its discount property back.
    connect(chkDescuento_, &QCheckBox::toggled, this, [this](bool v) {
        if (!cargando_) factura_->ActualizarPropiedad(14, Valor(v ? 1 : 0));
    });
    auto* lblFecha = new QLabel(QStringLiteral("FECHA"), this);
    lblFecha->setFont(FuenteDespachos(9, true));
    UbicarTwips(lblFecha, 9000, 9240, 1400, 260);
    txtFecha_ = new QLineEdit(this);
    txtFecha_->setReadOnly(true);
    txtFecha_->setToolTip(QStringLiteral("Fecha en que se crear la factura"));
    UbicarTwips(txtFecha_, 9000, 9500, 1400, 330);
    // Sub total, IVA and discount on the first row; retention and net below.
    const char* títulos[5] = {"Sub Total", "IVA", "Neto", "Valor retención", "Descuento"};
    const double xTotales[5] = {10500, 11900, 13300, 10500, 11900};
    const double yTotales[5] = {9240, 9240, 9860, 9860, 9860};
    for (int i = 0; i < 5; ++i) {
        // The exceptions swap two boxes: Neto (2) goes to x 11900 on the lower row and Descuento
        // (4) to x 13300 on the upper one. The upper row then reads Sub Total, IVA, Descuento and
        // the lower one retention, Neto.
        const double x = i == 4 ? 13300 : i == 2 ? 11900 : xTotales[i];
        const double y = i == 4 ? 9240 : yTotales[i];
        etiqueta(QString::fromUtf8(títulos[i]), x, y - 10, 1360);
        auto* t = new QLineEdit(QStringLiteral("$ 0"), this);
        t->setReadOnly(true);
        t->setAlignment(Qt::AlignRight);
        t->setFont(FuenteDespachos(10, true));
        // The caption starts at y - 10 and is 260 high, so it ends at y + 250, exactly where its
        // box begins.
        UbicarTwips(t, x, y + 250, 1360, 340);
        txtTotales_[std::size_t(i)] = t;
    }
    txtTotales_[3]->move(baseria::PxX(10500), baseria::PxY(9860 + 250));

    // Accounts panel.
    ptrCuentas_ = new QWidget(this);
    ptrCuentas_->setObjectName(QStringLiteral("PtrCuentas"));
    ptrCuentas_->setAutoFillBackground(true);
    QPalette pc = ptrCuentas_->palette();
    pc.setColor(QPalette::Window, QColor(0x40, 0x40, 0x40));
    pc.setColor(QPalette::WindowText, Qt::white);
    ptrCuentas_->setPalette(pc);
    lblTítuloCuentas_ = new QLabel(QStringLiteral("DOMICILIOS"), ptrCuentas_);
    lblTítuloCuentas_->setFont(FuenteDespachos(12, true));
    lblTítuloCuentas_->setAlignment(Qt::AlignCenter);
    UbicarTwips(lblTítuloCuentas_, 0, 0, 3210, 240);
    cmdEntrega_ = BotónDespachos(ptrCuentas_, QStringLiteral("CUENTAS"));
    UbicarTwips(cmdEntrega_, 15, 0, 3180, 240);
    lblTítuloCuentas_->hide();  // the refresh button carries the title row
    cmdEntrega_->setCaption(QStringLiteral("DOMICILIOS - CUENTAS"));
    connect(cmdEntrega_, &telarin::Boton2014::Click, this, [this] { RefrescarCuentas(); });
    // Runs from 0 to CantidadCuentas inclusive, so that the account number is also the index into
    // cmdPendientes_; the array needs one place more than there are accounts. Button 0 exists for
    // that reason alone and stays hidden.
    for (int n = 0; n <= CantidadCuentas; ++n) {
        telarin::Boton2014* b = BotónDespachos(ptrCuentas_, QStringLiteral("C%1:$ 0").arg(n));
        b->setObjectName(QStringLiteral("CmdPendientes%1").arg(n));
        b->setFontSize(11);
        // The tag holds the id of the invoice parked on the account, and "0" means a free account.
        // AbrirCuenta loads whatever id it finds here.
        touch::FijarTagBoton(b, QStringLiteral("0"));
        // Account 1 sits at 300, account 2 at 930, and so on in steps of 630 twips. Button 0 would
        // fall at -330, above the panel.
        UbicarTwips(b, 15, 300 + (n - 1) * 630.0, 3180, 590);
        if (n == 0) b->hide();
        connect(b, &telarin::Boton2014::Click, this, [this, n] { SeleccionarCuentaDespacho(n); });
        // A plain click opens or parks, while releasing button 2 assigns the delivery person
        // without moving an invoice.
        connect(b, &telarin::Boton2014::MouseUp, this, [this, n](short& botón, short&, float&, float&) {
            if (botón == 2) AsignarCuenta(n);
        });
        // The account's help text (customer, waiter and amount, or plate and
        // mechanic) shows under the window while the pointer rests on it.
        connect(b, &telarin::Boton2014::AbrirAyudas, this, [this](QString& texto) {
            if (texto.isEmpty()) return;
            // Its lines end with a carriage return: one line each on the screen.
            QString líneas = texto;
            líneas.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
            telarin::TextoAyudafrm::Instancia().MostrarAyuda(0, int(std::lround(baseria::TwY(y() + height()))),
                                                             líneas.trimmed());
        });
        // Existe is asked first so that leaving a button does not create the help window merely to
        // unload it.
        connect(b, &telarin::Boton2014::MouseOut, this, [] {
            if (telarin::TextoAyudafrm::Existe()) telarin::TextoAyudafrm::Descargar();
        });
        cmdPendientes_[std::size_t(n)] = b;
    }

    // Functions panel.
    fondo_ = new QWidget(this);
    fondo_->setObjectName(QStringLiteral("Fondo0"));
    fondo_->setAutoFillBackground(true);
    QPalette pf = fondo_->palette();
    pf.setColor(QPalette::Window, Qt::white);
    fondo_->setPalette(pf);
    // The index of a caption is the function number that SubMenú acts on and passes to the menu
    // opener. A new entry belongs at the end; inserting one would renumber those after it.
    const char* captions[15] = {"Cambiar tema",      "Crear compra",       "Pagar a proveedor",
                                "Pago de clientes",  "Ingreso de mercancía", "Salida de mercancía",
                                "Base del día",      "Cambiar contraseña", "Cerrar caja",
                                "Configurar Punto de venta", "Devoluciones", "REGRESAR",
                                "Importar Delivery o meseros", "Asignar mesero o delivery ", "Modificar producto"};
    for (int i = 0; i < 15; ++i) {
        telarin::Boton2014* b = BotónDespachos(fondo_, QString::fromUtf8(captions[i]));
        // Fills columns of five from top to bottom. The division is between integers, so button 7
        // lands in column 1, row 2: x = 60 + 1840 = 1900 and y = 60 + 2 * 1050 = 2160.
        UbicarTwips(b, 60 + (i / 5) * 1840.0, 60 + (i % 5) * 1050.0, 1780, 990);
        connect(b, &telarin::Boton2014::Click, this, [this, i] { SubMenú(i); });
        cmdSubMenu_[std::size_t(i)] = b;
    }
    cmdSubMenu_[0]->setTextoAyuda(QStringLiteral("Cambiar la presentación de los "));
    cmdSubMenu_[10]->setTextoAyuda(QStringLiteral("Devoluciones"));
    UbicarTwips(fondo_, 0, 480, 5610, 5360);
    fondo_->hide();

    UbicarTwips(this, 0, 0, 18015, 10545);
    // Gives the field functions a well-formed text to work on until AbrirPunto reads the user's
    // saved one.
    infCuentas_ = CuentasVacías();
}

P_Ventas_despachos::~P_Ventas_despachos() = default;

// Button 0 is a valid answer although it is hidden; a number outside the range gives null.
telarin::Boton2014* P_Ventas_despachos::BotonCuenta(int n) const {
    if (n < 0 || n > CantidadCuentas) return nullptr;
    return cmdPendientes_[std::size_t(n)];
}

// The editor owns the state and the window keeps no copy. 0 is an empty editor, 1 an invoice being
// edited, 2 an invoice opened for viewing.
unsigned char P_Ventas_despachos::Estado() const { return factura_->IdEstado_Factura(); }

// Loads the user's accounts text, the till day and any invoice left unfinished, then lays the
// window out. Returns false, with the editor still unloaded and the window not shown, when there
// is no open till day; the caller must then discard the window. With mostrar false it does the
// same work without showing it.
bool P_Ventas_despachos::AbrirPunto(bool mostrar) {
    const comun::VariablesSesión& v = comun::VariablesVendora();
    infCuentas_ = plataforma::LeerAjuste(AplicaciónCuentas(v.IdUsuario), kVariablesDespachos, QStringLiteral("InfCuentas"),
                                         CuentasVacías());
    // A setting that exists but is blank does not trigger the default, so it is replaced here.
    if (infCuentas_.isEmpty()) infCuentas_ = CuentasVacías();
    idResolución_ = int(EnteroO0(AjusteDespachos(QStringLiteral("IdResolucion"), QStringLiteral("0"))));
    factura_->setResolucionElectronica(
        QString::number(EnteroO0(AjusteDespachos(QStringLiteral("IdResolucionElectronica"), QStringLiteral("0")))));

    // The day comes before the rest because the invoice search, new invoices, printing and returns
    // depend on its date or id.
    const DíaDeCaja cierre = TomarDíaDeCaja();
    if (!cierre.abierto) return false;
    fechaCierre_ = cierre.fecha;
    idCierre_ = cierre.id;
    txtFecha_->setText(fechaCierre_);
    factura_->LlenarEncabezado();
    factura_->setFechaCierre(fechaCierre_);

    // Looks for an invoice of this till session that was neither registered nor parked (account
    // 0), so that work interrupted by a shutdown comes back into editing. With no match the editor
    // starts empty. Reiniciar makes a similar search, but by user instead of by session.
    const long long pendiente = EnteroO0(comun::BuscarCampo(
        QStringLiteral("IdFactura"), QStringLiteral("FacturasConsulta"),
        QStringLiteral("IdEstado = 0 AND SWRegistrar = 0 AND IdCierre = ? AND IdMesa = 0 AND IdFactura > 0"),
        {Valor(EnteroO0(idCierre_))}));
    if (pendiente > 0) {
        factura_->LLenarFactura(QString::number(pendiente));
        factura_->setIdEstado_Factura(1);
    } else {
        factura_->LLenarFactura(QStringLiteral("0"));
        factura_->setIdEstado_Factura(0);
    }
    // The resumed invoice belongs to no account yet. With 0 here, choosing an account parks it; a
    // positive number would make the same click count as leaving that account.
    factura_->setIdMesa(0);
    touch::LlenarCuentas(*this, infCuentas_);

    // First whether searching while typing is on, then how many characters it waits for; without
    // settings these are 0 and 2.
    comando_->ActivarBúsquedaProgresiva(short(EnteroO0(AjusteDespachos(QStringLiteral("ActivarBúsquedaProgresiva"), "0"))),
                                        short(EnteroO0(AjusteDespachos(QStringLiteral("CantidadCaracteres"), "2"))));
    salónInicial_ = int(EnteroO0(AjusteDespachos(QStringLiteral("SalonInicial"), QStringLiteral("0"))));
    comando_->FechaCierre(fechaCierre_);
    // Fills ocultos_ for the current state before OrganizarDespacho applies it to the toolbar.
    EstadoBarraDespacho();
    OrganizarDespacho();
    if (mostrar) show();
    return true;
}

// Puts the parts in their fixed places. The invoice ends at 120 + 14565 = 14685 twips, just short
// of the accounts panel at 14760, and the search list covers the lower part of the invoice.
void P_Ventas_despachos::OrganizarDespacho() {
    barra_->setGeometry(0, 0, width(), barra_->height());
    AplicarBotones();
    UbicarTwips(factura_, 120, 480, 14565, 8535);
    UbicarTwips(buscarInf_, 120, 2220, 14505, 6765);
    UbicarTwips(comando_, 165, 9240, 5595, 1020);
    UbicarTwips(ptrCuentas_, 14760, 480, 3210, 10020);
    // With the accounts panel switched off, the window shrinks to the right edge of the invoice
    // plus a margin of 100 twips.
    if (EnteroO0(AjusteDespachos(QStringLiteral("OcultarSalones"), QStringLiteral("0"))) == 1) {
        ptrCuentas_->hide();
        resize(factura_->x() + factura_->width() + baseria::PxX(100), height());
    }
    // Comes after the possible resize, since the functions panel is placed from the right edge of
    // the window.
    fondo_->move(width() - (fondo_->width() + baseria::PxX(20)), baseria::PxY(480));
}

void P_Ventas_despachos::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    barra_->setGeometry(0, 0, width(), barra_->height());
    AplicarBotones();  // a new layout of the bar shows every button again
    fondo_->move(width() - (fondo_->width() + baseria::PxX(20)), baseria::PxY(480));
}

// Works out which toolbar buttons to hide; in ocultos_ a 1 means hidden. With an empty editor,
// exit, functions and new show: "11100001" in the notation of BotonesVisibles. While editing it is
// the reverse, "00011111". Button 7, minimise, shows in both.
void P_Ventas_despachos::EstadoBarraDespacho() {
    const unsigned char e = Estado();
    // In state 2 the previous set is kept as it is; VerFactura adds the print button itself.
    if (e != 2) {
        const int oculto012 = e == 0 ? 0 : 1;
        for (int i : {0, 1, 2}) ocultos_[std::size_t(i)] = oculto012;
        for (int i : {3, 4, 5, 6}) ocultos_[std::size_t(i)] = 1 - oculto012;
        ocultos_[7] = 0;
    }
    AplicarBotones();
}

// Puts ocultos_ onto the bar. It is called again after events that make the bar show its buttons
// afresh, so ocultos_ and not the bar holds the truth.
void P_Ventas_despachos::AplicarBotones() {
    for (int i = 0; i < 8; ++i) barra_->MostraOcultarBoton(i, ocultos_[std::size_t(i)]);
}

// Reads the real buttons rather than ocultos_, so the result tells what is on the screen: one
// character per created button, '1' for shown and '0' for hidden.
QString P_Ventas_despachos::BotonesVisibles() const {
    QString r;
    for (int i = 0; i < barra_->CantidadBotonesCreados(); ++i) r += barra_->Botón(i)->isHidden() ? u'0' : u'1';
    return r;
}

// The command bar keeps its own copy of the state, which has to follow the editor's; the toolbar
// is worked out again from the editor.
void P_Ventas_despachos::CambioEstado(unsigned char estado) {
    comando_->setIdEstado_Factura(estado);
    EstadoBarraDespacho();
}

// Takes five fields parted by bars, in the order of the title list in the constructor. A field
// that reads as a number is shown without decimals after "$ "; other text is shown as it came, so
// an odd value remains visible.
void P_Ventas_despachos::MostrarTotales(const QString& totales) {
    for (int i = 0; i < 5; ++i) {
        const QString t = comun::Campo_MT(totales, i, QStringLiteral("|"));
        const std::optional<plataforma::Decimal> v = plataforma::Decimal::Leer(t);
        txtTotales_[std::size_t(i)]->setText(v ? telarin::TextoNúmero(*v, 0, u"$ ") : t);
    }
}

// Shows the invoice's retention mark, discount mark and delivery employee, fields 0 to 2.
// cargando_ must be true while the boxes are set and false again at the end; an early return in
// between would leave the discount box unable to change the invoice.
void P_Ventas_despachos::MostrarPropiedades(const QString& propiedades) {
    cargando_ = true;
    chkRetención_->setChecked(comun::Campo_MT(propiedades, 0, QStringLiteral("|")) == QLatin1String("1"));
    chkDescuento_->setChecked(comun::Campo_MT(propiedades, 1, QStringLiteral("|")) == QLatin1String("1"));
    const long long id = EnteroO0(comun::Campo_MT(propiedades, 2, QStringLiteral("|")));
    txtEntregado_->setText(id > 0 ? NombreEmpleado(id) : QString());
    cargando_ = false;
}

// BuscarCampo's "0" is turned into an empty text, so that the number is not shown or stored as a
// person's name.
QString P_Ventas_despachos::NombreEmpleado(long long id) {
    const QString n = comun::BuscarCampo(QStringLiteral("NombreEmpleado"), QStringLiteral("Empleados"),
                                         QStringLiteral("IdEmpleado = ?"), {Valor(id)});
    return n == QLatin1String("0") ? QString() : n;
}

void P_Ventas_despachos::Enfocar() {
    comando_->BorrarContenido();
    comando_->setFocus();
}

// Empties the editor and detaches it from the account, so that the next account choice starts from
// account 0 and state 0.
void P_Ventas_despachos::LimpiarEditor() {
    factura_->LLenarFactura(QStringLiteral("0"));
    factura_->setIdEstado_Factura(0);
    factura_->setIdMesa(0);
}

// Brings the invoice parked on account n into editing, or empties the editor when the account is
// free. The id comes from the button's tag, so the result is as fresh as the last repaint of that
// button. The caller must have checked the range of n.
void P_Ventas_despachos::AbrirCuenta(int n) {
    const QString tag = touch::TagBoton(BotonCuenta(n));
    if (EnteroO0(tag) != 0) {
        factura_->LLenarFactura(tag);
        factura_->setIdEstado_Factura(1);
        // Remembering the account is what lets a second click on the same button put the invoice
        // away again.
        factura_->setIdMesa(short(n));
    } else {
        LimpiarEditor();
    }
}

// Returns the plate already cleaned for storing. "NA" is offered as the default, and a cancelled
// box gives an empty text.
QString P_Ventas_despachos::PedirPlaca() {
    const std::optional<QString> r = plataforma::InputBox(QStringLiteral("Ingrese la placa del vehículo"),
                                                          QStringLiteral("Infornación vehículo"), QStringLiteral("NA"));
    return PlacaLimpia(r.value_or(QString()));
}

// Accepts the account number typed in the command bar. Text that is no number, or one outside 0 to
// CantidadCuentas, changes no account: the button of the open one, if there is one, is repainted
// and the bar is cleared.
void P_Ventas_despachos::CuentaEscrita(const QString& texto) {
    const std::optional<long long> n = EnteroDespachos(texto);
    if (!n || *n < 0 || *n > CantidadCuentas) {
        const int c = factura_->IdMesa();
        if (c > 0) touch::ActualizarCuenta(*this, QString::number(c), infCuentas_);
        Enfocar();
        return;
    }
    SeleccionarCuentaDespacho(int(*n));
}

// Decides from the account now open (c) and the one chosen (n). The same account is put away; a
// different one is exchanged for it; with no account open and nothing in editing, n is opened; an
// unparked invoice in editing is parked on n. Only the last case writes to the invoice.
void P_Ventas_despachos::SeleccionarCuentaDespacho(int n) {
    if (n < 0 || n > CantidadCuentas) return;
    const int c = factura_->IdMesa();
    const QString cuenta = QString::number(n);
    if (c > 0 && c == n) {
        LimpiarEditor();
        touch::ActualizarCuenta(*this, cuenta, infCuentas_);
    } else if (c > 0) {
        // An invoice taken from account c still carries that account in its row, so leaving it
        // needs a repaint and no update. With c = 3 and n = 5, button 3 is repainted and account 5
        // is loaded.
        touch::ActualizarCuenta(*this, QString::number(c), infCuentas_);
        AbrirCuenta(n);
    } else if (Estado() != 1) {
        AbrirCuenta(n);
    } else {
        const std::optional<long long> idFactura = EnteroDespachos(factura_->IdFactura());
        // A quick refusal from what the panel shows, before the user is asked for a delivery
        // person and plate. The database is asked again further down.
        if (EnteroO0(touch::TagBoton(BotonCuenta(n))) != 0) {
            plataforma::MsgBox(QStringLiteral("No puede asignar dos facturas a una misma cuenta"), plataforma::Crítico,
                               kOrbelia);
            Enfocar();
            return;
        }
        if (n == 0 || !idFactura || *idFactura <= 0) {
            // Account 0 is no button: the invoice stays unparked and leaves the
            // editor; the reload command or the next opening picks it up.
            LimpiarEditor();
            Enfocar();
            return;
        }
        // An assigned slot reads employee;plate;name, for example "12;ABC123;" followed by the
        // name. "0", "-1" and an empty field count as unassigned.
        const QString slot = comun::Campo_MT(infCuentas_, n, QStringLiteral("|"));
        long long empleado = 0;
        QString placa;
        if (slot == QLatin1String("0") || slot == QLatin1String("-1") || slot.isEmpty()) {
            // Asked only when the account has nobody yet. Closing the chooser gives 0, and the
            // invoice is then parked without a delivery person.
            empleado = EnteroO0(baseria::AbrirOCancelar(QStringLiteral("SeleccionarDelivery"), {}, QStringLiteral("0")));
            if (empleado > 0) {
                placa = PedirPlaca();
                infCuentas_ = comun::GrabarCampoMatrix(
                    infCuentas_, n, QString::number(empleado) + u';' + placa + u';' + NombreEmpleado(empleado),
                    QStringLiteral("|"));
            }
        } else {
            empleado = EnteroO0(comun::Campo_MT(slot, 0, QStringLiteral(";")));
            placa = comun::Campo_MT(slot, 1, QStringLiteral(";"));
        }
        // Another workstation may have parked an invoice here since the panel
        // was painted: the check and the update go together.
        bool ocupada = false;
        try {
            plataforma::Conexión& cx = *comun::ConexiónCompartida();
            plataforma::EnTransacción(cx, [&] {
                // The same condition as the database's one-open-invoice-per-account rule.
                plataforma::Registros r = cx.Consultar(
                    QStringLiteral("SELECT count(*) FROM Facturas WHERE IdMesa = ? AND SwRegistrar = 0 "
                                   "AND IdEstado <> 2 AND IdFactura <> ?"),
                    {Valor(n), Valor(*idFactura)});
                // Counts other open invoices on the account and leaves out this one. If there is
                // one, the function returns before the update and nothing is written.
                ocupada = !r.Fin() && r.Campo(0).Entero() > 0;
                if (ocupada) return;
                // With a delivery person, the employee and the plate go onto the invoice too, the
                // plate in Observaciones. Without one, only the account changes and those two
                // columns keep their values.
                if (empleado > 0)
                    cx.Ejecutar(QStringLiteral("UPDATE Facturas SET IdMesa = ?, IdDespachado = ?, Observaciones = ? "
                                               "WHERE IdFactura = ?"),
                                {Valor(n), Valor(empleado), Valor(placa), Valor(*idFactura)});
                else
                    cx.Ejecutar(QStringLiteral("UPDATE Facturas SET IdMesa = ? WHERE IdFactura = ?"),
                                {Valor(n), Valor(*idFactura)});
            });
        } catch (const plataforma::ErrorBaseDatos& e) {
            plataforma::MsgBox(e.Mensaje());
            Enfocar();
            return;
        }
        if (ocupada) {
            plataforma::MsgBox(QStringLiteral("No puede asignar dos facturas a una misma cuenta"), plataforma::Crítico,
                               kOrbelia);
            // The panel was out of date, so the button is repainted from the database's present
            // state of the account.
            touch::ActualizarCuenta(*this, cuenta, infCuentas_);
            Enfocar();
            return;
        }
        // The button is repainted after the update, so that it can pick up the newly parked
        // invoice, and then the editor is emptied. No account needs clearing here, since this
        // branch is reached with none open.
        touch::ActualizarCuenta(*this, cuenta, infCuentas_);
        factura_->LLenarFactura(QStringLiteral("0"));
        factura_->setIdEstado_Factura(0);
    }
    Enfocar();
}

// Changes who delivers for an account without opening or parking it. Account 0 is refused because
// it stands for "not parked". With no employee chosen, the user may reset the slot to "0";
// answering no leaves it as it was.
void P_Ventas_despachos::AsignarCuenta(int n) {
    if (n < 1 || n > CantidadCuentas) return;
    const long long empleado =
        EnteroO0(baseria::AbrirOCancelar(QStringLiteral("SeleccionarDelivery"), {}, QStringLiteral("0")));
    if (empleado <= 0) {
        if (plataforma::MsgBox(QStringLiteral("Desea reiniciar la cuenta?"), plataforma::SíNo,
                               QStringLiteral("Validar Técnico")) == plataforma::Sí)
            infCuentas_ = comun::GrabarCampoMatrix(infCuentas_, n, QStringLiteral("0"), QStringLiteral("|"));
    } else {
        const QString placa = PedirPlaca();
        infCuentas_ = comun::GrabarCampoMatrix(
            infCuentas_, n, QString::number(empleado) + u';' + placa + u';' + NombreEmpleado(empleado),
            QStringLiteral("|"));
        const long long id = EnteroO0(factura_->IdFactura());
        // The invoice in the editor gets the same employee and plate as the slot, so both tell the
        // same story. With an empty editor the id is 0 and no row is touched.
        if (id > 0)
            comun::EjecutarSQL(QStringLiteral("UPDATE Facturas SET IdDespachado = ?, Observaciones = ? WHERE IdFactura = ?"),
                               {Valor(empleado), Valor(placa), Valor(id)});
    }
    touch::ActualizarCuenta(*this, QString::number(n), infCuentas_);
}

// Repaints the buttons of accounts with an unregistered invoice whose net amount is above zero.
// Failures end the refresh without a message, and the buttons not reached keep their present look.
void P_Ventas_despachos::RefrescarCuentas() {
    try {
        plataforma::Registros r = comun::ConexiónCompartida()->Consultar(QStringLiteral(
            "SELECT IdMesa FROM FacturasConsulta WHERE SWRegistrar = 0 AND NetoFactura > 0 ORDER BY IdMesa"));
        for (; !r.Fin(); r.MoverSiguiente()) {
            const long long n = EnteroO0(r.Campo(0).Texto());
            // Account 0 holds the unparked invoices and has no visible button, so it is skipped.
            if (n > 0) touch::ActualizarCuenta(*this, QString::number(n), infCuentas_);
        }
    } catch (const std::exception&) {
    }
}

// Runs once the editor reports the invoice as paid: frees its account, empties the editor and
// passes the signal's text on to the command bar.
void P_Ventas_despachos::FacturaRegistrada(const QString& devolver) {
    // Read before the editor is emptied, because the number is needed afterwards to repaint the
    // button.
    const int mesa = factura_->IdMesa();
    // Resetting the slot ends the assignment with the sale; the next invoice parked on this
    // account asks for a delivery person again.
    if (mesa > 0) infCuentas_ = comun::GrabarCampoMatrix(infCuentas_, mesa, QStringLiteral("0"), QStringLiteral("|"));
    factura_->setIdEstado_Factura(0);
    factura_->LLenarFactura(QStringLiteral("0"));
    if (mesa > 0) touch::ActualizarCuenta(*this, QString::number(mesa), infCuentas_);
    comando_->Texto(devolver, 1);
}

// --- Commands ---

void P_Ventas_despachos::Operación(int índice) {
    // The numbers follow the order of the toolbar icons in the constructor.
    switch (índice) {
    case 0: close(); break;
    case 1:
        fondo_->show();
        fondo_->raise();
        break;
    case 2: NuevoDocumento(); break;
    case 3: factura_->GrabarDocumento(); break;
    case 4:
        // Anular answers 1 when the invoice was voided; on another answer the state is kept and
        // the invoice remains in editing.
        if (factura_->Anular() == 1) factura_->setIdEstado_Factura(0);
        AjustarTotales(factura_->IdFactura(), 1);
        break;
    case 5:
        factura_->BorrarRegistro();
        AjustarTotales(factura_->IdFactura(), 1);
        break;
    case 6:
        ImprimirFormato(QStringLiteral("23"), factura_->IdFactura(), fechaCierre_, QStringLiteral("Imprimir factura"), 0);
        break;
    case 7: showMinimized(); break;
    default: break;
    }
}

// Entries 10 and 11, returns and going back, are handled by this window. The rest of 0 to 14 go to
// the shared menu opener with their number and the till session; a number outside that range
// merely returns the focus.
void P_Ventas_despachos::SubMenú(int índice) {
    if (índice == 10) {
        Devolución();
    } else if (índice == 11) {
        fondo_->hide();
    } else if (índice >= 0 && índice <= 14) {
        // The panel is hidden first so that it does not stay over the till while the chosen
        // function is open.
        fondo_->hide();
        baseria::AbrirOCancelar(QStringLiteral("EjecutarFunciónMenú"), {QString::number(índice), idCierre_}, QString());
    }
    comando_->setFocus();
}

// Adds a product, creating the invoice on the way if the editor has none, so a sale can start with
// the first code typed or picked.
void P_Ventas_despachos::AgregarProductoDespacho(const QString& InfProducto, const QString& IdPresentacion) {
    const comun::VariablesSesión& v = comun::VariablesVendora();
    if (factura_->IdFactura() == QLatin1String("0") || factura_->IdFactura().isEmpty()) {
        // Customer "3" is the one used when nobody was chosen, as in NuevoDocumento, and the 0
        // before the resolution asks for no numbering yet. If no invoice comes back, the product
        // is not added.
        const QString id = NuevaFacturaPuntoVenta(QString::number(v.IdEmpresa), QStringLiteral("3"), fechaCierre_,
                                                  QStringLiteral("0"), v.IdUsuario, QStringLiteral("0"), idCierre_, 0,
                                                  idResolución_);
        if (EnteroO0(id) <= 0) return;
        factura_->LLenarFactura(id);
        factura_->setIdEstado_Factura(1);
    }
    AgregarProductoDocumento(InfProducto, factura_->IdFactura(), 1, 0, 0, plataforma::Decimal(), salónInicial_,
                             IdPresentacion);
    // The totals are adjusted after the line is added and before the detail is read again, so the
    // editor reloads from finished figures.
    AjustarTotales(factura_->IdFactura(), 1);
    factura_->LlenarDetalle();
    comando_->setFocus();
    touch::LlenarCuentas(*this, infCuentas_);
}

// Starts an invoice according to the state. While editing it is refused. From an empty editor the
// customer is asked for and numbering is left for later (0). From a viewed invoice it goes
// straight on with customer "3" and numbering on (1), which are the starting values below.
void P_Ventas_despachos::NuevoDocumento() {
    const unsigned char e = Estado();
    if (e == 1) {
        plataforma::MsgBox(QStringLiteral("No puede crear un nuevo documento mientras se encuentra en modo de edición"),
                           plataforma::Crítico, kOrbelia);
        return;
    }
    QString cliente = QStringLiteral("3");
    unsigned char numerar = 1;
    if (e == 0) {
        numerar = 0;
        cliente = baseria::AbrirOCancelar(QStringLiteral("SubClienteDocumento"), {QStringLiteral("3")}, QStringLiteral("0"));
        // The chooser closed without a choice creates nothing.
        if (EnteroO0(cliente) <= 0) return;
    }
    const comun::VariablesSesión& v = comun::VariablesVendora();
    const QString id = NuevaFacturaPuntoVenta(QString::number(v.IdEmpresa), cliente, fechaCierre_, QStringLiteral("0"),
                                              v.IdUsuario, QStringLiteral("0"), idCierre_, numerar, idResolución_);
    if (EnteroO0(id) <= 0) return;
    factura_->LLenarFactura(id);
    factura_->setIdEstado_Factura(1);
}

// The typed delete command. Unlike the toolbar button it can arrive in any state, so the states
// without an invoice in editing answer with a message.
void P_Ventas_despachos::BorrarFactura() {
    switch (Estado()) {
    case 1:
        if (factura_->Anular() == 1) factura_->setIdEstado_Factura(0);
        break;
    case 2:
        plataforma::MsgBox(QStringLiteral("No se puede borrar una factura cuando esta en modo vista"), plataforma::Crítico,
                           kOrbelia);
        break;
    default:
        plataforma::MsgBox(QStringLiteral("No tiene ningún documento en edición para borrar"), plataforma::Crítico,
                           kOrbelia);
        break;
    }
}

void P_Ventas_despachos::BorrarLínea(const QString& número) {
    const std::optional<long long> n = EnteroDespachos(número);
    // BorrarItem takes a short, so larger numbers must be stopped before the cast: 65537 would
    // wrap to 1 and delete the first line instead of none. Text that is no number, zero and
    // negatives are dropped without a message.
    if (!n || *n <= 0 || *n > 32767) return;
    factura_->BorrarItem(short(*n));
    AjustarTotales(factura_->IdFactura(), 1);
}

// The typed save command. It passes on to the editor only in state 1 and explains the refusal in
// the others.
void P_Ventas_despachos::Grabar() {
    switch (Estado()) {
    case 0:
        plataforma::MsgBox(QStringLiteral("No tiene documentos pendientes para grabar"), plataforma::Información, kOrbelia);
        break;
    case 1: factura_->GrabarDocumento(); break;
    default:
        plataforma::MsgBox(QStringLiteral("No se pueden guardar los cambios en este documento"), plataforma::Información,
                           kOrbelia);
        break;
    }
}

void P_Ventas_despachos::CambiarCliente() {
    if (Estado() != 0 && EnteroO0(factura_->IdFactura()) > 0) {
        const QString c =
            baseria::AbrirOCancelar(QStringLiteral("SubClienteDocumento"), {factura_->IdCliente()}, factura_->IdCliente());
        const std::optional<long long> id = EnteroDespachos(c);
        // The invoice is written only for a readable customer id that differs from the present
        // one.
        if (id && *id >= 0 && c.trimmed() != factura_->IdCliente()) factura_->setIdCliente(QString::number(*id));
        return;
    }
    plataforma::MsgBox(QStringLiteral("No tiene ninguna factura activa para cambiar el cliente"), plataforma::Crítico,
                       kOrbelia);
}

void P_Ventas_despachos::CambiarDelivery() {
    if (EnteroO0(factura_->IdFactura()) <= 0) {
        plataforma::MsgBox(QStringLiteral("Debede tener una factura activa"), plataforma::Crítico, kOrbelia);
        return;
    }
    const long long p = EnteroO0(baseria::AbrirOCancelar(QStringLiteral("SeleccionarDelivery"), {}, QStringLiteral("0")));
    // Choosing the person already on the invoice changes nothing, so the write and the name lookup
    // are skipped.
    if (QString::number(p) == factura_->IdMesero().trimmed()) return;
    factura_->setIdMesero(QString::number(p));
    txtEntregado_->setText(p > 0 ? NombreEmpleado(p) : QString());
}

void P_Ventas_despachos::MostrarBúsqueda(unsigned char tipo, const QString& sql, const plataforma::Valores& valores) {
    buscarInf_->LlenarBúsqueda(tipo, sql, valores);
    buscarInf_->show();
    // The list overlaps the invoice editor, so it has to be brought to the front.
    buscarInf_->raise();
}

void P_Ventas_despachos::OcultarBúsqueda() { buscarInf_->hide(); }

// Opens an invoice in state 2, in which the save and delete commands typed in the bar are refused.
void P_Ventas_despachos::VerFactura(const QString& id) {
    factura_->LLenarFactura(id);
    factura_->setIdEstado_Factura(2);
    buscarInf_->hide();
    // Must follow the state change. State 2 leaves ocultos_ as it was, and coming from an empty
    // editor the print button would still be hidden.
    ocultos_[6] = 0;
    AplicarBotones();
}

// Acts on the row selected in the search list, according to the kind of search: 1 and 2 add the
// product to the invoice, 3 and 4 open the product form, 5 shows the invoice. The code "0" means
// nothing was selected; then the list is just closed and the bar cleared.
void P_Ventas_despachos::PedirCódigo(short tipo) {
    const QString código = buscarInf_->DevolverCódigo();
    if (código != QLatin1String("0")) {
        if (tipo == 1 || tipo == 2) {
            AgregarProductoDespacho(código, QStringLiteral("0"));
        } else if (tipo == 3) {
            baseria::AbrirOCancelar(QStringLiteral("SubProductoVentas"), {código, QStringLiteral("0"), QString()}, "0");
        } else if (tipo == 4) {
            // This kind of search yields the product's code while the form needs its id, hence the
            // lookup; for kind 3 the value is passed on directly.
            const QString id = comun::BuscarCampo(QStringLiteral("IdProducto"), QStringLiteral("Productos"),
                                                  QStringLiteral("CódigoProducto = ?"), {Valor(código)});
            baseria::AbrirOCancelar(QStringLiteral("SubProductoVentas"), {id, QStringLiteral("0"), QString()}, "0");
        } else if (tipo == 5) {
            VerFactura(código);
        }
    }
    buscarInf_->hide();
    comando_->BorrarContenido();
}

// Brings back an unfinished, unparked invoice of the current user, such as one that left the
// editor through account 0. It searches by user and not by till session, unlike AbrirPunto.
void P_Ventas_despachos::Reiniciar() {
    const long long id = EnteroO0(comun::BuscarCampo(
        QStringLiteral("IdFactura"), QStringLiteral("FacturasConsulta"),
        QStringLiteral("IdEstado = 0 AND SWRegistrar = 0 AND IdUsuario = ? AND IdMesa = 0 AND IdFactura > 0"),
        {Valor(EnteroO0(comun::VariablesVendora().IdUsuario))}));
    if (id > 0) {
        factura_->LLenarFactura(QString::number(id));
        factura_->setIdEstado_Factura(1);
    } else {
        factura_->LLenarFactura(QStringLiteral("0"));
        factura_->setIdEstado_Factura(0);
    }
    buscarInf_->hide();
}

// Looks up the exact text typed: kind 3 by product code, 4 by product name, 5 by invoice code. A
// hit opens the product form or shows the invoice; a miss is reported. Other kinds are ignored.
void P_Ventas_despachos::BuscarProductoFactura(const QString& texto, short tipo) {
    if (tipo == 3 || tipo == 4) {
        const QString columna = tipo == 3 ? QStringLiteral("CódigoProducto = ?") : QStringLiteral("NombreProducto = ?");
        const QString id =
            comun::BuscarCampo(QStringLiteral("IdProducto"), QStringLiteral("Productos"), columna, {Valor(texto)});
        if (EnteroO0(id) > 0) {
            baseria::AbrirOCancelar(QStringLiteral("SubProductoVentas"), {id, QStringLiteral("0"), QString()}, "0");
        } else {
            plataforma::MsgBox(tipo == 3 ? QStringLiteral("No registra ningún articulo con este código")
                                         : QStringLiteral("No registra ningún articulo con este nombre"),
                               plataforma::Información, kOrbelia);
        }
    } else if (tipo == 5) {
        const long long id = EnteroO0(comun::BuscarCampo(QStringLiteral("IdFactura"), QStringLiteral("Facturas"),
                                                         QStringLiteral("CódigoFactura = ?"), {Valor(texto)}));
        if (id <= 0) {
            plataforma::MsgBox(QStringLiteral("No se encuentra ninguna factura con este código"), plataforma::Información,
                               kOrbelia);
            return;
        }
        VerFactura(QString::number(id));
    }
}

// Makes a customer return in two steps: first a note that the user fills in, then, if it was
// accepted, a cash voucher for the note's balance. The voucher is written with its accounting in
// one transaction, separate from the creation of the note.
void P_Ventas_despachos::Devolución() {
    fondo_->hide();
    // Without a customer-note editor nothing is created: a note header and a
    // voucher would be left without the note they stand for.
    if (!baseria::ExisteAbridor(QStringLiteral("DocumentoBásico")) ||
        !(baseria::ExisteAbridor(QStringLiteral("SubNotasClientes_Elect")) ||
          baseria::ExisteAbridor(QStringLiteral("SubNotasDébitoClienteWizar")))) {
        plataforma::MsgBox(QStringLiteral("Función no disponible"), plataforma::Información);
        comando_->setFocus();
        return;
    }
    const comun::VariablesSesión& v = comun::VariablesVendora();
    const QString empresa = QString::number(v.IdEmpresa);
    // The note is the till's: its user and session, and (having no invoice)
    // the company's tax rule, so that it charges back the line's own taxes.
    const QString nota = baseria::NuevaNotaDédito(baseria::Estación{*comun::ConexiónCompartida(), v}, empresa,
                                                  QStringLiteral("2"), QStringLiteral("0"), idCierre_, QString());
    if (EnteroO0(nota) <= 0) {
        comando_->setFocus();
        return;
    }
    QString r = AbrirDocumentoBásico(6, nota, 1, 0);
    // An empty answer is read like "0": the note was not accepted, so no money is paid out.
    if (r.trimmed().isEmpty()) r = QStringLiteral("0");
    if (r != QLatin1String("0")) {
        // The balance and code from the notes' view, the credited account from the note.
        const QString campos = comun::BuscarCampos(
            QStringLiteral("v.Saldo, v.CódigoNota, n.PUC_credito"),
            QStringLiteral("NotasDebitoConsulta v JOIN NotasDebito n ON n.IdNota = v.IdNota"),
            QStringLiteral("v.IdNota = ?"), {Valor(EnteroO0(nota))});
        // "-1" is the answer when the note was not found; without its balance there is nothing to
        // pay back.
        if (campos != QLatin1String("-1")) {
            const QString saldo = comun::Campo_MT(campos, 0, QStringLiteral("|"));
            const QString código = comun::Campo_MT(campos, 1, QStringLiteral("|"));
            const QString puc = comun::Campo_MT(campos, 2, QStringLiteral("|"));
            const plataforma::Decimal valor = plataforma::Decimal::Leer(saldo).value_or(plataforma::Decimal());
            try {
                plataforma::Conexión& cx = *comun::ConexiónCompartida();
                // Header, detail line and accounting entries belong together, so a failure in one
                // must undo the others.
                plataforma::EnTransacción(cx, [&] {
                    baseria::Estación e{cx, v};
                    const QString egreso = baseria::NuevoEgresoEncabezado(e, QStringLiteral("2"), v.IdCuenta, empresa,
                                                                          QStringLiteral("0"), idCierre_, QStringLiteral("0"));
                    // Throwing, rather than returning, abandons the transaction and lets the
                    // handler below show this text.
                    if (EnteroO0(egreso) <= 0) throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::Otro, QStringLiteral("No se pudo crear el egreso"));
                    // The money paid back settles the note on the customer's
                    // account: the note's own, else the company's customers.
                    const QString cuenta = basedatos::CuentaVálida(puc).isEmpty()
                                               ? basedatos::CuentasEmpresa(cx, v.IdEmpresa).Cuenta(QStringLiteral("Clientes"))
                                               : puc;
                    // The line is marked as belonging to a note, and IdFactura then carries the
                    // note's id instead of an invoice's. Debe and Valor receive the same amount,
                    // since the full balance is paid back.
                    cx.Ejecutar(QStringLiteral("INSERT INTO EgresosDetalles (SwNotaCredito, IdPago, Debe, Valor, Concepto, "
                                               "IdFactura, PUC, IdProveedor) VALUES (1, ?, ?, ?, ?, ?, ?, 2)"),
                                {Valor(EnteroO0(egreso)), Valor(valor), Valor(valor),
                                 Valor(QStringLiteral("ABONO CON NOTA DÉBITO # ") + código), Valor(EnteroO0(nota)),
                                 Valor(cuenta)});
                    ContabilizarDocumentoPuntoVenta(cx, 4, EnteroO0(egreso));
                });
            } catch (const plataforma::ErrorBaseDatos& e) {
                plataforma::MsgBox(e.Mensaje());
            }
        }
    }
    comando_->setFocus();
}

void P_Ventas_despachos::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    AplicarBotones();  // the bar's delayed first layout showed every button
}

// Escape returns to the command bar, but not while a detail cell is being edited; then the key
// gets the normal treatment.
void P_Ventas_despachos::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && factura_->EdicionDetalle() == 0) {
        comando_->setFocus();
        return;
    }
    QWidget::keyPressEvent(e);
}

// Must use the same name, section and key that AbrirPunto reads.
void P_Ventas_despachos::GuardarCuentas() {
    plataforma::GuardarAjuste(AplicaciónCuentas(comun::VariablesVendora().IdUsuario), kVariablesDespachos,
                              QStringLiteral("InfCuentas"), infCuentas_);
}

// Refuses to close while an invoice is in editing. The accounts text is saved before that test, so
// the assignments are kept even when the window stays open.
void P_Ventas_despachos::closeEvent(QCloseEvent* e) {
    GuardarCuentas();
    if (Estado() == 1) {
        plataforma::MsgBox(QStringLiteral("No se puede salir porque actualmente se está editando un documento"),
                           plataforma::Información, QStringLiteral("Salir"));
        e->ignore();
        return;
    }
    e->accept();
}

void RegistrarAbridoresDespachos() {
    RegistrarLiquidaciónDelivery();
    baseria::RegistrarAbridor(QStringLiteral("P_Ventas_despachos"), [](const QStringList&) {
        // Created without a parent and handed to nobody: WA_DeleteOnClose frees it once a close is
        // accepted, and a refused close leaves it alive.
        auto* p = new P_Ventas_despachos();
        p->setAttribute(Qt::WA_DeleteOnClose);
        // Without an open till day the window was not shown, so no close will come to free it and
        // it is deleted here.
        if (!p->AbrirPunto()) p->deleteLater();
        return QString();
    });
}

}  // namespace vendora
