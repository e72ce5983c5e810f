#pragma once
// The window in which a user edits one account of the chart of accounts (PUC):
// its name, its four code groups and its accounting behaviour. Modificar edits
// an existing account; Nuevo creates one from typed code groups.
//
// The window is an editor form: its boxes Txt(0) to Txt(21) are bound to the
// account's columns, loaded by LlenarCampos and written back by
// GrabarDatosSubFormulario (only the boxes that changed). A test opens it with
// AbrirModificar / AbrirNuevo, drives it with its handlers and reads Resultado()
// without showing it.
#include "baseria/formularios/sub_formulario.h"

#include <QString>

namespace baseria {

class SubCuentaBalance : public SubFormulario {
public:
    explicit SubCuentaBalance(QWidget* padre = nullptr);

    // The account id when the user saved, "0" when the user left with button 0
    // (the account stays as it was).
    static QString Modificar(const QString& idCuenta);
    // The new account's id, or "0" when the user left without creating it.
    static QString Nuevo();

    // Loads the account (Modificar) or the empty groups of a new one (Nuevo).
    void AbrirModificar(const QString& idCuenta);
    void AbrirNuevo();

    // Title bar command: 0 leaves without saving, 1 saves (and closes when saved).
    void Operación(int índice) override;
    // A box changed: group 1 sets the class; any group refreshes the dashed code.
    void Txt_CambioValor(int índice, const QString& valor);

    // The dashed code of an id from the group boxes: 8 characters give all four
    // groups, 6 three, 4 two, anything else group 1 alone.
    QString DevolverCódigo(const QString& id) const;
    // The id the typed groups make, or "0" when the chart has it already.
    QString RevisarIdPUC() const;

    QString Resultado() const { return id_; }
    bool Cerrada() const { return cerrada_; }
    // Box Txt(i) as text (check boxes "1"/"0", lists the chosen id); FijarTxt sets
    // it as if the user typed or chose it.
    QString TextoTxt(int índice) const;
    void FijarTxt(int índice, const QString& valor);

private:
    void Construir();
    bool GrabarCambios();
    int GrabarNuevo();
    void Cerrar();

    QString id_;
    unsigned char nuevo_ = 0;
    bool cerrada_ = false;
    bool cargando_ = false;
};

}  // namespace baseria
