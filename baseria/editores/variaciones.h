#pragma once
// What sets the document editors apart from one another as far as the frame is
// concerned, kept as data: the tables and key, which header box holds the code,
// from which box the lock starts, which title-bar buttons the lock hides, whether
// the editor has a line panel, checks the date against the closed month, posts
// on saving (and as which document type) and renumbers when the company changes.
#include <QString>
#include <vector>

namespace baseria::editores {

struct FilaVariación {
    QString editor;         // the editor's class name
    QString encabezado;     // header table
    QString detalles;       // details table
    QString clave;          // key column of the header, carried by every line
    int txtCódigo = 0;      // header box showing the document code; -1: per editor
    int primerBloqueado = 0;  // first header box the lock reaches; -1: none
    int últimoBotónBloqueo = 0;  // buttons 1..n hidden by the lock; 0: none
    bool panelLínea = false;
    bool validarFecha = false;
    short tipoContable = 0;  // document type posted on saving; 0: posts nothing
    QString prefijo;         // numbering prefix when it renumbers by company; empty: no renumbering
    QString claveLíneas;     // the details column carrying the header key; empty: clave
    QString númeroLíneas = QStringLiteral("Número");  // the details' own key, their order
    bool usuarioLíneas = true;  // a new line carries IdUsuario
    QString condiciónLíneas;    // a further condition on the lines shown (fixed SQL); empty: none
};

// Every editor on the frame, one row each.
const std::vector<FilaVariación>& VariacionesMarco();
// The row of an editor; nullptr for a name the table lacks.
const FilaVariación* VariaciónDe(const QString& editor);

}  // namespace baseria::editores
