// SuperGrid: the pop-up menu and rights, the lists of the host form, the column
// events of the title cells, row colours and the grid tools it opens.
#include "telarin/informes/informes_basicos.h"
#include "comun/conexion_compartida.h"
#include "comun/funciones_standar.h"
#include "plataforma/configuracion.h"
#include "plataforma/dialogos.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/editor_columnas.h"
#include "telarin/grid/exportar_excel_frm.h"
#include "telarin/grid/filtros_orden_avanzados.h"
#include "telarin/grid/grid_formatos.h"
#include "telarin/grid/grid_funciones.h"
#include "telarin/grid/super_grid.h"
#include "telarin/informes/informes_basicos.h"
#include "telarin/nucleo/pantalla.h"
#include "telarin/nucleo/sesion.h"
#include "telarin/textbox/textbox.h"
#include "telarin/titulos/titulos_columnas.h"

#include "telarin/formato/catalogo.h"

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QMenu>
#include <QMouseEvent>
#include <cmath>

namespace telarin {

namespace {
void MensajeHerramientasGrid(const QString& texto, int icono) { plataforma::MsgBox(texto, icono, AplicaciónControles()); }

// A rights field as a truth value: a number (not 0 is true) or a truth word; none otherwise.
std::optional<bool> VerdadHerramientasGrid(const QString& t) {
    // The number test comes first, so "0", "0.0" and "-1" are read by value: the first two give
    // false, the last true. The words count in Spanish or English, in upper or lower case.
    const QString v = t.trimmed();
    bool ok = false;
    const double n = v.toDouble(&ok);
    if (ok) return n != 0;
    if (v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || v.compare(QLatin1String("verdadero"), Qt::CaseInsensitive) == 0)
        return true;
    if (v.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || v.compare(QLatin1String("falso"), Qt::CaseInsensitive) == 0)
        return false;
    // Empty text or another word gives no value, which PermisosFormulario turns into a refusal.
    return std::nullopt;
}
}  // namespace

// --- Pop-up menu and rights ---

void SuperGrid::CrearMenú() {
    // The menu is a child of the grid, so Qt deletes it and its actions with the grid.
    menú_ = new QMenu(QStringLiteral("&Opciones"), this);
    const char* textos[] = {"-", "Configurar campos", "&Presentación", "-", "Actualizar datos", "-",
                            "Exportar datos", "Copiar formatos", "Copiar valores"};
    // Separators are pushed into entradas_ too, so an action's index equals its place in textos.
    // EjecutarMenú and PermisosFormulario use these fixed numbers; moving, adding or removing a
    // text means changing both of them and the loop's bound.
    for (int i = 0; i < 9; ++i) {
        QAction* a = QString::fromUtf8(textos[i]) == QLatin1String("-") ? menú_->addSeparator()
                                                                         : menú_->addAction(QString::fromUtf8(textos[i]));
        connect(a, &QAction::triggered, this, [this, i] { EjecutarMenú(i); });
        entradas_.push_back(a);
    }
}

// The at() throws std::out_of_range for a bad index, and also when CrearMenú has not yet filled
// entradas_.
QAction* SuperGrid::MnuPropiedades(int i) const { return entradas_.at(std::size_t(i)); }

void SuperGrid::EjecutarMenú(int i) {
    // A direct call respects the rights as well, because PermisosFormulario records them only as
    // the enabled state of the actions.
    if (!MnuPropiedades(i)->isEnabled()) return;
    try {
        switch (i) {
        case 1: ConfigurarCampos(); break;
        case 4:
            // A refused refresh is thrown so that it ends in the same message as a real exception
            // from one of the tools.
            if (!Refrescar()) throw std::runtime_error("sin consulta");
            break;
        case 6: ExpotarDatos(); break;
        case 7: CopiarSelecciónGrid(*ms_, true); break;
        case 8: CopiarSelecciónGrid(*ms_, false); break;
        default: break;
        }
    } catch (const std::exception&) {
        MensajeHerramientasGrid(QStringLiteral("Error 99"), plataforma::Crítico);
    }
}

// The rights come as one text cut at each bar, counted from 0: field 2 allows the export, field 3
// both copies and field 4 the column set-up. With "x|x|1|0|verdadero" the export and the set-up
// are enabled and the two copy entries disabled.
QVariant SuperGrid::PermisosFormulario(const QString& PermisosForm) {
    const QStringList campos = PermisosForm.split(u'|');
    // A missing field or one that is no truth value denies the right, so a short or empty text
    // disables all four entries.
    auto permitido = [&campos](int i) { return i < campos.size() && VerdadHerramientasGrid(campos[i]).value_or(false); };
    MnuPropiedades(1)->setEnabled(permitido(4));
    MnuPropiedades(6)->setEnabled(permitido(2));
    MnuPropiedades(7)->setEnabled(permitido(3));
    MnuPropiedades(8)->setEnabled(permitido(3));
    return QVariant();
}

QVariant SuperGrid::AgregarListaMenuBotones(const QString& NuevoItem) {
    // The text is added as it comes, so the caller must bring the separators of the list.
    // CargarListas starts the list again and drops what was added before.
    listaImpresiones_ += NuevoItem;
    return QVariant();
}

bool SuperGrid::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == lblBorde_) {
        // Any button down on the right-edge strip drags it: the grid widens
        // (or narrows) by the pointer's move and tells its host.
        switch (evento->type()) {
        case QEvent::MouseButtonPress: arrastrandoBorde_ = true; return true;
        case QEvent::MouseButtonRelease: arrastrandoBorde_ = false; return true;
        case QEvent::MouseMove:
            if (arrastrandoBorde_) {
                // The position is relative to the strip, so x is the distance from its left edge.
                // With a width of 400 and x = 12 the grid becomes 412 wide; a negative x narrows
                // it, but never below the strip's own width.
                const int x = int(static_cast<QMouseEvent*>(evento)->position().x());
                lblBorde_->raise();
                resize(std::max(lblBorde_->width(), width() + x), height());
                emit CambiarAncho();
            }
            // Moves over the strip are consumed even with no drag in progress, so they go no
            // further than this filter.
            return true;
        default: break;
        }
    }
    // Focus changes are matched on ms_ itself, while mouse buttons are matched on its viewport.
    // Neither focus branch returns, so the event still reaches its normal handling.
    if (objeto == ms_ && evento->type() == QEvent::FocusIn) {
        seleccionado_ = 1;
        ActualizarFiltros();
    } else if (objeto == ms_ && evento->type() == QEvent::FocusOut) {
        seleccionado_ = 0;
    }
    // A click on the cells closes the in-cell editor.
    if (objeto == ms_->viewport() && evento->type() == QEvent::MouseButtonPress) txt_->hide();
    // The menu opens on the release of the right button, and only while rowMove_ is 0. Returning
    // true keeps that release from the viewport.
    if (objeto == ms_->viewport() && evento->type() == QEvent::MouseButtonRelease && rowMove_ == 0) {
        auto* m = static_cast<QMouseEvent*>(evento);
        if (m->button() == Qt::RightButton) {
            menú_->popup(m->globalPosition().toPoint());
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

// The print formats and saved reports of the host form for this grid; a list
// whose table is missing stays empty.
void SuperGrid::CargarListas() {
    // Both lists are emptied before anything is read, so no entry of an earlier load outlives a
    // failed one.
    listaImpresiones_.clear();
    listaInformes_.clear();
    const QString idFormulario = comun::Campo_MT(datosConsulta_, 2, QStringLiteral("|"));
    // Builds one list as name|id records joined by semicolons and closed by a broken bar. Rows A/5
    // and B/7 give "0|A|5;B|7¦" with ceroInicial and "A|5;B|7¦" without it. No rows give an empty
    // text, without the closing mark.
    auto leer = [&](const QString& sql, const char* nombre, const char* id, bool ceroInicial) {
        QString r;
        try {
            auto c = ConexiónControles();
            if (!c || !c->Abierta()) return r;
            // The values are bound in the order of the question marks: first the form, then the
            // index of this grid. Both queries below must keep that order.
            plataforma::Registros filas = c->Consultar(sql, {plataforma::Valor(idFormulario), plataforma::Valor(QString::number(indexGrid_))});
            for (; !filas.Fin(); filas.MoverSiguiente()) {
                r += r.isEmpty() ? (ceroInicial ? QStringLiteral("0|") : QString()) : QStringLiteral(";");
                r += filas.Campo(QString::fromUtf8(nombre)).Texto() + u'|' + filas.Campo(QString::fromUtf8(id)).Texto();
            }
            if (!r.isEmpty()) r += QStringLiteral("¦");
        } catch (const std::exception&) {
            // An error halfway through the rows drops the part already read, so a list is either
            // complete or empty.
            r.clear();
        }
        return r;
    };
    listaImpresiones_ = leer(QStringLiteral("SELECT * FROM ImpresionesFormulariosConsulta WHERE IdFormulario = ? AND menú = ?"),
                             "NombreImpresión", "IdImpresión", true);
    listaInformes_ = leer(QStringLiteral("SELECT * FROM ImpresiónInformes WHERE IdFormulario = ? AND IndexGrid = ?"),
                          "NombreInforme", "Id", false);
}

// Lets the user change the columns and then rebuilds what depends on them in order: layout, title
// combos, filter, sort and finally the rows. If the columns cannot be loaded, the filter and sort
// stay as they were.
void SuperGrid::ConfigurarCampos() {
    Propiedades::Mostrar(columnasActivas_, comun::Campo_MT(datosConsulta_, 0, QStringLiteral("|")).trimmed(), NombreAjustes());
    if (!CargarColumnas(true)) return;
    for (TítulosColumnas* t : títulos_) t->LlenarCombos(comun::Campo_MT(datosConsulta_, 0, QStringLiteral("|")).trimmed(), QString());
    // The filters and sort may name columns that are gone.
    filtroActual_.clear();
    // The filter's text and its prepared form are reset together, so the rows are not filtered by
    // a condition the text no longer shows.
    filtroPreparado_ = FiltroFilas();
    // The sort survives only if it can still be read against the present field names; otherwise it
    // is cleared before the rows are filled.
    if (!LeerOrden(ordenActual_, filas_->NombresCampos(), [this](const QString& c) { return FormatoDeCampo(c); })) ordenActual_.clear();
    LlenarDatos();
}

// --- Title-cell events ---

int SuperGrid::ÍndiceTítulo(const TítulosColumnas* t) const {
    // The position found here is shared: the same index selects the title, its total cell, its
    // record in columnasActivas_ and the column of ms_.
    for (std::size_t i = 0; i < títulos_.size(); ++i)
        if (títulos_[i] == t) return int(i);
    // The callers take -1 as a title that is not of this grid and leave without changes.
    return -1;
}

// Takes the new width in twips. The widgets are sized in pixels, while the layout record and the
// open report receive the twips, so repeated changes do not gather rounding errors.
void SuperGrid::AjustarAnchoColumna(TítulosColumnas* t, int anchoTwips) {
    const int i = ÍndiceTítulo(t);
    if (i < 0) return;
    t->resize(TwipsAPíxelesX(anchoTwips), t->height());
    totales_[std::size_t(i)]->resize(t->width(), totales_[std::size_t(i)]->height());
    // The width is field 2 of the record, so at least two bars must be present before it is
    // written. The inner call changes the field and the outer one puts the record back in its
    // place.
    const QString registro = comun::Campo_MT(columnasActivas_, i, QStringLiteral(";"));
    if (registro != QLatin1String("-1") && registro.count(u'|') >= 2)
        columnasActivas_ = comun::GrabarCampoMatrix(
            columnasActivas_, i, comun::GrabarCampoMatrix(registro, 2, QString::number(anchoTwips), QStringLiteral("|")), QStringLiteral(";"));
    // The columns are placed after the title and its total have the new width, since their
    // positions follow from it.
    ColocarColumnas(i);
    if (informeAbierto_ && InformesBásicos::Existe())
        InformesBásicos::Instancia().ActualizarPropiedad(t->CampoTexto(), 2, QString::number(anchoTwips));
}

// The id is both the place of the property in the column's record, counted from 0, and the
// selector of the visible change: 1 caption, 3 alignment, 4 format. Other ids only change the
// record.
void SuperGrid::CambioPropiedadColumna(TítulosColumnas* t, short id, const QString& valor) {
    const int i = ÍndiceTítulo(t);
    if (i < 0) return;
    QString v = valor;
    v.remove(u'|').remove(u';');  // a mark of the layout would split the record
    QString registro = comun::Campo_MT(columnasActivas_, i, QStringLiteral(";"));
    if (registro != QLatin1String("-1")) {
        // A short record is filled up with "-1" until field id exists: "x|y" with id 4 and value 7
        // becomes "x|y|-1|-1|7".
        QStringList campos = registro.split(u'|');
        while (campos.size() <= id) campos << QStringLiteral("-1");
        campos[id] = v;
        columnasActivas_ = comun::GrabarCampoMatrix(columnasActivas_, i, campos.join(u'|'), QStringLiteral(";"));
    }
    switch (id) {
    case 1: t->setCaption(v); break;
    case 3:
        t->setAlineacionColumna(v.toInt());
        // Code 7 goes to the right, 4 to the centre and the rest to the left, so that the cells
        // follow the alignment just given to the title.
        ms_->FijarAlineaciónColumna(i, AlineaciónFlexGrid(v.toInt()) == 7 ? Qt::AlignRight | Qt::AlignVCenter
                                       : AlineaciónFlexGrid(v.toInt()) == 4 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
        ms_->viewport()->update();
        break;
    case 4:
        // The value is limited before it is narrowed to one byte; without that, 300 would wrap to
        // 44 and -1 to 255. Text that is no number counts as 0.
        t->setFormatoColumna(static_cast<unsigned char>(std::clamp(v.toInt(), 0, int(ÚltimoCódigoFormato))));
        LlenarDatos();
        break;
    default: break;
    }
    // The report gets the cleaned value, the same one the layout keeps, and is only told when it
    // is open and its instance exists.
    if (informeAbierto_ && id >= 1 && id <= 4 && InformesBásicos::Existe())
        InformesBásicos::Instancia().ActualizarPropiedad(t->CampoTexto(), id, v);
}

// --- Sums ---

QString SuperGrid::TotalizarCeldas(int Row_Inicio, int& Row_Fin, int Col_Inicio, int Col_Fin) {
    const QString r = TotalizarRangoCeldas(Row_Inicio, Row_Fin, Col_Inicio, Col_Fin, *ms_);
    emit ActualizarBarraHerramientas(1, r);
    return r;
}

// --- Row colours ---

SuperGrid::Coloreo SuperGrid::LeerColoreo() {
    // Reads the two colouring switches, of which the rules win: the history is used only when the
    // rules are off. With neither at 1 the result returns before any field is looked up.
    Coloreo c;
    const QString app = NombreAjustes() + AplicaciónControles();
    const QString s = QStringLiteral("Configuraciones");
    c.swReglas = plataforma::LeerAjuste(app, s, QStringLiteral("SWAsignación"), QStringLiteral("0")).toInt();
    c.swHistorial = plataforma::LeerAjuste(app, s, QStringLiteral("SWFormatoColores"), QStringLiteral("0")).toInt();
    QString campo;
    if (c.swReglas == 1) {
        campo = plataforma::LeerAjuste(app, s, QStringLiteral("CampoAsignación"));
        c.reglas = plataforma::LeerAjuste(app, s, QStringLiteral("DatosColores"));
    } else if (c.swHistorial == 1) {
        campo = CampoPrincipal();
    }
    if (c.swReglas != 1 && c.swHistorial != 1) return c;
    c.campo = filas_->ÍndiceCampo(campo);
    if (c.campo < 0) {
        // A colouring field the rows lack stops the colouring only; the layout stays.
        if (campoColorAvisado_ != campo) {
            // The name is stored before the message opens, so a further call while it is on screen
            // stays silent. A different missing field is announced again.
            campoColorAvisado_ = campo;
            MensajeHerramientasGrid(QStringLiteral("El campo \"") + campo +
                        QStringLiteral("\" de los formatos de colores no existe en los registros; las filas no se colorean"),
                    plataforma::Exclamación);
        }
        // Clearing both switches tells the caller not to colour and also skips the loading of the
        // history below.
        c.swReglas = c.swHistorial = 0;
    }
    if (c.swReglas != 1 && c.swHistorial == 1) c.historial = HistorialColores(NombreAjustes());
    return c;
}

// --- Tools ---

void SuperGrid::OrdenarAvanzado() {
    // The dialog is built at the first call and then reused by all the grids, so it must not
    // depend on one of them. An empty answer leaves the present sort in place.
    static SubOrdenarAvanzado* diálogo = new SubOrdenarAvanzado;
    const QString orden = diálogo->MostrarOrdenar(CamposDeColumnas(columnasActivas_));
    if (!orden.isEmpty()) AplicarOrden(orden);
}

void SuperGrid::FiltrosAvanzados() {
    static SubFiltrosAvanzados* diálogo = new SubFiltrosAvanzados;
    const FiltroSQL c = diálogo->MostrarFiltros(comun::Campo_MT(datosConsulta_, 0, QStringLiteral("|")).trimmed(),
                                                CamposDeColumnas(columnasActivas_), NombreAjustes());
    // An empty filter sends no signal, so the filter in force stays. Otherwise the host gets the
    // condition first and the text for its toolbar after it.
    if (c.Vacío()) return;
    emit FiltroAvanzado(c);
    emit ActualizarBarraHerramientas(4, diálogo->TextoResultado());
}

// Hands the export window the captions and a function that collects the rows. The cells are read
// when that function runs, not now, so changes made to the grid in between are exported.
QVariant SuperGrid::ExpotarDatos() {
    QStringList títulos;
    for (TítulosColumnas* t : títulos_) títulos << t->Caption();
    // The window may outlive the grid. The guarded pointer becomes null when the grid is
    // destroyed, and the function then returns no table instead of reading freed memory.
    QPointer<SuperGrid> grid(this);
    ExportarExcelFrm::Instancia().VerExportar(títulos, [grid](const std::vector<int>& columnas) -> std::optional<TablaExportada> {
        TablaExportada tabla;
        if (!grid) return std::nullopt;
        std::vector<ClaseExportación> clases;
        for (int c : columnas) {
            // The titles are looked up again at export time; at() throws if the columns have since
            // become fewer than the chosen index needs.
            TítulosColumnas* t = grid->títulos_.at(std::size_t(c));
            tabla.títulos << t->Caption();
            clases.push_back(ClaseExportaciónFormato(t->FormatoColumna()));
        }
        // The rows as the grid shows them now; a grid without rows gives the captions only.
        const int filas = grid->editar_ == 1 ? 0 : grid->ms_->Filas();
        for (int r = 0; r < filas; ++r) {
            std::vector<CeldaExportada> fila;
            // The classes were gathered in the order of columnas, so k pairs each chosen column
            // with its own class.
            for (std::size_t k = 0; k < columnas.size(); ++k) fila.push_back(CeldaPorClase(grid->ms_->Texto(r, columnas[k]), clases[k]));
            tabla.filas.push_back(std::move(fila));
        }
        return tabla;
    });
    return QVariant();
}

}  // namespace telarin
