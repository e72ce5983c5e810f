#pragma once
// The styles dialog of the template designer: the document's named paragraph and
// character styles, each with its font, size, weight, slant, underline and colour
// and, for paragraph styles, alignment, spacing before and after, left indent,
// line spacing and a border around. "Nuevo" adds a style that starts from the
// format at the caret, "Borrar" takes the chosen one out; on accept the styles are
// written into the document (the text bearing a style takes its new values) and,
// with "Aplicar al texto seleccionado" on, the chosen style goes onto the selection.
// An empty or repeated name, or a colour that is no colour, is refused.
#include "plataforma/estilos_documento.h"
#include "telarin/informes/dialogos_disenador.h"

#include <map>
#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QTextEdit;

namespace plataforma {
class DocumentoTexto;
}

namespace telarin {

class DiálogoEstilos : public DiálogoDiseño {
public:
    // `actual` is the name of the style to show first; the formats are those at the
    // caret, the starting point of a new style.
    DiálogoEstilos(const std::vector<plataforma::EstiloTexto>& estilos, const QString& actual,
                   const QTextBlockFormat& bloque, const QTextCharFormat& carácter, QWidget* padre = nullptr);

    QListWidget* Lista() const { return lista_; }
    QLineEdit* Nombre() const { return nombre_; }
    QComboBox* Tipo() const { return tipo_; }  // 0 paragraph, 1 character
    QFontComboBox* Fuente() const { return fuente_; }
    QDoubleSpinBox* Tamaño() const { return tamaño_; }
    QCheckBox* Negrita() const { return negrita_; }
    QCheckBox* Cursiva() const { return cursiva_; }
    QCheckBox* Subrayado() const { return subrayado_; }
    QLineEdit* Color() const { return color_; }
    QComboBox* Alineación() const { return alineación_; }  // left, centre, right, justified
    // 0 before, 1 after, 2 left indent (points).
    QDoubleSpinBox* Medida(int i) const { return medidas_[i]; }
    QSpinBox* Interlineado() const { return interlineado_; }
    QCheckBox* Bordes() const { return bordes_; }
    QCheckBox* AplicarSelección() const { return aplicar_; }
    QLabel* Muestra() const { return muestra_; }
    void Nuevo();
    void Borrar();

    bool Aceptado() const { return aceptado_; }
    const std::vector<plataforma::EstiloTexto>& Estilos() const { return resultado_; }
    // Old name -> new name of the styles renamed.
    const std::map<QString, QString>& Renombrados() const { return renombrados_; }
    // The style to put on the selection; empty for none.
    const QString& EstiloAplicado() const { return aplicado_; }

protected:
    bool Aceptar() override;

private:
    struct Entrada {
        plataforma::EstiloTexto estilo;
        QString original;  // its name when the dialog opened; empty for a new one
    };
    void Mostrar(int fila);
    void Guardar();
    void ActualizarMuestra();

    std::vector<Entrada> entradas_;
    int fila_ = -1;
    bool cargando_ = false;
    QString fuenteMostrada_;
    QTextBlockFormat bloque_;
    QTextCharFormat carácter_;
    QListWidget* lista_;
    QLineEdit *nombre_, *color_;
    QComboBox *tipo_, *alineación_;
    QFontComboBox* fuente_;
    QDoubleSpinBox* tamaño_;
    QDoubleSpinBox* medidas_[3] = {};
    QSpinBox* interlineado_;
    QCheckBox *negrita_, *cursiva_, *subrayado_, *bordes_, *aplicar_;
    QLabel* muestra_;
    std::vector<plataforma::EstiloTexto> resultado_;
    std::map<QString, QString> renombrados_;
    QString aplicado_;
    bool aceptado_ = false;
};

// Command 62: the dialog over the document's styles, for the editor's selection.
void ComandoEstilos(QTextEdit& editor, plataforma::DocumentoTexto& documento, QWidget* padre);

}  // namespace telarin
