#pragma once
// ArregloChk: the rows of a row set as a vertical, scrollable list of check
// boxes. Each row is a CheckBox laid on a coloured band; the record's title is
// the box's caption (one column) or a link to the left of a small box (two
// columns). The host hands a row set whose first three columns are id, title
// and state, learns of every toggle through CambioValor, and asks the rows'
// states and ids back. A Scrollbar beside the list moves it 200 twips a step.
//
// Positions and sizes follow the layout rules in twips; the widgets are placed
// at their pixel equivalents. Row 0 always exists; further rows are copies of
// it, made by each fill and destroyed by the next.
#include "lustrin/colores.h"
#include "lustrin/propiedades.h"
#include "plataforma/registros.h"

#include <QLabel>
#include <QSize>
#include <QString>
#include <QWidget>
#include <vector>

namespace lustrin {
class XPLink;
}

namespace telarin {

class CheckBox;
class Scrollbar;
using lustrin::ColorOle;

class ArregloChk : public QWidget {
    Q_OBJECT
public:
    enum EstiloArreglo : int { Una_Columna = 0, Dos_Columna = 1 };

    explicit ArregloChk(QWidget* padre = nullptr);
    ~ArregloChk() override;

    // Adds box Index (0 reuses the first row; otherwise the next free index
    // only) with its id and caption; no band and no title come with it.
    void AgregarCheckBox(const QString& IdRegistroAux, const QString& Caption, short Index);
    // Removes the last box (never the first).
    void QuitarCheckBox();
    int Estilo() const { return estilo_; }
    void setEstilo(int v);
    double DistanciaVertical() const { return distanciaVertical_; }
    void setDistanciaVertical(double v);
    ColorOle BackColor() const { return backColor_; }
    void setBackColor(ColorOle v);
    ColorOle ColorBanda() const;
    void setColorBanda(ColorOle v);
    double TopMargen() const { return topMargen_; }
    void setTopMargen(double v);
    uchar Alineación() const { return alineación_; }
    void setAlineación(uchar v);
    short TotalRegistros() const { return static_cast<short>(cajas_.size()); }

    // Rebuilds the rows from the row set (from its current row on) and keeps it.
    void LlenarLista(const plataforma::Registros& AdoDatosAux);
    // The kept row set is read-only here: the toggles are never copied into it
    // (CambioValor is the host's news of them), so there is nothing to store.
    void GrabarDatos();
    // Column Col of record Row of the kept row set as text; "-1" on any failure.
    QString RecuperarValor(short Row, short Col) const;
    // The box's state as "0", "1" or "2"; "-1" for no such row.
    QString ValorCheck(short Row) const;
    QString ValorIdRegistro(short Row) const;
    // The title's caption; "-1" when that title does not exist.
    QString ValorTitulo(short Row) const;

    void LeerPropiedades(const lustrin::ConjuntoPropiedades& p);
    void EscribirPropiedades(lustrin::ConjuntoPropiedades& p) const;

    // --- Parts and their places in twips ---
    struct Lugar {
        double left = 0, top = 0, width = 0, height = 0;
    };
    CheckBox* ChkCampo(int i) const;
    lustrin::XPLink* LnkTitulo(int i) const;
    QLabel* LblFondo(int i) const;
    Scrollbar* Scroll() const { return scroll_; }
    Lugar LugarCaja(int i) const { return cajas_.at(static_cast<size_t>(i)).lugar; }
    Lugar LugarTitulo(int i) const { return títulos_.at(static_cast<size_t>(i)).lugar; }
    Lugar LugarPanel() const { return panel_.lugar; }
    Lugar LugarFondo() const { return fondo_.lugar; }

signals:
    void CambioValor(short Index, QString& IdRegistro, int& Valor);
    void ClickColumna(short Index, QString& IdRegistro, QString& Texto_Aux);
    // A persisted property changed (the container marks its form changed).
    void PropiedadCambiada(const QString& nombre);

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    template <class T>
    struct Pieza {
        T* w = nullptr;
        Lugar lugar;
    };
    template <class T>
    static void Colocar(Pieza<T>& p);
    CheckBox* NuevaCaja();
    lustrin::XPLink* NuevoTítulo();
    QLabel* NuevaBanda();
    void DestruirFilas();
    // The resize rules for the present size (also for a size set while hidden,
    // which brings no resize event until the control is shown).
    void Redimensionar();
    void PasoDisposición();
    void AlCambiarScroll();
    int Índice(const QObject* w) const;
    void Notificar(const char* nombre) { emit PropiedadCambiada(QString::fromUtf8(nombre)); }

    QWidget* fondoW_ = nullptr;
    QWidget* panelW_ = nullptr;
    Scrollbar* scroll_ = nullptr;
    Pieza<QWidget> fondo_, panel_;
    Lugar lugarScroll_;
    std::vector<Pieza<CheckBox>> cajas_;
    std::vector<Pieza<lustrin::XPLink>> títulos_;
    std::vector<Pieza<QLabel>> bandas_;
    plataforma::Registros datos_;
    int estilo_ = Una_Columna;
    double distanciaVertical_ = 0, topMargen_ = 0;
    uchar alineación_ = 0;
    QSize tamañoDispuesto_;
    ColorOle backColor_ = lustrin::SistemaVentana;
};

}  // namespace telarin
