#pragma once
// The delivery staff: SeleccionarDelivery picks one delivery employee by mouse
// or digit key (registry "SeleccionarDelivery": no arguments, answers the
// employee's id, "0" for none), ImportarDelivery keeps the roster, moving
// employees on and off the delivery staff and writing each contact's switch at
// once (registry "ImportarDelivery": answers an empty text). A roster update
// that fails leaves the name in the list it was in.
#include <QDialog>
#include <QString>
#include <vector>

class QListWidget;
class QRadioButton;
class QPushButton;

namespace vendora {

class SeleccionarDelivery : public QDialog {
public:
    explicit SeleccionarDelivery(QWidget* padre = nullptr);
    static QString Abrir();
    // Reads the delivery staff and builds the options.
    void Cargar();
    // A key seen by the window: Esc closes, a digit chooses, anything else is swallowed.
    void Tecla(int tecla);
    void Opt_Click(int índice);

    const QString& Resultado() const { return resultado_; }
    bool Cerrada() const { return cerrada_; }
    std::vector<QRadioButton*> Opt;
    std::vector<QString> Tag;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Cerrar();
    QString resultado_ = QStringLiteral("0");
    bool cerrada_ = false;
};

class ImportarDelivery : public QDialog {
public:
    explicit ImportarDelivery(QWidget* padre = nullptr);
    static QString Abrir();
    void Cargar();
    // 0 ">", 1 ">>", 2 "<", 3 "<<".
    void CmdPasar_Click(int índice);

    QListWidget* lstAll = nullptr;
    QListWidget* lstSelected = nullptr;
    std::vector<QPushButton*> CmdPasar;

private:
    bool Marcar(long long id, int valor);
    void PasarUno(QListWidget* desde, QListWidget* hacia, int valor);
    void PasarTodos(QListWidget* desde, QListWidget* hacia, int valor);
};

void RegistrarDiálogosDelivery();

}  // namespace vendora
