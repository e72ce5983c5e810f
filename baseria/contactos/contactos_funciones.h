#pragma once
// The step configuration of the contact and employee wizard: which of its
// sixteen steps are visible for the kind of contact being made or edited.
//
// The configuration is five fields joined by "|": "0" (the kind step is never
// listed), the new flag, then the employee, customer and supplier flags. The
// last two also say, on save, whether the customer and supplier boxes are
// written.
#include <QString>

namespace telarin {
class MenuSuperior;
}

namespace baseria {

// Index: 0 an existing contact whose roles come from `infContac` (employee,
// customer and supplier flags joined by "|"; a missing field reads "-1"),
// 1 employee, 2 customer, 3 supplier. A new contact (swNuevo not 0) shows only
// the validation step.
QString MenuActivoWizarEmpleados(int índice, int swNuevo, const QString& infContac);

// The configuration field that governs step `paso` (0 to 15).
int CampoDelPaso(int paso);

// Shows or hides the sixteen steps of `wizar` from a configuration: a step is
// shown when its field is 1.
void MostrasOcultarWizarEmpleados(telarin::MenuSuperior& wizar, const QString& configuración);

}  // namespace baseria
