// GridEditable: columns, layout, loading, the cell editor and writing.
#include "telarin/grid/grid_editable.h"

#include "comun/funciones_standar.h"
#include "lustrin/fuentes.h"
#include "plataforma/catalogo.h"
#include "plataforma/dialogos.h"
#include "plataforma/decimal_fino.h"
#include "telarin/formato/catalogo.h"
#include "telarin/formato/fechas.h"
#include "telarin/formato/formatear.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/filas_editables.h"
#include "telarin/grid/herramientas_grid.h"
#include "telarin/nucleo/pantalla.h"
#include "telarin/nucleo/sesion.h"
#include "telarin/temas/tema.h"
#include "telarin/textbox/textbox.h"
#include "telarin/textbox/textbox_funciones.h"
#include "telarin/titulos/titulos_columnas.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <cmath>
#include <map>
#include <set>

namespace telarin {

using plataforma::Decimal;
using plataforma::ErrorBaseDatos;
using plataforma::Valor;

namespace {

const QString kTítuloGrid = QStringLiteral("Grid editable");

// Codes 1, 7 and 4 from AlineaciónFlexGrid become left, right and centre, all centred vertically.
// Whatever other code comes back puts the text at the top left.
Qt::Alignment AlineaciónQtEditable(int alineación) {
    switch (AlineaciónFlexGrid(alineación)) {
    case 1: return Qt::AlignLeft | Qt::AlignVCenter;
    case 7: return Qt::AlignRight | Qt::AlignVCenter;
    case 4: return Qt::AlignCenter;
    default: return Qt::AlignLeft | Qt::AlignTop;
    }
}

// The key under which a lookup answer is found: the value as SQL reads it,
// letters folded as the database compares text.
QString ClaveBúsqueda(const Valor& v) { return v.TextoInvariante().trimmed().toLower(); }

// Cuts or pads with spaces to exactly 50 characters: a 6-letter name keeps its letters and gains
// 44 spaces, and a 60-letter one loses its last 10.
QString Fijo50Editable(const QString& v) { return v.left(50).leftJustified(50, u' '); }

// A number as a cell shows it, read as the browse grid reads its cells.
std::optional<Decimal> NúmeroDeCelda(const QString& t) {
    // A text that is no number gives nothing rather than zero, so the totals can pass the cell
    // over.
    const auto n = LeerNúmeroMostrado(t);
    if (!n) return std::nullopt;
    return n->Cantidad();
}

// The value a date column stores for a text typed or handed in the workstation's
// day-first notation (ISO is read too): a date, a date and time for code 32, and
// the "dd/mm/yyyy" text for code 41, whose column holds dates as text. Nothing
// when the text is no valid date or lies outside the years a date box accepts.
std::optional<Valor> ValorFecha(const Valor& v, int formato) {
    // The null test has to come first, since the second half reads the date through f.
    const auto f = FechaDeValor(v);
    if (!f || !FechaAdmitida(f->date())) return std::nullopt;
    if (formato == 32) return Valor(*f);
    if (formato == 41) return Valor(TextoFecha(f->date()));
    return Valor(f->date());
}

QString MensajeFechaIncorrecta(const QString& texto) {
    return QStringLiteral("Fecha Incorrecta: \"%1\"").arg(texto.trimmed());
}

}  // namespace

namespace {
// Puts each title cell over its column, wherever the cells are scrolled to.
void ColocarTítulosEditable(CeldasGrid& ms, const std::vector<TítulosColumnas*>& títulos) {
    // The title list and the cell grid may hold different numbers of columns while a definition is
    // being applied, so only the indexes present in both are placed.
    const int n = std::min(int(títulos.size()), ms.Columnas());
    for (int i = 0; i < n; ++i) {
        // The column position is relative to the cells' viewport and goes negative when scrolled
        // right. Adding ms.x() turns it into this widget's coordinates, so a title scrolled out
        // moves out with its column.
        títulos[std::size_t(i)]->move(ms.x() + ms.columnViewportPosition(i) + 1, 1);
        títulos[std::size_t(i)]->raise();
    }
}
}  // namespace

// Builds the children before anything that uses them: LeerTema writes to the background label and
// the cell grid, and setAltoCuadricula writes to the cell grid. The signals are connected last,
// when the members their handlers touch exist.
GridEditable::GridEditable(QWidget* padre) : QWidget(padre) {
    AplicaciónControles();
    lblFondo_ = new QLabel(this);
    lblFondo_->setAutoFillBackground(true);
    // Title 0 exists from the start and is not deleted when the columns are rebuilt, because
    // resizeEvent and paintEvent take columnas_.front() without testing for an empty list.
    auto* título0 = new TítulosColumnas(this);
    columnas_.push_back(título0);
    ms_ = new CeldasGrid(this);
    txt_ = new TextBox(this);
    txt_->setOcultarBorde(1);
    txt_->setSWDesactivarTab(1);
    txt_->setNormalFont(lustrin::Fuente(QStringLiteral("MS Sans Serif"), 8.25));
    // The editor waits above the visible area as well as hidden. OcultarEditor puts it back at
    // this same height.
    txt_->move(0, -TwipsAPíxelesY(500));
    txt_->hide();
    setAltoCuadricula(altoCuadrícula_);
    LeerTema();

    connect(ms_, &CeldasGrid::CeldaCambiada, this, &GridEditable::CeldaCambiada);
    connect(ms_, &CeldasGrid::FocoRecibido, this, &GridEditable::FocoRecibido);
    // The editor is placed from the cell's rectangle at the moment it opens, so after a scroll it
    // would float over another cell. It is hidden instead of moved.
    connect(ms_, &CeldasGrid::Desplazado, this, [this] {
        OcultarEditor();
        // The title cells follow their columns when the cells scroll sideways.
        ColocarTítulosEditable(*ms_, columnas_);
    });
    connect(ms_, &CeldasGrid::ClicCelda, this, &GridEditable::ClicCelda);
    connect(ms_, &CeldasGrid::DobleClicCelda, this, [this] { emit DblClick(); });
    // Movement keys pressed while the cell grid itself has the focus (a check-box
    // cell shows no editor) take the editor's way: hidden columns passed over,
    // the new row offered past the last cell.
    ms_->FijarMovimientoPropio(true);
    connect(ms_, &CeldasGrid::TeclaMovimiento, this, [this](const QString& t) { FinalizarCelda(t); });
    connect(txt_, &TextBox::DobleClick, this, [this] { emit DblClick(); });
    connect(txt_, &TextBox::TeclasMovimiento, this, [this](const QString& t) { FinalizarCelda(t); });
    // A pick in a lookup list finishes the cell as Enter would.
    connect(txt_, &TextBox::CambioValor, this, [this](const Valor& v) {
        // Three conditions keep this to a real pick: an emptied value, an editor that is not a
        // combo box, or a combo without lookup values does not finish the cell.
        if (!v.Texto().isEmpty() && txt_->Apariencia() == TextBox::ComboBox && !txt_->CamposValores().isEmpty())
            FinalizarCelda(QStringLiteral("13"));
    });
    resize(TwipsAPíxelesX(5100), TwipsAPíxelesY(3000));
}

GridEditable::~GridEditable() = default;

// --- Theme, frames and layout ---

void GridEditable::LeerTema() {
    // Reads one theme colour as a Qt colour, with the default used when the theme does not supply
    // that key.
    auto color = [](const char* clave, ColorTema defecto) { return ColorQt(LeerColorTema(QString::fromUtf8(clave), defecto)); };
    QPalette p = palette();
    p.setColor(QPalette::Window, color("Fondo", ColorRGB(0xFF, 0xFF, 0xFF)));
    setPalette(p);
    setAutoFillBackground(true);
    QPalette pf = lblFondo_->palette();
    pf.setColor(QPalette::Window, color("FondoTitulosGrid", ColorSistema(13)));
    lblFondo_->setPalette(pf);
    // The line colour is also the default for the cell background, so it has to be read before
    // GridBackcolor. The same colour later draws the outer frame.
    const ColorTema líneas = LeerColorTema(QStringLiteral("ColorGrid"), ColorRGB(0xC0, 0xC0, 0xC0));
    const QColor celdas = ColorQt(LeerColorTema(QStringLiteral("GridBackcolor"), líneas));
    ms_->FijarColores(celdas, ColorQt(líneas), color("GridForeColor", ColorRGB(0, 0, 0)),
                      color("BackColorSel", ColorRGB(0xCC, 0xE0, 0xFF)), color("GridBackColorBkg", ColorRGB(0xFF, 0xFF, 0xFF)));
    const QString letra = LeerAjusteTema(QStringLiteral("TipoLetra"), QStringLiteral("Arial"));
    bool ok = false;
    double tamaño = LeerAjusteTema(QStringLiteral("TamañoLetra"), QStringLiteral("8")).toDouble(&ok);
    // A size that is not a number, or is zero or negative, falls back to 8 so the font stays
    // legible.
    if (!ok || tamaño <= 0) tamaño = 8;
    ms_->setFont(lustrin::Fuente(letra, tamaño, true));
    colorMarco_ = ColorQt(líneas);
}

// Stacks the title strip over the cells: the cell grid starts 30 twips below the title's height
// and takes what is left. The std::max calls keep the sizes from going negative when the widget is
// smaller than the strip.
void GridEditable::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    const int w = width(), h = height();
    TítulosColumnas* t0 = columnas_.front();
    const int altoTítulo = t0->height() + TwipsAPíxelesY(30);
    lblFondo_->setGeometry(1, 1, std::max(0, w - 2), std::max(0, t0->height()));
    // This position lasts only while the cell grid has no columns. Otherwise
    // CambiarTamañoColumnasGrid below ends by placing title 0 over its column again.
    t0->move(1 + (ms_->columnViewportPosition(0) > 0 ? ms_->columnViewportPosition(0) : 0), 1);
    ms_->setGeometry(1, altoTítulo, std::max(0, w - TwipsAPíxelesX(30)), std::max(0, h - altoTítulo - 1));
    CambiarTamañoColumnasGrid(0);
}

void GridEditable::paintEvent(QPaintEvent* e) {
    QWidget::paintEvent(e);
    QPainter p(this);
    p.setPen(colorMarco_);
    // With a one-pixel pen, drawRect covers one pixel more than the width and height given, so
    // both are reduced by one to keep the right and bottom edges inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.drawRect(0, 0, width() - 1, columnas_.front()->height() + TwipsAPíxelesY(30) - 1);
}

// An index outside the list answers false, the same as a visible column, so callers need no range
// check of their own.
bool GridEditable::ColumnaOculta(int columna) const {
    return columna >= 0 && std::size_t(columna) < columnas_.size() && columnas_[std::size_t(columna)]->OcultarColumna() != 0;
}

// Brings titles and cell columns into line from Index to the right. A hidden column keeps its
// index and gets width 0, so the column numbers used in signals and definitions do not shift.
void GridEditable::CambiarTamañoColumnasGrid(int Index) {
    const int n = int(columnas_.size());
    for (int i = std::max(0, Index); i < n && i < ms_->Columnas(); ++i) {
        TítulosColumnas* t = columnas_[std::size_t(i)];
        if (t->OcultarColumna() != 0) {
            t->hide();
            ms_->setColumnWidth(i, 0);
        } else {
            t->show();
            const int ancho = AnchoDefinido(propiedadesColumnas_, i);
            // A negative defined width means none could be used. The 100 put in its place is
            // already in pixels and is not converted from twips.
            ms_->setColumnWidth(i, ancho < 0 ? 100 : TwipsAPíxelesX(ancho));
            // Ends as one past the last visible column met, the limit FinalizarCelda hands to the
            // key movement. With columns 0 to 2 visible and 3 hidden it is 3.
            columnasNavegables_ = i + 1;
        }
    }
    ColocarTítulosEditable(*ms_, columnas_);
}

// Sets just the flag on the title, and ignores an index out of range. The flag becomes a zero
// width in CambiarTamañoColumnasGrid.
void GridEditable::OcultarColumna(int Index) {
    if (Index >= 0 && std::size_t(Index) < columnas_.size()) columnas_[std::size_t(Index)]->setOcultarColumna(1);
}

void GridEditable::MostrarColumna(int Index) {
    if (Index >= 0 && std::size_t(Index) < columnas_.size()) columnas_[std::size_t(Index)]->setOcultarColumna(0);
}

// Sets a width given in twips on the cell column and its title, without writing it into the column
// string.
void GridEditable::ColumnaAncho(int Index, double Ancho) {
    if (Index < 0 || Index >= ms_->Columnas()) return;
    ms_->setColumnWidth(Index, TwipsAPíxelesX(std::round(Ancho)));
    if (std::size_t(Index) < columnas_.size()) columnas_[std::size_t(Index)]->resize(TwipsAPíxelesX(Ancho), columnas_[std::size_t(Index)]->height());
    // Starts at the next column on purpose: a pass that included Index would read its width from
    // the column string and undo the one just set.
    CambiarTamañoColumnasGrid(Index + 1);
}

// The height is kept in whole twips and converted to pixels only for the cell grid, so saving and
// reading the property does not accumulate rounding.
void GridEditable::setAltoCuadricula(double twips) {
    altoCuadrícula_ = std::round(twips);
    ms_->FijarAltoFila(TwipsAPíxelesY(altoCuadrícula_));
}

// Counts the rows in the cell grid, not the records in filas_. The two can differ, for instance
// after CargarRegistros, which opens records without drawing them.
int GridEditable::CantidadRegistros() const { return ms_->Filas(); }

// --- Column string ---

void GridEditable::AplicarPropiedadesColumnas() {
    // Painting is off while titles and columns disagree. Only the successful path reaches the call
    // that turns it on again.
    ms_->setUpdatesEnabled(false);
    const LecturaColumnas l = LeerDefiniciónColumnas(propiedadesColumnas_);
    const int n = CantidadColumnasDefinidas(propiedadesColumnas_);
    // Stops at one title, so the first is reused and restyled by the loop below instead of being
    // created again.
    while (columnas_.size() > 1) {
        delete columnas_.back();
        columnas_.pop_back();
    }
    for (std::size_t i = 0; i < l.columnas.size(); ++i) {
        const DefiniciónColumna& d = l.columnas[i];
        if (i > 0) columnas_.push_back(new TítulosColumnas(this));
        TítulosColumnas* t = columnas_[i];
        t->show();
        t->setCampo(d.campo);
        t->setCaption(d.título);
        t->resize(TwipsAPíxelesX(d.ancho), t->height());
        t->setAlineacionColumna(d.alineación);
        t->setFormatoColumna(static_cast<unsigned char>(d.formato));
        t->setAparienciaTexto(static_cast<unsigned char>(d.apariencia));
        t->setRowSource(d.rowSource);
        t->setCamposConsultas(d.camposConsultas);
        t->setCampoAux(d.campoAux);
        t->setValidaLista(static_cast<unsigned char>(d.validaLista));
        t->setCaracteres_Buscar(static_cast<short>(d.caracteresBuscar));
        t->setFiltroCombo(d.filtroCombo);
        // A locked grid locks every column whatever its own definition says. setLockGrid reads the
        // column's own lock from the string again when the grid is unlocked.
        t->setLockColuma(lockGrid_ == 1 ? 1 : static_cast<unsigned char>(d.lockColumna));
        t->setOcultarSeparador(static_cast<unsigned char>(d.ocultarSeparador));
        // Appearance 3 is a column that is defined and loaded but hidden: its field can be found
        // by name while its cells have no width.
        if (d.apariencia == 3) t->setOcultarColumna(1);
        t->move(t->x(), TwipsAPíxelesY(10));
        t->setLockEdición(1);
        if (i < definiciones_.size()) definiciones_[i] = d;
        else definiciones_.push_back(d);
    }
    if (!l.Correcta()) {
        plataforma::MsgBox(QStringLiteral("Error 112"), plataforma::Crítico, AplicaciónControles());
        return;  // the cell grid keeps its columns and stays without drawing
    }
    // After the loop there are at least as many definitions as columns, so this only cuts off what
    // an earlier, longer string left: going from 8 columns to 5 drops the last 3.
    definiciones_.resize(l.columnas.size());
    (void)n;
    // The count comes from the titles, so even an empty definition leaves the cell grid with one
    // column.
    ms_->FijarColumnas(int(columnas_.size()));
    for (int i = 0; i < int(definiciones_.size()); ++i)
        ms_->FijarAlineaciónColumna(i, AlineaciónQtEditable(std::max(0, definiciones_[std::size_t(i)].alineación)));
    CambiarTamañoColumnasGrid(0);
    ms_->show();
    ms_->setUpdatesEnabled(true);
}

// The string is stored before it is applied, because the rebuilding reads it from the member. The
// answer is an empty string in every case, so it tells nothing about success.
QString GridEditable::GuardarPropiedades(const QString& NuevasPropiedades) {
    propiedadesColumnas_ = NuevasPropiedades;
    Marcar("PropiedadesColumnas");
    AplicarPropiedadesColumnas();
    return QString();
}

// Replaces the thirteenth "|" field (index 12) of column Index inside the column string and keeps
// the parsed definition in step. Lista must contain neither ";" nor "|", since both would split
// the string differently the next time it is read. A wrong index or a record with fewer than 13
// fields throws std::out_of_range.
void GridEditable::LlenarLista(int Index, const QString& Lista) {
    QStringList registros = propiedadesColumnas_.split(u';');
    if (Index < 0 || Index >= CantidadColumnasDefinidas(propiedadesColumnas_)) throw std::out_of_range("columna");
    QStringList campos = registros[Index].split(u'|');
    if (campos.size() < 13) throw std::out_of_range("campo 12");
    campos[12] = Lista;
    registros[Index] = campos.join(u'|');
    propiedadesColumnas_ = registros.join(u';');
    if (std::size_t(Index) < definiciones_.size()) definiciones_[std::size_t(Index)].lista = Lista;
}

// A value of 1 locks the titles' columns and selects whole rows. Any other value gives each column
// back the lock in field 10 of its record, which is why that lock is read from the string and not
// from the title, where it was overwritten.
void GridEditable::setLockGrid(unsigned char v) {
    lockGrid_ = v;
    const QStringList registros = propiedadesColumnas_.split(u';');
    const int n = CantidadColumnasDefinidas(propiedadesColumnas_);
    for (int i = 0; i < n && std::size_t(i) < columnas_.size(); ++i) {
        unsigned char lock = 1;
        if (lockGrid_ != 1) {
            const QStringList f = registros[i].split(u'|');
            if (f.size() < 11) throw std::out_of_range("campo 10");
            lock = static_cast<unsigned char>(f[10].toInt());
        }
        columnas_[std::size_t(i)]->setLockColuma(lock);
    }
    ms_->SeleccionarFilas(lockGrid_ == 1);
    // While cells can be edited, movement keys go through FinalizarCelda. In a locked grid the
    // cell grid moves by itself.
    ms_->FijarMovimientoPropio(lockGrid_ != 1);
    if (lockGrid_ == 1) OcultarEditor();
    Marcar("LockGrid");
}

void GridEditable::setNuevo_Ultimo(unsigned char v) { nuevoÚltimo_ = v; Marcar("Nuevo_Ultimo"); }
void GridEditable::setCampoPrincipal(const QString& v) { campoPrincipal_ = v; Marcar("CampoPrincipal"); }
void GridEditable::setConexionServidor(const QString& v) { conexiónServidor_ = Fijo50Editable(v); Marcar("ConexionServidor"); }
void GridEditable::setConexionTabla(const QString& v) { conexiónTabla_ = Fijo50Editable(v); Marcar("ConexionTabla"); }
void GridEditable::setConexionBdatos(const QString& v) { conexiónBdatos_ = Fijo50Editable(v); Marcar("ConexionBdatos"); }

// Assigns the members directly instead of through the setters, so loading the properties does not
// mark them as changed. lockGrid_ has to be read before AplicarPropiedadesColumnas, which uses it
// to decide each column's lock.
void GridEditable::LeerPropiedades(const lustrin::ConjuntoPropiedades& p) {
    campoPrincipal_ = p.Leer<QString>(QStringLiteral("CampoPrincipal"), QString());
    propiedadesColumnas_ = p.Leer<QString>(QStringLiteral("PropiedadesColumnas"), QString());
    conexiónServidor_ = Fijo50Editable(p.Leer<QString>(QStringLiteral("ConexionServidor"), QString()));
    conexiónTabla_ = Fijo50Editable(p.Leer<QString>(QStringLiteral("ConexionTabla"), QString()));
    conexiónBdatos_ = Fijo50Editable(p.Leer<QString>(QStringLiteral("ConexionBdatos"), QString()));
    nuevoÚltimo_ = static_cast<unsigned char>(p.Leer<int>(QStringLiteral("Nuevo_Ultimo"), 0));
    lockGrid_ = static_cast<unsigned char>(p.Leer<int>(QStringLiteral("LockGrid"), 0));
    setAltoCuadricula(p.Leer<int>(QStringLiteral("AltoCuadricula"), 300));
    ms_->SeleccionarFilas(lockGrid_ == 1);
    ms_->FijarMovimientoPropio(lockGrid_ != 1);
    AplicarPropiedadesColumnas();
}

// Writes the same names LeerPropiedades reads. The row height was rounded when it was set, so
// turning it into an int loses nothing.
void GridEditable::EscribirPropiedades(lustrin::ConjuntoPropiedades& p) const {
    p.Escribir(QStringLiteral("CampoPrincipal"), campoPrincipal_);
    p.Escribir(QStringLiteral("PropiedadesColumnas"), propiedadesColumnas_);
    p.Escribir(QStringLiteral("ConexionServidor"), ConexionServidor());
    p.Escribir(QStringLiteral("ConexionTabla"), ConexionTabla());
    p.Escribir(QStringLiteral("ConexionBdatos"), ConexionBdatos());
    p.Escribir(QStringLiteral("Nuevo_Ultimo"), int(nuevoÚltimo_));
    p.Escribir(QStringLiteral("LockGrid"), int(lockGrid_));
    p.Escribir(QStringLiteral("AltoCuadricula"), int(altoCuadrícula_));
}

// Answers null for an index out of range, including the -1 of a grid with no current cell. The
// pointer goes into definiciones_, so it must not be kept across a change of the column string.
const DefiniciónColumna* GridEditable::Definición(int columna) const {
    return columna >= 0 && std::size_t(columna) < definiciones_.size() ? &definiciones_[std::size_t(columna)] : nullptr;
}

// Letter case is ignored, the first column wins when two share a field, and -1 means the grid does
// not show the field.
int GridEditable::ColumnaDeCampo(const QString& nombre) const {
    for (std::size_t i = 0; i < definiciones_.size(); ++i)
        if (definiciones_[i].campo.compare(nombre, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

// --- Loading ---

void GridEditable::LlenarGrid(const QString& SQL) { LlenarGrid(SQL, {}); }

void GridEditable::setObservadorEscrituras(std::function<void(plataforma::Conexión&, const EscrituraFila&, bool)> o) {
    // The observer is kept here as well as handed to the open rows, because each reload creates a
    // new FilasEditables that has to receive it again.
    observador_ = std::move(o);
    if (filas_) filas_->FijarObservador(observador_);
}

void GridEditable::LlenarGrid(const QString& SQL, const plataforma::Valores& valores) {
    // Query and values are stored before the test for a running fill, since the reload made at the
    // end of that fill reads them from these members.
    consultaGrid_ = SQL;
    valoresGrid_ = valores;
    if (llenando_) {
        // Called from inside a fill: the new query is read when that fill ends.
        recargaPendiente_ = true;
        return;
    }
    swPendienteGrabar_ = 0;
    txt_->resize(txt_->width(), ms_->AltoFila());
    try {
        filas_ = FilasEditables::Abrir(ConexiónControles(), SQL, ConexionTabla(), CampoPrincipal(), valores);
        if (filas_) filas_->FijarObservador(observador_);
    } catch (const ErrorBaseDatos& e) {
        // The lines cannot be read: the grid stays empty and hidden, and says why.
        filas_.reset();
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, kTítuloGrid);
    }
    // Both calls are made even when opening failed: without rows, LlenarFilas stops before drawing
    // and leaves the cells hidden, and DespuésDeCargar still puts the editor away.
    Llenar();
    DespuésDeCargar(true);
}

// Opens the records without drawing them: the cells keep their earlier texts until a fill runs.
// Unlike LlenarGrid it takes no bound values, clears those of the previous query, and reports
// nothing when the query fails, leaving filas_ empty.
void GridEditable::CargarRegistros(const QString& SQLAux) {
    swPendienteGrabar_ = 0;
    txt_->move(txt_->x(), -TwipsAPíxelesY(500));
    consultaGrid_ = SQLAux;
    valoresGrid_.clear();
    try {
        filas_ = FilasEditables::Abrir(ConexiónControles(), SQLAux, ConexionTabla(), CampoPrincipal());
        if (filas_) filas_->FijarObservador(observador_);
    } catch (const ErrorBaseDatos&) {
        filas_.reset();
    }
}

void GridEditable::DespuésDeCargar(bool ubicar) {
    if (ubicar && filas_ && filas_->CantidadRegistros() > 0) {
        // The flag makes CeldaCambiada ignore this cursor move, so no editor opens during loading.
        // That is also why the records have to be moved to row 0 by hand just after.
        llenando_ = true;
        ms_->FijarCelda(0, 0);
        llenando_ = false;
        try { filas_->Mover(0); } catch (const ErrorBaseDatos&) {}
    }
    OcultarEditor();
    if (lockGrid_ == 1) ms_->SeleccionarFilas(true);
    // Col() can be negative when there is no current cell, and the remembered column must be a
    // usable index.
    columnaActual_ = std::max(0, ms_->Col());
    registroActual_ = 0;
    // Recording row 0 as the previous cell makes CeldaCambiada treat it as already visited, so
    // arriving there again does not count as a change of row.
    celdaAnterior_.Fila = 0;
    celdaAnterior_.Columna = columnaActual_;
    // CeldaCambiada was silenced above, so in a locked grid the first row has to be announced
    // here.
    if (lockGrid_ == 1) emit CambioFila();
}

// Reads the shown texts of the lookup columns (appearance 2) for rows desde to hasta - 1. The
// answer is indexed by column and then by the folded key. Querying the distinct keys together
// avoids one query per cell. Reading uses ValorEn, so the current record does not move.
std::map<int, std::map<QString, QString>> GridEditable::BuscarTextos(int desde, int hasta) {
    std::map<int, std::map<QString, QString>> r;
    auto conexión = ConexiónControles();
    for (int j = 0; j < int(definiciones_.size()); ++j) {
        const DefiniciónColumna& d = definiciones_[std::size_t(j)];
        if (!d.Enlazada() || d.apariencia != 2) continue;
        // The column's entry is made before the checks, so a lookup that has to be skipped has an
        // empty list and its cells come out blank.
        auto& textos = r[j];
        const QStringList campos = d.camposConsultas.split(u',');
        if (campos.size() < 2) continue;
        const QString clave = campos[0].trimmed(), mostrado = campos[1].trimmed();
        // Names from the column string reach SQL only when the catalogue knows them.
        std::vector<plataforma::ColumnaCatálogo> cat;
        // A failure to read the catalogue leaves the list empty, which skips this column below
        // instead of stopping the whole fill.
        try { cat = plataforma::ColumnasEnCatálogo(*conexión, d.rowSource.trimmed()); } catch (const ErrorBaseDatos&) {}
        auto conocida = [&](const QString& n) {
            for (const auto& c : cat)
                if (c.nombre.compare(n, Qt::CaseInsensitive) == 0) return true;
            return false;
        };
        if (cat.empty() || !conocida(clave) || !conocida(mostrado)) continue;
        // A lookup table that cannot be used is skipped, but a column whose own field is missing
        // from the rows is an error and ends the caller's fill.
        const int campo = filas_->ÍndiceCampo(d.campo);
        if (campo < 0) throw ErrorBaseDatos(plataforma::CategoríaError::Otro, d.campo);
        // Keys that differ only in letter case or outer spaces share one entry, so "AB" and " ab"
        // cost a single parameter. The first value found is the one bound.
        std::map<QString, Valor> claves;
        for (int i = desde; i < hasta; ++i) {
            const Valor& v = filas_->ValorEn(i, campo);
            if (v.EsNulo() || v.EsVacío() || v.TextoInvariante().isEmpty()) continue;
            claves.emplace(ClaveBúsqueda(v), v);
        }
        std::vector<Valor> lista;
        for (auto& [k, v] : claves) lista.push_back(v);
        const int bloque = 500;
        // Queries go in blocks to bound the number of parameters in each: 1200 distinct keys make
        // three queries, of 500, 500 and 200.
        for (std::size_t a = 0; a < lista.size(); a += bloque) {
            const std::size_t b = std::min(lista.size(), a + bloque);
            QStringList marcas;
            plataforma::Valores valores;
            for (std::size_t k = a; k < b; ++k) {
                marcas << QStringLiteral("?");
                valores.push_back(lista[k]);
            }
            // Table and field names cannot be bound as parameters, so they are put into the text
            // after the catalogue check, while the keys themselves are bound. The four-argument
            // arg() replaces both uses of %1 in one pass and does not expand a "%" found inside a
            // name.
            const QString sql = QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 IN (%4)")
                                    .arg(clave, mostrado, d.rowSource.trimmed(), marcas.join(u','));
            plataforma::Registros filas = conexión->Consultar(sql, valores);
            // If the table has two rows with the same folded key, emplace keeps the text of the
            // first one read.
            for (; !filas.Fin(); filas.MoverSiguiente())
                textos.emplace(ClaveBúsqueda(filas.Campo(0)), filas.Campo(1).Texto());
        }
    }
    return r;
}

// Builds a cell's text from the current record of filas_, so the caller must have moved to the
// right row first. An unbound column starts empty, and a lookup column stays empty when no
// búsquedas are given.
QString GridEditable::TextoCelda(int columna, std::map<int, std::map<QString, QString>>* búsquedas) {
    const DefiniciónColumna& d = definiciones_[std::size_t(columna)];
    QString texto;
    if (d.Enlazada()) {
        const Valor& v = filas_->Campo(d.campo);
        if (d.apariencia == 2) {
            if (búsquedas) {
                const auto& m = (*búsquedas)[columna];
                auto it = m.find(ClaveBúsqueda(v));
                // The null test matters because a null value may fold to an empty key, and it must
                // not pick up the text of a lookup row whose key is empty.
                if (it != m.end() && !v.EsNulo()) texto = it->second;
            }
        } else {
            texto = FormatearTexto(v, d.formato);
        }
    }
    // An auxiliary field adds its value in brackets: a cell "Norte" whose auxiliary value is 12
    // reads "Norte (12)". A null or empty value adds nothing, not even the brackets.
    if (d.campoAux.size() > 2) {
        const Valor& aux = filas_->Campo(d.campoAux);
        if (!aux.EsNulo() && !aux.Texto().isEmpty()) texto += QStringLiteral(" (") + aux.Texto() + QStringLiteral(")");
    }
    return texto;
}

void GridEditable::MarcarCelda(int fila, int columna) {
    Celda& c = ms_->CeldaEn(fila, columna);
    c.marca = true;
    c.alineación = Qt::AlignCenter;
}

// Rewrites a whole row from the current record. Mark, alignment and background are cleared first,
// since a cell may be reused from an earlier fill and would otherwise keep what the previous
// record or the host put on it.
void GridEditable::LlenarFila(int fila, std::map<int, std::map<QString, QString>>* búsquedas) {
    for (int j = 0; j < int(definiciones_.size()) && j < ms_->Columnas(); ++j) {
        const DefiniciónColumna& d = definiciones_[std::size_t(j)];
        Celda& c = ms_->CeldaEn(fila, j);
        c.marca = false;
        c.alineación.reset();
        c.fondo = QColor();
        // Unbound cells are emptied: the host writes them in its ActualizarCelda.
        c.texto = TextoCelda(j, búsquedas);
        // Has to follow the reset above, which clears both things MarcarCelda sets.
        if (d.formato == 18) MarcarCelda(fila, j);
        ms_->RepintarCelda(fila, j);
    }
}

// Runs one fill and at most one repeat. A call made from inside a running fill, for example by a
// host handling ActualizarCelda, only leaves a note and answers false. The final answer is that of
// the last pass made.
bool GridEditable::Llenar() {
    if (llenando_) {
        recargaPendiente_ = true;
        return false;
    }
    recargaPendiente_ = false;
    bool completo = LlenarFilas();
    // A reload the host asked for while the rows were being filled replaces
    // them now; one more asked for during that second fill is not repeated
    // (a host that reloads from every fill would never end).
    if (recargaPendiente_) {
        try {
            filas_ = FilasEditables::Abrir(ConexiónControles(), consultaGrid_, ConexionTabla(), CampoPrincipal(),
                                           valoresGrid_);
            if (filas_) filas_->FijarObservador(observador_);
        } catch (const ErrorBaseDatos& e) {
            filas_.reset();
            plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, kTítuloGrid);
        }
        completo = LlenarFilas();
        recargaPendiente_ = false;
    }
    // Sent once even after two passes, and with llenando_ already off, so a host may start a new
    // load from this signal.
    if (completo) emit FinalizoLlenado();
    return completo;
}

bool GridEditable::LlenarFilas() {
    llenando_ = true;
    swPendienteGrabar_ = 0;
    // The cells are hidden while they are filled and shown only when every row succeeded. A
    // failure therefore leaves the grid hidden instead of half drawn.
    ms_->hide();
    OcultarEditor();
    bool completo = false;
    try {
        // Using the exception path gives "no records open" the same ending as a failed read. No
        // message appears, because the handler below speaks only when an open record has changes.
        if (!filas_) throw ErrorBaseDatos(plataforma::CategoríaError::Otro, QStringLiteral("Sin registros"));
        const int n = filas_->CantidadRegistros();
        ms_->FijarColumnas(int(columnas_.size()));
        ms_->FijarFilas(n);
        // Read on each fill, so a change of theme reaches the striped rows at the next load.
        colorIntercalado_ = ColorQt(LeerColorTema(QStringLiteral("IntercaladoFilas"), ColorSistema(15)));
        auto búsquedas = BuscarTextos(0, n);
        for (int i = 0; i < n; ++i) {
            // The record must be current before the next two lines: TextoCelda reads from it, and
            // so may the host while it handles ActualizarCelda.
            filas_->Mover(i);
            LlenarFila(i, &búsquedas);
            emit ActualizarCelda(i);
            // Counting from 0, rows 1, 3, 5 and so on get the stripe. It comes after LlenarFila,
            // which clears the cells' background.
            if (i % 2 == 1) ColorearFilaIntercalada(i);
        }
        if (n > 0) filas_->Mover(0);
        celdaAnterior_ = {};
        // No real row is -1, so the next cursor move counts as a change of row even when it lands
        // on the same cell as before the fill.
        celdaAnterior_.Fila = -1;
        ms_->show();
        completo = true;
    } catch (const ErrorBaseDatos& e) {
        // An edit the host left pending that could not be written is not lost in silence.
        if (filas_ && filas_->HayCambios()) plataforma::MsgBox(e.Mensaje(), plataforma::Información, kTítuloGrid);
    } catch (const std::exception&) {
    }
    // Reached after success and after the exceptions caught above alike. If the flag stayed on,
    // cursor moves would be ignored and each later load would only be postponed.
    llenando_ = false;
    return completo;
}

void GridEditable::ColorearFilaIntercalada(int Fila) {
    if (Fila < 0 || Fila >= ms_->Filas()) return;
    // A fixed light grey is used while no stripe colour has been read from the theme.
    ms_->FijarFondoFila(Fila, colorIntercalado_.isValid() ? colorIntercalado_ : QColor(0xF0, 0xF0, 0xF0));
}

// --- The cell editor ---

void GridEditable::OcultarEditor() {
    txt_->hide();
    txt_->move(txt_->x(), -TwipsAPíxelesY(500));
}

// Loads the stored value into the open editor again, which discards what was typed. A hidden
// editor is left hidden, so nothing opens over a check-box cell.
void GridEditable::CancelarCelda() {
    if (lockGrid_ != 0 || !filas_ || txt_->isHidden()) return;
    UbicarEditorCelda();
    txt_->show();
    txt_->raise();
    txt_->setFocus();
}

// Escape arrives here only when the child holding the focus did not accept the key.
void GridEditable::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && lockGrid_ == 0 && filas_ && ms_->Filas() > 0) {
        e->accept();
        CancelarCelda();
        return;
    }
    QWidget::keyPressEvent(e);
}

// Loads the current cell into the editor and lays it over the cell, but does not show it: each
// caller decides that. It also moves the records to the cursor's row, which the callers rely on.
void GridEditable::UbicarEditorCelda() {
    if (lockGrid_ != 0 || !filas_) return;
    const int r = ms_->Fila(), c = ms_->Col();
    const DefiniciónColumna* d = Definición(c);
    if (r < 0 || !d) return;
    try {
        filas_->Mover(r);
        QString valor;
        if (d->Enlazada()) {
            // A bound cell is edited from its stored value, not from the formatted text on screen,
            // so a rounded display does not replace the full value. Only unbound cells take their
            // text from the grid.
            const Valor& v = filas_->Campo(d->campo);
            valor = v.EsNulo() ? QString() : v.Texto();
        } else {
            valor = ms_->Texto(r, c);
        }
        // The editor handles appearance 4 just like a lookup list. The difference shows in
        // FinalizarCelda, where the grid does not store such a value itself.
        const int apariencia = d->apariencia == 4 ? 2 : d->apariencia;
        // The cell's texts go whole: a "|" in them is part of the value.
        CeldaEditorGrid celdaEditor;
        celdaEditor.valor = valor;
        celdaEditor.mostrado = ms_->Texto(r, c);
        celdaEditor.alineación = d->alineación;
        celdaEditor.apariencia = apariencia;
        celdaEditor.formato = d->formato;
        celdaEditor.rowSource = d->rowSource;
        celdaEditor.listField = d->camposConsultas;
        celdaEditor.validarLista = d->validaLista;
        celdaEditor.bloqueado = columnas_[std::size_t(c)]->LockColuma() != 0;
        celdaEditor.filtroCombo = d->filtroCombo;
        txt_->setCaracteres_Buscar(static_cast<short>(d->caracteresBuscar));
        // The cell's rectangle is relative to the viewport. Adding the positions of the cell grid
        // and of its viewport gives coordinates in this widget, the editor's parent.
        const QRect celda = ms_->RectánguloCelda(r, c).translated(ms_->pos() + ms_->viewport()->pos());
        txt_->setGeometry(celda.x(), celda.y(), std::max(celda.width(), 1), std::max(celda.height(), 1));
        txt_->LlenarDatos(Valor(QString()), 0);  // no change carried over from the last cell
        txt_->LlenarDatosGrid(celdaEditor);
    } catch (const std::exception&) {
        // The editor stays as it was.
    }
}

// True means nothing is left to write, either because there was no edit or because it was stored.
// False means the database refused it, the user has been told and the caller must not leave or
// reload the row.
bool GridEditable::EscribirPendiente() {
    if (!filas_ || !filas_->HayCambios()) return true;
    try {
        filas_->Actualizar();
        swPendienteGrabar_ = 0;
        return true;
    } catch (const ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Exclamación, kTítuloGrid);
        return false;
    }
}

// Keeps records, editor and signals in step with the cursor. The pending edit is settled first,
// then the new cell is remembered, then the editor opens or, in a locked grid, the record moves
// and the host is told.
void GridEditable::CeldaCambiada(int fila, int columna, int filaAnterior, int columnaAnterior) {
    if (volviendo_ || llenando_ || fila < 0 || columna < 0) return;
    // Before the cursor leaves a row its pending edit is written; a refusal keeps
    // the cursor and the edit where they were.
    if (filaAnterior >= 0 && filaAnterior != fila && filas_ && filas_->HayCambios() &&
        filas_->Posición() == filaAnterior && !EscribirPendiente()) {
        // FijarCelda triggers this handler again. The flag makes that inner call return at once,
        // so going back does not try to write the same refused edit a second time.
        volviendo_ = true;
        ms_->FijarCelda(filaAnterior, columnaAnterior);
        volviendo_ = false;
        return;
    }
    // Event processing further down can deliver another cell change before this one ends. That
    // inner change stops here instead of running over the one in progress.
    if (celdaAnterior_.SWEnCurso) return;
    celdaAnterior_.SWEnCurso = 1;
    // Compared before celdaAnterior_ is overwritten, and kept because CambioFila is decided after
    // the overwrite.
    const bool filaDistinta = fila != celdaAnterior_.Fila;
    if (columna != celdaAnterior_.Columna || filaDistinta) {
        celdaAnterior_.Fila = fila;
        celdaAnterior_.Columna = columna;
        registroActual_ = fila;
        columnaActual_ = columna;
        if (lockGrid_ == 0) {
            UbicarEditorCelda();
            const DefiniciónColumna* d = Definición(columna);
            if (d && d->apariencia != 1) {
                txt_->show();
                txt_->raise();
                txt_->setFocus();
                QCoreApplication::processEvents();
                // The focus is requested again because handling the waiting events can have moved
                // it away from the editor.
                txt_->setFocus();
            } else {
                OcultarEditor();
            }
        } else if (filas_) {
            try { filas_->Mover(fila); } catch (const ErrorBaseDatos&) {}
        }
        if (filaDistinta && lockGrid_ == 1) {
            ms_->SeleccionarFilas(true);
            // The record was moved just above, so a host reading fields from this signal gets the
            // new row and not the one left.
            emit CambioFila();
        }
    }
    celdaAnterior_.SWEnCurso = 0;
}

// When the cell grid receives the focus it passes it to the editor. On a check-box cell the grid
// keeps it, and movement keys then arrive through TeclaMovimiento.
void GridEditable::FocoRecibido() {
    if (llenando_) return;
    registroActual_ = std::max(0, ms_->Fila());
    columnaActual_ = std::max(0, ms_->Col());
    if (ms_->Fila() < 0) return;
    if (lockGrid_ == 0) {
        UbicarEditorCelda();
        const DefiniciónColumna* d = Definición(ms_->Col());
        if (d && d->apariencia == 1) {
            OcultarEditor();
        } else {
            txt_->show();
            txt_->raise();
            txt_->setFocus();
        }
    } else if (filas_) {
        try { filas_->Mover(ms_->Fila()); } catch (const ErrorBaseDatos&) {}
    }
}

// Covers a click on the cell that is already current, for which CeldaCambiada does nothing. A
// check box is switched here, other cells open the editor, and a locked grid only moves the
// record. A locked check box or an exception ends the method without sending Click.
void GridEditable::ClicCelda() {
    const int r = ms_->Fila(), c = ms_->Col();
    if (r < 0 || c < 0 || !filas_) return;
    registroActual_ = r;
    columnaActual_ = c;
    const DefiniciónColumna* d = Definición(c);
    try {
        if (lockGrid_ == 0 && d && d->apariencia == 1) {
            if (columnas_[std::size_t(c)]->LockColuma() != 0) return;  // a locked check box stays as it is
            filas_->Mover(r);
            const Valor actual = filas_->Campo(d->campo);
            // A stored 1 becomes 0 and a stored 0 becomes 1.
            const Valor nuevo(1 - actual.Entero());
            filas_->FijarCampo(d->campo, nuevo);
            ms_->FijarTexto(r, c, FormatearTexto(nuevo, d->formato));
            // The new value is so far only in the open record. It goes to the database when the
            // row is left or when GrabarRegistros runs.
            swPendienteGrabar_ = 1;
            swCambioDatos_ = QStringLiteral("1");
            OcultarEditor();
        } else if (lockGrid_ == 0) {
            UbicarEditorCelda();
            txt_->show();
            txt_->raise();
            txt_->setFocus();
        } else {
            filas_->Mover(r);
        }
    } catch (const std::exception&) {
        return;
    }
    emit Click();
}

// Finishes a cell in two stages: a changed value is converted, checked and put into the record,
// and then the cursor moves as Tecla asks ("13" Enter, "40" Down). A refusal returns between the
// two, so the cursor does not leave a cell whose value was not accepted.
void GridEditable::FinalizarCelda(const QString& Tecla) {
    const int filas = ms_->Filas();
    if (filas == 0 || !filas_) return;
    const int r = ms_->Fila(), c = ms_->Col();
    const DefiniciónColumna* d = Definición(c);
    if (r < 0 || !d) return;
    // A check-box cell changes by its click only; the hidden editor holds nothing of it.
    if (d->apariencia != 1 && columnas_[std::size_t(c)]->LockColuma() == 0 && txt_->CambioValorInicial() == 1) {
        const QString mostrado = txt_->DevolverValorImpreso().Texto();
        // For appearance 4 the grid changes only the text shown and passes the chosen lookup
        // values to the host. The record is not touched here.
        if (d->Enlazada() && d->apariencia == 4) {
            ms_->FijarTexto(r, c, mostrado);
            emit CambioColumna(r, c, txt_->CamposValores());
        } else if (d->Enlazada()) {
            Valor valor = txt_->Text();
            if (valor.EsNulo() || valor.Texto().trimmed().isEmpty()) {
                // An emptied cell: empty text for a text column, NULL for the others.
                valor = d->formato == 0 ? Valor(QString()) : Valor::Nulo();
            } else if (d->formato >= 1 && d->formato <= 17) {
                const QString punto = comun::ConvertirPunto(valor.Texto());
                auto n = Decimal::Leer(punto);
                // A percentage holds a rate: its places beyond four (9.66 per
                // thousand is 0.00966) are kept, not rounded.
                const bool porcentaje = d->formato >= 11 && d->formato <= 13;
                // The finer reading is used only when four places would change the number: 0.00966
                // differs from its four-place form and stays whole, while 0.21 is equal in both
                // and goes on as an ordinary Decimal. A text that is no number is passed on as
                // text.
                if (auto tasa = porcentaje ? plataforma::DecimalFino::Leer(punto) : std::nullopt;
                    tasa && n && plataforma::DecimalFino::DesdeDecimal(*n) != *tasa)
                    valor = tasa->ComoValor();
                else if (n) valor = Valor(*n);
                else valor = Valor(punto);
            } else if (EsFormatoFecha(d->formato)) {
                // A date is stored as a date, never as the text typed; a text that
                // is no date is refused and the row keeps what it held.
                const auto fecha = ValorFecha(valor, d->formato);
                if (!fecha) {
                    plataforma::MsgBox(MensajeFechaIncorrecta(valor.Texto()), plataforma::Información, kTítuloGrid);
                    return;
                }
                valor = *fecha;
            }
            // The host's check receives the value already converted, not the typed text. No answer
            // means accepted; a returned text, or one of the two exceptions caught here, means
            // refused.
            if (ValidarCelda) {
                std::optional<QString> rechazo;
                try {
                    rechazo = ValidarCelda(r, d->campo, d->formato, valor);
                } catch (const ErrorBaseDatos& e) {
                    rechazo = e.Mensaje();
                } catch (const plataforma::ErrorDesbordamiento& e) {
                    rechazo = e.Mensaje();
                }
                if (rechazo) {
                    // Refused before anything is stored: the cell shows its
                    // stored value again and the editor stays on it.
                    plataforma::MsgBox(*rechazo, plataforma::Exclamación, kTítuloGrid);
                    CancelarCelda();
                    return;
                }
            }
            try {
                // The host can have moved the records since the cell was opened, for instance
                // inside its check, so the cursor's row is made current again before the field is
                // set.
                filas_->Mover(r);
                filas_->FijarCampo(d->campo, valor);
            } catch (const ErrorBaseDatos& e) {
                plataforma::MsgBox(e.Mensaje(), plataforma::Información, kTítuloGrid);
                return;
            }
            QString texto = mostrado;
            if (!d->campoAux.isEmpty()) {
                try {
                    const Valor& aux = filas_->Campo(d->campoAux);
                    if (!aux.EsNulo() && !aux.Texto().isEmpty()) texto += QStringLiteral(" (") + aux.Texto() + QStringLiteral(")");
                } catch (const ErrorBaseDatos&) {
                }
            }
            ms_->FijarTexto(r, c, texto);
            // A pick from a lookup reports all its chosen values, and any other cell reports the
            // stored value as text.
            const QString datos = !txt_->CamposValores().isEmpty() ? txt_->CamposValores() : valor.Texto();
            // Marked before the signal, so a host that calls GrabarRegistros while handling
            // CambioColumna finds something pending and does write it.
            swPendienteGrabar_ = 1;
            swCambioDatos_ = QStringLiteral("1");
            emit CambioColumna(r, c, datos);
        } else {
            // An unbound column has no field to store into, so the typed text is only announced
            // and keeping it is up to the host.
            emit CambioColumna(r, c, txt_->Text().Texto());
        }
    }
    // The next cell; hidden columns are passed over.
    int col = c, fila = r;
    bool movido = false, pasado = false;
    // Repeats the key's step until it lands on a visible column. The limit ends the search when
    // there is none to be found: with 5 columns at most 13 steps are tried.
    for (int vueltas = 0; vueltas <= ms_->Columnas() * 2 + 2; ++vueltas) {
        // The answer has the form "column|row|moved|past the end": "3|7|1|0" goes to column 3 of
        // row 7, while a 1 in the last place without a move means the key went beyond the last
        // cell.
        const QStringList m = MoverCeldaTecla(col, columnasNavegables_, fila, filas, Tecla).split(u'|');
        if (m.size() < 4 || m[2] != QLatin1String("1")) {
            pasado = m.size() >= 4 && m[3] == QLatin1String("1");
            break;
        }
        col = m[0].toInt();
        fila = m[1].toInt();
        if (!ColumnaOculta(col)) {
            movido = true;
            break;
        }
    }
    if (movido) {
        // This move triggers CeldaCambiada, which writes the row's pending edit if the row changes
        // and can bring the cursor back if the write is refused.
        ms_->FijarCelda(fila, col);
    } else if (pasado && lockGrid_ == 0 && nuevoÚltimo_ == 1) {
        QCoreApplication::processEvents();
        if (plataforma::MsgBox(QStringLiteral("Desea agregar un nuevo registro"), plataforma::SíNo,
                               QStringLiteral("Agregar registro")) == plataforma::Sí) {
            // The grid adds no row itself. It marks something as pending and leaves the host to
            // create the record when it receives NuevoRegistro.
            swPendienteGrabar_ = 1;
            emit NuevoRegistro();
        }
    }
}

// --- Reading and writing fields ---

QString GridEditable::Fields(const QString& NombreCampo) {
    swCambioDatos_ = QStringLiteral("1");
    try {
        if (!filas_) return QStringLiteral("-1");
        const Valor& v = filas_->Campo(NombreCampo);
        // A null field gives the same "-1" as a missing field or a grid without records, so
        // callers cannot tell these cases from a stored -1.
        return v.EsNulo() ? QStringLiteral("-1") : v.Texto();
    } catch (const ErrorBaseDatos&) {
        return QStringLiteral("-1");
    }
}

// Writes a field of the current record from code, without the editor and without calling
// ValidarCelda. The field need not be a column of the grid: then its value is stored as handed
// over, with no conversion by format and no cell to refresh.
void GridEditable::Save_Fields(const QString& NombreCampo, const Valor& Valor_a) {
    const int col = ColumnaDeCampo(NombreCampo);
    Valor valor = Valor_a;
    const int formato = col >= 0 ? definiciones_[std::size_t(col)].formato : 0;
    // A number handed over as a double keeps its places (a value of eight
    // places: a rate set per thousand, a price less its VAT); texts and other
    // numbers are read to four.
    if (col >= 0 && formato >= 1 && formato <= 17 && !Valor_a.EsNulo() && Valor_a.tipo() != Valor::Tipo::Real) {
        const QString punto = comun::ConvertirPunto(Valor_a.Texto());
        if (auto n = Decimal::Leer(punto)) valor = Valor(*n);
        else valor = Valor(punto);
    }
    QString error;
    if (col >= 0 && EsFormatoFecha(formato) && Valor_a.tipo() == Valor::Tipo::Texto) {
        // A date column takes a text as a date read in the workstation's notation;
        // an empty text is NULL and a text that is no date writes nothing.
        if (Valor_a.Texto().trimmed().isEmpty()) valor = Valor::Nulo();
        else if (const auto fecha = ValorFecha(Valor_a, formato)) valor = *fecha;
        else error = MensajeFechaIncorrecta(Valor_a.Texto());
    }
    try {
        // Throwing the date error here sends it down the same path as a database error: FijarCampo
        // is skipped and a single message is shown at the end.
        if (!error.isEmpty()) throw ErrorBaseDatos(plataforma::CategoríaError::Otro, error);
        if (!filas_) throw ErrorBaseDatos(plataforma::CategoríaError::Otro, QStringLiteral("No hay registros"));
        filas_->FijarCampo(NombreCampo, valor);
        // The record's own position is used for the row, not the grid's cursor, since the two may
        // differ when the host walks through the records.
        if (col >= 0) ms_->FijarTexto(filas_->Posición(), col, FormatearTexto(valor, formato));
    } catch (const ErrorBaseDatos& e) {
        error = e.Mensaje();
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    swPendienteGrabar_ = 1;
    swCambioDatos_ = QStringLiteral("1");
    if (!error.isEmpty()) plataforma::MsgBox(error, plataforma::SóloAceptar);
}

// Changes only the text on screen. The record keeps its value, which makes this suitable for
// unbound columns; a column without a definition is formatted as plain text.
void GridEditable::GrabarCelda(int Row, int Col, const QString& Valor_) {
    const DefiniciónColumna* d = Definición(Col);
    ms_->FijarTexto(Row, Col, FormatearTexto(Valor(Valor_), d ? d->formato : 0));
}

// Gives the shown text without "$" and thousands marks: where the mark is ".", "$1.234,50" becomes
// "1234,50". The decimal mark is left as it is.
QString GridEditable::CeldaValor(int Row, int Col) const {
    QString t = ms_->Texto(Row, Col);
    t.remove(u'$');
    t.remove(plataforma::SeparadorMiles());
    return t;
}

// True covers both a successful write and nothing to write. After a failure the pending mark stays
// at 1, so the same call can be tried again.
bool GridEditable::GrabarRegistros() {
    if (swPendienteGrabar_ != 1 || !filas_ || filas_->CantidadRegistros() == 0) return true;
    try {
        filas_->Actualizar();
    } catch (const ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::SóloAceptar);
        return false;
    }
    swPendienteGrabar_ = 0;
    swCambioDatos_ = QStringLiteral("1");
    return true;
}

// Adds the cells of columnaAux in the rows whose CeldaFiltro cell shows exactly ValorFiltro,
// letter case included. Both are taken as displayed, so the sum is that of the figures the user
// sees.
Decimal GridEditable::TotalizarColumnaFiltro(int columnaAux, int CeldaFiltro, const QString& ValorFiltro) {
    if (columnaAux < 0 || columnaAux >= ms_->Columnas() || CeldaFiltro < 0 || CeldaFiltro >= ms_->Columnas()) {
        plataforma::MsgBox(QStringLiteral("Error"));
        return Decimal();
    }
    Decimal total;
    for (int i = 0; i < ms_->Filas(); ++i) {
        if (ms_->Texto(i, CeldaFiltro) != ValorFiltro) continue;
        if (auto n = NúmeroDeCelda(ms_->Texto(i, columnaAux))) total += *n;
    }
    return total;
}

// Adds what the cells show, not the stored values: a stored 1.005 shown with two places counts as
// its rounded form. Empty cells and texts that are no number add nothing.
Decimal GridEditable::TotalizarColumna(int columnaAux) {
    if (columnaAux < 0 || columnaAux >= ms_->Columnas()) {
        plataforma::MsgBox(QStringLiteral("Error"));
        return Decimal();
    }
    Decimal total;
    for (int i = 0; i < ms_->Filas(); ++i)
        if (auto n = NúmeroDeCelda(ms_->Texto(i, columnaAux))) total += *n;
    return total;
}

// Moves the cursor to the first record whose field equals ValorBuscar, ignoring letter case. The
// answer is an empty string whether or not a match was found.
QString GridEditable::BuscarRegistros(const QString& NombreCampo, const QString& ValorBuscar) {
    if (!filas_ || filas_->CantidadRegistros() == 0) return QString();
    const int campo = filas_->ÍndiceCampo(NombreCampo);
    if (campo < 0) return QString();
    // Starting from the last record means that a search without a match leaves the cursor on the
    // last row.
    int encontrada = filas_->CantidadRegistros() - 1;
    for (int i = 0; i < filas_->CantidadRegistros(); ++i) {
        const Valor& v = filas_->ValorEn(i, campo);
        // Two spellings are accepted, the neutral one used for SQL and the one shown to the user,
        // so a number or a date can be searched for in either.
        if (!v.EsNulo() && (v.TextoInvariante().compare(ValorBuscar, Qt::CaseInsensitive) == 0 ||
                            v.Texto().compare(ValorBuscar, Qt::CaseInsensitive) == 0)) {
            encontrada = i;
            break;
        }
    }
    ms_->FijarCelda(encontrada, std::max(0, ms_->Col()));
    return QString();
}

// Deletes the record at a position counted from 0, without asking: the callers have already asked.
// The order matters, since the record must be current before its edits are dropped and the row is
// deleted.
void GridEditable::Borrar(int posición) {
    if (!filas_) return;
    try {
        filas_->Mover(posición);
        filas_->CancelarCambios();
        filas_->Borrar();
    } catch (const ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Exclamación, kTítuloGrid);
        return;
    } catch (const std::exception&) {
        return;
    }
    const int col = std::max(0, ms_->Col());
    Llenar();
    // The cursor goes to the row above the deleted one: after deleting position 4 it stands on 3.
    // There is none above position 0, so the editor is put away instead.
    if (posición > 0 && posición - 1 < ms_->Filas()) ms_->FijarCelda(posición - 1, col);
    else OcultarEditor();
    swCambioDatos_ = QStringLiteral("1");
}

// Item counts from 1, as a user counts lines, so Item 5 deletes position 4.
void GridEditable::BorrarItem(int Item) {
    if (!filas_ || filas_->CantidadRegistros() == 0) return;
    if (plataforma::MsgBox(QStringLiteral("Esta seguro que desea borrar el registro"), plataforma::SíNo,
                           QStringLiteral("Borrar")) != plataforma::Sí)
        return;
    if (Item < 1 || Item > filas_->CantidadRegistros()) return;
    Borrar(Item - 1);
}

void GridEditable::BorrarRegistro() {
    if (!filas_ || filas_->CantidadRegistros() == 0 || filas_->Fin()) return;
    if (plataforma::MsgBox(QStringLiteral("¿Está seguro de borrar la línea?"), plataforma::SíNo,
                           QStringLiteral("Borrar")) != plataforma::Sí)
        return;
    // The row under the cursor is what the user sees as selected. The record's own position serves
    // only when the grid has no current cell.
    Borrar(ms_->Fila() >= 0 ? ms_->Fila() : filas_->Posición());
}

// Reads the query again and returns to a cell. False means that a pending edit was refused or the
// query failed; a request made during a fill answers true although the reading is still to come.
bool GridEditable::RefrescarFila(int IdFila, int IdColumna, unsigned char SWGrabar) {
    if (SWGrabar == 1) swCambioDatos_ = QStringLiteral("1");
    if (llenando_) {
        recargaPendiente_ = true;  // read again when the running fill ends
        return true;
    }
    IdFila = std::max(0, IdFila);
    // Opening the query again replaces filas_ and would lose an unwritten edit, so the edit is
    // written first and a refusal cancels the reload.
    if (filas_ && filas_->CantidadRegistros() > 0 && !EscribirPendiente()) return false;
    try {
        filas_ = FilasEditables::Abrir(ConexiónControles(), consultaGrid_, ConexionTabla(), CampoPrincipal(), valoresGrid_);
        if (filas_) filas_->FijarObservador(observador_);
    } catch (const ErrorBaseDatos& e) {
        filas_.reset();
        plataforma::MsgBox(e.Mensaje(), plataforma::Exclamación, kTítuloGrid);
        return false;
    }
    Llenar();
    if (ms_->Filas() == 0) return true;
    const int fila = std::min(IdFila, ms_->Filas() - 1);
    // The cursor goes to the column after IdColumna, limited to the last one: with 5 columns, 2
    // leads to 3 and 4 stays at 4. The row is limited in the same way, so a row number beyond a
    // shorter result gives the last row.
    const int col = std::clamp(IdColumna + 1, 0, ms_->Columnas() - 1);
    registroActual_ = fila;
    ms_->FijarCelda(fila, col);
    return true;
}

// Shows a newly added record without redrawing the rest: the query is read again but only its last
// record is appended to the cells. It relies on the new record coming last in the query's order
// and on the other rows being on screen already.
void GridEditable::ActualizarRegistro(const QString& IdRegistro) {
    (void)IdRegistro;
    if (llenando_) {
        // Appending now would add to the rows being filled: the whole result
        // is read again when the fill ends.
        recargaPendiente_ = true;
        return;
    }
    if (!EscribirPendiente()) return;
    swPendienteGrabar_ = 0;
    ms_->hide();
    try {
        filas_ = FilasEditables::Abrir(ConexiónControles(), consultaGrid_, ConexionTabla(), CampoPrincipal(), valoresGrid_);
        if (filas_) filas_->FijarObservador(observador_);
        // An empty result leaves through the handler below, which is silent, so no row is appended
        // and the cells are shown again.
        if (filas_->CantidadRegistros() == 0) throw ErrorBaseDatos(plataforma::CategoríaError::Otro, QString());
        filas_->MoverÚltimo();
        const int último = filas_->CantidadRegistros() - 1;
        // The range holds a single row, so the lookups query only the new record's keys.
        auto búsquedas = BuscarTextos(último, último + 1);
        ms_->FijarColumnas(int(columnas_.size()));
        const int n = ms_->AgregarFila();
        LlenarFila(n, &búsquedas);
        emit ActualizarCelda(n);
        // Follows the same odd-row rule as LlenarFilas, so the stripes continue across the
        // appended row. The colour is read again because the theme may have changed since the last
        // fill.
        if (n % 2 == 1) {
            colorIntercalado_ = ColorQt(LeerColorTema(QStringLiteral("IntercaladoFilas"), ColorSistema(15)));
            ColorearFilaIntercalada(n);
        }
        columnaActual_ = 0;
        registroActual_ = n;
        ms_->scrollTo(ms_->model()->index(n, 0), QAbstractItemView::PositionAtTop);
        if (lockGrid_ == 1) emit CambioFila();
    } catch (const std::exception&) {
    }
    ms_->show();
}

// Takes a row number as text counted from 1, selects that row and then steps down one: "3" selects
// index 2 and ends on index 3 if that row exists. A text that is no number, or a row outside the
// grid, answers "-1"; otherwise the text received is returned.
QString GridEditable::CambiarFila(const QString& IdFila) {
    bool ok = false;
    const double n = IdFila.trimmed().toDouble(&ok);
    const int fila = ok ? int(std::lround(n)) - 1 : -1;
    if (fila < 0 || fila >= ms_->Filas()) return QStringLiteral("-1");
    ms_->FijarCelda(fila, std::max(0, ms_->Col()));
    ms_->setFocus();
    // The Down key the user would press next.
    if (lockGrid_ == 0) FinalizarCelda(QStringLiteral("40"));
    else if (fila + 1 < ms_->Filas()) ms_->FijarCelda(fila + 1, std::max(0, ms_->Col()));
    return IdFila;
}

// Only scrolls the last row into view. Neither the cursor nor the current record changes.
void GridEditable::MoverUltimo() {
    if (ms_->Filas() > 0) ms_->scrollTo(ms_->model()->index(ms_->Filas() - 1, 0), QAbstractItemView::PositionAtTop);
}

QString GridEditable::IdRegistro() {
    try {
        if (!filas_) throw ErrorBaseDatos(plataforma::CategoríaError::Otro, QString());
        // The neutral text form keeps the key independent of the workstation's number and date
        // notation. Without open records, or if the field cannot be read, the user is told and
        // "-1" is returned.
        return filas_->Campo(CampoPrincipal()).TextoInvariante();
    } catch (const ErrorBaseDatos&) {
        plataforma::MsgBox(QStringLiteral("No existe ningún registro seleccionado"), plataforma::Información,
                           AplicaciónControles());
        return QStringLiteral("-1");
    }
}

}  // namespace telarin
