#pragma once
// Page objects in the template designer: the commands that restack the selected
// object and set how the text meets it (100-108), its attributes dialog (109),
// the editor that draws the objects over the body and lets the user pick, move,
// size and delete them, and the designer's "Objeto" menu.
//
// Stacking: the objects behind the text form one layer and those in front of it
// another; "top most" and "bottom most" also change the layer, the others move
// the object inside its own layer.
#include "plataforma/documento_texto.h"
#include "telarin/informes/dialogos_disenador.h"
#include "telarin/informes/dialogo_bordes.h"

#include <QTextEdit>
#include <functional>

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QSpinBox;

namespace telarin {

// One above the highest object id of the document (ids stay unique after a deletion).
int NuevoIdObjeto(const plataforma::DocumentoTexto& documento);
plataforma::ObjetoPágina* BuscarObjeto(plataforma::DocumentoTexto& documento, int id);
bool BorrarObjeto(plataforma::DocumentoTexto& documento, int id);

// Sets the text flow, keeping the layer in step with it (4 is behind the text).
void FijarFlujoObjeto(plataforma::ObjetoPágina& objeto, int flujo);

// Commands 100-108 on object `idObjeto`: 100 behind the text and below every
// object, 101 in front of the text and above every object, 102 one step down,
// 103 one step up, 104 to the bottom and 105 to the top of its layer, 106-108
// text flow 0, 2 and 3. False (nothing changed) when there is no such object or
// the command is no object command.
bool ComandosFlujoObjeto(int idFunción, plataforma::DocumentoTexto& documento, int idObjeto);

// The object attributes dialog: name, page (0 every page), position and size in
// millimetres, scale in percent, text flow and, for a text frame, its text.
class DiálogoAtributosObjeto : public DiálogoDiseño {
public:
    explicit DiálogoAtributosObjeto(const plataforma::ObjetoPágina& objeto, QWidget* padre = nullptr);
    QLineEdit* Nombre() const { return nombre_; }
    QSpinBox* Página() const { return página_; }
    // 0 x, 1 y, 2 width, 3 height (mm), 4 scale x, 5 scale y (%).
    QDoubleSpinBox* Medida(int i) const { return medidas_[i]; }
    // Entries: in front of the text (0), above and below (2), around (3), behind (4).
    QComboBox* Flujo() const { return flujo_; }
    QPlainTextEdit* Texto() const { return texto_; }
    bool Aceptado() const { return aceptado_; }
    // The object with the dialog's values, once Aceptado().
    const plataforma::ObjetoPágina& Resultado() const { return resultado_; }

protected:
    bool Aceptar() override;

private:
    plataforma::ObjetoPágina resultado_;
    bool aceptado_ = false;
    QLineEdit* nombre_;
    QSpinBox* página_;
    QDoubleSpinBox* medidas_[6] = {};
    QComboBox* flujo_;
    QPlainTextEdit* texto_ = nullptr;
};

// Command 109 on object `idObjeto`: the dialog, its values written back on accept.
// False when there is no such object or the dialog was closed.
bool AtributosObjeto(plataforma::DocumentoTexto& documento, int idObjeto, QWidget* padre);

// The designer's text editor. While it shows the body of `documento`, the page
// objects of the first page (and of every page) are drawn at their place on the
// page, those behind the text under it. A click on an object selects it (an
// object behind the text only where no text is hit); dragging it moves it,
// dragging its corner handle sizes it; Delete removes it. Paragraph borders are
// drawn with the text, as in every designer editor.
class EditorObjetos : public EditorDiseño {
public:
    explicit EditorObjetos(QWidget* padre = nullptr);
    void FijarDocumento(plataforma::DocumentoTexto* documento) { documento_ = documento; }
    int ObjetoActual() const { return actual_; }
    void SeleccionarObjeto(int id);
    // The object's rectangle in viewport pixels (empty when it is not drawn).
    QRectF RectánguloObjeto(const plataforma::ObjetoPágina& objeto) const;
    // The object drawn under the viewport point, 0 when none.
    int ObjetoEn(const QPointF& punto) const;

    // Raised with the object's id when an object is selected (0 when the selection
    // is left) and when the user moved, sized or deleted it.
    std::function<void(int)> AlSeleccionar;
    std::function<void(int)> AlCambiar;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool MuestraObjetos() const;
    QPointF OrigenPágina() const;  // the page's top left in viewport pixels
    void PintarObjetos(QPainter& p, bool detrás) const;

    plataforma::DocumentoTexto* documento_ = nullptr;
    int actual_ = 0;
    enum class Arrastre { Nada, Mover, Tamaño } arrastre_ = Arrastre::Nada;
    QPointF inicio_;
    QRectF rectInicial_;
};

// The "Objeto" menu: insert a picture (11) or a text frame (12), then commands
// 100-109; each entry calls `ejecutar` with its command number.
QMenu* MenúObjetos(QWidget* padre, const std::function<void(int)>& ejecutar);

}  // namespace telarin
