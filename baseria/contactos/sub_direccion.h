#pragma once
// The business library's address dialog: one street-address box and a close
// button. It starts with the address it is given and answers the address in
// the box when it closes (the address unchanged when left with Escape).
//
// Registry name "SubDireccionContacto": {address}; answers the address.
#include "baseria/formularios/sub_formulario.h"

class QPushButton;

namespace baseria {

class SubDireccion : public SubFormulario {
public:
    explicit SubDireccion(QWidget* padre = nullptr);
    static QString Modificar(const QString& dirección);

    void Iniciar(const QString& dirección);
    // The close button: the typed address becomes the answer.
    void Boton20141_Click();
    bool Tecla(int tecla);
    const QString& Resultado() const { return resultado_; }
    bool Cerrada() const { return cerrada_; }

    QPushButton* Boton20141 = nullptr;

private:
    void Cerrar();
    QString resultado_;
    bool cerrada_ = false;
};

void RegistrarSubDireccion();

}  // namespace baseria
