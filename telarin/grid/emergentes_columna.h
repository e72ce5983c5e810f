#pragma once
// The two small pop-ups a browse grid opens under one column title:
//   SubMarcarDesmarcar  two check boxes that uncheck ("0") or check ("1") the
//                       rows of a check-box column, through the title cell's
//                       MarcarDesmarcar;
//   SubFormatoColumnas  the column's title, format code and alignment, each
//                       change sent at once through the title cell's
//                       CambiosPropiedad (1 title, 3 alignment, 4 format).
// Both are modeless, borderless and outside the task bar. They close on a
// choice (the check boxes), on "X", when they lose the focus, and when the
// pointer stays away: every 50 ms tick outside lowers the opacity by 5 and the
// 25th closes the pop-up; a tick inside makes it opaque again.
#include <QDialog>
#include <QPointer>
#include <QTimer>

class QComboBox;
class QLineEdit;

namespace telarin {

class Boton2014;
class CheckBox;
class TítulosColumnas;

class EmergenteColumna : public QDialog {
public:
    explicit EmergenteColumna(QWidget* padre = nullptr);
    // One tick of the watch (the timer calls it; tests may too).
    void Tick();
    int TicksFuera() const { return ticksFuera_; }
    int Opacidad() const { return opacidad_; }
    TítulosColumnas* Columna() const { return columna_; }

protected:
    void Abrir(TítulosColumnas* columna, int x, int y);
    virtual bool VigilanciaSuspendida() const { return false; }
    void changeEvent(QEvent* e) override;

    QPointer<TítulosColumnas> columna_;

private:
    QTimer reloj_;
    int ticksFuera_ = 0;
    int opacidad_ = 255;
    bool activada_ = false;
};

class SubMarcarDesmarcar : public EmergenteColumna {
public:
    explicit SubMarcarDesmarcar(QWidget* padre = nullptr);
    static SubMarcarDesmarcar& Instancia();
    // Opens under a title: top-left at screen pixel (x, y), `ancho` twips wide.
    void MostrarPropiedades(TítulosColumnas* columna, int x, int y, int ancho);
    // A click on check box 0 (uncheck) or 1 (check).
    void Elegir(int i);
    CheckBox* Opción(int i) const { return chk_[i]; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    CheckBox* chk_[2] = {};
};

class SubFormatoColumnas : public EmergenteColumna {
public:
    explicit SubFormatoColumnas(QWidget* padre = nullptr);
    static SubFormatoColumnas& Instancia();
    void MostrarPropiedades(TítulosColumnas* columna, int x, int y);
    // The title box reports a finished edit.
    void CambioTítulo();
    // Alignment button: 0 left, 1 right, 2 centre.
    void Alinear(int i);
    // A format chosen from the open list: sent when it differs from the
    // format the column had when the pop-up opened.
    void ElegirFormato(int código);
    QLineEdit* TxtTítulo() const { return txtTítulo_; }
    QComboBox* CmbCampo() const { return cmbCampo_; }
    Boton2014* CmdOperación(int i) const { return cmd_[i]; }
    bool ListaDesplegada() const;

protected:
    bool VigilanciaSuspendida() const override { return ListaDesplegada(); }

private:
    QLineEdit* txtTítulo_ = nullptr;
    QComboBox* cmbCampo_ = nullptr;
    Boton2014* cmd_[3] = {};
    int formatoInicial_ = 0;
    QString títuloEnviado_;
};

}  // namespace telarin
