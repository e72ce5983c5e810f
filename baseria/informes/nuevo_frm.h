#pragma once
// NuevoFrm ("Crear documento"): creates an empty print template. The user types
// the template's name, picks its kind (print, electronic document, PDF
// document) and the document type it serves; "Grabar" inserts the row of
// Impresión and the dialog answers the id the database gave it.
//
// Registered in the registry of openers as "NuevoFrm": no arguments, answers
// the new id as text ("0" when cancelled or when the insert failed).
#include "baseria/formularios/sub_formulario.h"

#include <array>

class QRadioButton;

namespace telarin {
class Boton2014;
}

namespace baseria {

class NuevoFrm : public SubFormulario {
public:
    explicit NuevoFrm(QWidget* padre = nullptr);

    // Shows the dialog modally: the new template's id, 0 when cancelled or when
    // the row could not be inserted (the database's message is shown then).
    int CrearDocumento();

    // The controls, named as the form names them.
    telarin::TextBox* TxtNombre = nullptr;  // Txt: the template's name
    std::array<QRadioButton*, 3> Opt{};     // 0 "Impresión", 1 "Documento Electrónico", 2 "Documento PDF"
    telarin::TextBox* TxtTipo = nullptr;    // the document type served, "0" at first
    std::array<telarin::Boton2014*, 2> Cmd{};  // 0 "Grabar", 1 "Cancelar"

    void Cmd_Click(int índice);
    int Tipo() const { return tipo_; }
    int Resultado() const { return resultado_; }

private:
    int tipo_ = 0;
    int resultado_ = 0;
};

}  // namespace baseria
