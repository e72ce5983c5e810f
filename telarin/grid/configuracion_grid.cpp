/*
 * Loads, edits and stores the display settings of one grid in a modal dialog. Preparar takes the
 * settings name from the query descriptor, reads the stored values into the controls and keeps the
 * first font size and bold state; Aceptar writes the controls back and sets the result. The rules
 * live in filas_, one set of widgets per rule, and at least one row must exist because the layout
 * is measured from the last. ajustes_ is part of the name under which settings are read and
 * written, so Preparar has to run before Aceptar or BorrarHistorial.
 */
#include "telarin/grid/configuracion_grid.h"

#include "comun/funciones_standar.h"
#include "lustrin/propiedades.h"
#include "plataforma/configuracion.h"
#include "telarin/barras/barrt.h"
#include "telarin/botones/boton2014.h"
#include "telarin/grid/grid_funciones.h"
#include "telarin/grid/herramientas_grid.h"
#include "telarin/nucleo/esquema.h"
#include "telarin/nucleo/pantalla.h"
#include "telarin/nucleo/sesion.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDateTime>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

namespace telarin {

namespace {
const QString kSecciónConfigGrid = QStringLiteral("Configuraciones");

// The colour number carries red in its lowest byte, then green, then blue, the reverse of the
// usual RRGGBB order: 255 is pure red. NúmeroColor is the inverse: red 255, green 128, blue 0
// gives 255 + 128 × 256 = 33023.
QColor ColorDeConfigGrid(qint64 c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }
qint64 NúmeroColor(const QColor& c) { return qint64(c.red()) | (qint64(c.green()) << 8) | (qint64(c.blue()) << 16); }

// A colour sample that can be clicked: QLabel has no click signal of its own, so the release of
// the mouse button calls alClic, if one is set.
class Muestra : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> alClic;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        QLabel::mouseReleaseEvent(e);
        if (alClic) alClic();
    }
};
}  // namespace

MnúConfiguraciónGrid::MnúConfiguraciónGrid(QWidget* padre) : QDialog(padre, Qt::Dialog | Qt::FramelessWindowHint) {
    setWindowTitle(QStringLiteral("CONFIGURACIÓN DEL FORMULARIO"));
    setModal(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    resize(TwipsAPíxelesX(8805), TwipsAPíxelesY(4000));
    barra_ = new BarrT(this);
    lustrin::ConjuntoPropiedades p;
    p.Escribir(QStringLiteral("Título"), QStringLiteral("CONFIGURACIÓN DEL FORMULARIO"));
    p.Escribir(QStringLiteral("CantidadBotones"), 1);
    p.Escribir(QStringLiteral("PropiedadesBotones"), QStringLiteral("0|0;|;X|"));
    barra_->LeerPropiedades(p);
    barra_->setGeometry(0, 0, width(), TwipsAPíxelesY(405));
    // Any command of the bar closes the dialog as rejected, so Aceptar does not run and resultado_
    // keeps the 0 set by Preparar.
    connect(barra_, &BarrT::Operacion, this, [this](int) { reject(); });
    auto* aceptar = new Boton2014(this);
    aceptar->setObjectName(QStringLiteral("Cmd1"));
    aceptar->setCaption(QStringLiteral("Aceptar"));
    aceptar->setGeometry(width() - TwipsAPíxelesX(1700), TwipsAPíxelesY(40), TwipsAPíxelesX(1000), TwipsAPíxelesY(320));
    connect(aceptar, &Boton2014::Click, this, [this] { Aceptar(); });

    auto* títuloFuente = new QLabel(QStringLiteral("Tamaño de la letra del grid"), this);
    títuloFuente->setObjectName(QStringLiteral("LblTamaño"));
    títuloFuente->move(TwipsAPíxelesX(240), TwipsAPíxelesY(740));
    tamaño_ = new QComboBox(this);
    tamaño_->setGeometry(TwipsAPíxelesX(3100), TwipsAPíxelesY(700), TwipsAPíxelesX(900), TwipsAPíxelesY(330));
    negrita_ = new QCheckBox(QStringLiteral("Activar negrita"), this);
    negrita_->move(TwipsAPíxelesX(4300), TwipsAPíxelesY(720));
    formatoColores_ = new QCheckBox(QStringLiteral("Mostrar los formatos de colores aplicados"), this);
    formatoColores_->move(TwipsAPíxelesX(240), TwipsAPíxelesY(1200));
    auto* historial = new Boton2014(this);
    historial->setCaption(QStringLiteral("Borrar historial"));
    historial->setGeometry(TwipsAPíxelesX(5040), TwipsAPíxelesY(1160), TwipsAPíxelesX(1700), TwipsAPíxelesY(330));
    connect(historial, &Boton2014::Click, this, [this] { BorrarHistorial(); });
    swAsignación_ = new QCheckBox(QStringLiteral("Activar el formato condicional"), this);
    swAsignación_->move(TwipsAPíxelesX(240), TwipsAPíxelesY(1680));

    marcoReglas_ = new QWidget(this);
    marcoReglas_->setObjectName(QStringLiteral("Shape1"));
    // Selecting by object name keeps the border on the frame itself; a plain QWidget rule would
    // also reach the labels and boxes inside.
    marcoReglas_->setStyleSheet(QStringLiteral("QWidget#Shape1 { border: 1px solid #C0C0C0; }"));
    marcoReglas_->setAttribute(Qt::WA_StyledBackground);
    marcoReglas_->setGeometry(TwipsAPíxelesX(240), TwipsAPíxelesY(2040), TwipsAPíxelesX(8300), TwipsAPíxelesY(1300));
    auto* fuenteDatos = new QLabel(QStringLiteral("Configuración de la fuente de los datos"), marcoReglas_);
    QFont f = fuenteDatos->font();
    f.setBold(true);
    fuenteDatos->setFont(f);
    fuenteDatos->move(TwipsAPíxelesX(120), TwipsAPíxelesY(60));
    auto* títuloCampo = new QLabel(QStringLiteral("Campo de validación del formato"), marcoReglas_);
    títuloCampo->move(TwipsAPíxelesX(240), TwipsAPíxelesY(300));
    campo_ = new QComboBox(marcoReglas_);
    campo_->setGeometry(TwipsAPíxelesX(240), TwipsAPíxelesY(520), TwipsAPíxelesX(3975), TwipsAPíxelesY(330));
    auto* agregar = new Boton2014(marcoReglas_);
    agregar->setCaption(QStringLiteral("Agregar condición"));
    agregar->setTextoAyuda(QStringLiteral("Agregar una nueva condición"));
    agregar->setGeometry(TwipsAPíxelesX(4560), TwipsAPíxelesY(520), TwipsAPíxelesX(1900), TwipsAPíxelesY(330));
    connect(agregar, &Boton2014::Click, this, [this] { AgregarRegla(); });
    auto* quitar = new Boton2014(marcoReglas_);
    quitar->setCaption(QStringLiteral("Borrar condición"));
    quitar->setTextoAyuda(QStringLiteral("Borra la última condición"));
    quitar->setGeometry(TwipsAPíxelesX(6600), TwipsAPíxelesY(520), TwipsAPíxelesX(1600), TwipsAPíxelesY(330));
    connect(quitar, &Boton2014::Click, this, [this] { QuitarRegla(); });
    const char* títulos[] = {"Color", "Condición", "Valor", "Valor"};
    const int xs[] = {300, 840, 2685, 6840};
    for (int i = 0; i < 4; ++i) {
        auto* l = new QLabel(QString::fromUtf8(títulos[i]), marcoReglas_);
        l->move(TwipsAPíxelesX(xs[i]), TwipsAPíxelesY(900));
    }
    // The first row has to exist before Organizar, which reads the last element of filas_.
    CrearFila();
    Organizar();
}

QString MnúConfiguraciónGrid::Aplicación() const { return ajustes_ + AplicaciónControles(); }

void MnúConfiguraciónGrid::CrearFila() {
    Fila f;
    const int i = int(filas_.size());
    // Rows are 430 twips apart, 330 for the row and 100 for the gap, each part converted to pixels
    // on its own. Row 2 thus starts near 1120 + 2 × 430 = 1980 twips.
    const int y = TwipsAPíxelesY(1120) + i * (TwipsAPíxelesY(330) + TwipsAPíxelesY(100));
    auto* m = new Muestra(marcoReglas_);
    m->setAutoFillBackground(true);
    m->setGeometry(TwipsAPíxelesX(300), y, TwipsAPíxelesX(300), TwipsAPíxelesY(300));
    m->setFrameShape(QFrame::Box);
    // The click handler keeps the row's index rather than a reference, because filas_ may move its
    // elements when it grows. The index stays right since rows are added and removed only at the
    // end.
    m->alClic = [this, i] {
        // The offscreen platform has no user to close the colour dialog, so the click does nothing
        // there.
        if (QGuiApplication::platformName() == QLatin1String("offscreen")) return;
        const QColor c = QColorDialog::getColor(ColorDeConfigGrid(filas_[std::size_t(i)].color), this);
        if (c.isValid()) FijarColorRegla(i, NúmeroColor(c));
    };
    f.muestra = m;
    f.operador = new QComboBox(marcoReglas_);
    f.operador->setGeometry(TwipsAPíxelesX(840), y, TwipsAPíxelesX(1800), TwipsAPíxelesY(330));
    f.operador->addItem(QString());
    f.operador->addItems(OperadoresColor());
    f.valor = new QLineEdit(marcoReglas_);
    f.valor->setGeometry(TwipsAPíxelesX(2685), y, TwipsAPíxelesX(4080), TwipsAPíxelesY(330));
    f.valor2 = new QLineEdit(marcoReglas_);
    f.valor2->setGeometry(TwipsAPíxelesX(6840), y, TwipsAPíxelesX(1200), TwipsAPíxelesY(330));
    // Widgets added to a parent that is already visible stay hidden until they are shown.
    for (QWidget* w : {static_cast<QWidget*>(f.muestra), static_cast<QWidget*>(f.operador), static_cast<QWidget*>(f.valor),
                       static_cast<QWidget*>(f.valor2)})
        w->show();
    filas_.push_back(f);
    FijarColorRegla(i, f.color);
}

void MnúConfiguraciónGrid::FijarColorRegla(int i, qint64 color) {
    Fila& f = filas_[std::size_t(i)];
    f.color = color;
    QPalette p = f.muestra->palette();
    p.setColor(QPalette::Window, ColorDeConfigGrid(color));
    f.muestra->setPalette(p);
}

// Measures the frame from the bottom of the last row and the dialog from the frame, so both grow
// and shrink with the rules. It must follow any change in the number of rows.
void MnúConfiguraciónGrid::Organizar() {
    const Fila& última = filas_.back();
    const int alto = última.muestra->geometry().bottom() + TwipsAPíxelesY(100);
    marcoReglas_->resize(marcoReglas_->width(), alto);
    resize(width(), marcoReglas_->y() + alto + TwipsAPíxelesY(200));
}

void MnúConfiguraciónGrid::AgregarRegla() {
    CrearFila();
    Organizar();
}

void MnúConfiguraciónGrid::QuitarRegla() {
    if (filas_.size() <= 1) return;
    // The copy keeps the pointers after the row leaves filas_. The widgets belong to the frame,
    // which outlives the row, so without the deletes below they would stay on screen.
    Fila f = filas_.back();
    filas_.pop_back();
    for (QWidget* w : {static_cast<QWidget*>(f.muestra), static_cast<QWidget*>(f.operador), static_cast<QWidget*>(f.valor),
                       static_cast<QWidget*>(f.valor2)})
        delete w;
    Organizar();
}

// Every row gives a record, even an untouched one: the starting colour 0x80FF80 with no operator
// and no values becomes "8454016|||;". The operator is picked from a list, not typed, so it is not
// stripped.
QString MnúConfiguraciónGrid::ArmarReglas() const {
    QString r;
    for (const Fila& f : filas_) {
        // A "|" or ";" typed in a value would split the record: they are not kept.
        auto limpio = [](QString t) { return t.remove(u'|').remove(u';'); };
        r += QString::number(f.color) + u'|' + f.operador->currentText() + u'|' + limpio(f.valor->text()) + u'|' +
             limpio(f.valor2->text()) + u';';
    }
    return r;
}

// Writes at once: closing the dialog without accepting does not bring the history back.
void MnúConfiguraciónGrid::BorrarHistorial() {
    plataforma::GuardarAjuste(Aplicación(), kSecciónConfigGrid, QStringLiteral("HistorialFormato"), QString());
}

void MnúConfiguraciónGrid::Preparar(const QString& datosConsulta) {
    resultado_ = 0;
    // The name must be set before the first call of leer, which builds the settings name from it.
    // A "-1" in the descriptor counts as no name.
    ajustes_ = comun::Campo_MT(datosConsulta, 4, QStringLiteral("|"));
    if (ajustes_ == QLatin1String("-1")) ajustes_.clear();
    auto leer = [this](const char* clave, const char* defecto) {
        return plataforma::LeerAjuste(Aplicación(), kSecciónConfigGrid, QString::fromUtf8(clave), QString::fromUtf8(defecto));
    };
    swAsignación_->setChecked(leer("SWAsignación", "0") == QLatin1String("1"));
    formatoColores_->setChecked(leer("SWFormatoColores", "1") == QLatin1String("1"));
    negritaInicial_ = leer("SWNegrita", "1") == QLatin1String("1");
    negrita_->setChecked(negritaInicial_);
    while (filas_.size() > 1) QuitarRegla();
    const QString reglas = leer("DatosColores", "");
    const int n = comun::DevolverElementosMatrix(reglas, QStringLiteral(";"));
    for (int i = 0; i < n; ++i) {
        // Row 0 survives the removal loop above, so only the second and later rules need a new
        // row.
        if (i > 0) CrearFila();
        const QString regla = comun::Campo_MT(reglas, i, QStringLiteral(";"));
        bool ok = false;
        const qint64 c = comun::Campo_MT(regla, 0, QStringLiteral("|")).toLongLong(&ok);
        FijarColorRegla(i, ok ? c : 0x80FF80);
        filas_[std::size_t(i)].operador->setCurrentText(comun::Campo_MT(regla, 1, QStringLiteral("|")));
        auto campo = [&](int k) {
            const QString t = comun::Campo_MT(regla, k, QStringLiteral("|"));
            return t == QLatin1String("-1") ? QString() : t;
        };
        filas_[std::size_t(i)].valor->setText(campo(2));
        filas_[std::size_t(i)].valor2->setText(campo(3));
    }
    campo_->clear();
    campo_->addItem(QString());
    const QString tabla = comun::Campo_MT(datosConsulta, 0, QStringLiteral("|")).trimmed();
    const QString campos = LlenarListaCamposTabla(tabla);
    if (!campos.isEmpty()) campo_->addItems(campos.split(u'|'));
    const QString elegido = leer("CampoAsignación", "");
    // A stored field that the table's list lacks is added, since setCurrentText selects only
    // existing lines and accepting would otherwise store an empty name.
    if (!elegido.isEmpty() && campo_->findText(elegido) < 0) campo_->addItem(elegido);
    campo_->setCurrentText(elegido);
    tamaño_->clear();
    tamaño_->addItems({QStringLiteral("8"), QStringLiteral("10"), QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("16"),
                       QStringLiteral("18"), QStringLiteral("20"), QStringLiteral("22")});
    // The stored size is normalised as a number, and one outside the list, say 11, is added at its
    // end. It thus stays selected, and Aceptar sees no change unless the user makes one.
    tamañoInicial_ = QString::number(leer("TamañoLetra", "8").toInt());
    if (tamaño_->findText(tamañoInicial_) < 0) tamaño_->addItem(tamañoInicial_);
    tamaño_->setCurrentText(tamañoInicial_);
    Organizar();
}

void MnúConfiguraciónGrid::Aceptar() {
    auto guardar = [this](const char* clave, const QString& valor) {
        plataforma::GuardarAjuste(Aplicación(), kSecciónConfigGrid, QString::fromUtf8(clave), valor);
    };
    auto sw = [](QCheckBox* c) { return c->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); };
    guardar("SWAsignación", sw(swAsignación_));
    guardar("CampoAsignación", campo_->currentText());
    guardar("DatosColores", ArmarReglas());
    guardar("TamañoLetra", tamaño_->currentText());
    guardar("SWFormatoColores", sw(formatoColores_));
    guardar("SWNegrita", sw(negrita_));
    const QString ahora = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    // The dates are written only for a value that differs from the loaded one: going from 8 to 12
    // writes FechaLetra, while going to 12 and back to 8 before accepting does not.
    if (tamaño_->currentText() != tamañoInicial_) guardar("FechaLetra", ahora);
    if (negrita_->isChecked() != negritaInicial_) guardar("FechaNegrita", ahora);
    resultado_ = 1;
    accept();
}

// Answers resultado_, which becomes 1 in Aceptar alone, after its calls to store the settings; it
// is read once MostrarDiálogoGrid returns, while the local dialog still exists.
unsigned char MnúConfiguraciónGrid::Configuración(const QString& datosConsulta) {
    MnúConfiguraciónGrid d;
    d.Preparar(datosConsulta);
    MostrarDiálogoGrid(d);
    return d.Resultado();
}

}  // namespace telarin
