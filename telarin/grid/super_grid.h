#pragma once
// SuperGrid: the read-only browse grid. It shows the rows of one SELECT in a
// cell grid under a band of column title cells, with a bar of totals labels
// beneath. Its columns come from a layout text (columnas_consulta.h) kept per
// table section in the persisted property `PropiedadesColumnas`, or from the
// user's saved layout under the grid's settings name. The rows are read once;
// filters of the title cells and the sort work on the rows in memory
// (filtro_filas.h), and the host receives the same filter as a condition with
// bound values (DataSource), never as text to run.
//
// A host loads the grid with a query descriptor of five "|"-separated fields:
// table of the filter lists, key field, form id, SELECT text and settings name;
// the descriptor's last character is the grid's index on its form.
#include "lustrin/propiedades.h"
#include "plataforma/registros.h"
#include "plataforma/valor.h"
#include "telarin/barras/filtro_periodo.h"
#include "telarin/grid/filtro_filas.h"
#include "telarin/titulos/filtro_columna.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QMenu;
class QAction;

namespace telarin {

class CargadorFilas;
class CeldasGrid;
class TextBox;
class ToolBar;
class UsoCargaDatos;
class TítulosColumnas;
class ActualizarEventos;

class SuperGrid : public QWidget {
    Q_OBJECT
public:
    explicit SuperGrid(QWidget* padre = nullptr);
    // Saves the active layout as the user's, unless it failed to load or named
    // a field the rows lack.
    ~SuperGrid() override;

    // --- Persisted properties ---
    short NTablas() const { return nTablas_; }
    void setNTablas(short v);
    QString PropiedadesColumnas() const { return propiedadesColumnas_; }
    void setPropiedadesColumnas(const QString& v);
    QString ConexionServidor() const { return conexiónServidor_.trimmed(); }
    void setConexionServidor(const QString& v);
    QString ConexionTabla() const { return conexiónTabla_.trimmed(); }
    void setConexionTabla(const QString& v);
    QString ConexionBdatos() const { return conexiónBdatos_.trimmed(); }
    void setConexionBdatos(const QString& v);
    QString ColumnasEditables() const { return columnasEditables_; }
    void setColumnasEditables(const QString& v) { columnasEditables_ = v; }
    unsigned char SwLLenarDatos() const { return swLlenarDatos_; }
    void setSwLLenarDatos(unsigned char v) { swLlenarDatos_ = v; }
    unsigned char AjustarParent() const { return ajustarParent_; }
    void setAjustarParent(unsigned char v);
    double MargenSuperior() const { return margenSuperior_; }
    void setMargenSuperior(double v);
    double MargenInferior() const { return margenInferior_; }
    void setMargenInferior(double v);
    double MargenIzquierda() const { return margenIzquierda_; }
    void setMargenIzquierda(double v);
    unsigned char VerTotales() const { return verTotales_; }
    void setVerTotales(unsigned char v);
    unsigned char AmpliarFormulario() const { return ampliarFormulario_; }
    void setAmpliarFormulario(unsigned char v);
    unsigned char InfoContable() const { return infoContable_; }
    void setInfoContable(unsigned char v) { infoContable_ = v; }
    unsigned char Tipo_InfoContable() const { return tipoInfoContable_; }
    void setTipo_InfoContable(unsigned char v) { tipoInfoContable_ = v; }
    void LeerPropiedades(const lustrin::ConjuntoPropiedades& p);
    void EscribirPropiedades(lustrin::ConjuntoPropiedades& p) const;

    // --- Run-time properties ---
    short IndexFormulario() const { return indexFormulario_; }
    void setIndexFormulario(short v) { indexFormulario_ = v; }
    QString ConexionTablaActual() const;
    unsigned char Seleccionado() const { return seleccionado_; }
    void setSeleccionado(unsigned char v) { seleccionado_ = v; }
    short RowMove() const { return rowMove_; }
    void setRowMove(short v);
    unsigned char Editar() const { return editar_; }
    void setEditar(unsigned char v);
    // Section IndexFormulario of the layout text ("¦" appended when it has none).
    QString DevolverPropiedades();
    // Replaces section IndexFormulario; throws std::out_of_range past the last.
    void GuardarPropiedades(const QString& NuevasPropiedades);

    // --- Loading ---
    void CargarRegistros(const QString& DatosConsulta_A);
    // Rows the host read itself; later refreshes ask the host (ActualizarDatos).
    void LlenarGridRecordSet(const plataforma::Registros& AdoAux);
    void LlenarDatos();
    void ActualizarConsulta(const QString& SQLAux);
    // Whether rows are being read on a worker thread (cargador_filas.h); the
    // grid fills, and raises FinalizoLlenado, when they arrive.
    bool Cargando() const;
    void ActualizarInformacionRegistro(const QString& IdRegistro);

    // --- Filter and sort on the rows in memory ---
    // The title cells' filters; a refused filter keeps the previous one, shows
    // why and answers false.
    bool AplicarFiltros(const std::vector<FiltroColumna>& filtros);
    // "Campo [ASC|DESC], ..."; a refused sort keeps the previous one.
    bool AplicarOrden(const QString& orden);
    const std::vector<FiltroColumna>& FiltroActual() const { return filtroActual_; }
    const QString& OrdenActual() const { return ordenActual_; }
    // Whether a filter is kept (the tool bar's remove-filters button follows it).
    bool FiltroActivo() const;
    // Clears every title cell's filter and the filter kept, and tells the tool
    // bar; the cells keep the rows shown until the next fill (LlenarDatos).
    void QuitarFiltros();
    // Forgets the sort; the next fill shows the rows in the order read.
    void LimpiarOrden();
    // Tells the tool bar the grid's state: ActualizarBarraHerramientas 3 with
    // "selection mode|filter on" ("1|0": whole rows, no filter).
    void ActualizarFiltros();
    // The SELECT with the filter as a condition with "?" and its bound values.
    FiltroSQL DataSource() const;

    // --- Rows and cells ---
    int CantidadRegistros() const;
    short FilaActual() const;
    short ColumnaActual() const;
    QString TextoActual(short Row, short Col) const;
    // The top of a row and the left edge of a column of the cells, in twips
    // from the cells' own top and left (scrolled rows and columns count from
    // the first shown); for placing a host's pop-up over a cell.
    double RowPos(int RowAux) const;
    double ColPos(int ColAux) const;
    QVariant IdRegistro();
    plataforma::Valor InformacionRegistroActual(const QString& NombreCampo);
    void DesactivarEventos(unsigned char SWActivarDesactivar) { eventosApagados_ = SWActivarDesactivar != 0; }
    QString BuscarRegistros(const QString& IdRegistro_Aux);
    // The exact total of a column over the rows shown; "0" for a field no column shows.
    QString TotalizarColumna(const QString& NombreCampoColumna);
    // Tool-bar commands: 0 refresh, 1 advanced sort, 2 advanced filter, 3 report
    // list (through the report hook), 4 export (when allowed), 5 print the
    // current report, 6 selection mode, 7 remove filters, 8 display settings.
    QVariant ActualizarEstado(short Index, unsigned char Estado_A, double PosX, double PosY);

    // --- In-place editing of one column ---
    // The switch of the in-cell editor: with it on and single cells selected
    // (tool-bar command 6), a double click on a cell of the column whose field
    // is ColumnasEditables opens the editor there. Leaving it by Enter or an
    // arrow key with a text other than the record's raises ActualizarValores
    // (field, text) and moves one row (Right and Left as Down and Up); the grid
    // writes nothing itself: the host writes the change and refreshes.
    QVariant ModoEditarColumna(unsigned char EditarColumnaAux);
    unsigned char ModoEditarColumnaActivo() const { return modoEditarColumna_; }
    TextBox* Txt() const { return txt_; }

    // --- Grid tools ---
    void OrdenarAvanzado();
    // The advanced filter goes to the host: FiltroAvanzado with the condition
    // (values bound) and ActualizarBarraHerramientas 4 with its readable text.
    void FiltrosAvanzados();
    // Opens the export wizard (modeless) on the rows shown.
    QVariant ExpotarDatos();
    // The summary "average\count\sum" of a range of cells, also announced as
    // ActualizarBarraHerramientas 1; the larger row is left in Row_Fin.
    QString TotalizarCeldas(int Row_Inicio, int& Row_Fin, int Col_Inicio, int Col_Fin);
    // Switches of the host form, "|"-separated: field 2 export, field 3 the two
    // copy entries, field 4 the column chooser. A field that is missing or holds
    // no truth value withholds its entries.
    QVariant PermisosFormulario(const QString& PermisosForm);
    QString ListaImpresiones() const { return listaImpresiones_; }
    void setListaImpresiones(const QString& v) { listaImpresiones_ = v; }
    QVariant AgregarListaMenuBotones(const QString& NuevoItem);
    QString ListaInformes() const { return listaInformes_; }
    int IdInformeActual() const { return idInformeActual_; }
    // The pop-up menu of the cells (entries 0 to 8) and its actions.
    QMenu* MnuOpciones() const { return menú_; }
    QAction* MnuPropiedades(int i) const;
    void EjecutarMenú(int i);
    // "Configurar campos": the column chooser, then the columns reloaded.
    void ConfigurarCampos();
    // The report designer lives elsewhere: a host that has one installs the
    // hook that tool-bar command 3 calls with the report list and the point.
    using AbridorInformes = std::function<void(SuperGrid& grid, const QString& listaInformes, double PosX, double PosY)>;
    static void FijarAbridorInformes(AbridorInformes abridor);
    // --- Grid reports ---
    // The relay the report designer speaks to this grid through: Actualizar
    // with Index 1 shows the definition as a grouped report over the rows
    // shown (their filter kept), Index 0 closes the report and restores the
    // columns the grid had before the designer opened.
    ActualizarEventos* ActualizarInforme() const { return actualizarInforme_.get(); }
    // Marks the designer as open on a report id (-1 new): the columns are kept
    // for its closing.
    void AbrirDiseñadorInforme(int idInforme);
    bool InformeAbierto() const { return informeAbierto_; }
    const QString& DefiniciónInforme() const { return definiciónInforme_; }
    int SWInfGrupo() const { return swInfGrupo_; }
    // The grid's current column list (one record per column, each followed by ";").
    QString ColumnasInforme() const { return informeAbierto_ ? columnasAntesInforme_ : columnasActivas_; }
    // Joins a record tool bar: its commands reach ActualizarEstado and the
    // grid's position and state texts reach the bar.
    void ConectarBarra(ToolBar* barra);
    // Saves the active layout as the user's.
    void DescargarColumnas();

    // --- Inner parts and state, for hosts and tests ---
    CeldasGrid* MS() const { return ms_; }
    // The strip at the right edge that widens the grid by dragging (shown
    // with AmpliarFormulario 1; each width change raises CambiarAncho).
    QLabel* LblBorde() const { return lblBorde_; }
    const std::vector<TítulosColumnas*>& Titulos() const { return títulos_; }
    const std::vector<QLabel*>& Totales() const { return totales_; }
    const QString& ColumnasActivas() const { return columnasActivas_; }
    const QString& DatosConsulta() const { return datosConsulta_; }
    const plataforma::Registros& Filas() const { return *filas_; }
    // The rows shown, as positions in Filas().
    const std::vector<int>& Visibles() const { return visibles_; }
    int IndexGrid() const { return indexGrid_; }
    int ModoSelección() const { return modoSelección_; }

signals:
    void Unload();
    void CambioFila();
    void DobleClick(const QString& IdRegistroFormulario);
    void ImprimirInforme(int IdFormularioAux, int IdInformeAux);
    void CargarInforme(const QString& PropiedadesColumnas_A, const QString& DatosConsulta_A, int SWTipoInforme);
    void CambiarAncho();
    void CambiarFiltro(const QString& NuevoFiltro);
    void ActualizarValores(const QString& NombreCampo, const QVariant& NuevoValor);
    void RowColChange(const QString& NombreCampo);
    void LeaveCell(const QString& NombreCampo);
    void MarcarCampo(const QString& NombreCampo, int Valor);
    void MarcarDesmarcarColumna(const QString& NombreColumna, int Valor);
    void ActualizarBarraHerramientas(int IdFuncion, const QString& Informacion);
    void FinalizoLlenado();
    void ActualizarDatos();
    void PropiedadCambiada(const QString& nombre);
    // The advanced filter's condition, its values bound (joined to the tool bar
    // by ConectarBarra).
    void FiltroAvanzado(const telarin::FiltroSQL& Condicion);

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void LeerTema();
    void Distribuir();
    // The grid's own font size and weight against the theme's, the later
    // change winning, applied to the cells at every load.
    void AplicarLetraGuardada();
    // Tool-bar command 0 and the menu's "Actualizar datos": the query read
    // again, the current record found again; with no row shown (an empty
    // result or a filter hiding all), the query read again as it is. False when
    // there is nothing to refresh (no query yet).
    bool Refrescar();
    QString EstadoBarra() const;
    void EnlazarTítulo(TítulosColumnas* t);
    void AbrirEditor();
    void SalirEditor(const QString& tecla);
    bool CargarColumnas(bool leerGuardadas);
    void ColocarColumnas(int desde);
    void EjecutarConsulta(const QString& sql);
    bool Refiltrar();
    void Posicionar(bool buscar);
    QString CampoPrincipal() const;
    QString NombreAjustes() const;
    int FormatoDeCampo(const QString& campo) const;
    QString TextoTotal(int columna) const;
    void Marcar(const char* nombre) { emit PropiedadCambiada(QString::fromUtf8(nombre)); }
    void CrearMenú();
    void CargarListas();
    void CambioPropiedadColumna(TítulosColumnas* t, short id, const QString& valor);
    void AjustarAnchoColumna(TítulosColumnas* t, int anchoTwips);
    int ÍndiceTítulo(const TítulosColumnas* t) const;
    struct Coloreo {
        int swReglas = 0, swHistorial = 0;
        QString reglas;
        QString historial;  // read once per fill, with the history switch on
        int campo = -1;
    };
    Coloreo LeerColoreo();

    QLabel* banda_ = nullptr;
    QLabel* lblBorde_ = nullptr;
    TextBox* txt_ = nullptr;
    unsigned char modoEditarColumna_ = 0;
    QString valorEditado_;  // the record's value under the open editor, as text
    bool arrastrandoBorde_ = false;
    QLabel* barraTotales_ = nullptr;
    CeldasGrid* ms_ = nullptr;
    std::vector<TítulosColumnas*> títulos_;
    std::vector<QLabel*> totales_;

    short nTablas_ = 1;
    QString propiedadesColumnas_, conexiónServidor_, conexiónTabla_, conexiónBdatos_, columnasEditables_;
    unsigned char swLlenarDatos_ = 0, ajustarParent_ = 0, verTotales_ = 0, ampliarFormulario_ = 0, infoContable_ = 0,
                  tipoInfoContable_ = 0;
    double margenSuperior_ = 0, margenInferior_ = 0, margenIzquierda_ = 0;

    short indexFormulario_ = 0, rowMove_ = 0;
    unsigned char seleccionado_ = 0, editar_ = 0;
    QString datosConsulta_, columnasActivas_;
    bool columnasVálidas_ = false;  // the active layout loaded and names only fields the rows have
    int indexGrid_ = 0;
    // Shared with the cell grid's source, which reads the rows shown from them.
    std::shared_ptr<const plataforma::Registros> filas_ = std::make_shared<const plataforma::Registros>();
    bool hayFilas_ = false;
    std::vector<int> visibles_;
    std::vector<FiltroColumna> filtroActual_;
    std::optional<FiltroFilas> filtroPreparado_;
    QString ordenActual_;
    std::vector<ClaveOrden> claves_;
    int posiciónActual_ = 0;
    bool buscarAlLlenar_ = false;
    QString idRegistroBuscado_;
    bool eventosApagados_ = false;
    int modoSelección_ = 1;
    CargadorFilas* cargador_ = nullptr;
    std::unique_ptr<UsoCargaDatos> usoCarga_;
    QMenu* menú_ = nullptr;
    std::vector<QAction*> entradas_;
    QString listaImpresiones_, listaInformes_;
    int idInformeActual_ = 0;
    QString campoColorAvisado_;
    void ManejarInforme(const QString& definición, int Index, int SWInfGrupo);
    bool LlenarInformeGrid();
    std::unique_ptr<ActualizarEventos> actualizarInforme_;
    bool informeAbierto_ = false;
    QString columnasAntesInforme_, definiciónInforme_;
    int swInfGrupo_ = 0;
};

}  // namespace telarin
