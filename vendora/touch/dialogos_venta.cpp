/*
 * Runs four modal dialogs: choosing a document kind, picking a service, finding a product by its
 * code and viewing the history of a serial. The first three reset their answer on opening, let the
 * handlers store a new one before done() ends the modal loop, and return it; leaving without a
 * choice gives "-1", "0" or an empty string respectively. The history dialog returns nothing. In
 * the dialogs with a text box, keys arrive through an event filter on the box or, when the focus
 * is elsewhere, through keyPressEvent, and both treat Enter and Esc alike.
 */
#include "vendora/touch/dialogos_venta.h"

#include "baseria/formularios/llenar_formularios.h"
#include "baseria/formularios/modal.h"
#include "comun/bdatos_funciones.h"
#include "comun/funciones_standar.h"
#include "plataforma/dialogos.h"
#include "telarin/barras/barrt.h"
#include "telarin/botones/checkbox.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"
#include "vendora/touch/ajustes_touch.h"

#include <QKeyEvent>
#include <optional>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace vendora::touch {

namespace {
QFont Fuente(const QString& nombre, double puntos, bool negrita) {
    QFont f(nombre);
    f.setPointSizeF(puntos);
    f.setBold(negrita);
    return f;
}

QLabel* Etiqueta(QWidget* padre, const QString& texto, double x, double y, double ancho, double alto) {
    auto* l = new QLabel(texto, padre);
    baseria::UbicarTwips(l, x, y, ancho, alto);
    return l;
}

// Qt reports the main Enter key as Key_Return and the one on the keypad as Key_Enter.
bool EsEnter(int tecla) { return tecla == Qt::Key_Return || tecla == Qt::Key_Enter; }
}  // namespace

// --- Document kind ---

SubTipoDocumento::SubTipoDocumento(QWidget* padre) : SubFormulario(padre) {
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    FijarTamañoTwips(4545, 3150);
    FijarFondo(lustrin::ColorQt(lustrin::SistemaVentana));
    CrearBarrT(QStringLiteral("TIPO DE DOCUMENTO"), QStringLiteral("0"), {});
    CrearMarco();
    const char* títulos[] = {"1...Factura", "2...Remisión", "3...Cotización", "4...Nota crédito"};
    // The Tag holds the answer, i + 1, so the box at index 2 answers "3". A further kind would
    // also have to be added to the digits allowed in eventFilter and to the valid answers in
    // Nuevo.
    for (int i = 0; i < 4; ++i) {
        auto* c = new telarin::CheckBox(this);
        c->setCaption(QString::fromUtf8(títulos[i]));
        c->setFont(Fuente(QStringLiteral("MS Sans Serif"), 12, true));
        c->setProperty("Tag", QString::number(i + 1));
        baseria::UbicarTwips(c, 300, 600 + i * 450, 3800, 400);
        connect(c, &telarin::CheckBox::Click, this, [this, i] { ClicCasilla(i); });
        ChkEmpresa.push_back(c);
    }
    Etiqueta(this, QStringLiteral("Número de opción"), 1500, 2550, 1900, 400)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Txt = new QLineEdit(QStringLiteral("1"), this);
    Txt->setAlignment(Qt::AlignCenter);
    Txt->setFont(Fuente(QStringLiteral("MS Sans Serif"), 12, true));
    baseria::UbicarTwips(Txt, 3500, 2500, 800, 450);
    // The filter sees each key before the line edit does, which lets it block characters and take
    // Enter and Esc for the dialog.
    Txt->installEventFilter(this);
    // textEdited fires for the user's input and not for setText, so filling the box from code
    // would not close the dialog.
    connect(Txt, &QLineEdit::textEdited, this, [this](const QString& t) { Elegir(t); });
}

// Accepts whatever text it is given; Nuevo checks it against the valid answers after the dialog
// has closed.
void SubTipoDocumento::Elegir(const QString& texto) {
    respuesta_ = texto;
    done(QDialog::Accepted);
}

void SubTipoDocumento::ClicCasilla(int i) {
    if (i < 0 || i >= int(ChkEmpresa.size())) return;
    Elegir(ChkEmpresa[std::size_t(i)]->property("Tag").toString());
}

bool SubTipoDocumento::eventFilter(QObject* o, QEvent* e) {
    if (o == Txt && e->type() == QEvent::FocusIn) Txt->selectAll();
    if (o == Txt && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Escape) {
            done(QDialog::Rejected);
            return true;
        }
        // Enter takes what the box shows: "1" at first, and on a later opening of the same dialog
        // the last digit typed, because Nuevo does not reset the text.
        if (EsEnter(k->key())) {
            Elegir(Txt->text());
            return true;
        }
        // What gets past this test is a single digit from 1 to 4, which the line edit inserts, so
        // that textEdited calls Elegir. Keys without text, such as the arrows, are swallowed.
        const QString t = k->text();
        if (t.size() != 1 || !QStringLiteral("1234").contains(t)) return true;  // Backspace too
        // One digit chooses: it replaces whatever the box held.
        Txt->selectAll();
    }
    return SubFormulario::eventFilter(o, e);
}

// Serves keys that arrive while the focus is outside the box, for instance on one of the check
// boxes.
void SubTipoDocumento::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) done(QDialog::Rejected);
    else if (EsEnter(e->key())) Elegir(Txt->text());
    else SubFormulario::keyPressEvent(e);
}

QString SubTipoDocumento::Nuevo() {
    // Set before showing, so that Esc returns "-1" and not the answer of an earlier opening.
    respuesta_ = QStringLiteral("-1");
    baseria::OrganizarSubFormulario(*this);
    Txt->setFocus();
    Txt->selectAll();
    baseria::MostrarModal(*this);
    static const QStringList válidas = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
    // Turns any other text into "-1" as well, such as the empty string left when the digit is cut
    // from the box.
    return válidas.contains(respuesta_) ? respuesta_ : QStringLiteral("-1");
}

// --- Service picker ---

SeleccionarServicio::SeleccionarServicio(QWidget* padre) : QDialog(padre) {
    setWindowTitle(QStringLiteral("Seleccionar servicio"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setFixedSize(Px(6495), Px(5640 - 400));
    // The options scroll, so that every service can be reached.
    Desplazamiento = new QScrollArea(this);
    Desplazamiento->setFrameShape(QFrame::NoFrame);
    Desplazamiento->setGeometry(0, 0, width(), height());
    // The canvas keeps the size that Cargar gives it; were it fitted to the view, long lists could
    // not scroll.
    Desplazamiento->setWidgetResizable(false);
    lienzo_ = new QWidget;
    lienzo_->setAutoFillBackground(true);
    lienzo_->setPalette(p);
    Desplazamiento->setWidget(lienzo_);
    installEventFilter(this);
}

// Runs at each opening, so the list follows the database. Deleting the old buttons also removes
// them from the canvas and ends their connections.
void SeleccionarServicio::Cargar() {
    resultado_ = QStringLiteral("0");
    qDeleteAll(Opt);
    Opt.clear();
    // The index i must equal the button's position in Opt, since ClicOpcion and Caracter look the
    // Tag up by it. That is why NA is created first, as 0, and the services count from 1.
    auto crear = [this](int i, const QString& caption, const QString& tag) {
        auto* o = new QRadioButton(caption, lienzo_);
        o->setFont(Fuente(QStringLiteral("MS Sans Serif"), 12, true));
        o->setLayoutDirection(Qt::RightToLeft);  // the circle right of the text
        QPalette po = o->palette();
        po.setColor(QPalette::WindowText, lustrin::ColorQt(lustrin::SistemaResaltado));
        po.setColor(QPalette::Window, Qt::white);
        o->setPalette(po);
        o->setProperty("Tag", tag);
        o->setGeometry(Px(240), Px(600 + 500.0 * i), Px(6015 - 400), Px(450));
        o->installEventFilter(this);
        connect(o, &QRadioButton::clicked, this, [this, i] { ClicOpcion(i); });
        o->show();
        Opt.push_back(o);
    };
    crear(0, QStringLiteral("NA"), QStringLiteral("0"));
    plataforma::Registros r = comun::LLenarRegistros(
        QStringLiteral("SELECT IdProducto, NombreProducto FROM ProductosConsulta WHERE ListaVentas = 1 ORDER BY NombreProducto"));
    int i = 1;
    for (; !r.Fin(); r.MoverSiguiente(), ++i)
        crear(i, QString::number(i) + QStringLiteral(" .....") + r.Campo(1).Texto(), r.Campo(0).Texto());
    // After the loop i equals the number of options, NA included. With 12 services it is 13, so
    // the canvas is 600 + 6500 + 200 = 7300 twips high; the last option starts at 6600 and ends at
    // 7050.
    lienzo_->resize(Px(6015), Px(600 + 500.0 * i + 200));
}

QString SeleccionarServicio::Abrir() {
    Cargar();
    baseria::MostrarModal(*this);
    return resultado_;
}

// A click on NA, index 0, is ignored. Its answer "0" comes from the key 0 or from closing the
// dialog without a choice.
void SeleccionarServicio::ClicOpcion(int i) {
    if (i < 1 || i >= int(Opt.size())) return;
    resultado_ = Opt[std::size_t(i)]->property("Tag").toString();
    done(QDialog::Accepted);
}

// One digit answers at once, without Enter, so keys reach options 0 to 9 and later ones need a
// click. isDigit also accepts digits of other scripts; the second test excludes them and keeps d
// between 0 and 9. A digit beyond the list does nothing.
void SeleccionarServicio::Caracter(QChar c) {
    if (!c.isDigit() || c.unicode() > '9') return;
    const int d = c.unicode() - '0';
    if (d >= int(Opt.size())) return;
    resultado_ = Opt[std::size_t(d)]->property("Tag").toString();
    done(QDialog::Accepted);
}

// Keys pressed on an option go to the dialog's handler and stop there, so the arrows scroll the
// list instead of moving between the radio buttons. The dialog also filters itself; its own keys
// are left out here because they reach keyPressEvent by normal delivery.
bool SeleccionarServicio::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress && o != this) {
        keyPressEvent(static_cast<QKeyEvent*>(e));
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void SeleccionarServicio::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        done(QDialog::Rejected);
        return;
    }
    if (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down || e->key() == Qt::Key_PageUp || e->key() == Qt::Key_PageDown) {
        QScrollBar* b = Desplazamiento->verticalScrollBar();
        const int paso = (e->key() == Qt::Key_PageUp || e->key() == Qt::Key_PageDown) ? b->pageStep() : b->singleStep();
        // The scroll bar limits the value to its range, so neither end needs a check.
        b->setValue(b->value() + ((e->key() == Qt::Key_Up || e->key() == Qt::Key_PageUp) ? -paso : paso));
        return;
    }
    const QString t = e->text();
    if (t.size() == 1) Caracter(t[0]);
}

// --- Product code box ---

SubProductosBuscar::SubProductosBuscar(QWidget* padre) : SubFormulario(padre) {
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    FijarTamañoTwips(5460, 1440);
    FijarFondo(lustrin::ColorQt(lustrin::SistemaVentana));
    CrearBarrT(QStringLiteral("BUSCAR SERIAL DEL PRODUCTO"), QStringLiteral("0"), {});
    CrearMarco();
    Etiqueta(this, QStringLiteral("Código del producto"), 200, 700, 2000, 400);
    TxtComandos = new QLineEdit(this);
    TxtComandos->setAlignment(Qt::AlignCenter);
    TxtComandos->setFont(Fuente(QStringLiteral("MS Sans Serif"), 13.5, false));
    baseria::UbicarTwips(TxtComandos, 2250, 620, 3000, 500);
    TxtComandos->installEventFilter(this);
}

// The answer joins id and code: code A12 of product 57 gives "57|A12", and a code that no product
// has gives "0|A12", which lets the caller tell the two apart and still know the code. An empty
// box is ignored and the dialog stays open.
void SubProductosBuscar::Enter() {
    const QString código = TxtComandos->text();
    if (código.isEmpty()) return;
    // A failed read is no missing product: the dialog keeps no answer (the error
    // is shown), so no caller offers to create a product that may exist.
    const std::optional<bool> existe =
        comun::ExisteFila(QStringLiteral("Productos"), QStringLiteral("CódigoProducto = ?"), {plataforma::Valor(código)});
    if (!existe) {
        falló_ = true;  // from now on Esc leaves the dialog
        return;
    }
    // Reached only after a successful read, so existe holds a value here and the id "0" stands for
    // a confirmed absence.
    const QString id = *existe ? comun::BuscarCampo(QStringLiteral("IdProducto"), QStringLiteral("Productos"),
                                                    QStringLiteral("CódigoProducto = ?"), {plataforma::Valor(código)})
                               : QStringLiteral("0");
    respuesta_ = id + QStringLiteral("|") + código;
    done(QDialog::Accepted);
}

bool SubProductosBuscar::eventFilter(QObject* o, QEvent* e) {
    if (o == TxtComandos && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (EsEnter(k->key())) {
            Enter();
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            Escape();
            return true;
        }
    }
    return SubFormulario::eventFilter(o, e);
}

// Nothing is passed on to the base class: QDialog closes on Esc by default, whereas here Escape
// decides whether the dialog may close.
void SubProductosBuscar::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) Escape();
    else if (EsEnter(e->key())) Enter();
}

void SubProductosBuscar::Escape() {
    // Esc keeps the dialog open for a code, except after a failed read: with the
    // database failing no code can be entered, and the dialog has no other way out.
    if (falló_) {
        done(QDialog::Rejected);
        return;
    }
    TxtComandos->setFocus();
}

// Clearing falló_ keeps a failed read of an earlier opening from letting Esc close this one. The
// result is empty when the dialog closes without an answer.
QString SubProductosBuscar::Buscar() {
    respuesta_.clear();
    falló_ = false;
    TxtComandos->clear();
    baseria::OrganizarSubFormulario(*this);
    TxtComandos->setFocus();
    baseria::MostrarModal(*this);
    return respuesta_;
}

// --- Serial history ---

SerialProductosBuscar::SerialProductosBuscar(QWidget* padre) : SubFormulario(padre) {
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    FijarTamañoTwips(12225, 6750);
    FijarFondo(lustrin::ColorQt(0x80000000u));
    CrearBarrT(QStringLiteral("BUSCAR SERIAL DEL PRODUCTO"), QStringLiteral("0;Salir;"), {baseria::IconoBarra::Salir});
    CrearMarco();
    Etiqueta(this, QStringLiteral("Serial del producto"), 200, 650, 2000, 400);
    TxtComandos = new QLineEdit(this);
    TxtComandos->setAlignment(Qt::AlignCenter);
    TxtComandos->setFont(Fuente(QStringLiteral("MS Sans Serif"), 13.5, false));
    baseria::UbicarTwips(TxtComandos, 2250, 600, 3500, 500);
    TxtComandos->installEventFilter(this);
    Etiqueta(this, QStringLiteral("Nombre del producto"), 200, 1250, 2000, 400);
    struct Caja {
        const char* campo;
        short formato;
        const char* etiqueta;
    } cajas[] = {{"NombreProducto", 0, ""},
                 {"PrecioVenta", 7, "Precio venta P"},
                 {"PrecioVentaEmpaque", 7, "Precio venta D"},
                 {"IvaPorcentaje", 12, "IVA"},
                 {"PrecioCosto", 7, "Precio costo"}};
    // All five boxes are laid at the same place; the first is visible and locked, the other four
    // are hidden.
    for (int i = 0; i < 5; ++i) {
        telarin::TextBox* t = CrearTxt(QString::fromUtf8(cajas[i].campo), 2250, 1200, 9700, 420);
        t->setFormatoTexto(cajas[i].formato);
        if (i == 0) {
            t->setNormalFont(Fuente(QStringLiteral("Arial"), 8.25, true));
            t->setLocked(true);
            t->setValidarLista(1);
        } else {
            t->hide();  // kept for the product's prices, not shown
        }
    }
    MS = new telarin::GridEditable(this);
    MS->setLockGrid(1);
    MS->setConexionTabla(QStringLiteral("SerialesHistorial"));
    MS->GuardarPropiedades(QStringLiteral(
        "TipoOperacion|Tipo Operacion|1000|0|0|0||||0|0|0||;Tabla|Tipo Documento|1500|0|0|0||||0|0|0||;"
        "DocumentoNúmero|Código Documento|1000|2|0|0||||0|0|0||;Fecha|Fecha|1100|2|26|0||||0|0|0||;"
        "Bodega|Bodega|2200|0|0|0||||0|0|0||;ClienteTransacción|Cliente Transacción|5300|0|0|0||||0|0|0||;"));
    baseria::UbicarTwips(MS, 150, 1800, 11900, 4800);
    // Filling the product from the grid's signal serves typed serials and those passed to
    // BuscarSerialForm alike.
    connect(MS, &telarin::GridEditable::FinalizoLlenado, this, [this] { LlenarProducto(); });
}

// Does not look at the index, as the bar has one button, Salir. This is the one place where the
// class closes itself, since Esc only returns to the box.
void SerialProductosBuscar::Operación(int) { done(QDialog::Accepted); }

// Enter reads the row count straight after this call, so the grid must be filled by the time it
// returns.
void SerialProductosBuscar::CargarHistorial(const QString& serial) {
    MS->LlenarGrid(QStringLiteral("SELECT * FROM serialesHistorial WHERE Serial = ?"), {plataforma::Valor(serial)});
}

// An empty history names no product, so the product boxes are left alone. IdProducto is not among
// the grid's defined columns: the query must go on selecting it for this lookup to work.
void SerialProductosBuscar::LlenarProducto() {
    if (MS->CantidadRegistros() <= 0) return;
    const QString id = MS->Fields(QStringLiteral("IdProducto"));
    baseria::LlenarCampos(*this, QStringLiteral("Productos"), QStringLiteral("IdProducto"), id);
    baseria::OrganizarSubFormulario(*this);
}

void SerialProductosBuscar::Enter() {
    const QString texto = TxtComandos->text();
    if (texto.isEmpty()) return;
    // A typed serial goes through ConvertirCaracter with the apostrophe and the hyphen before the
    // search, while BuscarSerialForm searches for its argument exactly as given.
    CargarHistorial(comun::ConvertirCaracter(texto, QStringLiteral("'"), QStringLiteral("-")));
    if (MS->CantidadRegistros() <= 0)
        plataforma::MsgBox(QStringLiteral("No se encontro ningún registro con este serial"), plataforma::Información,
                           QStringLiteral("Buscar producto"));
    TxtComandos->setFocus();
}

bool SerialProductosBuscar::eventFilter(QObject* o, QEvent* e) {
    if (o == TxtComandos && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (EsEnter(k->key())) {
            Enter();
            return true;
        }
        // Consuming Esc here keeps it from reaching QDialog, which would close the dialog.
        if (k->key() == Qt::Key_Escape) {
            TxtComandos->setFocus();
            return true;
        }
    }
    return SubFormulario::eventFilter(o, e);
}

void SerialProductosBuscar::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) TxtComandos->setFocus();
    else if (EsEnter(e->key())) Enter();
}

// Opens with an empty box for viewing; there is no answer to hand back, so callers get control
// again once the dialog is closed.
void SerialProductosBuscar::Buscar() {
    TxtComandos->clear();
    baseria::OrganizarSubFormulario(*this);
    TxtComandos->setFocus();
    baseria::MostrarModal(*this);
}

void SerialProductosBuscar::BuscarSerialForm(const QString& SerialAux) {
    TxtComandos->setText(SerialAux);
    // The serial goes bound: a quote in it is only a character.
    CargarHistorial(SerialAux);
    baseria::OrganizarSubFormulario(*this);
    baseria::MostrarModal(*this);
}

}  // namespace vendora::touch
