#pragma once
// Teclado: the touch numeric keypad that dialogs put beside the numbers they
// ask for. It holds no number: each key becomes a signal to the host, which
// owns the value, its display and its arithmetic. Keys 0 to 9 raise
// Escribir(the digit), key 13 "." raises Escribir(the workstation's decimal
// mark), key 10 "Borrar" raises Borrar, key 11 "ENTER" (one letter a line)
// raises Validar; BorrarTodo is never raised. Hosts of whole numbers ignore
// the mark.
// The keypad is always 3525 x 3495 twips, whatever space its host gives it.
//
// SubNPersonas: the persons dialog, the keypad's smallest host; it answers the
// number typed when closed with "ENTER", else "1".
#include "vendora/estacion/dialogo_tactil.h"

#include <QString>
#include <QWidget>
#include <map>

class QLabel;

namespace telarin {
class Boton2014;
}

namespace vendora {

class Teclado : public QWidget {
    Q_OBJECT
public:
    explicit Teclado(QWidget* padre = nullptr);

    // Lays the keys out again at the fixed size; the argument changes nothing.
    void CambiarTamaño(int SwTamaño = 0);
    // A click on key `índice` (0 to 11 and 13).
    void Pulsar(int índice);
    telarin::Boton2014* Número(int índice) const;

signals:
    void Escribir(const QString& Numero);
    void Borrar();
    void BorrarTodo();
    void Validar();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    std::map<int, telarin::Boton2014*> teclas_;
    bool ajustando_ = false;
};

class SubNPersonas : public DiálogoTáctil {
public:
    explicit SubNPersonas(QWidget* padre = nullptr);

    // Opens the dialog; the number of persons typed, or "1".
    static QString Abrir();
    // Resets the result, the first-digit switch and the label.
    void Preparar();

    // Keypad handlers.
    void Escribir(const QString& número);
    void Borrar();
    void Validar();
    void Tecla(int código) override;
    void Operación(int índice) override;

    QString Texto() const;
    Teclado* teclado() const { return teclado_; }

private:
    Teclado* teclado_ = nullptr;
    QLabel* lblText_ = nullptr;
    bool primerDígito_ = true;
};

}  // namespace vendora
