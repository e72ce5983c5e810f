#pragma once
// MenúItem: one collapsible group of the application menu. A title button and,
// when expanded, a column of entry buttons below it. A click on the title
// expands the group and tells the host (DeplegarContraer); the host collapses
// the group that was open before. A click on an entry reports the entry's id.
#include "lustrin/propiedades.h"

#include <QString>
#include <QWidget>
#include <vector>

namespace telarin {

class Boton2014;

class MenuItem : public QWidget {
    Q_OBJECT
public:
    explicit MenuItem(QWidget* padre = nullptr);

    // Applies the look of the current Apariencia: expanded (not 0) or collapsed.
    void CambiarApariencia();
    unsigned char Apariencia() const { return apariencia_; }
    void setApariencia(unsigned char v);
    void GrabarTítulo(const QString& Título_a);
    // Entry Index (0 for the first; entries are added in order) with its caption
    // and id, centred and placed 20 twips below the one before. An entry that
    // exists already, or one added out of order, throws std::logic_error.
    void AgregarMenú(const QString& Título_a, int Index, int IdBotón);

    void LeerPropiedades(const lustrin::ConjuntoPropiedades& p);
    void EscribirPropiedades(lustrin::ConjuntoPropiedades& p) const;

    Boton2014* Cmd() const { return cmd_; }
    Boton2014* SubMenú(int i) const { return entradas_.at(std::size_t(i)); }
    int CantidadEntradas() const { return entradasUsadas_; }
    double AltoExpandido() const { return altoExpandido_; }
    // The title was clicked / entry i was clicked, as the user's clicks run them.
    void ClicTítulo();
    void ClicEntrada(int i);

signals:
    // DeplegarContraer: raised with 1 after a title click expanded the group.
    void DeplegarContraer(int SWDesplegar);
    void Click(int IdMenu);
    // The right mouse button was released over the title or an entry.
    void MouseUp();
    void PropiedadCambiada(const QString& nombre);

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void Conectar(Boton2014* b, int índice);

    Boton2014* cmd_ = nullptr;
    std::vector<Boton2014*> entradas_;
    std::vector<int> ids_;
    int entradasUsadas_ = 0;
    unsigned char apariencia_ = 0;
    double altoExpandido_ = 0;
};

using MenúItem = MenuItem;

}  // namespace telarin
