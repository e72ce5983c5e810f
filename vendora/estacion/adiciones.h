#pragma once
// SubAdiciones: the add-ons of a dish prepared in the kitchen. The waiter
// picks the meat doneness or one of the dish's list options, one optional
// component, keeps or removes the fixed components and may type a note.
// "Grabar" answers one line of text describing the choices (the observation of
// the new order line) and the fixed components kept; the dialog writes
// nothing: the components travel to "AgregarProductoRestaurante" as
// @ProductosDetalles, which writes their stock exits tied to the new line, so
// deleting the line or cancelling the order takes them away with it.
#include "vendora/estacion/dialogo_tactil.h"

#include <QString>
#include <QStringList>
#include <vector>

class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace telarin {
class CheckBox;
class Boton2014;
}  // namespace telarin

namespace vendora {

// What the dialog answers: the description ("" when left without saving) and
// the ids of the fixed components kept, joined by "|". `cancelado`: the window
// was closed without saving (its close box or Escape): the dish is not added.
struct ResultadoAdiciones {
    QString texto;
    QString componentes;
    bool cancelado = false;
};
// The registry's answer joins both with "¦" ("TERMINO MEDIO - ARROZ ¦12|15");
// this takes it apart again.
ResultadoAdiciones PartirAdiciones(const QString& respuesta);

class SubAdiciones : public DiálogoTáctil {
public:
    explicit SubAdiciones(QWidget* padre = nullptr);
    static ResultadoAdiciones Adiciones(long long idProducto, const QString& idMesa);
    void Preparar(long long idProducto, const QString& idMesa);

    // The choices.
    void Preparación(int índice);   // doneness button 0 "AZUL" ... 3 "ASADO"
    void ElegirOpcional(int índice);
    void ElegirLista(int índice);
    void MarcarFijo(int índice, bool marcado);
    void FijarNota(const QString& nota);
    void Grabar();
    void Operación(int índice) override;
    // Escape closes the window as its close box does; Enter in the note saves.
    void Tecla(int código) override;

    QString Componentes() const { return componentes_; }
    int CantidadFijos() const { return int(chk_.size()); }
    int CantidadOpcionales() const { return int(opt_.size()); }
    int CantidadListas() const { return int(opt2_.size()); }
    bool PanelVisible(int índice) const;
    // Nothing to choose: the window holds only the note and "Grabar".
    bool SoloNota() const { return !(panelVisible_[0] || panelVisible_[1] || panelVisible_[2] || panelVisible_[3]); }
    QString Término() const { return término_; }

private:
    void LimpiarPanel(int índice);
    QWidget* fondo_[4] = {nullptr, nullptr, nullptr, nullptr};
    QLabel* título_[4] = {nullptr, nullptr, nullptr, nullptr};
    void MarcarTérmino(int índice);
    std::vector<telarin::Boton2014*> términos_;
    std::vector<telarin::CheckBox*> chk_;
    std::vector<QString> idsFijos_;
    std::vector<QRadioButton*> opt_, opt2_;
    // The note and "Grabar" below the panels, or alone in a small window for a
    // dish with nothing to choose.
    void Distribuir(bool soloNota);
    QLineEdit* nota_ = nullptr;
    QLabel* lblNota_ = nullptr;
    telarin::Boton2014* grabar_ = nullptr;
    long long idProducto_ = 0;
    QString idMesa_;
    QString término_, lista_, opcional_, componentes_;
    bool panelVisible_[4] = {false, false, false, false};
};

}  // namespace vendora
