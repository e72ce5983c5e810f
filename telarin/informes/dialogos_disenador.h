#pragma once
// The pop-up dialogs of the template designer. Each opens next to the point where
// the command was given ("x|y" in pixels, further fields ignored), returns one text
// and shows itself through MostrarDiálogoDiseño, so that a test can take the
// user's place. Every table or column name a dialog offers comes from the
// database's catalogue, and a name typed that the catalogue does not know is refused.
#include "plataforma/valor.h"

#include <QDialog>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QPageLayout>
#include <QTextBlockFormat>
#include <QTextDocument>
#include <QTextListFormat>
#include <QTextTableFormat>
#include <functional>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QPushButton;
class QTableWidget;
class QTextEdit;

namespace telarin {

void MostrarDiálogoDiseño(QDialog& diálogo);
using ConductorDiseño = std::function<void(QDialog&)>;
class ConductorDiálogosDiseño {
public:
    explicit ConductorDiálogosDiseño(ConductorDiseño conductor);
    ~ConductorDiálogosDiseño();
    ConductorDiálogosDiseño(const ConductorDiálogosDiseño&) = delete;
    ConductorDiálogosDiseño& operator=(const ConductorDiálogosDiseño&) = delete;

private:
    ConductorDiseño anterior_;
};

// Base of the pop-ups: a title, "X" (cancel) and "✓" (accept) at the top right,
// placed by the position text.
// The locale of the designer's number boxes: the workstation's decimal mark
// ("SeparadorDecimal"), no grouping.
QLocale LocaleMedidas();

class DiálogoDiseño : public QDialog {
public:
    DiálogoDiseño(const QString& título, QWidget* padre = nullptr);
    QPushButton* BotónAceptar() const { return aceptar_; }
    QPushButton* BotónCerrar() const { return cerrar_; }
    // The message of the last refused accept (empty when none).
    const QString& Aviso() const { return aviso_; }

protected:
    void Ubicar(const QString& posición);
    QWidget* Cuerpo() const { return cuerpo_; }
    // Called on accept; false keeps the dialog open (with Aviso() set and shown).
    virtual bool Aceptar() { return true; }
    void Refusar(const QString& aviso);

private:
    QWidget* cuerpo_ = nullptr;
    QPushButton *aceptar_ = nullptr, *cerrar_ = nullptr;
    QLabel* aviso_l = nullptr;
    QString aviso_;
};

// Names of the catalogue: tables and views, and a source's columns in table order.
QStringList TablasCatálogo();
QStringList ColumnasCatálogo(const QString& tabla);
// The catalogue's spelling of a table or column name; empty when it is unknown.
QString TablaConocida(const QString& nombre);
QString ColumnaConocida(const QString& tabla, const QString& columna);
// "facturasdetalles" -> "Facturasdetalles": an initial capital on every word.
QString NombrePropio(const QString& s);

// The main data source: answers "0|table|key" (accepted) or the record as given.
class MnúConfiguraciónDocumento : public DiálogoDiseño {
public:
    explicit MnúConfiguraciónDocumento(QWidget* padre = nullptr);
    QString Configuración(const QString& Posición, const QString& Registro);
    QComboBox* Tabla() const { return tabla_; }
    QComboBox* Clave() const { return clave_; }

protected:
    bool Aceptar() override;

private:
    QComboBox *tabla_, *clave_;
    QString resultado_;
};

// One detail section: Configuración answers the new record followed by ";" (or
// the record as given when closed), Modificar the changed record (or "").
class MnúConfiguraciónDetalle : public DiálogoDiseño {
public:
    explicit MnúConfiguraciónDetalle(QWidget* padre = nullptr);
    QString Configuración(const QString& Posición, const QString& Registro);
    QString Modificar(const QString& Posición, const QString& Registro);

    QComboBox* Tabla() const { return tabla_; }
    QComboBox* Relación() const { return relación_; }
    QComboBox* Orden() const { return orden_; }
    QListWidget* Campos() const { return campos_; }
    QListWidget* Agregados() const { return agregados_; }
    QRadioButton* Filas() const { return filas_; }
    QRadioButton* Columnas() const { return columnas_; }
    QCheckBox* Descendente() const { return descendente_; }
    void AgregarCampo();
    void QuitarCampo();
    // Fills both lists from the table's columns; the names, "|"-joined.
    QString CargarCamposTabla(const QString& tabla, const QString& lista);

protected:
    bool Aceptar() override;

private:
    QString Abrir(const QString& Posición, const QString& Registro, bool nuevo);
    QComboBox *tabla_, *relación_, *orden_;
    QListWidget *campos_, *agregados_;
    QRadioButton *filas_, *columnas_;
    QCheckBox* descendente_;
    QPushButton *agregar_, *quitar_;
    bool nuevo_ = true;
    QString id_ = QStringLiteral("0"), orientación_ = QStringLiteral("0"), lista_, resultado_;
};

// The properties of one merge field. The data is the field's data with its title
// as field 10, "/", and the main table; the answer is the ten values "|"-joined.
class MnúPropiedadesCampo : public DiálogoDiseño {
public:
    explicit MnúPropiedadesCampo(QWidget* padre = nullptr);
    QString Configuración(const QString& Posición, const QString& Datos);
    // Boxes 0 to 9 in the order of the field: name, title, format, category,
    // section, row, column, group, value, hide.
    QComboBox* Nombre() const { return nombre_; }
    QLineEdit* Caja(int i) const { return cajas_[i]; }
    QComboBox* Formato() const { return formato_; }

protected:
    bool Aceptar() override;

private:
    QComboBox *nombre_, *formato_;
    QLineEdit* cajas_[10] = {};
    QString resultado_, tabla_, nombreActual_;
};

// The picture field waits for the picture store: its lists stay empty and it
// answers "-1" unless a column is chosen.
class MnúPropiedadesImagen : public DiálogoDiseño {
public:
    explicit MnúPropiedadesImagen(QWidget* padre = nullptr);
    QString Configuración(const QString& Posición, const QString& Tabla);
    QComboBox* Columna() const { return columna_; }

protected:
    bool Aceptar() override;

private:
    QComboBox *columna_, *grupo_, *imagen_;
    QString resultado_;
};

// The program forms that print the template: rows of ImpresionesFormularios.
// "+" writes a new row at once (the database gives its id), "-" deletes the
// current one after asking; both leave what was typed in the other rows on
// screen. "✓" stores every row in one transaction, "X" closes.
class MnúConfiguraciónFormularios : public DiálogoDiseño {
public:
    explicit MnúConfiguraciónFormularios(QWidget* padre = nullptr);
    // Registro "-1" (a template without settings): nothing shown, "" answered.
    QString Configuración(const QString& Posición, const QString& Registro);
    QTableWidget* Grid() const { return grid_; }
    void Agregar();
    void Borrar();

protected:
    bool Aceptar() override;

private:
    void Cargar();
    void AgregarFila(long long id, const plataforma::Valor& formulario, const QString& campo, const QString& menú);
    QTableWidget* grid_;
    int idImpresión_ = -1;
    std::vector<std::pair<long long, QString>> formularios_;
};

// A choice pop-up: a short list; answers the chosen entry's code, "0" when closed.
class MnúLista : public QDialog {
public:
    MnúLista(const QString& título, const QStringList& entradas, const QStringList& códigos, QWidget* padre = nullptr);
    QString Lista(const QString& Posición);
    QListWidget* Entradas() const { return lista_; }
    void Elegir(int fila);

private:
    QListWidget* lista_;
    QStringList códigos_;
    QString resultado_ = QStringLiteral("0");
};

// The pop-ups of the editor, by their names.
MnúLista* NuevoMnúBorrarTabla(QWidget* padre);       // "1" table, "2" rows, "3" column
MnúLista* NuevoMnúOrientaciónPágina(QWidget* padre); // "0" portrait, "1" landscape
MnúLista* NuevoMnúMargenes(QWidget* padre);          // "1".."4"
MnúLista* NuevoMnúTamaño(QWidget* padre);            // "1".."4"
MnúLista* NuevoMnúEspaciosPárrafos(QWidget* padre);  // "100".."300"
MnúLista* NuevoMnúAgregarNúmero(QWidget* padre);     // "1" top, "4" bottom, "5" remove

// Find (forward or backward, whole words, letter case) in one part of the
// document. "Buscar siguiente" selects the next occurrence in the editor and
// says how many there are ("Encontradas N palabras") and which one is selected
// ("Palabra K de N, posición P"), or that the text was not found.
class BuscarReemplazarFrm : public QDialog {
public:
    explicit BuscarReemplazarFrm(QTextEdit* editor = nullptr, QWidget* padre = nullptr);
    QLineEdit* Texto() const { return texto_; }
    QCheckBox* Mayúsculas() const { return mayúsculas_; }
    QCheckBox* Palabras() const { return palabras_; }
    QRadioButton* Atrás() const { return atrás_; }
    QPushButton* Siguiente() const { return siguiente_; }
    void BuscarSiguiente();
    // The count and step labels, and the not-found text (empty after a find).
    QString Cuenta() const;
    QString Paso() const;
    const QString& Aviso() const { return aviso_; }

private:
    QTextDocument::FindFlags Opciones() const;
    QTextEdit* editor_;
    QLineEdit* texto_;
    QCheckBox *mayúsculas_, *palabras_;
    QRadioButton *adelante_, *atrás_;
    QPushButton* siguiente_;
    QLabel *cuenta_, *paso_;
    QString aviso_;
};

// The hyperlink dialog: shown text and address (or a target of the document).
class FrmHyperlink : public DiálogoDiseño {
public:
    FrmHyperlink(const QStringList& destinos, QWidget* padre = nullptr);
    QLineEdit* Texto() const { return texto_; }
    QLineEdit* Dirección() const { return dirección_; }
    QComboBox* Destino() const { return destino_; }
    // "" when cancelled, else "text|address|0" or "text|target|1" (internal link).
    QString Resultado() const { return resultado_; }

protected:
    bool Aceptar() override;

private:
    QLineEdit *texto_, *dirección_;
    QComboBox* destino_;
    QStringList destinos_;
    QString resultado_;
};

// Breaks: "1" line, "2" page, "3" section (new page); "" when cancelled.
class FrmInsertBreak : public DiálogoDiseño {
public:
    explicit FrmInsertBreak(QWidget* padre = nullptr);
    QRadioButton* Opción(int i) const { return opciones_[i]; }
    QString Resultado() const { return resultado_; }

protected:
    bool Aceptar() override;

private:
    QRadioButton* opciones_[3];
    QString resultado_;
};

// The paragraph dialog: alignment, indents (left, right, first line), spacing
// before and after, and line spacing in percent, read from and written back to
// the paragraph's own block format (sizes in points). Resultado() is the format
// to merge into the selected paragraphs once Aceptado().
class DiálogoPárrafo : public DiálogoDiseño {
public:
    explicit DiálogoPárrafo(const QTextBlockFormat& actual, QWidget* padre = nullptr);
    QComboBox* Alineación() const { return alineación_; }
    // 0 left, 1 right, 2 first line, 3 before, 4 after.
    QDoubleSpinBox* Medida(int i) const { return medidas_[i]; }
    QSpinBox* Interlineado() const { return interlineado_; }
    const QTextBlockFormat& Resultado() const { return resultado_; }
    bool Aceptado() const { return aceptado_; }

protected:
    bool Aceptar() override;

private:
    bool aceptado_ = false;
    QComboBox* alineación_;
    QDoubleSpinBox* medidas_[5] = {};
    QSpinBox* interlineado_;
    QTextBlockFormat resultado_;
};

// The tab stops of a paragraph: a list of "position kind" rows, a position box,
// a kind (left, right, centre, decimal), "Agregar", "Quitar" and "Quitar todas".
// Resultado() holds the stops sorted by position; Aceptado() is false when closed.
class DiálogoTabulaciones : public DiálogoDiseño {
public:
    explicit DiálogoTabulaciones(const QList<QTextOption::Tab>& actuales, QWidget* padre = nullptr);
    QDoubleSpinBox* Posición() const { return posición_; }
    QComboBox* Tipo() const { return tipo_; }
    QListWidget* Lista() const { return lista_; }
    void Agregar();
    void Quitar();
    void QuitarTodas();
    const QList<QTextOption::Tab>& Resultado() const { return tabs_; }
    bool Aceptado() const { return aceptado_; }

protected:
    bool Aceptar() override;

private:
    void Mostrar();
    QDoubleSpinBox* posición_;
    QComboBox* tipo_;
    QListWidget* lista_;
    QList<QTextOption::Tab> tabs_;
    bool aceptado_ = false;
};

// The table attributes: grid line width, cell padding, width in percent of the
// page, header rows repeated on every page, and the background of the selected
// cells ("" keeps it, "ninguno" clears it, else a colour name such as "#ffeecc").
class DiálogoAtributosTabla : public DiálogoDiseño {
public:
    DiálogoAtributosTabla(const QTextTableFormat& actual, int filas, QWidget* padre = nullptr);
    QDoubleSpinBox* Borde() const { return borde_; }
    QDoubleSpinBox* Relleno() const { return relleno_; }
    QSpinBox* Ancho() const { return ancho_; }
    QSpinBox* Encabezados() const { return encabezados_; }
    QLineEdit* Fondo() const { return fondo_; }
    const QTextTableFormat& Resultado() const { return resultado_; }
    // Empty when the cells keep their background.
    QString FondoCeldas() const { return fondoElegido_; }
    bool Aceptado() const { return aceptado_; }

protected:
    bool Aceptar() override;

private:
    QDoubleSpinBox *borde_, *relleno_;
    QSpinBox *ancho_, *encabezados_;
    QLineEdit* fondo_;
    QTextTableFormat resultado_;
    QString fondoElegido_;
    bool aceptado_ = false;
};

// The section format: paper size, orientation and the four margins in millimetres
// of the document's page. A layout whose margins leave less than 20 mm of text in
// either direction is refused. Resultado() is the new page once Aceptado().
class DiálogoFormatoSección : public DiálogoDiseño {
public:
    explicit DiálogoFormatoSección(const QPageLayout& actual, QWidget* padre = nullptr);
    QComboBox* Tamaño() const { return tamaño_; }
    QComboBox* Orientación() const { return orientación_; }
    // 0 left, 1 top, 2 right, 3 bottom.
    QDoubleSpinBox* Margen(int i) const { return márgenes_[i]; }
    const QPageLayout& Resultado() const { return resultado_; }
    bool Aceptado() const { return aceptado_; }

protected:
    bool Aceptar() override;

private:
    QComboBox *tamaño_, *orientación_;
    QDoubleSpinBox* márgenes_[4] = {};
    QPageLayout resultado_;
    bool aceptado_ = false;
};

// The list attributes of the paragraphs: no list, bullets (disc, circle, square)
// or numbering (1, a, A, i, I). Estilo() is 0 for no list once Aceptado().
class DiálogoLista : public DiálogoDiseño {
public:
    DiálogoLista(int estiloActual, QWidget* padre = nullptr);
    QComboBox* Tipo() const { return tipo_; }
    int Estilo() const { return estilo_; }
    bool Aceptado() const { return aceptado_; }

protected:
    bool Aceptar() override;

private:
    QComboBox* tipo_;
    int estilo_ = 0;
    bool aceptado_ = false;
};

}  // namespace telarin
