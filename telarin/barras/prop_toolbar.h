#pragma once
// PropToolBar: the button page of the title bar and the record tool bar. It
// shows the edited bar's buttons as a column, lets the designer pick one, edit
// its help text, caption and "Mostrar boton" switch, and add or remove buttons.
// Every edit goes straight into the bar through its public members; the page
// keeps no copy of the button string.
#include <QDialog>
#include <QString>
#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace telarin {

class BotonesEditables;
class Boton2014;
class CheckBox;

class PropToolBar : public QDialog {
    Q_OBJECT
public:
    explicit PropToolBar(QWidget* padre = nullptr);

    // Shows the page for a bar (the selection changed): reads its buttons.
    void MostrarControl(BotonesEditables* control);

    // The page's actions, as the user's clicks run them.
    void ElegirEntrada(int k);
    void ClicMostrarBotón();
    void Agregar();
    void Borrar();

    int ÍndiceSeleccionado() const { return seleccionado_; }
    int CantidadEntradas() const { return int(entradas_.size()); }
    Boton2014* Entrada(int i) const { return entradas_.at(std::size_t(i)); }
    QString BanderaEntrada(int i) const { return banderas_.at(std::size_t(i)); }
    bool Llenada() const { return llenada_; }
    QPlainTextEdit* TxtTítulo() const { return txtTítulo_; }
    QLineEdit* TxtCaption() const { return txtCaption_; }
    CheckBox* ChkVisible() const { return chkVisible_; }
    QLabel* LblIndex() const { return lblIndex_; }
    Boton2014* CmdOperación(int i) const { return cmd_.at(std::size_t(i)); }

private:
    void LlenarLista();
    void MostrarSeleccionado();
    Boton2014* NuevaEntrada(int i);

    BotonesEditables* control_ = nullptr;
    std::vector<Boton2014*> entradas_;
    std::vector<QString> banderas_;
    std::vector<Boton2014*> cmd_;
    QWidget* lista_ = nullptr;
    QPlainTextEdit* txtTítulo_ = nullptr;
    QLineEdit* txtCaption_ = nullptr;
    CheckBox* chkVisible_ = nullptr;
    QLabel* lblIndex_ = nullptr;
    int seleccionado_ = 0;
    int cantidad_ = 0;
    QString ayudaMostrada_, títuloMostrado_;
    bool llenada_ = false;
    bool mostrando_ = false;
};

}  // namespace telarin
