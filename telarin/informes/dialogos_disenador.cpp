/*
 * Implements the dialogs in which the template designer asks for data sources, fields, links, page
 * and paragraph settings. Most derive from DiálogoDiseño, whose tick button calls Aceptar: it
 * checks the widgets and either refuses with a message and stays open, or stores a result and lets
 * the dialog close. The data dialogs exchange text records split by "|" and prepare the answer for
 * a cancel before they open. Table and column names are checked against the catalogue before they
 * enter a record. Dialogs opened here go through MostrarDiálogoDiseño, where an installed driver
 * can take the place of the modal loop.
 */
#include "telarin/informes/dialogos_disenador.h"

#include "comun/funciones_standar.h"
#include "telarin/formato/catalogo.h"
#include "telarin/nucleo/esquema.h"
#include "telarin/nucleo/sesion.h"
#include "telarin/informes/merge_field.h"

#include <QButtonGroup>
#include <QColor>
#include <QLocale>
#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QHeaderView>
#include <QTableWidget>
#include <QTextEdit>
#include "comun/conexion_compartida.h"
#include "plataforma/dialogos.h"
#include "plataforma/valor.h"
#include <QVBoxLayout>

namespace telarin {

namespace {

// The one slot for the installed driver, created on first use. While it is empty, dialogs run
// their normal modal loop.
ConductorDiseño& ConductorDiseñoActual() {
    static ConductorDiseño c;
    return c;
}

QString CampoDiseñador(const QString& texto, int i, const QString& sep = QStringLiteral("|")) {
    return comun::Campo_MT(texto, i, sep);
}

// A missing field reads "-1": shown empty.
QString SinFalta(const QString& s) { return s == QLatin1String("-1") ? QString() : s; }

QComboBox* NuevaLista(QWidget* padre, bool editable) {
    auto* c = new QComboBox(padre);
    c->setEditable(editable);
    c->setMinimumWidth(180);
    return c;
}

// MatchFixedString ignores case, so "CLIENTES" selects "Clientes". A text not in the list is kept
// in an editable box; otherwise nothing is selected, which the Aceptar methods can detect.
void FijarTextoLista(QComboBox* c, const QString& texto) {
    const int i = c->findText(texto, Qt::MatchFixedString);
    if (i >= 0) c->setCurrentIndex(i);
    else if (c->isEditable()) c->setEditText(texto);
    else c->setCurrentIndex(-1);
}

QLabel* Etiqueta(const QString& t, QWidget* p) {
    auto* l = new QLabel(t, p);
    l->setStyleSheet(QStringLiteral("color:#303030"));
    return l;
}

}  // namespace

void MostrarDiálogoDiseño(QDialog& diálogo) {
    // Works on a copy of the driver, so the call in progress is not disturbed if the driver
    // installs or removes another one.
    if (ConductorDiseño c = ConductorDiseñoActual()) {
        c(diálogo);
        // A driver may have shown the dialog; it is hidden here so that it ends up closed, as it
        // would after exec.
        diálogo.hide();
        return;
    }
    // The offscreen platform has no user to close a modal dialog, so exec would wait for ever.
    // Stopping with the dialog's title tells which one was opened without a driver.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        qFatal("MostrarDiálogoDiseño: el diálogo %s se abrió sin conductor en la plataforma offscreen",
               qPrintable(diálogo.windowTitle()));
    diálogo.exec();
}

// Installs a driver for the lifetime of this object and remembers the one before. Nested objects
// work like a stack, provided they are destroyed in reverse order.
ConductorDiálogosDiseño::ConductorDiálogosDiseño(ConductorDiseño conductor) : anterior_(std::move(ConductorDiseñoActual())) {
    ConductorDiseñoActual() = std::move(conductor);
}
ConductorDiálogosDiseño::~ConductorDiálogosDiseño() { ConductorDiseñoActual() = std::move(anterior_); }

// ---- names from the catalogue -------------------------------------------------

QStringList TablasCatálogo() { return LlenarTablasVista().split(u'|', Qt::SkipEmptyParts); }

// A failure while reading the catalogue is not reported: the names read so far are returned. To
// the callers an unreadable table may thus look like one without columns, and its columns are then
// refused on accept.
QStringList ColumnasCatálogo(const QString& tabla) {
    QStringList r;
    if (tabla.trimmed().isEmpty()) return r;
    try {
        for (const auto& c : ColumnasTabla(*ConexiónControles(), tabla)) r << c.nombre;
    } catch (...) {
    }
    return r;
}

// Checks a name and corrects its spelling at once: " clientes " returns the catalogue's own
// "Clientes", and an unknown name returns an empty text.
QString TablaConocida(const QString& nombre) {
    for (const QString& t : TablasCatálogo())
        if (t.compare(nombre.trimmed(), Qt::CaseInsensitive) == 0) return t;
    return {};
}

// The same check for a column of one table. An empty table name gives no columns, so the answer is
// empty too.
QString ColumnaConocida(const QString& tabla, const QString& columna) {
    for (const QString& c : ColumnasCatálogo(tabla))
        if (c.compare(columna.trimmed(), Qt::CaseInsensitive) == 0) return c;
    return {};
}

// Lowers everything, then raises a letter at the start or after a space: "FECHA DE ALTA" becomes
// "Fecha De Alta". An underscore does not start a word, so "ID_CLIENTE" gives "Id_cliente".
QString NombrePropio(const QString& s) {
    QString r = s.toLower();
    bool inicio = true;
    for (QChar& c : r) {
        if (inicio && c.isLetter()) c = c.toUpper();
        inicio = c.isSpace();
    }
    return r;
}

// ---- base --------------------------------------------------------------------

QLocale LocaleMedidas() {
    // Only the decimal mark decides the locale. Group separators are left out so that 1500 is
    // written without a mark that could be taken for the decimal one.
    QLocale l = plataforma::SeparadorDecimal() == u',' ? QLocale(QLocale::Spanish, QLocale::Spain) : QLocale::c();
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l;
}

DiálogoDiseño::DiálogoDiseño(const QString& título, QWidget* padre) : QDialog(padre) {
    setWindowTitle(título);
    // Measures and sizes are written and read with the workstation's decimal mark;
    // the children (spin boxes) take the dialog's locale.
    setLocale(LocaleMedidas());
    // Without the system's frame there is no title bar, so the title and both buttons are built
    // below as ordinary widgets.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(10, 6, 6, 10);
    auto* arriba = new QHBoxLayout;
    auto* t = new QLabel(título, this);
    t->setStyleSheet(QStringLiteral("font-weight:bold;color:#1f4e79;font-size:11pt"));
    arriba->addWidget(t, 1);
    aceptar_ = new QPushButton(QStringLiteral("✓"), this);
    cerrar_ = new QPushButton(QStringLiteral("X"), this);
    for (QPushButton* b : {aceptar_, cerrar_}) {
        b->setFixedSize(24, 24);
        b->setStyleSheet(QStringLiteral("font-weight:bold"));
        arriba->addWidget(b);
    }
    aceptar_->setToolTip(QStringLiteral("Aceptar"));
    cerrar_->setToolTip(QStringLiteral("Cerrar"));
    capa->addLayout(arriba);
    // The derived dialogs lay out their own widgets inside this panel, which sits between the
    // title row and the warning.
    cuerpo_ = new QWidget(this);
    capa->addWidget(cuerpo_, 1);
    aviso_l = new QLabel(this);
    aviso_l->setStyleSheet(QStringLiteral("color:#b00020"));
    aviso_l->setWordWrap(true);
    aviso_l->hide();
    capa->addWidget(aviso_l);
    connect(cerrar_, &QPushButton::clicked, this, &QDialog::reject);
    // The last warning is cleared before each attempt, so it does not stay on screen once the
    // cause is mended. The dialog closes as accepted only if Aceptar returns true.
    connect(aceptar_, &QPushButton::clicked, this, [this] {
        aviso_.clear();
        aviso_l->hide();
        if (Aceptar()) accept();
    });
}

// Shows the reason in the dialog but does not stop it from closing: the caller must also return
// false from Aceptar.
void DiálogoDiseño::Refusar(const QString& aviso) {
    aviso_ = aviso;
    aviso_l->setText(aviso);
    aviso_l->show();
}

void DiálogoDiseño::Ubicar(const QString& posición) {
    bool okX = false, okY = false;
    const int x = CampoDiseñador(posición, 0).toInt(&okX), y = CampoDiseñador(posición, 1).toInt(&okY);
    // Moves only if the first two fields are whole numbers: "100|200" gives 96, 255. Further
    // fields are ignored, which lets a caller pass more in the same text.
    if (okX && okY) move(x - 4, y + 55);
}

// ---- data source -------------------------------------------------------------

MnúConfiguraciónDocumento::MnúConfiguraciónDocumento(QWidget* padre)
    : DiálogoDiseño(QStringLiteral("Configuración de la fuente de los datos"), padre) {
    auto* g = new QGridLayout(Cuerpo());
    tabla_ = NuevaLista(Cuerpo(), false);
    clave_ = NuevaLista(Cuerpo(), false);
    g->addWidget(Etiqueta(QStringLiteral("Tabla de datos"), Cuerpo()), 0, 0);
    g->addWidget(tabla_, 1, 0);
    g->addWidget(Etiqueta(QStringLiteral("Campo principal"), Cuerpo()), 2, 0);
    g->addWidget(clave_, 3, 0);
    // A new table refills the key list and leaves nothing chosen, so the key of the former table
    // cannot be carried over by mistake.
    connect(tabla_, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        clave_->clear();
        clave_->addItems(LlenarListaCamposTabla(t).split(u'|', Qt::SkipEmptyParts));
        clave_->setCurrentIndex(-1);
    });
}

QString MnúConfiguraciónDocumento::Configuración(const QString& Posición, const QString& Registro) {
    // Cancelling returns the record exactly as it came in, because only Aceptar replaces this
    // value.
    resultado_ = Registro;
    Ubicar(Posición);
    QString t, k;
    if (Registro != QLatin1String("-1")) {
        t = NombrePropio(SinFalta(CampoDiseñador(Registro, 1)));
        k = NombrePropio(SinFalta(CampoDiseñador(Registro, 2)));
    }
    {
        // Filling the box would emit a change of text and load columns for a table that is only
        // passing through. Signals are held until the end of the block, and the columns are then
        // loaded once for the final table.
        QSignalBlocker b(tabla_);
        tabla_->clear();
        tabla_->addItems(TablasCatálogo());
        FijarTextoLista(tabla_, t);
    }
    clave_->clear();
    clave_->addItems(LlenarListaCamposTabla(t).split(u'|', Qt::SkipEmptyParts));
    FijarTextoLista(clave_, k);
    MostrarDiálogoDiseño(*this);
    return resultado_;
}

bool MnúConfiguraciónDocumento::Aceptar() {
    const QString t = TablaConocida(tabla_->currentText());
    if (t.isEmpty()) {
        Refusar(QStringLiteral("Elija la tabla de datos."));
        return false;
    }
    // The key is looked up in the table just confirmed, so a column of another table is refused.
    const QString k = ColumnaConocida(t, clave_->currentText());
    if (k.isEmpty()) {
        Refusar(QStringLiteral("Elija el campo principal."));
        return false;
    }
    // The first field is fixed at 0 and the names are in the catalogue's spelling, for example
    // "0|Clientes|Id".
    resultado_ = QStringLiteral("0|") + t + u'|' + k;
    return true;
}

// ---- detail section ----------------------------------------------------------

MnúConfiguraciónDetalle::MnúConfiguraciónDetalle(QWidget* padre)
    : DiálogoDiseño(QStringLiteral("Detalle de impresión"), padre) {
    auto* g = new QGridLayout(Cuerpo());
    tabla_ = NuevaLista(Cuerpo(), false);
    relación_ = NuevaLista(Cuerpo(), false);
    orden_ = NuevaLista(Cuerpo(), false);
    campos_ = new QListWidget(Cuerpo());
    agregados_ = new QListWidget(Cuerpo());
    QFont f(QStringLiteral("Arial"), 9, QFont::Bold);
    for (QListWidget* l : {campos_, agregados_}) {
        l->setFont(f);
        l->setMinimumSize(200, 240);
    }
    agregar_ = new QPushButton(QStringLiteral("›"), Cuerpo());
    quitar_ = new QPushButton(QStringLiteral("‹"), Cuerpo());
    agregar_->setFixedSize(24, 24);
    quitar_->setFixedSize(24, 24);
    filas_ = new QRadioButton(QStringLiteral("Filas"), Cuerpo());
    columnas_ = new QRadioButton(QStringLiteral("Columnas"), Cuerpo());
    filas_->setChecked(true);
    descendente_ = new QCheckBox(QStringLiteral("Ordenar descendente"), Cuerpo());
    g->addWidget(Etiqueta(QStringLiteral("Tabla de datos"), Cuerpo()), 0, 0);
    g->addWidget(tabla_, 1, 0);
    g->addWidget(Etiqueta(QStringLiteral("Campo de relación"), Cuerpo()), 0, 2);
    g->addWidget(relación_, 1, 2);
    g->addWidget(Etiqueta(QStringLiteral("Lista de campos"), Cuerpo()), 2, 0);
    g->addWidget(Etiqueta(QStringLiteral("Campos para la impresión"), Cuerpo()), 2, 2);
    g->addWidget(campos_, 3, 0);
    auto* botones = new QVBoxLayout;
    botones->addStretch();
    botones->addWidget(agregar_);
    botones->addWidget(quitar_);
    botones->addStretch();
    g->addLayout(botones, 3, 1);
    g->addWidget(agregados_, 3, 2);
    auto* o = new QHBoxLayout;
    o->addWidget(Etiqueta(QStringLiteral("Orientación del llenado:"), Cuerpo()));
    o->addWidget(filas_);
    o->addWidget(columnas_);
    o->addStretch();
    g->addLayout(o, 4, 0, 1, 3);
    g->addWidget(Etiqueta(QStringLiteral("Campo de orden"), Cuerpo()), 5, 0);
    g->addWidget(orden_, 6, 0);
    g->addWidget(descendente_, 6, 2);
    connect(agregar_, &QPushButton::clicked, this, &MnúConfiguraciónDetalle::AgregarCampo);
    connect(quitar_, &QPushButton::clicked, this, &MnúConfiguraciónDetalle::QuitarCampo);
    // Switching emits toggled for both radio buttons, so the test of the argument picks the one
    // just checked. When modifying, nuevo_ is false and the orientation taken from the record is
    // not touched.
    connect(filas_, &QRadioButton::toggled, this, [this](bool on) {
        if (on && nuevo_) orientación_ = QStringLiteral("0");
    });
    connect(columnas_, &QRadioButton::toggled, this, [this](bool on) {
        if (on && nuevo_) orientación_ = QStringLiteral("1");
    });
    // Choosing another table drops the fields picked so far: the empty list passed here puts every
    // column back on the left. The relation and order boxes get the new columns with none chosen.
    connect(tabla_, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        const QStringList n = CargarCamposTabla(t, QString()).split(u'|', Qt::SkipEmptyParts);
        for (QComboBox* c : {relación_, orden_}) {
            c->clear();
            c->addItems(n);
            c->setCurrentIndex(-1);
        }
    });
}

// Shares out the table's columns between the two lists and returns all of them joined by "|" for
// the combo boxes. With columns Código and Precio and a saved list naming Precio, Código goes
// left, Precio goes right and the return is "Código|Precio".
QString MnúConfiguraciónDetalle::CargarCamposTabla(const QString& tabla, const QString& lista) {
    campos_->clear();
    agregados_->clear();
    if (tabla.trimmed().isEmpty()) return {};
    // Entries end in a comma and their parts in a broken bar (0xA6). The name is the part before
    // the first bar, and the empty piece after the last comma is skipped.
    const QStringList elegidas = [&] {
        QStringList r;
        for (const QString& e : lista.split(u','))
            if (!e.isEmpty()) r << e.section(QChar(0xA6), 0, 0).toUpper();
        return r;
    }();
    const QStringList cols = ColumnasCatálogo(tabla);
    // Walks the catalogue's columns, not the saved list: the chosen fields appear in catalogue
    // order, and a saved name that the table lacks appears in neither list.
    for (const QString& c : cols) (elegidas.contains(c.toUpper()) ? agregados_ : campos_)->addItem(c);
    return cols.join(u'|');
}

// Moves the selected column to the end of the right-hand list. The order of that list is the order
// written by Aceptar, so the order of the clicks matters.
void MnúConfiguraciónDetalle::AgregarCampo() {
    QListWidget *de = campos_, *a = agregados_;
    const int f = de->currentRow();
    if (de->count() == 0 || f < 0) return;
    a->addItem(de->item(f)->text());
    a->setCurrentRow(a->count() - 1);
    delete de->takeItem(f);
    // Keeps a row selected so that repeated clicks move one field after another. After taking row
    // 2 of three, two remain and row 1 is selected.
    if (de->count() > 0) de->setCurrentRow(std::min(f, de->count() - 1));
}

// The reverse move. The column goes to the end of the left-hand list, not back to its place in the
// catalogue.
void MnúConfiguraciónDetalle::QuitarCampo() {
    QListWidget *de = agregados_, *a = campos_;
    const int f = de->currentRow();
    if (de->count() == 0 || f < 0) return;
    a->addItem(de->item(f)->text());
    a->setCurrentRow(a->count() - 1);
    delete de->takeItem(f);
    if (de->count() > 0) de->setCurrentRow(std::min(f, de->count() - 1));
}

// Common path of Configuración and Modificar. For an existing section the table, its fields and
// the orientation are locked, and only the relation, the order field and its direction can be
// changed.
QString MnúConfiguraciónDetalle::Abrir(const QString& Posición, const QString& Registro, bool nuevo) {
    nuevo_ = nuevo;
    tabla_->setEnabled(nuevo);
    agregar_->setVisible(nuevo);
    quitar_->setVisible(nuevo);
    filas_->setEnabled(nuevo);
    columnas_->setEnabled(nuevo);
    // Prepares the answer for a cancel: a new section gives back its record, while a modification
    // gives an empty text.
    resultado_ = nuevo ? Registro : QString();
    Ubicar(Posición);
    orientación_ = QStringLiteral("0");
    filas_->setChecked(true);
    descendente_->setChecked(false);
    QString t, r, o;
    id_ = QStringLiteral("0");
    lista_.clear();
    // The record's fields are 0 id, 1 table, 2 relation, 3 orientation, 4 field list, 5 order
    // field and 6 descending. "-1" stands for no record, and the defaults set above then remain.
    if (Registro != QLatin1String("-1")) {
        t = NombrePropio(SinFalta(CampoDiseñador(Registro, 1)));
        r = NombrePropio(SinFalta(CampoDiseñador(Registro, 2)));
        o = NombrePropio(SinFalta(CampoDiseñador(Registro, 5)));
        // Passing through a number turns a missing or unreadable id into "0".
        id_ = QString::number(CampoDiseñador(Registro, 0).toInt());
        lista_ = SinFalta(CampoDiseñador(Registro, 4));
        if (!nuevo) {
            // Anything other than 0 is brought down to "1", so the record written back holds one
            // of just two values.
            orientación_ = CampoDiseñador(Registro, 3).toInt() == 0 ? QStringLiteral("0") : QStringLiteral("1");
            (orientación_ == QLatin1String("0") ? filas_ : columnas_)->setChecked(true);
            // A record may end in ";". It is cut there first, since the seventh field would
            // otherwise read "1;" and not "1".
            descendente_->setChecked(NúmeroInicial(CampoDiseñador(CampoDiseñador(Registro, 0, QStringLiteral(";")), 6)) != 0);
        }
    }
    {
        // Held back so that the handler of the table box does not load the columns with nothing
        // chosen; the load below passes the saved list.
        QSignalBlocker b(tabla_);
        tabla_->clear();
        tabla_->addItems(TablasCatálogo());
        FijarTextoLista(tabla_, t);
    }
    // A table no longer in the catalogue gives an empty name here, and so empty lists, rather than
    // columns of a wrong table.
    const QStringList n = CargarCamposTabla(TablaConocida(t), lista_).split(u'|', Qt::SkipEmptyParts);
    for (QComboBox* c : {relación_, orden_}) {
        c->clear();
        c->addItems(n);
    }
    // Adding entries to an empty box selects the first one. These calls put the saved name in its
    // place, or no selection when there is none, so that a column is not taken as chosen by
    // accident.
    FijarTextoLista(relación_, r);
    FijarTextoLista(orden_, o);
    MostrarDiálogoDiseño(*this);
    return resultado_;
}

QString MnúConfiguraciónDetalle::Configuración(const QString& Posición, const QString& Registro) {
    return Abrir(Posición, Registro, true);
}
QString MnúConfiguraciónDetalle::Modificar(const QString& Posición, const QString& Registro) {
    return Abrir(Posición, Registro, false);
}

bool MnúConfiguraciónDetalle::Aceptar() {
    // The names reach the merge's SQL: only names the catalogue knows are accepted.
    const QString t = TablaConocida(tabla_->currentText());
    if (t.isEmpty()) {
        Refusar(QStringLiteral("Elija la tabla de datos."));
        return false;
    }
    const QString r = ColumnaConocida(t, relación_->currentText());
    if (r.isEmpty()) {
        Refusar(QStringLiteral("Elija el campo de relación."));
        return false;
    }
    QString o;
    // The order field is optional: blank passes as it is, but a name that is given must belong to
    // the table.
    if (!orden_->currentText().trimmed().isEmpty()) {
        o = ColumnaConocida(t, orden_->currentText());
        if (o.isEmpty()) {
            Refusar(QStringLiteral("El campo de orden no es de la tabla."));
            return false;
        }
    }
    // When modifying, the stored field list goes back untouched; the widgets are read only for a
    // new section.
    QString lista = lista_;
    if (nuevo_) {
        lista.clear();
        // Writes name, bar, 0, bar and comma for each field, the form that CargarCamposTabla takes
        // apart again.
        for (int i = 0; i < agregados_->count(); ++i) lista += agregados_->item(i)->text() + QChar(0xA6) + u'0' + QChar(0xA6) + u',';
        // With no field chosen a lone comma is written, so the list is not blank in the record;
        // reading it back gives no fields.
        if (lista.isEmpty()) lista = QStringLiteral(",");
    }
    // Same field order as Abrir reads. A section ordered downwards ends in "|1", and a new one
    // gets ";" after that, which an edited one does not.
    resultado_ = QStringList{id_, t, r, orientación_, lista, o, descendente_->isChecked() ? QStringLiteral("1") : QStringLiteral("0")}
                     .join(u'|');
    if (nuevo_) resultado_ += u';';
    return true;
}

// ---- merge field -------------------------------------------------------------

MnúPropiedadesCampo::MnúPropiedadesCampo(QWidget* padre) : DiálogoDiseño(QStringLiteral("Propiedades del campo"), padre) {
    auto* g = new QGridLayout(Cuerpo());
    nombre_ = NuevaLista(Cuerpo(), false);
    formato_ = NuevaLista(Cuerpo(), false);
    // The box numbers are part of the method: box 1 is the title, and boxes 3 to 9 hold the fields
    // of the same number in the record.
    for (int i = 0; i < 10; ++i) {
        cajas_[i] = new QLineEdit(Cuerpo());
        if (i >= 3 && i <= 8) cajas_[i]->setAlignment(Qt::AlignRight);
    }
    cajas_[0]->hide();
    cajas_[2]->hide();
    cajas_[4]->setReadOnly(true);
    cajas_[4]->setStyleSheet(QStringLiteral("background:#eeeeee"));
    // The row in this list is the format's number in the record, so the order must not change and
    // nothing may be inserted between. The count also fixes the upper limit of 65 in
    // Configuración.
    for (int c = 0; c < 66; ++c) formato_->addItem(NombreFormato(c));
    g->addWidget(Etiqueta(QStringLiteral("Campo de datos"), Cuerpo()), 0, 0, 1, 3);
    g->addWidget(nombre_, 1, 0, 1, 3);
    g->addWidget(Etiqueta(QStringLiteral("Título"), Cuerpo()), 2, 0, 1, 3);
    g->addWidget(cajas_[1], 3, 0, 1, 3);
    g->addWidget(Etiqueta(QStringLiteral("Formato de presentación"), Cuerpo()), 4, 0, 1, 3);
    g->addWidget(formato_, 5, 0, 1, 3);
    g->addWidget(Etiqueta(QStringLiteral("Categoria de impresión"), Cuerpo()), 6, 0, 1, 2);
    g->addWidget(cajas_[3], 6, 2);
    g->addWidget(Etiqueta(QStringLiteral("Tabla"), Cuerpo()), 7, 0);
    g->addWidget(Etiqueta(QStringLiteral("Fila"), Cuerpo()), 7, 1);
    g->addWidget(Etiqueta(QStringLiteral("Columna"), Cuerpo()), 7, 2);
    g->addWidget(cajas_[4], 8, 0);
    g->addWidget(cajas_[5], 8, 1);
    g->addWidget(cajas_[6], 8, 2);
    g->addWidget(Etiqueta(QStringLiteral("Grupo"), Cuerpo()), 9, 0);
    g->addWidget(Etiqueta(QStringLiteral("Valor igual a:"), Cuerpo()), 9, 1);
    g->addWidget(Etiqueta(QStringLiteral("Ocultar texto"), Cuerpo()), 9, 2);
    g->addWidget(cajas_[7], 10, 0);
    g->addWidget(cajas_[8], 10, 1);
    g->addWidget(cajas_[9], 10, 2);
    // The activated signal comes only from a choice by the user, so filling the box in
    // Configuración does not overwrite the title. A new field proposes its name as title and goes
    // back to the first format.
    connect(nombre_, &QComboBox::activated, this, [this](int) {
        cajas_[1]->setText(nombre_->currentText());
        formato_->setCurrentIndex(0);
        cajas_[1]->setFocus();
    });
}

QString MnúPropiedadesCampo::Configuración(const QString& Posición, const QString& Datos) {
    Ubicar(Posición);
    // The text has two parts: the field's parameters before "/" and its table after it. That is
    // why Aceptar refuses a "/" in the title.
    const QString datos = CampoDiseñador(Datos, 0, QStringLiteral("/"));
    tabla_ = CampoDiseñador(Datos, 1, QStringLiteral("/"));
    QStringList f;
    // Field 0 is left out, which shifts the rest by one: f[0] is the name, f[1] the format, f[2]
    // to f[8] are boxes 3 to 9 and f[9] is the title.
    for (int i = 1; i <= 10; ++i) f << CampoDiseñador(datos, i);
    resultado_ = f.join(u'|');
    // f[3] is the value shown in the read-only box "Tabla". When it is above 0 the name of the
    // field cannot be changed, only its other properties.
    nombre_->setEnabled(f[3].toInt() <= 0);
    cajas_[1]->setText(f[9]);
    // A missing or unreadable number counts as 0, and one past the list is held at 65, so a row is
    // selected in any case.
    formato_->setCurrentIndex(std::clamp(f[1].toInt(), 0, 65));
    for (int i = 3; i <= 8; ++i) cajas_[i]->setText(f[i - 1]);
    cajas_[9]->setText(f[8]);
    nombre_->clear();
    nombre_->addItems(LlenarListaCamposTabla(tabla_).split(u'|', Qt::SkipEmptyParts));
    const int i = nombre_->findText(f[0], Qt::MatchFixedString);
    if (i >= 0) nombre_->setCurrentIndex(i);
    else {
        // The saved name is not a column of this table: nothing is selected, but the name stays
        // visible as placeholder, and Aceptar keeps it unless another is picked.
        nombre_->setCurrentIndex(-1);
        if (!f[0].isEmpty()) nombre_->setPlaceholderText(f[0]);
    }
    nombreActual_ = f[0];
    MostrarDiálogoDiseño(*this);
    return resultado_;
}

bool MnúPropiedadesCampo::Aceptar() {
    const QString nombre = nombre_->currentIndex() >= 0 ? nombre_->currentText() : nombreActual_;
    // Built in the order of f, so the answer can be read as it was: name, format, boxes 3 to 9,
    // and the title last as r[9].
    QStringList r{nombre, QString::number(std::max(0, formato_->currentIndex()))};
    for (int i = 3; i <= 9; ++i) r << cajas_[i]->text();
    r << cajas_[1]->text();
    // "|" separates the field's parameters and "/" the title from the table: either
    // would corrupt the field.
    for (const QString& v : r)
        if (v.contains(u'|')) {
            Refusar(QStringLiteral("Ninguna casilla puede llevar «|»."));
            return false;
        }
    if (r[9].contains(u'/')) {
        Refusar(QStringLiteral("El título no puede llevar «/»."));
        return false;
    }
    // Happens when no column is selected and the field came without a name, so there is nothing to
    // fall back on.
    if (nombre.isEmpty()) {
        Refusar(QStringLiteral("Elija el campo de datos."));
        return false;
    }
    resultado_ = r.join(u'|');
    return true;
}

// ---- picture field -----------------------------------------------------------

MnúPropiedadesImagen::MnúPropiedadesImagen(QWidget* padre) : DiálogoDiseño(QStringLiteral("Propiedades de la imagen"), padre) {
    auto* g = new QGridLayout(Cuerpo());
    columna_ = NuevaLista(Cuerpo(), false);
    grupo_ = NuevaLista(Cuerpo(), false);
    imagen_ = NuevaLista(Cuerpo(), false);
    g->addWidget(Etiqueta(QStringLiteral("Campo de datos"), Cuerpo()), 0, 0);
    g->addWidget(columna_, 1, 0);
    g->addWidget(Etiqueta(QStringLiteral("Grupo de imágenes"), Cuerpo()), 2, 0);
    g->addWidget(grupo_, 3, 0);
    g->addWidget(Etiqueta(QStringLiteral("Imagen"), Cuerpo()), 4, 0);
    g->addWidget(imagen_, 5, 0);
}

QString MnúPropiedadesImagen::Configuración(const QString& Posición, const QString& Tabla) {
    // "-1" is the answer when the dialog is closed without accepting.
    resultado_ = QStringLiteral("-1");
    Ubicar(Posición);
    columna_->clear();
    columna_->addItems(LlenarListaCamposTabla(Tabla).split(u'|', Qt::SkipEmptyParts));
    // Adding the columns selects the first one. Clearing that makes the user choose, since Aceptar
    // refuses an empty choice.
    columna_->setCurrentIndex(-1);
    // The picture store is not there yet: no groups and no pictures to offer.
    grupo_->clear();
    imagen_->clear();
    MostrarDiálogoDiseño(*this);
    return resultado_;
}

bool MnúPropiedadesImagen::Aceptar() {
    if (columna_->currentIndex() < 0) {
        Refusar(QStringLiteral("Elija el campo de datos."));
        return false;
    }
    resultado_ = QStringList{columna_->currentText(), grupo_->currentText(), imagen_->currentText(), QStringLiteral("0")}
                     .join(u'|');
    return true;
}

// ---- template-to-form links -------------------------------------------------

MnúConfiguraciónFormularios::MnúConfiguraciónFormularios(QWidget* padre)
    : DiálogoDiseño(QStringLiteral("Lista de formularios de donde se imprime este diseño"), padre) {
    auto* c = new QVBoxLayout(Cuerpo());
    auto* botones = new QHBoxLayout;
    auto* más = new QPushButton(QStringLiteral("+"), Cuerpo());
    auto* menos = new QPushButton(QStringLiteral("-"), Cuerpo());
    más->setStyleSheet(QStringLiteral("color:#1b7f2a;font-weight:bold"));
    menos->setStyleSheet(QStringLiteral("color:#d04040;font-weight:bold"));
    for (QPushButton* b : {más, menos}) b->setFixedSize(24, 24);
    botones->addStretch();
    botones->addWidget(más);
    botones->addWidget(menos);
    c->addLayout(botones);
    // Column 0 holds a combo box as cell widget, while 1 and 2 are plain items. The item in column
    // 1 also carries the id of the stored row.
    grid_ = new QTableWidget(0, 3, Cuerpo());
    grid_->setHorizontalHeaderLabels({QStringLiteral("Formulario "), QStringLiteral("Campo Referencia"), QStringLiteral("Menú")});
    grid_->setColumnWidth(0, 200);
    grid_->setColumnWidth(1, 180);
    grid_->setColumnWidth(2, 60);
    grid_->setMinimumSize(470, 180);
    grid_->verticalHeader()->hide();
    c->addWidget(grid_);
    connect(más, &QPushButton::clicked, this, &MnúConfiguraciónFormularios::Agregar);
    connect(menos, &QPushButton::clicked, this, &MnúConfiguraciónFormularios::Borrar);
}

QString MnúConfiguraciónFormularios::Configuración(const QString& Posición, const QString& Registro) {
    bool ok = false;
    // The third field of the position text is the template's id. Ubicar reads just the first two,
    // so both can share one text.
    idImpresión_ = CampoDiseñador(Posición, 2).toInt(&ok);
    Ubicar(Posición);
    // "-1" returns an empty text without opening the window.
    if (Registro == QLatin1String("-1")) return {};
    // Without its template id the window would write links of no template.
    if (!ok || idImpresión_ < 1) {
        plataforma::MsgBox(QStringLiteral("No hay una plantilla grabada a la cual ligar formularios."));
        return Registro;
    }
    // The forms are read before Cargar because each row fills its combo box from this list. If the
    // query fails, the window still opens after the message, with the forms read up to then.
    formularios_.clear();
    try {
        for (auto r = comun::ConexiónCompartida()->Consultar(
                 QStringLiteral("SELECT IdObjeto, Título FROM Formularios ORDER BY Título"));
             !r.Fin(); r.MoverSiguiente())
            formularios_.push_back({r.Campo(0).Entero(), r.Campo(1).Texto()});
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje());
    }
    Cargar();
    MostrarDiálogoDiseño(*this);
    // The return does not tell accept from cancel: the links themselves are stored in the
    // database, not in the record.
    return Registro;
}

void MnúConfiguraciónFormularios::Cargar() {
    grid_->setRowCount(0);
    try {
        // Rows come in the order they were added. A null menu is shown as blank so that it is not
        // taken for menu 0.
        for (auto r = comun::ConexiónCompartida()->Consultar(
                 QStringLiteral("SELECT Id, IdFormulario, CampoFormulario, Menú FROM ImpresionesFormularios "
                                "WHERE IdImpresión = ? ORDER BY Id"),
                 {idImpresión_});
             !r.Fin(); r.MoverSiguiente())
            AgregarFila(r.Campo(0).Entero(), r.Campo(1), r.Campo(2).Texto(),
                        r.Campo(3).EsNulo() ? QString() : QString::number(r.Campo(3).Entero()));
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje());
    }
}

void MnúConfiguraciónFormularios::AgregarFila(long long id, const plataforma::Valor& formulario, const QString& campo,
                                              const QString& menú) {
    const int f = grid_->rowCount();
    grid_->insertRow(f);
    auto* lista = new QComboBox(grid_);
    // The first entry has no data attached, and Aceptar reads that as no form chosen.
    lista->addItem(QString(), QVariant());
    for (const auto& [idFormulario, título] : formularios_) lista->addItem(título, idFormulario);
    // A form that is not in the list gives -1 in the search, which is raised to 0, the blank
    // entry.
    lista->setCurrentIndex(formulario.EsNulo() || formulario.EsVacío() ? 0 : std::max(0, lista->findData(formulario.Entero())));
    grid_->setCellWidget(f, 0, lista);
    auto* c = new QTableWidgetItem(campo);
    // Borrar and Aceptar find the stored row by this id, so it does not depend on the position in
    // the grid.
    c->setData(Qt::UserRole, id);
    grid_->setItem(f, 1, c);
    auto* m = new QTableWidgetItem(menú);
    m->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid_->setItem(f, 2, m);
}

// "+" and "-" touch only their own row: what was typed in the other rows stays
// on screen until it is saved or the window is closed.
void MnúConfiguraciónFormularios::Agregar() {
    long long id = 0;
    try {
        // The link is stored straight away with just its template, because the new row needs a
        // database id before it can be shown. Form, field and menu are written on accept.
        id = comun::ConexiónCompartida()
                 ->InsertarDevolviendoId(QStringLiteral("INSERT INTO ImpresionesFormularios (IdImpresión) VALUES (?)"),
                                         {idImpresión_}, QStringLiteral("Id"))
                 .Entero();
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje());
        return;
    }
    AgregarFila(id, plataforma::Valor::Nulo(), QString(), QString());
    grid_->setCurrentCell(grid_->rowCount() - 1, 1);
}

void MnúConfiguraciónFormularios::Borrar() {
    const int f = grid_->currentRow();
    // Nothing happens without a current row, or when that row lacks the item that carries its id.
    if (f < 0 || !grid_->item(f, 1)) return;
    if (plataforma::MsgBox(QStringLiteral("¿Borrar el formulario seleccionado?"), plataforma::SíNo | plataforma::Pregunta,
                           QStringLiteral("Borrar")) != plataforma::Sí)
        return;
    // The database goes first, and the row leaves the grid only if that worked; after an error the
    // grid still shows what is stored.
    try {
        comun::ConexiónCompartida()->Ejecutar(QStringLiteral("DELETE FROM ImpresionesFormularios WHERE Id = ?"),
                                              {grid_->item(f, 1)->data(Qt::UserRole).toLongLong()});
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje());
        return;
    }
    grid_->removeRow(f);
}

bool MnúConfiguraciónFormularios::Aceptar() {
    // All the menus are checked before anything is written. A blank one passes, and the message
    // counts rows from 1 as the user sees them.
    for (int f = 0; f < grid_->rowCount(); ++f) {
        bool ok = true;
        const QString m = grid_->item(f, 2) ? grid_->item(f, 2)->text().trimmed() : QString();
        if (!m.isEmpty()) m.toInt(&ok);
        if (!ok) {
            Refusar(QStringLiteral("El menú de la fila %1 no es un número.").arg(f + 1));
            return false;
        }
    }
    // Every row is stored, or none.
    try {
        auto c = comun::ConexiónCompartida();
        plataforma::EnTransacción(*c, [&] {
            for (int f = 0; f < grid_->rowCount(); ++f) {
                // Column 0 gets a combo box in AgregarFila, the only place where rows are made, so
                // the type is known here.
                auto* lista = static_cast<QComboBox*>(grid_->cellWidget(f, 0));
                const QVariant formulario = lista ? lista->currentData() : QVariant();
                const QString m = grid_->item(f, 2) ? grid_->item(f, 2)->text().trimmed() : QString();
                // The condition names the template as well as the row, so a link that belongs to
                // another template is not changed.
                c->Ejecutar(QStringLiteral("UPDATE ImpresionesFormularios SET IdFormulario = ?, CampoFormulario = ?, Menú = ? "
                                           "WHERE Id = ? AND IdImpresión = ?"),
                            {formulario.isValid() ? plataforma::Valor(formulario.toLongLong()) : plataforma::Valor(),
                             grid_->item(f, 1)->text(), m.isEmpty() ? plataforma::Valor() : plataforma::Valor(m.toLongLong()),
                             grid_->item(f, 1)->data(Qt::UserRole).toLongLong(), idImpresión_});
            }
        });
    } catch (const plataforma::ErrorBaseDatos& e) {
        // A database error is shown inside the dialog, which stays open with what was typed, so
        // the user can try again.
        Refusar(e.Mensaje());
        return false;
    }
    return true;
}

// ---- choice pop-ups ----------------------------------------------------------

MnúLista::MnúLista(const QString& título, const QStringList& entradas, const QStringList& códigos, QWidget* padre)
    : QDialog(padre), códigos_(códigos) {
    setWindowTitle(título);
    setWindowFlags(Qt::Popup);
    auto* c = new QVBoxLayout(this);
    c->setContentsMargins(2, 2, 2, 2);
    lista_ = new QListWidget(this);
    lista_->addItems(entradas);
    lista_->setMinimumWidth(190);
    // Makes the list just as tall as its entries, taking the first row's height for all: five rows
    // of 16 pixels give 86 with the margin. No scroll bar is needed.
    lista_->setFixedHeight(lista_->sizeHintForRow(0) * int(entradas.size()) + 6);
    c->addWidget(lista_);
    connect(lista_, &QListWidget::itemClicked, this, [this](QListWidgetItem* i) { Elegir(lista_->row(i)); });
}

// Answers with the code at the same position as the row. A row without a code closes the pop-up
// too, but leaves the answer at "0".
void MnúLista::Elegir(int fila) {
    if (fila >= 0 && fila < códigos_.size()) resultado_ = códigos_[fila];
    accept();
}

// Opens at the very point given, without the offset that Ubicar applies. The answer starts at "0"
// on each opening, so an earlier choice is not returned again.
QString MnúLista::Lista(const QString& Posición) {
    resultado_ = QStringLiteral("0");
    bool okX = false, okY = false;
    const int x = CampoDiseñador(Posición, 0).toInt(&okX), y = CampoDiseñador(Posición, 1).toInt(&okY);
    if (okX && okY) move(x, y);
    MostrarDiálogoDiseño(*this);
    return resultado_;
}

// The new list belongs to the parent given, which deletes it. Entries and codes are matched by
// position, as in the lists that follow.
MnúLista* NuevoMnúBorrarTabla(QWidget* p) {
    return new MnúLista(QStringLiteral("Borrar"), {QStringLiteral("Borrar tabla"), QStringLiteral("Borrar filas"), QStringLiteral("Borrar columna")},
                        {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}, p);
}
MnúLista* NuevoMnúOrientaciónPágina(QWidget* p) {
    return new MnúLista(QStringLiteral("Orientación"), {QStringLiteral("Vertical"), QStringLiteral("Horizontal")},
                        {QStringLiteral("0"), QStringLiteral("1")}, p);
}
MnúLista* NuevoMnúMargenes(QWidget* p) {
    return new MnúLista(QStringLiteral("Márgenes"),
                        {QStringLiteral("Normal (25 mm)"), QStringLiteral("Estrecho (12,7 mm)"), QStringLiteral("Moderado (19 mm)"),
                         QStringLiteral("Ancho (50 mm)")},
                        {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}, p);
}
MnúLista* NuevoMnúTamaño(QWidget* p) {
    return new MnúLista(QStringLiteral("Tamaño"), {QStringLiteral("Carta"), QStringLiteral("Oficio"), QStringLiteral("A4"), QStringLiteral("A5")},
                        {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}, p);
}
// The codes are the line spacing in per cent: "1,5" answers "150".
MnúLista* NuevoMnúEspaciosPárrafos(QWidget* p) {
    return new MnúLista(QStringLiteral("Interlineado"),
                        {QStringLiteral("1,0"), QStringLiteral("1,5"), QStringLiteral("2,0"), QStringLiteral("2,5"), QStringLiteral("3,0")},
                        {QStringLiteral("100"), QStringLiteral("150"), QStringLiteral("200"), QStringLiteral("250"), QStringLiteral("300")}, p);
}
// The codes skip from 1 to 4, so the answer cannot be worked out from the row and the two lists
// must be kept in step.
MnúLista* NuevoMnúAgregarNúmero(QWidget* p) {
    return new MnúLista(QStringLiteral("Número de página"),
                        {QStringLiteral("Principio de página"), QStringLiteral("Final de página"), QStringLiteral("Quitar números de página")},
                        {QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("5")}, p);
}

// ---- find --------------------------------------------------------------------

BuscarReemplazarFrm::BuscarReemplazarFrm(QTextEdit* editor, QWidget* padre) : QDialog(padre), editor_(editor) {
    setWindowTitle(QStringLiteral("Buscar"));
    auto* g = new QGridLayout(this);
    texto_ = new QLineEdit(this);
    mayúsculas_ = new QCheckBox(QStringLiteral("Coincidir mayúsculas y minúsculas"), this);
    palabras_ = new QCheckBox(QStringLiteral("Sólo palabras completas"), this);
    adelante_ = new QRadioButton(QStringLiteral("Hacia adelante"), this);
    atrás_ = new QRadioButton(QStringLiteral("Hacia atrás"), this);
    adelante_->setChecked(true);
    siguiente_ = new QPushButton(QStringLiteral("Buscar siguiente"), this);
    auto* cerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    cuenta_ = new QLabel(this);
    paso_ = new QLabel(this);
    cuenta_->setObjectName(QStringLiteral("LblResultado0"));
    paso_->setObjectName(QStringLiteral("LblResultado1"));
    cuenta_->setMinimumWidth(260);
    g->addWidget(new QLabel(QStringLiteral("Buscar:"), this), 0, 0);
    g->addWidget(texto_, 0, 1);
    g->addWidget(siguiente_, 0, 2);
    g->addWidget(mayúsculas_, 1, 0, 1, 2);
    g->addWidget(cerrar, 1, 2);
    g->addWidget(palabras_, 2, 0, 1, 2);
    g->addWidget(adelante_, 3, 0);
    g->addWidget(atrás_, 3, 1);
    g->addWidget(cuenta_, 4, 0, 1, 3);
    g->addWidget(paso_, 5, 0, 1, 3);
    connect(cerrar, &QPushButton::clicked, this, &QDialog::reject);
    connect(siguiente_, &QPushButton::clicked, this, &BuscarReemplazarFrm::BuscarSiguiente);
}

// The direction is left out on purpose: the count runs forwards in any case, and BuscarSiguiente
// adds the backward flag just for its own step.
QTextDocument::FindFlags BuscarReemplazarFrm::Opciones() const {
    QTextDocument::FindFlags f;
    if (mayúsculas_->isChecked()) f |= QTextDocument::FindCaseSensitively;
    if (palabras_->isChecked()) f |= QTextDocument::FindWholeWords;
    return f;
}

// Searches twice: once through the whole document for the count, and once from the caret to select
// the next match. The place of that match in the first list gives the number shown.
void BuscarReemplazarFrm::BuscarSiguiente() {
    aviso_.clear();
    paso_->setStyleSheet(QString());
    const QString t = texto_->text();
    // With nothing to look for, both results are cleared rather than left from the previous
    // search.
    if (t.isEmpty() || !editor_) {
        cuenta_->clear();
        paso_->clear();
        return;
    }
    // Every occurrence, in document order, for the count and the step.
    QTextDocument* d = editor_->document();
    std::vector<int> posiciones;
    // Each search goes on from the end of the last match, so matches do not overlap: "aa" in
    // "aaaa" is found at 0 and 2.
    for (QTextCursor c = d->find(t, 0, Opciones()); !c.isNull(); c = d->find(t, c, Opciones()))
        posiciones.push_back(c.selectionStart());
    cuenta_->setText(QStringLiteral("Encontradas %1 palabras").arg(posiciones.size()));
    const bool atrás = atrás_->isChecked();
    // This search moves the editor's selection and does not wrap round at the end of the document,
    // so it can fail although the count is above zero.
    if (!editor_->find(t, Opciones() | (atrás ? QTextDocument::FindBackward : QTextDocument::FindFlags()))) {
        // Two different messages: the text is nowhere in the document, or it is just not found in
        // the chosen direction.
        aviso_ = posiciones.empty() ? QStringLiteral("No se encontró «%1».").arg(t)
                                    : QStringLiteral("No se encontró «%1» %2.").arg(t, atrás ? QStringLiteral("hacia atrás")
                                                                                          : QStringLiteral("hacia adelante"));
        paso_->setText(aviso_);
        paso_->setStyleSheet(QStringLiteral("color: #b00020"));
        return;
    }
    const int inicio = editor_->textCursor().selectionStart();
    // With matches at 4, 20 and 31 and the selection at 20, the label reads word 2 of 3, position
    // 20.
    const auto it = std::find(posiciones.begin(), posiciones.end(), inicio);
    paso_->setText(QStringLiteral("Palabra %1 de %2, posición %3")
                       .arg(int(it - posiciones.begin()) + 1)
                       .arg(posiciones.size())
                       .arg(inicio));
}

QString BuscarReemplazarFrm::Cuenta() const { return cuenta_->text(); }
QString BuscarReemplazarFrm::Paso() const { return paso_->text(); }

// ---- hyperlink and break -----------------------------------------------------

FrmHyperlink::FrmHyperlink(const QStringList& destinos, QWidget* padre)
    : DiálogoDiseño(QStringLiteral("Hipervínculo"), padre), destinos_(destinos) {
    auto* g = new QGridLayout(Cuerpo());
    texto_ = new QLineEdit(Cuerpo());
    dirección_ = new QLineEdit(Cuerpo());
    destino_ = NuevaLista(Cuerpo(), false);
    // The blank first entry means no place in the document, so the address is used.
    destino_->addItem(QString());
    destino_->addItems(destinos);
    g->addWidget(Etiqueta(QStringLiteral("Texto a mostrar"), Cuerpo()), 0, 0);
    g->addWidget(texto_, 1, 0);
    g->addWidget(Etiqueta(QStringLiteral("Dirección"), Cuerpo()), 2, 0);
    g->addWidget(dirección_, 3, 0);
    g->addWidget(Etiqueta(QStringLiteral("O un destino de este documento"), Cuerpo()), 4, 0);
    g->addWidget(destino_, 5, 0);
}

bool FrmHyperlink::Aceptar() {
    const QString t = texto_->text();
    const QString destino = destino_->currentText();
    // A place in the document wins over a typed address, which is then ignored.
    if (!destino.isEmpty()) {
        if (!destinos_.contains(destino)) {
            Refusar(QStringLiteral("No hay ningún destino con ese nombre."));
            return false;
        }
        // The last field tells the kind of link: 1 for a place in the document, 0 for an address.
        // Without a text the target itself is shown, so a blank text and "Anexo" give
        // "Anexo|Anexo|1".
        resultado_ = (t.isEmpty() ? destino : t) + u'|' + destino + QStringLiteral("|1");
        return true;
    }
    if (dirección_->text().trimmed().isEmpty()) {
        Refusar(QStringLiteral("Escriba la dirección o elija un destino."));
        return false;
    }
    resultado_ = (t.isEmpty() ? dirección_->text() : t) + u'|' + dirección_->text().trimmed() + QStringLiteral("|0");
    return true;
}

FrmInsertBreak::FrmInsertBreak(QWidget* padre) : DiálogoDiseño(QStringLiteral("Insertar salto"), padre) {
    auto* c = new QVBoxLayout(Cuerpo());
    const char* textos[] = {"Salto de línea", "Salto de página", "Salto de sección (página nueva)"};
    for (int i = 0; i < 3; ++i) {
        opciones_[i] = new QRadioButton(QString::fromUtf8(textos[i]), Cuerpo());
        c->addWidget(opciones_[i]);
    }
    // One option is checked from the start, and radio buttons of one parent exclude each other, so
    // Aceptar finds exactly one.
    opciones_[1]->setChecked(true);
}

bool FrmInsertBreak::Aceptar() {
    for (int i = 0; i < 3; ++i)
        if (opciones_[i]->isChecked()) resultado_ = QString::number(i + 1);
    return true;
}

namespace {

QDoubleSpinBox* CajaMedida(QWidget* padre, double valor, double mínimo, double máximo) {
    auto* m = new QDoubleSpinBox(padre);
    m->setRange(mínimo, máximo);
    m->setDecimals(1);
    m->setSingleStep(1);
    m->setSuffix(QStringLiteral(" pt"));
    // Set last, when range and decimals already apply: a value outside the limits is held at the
    // nearest one and the rest is rounded to one decimal.
    m->setValue(valor);
    return m;
}

}  // namespace

DiálogoPárrafo::DiálogoPárrafo(const QTextBlockFormat& actual, QWidget* padre)
    : DiálogoDiseño(QStringLiteral("Párrafo"), padre) {
    auto* f = new QFormLayout(Cuerpo());
    alineación_ = new QComboBox(Cuerpo());
    alineación_->addItems({QStringLiteral("Izquierda"), QStringLiteral("Derecha"), QStringLiteral("Centro"),
                           QStringLiteral("Justificado")});
    // Drops the vertical flags. In the next line whatever is not justified, centred or right
    // counts as left.
    const Qt::Alignment a = actual.alignment() & Qt::AlignHorizontal_Mask;
    alineación_->setCurrentIndex(a & Qt::AlignJustify ? 3 : a & Qt::AlignHCenter ? 2 : a & Qt::AlignRight ? 1 : 0);
    f->addRow(QStringLiteral("Alineación"), alineación_);
    // Values, labels and boxes share this order, and Aceptar reads the boxes by the same numbers.
    const double valores[] = {actual.leftMargin(), actual.rightMargin(), actual.textIndent(), actual.topMargin(),
                              actual.bottomMargin()};
    const char* rótulos[] = {"Sangría izquierda", "Sangría derecha", "Primera línea", "Espacio antes", "Espacio después"};
    for (int i = 0; i < 5; ++i) {
        // The first line may hang to the left of the paragraph.
        medidas_[i] = CajaMedida(Cuerpo(), valores[i], i == 2 ? -500 : 0, 500);
        f->addRow(QString::fromUtf8(rótulos[i]), medidas_[i]);
    }
    interlineado_ = new QSpinBox(Cuerpo());
    interlineado_->setRange(50, 500);
    interlineado_->setSingleStep(10);
    interlineado_->setSuffix(QStringLiteral(" %"));
    // Only proportional line height can be shown as a percentage; a paragraph with any other kind
    // opens at 100.
    interlineado_->setValue(actual.lineHeightType() == QTextBlockFormat::ProportionalHeight ? int(actual.lineHeight()) : 100);
    f->addRow(QStringLiteral("Interlineado"), interlineado_);
}

bool DiálogoPárrafo::Aceptar() {
    // The first line is measured from the left indent, so the sum is what counts: an indent of 20
    // with -30 would start at -10 and is refused, while -20 is accepted.
    if (medidas_[0]->value() + medidas_[2]->value() < 0) {
        Refusar(QStringLiteral("La primera línea no puede empezar antes del margen."));
        return false;
    }
    // Must follow the order of the box filled in the constructor: left, right, centre, justified.
    static const Qt::Alignment a[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter, Qt::AlignJustify};
    // Starts from an empty format, so the result holds just the properties set below and can be
    // merged without changing others.
    resultado_ = QTextBlockFormat();
    resultado_.setAlignment(a[std::clamp(alineación_->currentIndex(), 0, 3)]);
    resultado_.setLeftMargin(medidas_[0]->value());
    resultado_.setRightMargin(medidas_[1]->value());
    resultado_.setTextIndent(medidas_[2]->value());
    resultado_.setTopMargin(medidas_[3]->value());
    resultado_.setBottomMargin(medidas_[4]->value());
    resultado_.setLineHeight(interlineado_->value(), QTextBlockFormat::ProportionalHeight);
    aceptado_ = true;
    return true;
}

namespace {
// These names, the numbers of ÍndiceTipoTab and the array in Agregar share one order: left, right,
// centre, decimal.
const char* const kTiposTab[] = {"Izquierda", "Derecha", "Centro", "Decimal"};
int ÍndiceTipoTab(QTextOption::TabType t) {
    switch (t) {
        case QTextOption::RightTab: return 1;
        case QTextOption::CenterTab: return 2;
        case QTextOption::DelimiterTab: return 3;
        default: return 0;
    }
}
}  // namespace

DiálogoTabulaciones::DiálogoTabulaciones(const QList<QTextOption::Tab>& actuales, QWidget* padre)
    : DiálogoDiseño(QStringLiteral("Tabulaciones"), padre), tabs_(actuales) {
    auto* g = new QGridLayout(Cuerpo());
    posición_ = CajaMedida(Cuerpo(), 36, 0, 2000);
    tipo_ = new QComboBox(Cuerpo());
    for (const char* t : kTiposTab) tipo_->addItem(QString::fromUtf8(t));
    lista_ = new QListWidget(Cuerpo());
    lista_->setMinimumHeight(110);
    auto* agregar = new QPushButton(QStringLiteral("Agregar"), Cuerpo());
    auto* quitar = new QPushButton(QStringLiteral("Quitar"), Cuerpo());
    auto* todas = new QPushButton(QStringLiteral("Quitar todas"), Cuerpo());
    g->addWidget(new QLabel(QStringLiteral("Posición"), Cuerpo()), 0, 0);
    g->addWidget(posición_, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Tipo"), Cuerpo()), 1, 0);
    g->addWidget(tipo_, 1, 1);
    g->addWidget(lista_, 2, 0, 3, 2);
    g->addWidget(agregar, 0, 2);
    g->addWidget(quitar, 1, 2);
    g->addWidget(todas, 2, 2, Qt::AlignTop);
    connect(agregar, &QPushButton::clicked, this, [this] { Agregar(); });
    connect(quitar, &QPushButton::clicked, this, [this] { Quitar(); });
    connect(todas, &QPushButton::clicked, this, [this] { QuitarTodas(); });
    Mostrar();
}

// Sorts the stops by position and fills the list again from them, so that row i is tabs_[i];
// Quitar relies on that.
void DiálogoTabulaciones::Mostrar() {
    std::sort(tabs_.begin(), tabs_.end(), [](const QTextOption::Tab& a, const QTextOption::Tab& b) {
        return a.position < b.position;
    });
    lista_->clear();
    for (const QTextOption::Tab& t : tabs_)
        lista_->addItem(QStringLiteral("%1 pt  %2").arg(t.position, 0, 'f', 1).arg(QString::fromUtf8(kTiposTab[ÍndiceTipoTab(t.type)])));
}

void DiálogoTabulaciones::Agregar() {
    static const QTextOption::TabType tipos[] = {QTextOption::LeftTab, QTextOption::RightTab, QTextOption::CenterTab,
                                                 QTextOption::DelimiterTab};
    // The comparison below adds 1 to both sides because qFuzzyCompare does not work when a value
    // is 0, and 0 is a position allowed here.
    const double pos = posición_->value();
    // One stop per position: a second one there replaces the first.
    tabs_.erase(std::remove_if(tabs_.begin(), tabs_.end(),
                               [pos](const QTextOption::Tab& t) { return qFuzzyCompare(t.position + 1, pos + 1); }),
                tabs_.end());
    // Only the decimal kind, number 3, needs a character to align on; the others get an empty one.
    const int k = std::clamp(tipo_->currentIndex(), 0, 3);
    tabs_.append(QTextOption::Tab(pos, tipos[k], k == 3 ? QLocale().decimalPoint().at(0) : QChar()));
    Mostrar();
}

void DiálogoTabulaciones::Quitar() {
    const int i = lista_->currentRow();
    // Without a selected row the index is -1 and nothing is removed.
    if (i < 0 || i >= tabs_.size()) return;
    tabs_.removeAt(i);
    Mostrar();
}

void DiálogoTabulaciones::QuitarTodas() {
    tabs_.clear();
    Mostrar();
}

bool DiálogoTabulaciones::Aceptar() {
    // The stops have been edited in place since the dialog opened, so this flag is what tells an
    // accepted set from a cancelled one.
    aceptado_ = true;
    return true;
}

// The result starts as a copy of the present format, so properties that the dialog does not show
// are kept.
DiálogoAtributosTabla::DiálogoAtributosTabla(const QTextTableFormat& actual, int filas, QWidget* padre)
    : DiálogoDiseño(QStringLiteral("Atributos de tabla"), padre), resultado_(actual) {
    auto* f = new QFormLayout(Cuerpo());
    borde_ = CajaMedida(Cuerpo(), actual.border(), 0, 10);
    borde_->setSingleStep(0.5);
    relleno_ = CajaMedida(Cuerpo(), actual.cellPadding(), 0, 50);
    ancho_ = new QSpinBox(Cuerpo());
    ancho_->setRange(10, 100);
    ancho_->setSuffix(QStringLiteral(" %"));
    // A width in another unit, or none, cannot be shown as a percentage and opens at 100.
    ancho_->setValue(actual.width().type() == QTextLength::PercentageLength ? int(actual.width().rawValue()) : 100);
    encabezados_ = new QSpinBox(Cuerpo());
    // At least one row has to stay outside the heading: a table of 4 rows allows up to 3, and a
    // table of one row allows none.
    encabezados_->setRange(0, std::max(0, filas - 1));
    encabezados_->setValue(std::min(actual.headerRowCount(), encabezados_->maximum()));
    fondo_ = new QLineEdit(Cuerpo());
    fondo_->setPlaceholderText(QStringLiteral("#rrggbb, ninguno o vacío"));
    f->addRow(QStringLiteral("Líneas"), borde_);
    f->addRow(QStringLiteral("Relleno de celdas"), relleno_);
    f->addRow(QStringLiteral("Ancho"), ancho_);
    f->addRow(QStringLiteral("Filas de encabezado"), encabezados_);
    f->addRow(QStringLiteral("Fondo de las celdas"), fondo_);
}

bool DiálogoAtributosTabla::Aceptar() {
    const QString fondo = fondo_->text().trimmed();
    // Blank and "ninguno" in any case pass without being read as a colour; anything else must be a
    // name or code that Qt knows.
    if (!fondo.isEmpty() && fondo.compare(QStringLiteral("ninguno"), Qt::CaseInsensitive) != 0 &&
        !QColor::isValidColorName(fondo)) {
        Refusar(QStringLiteral("Color desconocido: %1").arg(fondo));
        return false;
    }
    // Brings the answer to one of three forms: "ninguno", an empty text, or the colour as a code,
    // so "red" becomes "#ff0000".
    fondoElegido_ = fondo.compare(QStringLiteral("ninguno"), Qt::CaseInsensitive) == 0 ? QStringLiteral("ninguno")
                    : fondo.isEmpty()                                                  ? QString()
                                                                                       : QColor(fondo).name();
    resultado_.setBorder(borde_->value());
    resultado_.setCellPadding(relleno_->value());
    resultado_.setWidth(QTextLength(QTextLength::PercentageLength, ancho_->value()));
    resultado_.setHeaderRowCount(encabezados_->value());
    aceptado_ = true;
    return true;
}

namespace {
// Same order as the entries of the size box, whose index is used to read this array.
const QPageSize::PageSizeId kTamaños[] = {QPageSize::A4, QPageSize::Letter, QPageSize::Legal, QPageSize::A5};
}  // namespace

DiálogoFormatoSección::DiálogoFormatoSección(const QPageLayout& actual, QWidget* padre)
    : DiálogoDiseño(QStringLiteral("Formato de sección"), padre), resultado_(actual) {
    auto* f = new QFormLayout(Cuerpo());
    tamaño_ = new QComboBox(Cuerpo());
    tamaño_->addItems({QStringLiteral("A4"), QStringLiteral("Carta"), QStringLiteral("Oficio"), QStringLiteral("A5")});
    const QPageSize::PageSizeId id = actual.pageSize().id();
    const auto* hallado = std::find(std::begin(kTamaños), std::end(kTamaños), id);
    if (hallado != std::end(kTamaños)) tamaño_->setCurrentIndex(int(hallado - std::begin(kTamaños)));
    else {
        // A size of its own stays unless another is chosen.
        tamaño_->addItem(actual.pageSize().name());
        // The added entry has index 4, one past the array, and that is how Aceptar recognises the
        // size the section already had.
        tamaño_->setCurrentIndex(tamaño_->count() - 1);
    }
    orientación_ = new QComboBox(Cuerpo());
    orientación_->addItems({QStringLiteral("Vertical"), QStringLiteral("Horizontal")});
    orientación_->setCurrentIndex(actual.orientation() == QPageLayout::Landscape ? 1 : 0);
    f->addRow(QStringLiteral("Tamaño"), tamaño_);
    f->addRow(QStringLiteral("Orientación"), orientación_);
    const QMarginsF m = actual.margins(QPageLayout::Millimeter);
    // Left, top, right, bottom: the order in which Aceptar passes them on to QMarginsF.
    const double v[] = {m.left(), m.top(), m.right(), m.bottom()};
    const char* rótulos[] = {"Margen izquierdo", "Margen superior", "Margen derecho", "Margen inferior"};
    for (int i = 0; i < 4; ++i) {
        márgenes_[i] = CajaMedida(Cuerpo(), v[i], 0, 200);
        márgenes_[i]->setSuffix(QStringLiteral(" mm"));
        f->addRow(QString::fromUtf8(rótulos[i]), márgenes_[i]);
    }
}

bool DiálogoFormatoSección::Aceptar() {
    const int k = tamaño_->currentIndex();
    // An index inside the array takes a standard size; the extra entry takes the page size of the
    // layout given at the start.
    const QPageSize tamaño = k < int(std::size(kTamaños)) ? QPageSize(kTamaños[k]) : resultado_.pageSize();
    const auto o = orientación_->currentIndex() == 1 ? QPageLayout::Landscape : QPageLayout::Portrait;
    QSizeF mm = tamaño.size(QPageSize::Millimeter);
    // The size comes upright, so it is turned for a landscape page before checking the margins: A4
    // goes from 210 x 297 to 297 x 210.
    if (o == QPageLayout::Landscape) mm.transpose();
    const double iz = márgenes_[0]->value(), ar = márgenes_[1]->value(), de = márgenes_[2]->value(),
                 ab = márgenes_[3]->value();
    // At least 20 mm must remain both ways. An upright A4 with 100 mm on the left and on the right
    // leaves 10 and is refused.
    if (mm.width() - iz - de < 20 || mm.height() - ar - ab < 20) {
        Refusar(QStringLiteral("Los márgenes no dejan espacio para el texto."));
        return false;
    }
    // The minimum margins are set to zero, so margins down to 0 are taken as typed.
    resultado_ = QPageLayout(tamaño, o, QMarginsF(iz, ar, de, ab), QPageLayout::Millimeter, QMarginsF(0, 0, 0, 0));
    aceptado_ = true;
    return true;
}

namespace {
// Qt's list styles are negative numbers, which leaves 0 free to mean no list.
const std::pair<int, const char*> kTiposLista[] = {
    {0, "Sin lista"},
    {QTextListFormat::ListDisc, "Viñeta: disco"},
    {QTextListFormat::ListCircle, "Viñeta: círculo"},
    {QTextListFormat::ListSquare, "Viñeta: cuadrado"},
    {QTextListFormat::ListDecimal, "Números: 1, 2, 3"},
    {QTextListFormat::ListLowerAlpha, "Letras: a, b, c"},
    {QTextListFormat::ListUpperAlpha, "Letras: A, B, C"},
    {QTextListFormat::ListLowerRoman, "Romanos: i, ii, iii"},
    {QTextListFormat::ListUpperRoman, "Romanos: I, II, III"},
};
}  // namespace

DiálogoLista::DiálogoLista(int estiloActual, QWidget* padre) : DiálogoDiseño(QStringLiteral("Lista"), padre) {
    auto* f = new QFormLayout(Cuerpo());
    tipo_ = new QComboBox(Cuerpo());
    for (const auto& [estilo, texto] : kTiposLista) {
        tipo_->addItem(QString::fromUtf8(texto), estilo);
        // A style that is not in the table leaves the first entry selected, which is no list.
        if (estilo == estiloActual) tipo_->setCurrentIndex(tipo_->count() - 1);
    }
    f->addRow(QStringLiteral("Tipo"), tipo_);
}

bool DiálogoLista::Aceptar() {
    // Reads the style number kept with the entry, not its row, so the entries can be put in
    // another order without changing the answer.
    estilo_ = tipo_->currentData().toInt();
    aceptado_ = true;
    return true;
}

}  // namespace telarin
