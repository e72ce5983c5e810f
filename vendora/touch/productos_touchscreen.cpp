/*
 * Shows the products of each department as a grid of buttons and reports the presses.
 * ProductosTouchscreen holds one LstProductos page per department index, all stacked at the same
 * place, and raises the current one. CrearDepartamento makes or reuses a page and has LlenarLista
 * read its products; a press on a button goes through Presionar, whose signal the pad passes on as
 * its own. In a page, cmd_ and geometría_ run in parallel: entry i of each belongs to the same
 * button, with its rectangle in layout units.
 */
#include "vendora/touch/productos_touchscreen.h"

#include "comun/bdatos_funciones.h"
#include "plataforma/dialogos.h"
#include "telarin/botones/boton2014.h"
#include "telarin/imagen/c32bppdib.h"
#include "vendora/sesion.h"
#include "vendora/touch/ajustes_touch.h"

#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace vendora::touch {

using telarin::Boton2014;

namespace {
constexpr lustrin::ColorOle Blanco = 16777215;
// Width left free at the sides when a page is filled and when it is resized. For a page 6080 wide
// with 4 columns and a space of 50, filling gives buttons of 1450 and resizing 1455.
constexpr double MargenLlenado = 80, MargenReubicar = 60;

void Ubicar(QWidget* w, const QRectF& t) {
    w->setGeometry(Px(t.left()), Px(t.top()), std::max(1, Px(t.width())), std::max(1, Px(t.height())));
}

QString CarpetaImagenesProductos() {
    QString carpeta = Variable(QStringLiteral("CarpetaImagenes"), Globales().carpetaImágenes);
    return carpeta;
}

// A department id as the column hands it: a whole number; any other text lists nothing.
long long IdDepartamento(const QString& texto) {
    bool ok = false;
    const long long n = texto.trimmed().toLongLong(&ok);
    return ok ? n : -1;
}

// The picture file of a product: only the product id names it.
QImage ImagenProducto(const QString& idProducto) {
    const long long id = EnteroInicial(idProducto);
    // Only a positive number in plain form names a file: "12" leads to ImagenProducto_12.bmp,
    // while "012", "12a" and "0" give no picture.
    if (id <= 0 || QString::number(id) != idProducto.trimmed()) return {};
    const QString carpeta = CarpetaImagenesProductos();
    if (carpeta.trimmed().isEmpty()) return {};
    const QString ruta = QDir(carpeta).filePath(QStringLiteral("ImagenProducto_%1.bmp").arg(id));
    if (!QFileInfo::exists(ruta)) return {};
    telarin::c32bppDIB dib;
    if (!dib.LoadPicture_File(ruta)) return {};  // a file that is no picture shows none
    return dib.CopiaQImage();
}
}  // namespace

// --- Page ---

LstProductos::LstProductos(QWidget* padre) : QWidget(padre) {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);

    // Button 0 exists from the start and serves as the model: NuevoBoton copies its look, and
    // LlenarLista takes the size and the top left corner of the grid from its rectangle.
    auto* b = new Boton2014(this);
    b->setButtonType(Boton2014::Personalizado);
    b->setColorScheme(Boton2014::Custom);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(9.75);
    f.setBold(true);
    b->setFont(f);
    b->setBackColor(ColorVariable(QStringLiteral("Color_Productos"), lustrin::SistemaResaltado));
    b->setForeColor(ColorVariable(QStringLiteral("Color_ProductosLetra"), Blanco));
    b->setPicturePosition(Boton2014::cbTop);
    b->setCaption(QStringLiteral("1"));
    long tamaño = std::lround(NúmeroInicial(Variable(QStringLiteral("Tamaño_Letras"))));
    // A size below 4, such as the 0 of a text without a number, becomes 8. The upper limit of 200
    // also keeps the value within a short.
    if (tamaño < 4) tamaño = 8;
    b->setFontSize(short(std::min<long>(tamaño, 200)));
    // Read once per page, unlike the settings LlenarLista reads again on each fill, so a change
    // here shows in pages created later.
    sumar_ = EnteroInicial(Variable(QStringLiteral("SumarProductos"))) == 1 ? 1 : 0;
    cmd_.push_back(b);
    geometría_.push_back(QRectF(45, 45, 1440, 1680));
    Ubicar(b, geometría_[0]);
    connect(b, &Boton2014::Click, this, [this] { Presionar(0); });
    connect(b, &Boton2014::MouseDown, this, [this](short& botón, short&, float&, float&) {
        if (botón == 2) PresionarDerecho(0);
    });
}

// Adds a hidden button with the look of button 0. Its index is the size of cmd_ before the append,
// and the handlers capture it, so the order of cmd_ must not change afterwards. Both vectors grow
// together, and references into geometría_ taken before this call may no longer hold.
Boton2014* LstProductos::NuevoBoton() {
    Boton2014* modelo = cmd_[0];
    auto* b = new Boton2014(this);
    b->setButtonType(modelo->ButtonType());
    b->setColorScheme(modelo->ColorScheme());
    b->setFont(modelo->Font());
    b->setBackColor(modelo->BackColor());
    b->setForeColor(modelo->ForeColor());
    b->setPicturePosition(modelo->PicturePosition());
    b->hide();
    const int i = int(cmd_.size());
    cmd_.push_back(b);
    geometría_.push_back(geometría_[0]);
    connect(b, &Boton2014::Click, this, [this, i] { Presionar(i); });
    connect(b, &Boton2014::MouseDown, this, [this, i](short& botón, short&, float&, float&) {
        if (botón == 2) PresionarDerecho(i);
    });
    return b;
}

void LstProductos::Colocar(int i) { Ubicar(cmd_[std::size_t(i)], geometría_[std::size_t(i)]); }

void LstProductos::LlenarLista(const QString& CodCuenta) {
    conImágenes_ = EnteroInicial(Variable(QStringLiteral("Ver_Imagenes"))) == 1;
    // The space is rounded before the test, so 0.4 counts as 0 and becomes 50 too.
    espacio_ = std::round(NúmeroInicial(Variable(QStringLiteral("Espacio"))));
    if (espacio_ == 0) espacio_ = 50;
    columnas_ = int(EnteroInicial(Variable(QStringLiteral("N_Columnas"))));
    if (columnas_ <= 0) columnas_ = 4;  // a negative count would lay nothing out
    {
        QRectF& g0 = geometría_[0];
        g0.setWidth((Tw(width()) - MargenLlenado) / columnas_ - espacio_);
        double alto = NúmeroInicial(Variable(QStringLiteral("AltoProducto"), QStringLiteral("800")));
        if (alto < 300) alto = 800;
        g0.setHeight(alto);
    }
    const QRectF g0 = geometría_[0];  // a copy: new buttons grow the vector
    Colocar(0);

    const bool porNombre = EnteroInicial(Variable(QStringLiteral("SwOrdenar"))) != 0;
    plataforma::Registros r = comun::LLenarRegistros(
        QStringLiteral("SELECT NombreProducto, CódigoProducto, IdProducto, SwPreparacion FROM Productos "
                       "WHERE IdCategoría = 3 AND IdSubCategoría = ? AND Activo = 0 AND ListaVentas = 1 ORDER BY ") +
            (porNombre ? QStringLiteral("NombreProducto") : QStringLiteral("CódigoProducto")),
        {plataforma::Valor(IdDepartamento(CodCuenta))});
    double arriba = g0.top(), izquierda = g0.left();
    int índice = 0, columna = 1;
    for (; !r.Fin(); r.MoverSiguiente()) {
        const plataforma::Valor& nombre = r.Campo(0);
        const QString código = r.Campo(1).Texto();
        // A product without a name or code is reported in a message box and skipped before índice
        // and columna advance, so it leaves no hole in the grid.
        if (nombre.EsNulo() || código.isEmpty()) {
            plataforma::MsgBox(QStringLiteral("El producto ") + (nombre.EsNulo() ? QString() : nombre.Texto()) +
                                   QStringLiteral(", no tienen código y no se puede listar"),
                               plataforma::Crítico, QStringLiteral("LLenar lista productos"));
            continue;
        }
        // Buttons of an earlier fill are used again before new ones are made. The button is
        // obtained before the reference g is taken, since NuevoBoton may move the contents of
        // geometría_.
        Boton2014* b = índice > 0 ? (índice < int(cmd_.size()) ? cmd_[std::size_t(índice)] : NuevoBoton()) : cmd_[0];
        QRectF& g = geometría_[std::size_t(índice)];
        g.setSize(g0.size());
        g.moveTop(arriba);
        // With 4 columns, a left edge of 45, a width of 1450 and a space of 50, the buttons start
        // at 45, 1545, 3045 and 4545. The fifth returns to 45, one height plus one space lower.
        if (columna > 1) izquierda += g0.width() + espacio_;
        g.moveLeft(izquierda);
        Colocar(índice);
        b->setCaption(nombre.Texto());
        b->setProperty("Tag", código);
        // These two properties only carry data: the product id travels in IdRepartidor and
        // SwPreparacion in IdVendedor, and Presionar reads them back from there.
        b->setIdRepartidor(r.Campo(2).Texto());
        b->setIdVendedor(r.Campo(3).Texto());
        b->setPictureNormal(conImágenes_ ? ImagenProducto(r.Campo(2).Texto()) : QImage());
        b->show();
        ++índice;
        ++columna;
        if (columna > columnas_) {
            arriba += g0.height() + espacio_;
            izquierda = g0.left();
            columna = 1;
        }
    }
}

// Fits the buttons to the page's width without reading the products again. Widths and left edges
// change, while tops and heights stay as LlenarLista set them. Without a column count the width is
// 300 and the row does not wrap.
void LstProductos::CambiarTamaño() {
    QRectF& g0 = geometría_[0];
    if (columnas_ > 0) g0.setWidth((Tw(width()) - MargenReubicar) / columnas_ - espacio_);
    else g0.setWidth(300);
    double izquierda = g0.left();
    int columna = 1;
    for (std::size_t i = 0; i < cmd_.size(); ++i) {
        QRectF& g = geometría_[i];
        if (i > 0) g.setWidth(g0.width());
        if (columna > 1) izquierda += g0.width() + espacio_;
        g.moveLeft(izquierda);
        Colocar(int(i));
        ++columna;
        if (columnas_ > 0 && columna > columnas_) {
            izquierda = g0.left();
            columna = 1;
        }
    }
}

void LstProductos::Presionar(int i) {
    if (i < 0 || i >= int(cmd_.size())) return;
    Boton2014* b = cmd_[std::size_t(i)];
    const QString tag = b->property("Tag").toString();
    const unsigned char sw = static_cast<unsigned char>(EnteroInicial(b->IdVendedor()) & 0xFF);
    // A press adds a quantity only when the setting allows it, the code equals that of the page's
    // last press, and sw is 0. With the setting on and sw 0, pressing "A" twice sends
    // AgregarRegistro and then SumarCantidad; with sw 1 both presses send AgregarRegistro.
    if (sw != 0 || tag != recordado_ || sumar_ != 1) emit AgregarRegistro(tag, b->IdRepartidor(), sw);
    else emit SumarCantidad(recordado_);
    recordado_ = tag;
}

void LstProductos::PresionarDerecho(int i) {
    if (i < 0 || i >= int(cmd_.size())) return;
    plataforma::MsgBox(QString::number(std::lround(geometría_[std::size_t(i)].width())));
    // The first button has no neighbour to take a width from. The others copy the width of the
    // button before them, until the next resize or fill sets it again.
    if (i == 0) return;
    geometría_[std::size_t(i)].setWidth(geometría_[std::size_t(i - 1)].width());
    Colocar(i);
}

QString LstProductos::MostrarImagen(const QString& IdReg) {
    // Stored product pictures come from the picture store, which this program
    // does not have yet: there is nothing to write.
    (void)IdReg;
    return QString();
}

void LstProductos::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    CambiarTamaño();
}

void LstProductos::mouseDoubleClickEvent(QMouseEvent* e) {
    QWidget::mouseDoubleClickEvent(e);
    CambiarTamaño();
}

// --- Pad ---

ProductosTouchscreen::ProductosTouchscreen(QWidget* padre) : QWidget(padre) {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    // Page 0 exists before any department is reported, so the pad has a page to show and later
    // pages have a geometry to copy.
    NuevaPagina(0);
}

LstProductos* ProductosTouchscreen::NuevaPagina(int i) {
    auto* página = new LstProductos(this);
    // CambiarTamaño sizes only the pages that exist at that moment, so a page added later takes
    // its place from page 0.
    if (auto it = páginas_.find(0); it != páginas_.end()) página->setGeometry(it->second->geometry());
    páginas_[i] = página;
    connect(página, &LstProductos::AgregarRegistro, this, &ProductosTouchscreen::AgregarRegistro);
    connect(página, &LstProductos::SumarCantidad, this, &ProductosTouchscreen::SumarCantidad);
    página->show();
    return página;
}

LstProductos* ProductosTouchscreen::Pagina(int i) const {
    auto it = páginas_.find(i);
    return it == páginas_.end() ? nullptr : it->second;
}

void ProductosTouchscreen::CambiarTamaño() {
    const double ancho = Tw(width()), alto = Tw(height());
    // The frame and the pages nest with fixed margins, held at 0 for a tiny pad. A pad of 5000 by
    // 4000 gives a frame of 4950 by 3940 and pages of 4890 by 3860.
    marco_ = QRectF(30, 30, std::max(0.0, ancho - 50), std::max(0.0, alto - 60));
    const QRectF g(50, 60, std::max(0.0, marco_.width() - 60), std::max(0.0, marco_.height() - 80));
    for (auto& [i, página] : páginas_) Ubicar(página, g);
    update();
}

void ProductosTouchscreen::CrearDepartamento(short IdDepartamento, const QString& CodCuenta, const QString&) {
    LstProductos* página = Pagina(IdDepartamento);
    if (IdDepartamento > 0 && !página) página = NuevaPagina(IdDepartamento);
    if (página) página->LlenarLista(CodCuenta);
    // A new page lies on top of the others, so page 0 is raised again after each department, also
    // when an existing page was only refilled.
    ActualizarDepartemento(0);
}

void ProductosTouchscreen::ActualizarDepartemento(short Index) {
    LstProductos* página = Pagina(Index);
    if (!página) return;  // a position without a department has no page
    actual_ = Index;
    // Pages are not hidden; the chosen one covers the rest because they share one geometry.
    página->raise();
    página->ActualizarNuevo();
}

void ProductosTouchscreen::TamañoBotones() {
    for (auto& [i, página] : páginas_) página->CambiarTamaño();
}

void ProductosTouchscreen::ActualizarBorrado() {
    if (LstProductos* página = Pagina(actual_)) página->ActualizarNuevo();
}

void ProductosTouchscreen::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    CambiarTamaño();
}

void ProductosTouchscreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QPen pluma(QColor(0xE0, 0xE0, 0xE0));
    pluma.setWidth(4);
    p.setPen(pluma);
    p.drawRect(QRectF(Px(marco_.left()), Px(marco_.top()), Px(marco_.width()), Px(marco_.height())));
}

}  // namespace vendora::touch
