/*
 * Records the serials of one document line, each with its IMEI and warehouse, in
 * ProductosSeriales. Abrir takes from the line's kind the column that ties serials to the line and
 * whether entry or exit rules apply. A serial arrives typed, when leaving a box runs SalirSerial,
 * the rules and AgregarRegistro, or from a spreadsheet through ImportarRegistros. Both ways check
 * it against the line's own rows and against the stock in ProductosSerialesBodegas. Rows are
 * written at once, so closing the window only reports how many the grid holds.
 */
#include "baseria/documentos/sub_producto_ingresar_serial.h"

#include "baseria/documentos/libro_xlsx.h"

#include "baseria/formularios/llenar_formularios.h"
#include "baseria/formularios/modal.h"
#include "comun/bdatos_funciones.h"
#include "comun/conexion_compartida.h"
#include "comun/funciones_standar.h"
#include "lustrin/fuentes.h"
#include "plataforma/dialogos.h"
#include "telarin/barras/barrt.h"
#include "telarin/botones/boton2014.h"
#include "telarin/botones/checkbox.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QDesktopServices>
#include <QEvent>
#include <QComboBox>
#include <QUrl>
#include <QKeyEvent>
#include <QLabel>

namespace baseria {

using plataforma::Valor;
using plataforma::Valores;

namespace {

// What a kind of line changes in the form. columna is the ProductosSeriales column holding the
// line's id, and swInventario the sign stored with each serial. dirección "1" selects the entry
// rules, anything else the exit rules. conProducto adds the product to the search for a repeated
// serial, and bodegaEditable unlocks the warehouse box.
struct ClaseSerial {
    const char* columna;
    const char* swInventario;
    const char* dirección;
    bool conProducto;
    bool bodegaEditable;
};

// Kinds 1 to 9 of document lines.
const ClaseSerial kClases[] = {
    {"IdFacturaDetalle", "-1", "-1", true, false},   {"IdDetalleCompra", "1", "1", false, true},
    {"IdNotaDébitoDetalle", "1", "1", true, false},  {"IdNotasCrédito", "-1", "-1", true, false},
    {"IdCajaMenor", "1", "1", false, true},          {"IdAjusteProductos", "1", "1", false, false},
    {"IdOtrasSalidas", "-1", "-1", false, false},    {"IdOtrosIngresos", "1", "1", false, false},
    {"IdAveriaDetalle", "-1", "-1", false, false},
};

// The IMEI is kept in the column Email_1, here and in both inserts. The Id column must stay in the
// list's data because Operación reads it to know which row to delete.
const QString kColumnasSeriales = QStringLiteral(
    "%|Id|700|2|1|0||||0|1|0||;Serial|SERIAL|3000|2|0|0||||0|1|0||;Email_1|IMEI|3180|0|0|0||||0|0|0||;"
    "IdBodega|BODEGA|4000|0|0|2|PuntoVentaSalones|Id,NombreSalon||0|0|0||SwBodega='1';");

// Serials pass through here before they are looked up or stored, typed or imported; a serial
// compared in one form and saved in another would escape the check for repeats.
QString NormalizarSerial(const QString& t) { return comun::ConvertirCaracter(t, QStringLiteral("'"), QStringLiteral("-")); }

void MensajeSerial(const char* texto, int icono, const char* título) {
    plataforma::MsgBox(QString::fromUtf8(texto), icono, QString::fromUtf8(título));
}

// The three warnings answer different questions: D, the serial is already on this line; E, it is
// in stock through another movement; P, it is known under another product. The order in which the
// rules show them depends on the kind.
void MensajeD() { MensajeSerial("Este número de serie ya esta registrado en este documento", plataforma::Información, "Agregar serial"); }
void MensajeE() { MensajeSerial("Este número de serie reporta existencia con otro movimiento", plataforma::Información, "Agregar serial"); }
void MensajeP() { MensajeSerial("Este serial ya habia sido registrado con otro producto", plataforma::Crítico, "Orbelia"); }

QLabel* RótuloSerial(QWidget* padre, const QString& texto, double x, double y, double ancho) {
    auto* l = new QLabel(texto, padre);
    l->setFont(lustrin::Fuente(QStringLiteral("Arial"), 8, true));
    UbicarTwips(l, x, y, ancho, 240);
    return l;
}

}  // namespace

SubProductoIngresarSerial::SubProductoIngresarSerial(QWidget* padre) : SubFormulario(padre) {
    FijarTamañoTwips(11475, 8130);
    FijarFondo(QColor(0xC0, 0xC0, 0xC0));
    CrearMarco();
    // The position of each button is the number Operación receives: 0 and 1 close, 2 deletes one
    // serial, 3 deletes them all and 4 opens the import panel.
    CrearBarrT(QStringLiteral("SERIALES DEL PRODUCTO"),
               QStringLiteral("0|0|0|0|0;|||Borrar Todos|Importar seriales;||||"),
               {IconoBarra::Salir, IconoBarra::Grabar, IconoBarra::BorrarDetalle, IconoBarra::Borrar, IconoBarra::Agregar});
    // Deleting one serial (a struck-out row) and deleting them all (a bar) look different.
    RótuloSerial(this, QStringLiteral("Seriales"), 240, 660, 3000);
    RótuloSerial(this, QStringLiteral("Imei"), 3360, 660, 3000);
    RótuloSerial(this, QStringLiteral("Bodega"), 6480, 660, 3000);
    RótuloSerial(this, QStringLiteral("Cantidad"), 9720, 660, 1500);
    for (int i = 0; i < 2; ++i) {
        // Created directly and not with CrearTxt, so Txt[0] is the warehouse box. TxtSerial[0]
        // takes the serial and TxtSerial[1] the IMEI.
        auto* t = new telarin::TextBox(this);
        UbicarTwips(t, 240 + i * 3120, 900, 3000, 330);
        // The filter watches the inner editor, because that is the object eventFilter compares
        // with when the focus leaves.
        t->CampoTexto()->installEventFilter(this);
        TxtSerial.push_back(t);
    }
    telarin::TextBox* bodega = CrearTxt(QStringLiteral("IdBodega"), 6480, 900, 3120, 330);
    bodega->setApariencia(telarin::TextBox::ComboBox);
    bodega->setRowSource(QStringLiteral("PuntoVentaSalones"));
    bodega->setListField(QStringLiteral("Id,NombreSalon"));
    bodega->setFiltroCombo(QStringLiteral("SwBodega='1'"));
    TxtCantidad = new telarin::TextBox(this);
    TxtCantidad->setFormatoTexto(1);
    TxtCantidad->setAlignment(telarin::TextBox::Derecho);
    // The count is read from the grid after each change, so it is not for typing.
    TxtCantidad->setLocked(true);
    UbicarTwips(TxtCantidad, 9720, 900, 1500, 330);
    SwInvent = new telarin::CheckBox(this);
    SwInvent->setCaption(QStringLiteral("Registrar ingreso"));
    UbicarTwips(SwInvent, 240, 1320, 3000, 300);
    // Abrir shows it for kind 6 alone, the kind whose direction the user can change.
    SwInvent->hide();
    QObject::connect(SwInvent, &telarin::CheckBox::Click, this, [this] { CambiarRegistrarIngreso(); });

    MS = new telarin::GridEditable(this);
    UbicarTwips(MS, 240, 1740, 11000, 6200);
    MS->setConexionTabla(QStringLiteral("ProductosSeriales"));
    MS->setLockGrid(1);
    MS->GuardarPropiedades(kColumnasSeriales);
    // Column 0 is a running number and not data: row 0 shows 1, row 1 shows 2.
    QObject::connect(MS, &telarin::GridEditable::ActualizarCelda, this,
                     [this](int fila) { MS->GrabarCelda(fila, 0, QString::number(fila + 1)); });
    CrearPanelImportar();
}

// The panel covers the entry row: it starts at 600 and is 1140 high, so it ends at 1740, where the
// grid begins. Its background is filled so that the boxes underneath do not show through. The
// controls are its children and are shown and hidden with it.
void SubProductoIngresarSerial::CrearPanelImportar() {
    FondoImportar = new QWidget(this);
    FondoImportar->setAutoFillBackground(true);
    QPalette p = FondoImportar->palette();
    p.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    FondoImportar->setPalette(p);
    UbicarTwips(FondoImportar, 120, 600, 11200, 1140);
    RótuloSerial(FondoImportar, QStringLiteral("Concepto"), 120, 0, 3600);
    RótuloSerial(FondoImportar, QStringLiteral("Bodega"), 3840, 0, 2600);
    RótuloSerial(FondoImportar, QStringLiteral("Nombre del archivo"), 120, 580, 4800);
    RótuloSerial(FondoImportar, QStringLiteral("Nombre de la Hoja"), 6480, 580, 2600);
    TxtProductoImportar = new telarin::TextBox(FondoImportar);
    TxtProductoImportar->setApariencia(telarin::TextBox::ComboBox);
    TxtProductoImportar->setRowSource(QStringLiteral("Productos"));
    TxtProductoImportar->setListField(QStringLiteral("IdProducto,NombreProducto"));
    // It only shows which product the serials will go to; ImportarRegistros takes the product from
    // idProducto_.
    TxtProductoImportar->setLocked(true);
    UbicarTwips(TxtProductoImportar, 120, 240, 3600, 330);
    TxtBodegaImportar = new telarin::TextBox(FondoImportar);
    TxtBodegaImportar->setApariencia(telarin::TextBox::ComboBox);
    TxtBodegaImportar->setRowSource(QStringLiteral("PuntoVentaSalones"));
    TxtBodegaImportar->setListField(QStringLiteral("Id,NombreSalon"));
    TxtBodegaImportar->setFiltroCombo(QStringLiteral("SwBodega='1'"));
    UbicarTwips(TxtBodegaImportar, 3840, 240, 2600, 330);
    TxtArchivo = new telarin::TextBox(FondoImportar);
    TxtArchivo->setLocked(true);
    UbicarTwips(TxtArchivo, 120, 800, 5040, 330);
    CmbHojas = new QComboBox(FondoImportar);
    UbicarTwips(CmbHojas, 6480, 800, 2600, 330);
    // The arrays run in parallel, and the index is the number CmdImportar receives: 0 picks the
    // file, 1 imports, 2 goes back. "Volver" sits above "Importar datos" at the same x, 9200.
    const char* textos[] = {"Abrir", "Importar datos", "Volver"};
    const double x[] = {5220, 9200, 9200}, ancho[] = {1140, 1440, 1440};
    const double y[] = {800, 800, 240};
    for (int i = 0; i < 3; ++i) {
        auto* b = new telarin::Boton2014(FondoImportar);
        b->setCaption(QString::fromUtf8(textos[i]));
        UbicarTwips(b, x[i], y[i], ancho[i], 330);
        QObject::connect(b, &telarin::Boton2014::Click, this, [this, i] { CmdImportar(i); });
        Cmd.push_back(b);
    }
    Cmd[2]->setToolTip(QStringLiteral("Volver a los seriales"));
    FondoImportar->hide();
}

// For MostraOcultarBoton a 1 hides the button and a 0 shows it. All five are hidden while the
// panel is open, so no delete or save can be ordered from the bar in between.
void SubProductoIngresarSerial::MostrarImportar(bool mostrar) {
    for (int i = 0; i < 5; ++i) BarrT->MostraOcultarBoton(i, mostrar ? 1 : 0);
    // A locked document keeps its save and delete buttons hidden.
    if (!mostrar && bloqueada_)
        for (int i : {1, 2, 3}) BarrT->MostraOcultarBoton(i, 1);
    if (mostrar) {
        TxtProductoImportar->LlenarDatos(Valor(idProducto_), 0);
        // The import starts with the warehouse of the entry row, and the user may pick another one
        // here without changing that row.
        TxtBodegaImportar->LlenarDatos(Txt[0]->Text(), 0);
        // Brought to the front because the entry boxes are siblings in the same place and could
        // otherwise cover it.
        FondoImportar->raise();
    }
    FondoImportar->setVisible(mostrar);
}

void SubProductoIngresarSerial::CmdImportar(int índice) {
    switch (índice) {
    case 0: {
        const QString ruta = plataforma::Diálogos().AbrirArchivo(QStringLiteral("Importar seriales"), QString(),
                                                                  QStringLiteral("Hoja de calculo (*.xlsx *.xls)"));
        // Cancelling the dialog keeps the file and the sheets chosen before.
        if (ruta.isEmpty()) return;
        TxtArchivo->LlenarDatos(Valor(ruta), 0);
        CmbHojas->clear();
        // A book that cannot be read gives an empty list, and with no sheet chosen the import
        // button then refuses to go on.
        CmbHojas->addItems(LlenarHojas(ruta));
        break;
    }
    case 1: {
        const QString ruta = TxtArchivo->Text().Texto(), hoja = CmbHojas->currentText();
        if (ruta.isEmpty() || hoja.isEmpty()) {
            plataforma::MsgBox(QStringLiteral("Elija el archivo y la hoja que desea importar"), plataforma::Información,
                               QStringLiteral("Importar datos"));
            return;
        }
        // A -1 means the import did not start, so the panel stays open for another file or sheet.
        // Any other result closes it, even 0.
        if (ImportarRegistros(ruta, hoja, TxtBodegaImportar->Text().TextoInvariante()) >= 0) MostrarImportar(false);
        break;
    }
    case 2: MostrarImportar(false); break;
    default: break;
    }
}

QString SubProductoIngresarSerial::Modificar(const QString& idLínea, const QString& idProducto, unsigned char tipo,
                                             const QString& idBodega, const QString& bloqueo) {
    SubProductoIngresarSerial f;
    f.Abrir(idLínea, idProducto, tipo, idBodega, bloqueo);
    MostrarModal(f);
    return f.Resultado();
}

// The kind's settings must be in place before Recargar, which needs columnaLínea_ to build its
// query. A tipo outside 1 to 9 takes nothing from kClases; while columnaLínea_ is empty, loading,
// adding, importing and deleting all serials do nothing.
void SubProductoIngresarSerial::Abrir(const QString& idLínea, const QString& idProducto, unsigned char tipo,
                                      const QString& idBodega, const QString& bloqueo) {
    comun::BorrarSerialesHuerfanos();
    idLínea_ = idLínea;
    idProducto_ = idProducto;
    tipo_ = tipo;
    idBodega_ = idBodega;
    OrganizarSubFormulario(*this);
    SwInvent->hide();
    SwInvent->setValue(0);
    // Locked unless the kind allows a choice; in kClases that is kinds 2 and 5.
    Txt[0]->setLocked(true);
    if (tipo_ >= 1 && tipo_ <= 9) {
        // Kinds count from 1 and the array from 0: tipo 2 reads kClases[1], the IdDetalleCompra
        // row, with direction "1" and an editable warehouse.
        const ClaseSerial& c = kClases[tipo_ - 1];
        columnaLínea_ = QString::fromUtf8(c.columna);
        swInventario_ = QString::fromUtf8(c.swInventario);
        dirección_ = QString::fromUtf8(c.dirección);
        conProducto_ = c.conProducto;
        if (c.bodegaEditable) Txt[0]->setLocked(false);
        if (tipo_ == 6) SwInvent->show();
    }
    Recargar();
    Txt[0]->LlenarDatos(Valor(idBodega_), 0);
    // "1" and " 1.0 " lock the document; an empty text, or one that is not a number, converts to 0
    // and leaves it open.
    bloqueada_ = bloqueo.trimmed().toDouble() == 1;
    for (QWidget* w : {static_cast<QWidget*>(TxtSerial[0]), static_cast<QWidget*>(TxtSerial[1]), static_cast<QWidget*>(Txt[0])})
        w->setVisible(!bloqueada_);
    // Button 0 remains as the way out. Button 4 stays visible too, and Operación answers it with a
    // message when the document is locked.
    for (int i : {1, 2, 3}) BarrT->MostraOcultarBoton(i, bloqueada_ ? 1 : 0);
}

// The values are pushed in the order of the question marks in the text. A caller that appends a
// condition must therefore push its own value after this call, as DentroDelRegistro does with the
// serial.
QString SubProductoIngresarSerial::CondiciónLínea(Valores& valores) const {
    QString c = columnaLínea_ + QStringLiteral(" = ?");
    valores.push_back(idLínea_);
    if (conProducto_) {
        c += QStringLiteral(" AND IdProducto = ?");
        valores.push_back(idProducto_);
    }
    return c;
}

// Reads by the line alone, without the product, so the grid can hold more rows than CondiciónLínea
// would match. The count box is refreshed here as well, to keep it in step with the grid.
void SubProductoIngresarSerial::Recargar() {
    if (columnaLínea_.isEmpty()) return;
    // The column is the program's own; the line id is bound.
    MS->LlenarGrid(QStringLiteral("SELECT * FROM ProductosSeriales WHERE %1 = ? ORDER BY Id").arg(columnaLínea_),
                   {idLínea_.trimmed().toLongLong()});
    TxtCantidad->LlenarDatos(Valor(MS->CantidadRegistros()), 0);
}

// Anything but a positive Id counts as not recorded. For kinds with conProducto, the same serial
// under another product of the line is not taken for a repeat.
bool SubProductoIngresarSerial::DentroDelRegistro(const QString& s) const {
    if (s.isEmpty() || columnaLínea_.isEmpty()) return false;
    Valores v;
    const QString c = CondiciónLínea(v) + QStringLiteral(" AND Serial = ?");
    v.push_back(s);
    return comun::BuscarCampo(QStringLiteral("Id"), QStringLiteral("ProductosSeriales"), c, v).toLongLong() > 0;
}

// Asks only for units with Existencia = 1: a serial that came in and went out again is not in
// stock and may enter once more.
bool SubProductoIngresarSerial::EnExistencia(const QString& s) const {
    return !s.isEmpty() && comun::BuscarCampo(QStringLiteral("IdProducto"), QStringLiteral("ProductosSerialesBodegas"),
                                              QStringLiteral("Serial = ? AND Existencia = 1"), {s})
                                   .toDouble() > 0;
}

// Unlike EnExistencia, this does not look at Existencia, so a unit of another product counts even
// after it has left the stock.
bool SubProductoIngresarSerial::DeOtroProducto(const QString& s) const {
    return !s.isEmpty() && comun::BuscarCampo(QStringLiteral("IdProducto"), QStringLiteral("ProductosSerialesBodegas"),
                                              QStringLiteral("Serial = ? AND IdProducto <> ?"), {s, idProducto_})
                                   .toDouble() > 0;
}

// Answers "product|IMEI", or "-1" when the serial is unknown. Despite the name there is no
// condition on Existencia, so units that already left are found too.
QString SubProductoIngresarSerial::BuscarEnExistencias(const QString& s) const {
    return comun::BuscarCampos(QStringLiteral("IdProducto,Imei"), QStringLiteral("ProductosSerialesBodegas"),
                               QStringLiteral("Serial = ?"), {s});
}

void SubProductoIngresarSerial::Enfocar(int índice) { TxtSerial[std::size_t(índice)]->setFocus(); }

// Runs each time the focus leaves a box, so it must do nothing when there is nothing to process: a
// locked document, or a text of one character or none.
void SubProductoIngresarSerial::SalirSerial(int índice) {
    if (bloqueada_ || índice < 0 || índice > 1) return;
    if (TxtSerial[std::size_t(índice)]->Text().Texto().size() <= 1) return;
    // Only the number 1 means entry. The "-1" of kClases and a "0" from SwInvent both lead to the
    // exit rules.
    if (dirección_.toDouble() == 1) ReglasIngreso(índice);
    else ReglasSalida(índice);
}

// Leaving the IMEI box (1) tries to add the row with what both boxes hold. Leaving the serial box
// (0) first looks the serial up: a known unit is added at once with its stored IMEI, and an
// unknown one sends the user to the IMEI box.
void SubProductoIngresarSerial::ReglasIngreso(int índice) {
    const QString s = NormalizarSerial(TxtSerial[0]->Text().Texto());
    const QString bodega = Txt[0]->Text().TextoInvariante();
    if (índice == 1) {
        if (tipo_ == 2 || tipo_ == 3 || tipo_ == 5 || tipo_ == 6 || tipo_ == 8)
            AgregarRegistro(TxtSerial[0]->Text().Texto(), TxtSerial[1]->Text().Texto(), bodega);
        return;
    }
    if (s.isEmpty()) return;
    const bool d = DentroDelRegistro(s);
    // Kind 2 only warns at this point, with the first message that applies, and always goes on to
    // the IMEI. The row is added when that box is left, where AgregarRegistro still refuses a
    // serial already on the line.
    if (tipo_ == 2) {
        if (d) MensajeD();
        else if (EnExistencia(s)) MensajeE();
        else if (DeOtroProducto(s)) MensajeP();
        Enfocar(1);
        return;
    }
    if (tipo_ != 3 && tipo_ != 5 && tipo_ != 6 && tipo_ != 8) return;
    // Calling AgregarRegistro with empty texts writes nothing: it shows the missing-information
    // message and returns. The refusals below use it for that message.
    const auto rechazar = [&] { AgregarRegistro(QString(), QString(), bodega); };
    if (d) {
        if (tipo_ == 3 || tipo_ == 8) { MensajeD(); rechazar(); }
        else if (tipo_ == 5) { rechazar(); LimpiarDatos(); }
        else { MensajeD(); MensajeP(); }
        return;
    }
    // Kind 6 skips this test, so a serial that is in stock goes on to the look-up below and can be
    // added.
    if (tipo_ != 6 && EnExistencia(s)) {
        if (tipo_ == 3) { MensajeE(); rechazar(); }
        else { rechazar(); MensajeE(); }
        return;
    }
    const QString l = BuscarEnExistencias(s);
    // The serial has never been in stock, so no IMEI is known for it and the user has to type it.
    if (l == QLatin1String("-1")) {
        Enfocar(1);
        return;
    }
    const QString producto = comun::Campo_MT(l, 0, QStringLiteral("|")), imei = comun::Campo_MT(l, 1, QStringLiteral("|"));
    // Compared as numbers, so a difference in how the two ids are written, such as "15" and
    // "15.0", does not make them different products.
    if (producto.toDouble() == idProducto_.toDouble()) {
        AgregarRegistro(s, imei, bodega);
    } else if (tipo_ == 6 || tipo_ == 8) {
        // A serial known under another product is still added to this line; the message is a
        // warning. Kinds 6 and 8 see it before the row is added, kinds 3 and 5 after.
        MensajeP();
        AgregarRegistro(s, imei, bodega);
    } else {
        AgregarRegistro(s, imei, bodega);
        MensajeP();
    }
}

// An exit can only take a unit that is in stock, so the serial is enough: its IMEI and warehouse
// come from the stock row and leaving the IMEI box does nothing.
void SubProductoIngresarSerial::ReglasSalida(int índice) {
    if (índice != 0) return;
    const QString s = NormalizarSerial(TxtSerial[0]->Text().Texto());
    const QString r = comun::BuscarCampos(QStringLiteral("IdProducto,Imei,IdBodega"), QStringLiteral("ProductosSerialesBodegas"),
                                          QStringLiteral("Serial = ? AND Existencia = 1"), {s});
    if (r == QLatin1String("-1")) {
        MensajeSerial("No reporta un producto con este número de serie y existencia", plataforma::Información, "Validar seriales");
        return;
    }
    // For a line of product 15, the answer "15|3569|2" adds the serial with IMEI 3569 out of
    // warehouse 2. With "18|3569|2" the products differ, so only the message is shown.
    if (comun::Campo_MT(r, 0, QStringLiteral("|")).toDouble() == idProducto_.toDouble()) {
        AgregarRegistro(s, comun::Campo_MT(r, 1, QStringLiteral("|")), comun::Campo_MT(r, 2, QStringLiteral("|")));
        return;
    }
    MensajeSerial("La información del serial no concuerda con el tipo de producto que esta vendiendo", plataforma::Información,
            "Orbelia");
}

// The last step for every typed serial. It needs both the serial and the IMEI, and it repeats the
// check for duplicates because not all callers have made it: leaving the IMEI box comes straight
// here.
void SubProductoIngresarSerial::AgregarRegistro(const QString& serial, const QString& imei, const QString& bodega) {
    if (serial.isEmpty() || imei.isEmpty()) {
        plataforma::MsgBox(QStringLiteral("Falta información para grabar el registro"), plataforma::SíNo,
                           QStringLiteral("Validar Serial"));
        return;
    }
    if (columnaLínea_.isEmpty()) return;
    const QString s = NormalizarSerial(serial), i = NormalizarSerial(imei);
    // One serial is recorded once on a line, whatever the rules that led here.
    if (DentroDelRegistro(s)) {
        MensajeD();
        return;
    }
    // Only the column name goes into the text, and it comes from kClases; the values are bound.
    // The product written is the line's, also when the stock has the serial under another one.
    const QString sql = QStringLiteral("INSERT INTO ProductosSeriales (SwInventario, %1, IdProducto, Serial, Email_1, IdBodega) "
                                       "VALUES (?, ?, ?, ?, ?, ?)")
                            .arg(columnaLínea_);
    if (comun::EjecutarSQL(sql, {swInventario_.toInt(), idLínea_.trimmed().toLongLong(), idProducto_.trimmed().toLongLong(),
                                 s, i, bodega.trimmed().toLongLong()}) != 0)
        return;  // the database's message was shown
    MS->ActualizarRegistro(QString());
    TxtCantidad->LlenarDatos(Valor(MS->CantidadRegistros()), 0);
    // Reached only after a row was written. After a refusal or a database error this is not
    // called, so the typed text is still there to correct.
    LimpiarDatos();
}

// Moving the focus can itself queue a call to SalirSerial; it finds the boxes empty and returns,
// so clearing does not start the rules again.
void SubProductoIngresarSerial::LimpiarDatos() {
    TxtSerial[0]->LlenarDatos(Valor(QString()), 0);
    TxtSerial[1]->LlenarDatos(Valor(QString()), 0);
    Enfocar(0);
}

// Switches typed serials, and the import, between entry and exit rules from here on; rows already
// added are not touched. Other kinds keep the direction kClases gave them.
void SubProductoIngresarSerial::CambiarRegistrarIngreso() {
    if (tipo_ == 6) dirección_ = QString::number(SwInvent->Value());
}

void SubProductoIngresarSerial::Operación(int índice) {
    switch (índice) {
    // Each serial was written when it was added, so leaving and saving do the same: hand back the
    // number of rows in the grid and close.
    case 0:
    case 1:
        resultado_ = QString::number(MS->CantidadRegistros());
        Cerrar();
        break;
    case 2: {
        // The lock is checked again here and does not depend on the button being hidden.
        if (bloqueada_) return;
        const QString id = MS->Fields(QStringLiteral("Id"));
        // "-1" instead of an Id means there is no row to delete.
        if (id == QLatin1String("-1")) return;
        comun::EjecutarSQL(QStringLiteral("DELETE FROM ProductosSeriales WHERE Id = ?"), {id.toLongLong()});
        Recargar();
        break;
    }
    case 3: {
        if (bloqueada_ || columnaLínea_.isEmpty()) return;
        if (plataforma::MsgBox(QStringLiteral("Se van a borrar todos los registros de los seriales desea continuar?"),
                               plataforma::SíNo, QStringLiteral("Orbelia")) != plataforma::Sí)
            return;
        // Both questions need a yes before anything is deleted, since this window has no way to
        // bring the rows back.
        if (plataforma::MsgBox(QStringLiteral("Esta seguro?"), plataforma::SíNo, QStringLiteral("Orbelia")) != plataforma::Sí)
            return;
        // The serials the grid shows: those of this line, in one statement.
        comun::EjecutarSQL(QStringLiteral("DELETE FROM ProductosSeriales WHERE %1 = ?").arg(columnaLínea_),
                           {idLínea_.trimmed().toLongLong()});
        Recargar();
        break;
    }
    case 4:
        // The import writes serials: a locked document takes none.
        if (bloqueada_) {
            plataforma::MsgBox(QStringLiteral("El documento está bloqueado: no se pueden importar seriales"),
                               plataforma::Información, QStringLiteral("Importar datos"));
            return;
        }
        MostrarImportar(true);
        break;
    default: break;
    }
}

// A replaceable function object: assigning another one changes what happens to the marked book
// without touching ImportarRegistros. By default the desktop opens it with the program set for
// that kind of file.
std::function<void(const QString&)> SubProductoIngresarSerial::AbrirLibro = [](const QString& ruta) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(ruta));
};

// A read error ends here as a message and an empty list, so CmdImportar needs no handling of its
// own.
QStringList SubProductoIngresarSerial::LlenarHojas(const QString& ruta) {
    try {
        return LibroXlsx::Abrir(ruta).Hojas();
    } catch (const ErrorLibro& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Exclamación, QStringLiteral("Importar datos"));
        return {};
    }
}

// Takes serials from column 1 and IMEIs from column 2 of the sheet. A row that breaks a rule gets
// its reason in column 3 and is passed over, and the rest goes on. Returns -1 without touching the
// table when the document is locked, the kind is unknown or the book cannot be read.
int SubProductoIngresarSerial::ImportarRegistros(const QString& ruta, const QString& hoja, const QString& bodega) {
    if (bloqueada_ || columnaLínea_.isEmpty()) return -1;
    HojaLibro datos;
    try {
        datos = LibroXlsx::Abrir(ruta).LeerHoja(hoja);
    } catch (const ErrorLibro& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Exclamación, QStringLiteral("Importar datos"));
        return -1;
    }
    const bool salida = dirección_.toDouble() != 1;
    // Row 1 is not read; the data starts at row 2.
    int fila = 2, marcas = 0;
    // The first row with both cells empty ends the data, so rows below a gap are not reached. With
    // rows 2 to 6 filled, the loop stops at fila 7.
    for (; !datos.Celda(fila, 1).isEmpty() || !datos.Celda(fila, 2).isEmpty(); ++fila) {
        const QString s = NormalizarSerial(datos.Celda(fila, 1).trimmed()), imei = NormalizarSerial(datos.Celda(fila, 2).trimmed());
        // A row with an IMEI and no serial is passed over without a mark, and the reading
        // continues with the next one.
        if (s.isEmpty()) continue;
        QString marca;
        const QString existencia = comun::BuscarCampos(QStringLiteral("IdProducto,Imei,IdBodega"), QStringLiteral("ProductosSerialesBodegas"),
                                                       QStringLiteral("Serial = ? AND Existencia = 1"), {s});
        // From "15|3569|2" the product is 15. On a line of product 15 both flags are true; on one
        // of product 18 only enExistencia is.
        const bool enExistencia = existencia != QLatin1String("-1") && comun::Campo_MT(existencia, 0, QStringLiteral("|")).toDouble() > 0;
        const bool mismoProducto = enExistencia && comun::Campo_MT(existencia, 0, QStringLiteral("|")).toDouble() == idProducto_.toDouble();
        // The first reason that applies is the one written. Rows are inserted as the loop goes, so
        // a serial repeated further down the sheet is found here on its second appearance. An
        // entry passes only when the serial is not in stock, an exit only when it is there under
        // the line's product.
        if (DentroDelRegistro(s)) marca = QStringLiteral("El serial ya esta reportado dentro del mismo movimiento");
        else if (salida && !enExistencia) marca = QStringLiteral("No reporta un producto con este número de serie y existencia");
        else if (enExistencia && !mismoProducto) marca = QStringLiteral("Este serial ya habia sido registrado con otro producto");
        else if (!salida && enExistencia) marca = QStringLiteral("Este número de serie reporta existencia con otro movimiento");
        if (!marca.isEmpty()) {
            datos.Fijar(fila, 3, marca);
            ++marcas;
            continue;
        }
        const QString sql = QStringLiteral("INSERT INTO ProductosSeriales (SwInventario, %1, IdProducto, Serial, Email_1, IdBodega) "
                                           "VALUES (?, ?, ?, ?, ?, ?)")
                                .arg(columnaLínea_);
        // An exit takes the unit out of where the stock has it, under the IMEI
        // it entered with, as a typed serial does; an entry goes to the box's
        // warehouse with the sheet's IMEI.
        const QString imeiGuardado = salida ? comun::Campo_MT(existencia, 1, QStringLiteral("|")) : imei;
        const QString bodegaGuardada = salida ? comun::Campo_MT(existencia, 2, QStringLiteral("|")) : bodega;
        // A refused insert stops the import with the database's message.
        if (comun::EjecutarSQL(sql, {swInventario_.toInt(), idLínea_.trimmed().toLongLong(), idProducto_.trimmed().toLongLong(), s,
                                     imeiGuardado, bodegaGuardada.trimmed().toLongLong()}) != 0)
            break;
    }
    // The inserts went straight to the table, so the grid and the count are read again once, after
    // the loop.
    Recargar();
    // A book is written only when some row was marked. Failing to write or open it gives a message
    // but does not undo the rows already imported.
    if (marcas > 0) {
        const QString marcado = RutaLibroMarcado(ruta);
        try {
            EscribirLibroMarcado(marcado, datos);
            AbrirLibro(marcado);
        } catch (const ErrorLibro& e) {
            plataforma::MsgBox(e.Mensaje(), plataforma::Exclamación, QStringLiteral("Importar datos"));
        }
    }
    plataforma::MsgBox(QStringLiteral("En total se importaron %1").arg(fila - 2), plataforma::Información,
                       QStringLiteral("Importar datos"));
    return fila - 2;
}

// Leaving either box queues SalirSerial for it. The event itself goes on to the base class, so the
// box still does its own work on losing the focus. Because the call is tied to this form, Qt drops
// it if the form is destroyed first.
bool SubProductoIngresarSerial::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::FocusOut)
        for (int i = 0; i < 2; ++i)
            if (objeto == TxtSerial[std::size_t(i)]->CampoTexto())
                // After the box has taken its typed value.
                QMetaObject::invokeMethod(this, [this, i] { SalirSerial(i); }, Qt::QueuedConnection);
    return SubFormulario::eventFilter(objeto, evento);
}

void SubProductoIngresarSerial::keyPressEvent(QKeyEvent* e) {
    // Escape empties the two boxes and stops here; it is not passed to the base class, so it
    // cannot close the window from there.
    if (e->key() == Qt::Key_Escape) {
        LimpiarDatos();
        return;
    }
    // F10 does the same as button 1, also on a locked document where that button is hidden; it
    // writes nothing, so the lock does not matter.
    if (e->key() == Qt::Key_F10) {
        Operación(1);
        return;
    }
    SubFormulario::keyPressEvent(e);
}

// accept() ends the modal loop started by Modificar, which then reads Resultado(); resultado_ must
// be set before this is called, as Operación does.
void SubProductoIngresarSerial::Cerrar() {
    cerrada_ = true;
    accept();
}

}  // namespace baseria
