#pragma once
// Small modal dialogs of the sale screens:
//  - SubTipoDocumento: the kind of a new document, "1" to "4", or "-1";
//  - SeleccionarServicio: a product of the sales list picked by click or digit,
//    its id or "0";
//  - SubProductosBuscar: a product code typed, answered as "id|code" (id "0"
//    when no product has it);
//  - SerialProductosBuscar: the movements of a unit's serial and its product.
// Each shows itself through MostrarModal, so tests drive it in place of the user.
#include "baseria/formularios/sub_formulario.h"

#include <QDialog>
#include <QString>
#include <vector>

class QLineEdit;
class QRadioButton;
class QScrollArea;
class QKeyEvent;

namespace telarin {
class CheckBox;
class GridEditable;
class TextBox;
}  // namespace telarin

namespace vendora::touch {

class SubTipoDocumento : public baseria::SubFormulario {
public:
    explicit SubTipoDocumento(QWidget* padre = nullptr);
    // "1" to "4" for a chosen kind; "-1" for no choice (anything else typed counts as none).
    QString Nuevo();

    // A click on box i (0 to 3).
    void ClicCasilla(int i);
    std::vector<telarin::CheckBox*> ChkEmpresa;
    QLineEdit* Txt = nullptr;
    const QString& Respuesta() const { return respuesta_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Elegir(const QString& texto);
    QString respuesta_ = QStringLiteral("-1");
};

class SeleccionarServicio : public QDialog {
public:
    explicit SeleccionarServicio(QWidget* padre = nullptr);
    // Lists the products of the sales list and answers the chosen id, "0" when none.
    QString Abrir();
    // Fills the options (Abrir does it first).
    void Cargar();
    // A click on option i (0 is "NA", which does nothing).
    void ClicOpcion(int i);
    // A typed character: a digit picks its option, anything else is swallowed.
    void Caracter(QChar c);

    std::vector<QRadioButton*> Opt;
    QScrollArea* Desplazamiento = nullptr;
    const QString& Resultado() const { return resultado_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QWidget* lienzo_ = nullptr;
    QString resultado_ = QStringLiteral("0");
};

class SubProductosBuscar : public baseria::SubFormulario {
public:
    explicit SubProductosBuscar(QWidget* padre = nullptr);
    // "id|code" of the code entered; empty when the dialog was closed otherwise.
    QString Buscar();
    // Enter in the code box.
    void Enter();
    // Esc: the focus back into the code box; after a failed read it leaves the
    // dialog without an answer.
    void Escape();
    QLineEdit* TxtComandos = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QString respuesta_;
    bool falló_ = false;
};

class SerialProductosBuscar : public baseria::SubFormulario {
public:
    explicit SerialProductosBuscar(QWidget* padre = nullptr);
    // Shows the dialog with an empty serial box.
    void Buscar();
    // Shows the history of a serial at once.
    void BuscarSerialForm(const QString& SerialAux);
    // Enter in the serial box.
    void Enter();
    void Operación(int índice) override;

    QLineEdit* TxtComandos = nullptr;
    telarin::GridEditable* MS = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void CargarHistorial(const QString& serial);
    void LlenarProducto();
};

}  // namespace vendora::touch
