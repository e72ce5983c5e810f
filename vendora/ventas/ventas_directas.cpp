// P_VentasDirectas: opening, lines and totals, the command box, saving and
// payment, the account buttons, the tool bar and the functions panel.
#include "vendora/ventas/ventas_directas.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/formularios/sub_formulario.h"
#include "comun/bdatos_funciones.h"
#include "comun/funciones_standar.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "lustrin/fuentes.h"
#include "lustrin/propiedades.h"
#include "lustrin/xplink.h"
#include "plataforma/configuracion.h"
#include "plataforma/dialogos.h"
#include "telarin/barras/barrt.h"
#include "telarin/botones/boton2014.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/filas_editables.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/nucleo/pantalla.h"
#include "telarin/textbox/textbox.h"
#include "vendora/controles/factura_base.h"
#include "vendora/documentos/contabilizar_puntoventa.h"
#include "vendora/documentos/documentos_puntoventa.h"
#include "vendora/documentos/productos_documento.h"
#include "vendora/herramientas/temas_programa.h"
#include "vendora/herramientas/ventana_punto_venta.h"
#include "vendora/sesion.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace vendora::ventas {

using plataforma::Decimal;
using plataforma::Valor;
using telarin::GridEditable;
using telarin::TextBox;
using telarin::TwipsAPíxelesX;
using telarin::TwipsAPíxelesY;

namespace {

// Columns are split by ';' and their fields by '|'. Position is the contract: RecalcularLínea
// writes cells 0, 5, 6, 7 and 8, which are the ones marked '%' here, and CalcularTotales sums 5 to
// 8. Moving or inserting a column means changing those indexes too. The third field is the width,
// and kAnchoColumnas repeats the nine widths (12900 in total), so both must be changed together.
const QString kColumnas = QStringLiteral(
    "%|Item|500|2|0|0||||0|1|0||;"
    "IdProducto|Descripción|4700|0|0|2|Productos|IdProducto,NombreProducto,PrecioVenta,IvaPorcentaje,"
    "PorcentajeComisión,SWFormulaSalida||0|1|0||;"
    "Cantidad|Cant|900|1|4|0||||0|0|0||;PrecioUnidad|Precio Unidad|1300|1|6|0||||0|0|0||;"
    "Descuento|Desc|600|1|11|0||||0|1|0||;%|Sub Total|1300|1|6|0||||0|1|0||;%|I.V.A.|1100|1|1|0||||0|1|0||;"
    "%|Total|1300|1|6|0||||0|1|0||;%|Descuento|1200|1|2|0||||0|1|0||;");

// The widths of the columns above, in twips.
constexpr int kAnchoColumnas = 500 + 4700 + 900 + 1300 + 600 + 1300 + 1100 + 1300 + 1200;

// The position of a caption is the number handed to Funciones and from there to
// "EjecutarFunciónMenú", so reordering the list changes which function a link runs. The loop that
// builds the links counts to 9, as this array does.
const char* kLinks[9] = {"Cambiar de tema", "Crear compra", "Pagar a proveedor o egreso", "Pago de clientes",
                         "Ingreso de mercancía", "Salida de mercancía", "Cambiar la base del día",
                         "Cambiar contraseña", "Cerrar caja"};

}  // namespace

// The 16 goes with the boxes 0 to 15 created below, and the 5 with the totals 0 to 4 that
// CalcularTotales fills. Box numbers are fixed: the rest of the class reads boxes by index, not by
// field name.
P_VentasDirectas::P_VentasDirectas(QWidget* padre)
    : PantallaVentaTeclado(16, 5, QStringLiteral("PUNTO DE VENTA Orbelia(Ventas directas)"), padre) {
    using baseria::IconoBarra;
    lustrin::ConjuntoPropiedades p;
    p.Escribir(QStringLiteral("Título"), QStringLiteral("PUNTO DE VENTA Orbelia(Ventas directas)"));
    p.Escribir(QStringLiteral("CantidadBotones"), 13);
    // The first two groups carry one entry per button, in the order of the indexes that Operación
    // switches on. A new button therefore needs its flag, its caption, an icon in the map below, a
    // larger CantidadBotones and its own case.
    p.Escribir(QStringLiteral("PropiedadesBotones"),
               QStringLiteral("0|0|0|1|1|0|0|0|0|0|0|0|0;|Funciones del punto de venta|Agregar nuevo documento|"
                              "Grabar documento|Borrar el documento actual|Cambiar precio del producto|Ingresar serial|"
                              "Borrar detalle de la factura|Buscar serial del producto|Anular Documento|Minimizar|"
                              "Buscar o crear un producto|Domiciliarios;"
                              "|||||||||||||;"));
    const std::map<int, IconoBarra> iconos = {
        {0, IconoBarra::Salir},   {1, IconoBarra::Funciones}, {2, IconoBarra::Agregar}, {3, IconoBarra::Grabar},
        {4, IconoBarra::Borrar},  {5, IconoBarra::Precio},    {6, IconoBarra::Serial},  {7, IconoBarra::BorrarDetalle},
        {8, IconoBarra::Buscar},  {9, IconoBarra::Anular},    {10, IconoBarra::Minimizar}, {11, IconoBarra::Producto},
        {12, IconoBarra::Domiciliario}};
    for (const auto& [i, icono] : iconos)
        p.Escribir(QStringLiteral("BotonIcon") + QString::number(i), baseria::ImagenIconoBarra(icono));
    // The bar takes its captions and icons from p here, so whatever has to reach it must be
    // written into p before this call.
    barra_->LeerPropiedades(p);
    connect(barra_, &telarin::BarrT::Operacion, this, [this](int i) { Operación(i); });

    // Header boxes.
    Caja(0, "CódigoFactura", false, TextBox::Texto, true);
    Caja(1, "FechaFactura", true, TextBox::Texto, true, 26)->setToolTip(QStringLiteral("Fecha en que se crear la factura"));
    Caja(2, "FechaVencimiento", false, TextBox::Texto, true, 26);
    // The order of this field list matters: DobleClickCaja takes the address from position 2 and
    // the telephone from position 3, counting from 0, to fill boxes 12 and 9 after a change of
    // customer.
    Caja(3, "IdCliente", true, TextBox::ComboBox, true, 0, "ClientesConsulta",
         "IdCliente,Empresa,Dirección,Teléfono1,DíasFactura,AplicaRetención,IdRetención");
    Caja(4, "AplicarRetención", true, TextBox::CheckBox, true, 0, "", "", "Aplicar retención");
    Caja(5, "Numeración", false, TextBox::Texto, false);
    Caja(6, "Retención", false, TextBox::Texto, false, 12);
    Caja(7, "BaseRetención", false, TextBox::Texto, false, 7);
    Caja(8, "AplicarIva", false, TextBox::CheckBox, false, 0, "", "", "Factura I.V.A.");
    Caja(9, "TeléfonoCliente", true, TextBox::Texto, true, 17);
    Caja(10, "SWListaPrecioCliente", false, TextBox::ComboBox, false, 0, "ClientesListaPrecio", "Id,NombreLista")
        ->setToolTip(QStringLiteral("Lista de precio para este cliente"));
    Caja(11, "IdEmpresa", false, TextBox::Texto, true);
    Caja(12, "DirecciónCliente", true, TextBox::Texto, true);
    Caja(13, "IdDespachado", true, TextBox::ComboBox, true, 0, "Empleados", "IdEmpleado,NombreEmpleado");
    Caja(14, "SwDescuento", true, TextBox::CheckBox, false, 0, "", "", "Activar descuento");
    Caja(15, "SWRegistrar", false, TextBox::Texto, false);
    const char* etiquetas[5] = {"Cliente", "Teléfono", "Dirección", "Entregado por", "Fecha"};
    for (int i = 0; i < 5; ++i) lblCampos_[std::size_t(i)] = Etiqueta(QString::fromUtf8(etiquetas[i]), ptrEncabezado_);
    for (int i = 0; i < CantidadTxt(); ++i) {
        connect(txt_[std::size_t(i)], &TextBox::DobleClick, this, [this, i] { DobleClickCaja(i); });
    }
    connect(txt_[14], &TextBox::Click, this, [this] { ClickDescuento(); });
    ConstruirGrid(kColumnas);
    // Amounts are worked out in two stages: RecalcularLínea writes the computed cells of a row as
    // the grid updates it, and CalcularTotales adds those cells up once the filling has finished.
    connect(ms_, &GridEditable::ActualizarCelda, this, [this](int fila) { RecalcularLínea(fila); });
    connect(ms_, &GridEditable::FinalizoLlenado, this, [this] { CalcularTotales(); });
    connect(ms_, &GridEditable::CambioColumna, this, [this](int fila, int, const QString&) {
        // The row goes first, because CalcularTotales sums the cells that RecalcularLínea writes;
        // in the other order the totals would lag one edit behind.
        RecalcularLínea(fila);
        CalcularTotales();
    });
    connect(ms_, &GridEditable::DblClick, this, [this] { CambiarLinea(); });
    txtFecha_ = txt_[1];

    // Accounts.
    ptrCuentas_ = new QWidget(this);
    ptrCuentas_->setAutoFillBackground(true);
    auto* títuloCuentas = new QLabel(QStringLiteral("DOMICILIOS"), ptrCuentas_);
    títuloCuentas->setObjectName(QStringLiteral("LblTítuloCuentas"));
    títuloCuentas->setAlignment(Qt::AlignCenter);
    títuloCuentas->setFont(lustrin::Fuente(QStringLiteral("Arial"), 10, true));
    títuloCuentas->setGeometry(0, 2, TwipsAPíxelesX(2600), TwipsAPíxelesY(300));
    for (int i = 0; i < 16; ++i) {
        auto* b = new telarin::Boton2014(ptrCuentas_);
        // The tag holds the invoice parked on the account, with "0" for a free one. ClickCuenta
        // decides what to do from it, so it must be set before a click can arrive.
        touch::FijarTagBoton(b, QStringLiteral("0"));
        b->setCaption(QStringLiteral("C%1:$ 0").arg(i));
        connect(b, &telarin::Boton2014::Click, this, [this, i] { ClickCuenta(i); });
        cmdPendientes_[std::size_t(i)] = b;
    }
    AplicarTemaFondo(ptrCuentas_, 2);

    // Functions panel.
    fondo2_ = new QWidget(this);
    fondo2_->setAutoFillBackground(true);
    fondo2_->hide();
    auto* títuloFunciones = new QLabel(QStringLiteral("OTRAS FUNCIONES"), fondo2_);
    títuloFunciones->setFont(lustrin::Fuente(QStringLiteral("Arial"), 10, true));
    títuloFunciones->setGeometry(10, 6, 220, 22);
    auto* cmdSalir = new QPushButton(QStringLiteral("X"), fondo2_);
    cmdSalir->setGeometry(250 - 30, 4, 26, 22);
    connect(cmdSalir, &QPushButton::clicked, fondo2_, &QWidget::hide);
    for (int i = 0; i < 9; ++i) {
        auto* l = new lustrin::XPLink(fondo2_);
        l->setCaption(QString::fromUtf8(kLinks[i]));
        l->setGeometry(16, 34 + 26 * i, 220, 22);
        connect(l, &lustrin::XPLink::Click, this, [this, i](bool&) { Funciones(i); });
        lnkOperaciones_[std::size_t(i)] = l;
    }
    chkImpresiones_ = new QCheckBox(QStringLiteral("Activar impresiones"), fondo2_);
    chkImpresiones_->setGeometry(16, 34 + 26 * 9 + 4, 220, 22);
    connect(chkImpresiones_, &QCheckBox::clicked, this, [this](bool v) { ClickImpresiones(v); });
    fondo2_->resize(250, 34 + 26 * 10 + 12);
    AplicarTemaFondo(fondo2_, 0);
    // Comes last because Distribuir places the account buttons, the header boxes and the functions
    // panel, which must exist by then.
    Distribuir();
}

P_VentasDirectas::~P_VentasDirectas() = default;

// Gives nullptr outside 0 to 15, so callers must check the result before using it.
telarin::Boton2014* P_VentasDirectas::BotonCuenta(int n) const {
    return n >= 0 && n < 16 ? cmdPendientes_[std::size_t(n)] : nullptr;
}

// Stores the rule without applying it; the lines change at the next CalcularTotales. The rule runs
// while sw is 1. The rate is written as it stands into the Descuento field of the lines, and the
// threshold is compared with the sum of the subtotals.
void P_VentasDirectas::FijarOpcionesDescuento(int sw, Decimal tasa, Decimal umbral) {
    swDescuento_ = sw;
    descuento_ = tasa;
    valorAplicarDescuento_ = umbral;
}

// Brings the screen to a known state before showing it: settings and discount rule first, then
// cleared flags, the cash day, and last the document to show. The cash day must be read before a
// product is added, since new invoices are created with fechaCierre_ and idCierre_.
void P_VentasDirectas::AbrirPunto(bool mostrar) {
    const comun::VariablesSesión& s = comun::VariablesVendora();
    // The key contains the user, so users of the same machine keep separate account settings. The
    // default holds a zero per account.
    infCuentas_ = plataforma::LeerAjuste(QStringLiteral("P_VentasDirectas") + NombreAplicaciónVendora + s.IdUsuario,
                                         QStringLiteral("Variables"), QStringLiteral("InfCuentas"),
                                         QStringLiteral("|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|"));
    const QString opciones = comun::BuscarCampos(QStringLiteral("SWDescuento, Descuento, Valor_AplicarDescuento"),
                                                 QStringLiteral("OpcionesIniciales"), QStringLiteral("Id = 0"));
    const auto campo = [&](int i) { return comun::Campo_MT(opciones, i, QStringLiteral("|")); };
    // A missing or unreadable switch converts to 0, which leaves the rule off, and an unreadable
    // rate or threshold counts as zero.
    FijarOpcionesDescuento(campo(0).trimmed().toInt(), NúmeroTecleado(campo(1)).value_or(Decimal()),
                           NúmeroTecleado(campo(2)).value_or(Decimal()));
    swNuevo_ = swEditar_ = swModificarProductos_ = swBuscarFacturas_ = 0;
    OrganizarPantallaNegocio(*this);
    lblBuscar_->setText(opt_[0]->text());
    const DíaDeCaja día = TomarDíaDeCaja();
    fechaCierre_ = día.fecha;
    idCierre_ = día.id;
    swFocoBuscar_ = 0;
    idDocumento_ = QStringLiteral("0");
    modoBúsqueda_ = 0;
    cuentaAbierta_ = 0;
    // The user's unregistered sale, a parked one included, is taken up again.
    const QString pendiente = comun::BuscarCampo(
        QStringLiteral("IdFactura"), QStringLiteral("Facturas"),
        QStringLiteral("SwRegistrar = 0 AND IdUsuario = ? AND IdFactura > 0 AND IdEstado <> 2 ORDER BY IdFactura"),
        {s.IdUsuario.toLongLong()});
    LimpiarPantallaNegocio(*this);
    if (pendiente.toLongLong() > 0) {
        idDocumento_ = pendiente;
        // The sale is taken up as new and not as an open account: the save button accepts it, the
        // delete button removes it with its lines, and a click on a free account parks it.
        swNuevo_ = 1;
        MostrarDocumento();
    } else {
        LlenarLineas();
    }
    touch::LlenarCuentas(*this, infCuentas_);
    if (mostrar) MostrarPantallaCompleta(*this);
    EnfocarComandos();
}

// --- Lines and totals ---

void P_VentasDirectas::LlenarLineas() {
    // The discount rule may change the lines while the grid is being filled: the
    // grid is then filled once more after it has finished.
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        // Each pass starts clean. If CalcularTotales applies or removes the discount during the
        // fill, it raises recargarDescuento_ and the second pass reads the changed lines. The
        // limit of two passes keeps a subtotal that crosses the threshold back and forth from
        // reloading forever.
        celdas_.clear();
        recargarDescuento_ = false;
        llenando_ = true;
        // Lines without an invoice share IdFactura 0 among users, so this query must also filter
        // by user; a real invoice number is enough by itself.
        if (idDocumento_ == QLatin1String("0"))
            ms_->LlenarGrid(
                QStringLiteral("SELECT * FROM FacturasDetalles WHERE IdFactura = 0 AND IdUsuario = ? ORDER BY Número"),
                {comun::VariablesVendora().IdUsuario.toLongLong()});
        else
            ms_->LlenarGrid(QStringLiteral("SELECT * FROM FacturasDetalles WHERE IdFactura = ? ORDER BY Número"),
                            {idDocumento_.toLongLong()});
        // Lowered before the next line on purpose. If an emptied invoice still has its discount on
        // and the threshold is positive, CalcularTotales switches it off and reloads through a
        // nested LlenarLineas; that call leaves recargarDescuento_ false, so this loop then ends.
        llenando_ = false;
        // An empty document gets its totals computed here, so the amounts of the previous one do
        // not stay on screen.
        if (ms_->CantidadRegistros() == 0) CalcularTotales();
        if (!recargarDescuento_) break;
    }
}

void P_VentasDirectas::MostrarDocumento() {
    barra_->MostraOcultarBoton(2, 1);
    for (int i = 3; i <= 7; ++i) barra_->MostraOcultarBoton(i, 0);
    // The header must be loaded before the lines: RecalcularLínea reads box 8 for the I.V.A., and
    // CalcularTotales reads boxes 4, 6, 7 and 14. With the order reversed, the lines would be
    // computed with the previous document's values.
    CargarEncabezado(tablaDatos_, campoPrincipal_, idDocumento_);
    LlenarLineas();
}

void P_VentasDirectas::RecalcularLínea(int fila) {
    // An exception ends the calculation of this row without leaving the signal handler; cells not
    // yet written keep what they had.
    try {
        const telarin::FilasEditables* f = ms_->Registros();
        if (!f) return;
        // The values come from the record the grid currently stands on, while fila only says where
        // the results are written. A caller must therefore have the grid on that same row.
        const ImportesLínea l = CalcularLínea(DecimalCampo(f, "PrecioUnidad"), DecimalCampo(f, "Cantidad"),
                                              DecimalCampo(f, "IvaPorcentaje"), DecimalCampo(f, "Descuento"), ValorCaja(8),
                                              DecimalCampo(f, "ICO_Porcentaje"));
        // Rows count from 0 and the Item column from 1. "-N" in the command box uses this visible
        // number.
        ms_->GrabarCelda(fila, 0, QString::number(fila + 1));
        EscribirCelda(fila, 5, l.subTotal);
        EscribirCelda(fila, 6, l.iva);
        EscribirCelda(fila, 7, l.total);
        EscribirCelda(fila, 8, l.descuento);
    } catch (const std::exception&) {
    }
}

void P_VentasDirectas::CalcularTotales() {
    const Decimal s5 = SumaColumna(5), s6 = SumaColumna(6), s7 = SumaColumna(7), s8 = SumaColumna(8);
    const long long id = idDocumento_.toLongLong();
    // The rule needs a stored invoice, since it updates its lines by number. The test of
    // recargarDescuento_ keeps it from being applied again while a reload is pending.
    if (swDescuento_ == 1 && id > 0 && !recargarDescuento_) {
        const bool activo = ValorCaja(14) == Decimal(1);
        std::optional<Decimal> tasa;
        // Both comparisons are strict. With a threshold of 100000, a subtotal of 120000 with the
        // discount off turns it on, 80000 with it on turns it off, and exactly 100000 leaves it as
        // it was.
        if (!activo && s5 > valorAplicarDescuento_) tasa = descuento_;
        if (activo && s5 < valorAplicarDescuento_) tasa = Decimal();
        if (tasa) {
            // The switch is changed before the lines are read again; otherwise the next
            // calculation would see the old state and ask for the same change once more.
            txt_[14]->LlenarDatos(Valor(activo ? 0 : 1), 0, 1);
            EjecutarEnFacturaPuntoVenta(QStringLiteral("UPDATE FacturasDetalles SET Descuento = ? WHERE IdFactura = ?"),
                                        {*tasa, id}, id);
            // The totals shown are those of the lines read again.
            recargarDescuento_ = true;
            // During a fill the flag is enough, because the loop in LlenarLineas makes the second
            // pass. Outside one, as after a cell edit, nobody is looping and the reload must be
            // started here.
            if (!llenando_) LlenarLineas();
            return;
        }
    }
    FijarTotal(0, s5);
    FijarTotal(1, s6);
    // The net is what the invoice is worth: its global discount and tip count.
    FijarTotal(2, id > 0 ? s7 + PropinaMenosDescuento(id) : s7);
    FijarTotal(4, s8);
    const bool retiene = ValorCaja(4) == Decimal(1);
    // The withholding applies when its switch is on and the total of the lines is strictly above
    // the base in box 7. With a base of 100000 and a rate of 0.025, a total of 200000 gives 5000
    // and a total of 100000 gives 0. It is shown apart and is not subtracted from the net.
    FijarTotal(3, retiene && s7 > ValorCaja(7) ? (s7 * ValorCaja(6)) : Decimal());
}

void P_VentasDirectas::ClickDescuento() {
    const long long id = idDocumento_.toLongLong();
    if (id <= 0) return;
    // The switch counts as a factor: 1 writes the rate to the lines and 0 clears it. When the
    // automatic rule is on, the reload below can undo a manual click, for example one that turns
    // the discount on while the subtotal is under the threshold.
    EjecutarEnFacturaPuntoVenta(QStringLiteral("UPDATE FacturasDetalles SET Descuento = ? WHERE IdFactura = ?"),
                                {ValorCaja(14) * descuento_, id}, id);
    LlenarLineas();
}

// --- Command box ---

void P_VentasDirectas::EnterComandos() {
    const QString texto = txtComandos_->text().trimmed().toUpper();
    if (texto.isEmpty()) return;
    if (texto.startsWith(u'-')) {
        bool ok = false;
        // With two lines, "-2" asks to delete row 1 of the grid, while "-3", "-0" and "-ABC" do
        // nothing. Text starting with a hyphen is never looked up as a product.
        const int n = texto.mid(1).toInt(&ok);
        // "-N" deletes line N after the grid's confirmation; a line that is not
        // there is left alone.
        if (ok && n >= 1 && n <= ms_->CantidadRegistros()) {
            BorrarLíneaNegocio(*ms_, n - 1, QStringLiteral("Esta seguro que desea borrar el registro"));
            LlenarLineas();
        }
    } else if (modoBúsqueda_ == 0) {
        AgregarProductoVenta(texto);
    } else if (modoBúsqueda_ == 4) {
        // In the list modes the typed text merely has to be non-empty; what is opened or added
        // comes from the selected row. "-1" means that no value could be read from it.
        const QString id = Campo(msFacturas_, QStringLiteral("IdFactura"));
        if (id != QLatin1String("-1")) AbrirFacturaBuscada(id);
    } else {
        const QString código = Campo(msBuscar_, QStringLiteral("CódigoProducto"));
        if (código != QLatin1String("-1")) AgregarProductoVenta(código);
    }
    EnfocarComandos();
}

void P_VentasDirectas::AgregarDesdeLista(const QString& código) {
    // In mode 3 picking a row adds nothing, although Enter in the command box still adds the
    // product of the selected row.
    if (modoBúsqueda_ != 3) AgregarProductoVenta(código);
}

void P_VentasDirectas::AgregarProductoVenta(const QString& Texto) {
    // The invoice is created with its first product, so opening the screen and leaving it stores
    // no header. Later products find idDocumento_ already set and go straight to the line.
    if (idDocumento_ == QLatin1String("0")) {
        const comun::VariablesSesión& s = comun::VariablesVendora();
        const QString id = NuevaFacturaPuntoVenta(QString::number(s.IdEmpresa), QStringLiteral("3"), fechaCierre_,
                                                  QStringLiteral("0"), s.IdUsuario, QStringLiteral("0"), idCierre_, 1, 0);
        // A header that could not be created (the reason was shown) takes no line.
        if (id.toLongLong() <= 0) return;
        swNuevo_ = 1;
        // The number must be in place before MostrarDocumento, which loads the header by it. The
        // boxes 10, 11 and 14 read below then belong to the new invoice and not to the previous
        // screen.
        idDocumento_ = id;
        MostrarDocumento();
    }
    // Unidades() divided by Factor gives the whole part of a decimal, so a box holding 2 passes 2.
    // The discount argument gives the new line the rate when the switch is on and zero when it is
    // off.
    AgregarProductoDocumento(Texto, idDocumento_, static_cast<unsigned char>(tipoDocumento_),
                             static_cast<unsigned char>(ValorCaja(10).Unidades() / Decimal::Factor),
                             int(ValorCaja(11).Unidades() / Decimal::Factor), ValorCaja(14) * descuento_, 0,
                             QStringLiteral("0"));
    LlenarLineas();
    EnfocarComandos();
}

void P_VentasDirectas::FlechaAbajo() {
    if (modoBúsqueda_ == 0) {
        const int n = ms_->CantidadRegistros();
        // Among the sale's lines the arrow goes to the last one, row n - 1, and does so while a
        // document is being made or edited. In the other modes the base class handles the key.
        if ((swNuevo_ == 1 || swEditar_ == 1) && n > 0) ms_->RefrescarFila(n - 1, 1);
        return;
    }
    PantallaVentaTeclado::FlechaAbajo();
}

void P_VentasDirectas::FlechaArriba() {
    // Among the lines both arrows do the same; in the search modes the up arrow has no effect
    // here.
    if (modoBúsqueda_ == 0) FlechaAbajo();
}

void P_VentasDirectas::AbrirFacturaBuscada(const QString& IdFactura) {
    PantallaVentaTeclado::AbrirFacturaBuscada(IdFactura);
    // The base class may leave without an invoice open for editing, so the buttons change only
    // when the editing flag is on.
    if (swEditar_ == 1) {
        barra_->MostraOcultarBoton(2, 1);
        for (int i = 3; i <= 7; ++i) barra_->MostraOcultarBoton(i, 0);
    }
}

// --- Line changes ---

void P_VentasDirectas::CambiarLinea() {
    if (ms_->CantidadRegistros() <= 0) return;
    // The dialog receives and returns "price|quantity|note", for example "12500|2|azul". A closed
    // dialog gives no value and an untouched one gives the same text; in both cases nothing is
    // written.
    const QString info = Campo(ms_, QStringLiteral("PrecioUnidad")) + u'|' + Campo(ms_, QStringLiteral("Cantidad")) + u'|' +
                         Campo(ms_, QStringLiteral("Nota"));
    const auto r = baseria::AbrirPorNombre(QStringLiteral("SubCambiarPrecio"), {info});
    if (r && *r != info) {
        const QStringList f = r->split(u'|');
        const auto precio = NúmeroTecleado(f.value(0));
        const auto cantidad = NúmeroTecleado(f.value(1));
        // Both numbers are checked before the first Save_Fields, so a bad entry never leaves a
        // line with a new price and the old quantity. A reply with missing parts yields empty text
        // here and is rejected as well.
        if (!precio || !cantidad) {
            plataforma::MsgBox(QStringLiteral("El precio y la cantidad deben ser números"), plataforma::Exclamación,
                               QStringLiteral("Cambiar precio"));
        } else if (const auto error = ValorLíneaInválido(*precio, *cantidad)) {
            plataforma::MsgBox(*error, plataforma::Exclamación, QStringLiteral("Cambiar precio"));
        } else {
            // The row is noted before saving so that the refresh returns to it; max turns a grid
            // without a current row (-1) into row 0.
            const int fila = ms_->MS()->Fila();
            ms_->Save_Fields(QStringLiteral("PrecioUnidad"), Valor(*precio));
            ms_->Save_Fields(QStringLiteral("Cantidad"), Valor(*cantidad));
            // "-1" is the mark for an absent value and must not be stored as the text of a note.
            ms_->Save_Fields(QStringLiteral("Nota"), Valor(f.value(2) == QLatin1String("-1") ? QString() : f.value(2)));
            ms_->RefrescarFila(std::max(0, fila), 1, 1);
        }
    }
    EnfocarComandos();
}

void P_VentasDirectas::IngresarNota() {
    if (ms_->CantidadRegistros() <= 0) return;
    const QString actual = Campo(ms_, QStringLiteral("Nota"));
    // The "-1" mark is shown as an empty box. Accepting an empty text does clear the note, unlike
    // cancelling.
    const auto r = plataforma::InputBox(QStringLiteral("Ingrese la observación del producto"), QStringLiteral("Compras"),
                                        actual == QLatin1String("-1") ? QString() : actual);
    // Cancel keeps the note as it was.
    if (r) {
        const int fila = ms_->MS()->Fila();
        ms_->Save_Fields(QStringLiteral("Nota"), Valor(*r));
        ms_->RefrescarFila(std::max(0, fila), 1, 1);
    }
    EnfocarComandos();
}

void P_VentasDirectas::DobleClickCaja(int índice) {
    // The price list and the delivery employee can be changed with no invoice open. The branch
    // order matters: any other box first has to pass the check for an open invoice. Here a value
    // other than 1 becomes 1, and 1 becomes 0.
    if (índice == 10) {
        txt_[10]->LlenarDatos(Valor(ValorCaja(10) == Decimal(1) ? 0 : 1), 0, 1);
    } else if (índice == 13) {
        const auto r = baseria::AbrirPorNombre(QStringLiteral("SeleccionarDelivery"));
        if (r) txt_[13]->LlenarDatos(Valor(*r), 0, 1);
    } else if (idDocumento_.toLongLong() <= 0) {
        plataforma::MsgBox(QStringLiteral("Debe de estar editando una factura para poder cambiar el cliente"),
                           plataforma::Crítico, QStringLiteral("Cambiar cliente"));
    } else if (índice == 3) {
        const QString actual = txt_[3]->Text().Texto();
        // Cancelling falls back to the current customer, which the test below treats as no change.
        // A failed query for the contact counts as not found, so the customer also stays.
        const QString r = baseria::AbrirPorNombre(QStringLiteral("SubClienteDocumento"), {actual}).value_or(actual).trimmed();
        // A customer that is no longer there is not taken.
        if (r != actual && r.toLongLong() > 0 &&
            comun::ExisteFila(QStringLiteral("Contactos"), QStringLiteral("IdContacto = ?"), {r.toLongLong()}).value_or(false)) {
            txt_[3]->LlenarDatos(Valor(r), 0, 1);
            // Read after box 3 has taken the new customer, since these fields describe the row
            // that box now holds; earlier they would still give the old address and telephone.
            const QString campos = txt_[3]->CamposValores();
            if (!campos.isEmpty() && campos != QLatin1String("-1")) {
                txt_[12]->LlenarDatos(Valor(comun::Campo_MT(campos, 2, QStringLiteral("|"))), 0, 1);
                txt_[9]->LlenarDatos(Valor(comun::Campo_MT(campos, 3, QStringLiteral("|"))), 0, 1);
            }
        }
    }
    EnfocarComandos();
}

// --- Saving ---

void P_VentasDirectas::GrabarDocumento() {
    if (swEditar_ != 1 && swNuevo_ != 1) return;
    // Lines and header are stored before the payment, because CerrarDocumentoNegocio receives the
    // invoice by its number and not the amounts on screen.
    ms_->GrabarRegistros();
    GrabarEncabezadoNegocio(*this, tablaDatos_, campoPrincipal_, idDocumento_);
    // The payment comes first: only a paid sale is registered and leaves the screen.
    if (!CerrarDocumentoNegocio(tipoDocumento_, idDocumento_, txt_[3]->Text().Texto(), 0, 1, idCierre_)) {
        // The flags and idDocumento_ are untouched, so after a payment that did not go through the
        // same invoice can be corrected and saved again.
        MostrarDocumento();
        EnfocarComandos();
        return;
    }
    // From here on AbrirPunto no longer takes the invoice up as pending, since it looks for
    // SwRegistrar = 0.
    comun::EjecutarSQL(QStringLiteral("UPDATE Facturas SET SwRegistrar = 1 WHERE IdFactura = ?"), {idDocumento_.toLongLong()});
    // The account number is copied because it is cleared before the reset, yet its button must
    // still be refreshed afterwards. Zero means that the sale came from no account.
    const int cuenta = cuentaAbierta_;
    cuentaAbierta_ = 0;
    Reiniciar();
    if (cuenta > 0) touch::ActualizarCuenta(*this, QString::number(cuenta), infCuentas_);
    EnfocarComandos();
}

void P_VentasDirectas::Reiniciar() {
    PantallaVentaTeclado::Reiniciar();
    EnfocarComandos();
}

// --- Accounts ---

void P_VentasDirectas::ClickCuenta(int índice) {
    if (índice < 0 || índice >= 16) return;
    // The tag is copied now because ActualizarCuenta may rewrite the buttons before abrir uses it.
    // The click then depends on the state: a new sale is parked, an open account is stored and
    // left or exchanged, and with nothing open the account's invoice is opened.
    const QString tag = touch::TagBoton(cmdPendientes_[std::size_t(índice)]);
    const auto abrir = [&] {
        cuentaAbierta_ = índice;
        idDocumento_ = tag;
        tipoDocumento_ = 1;
        swNuevo_ = 0;
        // An account opens as an edit and not as a new sale, so the delete button puts it away
        // instead of erasing it, and a click on another account stores it first.
        swEditar_ = 1;
        LimpiarPantallaNegocio(*this);
        MostrarDocumento();
    };
    if (swNuevo_ == 1) {
        // Account 0 holds the sales that are not parked: a sale cannot be parked there.
        if (tag != QLatin1String("0") || índice == 0) return;
        // Parking invoice 812 on account 5 stores its header, sets IdMesa to 5, refreshes button 5
        // and clears the screen. If either write fails, the method returns before the reset and
        // the sale stays open.
        if (!GrabarEncabezadoNegocio(*this, tablaDatos_, campoPrincipal_, idDocumento_)) return;
        // Another workstation may have parked a sale there meanwhile: the sale then stays.
        if (comun::EjecutarSQL(QStringLiteral("UPDATE Facturas SET IdMesa = ? WHERE IdFactura = ?"),
                               {índice, idDocumento_.toLongLong()}) != 0)
            return;
        touch::ActualizarCuenta(*this, QString::number(índice), infCuentas_);
        Reiniciar();
    } else if (swEditar_ == 1) {
        GrabarEncabezadoNegocio(*this, tablaDatos_, campoPrincipal_, idDocumento_);
        touch::ActualizarCuenta(*this, QString::number(cuentaAbierta_), infCuentas_);
        // The same account or a free one just closes what was open, once stored. Another occupied
        // account replaces it at once through abrir, which also sets cuentaAbierta_.
        if (índice == cuentaAbierta_ || tag == QLatin1String("0")) {
            Reiniciar();
            cuentaAbierta_ = 0;
        } else {
            abrir();
        }
    } else if (tag.toLongLong() > 0) {
        abrir();
    }
    EnfocarComandos();
}

// --- Tool bar and functions ---

void P_VentasDirectas::Operación(int índice) {
    switch (índice) {
    case 0:
        if (swEditar_ == 0 && swNuevo_ == 0) {
            // Set before close(), which delivers the close event before it returns.
            cerrando_ = true;
            close();
            QApplication::quit();
        } else {
            plataforma::MsgBox(QStringLiteral("No puede salir porque actualmente se está editando un documento,"),
                               plataforma::Información, QStringLiteral("Salir"));
        }
        break;
    case 1:
        fondo2_->show();
        fondo2_->raise();
        break;
    case 3: GrabarDocumento(); break;
    case 4:
        // A new sale goes with its lines, exits and serial links; an account or
        // a reopened invoice is only put away.
        if (swNuevo_ == 1 && !BorrarDocumentoNuevo(tipoDocumento_, idDocumento_)) break;
        cuentaAbierta_ = 0;
        Reiniciar();
        break;
    case 5: CambiarLinea(); break;
    case 6: IngresarNota(); break;
    case 7:
        if (ms_->CantidadRegistros() > 0 && ms_->Registros()) {
            // Without a current row in the grid, the position of the open records decides which
            // line is offered for deletion.
            const int fila = ms_->MS()->Fila() >= 0 ? ms_->MS()->Fila() : ms_->Registros()->Posición();
            BorrarLíneaNegocio(*ms_, fila, QStringLiteral("¿Está seguro de borrar la línea?"));
            LlenarLineas();
        }
        break;
    case 8: baseria::AbrirPorNombre(QStringLiteral("SerialProductosBuscar")); break;
    case 10: showMinimized(); break;
    case 11: {
        const auto r = baseria::AbrirPorNombre(QStringLiteral("SubProductosBuscar"));
        if (!r || r->isEmpty() || *r == QLatin1String("-1")) return;  // closed without a result: the focus stays
        // The search answers "id|code". An id of 0 means the code is unknown, and the product form
        // is opened for creation with that code after a confirmation; another id opens the
        // existing product.
        const QString id = comun::Campo_MT(*r, 0, QStringLiteral("|"));
        const QString código = comun::Campo_MT(*r, 1, QStringLiteral("|"));
        if (id == QLatin1String("0")) {
            if (plataforma::MsgBox(QStringLiteral("El producto no existe desea crearlo"), plataforma::SíNo,
                                   QStringLiteral("Buscar producto")) == plataforma::Sí)
                baseria::AbrirPorNombre(QStringLiteral("SubProductoVentas"), {QStringLiteral("0"), QStringLiteral("1"), código});
        } else {
            baseria::AbrirPorNombre(QStringLiteral("SubProductoVentas"), {id, QStringLiteral("0"), QString()});
        }
        break;
    }
    case 12: baseria::AbrirPorNombre(QStringLiteral("ImportarDelivery")); break;
    default: break;  // 2 and 9 have no command here
    }
    EnfocarComandos();
}

void P_VentasDirectas::Funciones(int índice) {
    fondo2_->hide();
    // The function receives its position in kLinks and the current cash closing. An empty result
    // is reported as not available.
    if (!baseria::AbrirPorNombre(QStringLiteral("EjecutarFunciónMenú"), {QString::number(índice), Globales().idCierre}))
        plataforma::MsgBox(QStringLiteral("Función no disponible"), plataforma::Información, NombreAplicaciónVendora);
    EnfocarComandos();
}

void P_VentasDirectas::ClickImpresiones(bool activar) {
    plataforma::GuardarAjuste(NombreAplicaciónVendora, QStringLiteral("TemasPrograma"), QStringLiteral("SWImprimir"),
                              activar ? QStringLiteral("1") : QStringLiteral("0"));
    fondo2_->hide();
}

void P_VentasDirectas::Distribuir() {
    PantallaVentaTeclado::Distribuir();
    // The base class can ask for a layout before the account column has been built; its own part
    // is done and the rest waits for the call that ends the constructor.
    if (!ptrCuentas_) return;
    const auto X = [](double t) { return TwipsAPíxelesX(t); };
    const auto Y = [](double t) { return TwipsAPíxelesY(t); };
    // The account column stands at the right of the lines. On a narrow screen it
    // gives up width (down to 2000 twips) so that every column of the lines
    // shows without a sideways scroll.
    const QRect m = marco_->geometry();
    const int anchoLíneas = X(kAnchoColumnas + 300);  // the columns, the border and a scroll bar
    // The accounts get what the lines leave, within 2000 to 2600 twips. At 15 twips to the pixel
    // the lines need 880 pixels: a frame of 1050 leaves 166 for the accounts, one of 960 leaves 76
    // and is raised to about 133, so the lines then scroll sideways.
    const int anchoCuentas = std::clamp(m.width() - X(60) - anchoLíneas, X(2000), X(2600));
    marco_->setGeometry(m.x(), m.y(), std::max(0, m.width() - anchoCuentas - X(60)), m.height());
    // The three grids share the frame, so they are resized together and whichever is shown fits.
    for (GridEditable* g : {ms_, msBuscar_, msFacturas_}) g->setGeometry(0, 0, marco_->width(), marco_->height());
    ptrCuentas_->setGeometry(width() - anchoCuentas - X(30), m.y(), anchoCuentas, m.height());
    if (auto* t = ptrCuentas_->findChild<QLabel*>(QStringLiteral("LblTítuloCuentas")))
        t->setGeometry(0, 2, anchoCuentas, Y(300));
    // The height under the title is shared among 16 buttons: 630 pixels less about 22 gives 38 for
    // each. The minimum keeps them usable on a low screen, where the last ones may pass the bottom
    // of the column.
    const int alto = std::max(Y(200), (m.height() - Y(340)) / 16);
    for (int i = 0; i < 16; ++i)
        cmdPendientes_[std::size_t(i)]->setGeometry(X(60), Y(320) + i * alto, anchoCuentas - X(120), alto - Y(20));
    fondo2_->move(std::max(0, width() - fondo2_->width()), Y(450));
    // Header boxes: customer, telephone, address, delivery employee, date, discount and withholding.
    const int y0 = Y(980), y1 = Y(1200), alto1 = Y(300);
    const int w = width();
    // With a width of 1280 pixels at 15 twips each, a column takes (1280 - 16) / 4 = 316, and its
    // box 312, which leaves a gap of 4 between neighbours.
    const int col = (w - X(240)) / 4;
    // This order must match the first four captions in the constructor: customer, telephone,
    // address and delivery employee. The fifth, the date, is placed separately below.
    const int cajas[4] = {3, 9, 12, 13};
    for (int k = 0; k < 4; ++k) {
        lblCampos_[std::size_t(k)]->setGeometry(X(60) + k * col, y0, col - X(60), Y(220));
        txt_[std::size_t(cajas[k])]->setGeometry(X(60) + k * col, y1, col - X(60), alto1);
    }
    // The date stands on the row of the discount and withholding switches, at
    // the right: over the last column it would run into that column's caption.
    lblCampos_[4]->setGeometry(w - X(3500), Y(1560) + Y(40), X(640), Y(220));
    // Measured from the right edge, so the box keeps a margin of 100 twips at any width and its
    // caption ends 60 twips before it.
    txt_[1]->setGeometry(w - X(2800), Y(1560), X(2700), Y(300));
    txt_[14]->setGeometry(X(60), Y(1560), X(2200), Y(300));
    txt_[4]->setGeometry(X(2400), Y(1560), X(2200), Y(300));
}

}  // namespace vendora::ventas
