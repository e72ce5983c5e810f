#pragma once
// LlenarRegistrosDatos: the one loading window of the library, shown while a
// long grid operation runs (loading rows, formatting them, exporting). It shows
// the operation's caption, "Registro:" with the count and the total, and a
// progress bar. Each operation that uses it opens a use and closes it when it
// ends; the window stays while any use is open, so one operation cannot close
// it under another.
#include <QDialog>

class QLabel;

namespace telarin {

class BarrT;
class ProgressBar;

class LlenarRegistrosDatos : public QDialog {
public:
    static LlenarRegistrosDatos& Instancia();

    // A new use of the window; answers its number for Cerrar.
    static int Abrir();
    // Shows or updates the window: "Registro:" + value + " de " + maximum,
    // thousands grouped; the bar's maximum and value (a value above the
    // maximum leaves the bar where it was).
    static void MostrarAvance(double máximo, double valor, const QString& caption);
    // Ends a use; the window closes with the last one.
    static void Cerrar(int uso);

    QLabel* LblTiempo() const { return lblTiempo_; }
    ProgressBar* Progreso() const { return progreso_; }
    BarrT* Barra() const { return barra_; }
    static int UsosAbiertos();

private:
    explicit LlenarRegistrosDatos(QWidget* padre = nullptr);
    BarrT* barra_ = nullptr;
    QLabel* lblTiempo_ = nullptr;
    ProgressBar* progreso_ = nullptr;
};

// Opens a use of the loading window for the life of the object.
class UsoCargaDatos {
public:
    UsoCargaDatos() : uso_(LlenarRegistrosDatos::Abrir()) {}
    ~UsoCargaDatos() { LlenarRegistrosDatos::Cerrar(uso_); }
    UsoCargaDatos(const UsoCargaDatos&) = delete;
    UsoCargaDatos& operator=(const UsoCargaDatos&) = delete;

private:
    int uso_;
};

}  // namespace telarin
