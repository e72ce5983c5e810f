// SuperGrid: properties, layout, columns, loading, the fill and the tool-bar commands.
#include "telarin/grid/super_grid.h"

#include "comun/funciones_standar.h"
#include "lustrin/fuentes.h"
#include "plataforma/configuracion.h"
#include "plataforma/decimal.h"
#include "plataforma/dialogos.h"
#include "telarin/barras/toolbar.h"
#include "telarin/formato/catalogo.h"
#include "telarin/formato/fechas.h"
#include "telarin/formato/formatear.h"
#include "telarin/grid/cargador_filas.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/llenar_registros_datos.h"
#include "telarin/grid/columnas_consulta.h"
#include "telarin/grid/configuracion_grid.h"
#include "telarin/grid/definicion_columnas.h"
#include "telarin/grid/emergentes_columna.h"
#include "telarin/grid/grid_formatos.h"
#include "telarin/grid/grid_funciones.h"
#include "telarin/informes/actualizar_informes.h"
#include "telarin/informes/configuracion_campos.h"
#include "telarin/informes/informes_basicos.h"
#include "telarin/nucleo/pantalla.h"
#include "telarin/nucleo/sesion.h"
#include "telarin/temas/tema.h"
#include "telarin/textbox/textbox.h"
#include "telarin/titulos/titulos_columnas.h"

#include <QHash>

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace telarin {

using plataforma::Decimal;
using plataforma::Valor;

namespace {

// Separates the per-index sections inside propiedadesColumnas_. DevolverPropiedades adds it when
// the text has none, and GuardarPropiedades hands it to GrabarCampoMatrix, so the two must keep
// using the same character.
const QString kSecciónSuperGrid = QStringLiteral("¦");
const QString kVariables = QStringLiteral("Variables");
// With kVariables, the place under NombreAjustes() where the user's column layout is stored.
// CargarColumnas reads it, DescargarColumnas writes it and LlenarDatos deletes it when a field is
// unknown; all three must use the same pair.
const QString kClaveColumnas = QStringLiteral("PropiedadesColumnas");

// Only the results 1, 4 and 7 of AlineaciónFlexGrid are told apart; any other reads as left.
// CargarColumnas uses it for the totals label and for the cells alike, which keeps a total aligned
// with its column.
Qt::Alignment AlineaciónQtSuperGrid(int alineación) {
    switch (AlineaciónFlexGrid(alineación)) {
    case 1: return Qt::AlignLeft | Qt::AlignVCenter;
    case 7: return Qt::AlignRight | Qt::AlignVCenter;
    case 4: return Qt::AlignCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// Cuts or pads to exactly 50 characters: "abc" becomes "abc" and 47 spaces. The setter and
// LeerPropiedades both go through it, so the field has the same width whichever way it was set.
QString Fijo50SuperGrid(const QString& v) { return v.left(50).leftJustified(50, u' '); }

void MensajeSuperGrid(const QString& texto, int icono) { plataforma::MsgBox(texto, icono, AplicaciónControles()); }

// Puts each title and total over its column, wherever the cells are scrolled to.
void ColocarTítulosSuperGrid(CeldasGrid& ms, const std::vector<TítulosColumnas*>& títulos,
                             const std::vector<QLabel*>& totales) {
    // The three counts can differ while CargarColumnas rebuilds the columns, because titles are
    // added before FijarColumnas runs. The smallest one keeps the index valid in all three.
    const int n = std::min({int(títulos.size()), int(totales.size()), ms.Columnas()});
    for (int i = 0; i < n; ++i) {
        // columnViewportPosition is measured from the viewport and is negative for a column
        // scrolled off to the left; adding ms.x() brings it to the coordinates of the parent. Only
        // x changes here, since y belongs to Distribuir.
        const int x = ms.x() + ms.columnViewportPosition(i) + TwipsAPíxelesX(15);
        títulos[std::size_t(i)]->move(x, títulos[std::size_t(i)]->y());
        totales[std::size_t(i)]->move(x, totales[std::size_t(i)]->y());
        títulos[std::size_t(i)]->raise();
    }
}

}  // namespace

// Builds the child widgets, then connects the cells, the editor and the loader. The order matters:
// LeerTema colours the labels and the cells, so they must exist by then, and the closing
// Distribuir needs the first title, the first total and the cells.
SuperGrid::SuperGrid(QWidget* padre) : QWidget(padre), actualizarInforme_(std::make_unique<ActualizarEventos>()) {
    AplicaciónControles();
    // The report designer talks to the grid through this object: index 0 ends the report, any
    // other index brings a definition to show. The destructor makes InformesBásicos forget it
    // before it is freed.
    actualizarInforme_->Actualizar.Conectar(this, [this](const QString& d, int i, int sw) { ManejarInforme(d, i, sw); });
    banda_ = new QLabel(this);
    banda_->setAutoFillBackground(true);
    barraTotales_ = new QLabel(this);
    barraTotales_->setAutoFillBackground(true);
    barraTotales_->hide();
    lblBorde_ = new QLabel(this);
    lblBorde_->setCursor(Qt::SizeHorCursor);
    lblBorde_->setAutoFillBackground(true);
    lblBorde_->setToolTip(QStringLiteral("Arrastre para ampliar"));
    lblBorde_->hide();
    lblBorde_->installEventFilter(this);
    ms_ = new CeldasGrid(this);
    ms_->hide();
    // The first title and the first total stay for the life of the grid: CargarColumnas reuses
    // them, and the layout takes its height and y from the first title. títulos_ and totales_ keep
    // the same length, and index i is the same column in both and in ms_.
    títulos_.push_back(new TítulosColumnas(this));
    EnlazarTítulo(títulos_.front());
    auto* total0 = new QLabel(QStringLiteral("Total"), this);
    total0->hide();
    totales_.push_back(total0);
    LeerTema();
    ms_->SeleccionarFilas(true);
    ms_->setEditTriggers(QAbstractItemView::NoEditTriggers);

    txt_ = new TextBox(this);
    txt_->setOcultarBorde(1);
    txt_->setSWDesactivarTab(1);  // Enter and the arrows come back as TeclasMovimiento
    txt_->hide();
    connect(txt_, &TextBox::TeclasMovimiento, this, [this](const QString& tecla) { SalirEditor(tecla); });
    connect(ms_, &CeldasGrid::DobleClicCelda, this, [this] {
        // An invalid id, which IdRegistro gives when there is no current row, goes out as "-1".
        // Nothing goes out while editar_ is set, as it is when the grid has no rows.
        if (editar_ == 0 && rowMove_ == 0) {
            const QVariant id = IdRegistro();
            emit DobleClick(id.isValid() ? id.toString() : QStringLiteral("-1"));
        }
        // Opening the editor needs single-cell mode, editing turned on and the current column to
        // be the editable one. columnasEditables_ is compared whole with the title's field, so it
        // holds one field name and not a list.
        const int c = ms_->Col();
        if (modoSelección_ == 0 && modoEditarColumna_ == 1 && !columnasEditables_.isEmpty() && c >= 0 &&
            std::size_t(c) < títulos_.size() && títulos_[std::size_t(c)]->CampoTexto() == columnasEditables_)
            AbrirEditor();
    });
    // Moving along a row sends only RowColChange. CambioFila and the position for the tool bar
    // need a different row, rows loaded and rowMove_ at 0. The position counts from 1: row index 4
    // of 120 visible rows reads "5-120", and it is sent in row mode only.
    connect(ms_, &CeldasGrid::CeldaCambiada, this, [this](int fila, int columna, int filaAnterior, int) {
        if (columna >= 0 && std::size_t(columna) < títulos_.size()) emit RowColChange(títulos_[std::size_t(columna)]->CampoTexto());
        if (rowMove_ != 0 || fila == filaAnterior || fila < 0 || !hayFilas_) return;
        posiciónActual_ = fila;
        emit CambioFila();
        if (modoSelección_ != 0)
            emit ActualizarBarraHerramientas(0, QStringLiteral("%1-%2").arg(fila + 1).arg(visibles_.size()));
    });
    // The titles and totals follow their columns when the cells scroll sideways.
    connect(ms_, &CeldasGrid::Desplazado, this, [this] { ColocarTítulosSuperGrid(*ms_, títulos_, totales_); });
    ms_->viewport()->installEventFilter(this);
    ms_->installEventFilter(this);  // the focus entering tells the tool bar the grid's state
    connect(ms_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // Single cells: the sums of the selected range go to the tool bar.
        if (modoSelección_ != 0 || rowMove_ != 0 || !hayFilas_) return;
        const QModelIndexList sel = ms_->selectionModel()->selectedIndexes();
        if (sel.isEmpty()) return;
        // TotalizarCeldas takes a rectangle, so the selected indexes, which come in no promised
        // order, are reduced to their bounds: cells (5,3) and (2,1) give rows 2 to 5 and columns 1
        // to 3.
        int f0 = sel.first().row(), f1 = f0, c0 = sel.first().column(), c1 = c0;
        for (const QModelIndex& i : sel) {
            f0 = std::min(f0, i.row());
            f1 = std::max(f1, i.row());
            c0 = std::min(c0, i.column());
            c1 = std::max(c1, i.column());
        }
        TotalizarCeldas(f0, f1, c0, c1);
    });
    CrearMenú();
    cargador_ = new CargadorFilas(this);
    // End of a background load. Closing the use lets the loading window go before the fill, and
    // infoContable_ at 0 marks the rows as read by the grid's own query, so that Refrescar runs
    // the query again instead of asking the host.
    connect(cargador_, &CargadorFilas::Terminada, this, [this](int, std::shared_ptr<const plataforma::Registros> filas) {
        usoCarga_.reset();
        filas_ = std::move(filas);
        hayFilas_ = true;
        infoContable_ = 0;
        LlenarDatos();
    });
    // The pending search is dropped with the failed load; otherwise the next fill, for whatever
    // reason it runs, would go looking for that record.
    connect(cargador_, &CargadorFilas::Fallida, this, [this](int, const QString& mensaje) {
        usoCarga_.reset();
        buscarAlLlenar_ = false;
        MensajeSuperGrid(mensaje, plataforma::Crítico);  // the grid keeps its previous rows
    });
    resize(TwipsAPíxelesX(6000), TwipsAPíxelesY(3000));
    // A widget that is not shown yet gets its resize event only when it is shown, so the first
    // layout is run by hand.
    Distribuir();
}

bool SuperGrid::Cargando() const { return cargador_->Ocupado(); }

// The layout is saved only while columnasVálidas_ holds. CargarColumnas clears it when the layout
// cannot be read and LlenarDatos when a column names an unknown field, so a layout that failed is
// not stored again.
SuperGrid::~SuperGrid() {
    if (columnasVálidas_ && !NombreAjustes().isEmpty()) DescargarColumnas();
    if (InformesBásicos::Existe()) InformesBásicos::Instancia().OlvidarEventos(actualizarInforme_.get());
}

// --- Theme and layout ---

void SuperGrid::LeerTema() {
    // Each colour is looked up by its key in the theme, with the default used when the theme has
    // none.
    auto color = [](const char* clave, ColorTema defecto) { return ColorQt(LeerColorTema(QString::fromUtf8(clave), defecto)); };
    QPalette p = palette();
    p.setColor(QPalette::Window, color("Fondo", ColorRGB(0xFF, 0xFF, 0xFF)));
    setPalette(p);
    setAutoFillBackground(true);
    const QColor fondoTítulos = color("FondoTitulosGrid", ColorSistema(15));
    // Of the totals labels only the first is coloured here. CargarColumnas copies its palette to
    // the others as it makes them.
    for (QLabel* l : {banda_, barraTotales_, totales_.front(), lblBorde_}) {
        QPalette pl = l->palette();
        pl.setColor(QPalette::Window, fondoTítulos);
        pl.setColor(QPalette::WindowText, color("LetraTitulosGrid", ColorRGB(0, 0, 0)));
        l->setPalette(pl);
    }
    // The cells' background defaults to the line colour rather than to one of its own: with
    // neither key in the theme, both are C0C0C0.
    const ColorTema líneas = LeerColorTema(QStringLiteral("ColorGrid"), ColorRGB(0xC0, 0xC0, 0xC0));
    const QColor celdas = ColorQt(LeerColorTema(QStringLiteral("GridBackcolor"), líneas));
    ms_->FijarColores(celdas, ColorQt(líneas), color("GridForeColor", ColorRGB(0, 0, 0)),
                      color("BackColorSel", ColorRGB(0xCC, 0xE0, 0xFF)), color("GridBackColorBkg", ColorRGB(0xFF, 0xFF, 0xFF)));
    const QString letra = LeerAjusteTema(QStringLiteral("TipoLetra"), QStringLiteral("Arial"));
    bool ok = false;
    double tamaño = LeerAjusteTema(QStringLiteral("TamañoLetra"), QStringLiteral("8")).toDouble(&ok);
    // Text that is no number, zero and negative sizes all end as 8, so the font gets a usable
    // size.
    if (!ok || tamaño <= 0) tamaño = 8;
    ms_->setFont(lustrin::Fuente(letra, tamaño, true));
}

// Chooses size and weight separately, each between the theme's value and the one saved for this
// grid, by which was changed later. It needs datosConsulta_ already set, because NombreAjustes is
// read from it.
void SuperGrid::AplicarLetraGuardada() {
    // The font settings live under the grid's name joined to the application's, while the column
    // layout lives under the grid's name alone. Command 8 of ActualizarEstado reads the font from
    // this same place.
    const QString app = NombreAjustes() + AplicaciónControles();
    const QString sección = QStringLiteral("Configuraciones");
    // Stands in for a date that is missing or cannot be read. With neither side dated the two are
    // equal, and a tie goes to the theme.
    const QDateTime desde(QDate(2014, 1, 1), QTime(0, 0));
    // Example: theme size 9 dated 2020 and own size 10 dated 2021 give 10. With the own date
    // missing, it counts as 2014, so 9 wins and is saved over the 10.
    auto ganador = [&](const QString& clave, const QString& claveFecha, const QString& defecto) {
        const QString tema = LeerAjusteTema(clave, defecto);
        // Without a settings name the theme's value stands in for the grid's own; the two then
        // compare equal and nothing is written.
        const QString propio = NombreAjustes().isEmpty() ? tema : plataforma::LeerAjuste(app, sección, clave, defecto);
        if (tema == propio) return propio;
        const QDateTime fechaTema = LeerFecha(LeerAjusteTema(claveFecha, QString())).value_or(desde);
        const QDateTime fechaPropia = LeerFecha(plataforma::LeerAjuste(app, sección, claveFecha, QString())).value_or(desde);
        if (fechaTema < fechaPropia) return propio;
        // The theme changed later: it wins, and becomes the grid's own value.
        plataforma::GuardarAjuste(app, sección, clave, tema);
        return tema;
    };
    QFont f = ms_->font();
    bool ok = false;
    const double tamaño = ganador(QStringLiteral("TamañoLetra"), QStringLiteral("FechaLetra"), QStringLiteral("8")).toDouble(&ok);
    if (ok && tamaño > 0) f.setPointSizeF(tamaño);
    // Anything other than "0" means bold, including an empty value.
    f.setBold(ganador(QStringLiteral("SWNegrita"), QStringLiteral("FechaNegrita"), QStringLiteral("1")).trimmed() !=
              QLatin1String("0"));
    ms_->setFont(f);
}

void SuperGrid::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Distribuir();
}

// Lays out the whole control from its size and properties, top to bottom: title band, cells,
// totals bar, then the columns. Margins and gaps are in twips and become pixels here. resizeEvent
// and the layout setters call it, so it must stay correct when run many times over.
void SuperGrid::Distribuir() {
    if (ajustarParent_ == 1 && parentWidget()) {
        const QSize interior = parentWidget()->contentsRect().size();
        // The size follows the inside of the parent less the margins, and stops at 0 when the
        // margins are larger than the parent.
        const QSize nuevo(std::max(0, interior.width() - TwipsAPíxelesX(margenIzquierda_)),
                          std::max(0, interior.height() - TwipsAPíxelesY(margenInferior_)));
        // This test ends the recursion: the pass started by the resize finds the size already
        // right and goes on to place the children.
        if (nuevo != size()) {
            resize(nuevo);
            return;  // the resize runs this pass again
        }
    }
    // Height kept free under the cells for the totals bar; it is 0 when totals are off, which
    // gives that space to the cells.
    const int altoTotales = verTotales_ == 1 ? TwipsAPíxelesY(280) : 0;
    int anchoMarco = width() - TwipsAPíxelesX(20);
    if (ampliarFormulario_ == 1) {
        // The drag strip stands at the right edge, the whole height; the frame ends at it.
        const int ancho = std::max(3, TwipsAPíxelesX(60));
        lblBorde_->setGeometry(width() - ancho, 0, ancho, height());
        lblBorde_->show();
        lblBorde_->raise();
        anchoMarco = lblBorde_->x();
    } else {
        lblBorde_->hide();
    }
    const int altoMarco = height() - TwipsAPíxelesY(20);
    TítulosColumnas* t0 = títulos_.front();
    const int arriba = TwipsAPíxelesY(20 + margenSuperior_);
    banda_->setGeometry(TwipsAPíxelesX(30), arriba, std::max(0, anchoMarco - TwipsAPíxelesX(40)), t0->height());
    t0->move(TwipsAPíxelesX(20), arriba);
    const int arribaGrid = arriba + t0->height();
    // The cells take what is left of the frame after the top offset, the title height, a 50 twip
    // gap and the totals. The limit of 0 covers a control too small to hold them.
    ms_->setGeometry(TwipsAPíxelesX(10), arribaGrid, std::max(0, anchoMarco - TwipsAPíxelesX(60)),
                     std::max(0, altoMarco - (t0->height() + arriba + TwipsAPíxelesY(50) + altoTotales)));
    if (verTotales_ == 1) {
        // The bar is placed from the cells' final geometry, so the cells must be set first. It
        // runs down to the bottom of the frame.
        const int arribaBarra = ms_->y() + ms_->height() + TwipsAPíxelesY(20);
        barraTotales_->setGeometry(TwipsAPíxelesX(10), arribaBarra, std::max(0, anchoMarco - TwipsAPíxelesX(10)),
                                   std::max(0, altoMarco - arribaBarra));
        barraTotales_->show();
        for (QLabel* l : totales_) {
            // Only y and the height are set here; x and the width come from ColocarColumnas below.
            l->move(l->x(), arribaBarra + TwipsAPíxelesY(60));
            l->resize(l->width(), TwipsAPíxelesY(200));
            l->raise();
        }
    } else {
        barraTotales_->hide();
        for (QLabel* l : totales_) l->hide();
    }
    // Comes last because titles and totals take their x from the position of ms_, which has just
    // been set.
    ColocarColumnas(0);
}

// Sets the width of the columns from index desde on, reading it from the layout text in
// columnasActivas_ and not from the title widgets. A new width must therefore be in
// columnasActivas_ before this runs, or it is undone here.
void SuperGrid::ColocarColumnas(int desde) {
    const int n = std::min(int(títulos_.size()), ms_->Columnas());
    for (int i = std::max(0, desde); i < n; ++i) {
        TítulosColumnas* t = títulos_[std::size_t(i)];
        QLabel* l = totales_[std::size_t(i)];
        // A hidden column keeps its index and gets width 0 instead of being removed, so títulos_,
        // totales_ and the cells still match by index.
        if (t->OcultarColumna() != 0) {
            t->hide();
            l->hide();
            ms_->setColumnWidth(i, 0);
            continue;
        }
        t->show();
        l->setVisible(verTotales_ == 1);
        const int ancho = TwipsAPíxelesX(std::max(0, AnchoDefinido(columnasActivas_, i)));
        ms_->setColumnWidth(i, ancho);
        // The caption of the first label, "TOTALES", reads whole over the
        // empty labels beside it even when its column is narrow.
        const bool caption = i == 0 && l->text().trimmed() == QLatin1String("TOTALES");
        if (caption) l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        l->resize(caption ? std::max(ancho, l->fontMetrics().horizontalAdvance(l->text()) + 4) : ancho, l->height());
        l->raise();
    }
    // A changed width shifts the columns to its right, so the titles and totals are placed once,
    // after all widths are set.
    ColocarTítulosSuperGrid(*ms_, títulos_, totales_);
}

// --- Properties ---

void SuperGrid::setNTablas(short v) {
    // Zero and negative counts are ignored, and the earlier count stays.
    if (v <= 0) return;
    // The conversion needs both the old count and the new one, so it must run before nTablas_ is
    // assigned.
    propiedadesColumnas_ = CambiarCantidadTablas(propiedadesColumnas_, nTablas_, v);
    nTablas_ = v;
    Marcar("NTablas");
}

void SuperGrid::setPropiedadesColumnas(const QString& v) { propiedadesColumnas_ = v; Marcar("PropiedadesColumnas"); }
void SuperGrid::setConexionServidor(const QString& v) { conexiónServidor_ = v; Marcar("ConexionServidor"); }
void SuperGrid::setConexionTabla(const QString& v) { conexiónTabla_ = v; Marcar("ConexionTabla"); }
void SuperGrid::setConexionBdatos(const QString& v) { conexiónBdatos_ = Fijo50SuperGrid(v); Marcar("ConexionBdatos"); }
void SuperGrid::setAjustarParent(unsigned char v) { ajustarParent_ = v; Distribuir(); }
void SuperGrid::setMargenSuperior(double v) { margenSuperior_ = v; Distribuir(); }
void SuperGrid::setMargenInferior(double v) { margenInferior_ = v; Distribuir(); }
void SuperGrid::setMargenIzquierda(double v) { margenIzquierda_ = v; Distribuir(); }
void SuperGrid::setVerTotales(unsigned char v) { verTotales_ = v; Distribuir(); }
void SuperGrid::setAmpliarFormulario(unsigned char v) {
    ampliarFormulario_ = v;
    Marcar("AmpliarFormulario");
    Distribuir();
}
void SuperGrid::setRowMove(short v) { rowMove_ = v; Marcar("RowMove"); }

// The value 1 disables the cells and any other enables them. Posicionar sets the same state when
// there are no rows, and LlenarDatos returns it to 0 at the next fill.
void SuperGrid::setEditar(unsigned char v) {
    editar_ = v;
    ms_->setEnabled(v != 1);
}

QString SuperGrid::ConexionTablaActual() const {
    // SecciónColumnas answers "-1" when it has no section for the form index; callers of this
    // method get an empty text instead.
    const QString s = SecciónColumnas(ConexionTabla(), indexFormulario_);
    return s == QLatin1String("-1") ? QString() : s;
}

QString SuperGrid::DevolverPropiedades() {
    // Besides answering the section, this changes the stored text: one without a separator gets
    // one at its end.
    if (!propiedadesColumnas_.contains(kSecciónSuperGrid)) propiedadesColumnas_ += kSecciónSuperGrid;
    const QString s = SecciónColumnas(propiedadesColumnas_, indexFormulario_);
    return s == QLatin1String("-1") ? QString() : s;
}

void SuperGrid::GuardarPropiedades(const QString& NuevasPropiedades) {
    // Replaces only the section of indexFormulario_; the sections of the other forms stay as they
    // are.
    propiedadesColumnas_ = comun::GrabarCampoMatrix(propiedadesColumnas_, indexFormulario_, NuevasPropiedades, kSecciónSuperGrid);
    Marcar("PropiedadesColumnas");
}

// Assigns the fields directly instead of calling the setters. setNTablas would convert the column
// properties from one count to another, while the stored text already fits the stored count, and
// each layout setter would run Distribuir again.
void SuperGrid::LeerPropiedades(const lustrin::ConjuntoPropiedades& p) {
    nTablas_ = static_cast<short>(p.Leer<int>(QStringLiteral("NTablas"), 1));
    propiedadesColumnas_ = p.Leer<QString>(QStringLiteral("PropiedadesColumnas"), QString());
    conexiónServidor_ = p.Leer<QString>(QStringLiteral("ConexionServidor"), QString()).trimmed();
    conexiónTabla_ = p.Leer<QString>(QStringLiteral("ConexionTabla"), QString());
    // The stored text is trimmed before it is padded, so the width comes out at 50 again whatever
    // spaces were saved with it.
    conexiónBdatos_ = Fijo50SuperGrid(p.Leer<QString>(QStringLiteral("ConexionBdatos"), QString()).trimmed());
    columnasEditables_ = p.Leer<QString>(QStringLiteral("ColumnasEditables"), QString());
    swLlenarDatos_ = static_cast<unsigned char>(p.Leer<int>(QStringLiteral("SwLlenarDatos"), 0));
    ajustarParent_ = static_cast<unsigned char>(p.Leer<int>(QStringLiteral("AjustarParent"), 0));
    margenSuperior_ = p.Leer<double>(QStringLiteral("MargenSuperior"), 0);
    margenInferior_ = p.Leer<double>(QStringLiteral("MargenInferior"), 0);
    margenIzquierda_ = p.Leer<double>(QStringLiteral("MargenIzquierda"), 0);
    verTotales_ = static_cast<unsigned char>(p.Leer<int>(QStringLiteral("VerTotales"), 0));
    ampliarFormulario_ = static_cast<unsigned char>(p.Leer<int>(QStringLiteral("AmpliarFormulario"), 0));
    infoContable_ = static_cast<unsigned char>(p.Leer<int>(QStringLiteral("InfoContable"), 0));
    tipoInfoContable_ = static_cast<unsigned char>(p.Leer<int>(QStringLiteral("Tipo_Inf_Contable"), 0));
    indexFormulario_ = 0;
    Distribuir();
}

// Writes the same fifteen keys that LeerPropiedades reads. A new property has to be added to both
// under one key, with a default there for forms saved before it existed.
void SuperGrid::EscribirPropiedades(lustrin::ConjuntoPropiedades& p) const {
    p.Escribir(QStringLiteral("NTablas"), int(nTablas_));
    p.Escribir(QStringLiteral("PropiedadesColumnas"), propiedadesColumnas_);
    p.Escribir(QStringLiteral("ConexionServidor"), ConexionServidor());
    p.Escribir(QStringLiteral("ConexionTabla"), conexiónTabla_);
    p.Escribir(QStringLiteral("ConexionBdatos"), ConexionBdatos());
    p.Escribir(QStringLiteral("ColumnasEditables"), columnasEditables_);
    p.Escribir(QStringLiteral("SwLlenarDatos"), int(swLlenarDatos_));
    p.Escribir(QStringLiteral("AjustarParent"), int(ajustarParent_));
    p.Escribir(QStringLiteral("MargenSuperior"), margenSuperior_);
    p.Escribir(QStringLiteral("MargenInferior"), margenInferior_);
    p.Escribir(QStringLiteral("MargenIzquierda"), margenIzquierda_);
    p.Escribir(QStringLiteral("VerTotales"), int(verTotales_));
    p.Escribir(QStringLiteral("AmpliarFormulario"), int(ampliarFormulario_));
    p.Escribir(QStringLiteral("InfoContable"), int(infoContable_));
    p.Escribir(QStringLiteral("Tipo_Inf_Contable"), int(tipoInfoContable_));
}

namespace {

// The rows a browse grid shows, given to its cells: row r is the record
// visibles[r]; a cell's text is its value in the column's format, made when the
// cell is painted or read. A row whose first column holds "---" is a rule of
// dashes. Row colours follow the colour rules (or the history) read at the
// fill, with every other row in the alternate colour.
struct FuenteFilasGrid : FuenteCeldas {
    // Shared ownership keeps these records alive for the cells even after the grid's own filas_
    // moves on to another result. visibles holds positions in exactly these records, so the two
    // are set together.
    std::shared_ptr<const plataforma::Registros> filas;
    // campos and formatos are both indexed by grid column: the first gives the field in the
    // record, the second the format to show it in.
    std::vector<int> visibles, campos, formatos;
    int swReglas = 0, swHistorial = 0, campoColor = -1;
    QString reglas, historial;
    qint64 alterno = 0;
    QFont marcas;
    // The colours of the rows painted so far (invalid: none), and whether a row
    // is a rule (-1 not read yet).
    mutable QHash<int, QColor> colores;
    // One entry for each visible row. The fill sizes it before the source is handed over, and Raya
    // indexes it without a check.
    mutable std::vector<signed char> rayas;

    int Filas() const override { return int(visibles.size()); }
    int Columnas() const override { return int(campos.size()); }
    // With visibles {4, 7}, grid row 1 is record 7.
    plataforma::FilaRegistros Fila(int r) const { return filas->Filas()[std::size_t(visibles[std::size_t(r)])]; }
    // Looks at the field of the first grid column, which need not be the first field of the
    // record. The answer is kept, so painting a row again does not read the value again.
    bool Raya(int r) const {
        signed char& raya = rayas[std::size_t(r)];
        if (raya < 0) raya = !campos.empty() && Fila(r)[std::size_t(campos[0])].Texto() == QLatin1String("---") ? 1 : 0;
        return raya == 1;
    }
    QString Texto(int r, int c) const override {
        // Each column of a rule row gives the same long run of dashes, so the rule crosses the
        // grid whatever the widths are.
        if (Raya(r)) return QString(168, u'-');
        return FormatearTexto(Fila(r)[std::size_t(campos[std::size_t(c)])], formatos[std::size_t(c)]);
    }
    // The colour belongs to the row, so the column is ignored. The result is kept even when it is
    // no colour at all, and the rules are evaluated once per row; changed rules therefore show
    // only through a new source, which LlenarDatos makes at each fill.
    QColor Fondo(int r, int) const override {
        if (const auto i = colores.constFind(r); i != colores.cend()) return *i;
        QColor fondo;
        if (!Raya(r)) {
            const QString valor = campoColor >= 0 ? Fila(r)[std::size_t(campoColor)].Texto() : QString();
            // Rows alternate from the first, which counts as odd.
            qint64 color = ColorCondicionalHistorial(reglas, alterno, valor, r % 2 == 0 ? 1 : 0, swReglas, swHistorial,
                                                     historial);
            // With swReglas at 1 a row without a colour is painted white. In the other cases 0
            // leaves the colour invalid, meaning the row has none of its own.
            if (color == 0 && swReglas == 1) color = 0xFFFFFF;
            if (color != 0) fondo = ColorQt(ColorTema(quint32(color)));
        }
        colores.insert(r, fondo);
        return fondo;
    }
    // Columns in formats 18 and 39 are drawn centred in the marks font. Rule rows are left out, so
    // their dashes keep the ordinary font and alignment.
    bool Marca(int r, int c) const {
        const int f = formatos[std::size_t(c)];
        return (f == 18 || f == 39) && !Raya(r);
    }
    std::optional<QFont> Fuente(int r, int c) const override { return Marca(r, c) ? std::optional<QFont>(marcas) : std::nullopt; }
    std::optional<Qt::Alignment> Alineación(int r, int c) const override {
        return Marca(r, c) ? std::optional<Qt::Alignment>(Qt::AlignCenter) : std::nullopt;
    }
};

}  // namespace

// --- Columns ---

QString SuperGrid::CampoPrincipal() const { return comun::Campo_MT(datosConsulta_, 1, QStringLiteral("|")); }

// datosConsulta_ is one text split by "|": part 0 goes to the title combos, 1 is the key field, 2
// the number sent with ImprimirInforme, 3 the SQL and 4 this name. "-1" counts as no name, and
// with an empty name no column layout is read, saved or deleted.
QString SuperGrid::NombreAjustes() const {
    const QString n = comun::Campo_MT(datosConsulta_, 4, QStringLiteral("|"));
    return n == QLatin1String("-1") ? QString() : n;
}

// Finds the column showing the field, without regard to case. The filter and the sort are given
// this lookup; -1 tells them that no column shows the field.
int SuperGrid::FormatoDeCampo(const QString& campo) const {
    for (TítulosColumnas* t : títulos_)
        if (t->CampoTexto().compare(campo, Qt::CaseInsensitive) == 0) return t->FormatoColumna();
    return -1;
}

// A title cell's filter change filters the rows shown; its sort request sorts them.
void SuperGrid::EnlazarTítulo(TítulosColumnas* t) {
    connect(t, &TitulosColumnasEventos::Change, this, [this] {
        // A change in one title collects the filters of all of them, because AplicarFiltros
        // replaces the whole filter and does not add to it. The signal goes out only when the
        // filter was accepted and the rows were refilled.
        std::vector<FiltroColumna> filtros;
        for (TítulosColumnas* x : títulos_) filtros.push_back(x->Filtro());
        if (AplicarFiltros(filtros)) {
            emit CambiarFiltro(UnirFiltros(filtros).sql);
            ActualizarFiltros();
        }
    });
    connect(t, &TitulosColumnasEventos::DblClick, this, [this](const QString& orden) {
        if (!orden.isEmpty()) AplicarOrden(orden);
    });
    connect(t, &TitulosColumnasEventos::MouseUp, this, [this, t](short& botón, short&, float&, float&) {
        // The right button on a check-box column opens the check-all pop-up under its title.
        if (botón != 2 || t->Appearance() != TítulosColumnas::CheckBox) return;
        const int i = ÍndiceTítulo(t);
        if (i < 0) return;
        // x comes from the column's place in the viewport and y from the bottom of the first
        // title, both turned into screen coordinates. The pop-up gets its width in twips.
        const QPoint p = mapToGlobal(QPoint(ms_->x() + ms_->columnViewportPosition(i), títulos_.front()->geometry().bottom()));
        SubMarcarDesmarcar::Instancia().MostrarPropiedades(t, p.x(), p.y(), int(std::lround(t->width() * TwipsPorPíxelX())));
    });
    connect(t, &TitulosColumnasEventos::MarcarDesmarcar, this, [this, t](const QString& valor) {
        emit MarcarDesmarcarColumna(t->CampoTexto(), valor.toInt());
    });
    connect(t, &TitulosColumnasEventos::CambiosPropiedad, this,
            [this, t](short id, const QString& valor) { CambioPropiedadColumna(t, id, valor); });
    connect(t, &TitulosColumnasEventos::Click, this, [this, t](const QString&) {
        // The whole column selected, and its sums to the tool bar.
        const int i = ÍndiceTítulo(t);
        if (i < 0 || ms_->Filas() == 0) return;
        int fin = ms_->Filas() - 1;
        TotalizarCeldas(0, fin, i, i);
    });
    connect(t, &TitulosColumnasEventos::Resize, this,
            [this, t] { AjustarAnchoColumna(t, int(std::lround(t->width() * TwipsPorPíxelX()))); });
    connect(t, &TitulosColumnasEventos::AutoSize, this, [this, t] {
        const int i = ÍndiceTítulo(t);
        if (i < 0) return;
        const QFontMetrics m(ms_->font());
        int ancho = 0;
        // Measures the text of every row, which formats each cell as it is read, so the time grows
        // with the number of rows. The header text is not measured.
        for (int r = 0; r < ms_->Filas(); ++r) ancho = std::max(ancho, m.horizontalAdvance(ms_->Texto(r, i)));
        // The extra 300 twips are breathing space around the widest text: at 15 twips per pixel,
        // 100 pixels of text give 1500 + 300 = 1800.
        AjustarAnchoColumna(t, int(std::lround(ancho * TwipsPorPíxelX())) + 300);
    });
}

// Turns the layout text into titles, totals labels and cell columns. With leerGuardadas the text
// is fetched first; without it columnasActivas_ is used as the caller left it, which is how
// reports bring their own columns. On false the caller must stop, as no fill can rely on the
// columns.
bool SuperGrid::CargarColumnas(bool leerGuardadas) {
    ms_->setUpdatesEnabled(false);
    if (leerGuardadas) {
        QString guardadas;
        if (!NombreAjustes().isEmpty()) guardadas = plataforma::LeerAjuste(NombreAjustes(), kVariables, kClaveColumnas);
        // The user's saved layout comes first; when it is empty or "-1", the one set in the form's
        // properties is used.
        if (guardadas.isEmpty() || guardadas == QLatin1String("-1")) {
            guardadas = SecciónColumnas(propiedadesColumnas_, indexFormulario_);
            if (guardadas == QLatin1String("-1")) guardadas.clear();
        }
        columnasActivas_ = guardadas;
    }
    const LecturaColumnasConsulta l = LeerColumnasConsulta(columnasActivas_);
    // Everything but the first title and total is deleted, both lists together so that they stay
    // the same length. Pointers to the other titles are no longer valid after this.
    while (títulos_.size() > 1) {
        delete títulos_.back();
        títulos_.pop_back();
        delete totales_.back();
        totales_.pop_back();
    }
    for (std::size_t i = 0; i < l.columnas.size(); ++i) {
        const ColumnaConsulta& c = l.columnas[i];
        // Column 0 reuses the title made in the constructor, which is already connected;
        // connecting it again would run its handlers twice for each event.
        if (i > 0) {
            auto* t = new TítulosColumnas(this);
            títulos_.push_back(t);
            auto* total = new QLabel(this);
            total->setPalette(totales_.front()->palette());
            total->setFont(totales_.front()->font());
            totales_.push_back(total);
            EnlazarTítulo(t);
        }
        TítulosColumnas* t = títulos_[i];
        QLabel* total = totales_[i];
        t->setCampo(c.campo);
        t->setCaption(c.título);
        t->resize(TwipsAPíxelesX(c.ancho), t->height());
        total->resize(t->width(), total->height());
        t->setAlineacionColumna(c.alineación);
        total->setAlignment(AlineaciónQtSuperGrid(c.alineación));
        t->setFormatoColumna(static_cast<unsigned char>(c.formato));
        t->setAppearance(c.apariencia);
        t->setLlenadoDatos(c.llenado);
        t->setCaracteres_Buscar(static_cast<short>(c.caracteresBuscar));
        // The reused first title may have been hidden under the previous columns, so the state is
        // reset for every column.
        t->setOcultarColumna(0);
        t->move(t->x(), títulos_.front()->y());
        t->show();
    }
    // Set before the error exit, so that the destructor knows not to save this layout.
    columnasVálidas_ = l.Correcta();
    if (!l.Correcta()) {
        ms_->setUpdatesEnabled(true);
        MensajeSuperGrid(QStringLiteral("Error 112"), plataforma::Crítico);
        return false;
    }
    // títulos_ has at least one element even for an empty layout, so the cells get at least one
    // column. The alignments follow l.columnas instead, which may be empty.
    ms_->FijarColumnas(int(títulos_.size()));
    for (int i = 0; i < int(l.columnas.size()); ++i) ms_->FijarAlineaciónColumna(i, AlineaciónQtSuperGrid(l.columnas[std::size_t(i)].alineación));
    // The cell columns must exist by now: ColocarColumnas stops at ms_->Columnas() and would leave
    // out the new ones.
    Distribuir();
    ms_->show();
    ms_->setUpdatesEnabled(true);
    return true;
}

void SuperGrid::DescargarColumnas() {
    if (NombreAjustes().isEmpty()) return;
    // A report's columns are not the user's layout.
    plataforma::GuardarAjuste(NombreAjustes(), kVariables, kClaveColumnas,
                              informeAbierto_ ? columnasAntesInforme_ : columnasActivas_);
}

// --- Loading ---

void SuperGrid::CargarRegistros(const QString& DatosConsulta_A) {
    // Stored before anything else, because the font, the layout, the combos and the query are all
    // read out of this text.
    datosConsulta_ = DatosConsulta_A;
    const QChar último = DatosConsulta_A.isEmpty() ? QChar() : DatosConsulta_A.back();
    // The last character has to be a digit, the grid's index: a text ending in "|3" gives 3, and
    // only that one digit is read. Without it the text is stored but nothing is loaded.
    if (!último.isDigit()) return;
    indexGrid_ = último.digitValue();
    modoSelección_ = 1;
    ms_->setSelectionMode(QAbstractItemView::SingleSelection);
    ms_->SeleccionarFilas(true);
    ms_->hide();
    AplicarLetraGuardada();
    // A new load starts without a filter: the title cells are made anew and
    // show none, so none may go on hiding rows.
    filtroActual_.clear();
    filtroPreparado_ = FiltroFilas();
    for (TítulosColumnas* t : títulos_) t->LimpiarFiltro();
    // With no valid columns there is nothing to put rows in, so the query is not run either.
    if (!CargarColumnas(true)) return;
    ActualizarFiltros();
    // Comes after CargarColumnas because the combos belong to the titles it has just made.
    for (TítulosColumnas* t : títulos_) t->LlenarCombos(comun::Campo_MT(datosConsulta_, 0, QStringLiteral("|")).trimmed(), QString());
    // Any other value of swLlenarDatos_ leaves the grid with its columns and no query run, for a
    // host that fills it by itself.
    if (swLlenarDatos_ == 0) EjecutarConsulta(comun::Campo_MT(datosConsulta_, 3, QStringLiteral("|")));
    CargarListas();
}

// Reads the rows in one of two ways. In the background it returns at once and the fill happens
// later in the Terminada handler, so callers must not count on the new rows being there on return.
// Otherwise it reads and fills before returning.
void SuperGrid::EjecutarConsulta(const QString& sql) {
    if (CargaEnSegundoPlano() && AbridorCarga()) {
        // On a worker thread with its own connection; a load still running is dropped.
        if (!usoCarga_) usoCarga_ = std::make_unique<UsoCargaDatos>();
        // usoCarga_ is kept if an earlier load left it open, so the grid holds at most one use of
        // the loading window; the Terminada and Fallida handlers close it.
        LlenarRegistrosDatos::MostrarAvance(100, 1, QStringLiteral("Cargando los registros"));
        cargador_->Iniciar(sql);
        return;
    }
    // A background load still under way is dropped first, so that its late result does not replace
    // the rows read here.
    cargador_->Cancelar();
    usoCarga_.reset();
    try {
        // A missing connection is raised as the same error type a query raises, so both end in the
        // catch below, with one message and the rows untouched.
        auto conexión = ConexiónControles();
        if (!conexión) throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::ServidorInaccesible, QStringLiteral("No hay conexión con la base de datos"));
        // A new object is made instead of changing the old one, since the cells may still be
        // reading the previous rows. If the query throws, filas_ is not assigned.
        filas_ = std::make_shared<const plataforma::Registros>(conexión->Consultar(sql));
        hayFilas_ = true;
    } catch (const plataforma::ErrorBaseDatos& e) {
        buscarAlLlenar_ = false;
        MensajeSuperGrid(e.Mensaje(), plataforma::Crítico);
        return;  // the grid keeps its previous rows
    }
    infoContable_ = 0;
    LlenarDatos();
}

// Takes rows the host has read. They are copied, so the host may free its own, and infoContable_
// at 1 records where they came from: a refresh then emits ActualizarDatos instead of running a
// query.
void SuperGrid::LlenarGridRecordSet(const plataforma::Registros& AdoAux) {
    cargador_->Cancelar();
    usoCarga_.reset();
    filas_ = std::make_shared<const plataforma::Registros>(AdoAux);
    hayFilas_ = true;
    infoContable_ = 1;
    LlenarDatos();
}

void SuperGrid::ActualizarConsulta(const QString& SQLAux) {
    // The SQL becomes part 3 of datosConsulta_, where Refrescar and DataSource read it later. With
    // no data yet, "||||" supplies the five empty parts so that part 3 has a place.
    datosConsulta_ = comun::GrabarCampoMatrix(datosConsulta_.isEmpty() ? QStringLiteral("||||") : datosConsulta_, 3, SQLAux,
                                              QStringLiteral("|"));
    EjecutarConsulta(SQLAux);
}

void SuperGrid::ActualizarInformacionRegistro(const QString& IdRegistro) {
    if (infoContable_ != 0) {
        emit ActualizarDatos();
        return;
    }
    if (IdRegistro.isEmpty()) return;
    // The search is only noted here, because the rows may arrive later from the background.
    // LlenarDatos passes it on to Posicionar and clears it after the fill.
    buscarAlLlenar_ = true;
    idRegistroBuscado_ = IdRegistro;
    EjecutarConsulta(comun::Campo_MT(datosConsulta_, 3, QStringLiteral("|")));
}

// --- Filter and sort ---

bool SuperGrid::FiltroActivo() const { return !UnirFiltros(filtroActual_).sql.isEmpty(); }

QString SuperGrid::EstadoBarra() const {
    // Selection mode and filter state in one text: "1|0" is row mode with no filter, "0|1" single
    // cells with one.
    return QString::number(modoSelección_) + u'|' + (FiltroActivo() ? u'1' : u'0');
}

void SuperGrid::ActualizarFiltros() { emit ActualizarBarraHerramientas(3, EstadoBarra()); }

// Clears the filter in the titles and in both members but does not fill again: rows already hidden
// come back at the next LlenarDatos, which is up to the caller.
void SuperGrid::QuitarFiltros() {
    for (TítulosColumnas* t : títulos_) t->LimpiarFiltro();
    filtroActual_.clear();
    filtroPreparado_ = FiltroFilas();
    ActualizarFiltros();
}

void SuperGrid::LimpiarOrden() {
    // Both members go together. LlenarDatos rebuilds claves_ from ordenActual_, so clearing the
    // keys alone would bring the old order back. As with QuitarFiltros, the rows are not filled
    // again here.
    ordenActual_.clear();
    claves_.clear();
    ms_->setToolTip(QString());
}

bool SuperGrid::AplicarFiltros(const std::vector<FiltroColumna>& filtros) {
    QString error;
    // The filter is checked against the fields of the rows before anything is stored. If it does
    // not fit, the message is shown and the earlier filter stays in force.
    auto f = FiltroFilas::Preparar(filtros, filas_->NombresCampos(), [this](const QString& c) { return FormatoDeCampo(c); }, &error);
    if (!f) {
        MensajeSuperGrid(error, plataforma::Exclamación);
        return false;
    }
    filtroActual_ = filtros;
    filtroPreparado_ = std::move(f);
    LlenarDatos();
    return true;
}

bool SuperGrid::AplicarOrden(const QString& orden) {
    // An order that cannot be read leaves the current one as it is, on screen and in ordenActual_.
    auto claves = LeerOrden(orden, filas_->NombresCampos(), [this](const QString& c) { return FormatoDeCampo(c); });
    if (!claves) {
        MensajeSuperGrid(QStringLiteral("No se puede ordenar por: ") + orden, plataforma::Exclamación);
        return false;
    }
    ordenActual_ = orden.trimmed();
    claves_ = std::move(*claves);
    ms_->setToolTip(ordenActual_);
    LlenarDatos();
    return true;
}

// The grid's query with its filter, for use outside the grid. "Select * from T" with a condition X
// becomes "Select * from (Select * from T)Aux Where X"; wrapping it this way lets the query have a
// Where of its own.
FiltroSQL SuperGrid::DataSource() const {
    const QString sql = comun::Campo_MT(datosConsulta_, 3, QStringLiteral("|"));
    FiltroSQL r;
    if (!filtroPreparado_ || filtroPreparado_->Vacío()) {
        r.texto = sql;
        return r;
    }
    // The condition names fields of the rows read, checked above; the values are
    // the typed ones, bound.
    const CondiciónFiltros c = UnirFiltros(filtroActual_);
    r.texto = QStringLiteral("Select * from (") + sql + QStringLiteral(")Aux Where ") + c.sql;
    // The values are joined in the order of the conditions, which has to match their order in the
    // text. The text comes from filtroActual_ and the values from filtroPreparado_, so the two
    // must describe the same filter.
    for (const auto& cond : filtroPreparado_->Condiciones()) r.valores.insert(r.valores.end(), cond.valores.begin(), cond.valores.end());
    return r;
}

// --- The fill ---

// The caption of a totals label: the exact sum of the rows shown for number and
// money formats (1 to 10), their average for percent formats (11 to 14), read
// from the row values rather than from the formatted cells.
QString SuperGrid::TextoTotal(int columna) const {
    TítulosColumnas* t = títulos_[std::size_t(columna)];
    const int formato = t->FormatoColumna();
    // Formats outside 1 to 14 have no total, and the first column uses the free space for the
    // caption. ColocarColumnas recognises that caption by its trimmed text, so the word must match
    // there.
    if (formato < 1 || formato > 14) return columna == 0 ? QStringLiteral("    TOTALES") : QString();
    // A number column its layout does not total (a unit price).
    const LecturaColumnasConsulta l = LeerColumnasConsulta(columnasActivas_);
    if (std::size_t(columna) < l.columnas.size() && !l.columnas[std::size_t(columna)].totalizar) return QString();
    const int campo = filas_->ÍndiceCampo(t->CampoTexto());
    Decimal suma;
    int cantidad = 0;
    for (int i : visibles_) {
        const Valor& v = filas_->Filas()[std::size_t(i)][std::size_t(campo)];
        // Numbers stored as text count too. A value that cannot be read as a number is left out of
        // the sum and also of the count: 10, "20" and "n/a" average 30 / 2 = 15.
        if (v.EsNúmero()) {
            suma += v.Decimal();
            ++cantidad;
        } else if (const auto d = LeerValorTecleado(v.Texto(), ClaseValor::Número)) {
            suma += d->Decimal();
            ++cantidad;
        }
    }
    // The test on cantidad avoids a division by zero when no row is visible or none holds a
    // number.
    if (formato >= 11) suma = cantidad == 0 ? Decimal() : suma / Decimal(cantidad);
    return FormatearTexto(Valor(suma), formato);
}

// The one way from filas_ to the screen: loads, filters, sorts and closing a report all end here.
// It checks the columns against the fields, works out visibles_, gives the cells a new source,
// sets the totals and picks the current row. Each exit emits FinalizoLlenado, turns painting back
// on and clears eventosApagados_.
void SuperGrid::LlenarDatos() {
    ms_->setUpdatesEnabled(false);
    posiciónActual_ = 0;
    const int columnas = int(títulos_.size());
    ms_->FijarColumnas(columnas);
    bool falló = false;
    std::vector<int> campos(std::size_t(columnas), -1);
    for (int j = 0; j < columnas; ++j) {
        // A field that is not found counts as an error only once rows have been loaded; before
        // that no field can be found.
        campos[std::size_t(j)] = filas_->ÍndiceCampo(títulos_[std::size_t(j)]->CampoTexto());
        if (campos[std::size_t(j)] < 0 && hayFilas_) falló = true;
    }
    if (falló) {
        // A column names a field the rows do not have: the saved layout goes,
        // and is not written back when the grid closes.
        ms_->setUpdatesEnabled(true);
        if (!eventosApagados_) emit ActualizarBarraHerramientas(0, QStringLiteral("0-0"));
        if (!NombreAjustes().isEmpty()) plataforma::BorrarAjuste(NombreAjustes(), kVariables, kClaveColumnas);
        columnasVálidas_ = false;
        MensajeSuperGrid(QStringLiteral("El Formulario detecto un campo no valido dentro de la lista de campos, El formulario se reiniciara"),
                plataforma::Crítico);
        emit Unload();
        eventosApagados_ = false;
        emit FinalizoLlenado();
        return;
    }
    if (!filtroPreparado_ || !filtroActual_.empty()) {
        // The rows changed under the filter: its fields and kinds are read again.
        filtroPreparado_ = FiltroFilas::Preparar(filtroActual_, filas_->NombresCampos(),
                                                 [this](const QString& c) { return FormatoDeCampo(c); });
        // FilasVisibles below needs a filter object, so an empty one takes the place of a filter
        // that does not fit the new fields.
        if (!filtroPreparado_) filtroPreparado_ = FiltroFilas();
    }
    if (auto claves = LeerOrden(ordenActual_, filas_->NombresCampos(), [this](const QString& c) { return FormatoDeCampo(c); }))
        claves_ = *claves;
    // Positions in filas_ of the rows that pass the filter, in sorted order. They mean nothing for
    // another result, so every change of filas_ has to come through here before visibles_ is used.
    visibles_ = FilasVisibles(*filas_, *filtroPreparado_, claves_);
    if (informeAbierto_ && !definiciónInforme_.isEmpty()) {
        // The designer is open: the rows shown become its grouped report.
        ms_->setUpdatesEnabled(true);
        LlenarInformeGrid();
        editar_ = 0;
        eventosApagados_ = false;
        emit FinalizoLlenado();
        return;
    }
    // The cells read the rows shown when they are painted or asked for: nothing
    // is formatted here.
    auto fuente = std::make_shared<FuenteFilasGrid>();
    // The source is new at each fill because it remembers colours and rule rows by row number, and
    // those numbers stand for other records after a filter or a sort.
    fuente->filas = filas_;
    fuente->visibles = visibles_;
    // campos is moved away here, so it must not be read further down.
    fuente->campos = std::move(campos);
    for (TítulosColumnas* t : títulos_) fuente->formatos.push_back(t->FormatoColumna());
    const Coloreo coloreo = LeerColoreo();
    fuente->swReglas = coloreo.swReglas;
    fuente->swHistorial = coloreo.swHistorial;
    fuente->reglas = coloreo.reglas;
    fuente->historial = coloreo.historial;
    fuente->campoColor = coloreo.campo;
    fuente->alterno = qint64(LeerColorTema(QStringLiteral("IntercaladoFilas"), ColorSistema(15)));
    fuente->marcas = lustrin::Fuente(QStringLiteral("EARTH"), 14, false);
    // -1 marks a row whose first column has not been looked at yet. There must be one entry per
    // visible row, as Raya does not check the index.
    fuente->rayas.assign(visibles_.size(), -1);
    ms_->FijarFuente(std::move(fuente));
    if (verTotales_ == 1) {
        // The texts go in before ColocarColumnas, which measures the caption of the first label to
        // decide how wide to make it.
        for (int j = 0; j < columnas; ++j) totales_[std::size_t(j)]->setText(TextoTotal(j));
        ColocarColumnas(0);
    }
    // Set before Posicionar, which turns both round again when there are no rows. In the opposite
    // order an empty grid would end up enabled.
    editar_ = 0;
    ms_->setEnabled(true);
    Posicionar(buscarAlLlenar_);
    ms_->setUpdatesEnabled(true);
    ms_->viewport()->update();
    // Cleared after its one use, so that a later filter or sort does not repeat the search.
    buscarAlLlenar_ = false;
    eventosApagados_ = false;
    emit FinalizoLlenado();
}

// Chooses the current row after a fill: the first one, or with buscar the record in
// idRegistroBuscado_. Only visible rows are searched, comparing the key field as text; if the
// record is not there, a message says so and the first row is taken.
void SuperGrid::Posicionar(bool buscar) {
    posiciónActual_ = 0;
    const int n = int(visibles_.size());
    if (n > 0 && buscar) {
        const int campo = filas_->ÍndiceCampo(CampoPrincipal());
        int hallada = -1;
        for (int r = 0; r < n && hallada < 0 && campo >= 0; ++r)
            if (filas_->Filas()[std::size_t(visibles_[std::size_t(r)])][std::size_t(campo)].Texto() == idRegistroBuscado_) hallada = r;
        if (hallada < 0)
            MensajeSuperGrid(QStringLiteral("No se pudo encontrar el registro \n Cambie los filtros para que puede ver la información"),
                    plataforma::Información);
        else
            posiciónActual_ = hallada;
    }
    if (n == 0) {
        if (buscar) MensajeSuperGrid(QStringLiteral("El registro no se encuentra dentro de la selección"), plataforma::Información);
        // An empty result shows one row with no record behind it. The cells are disabled and
        // editar_ is 1, which also stops the double click from sending an id.
        ms_->FijarFilas(1);
        editar_ = 1;
        ms_->setEnabled(false);
        if (!eventosApagados_) emit ActualizarBarraHerramientas(0, QStringLiteral("0-0"));
        return;
    }
    // Moving the cell would make ms_ announce the change and send CambioFila and the position by
    // itself; with its signals held back they go out once, below, and only if events are on. The
    // selection model is a separate object and is not blocked.
    const QSignalBlocker bloqueo(ms_);
    ms_->FijarCelda(posiciónActual_, 0);
    ms_->selectRow(posiciónActual_);
    // Rows up to index 30 leave the list at its top. Further down some rows are kept in view above
    // the current one: index 50 sets the scroll bar to 30.
    const int arriba = posiciónActual_ <= 30 ? 0 : posiciónActual_ - 20;
    ms_->verticalScrollBar()->setValue(arriba);
    if (!eventosApagados_) {
        emit CambioFila();
        emit ActualizarBarraHerramientas(0, QStringLiteral("%1-%2").arg(posiciónActual_ + 1).arg(n));
    }
}

// --- Rows and cells ---

int SuperGrid::CantidadRegistros() const { return hayFilas_ ? int(visibles_.size()) : 0; }
short SuperGrid::FilaActual() const { return static_cast<short>(ms_->Fila()); }
short SuperGrid::ColumnaActual() const { return static_cast<short>(ms_->Col()); }

QString SuperGrid::TextoActual(short Row, short Col) const {
    try {
        // A cell outside the grid makes Texto throw; the caller gets an empty text instead.
        return ms_->Texto(Row, Col);
    } catch (const std::out_of_range&) {
        return QString();
    }
}

// --- In-place editing ---

QVariant SuperGrid::ModoEditarColumna(unsigned char EditarColumnaAux) {
    modoEditarColumna_ = EditarColumnaAux;
    if (modoEditarColumna_ == 0) txt_->hide();
    return QVariant();
}

void SuperGrid::AbrirEditor() {
    const int f = ms_->Fila(), c = ms_->Col();
    // The row must have a record behind it: an empty grid still shows one row, and visibles_ has
    // no entry for it.
    if (f < 0 || c < 0 || f >= int(visibles_.size()) || std::size_t(c) >= títulos_.size()) return;
    const int campo = filas_->ÍndiceCampo(títulos_[std::size_t(c)]->CampoTexto());
    if (campo < 0) return;
    const Valor& v = filas_->Filas()[std::size_t(visibles_[std::size_t(f)])][std::size_t(campo)];
    // A null is edited as an empty text, and SalirEditor compares with this copy, so leaving a
    // null cell untouched does not count as a change.
    valorEditado_ = v.EsNulo() ? QString() : v.Texto();
    // visualRect answers in viewport coordinates, but the editor is a child of the SuperGrid, so
    // the rectangle is moved over to the grid's own.
    const QRect celda = ms_->visualRect(ms_->model()->index(f, c)).translated(ms_->viewport()->mapTo(this, QPoint(0, 0)));
    txt_->setGeometry(celda.x(), celda.y(), celda.width(), std::max(celda.height(), TwipsAPíxelesY(255)));
    txt_->setText(Valor(valorEditado_));
    txt_->show();
    txt_->raise();
    txt_->setFocus();
    txt_->MarcarTexto();
}

void SuperGrid::SalirEditor(const QString& tecla) {
    const int columna = ms_->Col();
    const QString texto = txt_->Text().Texto();
    // Goes out before the current cell moves, because the signal carries the field and the text
    // but not the row: the host has to ask for the current record while it is still the edited
    // one. The grid does not write the text into its own rows.
    if (texto != valorEditado_ && columna >= 0 && std::size_t(columna) < títulos_.size())
        emit ActualizarValores(títulos_[std::size_t(columna)]->CampoTexto(), texto);
    // Read after the signal, since a slot may have filled the grid again. The codes that follow
    // are key codes: 13 Enter, 39 Right and 40 Down go to the next row, 37 Left and 38 Up to the
    // previous one.
    int fila = ms_->Fila();
    const int última = int(visibles_.size()) - 1;
    // Only one column is edited: Right and Left move between rows.
    if ((tecla == QLatin1String("13") || tecla == QLatin1String("39") || tecla == QLatin1String("40")) && fila < última) ++fila;
    else if ((tecla == QLatin1String("37") || tecla == QLatin1String("38")) && fila > 0) --fila;
    if (fila < 0) return;
    // On the last or first row, or with any other key, the row stays the same and the editor opens
    // again on that cell.
    ms_->FijarCelda(fila, columna);
    AbrirEditor();
}

double SuperGrid::RowPos(int RowAux) const {
    if (RowAux < 0 || RowAux >= ms_->Filas()) throw std::out_of_range("SuperGrid::RowPos: no existe la fila");
    // In twips from the top of the visible cells, so a row scrolled out above gives a negative
    // value.
    return ms_->rowViewportPosition(RowAux) * TwipsPorPíxelY();
}

double SuperGrid::ColPos(int ColAux) const {
    if (ColAux < 0 || ColAux >= ms_->Columnas()) throw std::out_of_range("SuperGrid::ColPos: no existe la columna");
    return ms_->columnViewportPosition(ColAux) * TwipsPorPíxelX();
}

// Has two different failures: "-1", after a message, when there are no rows or no key field, and
// an invalid QVariant, without one, when no record is current. Refrescar stops on the invalid one
// and the double click sends it as "-1".
QVariant SuperGrid::IdRegistro() {
    const int campo = filas_->ÍndiceCampo(CampoPrincipal());
    if (!hayFilas_ || campo < 0) {
        MensajeSuperGrid(QStringLiteral("No existe ningún registro seleccionado"), plataforma::Información);
        return QStringLiteral("-1");
    }
    const int fila = ms_->Fila();
    if (fila < 0 || fila >= int(visibles_.size())) return QVariant();
    return filas_->Filas()[std::size_t(visibles_[std::size_t(fila)])][std::size_t(campo)].Texto();
}

Valor SuperGrid::InformacionRegistroActual(const QString& NombreCampo) {
    const int campo = filas_->ÍndiceCampo(NombreCampo);
    // Before any load every field is missing, so that case answers an empty value quietly. Once
    // there are rows an unknown name is reported, and the answer is a text describing the error.
    if (campo < 0) {
        if (!hayFilas_) return Valor();
        MensajeSuperGrid(QStringLiteral("El nombre del campo no es valido dentro de la lista"), plataforma::Crítico);
        return Valor(QStringLiteral("Error campos no existe"));
    }
    const int fila = ms_->Fila();
    if (fila < 0 || fila >= int(visibles_.size())) return Valor();
    const Valor& v = filas_->Filas()[std::size_t(visibles_[std::size_t(fila)])][std::size_t(campo)];
    // A null in the record comes back as -1, which sets it apart from the empty value given when
    // there is no current row.
    return v.EsNulo() ? Valor(-1) : v;
}

QString SuperGrid::BuscarRegistros(const QString& IdRegistro_Aux) {
    // Posicionar emits signals, and a slot that fills the grid again would clear eventosApagados_
    // in LlenarDatos, so the caller's setting is kept and put back.
    const bool apagados = eventosApagados_;
    idRegistroBuscado_ = IdRegistro_Aux;
    Posicionar(true);
    eventosApagados_ = apagados;
    return QString();
}

QString SuperGrid::TotalizarColumna(const QString& NombreCampoColumna) {
    // The name has to match exactly, case included, and a field with no column gives "0".
    for (int j = 0; j < int(títulos_.size()); ++j)
        if (títulos_[std::size_t(j)]->CampoTexto() == NombreCampoColumna) return TextoTotal(j);
    return QStringLiteral("0");
}

// --- Tool-bar commands ---

bool SuperGrid::Refrescar() {
    // Reloads the data in the way it came: rows from the host are asked of the host, and rows from
    // a query are read again, returning to the current record when there is one. False means that
    // nothing was started.
    if (infoContable_ != 0) {
        emit ActualizarDatos();  // the host reads its rows again itself
        return true;
    }
    if (!hayFilas_) return false;
    const int fila = ms_->Fila();
    if (visibles_.empty() || fila < 0 || fila >= int(visibles_.size())) {
        // No record to come back to: the query is read again as it is.
        EjecutarConsulta(comun::Campo_MT(datosConsulta_, 3, QStringLiteral("|")));
        return true;
    }
    const QVariant id = IdRegistro();
    if (!id.isValid()) return false;
    // The id, and not the row number, is carried over, because the record may stand in another row
    // after the query runs again.
    ActualizarInformacionRegistro(id.toString());
    return true;
}

namespace {
SuperGrid::AbridorInformes& AbridorDeInformes() {
    // One opener shared by all the grids of the program, made at its first use. It is empty until
    // FijarAbridorInformes sets it, and command 3 does nothing until then.
    static SuperGrid::AbridorInformes a;
    return a;
}
}  // namespace

void SuperGrid::FijarAbridorInformes(AbridorInformes abridor) { AbridorDeInformes() = std::move(abridor); }

// Runs a tool-bar command by its number; ConectarBarra routes the bar's signal here. Numbers not
// listed are ignored.
QVariant SuperGrid::ActualizarEstado(short Index, unsigned char, double PosX, double PosY) {
    switch (Index) {
    case 0: Refrescar(); break;
    case 6:
        // Switches between whole rows and single cells. modoSelección_ changes before the
        // selection does, because the handlers of the selection and cell signals read it to decide
        // what to send.
        if (modoSelección_ != 0) {
            modoSelección_ = 0;
            ms_->SeleccionarFilas(false);
            // Single cells: a range can be selected, summed and copied.
            ms_->setSelectionMode(QAbstractItemView::ExtendedSelection);
        } else {
            modoSelección_ = 1;
            ms_->setSelectionMode(QAbstractItemView::SingleSelection);
            ms_->SeleccionarFilas(true);
            if (ms_->Fila() >= 0) ms_->selectRow(ms_->Fila());
        }
        ms_->setFocus();
        break;
    case 7:
        for (TítulosColumnas* t : títulos_) t->LimpiarFiltro();
        filtroActual_.clear();
        filtroPreparado_ = FiltroFilas();
        // The filter has to be empty by now, since the fill prepares its filter again from
        // filtroActual_.
        LlenarDatos();
        ActualizarFiltros();
        break;
    case 1: OrdenarAvanzado(); break;
    case 2: FiltrosAvanzados(); break;
    case 3:
        if (AbridorInformes& a = AbridorDeInformes()) a(*this, listaInformes_, PosX, PosY);
        break;
    case 4:
        // The command follows the state of the matching menu item, so disabling the item turns off
        // the tool-bar button as well.
        if (MnuPropiedades(6)->isEnabled()) ExpotarDatos();
        break;
    case 5: emit ImprimirInforme(comun::Campo_MT(datosConsulta_, 2, QStringLiteral("|")).toInt(), idInformeActual_); break;
    case 8:
        // Only an answer of 1 applies the settings. The font is then read straight from the grid's
        // own values, without the comparison with the theme that AplicarLetraGuardada makes.
        if (MnúConfiguraciónGrid::Configuración(datosConsulta_) == 1) {
            const QString app = NombreAjustes() + AplicaciónControles();
            const QString s = QStringLiteral("Configuraciones");
            QFont f = ms_->font();
            bool ok = false;
            const double tamaño = plataforma::LeerAjuste(app, s, QStringLiteral("TamañoLetra"), QStringLiteral("8")).toDouble(&ok);
            if (ok && tamaño > 0) f.setPointSizeF(tamaño);
            f.setBold(plataforma::LeerAjuste(app, s, QStringLiteral("SWNegrita"), QStringLiteral("1")) == QLatin1String("1"));
            ms_->setFont(f);
            campoColorAvisado_.clear();
            // Runs command 0, so the rows are read again and the new source takes up the current
            // colour rules.
            return ActualizarEstado(0, 0, PosX, PosY);
        }
        break;
    default: break;
    }
    return QVariant();
}

void SuperGrid::ConectarBarra(ToolBar* barra) {
    // With this as the receiver, and the bar as the context of the two connections after it, each
    // one ends by itself when either object is destroyed.
    connect(barra, &ToolBar::ActualizarEstado, this,
            [this](int Index, double PosX, double PosY) { ActualizarEstado(static_cast<short>(Index), 0, PosX, PosY); });
    connect(this, &SuperGrid::FiltroAvanzado, barra, [barra](const FiltroSQL& c) { barra->FiltroGrid(c); });
    connect(this, &SuperGrid::ActualizarBarraHerramientas, barra, [barra](int IdFuncion, const QString& Informacion) {
        // The advanced filter reaches the bar with its values (FiltroAvanzado), not as text.
        if (IdFuncion == 4) return;
        // Qt does not support exceptions leaving a slot, so an out_of_range from the bar is
        // dropped here instead of passing through the signal.
        try {
            barra->ActualizarGrid(IdFuncion, Informacion);
        } catch (const std::out_of_range&) {
        }
    });
}

// --- Grid reports ---

void SuperGrid::AbrirDiseñadorInforme(int idInforme) {
    // The columns are kept only at the first opening. On a second call columnasActivas_ may
    // already hold a report's columns, and the user's layout would be lost. DescargarColumnas
    // saves this copy while a report is open.
    if (!informeAbierto_) columnasAntesInforme_ = columnasActivas_;
    informeAbierto_ = true;
    // With an empty definition LlenarDatos goes on showing the ordinary rows until the designer
    // sends one.
    definiciónInforme_.clear();
    idInformeActual_ = idInforme;
}

void SuperGrid::ManejarInforme(const QString& definición, int Index, int SWInfGrupo) {
    // Index 0 closes the report. The flag and the definition are cleared before the fill, or
    // LlenarDatos would draw the report again, and the columns are rebuilt from the copy in
    // memory, not from the saved setting.
    if (Index == 0) {
        if (!informeAbierto_) return;
        informeAbierto_ = false;
        definiciónInforme_.clear();
        columnasActivas_ = columnasAntesInforme_;
        CargarColumnas(false);
        // CargarColumnas has made new titles, so their combos have to be filled again.
        for (TítulosColumnas* t : títulos_) t->LlenarCombos(comun::Campo_MT(datosConsulta_, 0, QStringLiteral("|")).trimmed(), QString());
        LlenarDatos();
        idInformeActual_ = -1;
        return;
    }
    // The definition is data a user saved: it is read and its fields checked
    // against the rows before it becomes the grid's columns.
    const LecturaConfiguración l = LeerConfiguraciónCampos(definición);
    // The first problem found is the one shown: a definition that cannot be read, one without
    // columns, then a field the rows lack. The last can be checked only with rows loaded. In any
    // of these cases the grid keeps what it was showing.
    QString error = l.error;
    if (error.isEmpty() && l.campos.empty()) error = QString::fromUtf8("El informe no tiene columnas.");
    if (error.isEmpty() && hayFilas_) {
        const QString desconocido = CampoDesconocido(l.campos, filas_->NombresCampos());
        if (!desconocido.isEmpty()) error = QString::fromUtf8("El campo «%1» del informe no existe en los datos.").arg(desconocido);
    }
    if (!error.isEmpty()) {
        MensajeSuperGrid(error, plataforma::Exclamación);
        return;
    }
    // Must come before columnasActivas_ is overwritten, since opening is what keeps the user's
    // columns.
    if (!informeAbierto_) AbrirDiseñadorInforme(idInformeActual_);
    swInfGrupo_ = SWInfGrupo;
    definiciónInforme_ = definición;
    columnasActivas_ = ColumnasGridDesdeInforme(definición);
    if (!CargarColumnas(false)) {
        // Undoes the attempt: with the definition empty and the earlier columns rebuilt, the next
        // fill shows ordinary rows.
        definiciónInforme_.clear();
        columnasActivas_ = columnasAntesInforme_;
        CargarColumnas(false);
        return;
    }
    LlenarInformeGrid();
}

bool SuperGrid::LlenarInformeGrid() {
    AvisoActualizando aviso(this);
    // The report is built in memory first, so a failure leaves the cells as they were. It receives
    // visibles_ and so follows the current filter and order.
    GridMemoria memoria;
    const ResultadoInforme r = ActualizarInformes::LlenarInforme(memoria, filas_, definiciónInforme_, swInfGrupo_,
                                                                 hayFilas_ ? &visibles_ : nullptr);
    if (!r.correcto) {
        MensajeSuperGrid(r.error, plataforma::Exclamación);
        return false;
    }
    ms_->setUpdatesEnabled(false);
    if (memoria.Filas() == 0) {
        ms_->FijarFilas(0);
    } else {
        // Total rows stand out from the detail rows.
        EstiloInforme estilo;
        estilo.detalle = ColorQt(LeerColorTema(QStringLiteral("GridBackcolor"), 0xFFFFFF));
        estilo.total = ColorQt(LeerColorTema(QStringLiteral("FondoTitulosGrid"), 0x80C0FF)).lighter(115);
        // The colour for total rows is lightened first; if it ends up nearly white, above 235 of
        // 255, or equal to the detail colour, a fixed light orange is used so that totals can
        // still be told apart.
        if (estilo.total.lightness() > 235 || estilo.total == estilo.detalle) estilo.total = QColor(255, 232, 204);
        estilo.negrita = ms_->font();
        estilo.negrita.setBold(true);
        // The finished report is moved into a shared object, so memoria must not be read after
        // this.
        MostrarInforme(std::make_shared<const GridMemoria>(std::move(memoria)), *ms_, estilo);
    }
    // The report has total rows of its own, so the labels under the columns are emptied. The next
    // ordinary fill writes them again.
    if (verTotales_ == 1)
        for (QLabel* t : totales_) t->clear();
    ms_->setUpdatesEnabled(true);
    ms_->viewport()->update();
    return true;
}

}  // namespace telarin
