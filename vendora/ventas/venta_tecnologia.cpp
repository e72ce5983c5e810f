// P_Venta_Tecnología: opening, new documents, serials, lines and totals,
// saving, voiding, the tool bar and the functions panel.
#include "vendora/ventas/venta_tecnologia.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/formularios/sub_formulario.h"
#include "comun/bdatos_funciones.h"
#include "comun/funciones_standar.h"
#include "comun/variables.h"
#include "lustrin/fuentes.h"
#include "lustrin/propiedades.h"
#include "plataforma/dialogos.h"
#include "plataforma/importe_tecleado.h"
#include "telarin/barras/barrt.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/filas_editables.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/nucleo/pantalla.h"
#include "telarin/textbox/textbox.h"
#include "vendora/controles/factura_base.h"
#include "vendora/documentos/contabilizar_puntoventa.h"
#include "vendora/documentos/documentos_puntoventa.h"
#include "vendora/documentos/productos_documento.h"
#include "vendora/herramientas/lib_herramientas.h"
#include "vendora/herramientas/ventana_punto_venta.h"
#include "vendora/sesion.h"

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace vendora::ventas {

using plataforma::Decimal;
using plataforma::Valor;
using telarin::GridEditable;
using telarin::TextBox;
using telarin::TwipsAPíxelesX;
using telarin::TwipsAPíxelesY;

namespace {

// Columns are separated by ";" and numbered from 0: 0 Item, 1 IdProducto, 2 Nota, 3 Cantidad, 4
// PrecioUnidad, 5 Sub Total, 6 I.V.A., 7 Total. The four "%" columns hold no table field;
// RecalcularLínea fills them by number and CalcularTotales sums 5, 6 and 7, so moving a column
// means changing those numbers too.
const QString kColumnasTecnología = QStringLiteral(
    "%|Item|500|2|0|0||||0|1|0||;"
    "IdProducto|Descripción|5000|0|0|2|Productos|IdProducto,NombreProducto,PrecioVenta,IvaPorcentaje,"
    "PorcentajeComisión,SWFormulaSalida||0|1|0||;"
    "Nota|Serial|1400|2|0|0||||0|1|0||;Cantidad|Cant|600|1|2|0||||0|1|0||;"
    "PrecioUnidad|Precio Unidad|1300|1|6|0||||0|1|0||;%|Sub Total|1300|1|6|0||||0|1|0||;"
    "%|I.V.A.|1100|1|1|0||||0|1|0||;%|Total|1300|1|6|0||||0|1|0||;");

// A caption's position is the function number that SubMenu receives and passes on to
// "EjecutarFunciónMenú". Position 10 is refused and position 11 just closes the panel, so new
// captions belong at the end, with the array size and the constructor's loop raised together.
const char* kSubMenu[15] = {"Cambiar tema", "Crear compra", "Pagar a proveedor", "Pago de clientes",
                            "Ingreso de mercancía", "Salida de mercancía", "Base del día", "Cambiar contraseña",
                            "Cerrar caja", "Configurar Punto de venta", "Crear mesa", "REGRESAR",
                            "Importar Delivery o meseros", "Asignar mesero o delivery ", "Modificar producto"};

}  // namespace

// Order matters here: the tool bar, then the functions panel, then the bound boxes (two of which
// move into that panel), then the grid and its signals, and the layout last, when all it places
// exists.
P_Venta_Tecnología::P_Venta_Tecnología(QWidget* padre)
    : PantallaVentaTeclado(15, 4, QStringLiteral("PUNTO DE VENTA Orbelia(TECNOLOGIA)"), padre) {
    using baseria::IconoBarra;
    lustrin::ConjuntoPropiedades p;
    p.Escribir(QStringLiteral("Título"), QStringLiteral("PUNTO DE VENTA Orbelia(TECNOLOGIA)"));
    p.Escribir(QStringLiteral("CantidadBotones"), 11);
    p.Escribir(QStringLiteral("PropiedadesBotones"),
               QStringLiteral("0|0|0|1|1|0|0|0|0|0|0|0;Importar vendedor|Funciones del punto de venta|Agregar nuevo "
                              "documento|Grabar documento|Borrar el documento actual|Cambiar precio del producto|"
                              "Ingresar serial|Borrar detalle del documento|Buscar serial del producto|Anular Documento|Minimizar|;"
                              "|||||||||||;"));
    // The keys are the button numbers that BarrT::Operacion sends, so they have to agree with the
    // cases of Operación and with CantidadBotones (0 to 10 makes 11).
    const std::map<int, IconoBarra> iconos = {
        {0, IconoBarra::Salir},  {1, IconoBarra::Funciones}, {2, IconoBarra::Agregar}, {3, IconoBarra::Grabar},
        {4, IconoBarra::Borrar}, {5, IconoBarra::Precio},    {6, IconoBarra::Serial},  {7, IconoBarra::BorrarDetalle}, {8, IconoBarra::Buscar},
        {9, IconoBarra::Anular}, {10, IconoBarra::Minimizar}};
    for (const auto& [i, icono] : iconos)
        p.Escribir(QStringLiteral("BotonIcon") + QString::number(i), baseria::ImagenIconoBarra(icono));
    barra_->LeerPropiedades(p);
    connect(barra_, &telarin::BarrT::Operacion, this, [this](int i) { Operación(i); });

    // A child of the screen rather than a window of its own. It stays hidden until button 1 shows
    // it, and SubMenu hides it again.
    fondo0_ = new QWidget(this);
    fondo0_->setAutoFillBackground(true);
    fondo0_->hide();
    for (int i = 0; i < 15; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(kSubMenu[i]), fondo0_);
        // Three buttons to a row: i % 3 picks the column and i / 3 the row. Button 7 falls in
        // column 1, row 2, at x = 8 + 196 = 204 and y = 8 + 80 = 88.
        b->setGeometry(8 + (i % 3) * 196, 8 + (i / 3) * 40, 190, 34);
        connect(b, &QPushButton::clicked, this, [this, i] { SubMenu(i); });
        cmdSubMenu_.push_back(b);
    }

    // The first argument is the box's index, and the rest of the class reads boxes by that number:
    // 3 client, 4, 6 and 7 retention switch, rate and base, 8 VAT switch, 10 price list, 11
    // company, 12 seller. Renumbering one means changing CalcularTotales, Agregar, DobleClickCaja
    // and Distribuir as well.
    Caja(0, "CódigoFactura", false, TextBox::Texto, true);
    Caja(1, "FechaFactura", true, TextBox::Texto, true, 26);
    Caja(2, "FechaVencimiento", false, TextBox::Texto, true, 26);
    // The order of the listed fields matters: DobleClickCaja takes the phone for box 9 out of this
    // list by its position.
    Caja(3, "IdCliente", true, TextBox::ComboBox, true, 0, "ClientesConsulta",
         "IdCliente,Empresa,Dirección,Teléfono1,DíasFactura,AplicaRetención,IdRetención");
    Caja(4, "AplicarRetención", true, TextBox::CheckBox, true, 0, "", "", "Aplicar retención");
    Caja(5, "Numeración", false, TextBox::Texto, false);
    Caja(6, "Retención", false, TextBox::Texto, false, 12);
    Caja(7, "BaseRetención", false, TextBox::Texto, false, 7);
    Caja(8, "AplicarIva", false, TextBox::CheckBox, false, 0, "", "", "Factura I.V.A.");
    Caja(9, "TeléfonoCliente", true, TextBox::Texto, true, 17);
    Caja(10, "SWListaPrecioCliente", true, TextBox::ComboBox, true, 0, "ClientesListaPrecio", "Id,NombreLista");
    Caja(11, "IdEmpresa", false, TextBox::Texto, true);
    Caja(12, "IdVendedor", true, TextBox::ComboBox, true, 0, "Empleados", "IdEmpleado,NombreEmpleado");
    Caja(13, "SwDescuento", true, TextBox::CheckBox, false, 0, "", "", "Activar descuento");
    // Bound to the same column as box 4. The retention total reads box 4, not this one.
    Caja(14, "AplicarRetención", true, TextBox::CheckBox, true, 0, "", "", "Aplicar retención");
    // Both boxes move from the parent Caja gave them to the functions panel. Their positions are
    // set afterwards because they are relative to the new parent: y = 8 + 5 * 40 = 208, just under
    // the five rows of buttons.
    txt_[13]->setParent(fondo0_);
    txt_[14]->setParent(fondo0_);
    txt_[13]->setGeometry(8, 8 + 5 * 40, 190, 26);
    txt_[14]->setGeometry(204, 8 + 5 * 40, 190, 26);
    // Three columns and five rows of buttons plus one row for the two check boxes: 596 by 244
    // pixels.
    fondo0_->resize(8 + 3 * 196, 8 + 5 * 40 + 36);
    // Same order as the `cajas` list in Distribuir, which pairs label k with box k.
    const char* etiquetas[5] = {"Cliente", "Fecha", "Teléfono", "Lista de precios", "Vendedor"};
    for (int i = 0; i < 5; ++i) lblCampos_[std::size_t(i)] = Etiqueta(QString::fromUtf8(etiquetas[i]), ptrEncabezado_);
    for (int i = 0; i < CantidadTxt(); ++i)
        connect(txt_[std::size_t(i)], &TextBox::DobleClick, this, [this, i] { DobleClickCaja(i); });

    ms_->setLockGrid(1);
    ms_->setNuevo_Ultimo(1);
    ConstruirGrid(kColumnasTecnología);
    // The grid reports a row and RecalcularLínea answers by writing that row's computed cells,
    // which the totals are then summed from.
    connect(ms_, &GridEditable::ActualizarCelda, this, [this](int fila) { RecalcularLínea(fila); });
    connect(ms_, &GridEditable::DblClick, this, [this] { CambiarLinea(); });
    // Called explicitly because a virtual call made while the base constructor runs cannot reach
    // this override.
    Distribuir();
}

P_Venta_Tecnología::~P_Venta_Tecnología() = default;

// Brings the screen to its state without a document. The switches and the id are cleared before
// LlenarLineas, which queries by idDocumento_, and the header is cleared before it too, since the
// totals read header boxes. With `mostrar` false everything is prepared but the window is not
// shown.
void P_Venta_Tecnología::AbrirPunto(bool mostrar) {
    swBuscarFacturas_ = swModificarProductos_ = swNuevo_ = swEditar_ = 0;
    OrganizarPantallaNegocio(*this);
    lblBuscar_->setText(opt_[0]->text());
    // Date and id are taken from one call so that they belong to the same cash day.
    // GrabarDocumento passes the id on when it closes a document.
    const DíaDeCaja día = TomarDíaDeCaja();
    fechaCierre_ = día.fecha;
    idCierre_ = día.id;
    swFocoBuscar_ = 0;
    idDocumento_ = QStringLiteral("0");
    modoBúsqueda_ = 0;
    LimpiarPantallaNegocio(*this);
    LlenarLineas();
    AlFrente(ms_);
    if (mostrar) MostrarPantallaCompleta(*this);
    EnfocarComandos();
}

void P_Venta_Tecnología::Nuevo() {
    // Either switch means a document is in progress. Replacing idDocumento_ now would leave that
    // document without its screen.
    if (swNuevo_ != 0 || swEditar_ != 0) {
        plataforma::MsgBox(QStringLiteral("Actualmente se está editando un documento y no se puede crear otro documento"));
        return;
    }
    const QString id = NuevoDocumentoNegocio(*this, Globales().idCierre);
    // An empty id or "0" means that no document was created; the id, the switch and the lines then
    // stay as they were.
    if (!id.isEmpty() && id != QLatin1String("0")) {
        idDocumento_ = id;
        swNuevo_ = 1;
        LlenarLineas();
    }
    EnfocarComandos();
}

// --- Adding ---

void P_Venta_Tecnología::EnterComandos() {
    const QString texto = txtComandos_->text().trimmed().toUpper();
    // Nothing to look up: an empty box or a text starting with "-" just gives the focus back.
    if (texto.isEmpty() || texto.startsWith(u'-')) {
        EnfocarComandos();
        return;
    }
    // In mode 0 the typed text itself is the product to add. In the other modes the text merely
    // has to be non-empty, and what counts is the current row of a list: the invoices in mode 4,
    // the products otherwise. Mode 3 opens the product's card instead of selling it.
    if (modoBúsqueda_ == 0) {
        Agregar(texto);
    } else if (modoBúsqueda_ == 4) {
        const QString id = Campo(msFacturas_, QStringLiteral("IdFactura"));
        // "-1" is Campo's answer when there is no current row.
        if (id != QLatin1String("-1")) AbrirFacturaBuscada(id);
    } else {
        const QString código = Campo(msBuscar_, QStringLiteral("CódigoProducto"));
        if (modoBúsqueda_ == 3)
            AbrirFichaProducto(código);
        else if (código != QLatin1String("-1"))
            Agregar(código);
    }
    EnfocarComandos();
}

void P_Venta_Tecnología::AgregarDesdeLista(const QString& código) {
    // In mode 3 the card opens only while swFocoBuscar_ is 0; with any other value the chosen
    // product is added to the document.
    if (modoBúsqueda_ == 3 && swFocoBuscar_ == 0)
        AbrirFichaProducto(código);
    else
        Agregar(código);
}

void P_Venta_Tecnología::AbrirFichaProducto(const QString& código) {
    // The card is opened by product id, not by code. A lookup result of "0" is passed on as "-1".
    const QString id = comun::BuscarCampo(QStringLiteral("IdProducto"), QStringLiteral("ProductosConsulta"),
                                          QStringLiteral("CódigoProducto = ?"), {código});
    // The test is whether the opener gave a result at all; an empty text returned by it still
    // counts as opened.
    if (!baseria::AbrirPorNombre(QStringLiteral("SubProductoInfBasico"),
                                 {id == QLatin1String("0") ? QStringLiteral("-1") : id, QStringLiteral("0"), QStringLiteral("0")}))
        plataforma::MsgBox(QStringLiteral("Función no disponible"), plataforma::Información, NombreAplicaciónVendora);
}

void P_Venta_Tecnología::Agregar(const QString& valor) {
    // Id "0" means no document yet. One is created on the spot if the user agrees; a refusal or a
    // failed creation returns before any product is added. Setting swNuevo_ makes the new document
    // count as being edited, as Nuevo does.
    if (idDocumento_ == QLatin1String("0")) {
        if (plataforma::MsgBox(QStringLiteral("No tiene una nueva factura desea crearla"), plataforma::SíNo,
                               QStringLiteral("Crear factura")) != plataforma::Sí)
            return;
        const QString id = NuevoDocumentoNegocio(*this, Globales().idCierre);
        if (id.isEmpty() || id == QLatin1String("0")) return;
        idDocumento_ = id;
        swNuevo_ = 1;
    }
    // Unidades() holds the value scaled by Decimal::Factor, so dividing by it gives back the whole
    // number: list 1 is stored as 1 * Factor and passed as 1. The price list is then narrowed to
    // one byte.
    AgregarProductoDocumento(valor, idDocumento_, static_cast<unsigned char>(tipoDocumento_),
                             static_cast<unsigned char>(ValorCaja(10).Unidades() / Decimal::Factor),
                             int(ValorCaja(11).Unidades() / Decimal::Factor), Decimal(), 0, QStringLiteral("0"));
    LlenarLineas();
}

// --- Lines and totals ---

void P_Venta_Tecnología::LlenarLineas() {
    // The computed cells are kept by row number, so those of the previous load are dropped first;
    // after a deletion the last row's amounts would otherwise stay in the map.
    celdas_.clear();
    ms_->setConexionTabla(tablaDetalles_);
    // Table and column names cannot be bound as parameters, so they are joined into the text,
    // while the id is bound. Ordering by Número keeps the lines in a fixed order across reloads.
    ms_->LlenarGrid(QStringLiteral("SELECT * FROM ") + tablaDetalles_ + QStringLiteral(" WHERE ") + campoDetalles_ +
                        QStringLiteral(" = ? ORDER BY Número"),
                    {idDocumento_.toLongLong()});
    CalcularTotales();
}

// The amounts are read from the record set's current record, while `fila` just says which grid row
// to write. Both have to stand on the same line when this is called.
void P_Venta_Tecnología::RecalcularLínea(int fila) {
    // This runs inside a signal of the grid, and Qt does not support exceptions passing through a
    // signal, so they end here.
    try {
        const telarin::FilasEditables* f = ms_->Registros();
        if (!f) return;
        // The line's discount and its own tax (consumption tax or VAT), as the
        // invoice counts them
        // (a quotation's lines carry neither column).
        const auto siHay = [f](const char* campo) {
            // A column the table lacks counts as zero, so the same calculation serves invoices and
            // quotations.
            return f->ÍndiceCampo(QString::fromUtf8(campo)) < 0 ? Decimal() : DecimalCampo(f, campo);
        };
        const ImportesLínea l = CalcularLínea(DecimalCampo(f, "PrecioUnidad"), DecimalCampo(f, "Cantidad"),
                                              DecimalCampo(f, "IvaPorcentaje"), siHay("Descuento"), ValorCaja(8),
                                              siHay("ICO_Porcentaje"));
        // Rows count from 0 and items from 1: row 0 shows item 1.
        ms_->GrabarCelda(fila, 0, QString::number(fila + 1));
        EscribirCelda(fila, 5, l.subTotal);
        EscribirCelda(fila, 6, l.iva);
        EscribirCelda(fila, 7, l.total);
    } catch (const std::exception&) {
    }
}

// Works from the computed cells, not from the database, so the lines must have been recalculated
// first. The one stored part is the tip and discount of an invoice.
void P_Venta_Tecnología::CalcularTotales() {
    const Decimal s5 = SumaColumna(5), s6 = SumaColumna(6), s7 = SumaColumna(7);
    FijarTotal(0, s5);
    FijarTotal(1, s6);
    // An invoice's total is what it is worth: its global discount and tip count.
    const long long id = idDocumento_.toLongLong();
    // Without a document, or for a table other than Facturas, there is no tip or discount to look
    // up and the plain sum is shown.
    FijarTotal(2, tablaDatos_ == QLatin1String("Facturas") && id > 0 ? s7 + PropinaMenosDescuento(id) : s7);
    const bool retiene = ValorCaja(4) == Decimal(1);
    // The sum of the lines must exceed the base, not just equal it, and the rate is a fraction.
    // With base 100 and rate 0.025, a sum of 200 retains 5 and a sum of 100 retains nothing. The
    // tip and the discount do not enter.
    FijarTotal(3, retiene && s7 > ValorCaja(7) ? (s7 * ValorCaja(6)) : Decimal());
}

void P_Venta_Tecnología::CambiarLinea() {
    if (ms_->CantidadRegistros() <= 0) return;
    const telarin::FilasEditables* f = ms_->Registros();
    if (!f) return;
    // The row is noted before the dialog opens, to refresh the same one afterwards.
    const int fila = ms_->MS()->Fila();
    const Decimal precio = NúmeroTecleado(Campo(ms_, QStringLiteral("PrecioUnidad"))).value_or(Decimal());
    const Decimal tasa = NúmeroTecleado(Campo(ms_, QStringLiteral("IvaPorcentaje"))).value_or(Decimal());
    // The comparison becomes 1 or 0 and serves as a factor below.
    const Decimal conIva = ValorCaja(8) == Decimal(1);
    // The user sees and types the price with tax when the document applies VAT: 1000 at a rate of
    // 0.19 is shown as 1190.
    const Decimal mostrado = precio + precio * tasa * conIva;
    const QString nota = Campo(ms_, QStringLiteral("Nota"));
    const QString producto = Campo(ms_, QStringLiteral("IdProducto"));
    // Four fields joined by "|": price, quantity, note and product id. The answer is read in the
    // same order.
    const QString info = plataforma::TextoTecleable(mostrado) + u'|' + Campo(ms_, QStringLiteral("Cantidad")) + u'|' +
                         (nota == QLatin1String("-1") ? QString() : nota) + u'|' + producto;
    const auto r = baseria::AbrirPorNombre(QStringLiteral("SubCambiarPrecio"), {info});
    // No answer, or the same text back, means nothing was changed, and nothing is saved.
    if (!r || *r == info) {
        EnfocarComandos();
        return;
    }
    // QStringList::value gives an empty text for a missing position, so a short answer is caught
    // by the number check instead of reading past the end.
    const QStringList c = r->split(u'|');
    const auto nuevoPrecio = NúmeroTecleado(c.value(0));
    const auto cantidad = NúmeroTecleado(c.value(1));
    if (!nuevoPrecio || !cantidad) {
        plataforma::MsgBox(QStringLiteral("El precio y la cantidad deben ser números"), plataforma::Exclamación,
                           QStringLiteral("Cambiar precio"));
        EnfocarComandos();
        return;
    }
    if (const auto error = ValorLíneaInválido(*nuevoPrecio, *cantidad)) {
        plataforma::MsgBox(*error, plataforma::Exclamación, QStringLiteral("Cambiar precio"));
        EnfocarComandos();
        return;
    }
    // The product of the answer, when it names one that exists; else the line's own.
    QString nuevoProducto = producto;
    // The fourth field may be missing or not a number (toLongLong then gives 0), and a failed
    // query counts as not found; in these cases the line keeps its product.
    if (c.size() > 3 && c.value(3).toLongLong() > 0 &&
        comun::ExisteFila(QStringLiteral("Productos"), QStringLiteral("IdProducto = ?"), {c.value(3).toLongLong()}).value_or(false))
        nuevoProducto = c.value(3);
    // Compared with the price as shown, so an untouched price is not divided by the tax and
    // written back.
    if (*nuevoPrecio != mostrado) {
        // The table stores the price without tax, so the typed one is converted back: 1190 / 1.19
        // = 1000.
        const Decimal sinIva = conIva == Decimal(1) ? *nuevoPrecio / (Decimal(1) + tasa) : *nuevoPrecio;
        if (plataforma::MsgBox(QStringLiteral("Desea actualizar el precio de artítulos con la misma referencia?"),
                               plataforma::SíNo) == plataforma::Sí) {
            const QString sql = QStringLiteral("UPDATE ") + tablaDetalles_ + QStringLiteral(" SET PrecioUnidad = ? WHERE ") +
                                campoDetalles_ + QStringLiteral(" = ? AND IdProducto = ?");
            // Uses the product the line had before the dialog. The new product is saved further
            // down, after this update, so the line itself still matches the condition.
            const plataforma::Valores valores{sinIva, idDocumento_.toLongLong(), producto.toLongLong()};
            // An invoice's lines (not a quotation's) post a numbered invoice again.
            if (tablaDetalles_.compare(QLatin1String("FacturasDetalles"), Qt::CaseInsensitive) == 0)
                EjecutarEnFacturaPuntoVenta(sql, valores, idDocumento_.toLongLong());
            else
                comun::EjecutarSQL(sql, valores);
        } else {
            // Answering no changes the price of the current line alone.
            ms_->Save_Fields(QStringLiteral("PrecioUnidad"), Valor(sinIva));
        }
    }
    ms_->Save_Fields(QStringLiteral("Cantidad"), Valor(*cantidad));
    // Quotation lines get no note saved. "-1" stands for "no value" and is stored as an empty
    // text.
    if (tablaDetalles_ != QLatin1String("CotizacionesDetalles"))
        ms_->Save_Fields(QStringLiteral("Nota"), Valor(c.value(2) == QLatin1String("-1") ? QString() : c.value(2)));
    ms_->Save_Fields(QStringLiteral("IdProducto"), Valor(nuevoProducto.toLongLong()));
    // Fila() can be negative when no row is selected; row 0 is then refreshed. The totals follow
    // because they are summed from the recalculated cells.
    ms_->RefrescarFila(std::max(0, fila), 1, 1);
    CalcularTotales();
    EnfocarComandos();
}

void P_Venta_Tecnología::IngresarSerial() {
    if (ms_->CantidadRegistros() <= 0) return;
    // Campo's "-1" for a missing value must not appear as if it were a serial.
    const QString actual = Campo(ms_, QStringLiteral("Nota"));
    const auto r = plataforma::InputBox(QStringLiteral("Ingrese la observación del producto"), QStringLiteral("Compras"),
                                        actual == QLatin1String("-1") ? QString() : actual);
    // Cancel keeps the serial as it was.
    if (!r) return;
    const int fila = ms_->MS()->Fila();
    // The serial is kept in the line's Nota column. Accepting an empty text clears it. The totals
    // are left alone, since no amount depends on it.
    ms_->Save_Fields(QStringLiteral("Nota"), Valor(*r));
    ms_->RefrescarFila(std::max(0, fila), 1, 1);
}

void P_Venta_Tecnología::DobleClickCaja(int índice) {
    // Box 10 toggles between two lists: 1 becomes 0 and any other value becomes 1. Box 12 chooses
    // the seller, and a double click on any other box, whatever it shows, leads to choosing the
    // client.
    if (índice == 10) {
        txt_[10]->LlenarDatos(Valor(ValorCaja(10) == Decimal(1) ? 0 : 1), 0, 1);
    } else if (índice == 12) {
        const auto r = baseria::AbrirPorNombre(QStringLiteral("SeleccionarDelivery"));
        txt_[12]->LlenarDatos(Valor(r.value_or(QStringLiteral("0"))), 0, 1);
    } else {
        const QString actual = txt_[3]->Text().Texto();
        // If the opener gives no result the current client is used, which makes the comparison
        // below fail and leaves the header untouched.
        const QString r = baseria::AbrirPorNombre(QStringLiteral("SubClienteDocumento"), {actual}).value_or(actual).trimmed();
        if (r != actual && r.toLongLong() > 0 &&
            comun::ExisteFila(QStringLiteral("Contactos"), QStringLiteral("IdContacto = ?"), {r.toLongLong()}).value_or(false)) {
            txt_[3]->LlenarDatos(Valor(r), 0, 1);
            // Read after the client box has taken the new id, so that the phone is the new
            // client's.
            const QString campos = txt_[3]->CamposValores();
            if (!campos.isEmpty() && campos != QLatin1String("-1"))
                txt_[9]->LlenarDatos(Valor(comun::Campo_MT(campos, 3, QStringLiteral("|"))), 0, 1);
        }
    }
}

void P_Venta_Tecnología::AbrirFacturaBuscada(const QString& IdFactura) {
    PantallaVentaTeclado::AbrirFacturaBuscada(IdFactura);
    // The base class does the loading; a swEditar_ other than 1 means no invoice is open for
    // editing, and the tool bar stays as it is.
    if (swEditar_ != 1) return;
    barra_->MostraOcultarBoton(2, 1);
    // The numbers are Operación's cases. Saving, price, serial, line deletion and voiding get one
    // setting, while new document (2) and serial search (8) get the other.
    for (int i : {3, 5, 6, 7, 9}) barra_->MostraOcultarBoton(i, 0);
    barra_->MostraOcultarBoton(8, 1);
}

// --- Saving ---

void P_Venta_Tecnología::GrabarDocumento() {
    // With no document there is nothing to save, and the button simply clears the screen.
    if (idDocumento_ == QLatin1String("0")) {
        Reiniciar();
        return;
    }
    if (plataforma::MsgBox(QStringLiteral("Desea grabar e imprimir el documento actual?"), plataforma::SíNo,
                           QStringLiteral("Grabar documento")) != plataforma::Sí) {
        Reiniciar();
        return;
    }
    // The pending lines and then the header are written before the document is closed, because
    // CerrarDocumentoNegocio gets the document's id and not the contents of the screen.
    ms_->GrabarRegistros();
    GrabarEncabezadoNegocio(*this, tablaDatos_, campoPrincipal_, idDocumento_);
    // Just a notice, from the seventh line on; saving continues.
    if (ms_->CantidadRegistros() > 6)
        plataforma::MsgBox(QStringLiteral("Este documento requiere un tamaño de página completa"), plataforma::Información,
                           QStringLiteral("Imprimir"));
    const bool factura = tipoDocumento_ == 1 || tipoDocumento_ == 2;
    if (factura) {
        // The payment comes first and posts the invoice with its receipts in
        // its own transaction; printing follows only a paid invoice.
        if (!CerrarDocumentoNegocio(tipoDocumento_, idDocumento_, txt_[3]->Text().Texto(), 0, swEditar_, idCierre_)) {
            // The payment was not completed, so the document stays on screen with its id and
            // switches unchanged and the user can try again.
            LlenarLineas();
            EnfocarComandos();
            return;
        }
        comun::EjecutarSQL(QStringLiteral("UPDATE Facturas SET SwRegistrar = 1 WHERE IdFactura = ?"),
                           {idDocumento_.toLongLong()});
        // The entry supplies the number of copies, the print format and the title. It is used
        // directly, so kinds 1 and 2 must both have one.
        const TipoNegocio* t = TipoDeNegocio(tipoDocumento_);
        for (int i = 0; i < t->copias; ++i)
            ImprimirFormato(QString::number(t->formato), idDocumento_,
                            QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")), t->títuloImpresión, 0);
    } else {
        // Other kinds pass 1 where invoices pass 0, and nothing is printed here.
        CerrarDocumentoNegocio(tipoDocumento_, idDocumento_, txt_[3]->Text().Texto(), 1, swEditar_, idCierre_);
    }
    Reiniciar();
}

// Adds the focus to the base reset, so the next code can be typed at once after saving, voiding or
// discarding.
void P_Venta_Tecnología::Reiniciar() {
    PantallaVentaTeclado::Reiniciar();
    EnfocarComandos();
}

// --- Tool bar and functions ---

void P_Venta_Tecnología::Operación(int índice) {
    switch (índice) {
    case 0:
        // The window closes only when no document is being created or edited.
        if (swNuevo_ == 0 && swEditar_ == 0) {
            close();
        } else {
            plataforma::MsgBox(QStringLiteral("No puede salir porque actualmente se está editando un documento,"),
                               plataforma::Información, QStringLiteral("Salir"));
        }
        break;
    case 1:
        fondo0_->show();
        // AlFrente changes which widgets stand in front, so the panel has to be raised each time
        // it is shown.
        fondo0_->raise();
        break;
    case 2: Nuevo(); break;
    case 3: GrabarDocumento(); break;
    case 4:
        // A document created on this screen must be deleted before the screen forgets its id; if
        // that fails the screen keeps it. One opened for editing is merely taken off the screen.
        if (swNuevo_ == 1 && !BorrarDocumentoNuevo(tipoDocumento_, idDocumento_)) break;
        Reiniciar();
        break;
    case 5: CambiarLinea(); break;
    case 6: IngresarSerial(); break;
    case 7:
        if (ms_->CantidadRegistros() > 0 && ms_->Registros()) {
            // Uses the grid's selected row, or the record set's position when none is selected.
            // The reload that follows renumbers the items and updates the totals.
            const int fila = ms_->MS()->Fila() >= 0 ? ms_->MS()->Fila() : ms_->Registros()->Posición();
            BorrarLíneaNegocio(*ms_, fila, QStringLiteral("¿Está seguro de borrar la línea?"));
            LlenarLineas();
        }
        break;
    case 8: baseria::AbrirPorNombre(QStringLiteral("SerialProductosBuscar")); break;
    case 9:
        // Voiding needs an existing document open for editing, two confirmations and a reason that
        // was not cancelled. Whatever the answers, the screen is reset afterwards.
        if (swEditar_ == 1 &&
            plataforma::MsgBox(QStringLiteral("Desea anular el documento en pantalla?"), plataforma::SíNo,
                               QStringLiteral("Anular documento")) == plataforma::Sí &&
            plataforma::MsgBox(QStringLiteral("Si anula el documento también se anulan los pagos realizados a este. "
                                              "¿Desea continuar?"),
                               plataforma::SíNo, QStringLiteral("Anular")) == plataforma::Sí) {
            const auto motivo =
                plataforma::InputBox(QStringLiteral("Ingrese el motivo de anulación"), QStringLiteral("Anular factura"));
            if (motivo) AnularDocumentoNegocio(idDocumento_, *motivo);
        }
        Reiniciar();
        break;
    case 10: showMinimized(); break;
    default: break;
    }
}

void P_Venta_Tecnología::SubMenu(int índice) {
    // Function 10 leaves the panel open after its message. The others hide it first, so that it
    // does not cover the screen they open, and 11 does no more than that.
    if (índice == 10) {
        plataforma::MsgBox(QStringLiteral("Función no disponible en este formato"), plataforma::Información,
                           QStringLiteral("Agregar mesa"));
    } else {
        fondo0_->hide();
        if (índice != 11 &&
            !baseria::AbrirPorNombre(QStringLiteral("EjecutarFunciónMenú"), {QString::number(índice), Globales().idCierre}))
            plataforma::MsgBox(QStringLiteral("Función no disponible"), plataforma::Información, NombreAplicaciónVendora);
    }
    txtComandos_->setFocus();
}

void P_Venta_Tecnología::Distribuir() {
    PantallaVentaTeclado::Distribuir();
    // A resize can arrive before the constructor has built the panel; the base layout is then
    // enough.
    if (!fondo0_) return;
    const auto X = [](double t) { return TwipsAPíxelesX(t); };
    const auto Y = [](double t) { return TwipsAPíxelesY(t); };
    const int w = width();
    const int y0 = Y(980), y1 = Y(1200), alto = Y(300);
    // Five equal columns in the width left after the margins. If 1000 pixels remain, column k
    // starts 200 * k after the left margin, and each box is narrower than its column by X(60),
    // which makes the gap.
    const int col = (w - X(240)) / 5;
    // Box indexes in the order of the labels: client, date, phone, price list, seller.
    const int cajas[5] = {3, 1, 9, 10, 12};
    for (int k = 0; k < 5; ++k) {
        lblCampos_[std::size_t(k)]->setGeometry(X(60) + k * col, y0, col - X(60), Y(220));
        txt_[std::size_t(cajas[k])]->setGeometry(X(60) + k * col, y1, col - X(60), alto);
    }
    // Placed below the row of boxes, which ends at 1200 + 300 = 1500 twips.
    txt_[4]->setGeometry(X(60), Y(1560), X(2200), Y(300));
    // Keeps the panel against the right edge. In a window narrower than the panel it starts at x =
    // 0, so its left column stays reachable.
    fondo0_->move(std::max(0, w - fondo0_->width() - X(20)), Y(410));
}

}  // namespace vendora::ventas
