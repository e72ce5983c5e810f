#pragma once
// GridEditable: the editable grid that holds the detail lines of the document
// editors and sale screens. It shows the rows of one SELECT in a cell grid under
// a band of title cells, one column per record of its column string
// (definicion_columnas.h), and edits the current cell in one floating text box.
// A finished cell is stored in the current row; before the cursor leaves a row
// the row's pending edit is written (filas_editables.h), and a refused or
// conflicting write keeps the cursor and the edit on that row with its message.
// The host learns of finished cells, filled rows and offered new rows through the
// signals and does its look-ups and line arithmetic in its handlers.
#include "lustrin/propiedades.h"
#include "plataforma/decimal.h"
#include "plataforma/valor.h"
#include "telarin/grid/definicion_columnas.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QKeyEvent;
class QLabel;

namespace plataforma {
class Conexión;
}

namespace telarin {

struct EscrituraFila;
class CeldasGrid;
class FilasEditables;
class TextBox;
class TítulosColumnas;

class GridEditable : public QWidget {
    Q_OBJECT
public:
    explicit GridEditable(QWidget* padre = nullptr);
    ~GridEditable() override;

    // --- Loading ---
    // Opens the SELECT on the library's connection and fills the grid. A SELECT
    // that fails leaves the grid empty and hidden.
    void LlenarGrid(const QString& SQL);
    // The same with the values of the SELECT's "?" marks, bound in order; they
    // are kept with the query for every later reading of it.
    void LlenarGrid(const QString& SQL, const plataforma::Valores& valores);
    // Opens the SELECT without filling.
    void CargarRegistros(const QString& SQLAux);

    // --- Columns and layout ---
    void CambiarTamañoColumnasGrid(int Index);
    void OcultarColumna(int Index);
    void MostrarColumna(int Index);
    void ColumnaAncho(int Index, double Ancho);
    double AltoCuadricula() const { return altoCuadrícula_; }
    void setAltoCuadricula(double twips);
    int CantidadRegistros() const;
    QString RegistroActual() const { return QString::number(registroActual_); }
    QString ColumnaActual() const { return QString::number(columnaActual_); }
    // Sum of the numbers a column shows, read as the browse grid reads them
    // (LeerNúmeroMostrado: "-$ 1.234,5" is -1234,5, "15%" is 0,15); cells that
    // read as no number count nothing. A column the grid lacks shows "Error"
    // and gives 0.
    plataforma::Decimal TotalizarColumna(int columnaAux);
    plataforma::Decimal TotalizarColumnaFiltro(int columnaAux, int CeldaFiltro, const QString& ValorFiltro);

    // --- Design properties and operations on the column string ---
    QString ConexionServidor() const { return conexiónServidor_.trimmed(); }
    void setConexionServidor(const QString& v);
    QString ConexionTabla() const { return conexiónTabla_.trimmed(); }
    void setConexionTabla(const QString& v);
    QString ConexionBdatos() const { return conexiónBdatos_.trimmed(); }
    void setConexionBdatos(const QString& v);
    unsigned char LockGrid() const { return lockGrid_; }
    void setLockGrid(unsigned char v);
    unsigned char Nuevo_Ultimo() const { return nuevoÚltimo_; }
    void setNuevo_Ultimo(unsigned char v);
    QString CampoPrincipal() const { return campoPrincipal_.trimmed(); }
    void setCampoPrincipal(const QString& v);
    QString PropiedadesColumnas() const { return propiedadesColumnas_; }
    QString DevolverPropiedades() const { return propiedadesColumnas_; }
    // Replaces the column string and reloads the columns.
    QString GuardarPropiedades(const QString& NuevasPropiedades);
    // Puts Lista into field 12 of column Index; throws std::out_of_range for a
    // column or field the string lacks.
    void LlenarLista(int Index, const QString& Lista);

    // --- Editing and writing ---
    // The field of the current row as text; "-1" for NULL or when it cannot be
    // read. Marks the grid as changed.
    QString Fields(const QString& NombreCampo);
    // Stores a value in a field of the current row and shows it in its column.
    // A text for a column of a date format is read as a date in the workstation's
    // notation (empty: NULL); one that is no date is refused with "Fecha
    // Incorrecta" and stores nothing. A finished cell of such a column is read the
    // same way.
    void Save_Fields(const QString& NombreCampo, const plataforma::Valor& Valor_a);
    // Shows a value, formatted by the column's code, in a cell; throws
    // std::out_of_range outside the grid.
    void GrabarCelda(int Row, int Col, const QString& Valor);
    QString CeldaValor(int Row, int Col) const;
    // Writes the pending edit; false (message shown, edit kept) when refused.
    bool GrabarRegistros();
    QString BuscarRegistros(const QString& NombreCampo, const QString& ValorBuscar);
    void BorrarItem(int Item);
    void BorrarRegistro();
    // Writes the pending edit, reads the query again and puts the cursor on
    // (IdFila, IdColumna + 1). False when the pending edit was refused: then
    // nothing was read again.
    bool RefrescarFila(int IdFila, int IdColumna, unsigned char SWGrabar = 0);
    // Writes the pending edit, reads the query again and appends its last row.
    void ActualizarRegistro(const QString& IdRegistro);
    QString CambiarFila(const QString& IdFila);
    void MoverUltimo();
    void CargarNuevoRegistro() {}
    QString IdRegistro();
    QString SWCambioDatos() const { return swCambioDatos_; }
    void setSWCambioDatos(const QString& v) { swCambioDatos_ = v; }
    QString SWModificoRegistro() const { return QString::number(swModificoRegistro_); }
    void setSWModificoRegistro(const QString& v) { swModificoRegistro_ = static_cast<unsigned char>(v.toInt()); }

    // --- Persistence ---
    void LeerPropiedades(const lustrin::ConjuntoPropiedades& p);
    void EscribirPropiedades(lustrin::ConjuntoPropiedades& p) const;

    // --- Inner parts and state, for hosts and tests ---
    CeldasGrid* MS() const { return ms_; }
    TextBox* Txt() const { return txt_; }
    const std::vector<TítulosColumnas*>& Columnas() const { return columnas_; }
    FilasEditables* Registros() const { return filas_.get(); }
    // Told of every row the grid writes (filas_editables.h), from every reading on.
    void setObservadorEscrituras(std::function<void(plataforma::Conexión&, const EscrituraFila&, bool)> o);
    int ColumnasNavegables() const { return columnasNavegables_; }
    bool PendienteGrabar() const { return swPendienteGrabar_ != 0; }
    const QString& ConsultaGrid() const { return consultaGrid_; }
    // The key press a host or a test hands to the editor's movement report.
    void TeclaMovimiento(const QString& Tecla) { FinalizarCelda(Tecla); }
    // A click on the current cell, as the cell grid reports it.
    void ClicCelda();
    // Drops what was typed in the cell editor: it shows the cell's stored value
    // again and stays open on the cell. Escape in the grid does this.
    void CancelarCelda();

    // Asked before a finished cell is stored in its row, with the row, the
    // column's field and format code and the value read from the cell: the
    // reason to refuse it (shown; the cell goes back to its stored value and
    // nothing is stored), or nothing to take it. Unset: every value is taken.
    std::function<std::optional<QString>(int fila, const QString& campo, int formato, const plataforma::Valor& valor)>
        ValidarCelda;

signals:
    void NuevoRegistro();
    void CambioValor(const QString& Campo, int IdColumna);
    void CambioColumna(int IdFila, int IdColumna, const QString& DatosRegistro);
    void DblClick();
    void ActualizarCelda(int Row);
    void CambioFila();
    void FinalizoLlenado();
    void AgregarItem(int Fila, int Columna, const QString& Valor);
    void Click();
    // A persisted property changed (the host form marks its design changed).
    void PropiedadCambiada(const QString& nombre);

protected:
    // Escape pressed in the grid (its cell editor or its cells) cancels the
    // cell being typed and goes no further: the window holding the grid never
    // sees it, so a dialog does not close on it.
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void AplicarPropiedadesColumnas();
    void LeerTema();
    bool Llenar();
    bool LlenarFilas();
    void LlenarFila(int fila, std::map<int, std::map<QString, QString>>* búsquedas);
    std::map<int, std::map<QString, QString>> BuscarTextos(int desde, int hasta);
    QString TextoCelda(int columna, std::map<int, std::map<QString, QString>>* búsquedas);
    void MarcarCelda(int fila, int columna);
    void ColorearFilaIntercalada(int Fila);
    void DespuésDeCargar(bool ubicar);
    void UbicarEditorCelda();
    void CeldaCambiada(int fila, int columna, int filaAnterior, int columnaAnterior);
    void FocoRecibido();
    void FinalizarCelda(const QString& Tecla);
    // Writes the pending edit; shows the refusal and answers false.
    bool EscribirPendiente();
    void OcultarEditor();
    int ColumnaDeCampo(const QString& nombre) const;
    const DefiniciónColumna* Definición(int columna) const;
    bool ColumnaOculta(int columna) const;
    void Borrar(int posición);
    void Marcar(const char* nombre) { emit PropiedadCambiada(QString::fromUtf8(nombre)); }

    CeldasGrid* ms_ = nullptr;
    TextBox* txt_ = nullptr;
    QLabel* lblFondo_ = nullptr;
    std::vector<TítulosColumnas*> columnas_;
    std::vector<DefiniciónColumna> definiciones_;
    std::unique_ptr<FilasEditables> filas_;
    QColor colorIntercalado_;
    QColor colorMarco_ = QColor(0x80, 0x80, 0x80);

    QString consultaGrid_;
    plataforma::Valores valoresGrid_;  // the values of the query's "?" marks
    short swPendienteGrabar_ = 0;
    QString swCambioDatos_ = QStringLiteral("0");
    unsigned char swModificoRegistro_ = 0;
    int registroActual_ = 0;
    int columnaActual_ = 0;
    int columnasNavegables_ = 0;
    struct { int Fila = 0, Columna = 0, SWEnCurso = 0; } celdaAnterior_;
    bool llenando_ = false;
    // A reload asked for while the rows were being filled (a host's
    // ActualizarCelda): it runs once the fill is over, over the whole result.
    bool recargaPendiente_ = false;
    bool volviendo_ = false;  // the cursor is being put back on a row whose write was refused

    QString campoPrincipal_, propiedadesColumnas_, conexiónServidor_, conexiónTabla_, conexiónBdatos_;
    unsigned char nuevoÚltimo_ = 0, lockGrid_ = 0;
    double altoCuadrícula_ = 300;
    std::function<void(plataforma::Conexión&, const EscrituraFila&, bool)> observador_;
};

}  // namespace telarin
