/*
 * Builds the wizard's five-field configuration and turns it into visible steps.
 * MenuActivoWizarEmpleados writes the text, and MostrasOcultarWizarEmpleados reads it back through
 * CampoDelPaso.
 */
#include "baseria/contactos/contactos_funciones.h"

#include "comun/funciones_standar.h"
#include "telarin/barras/menu_superior.h"

#include <QStringList>

namespace baseria {

namespace {
QString CampoConf(const QString& texto, int campo) {
    const QStringList campos = texto.split(u'|');
    if (texto.isEmpty() || campo >= campos.size()) return QStringLiteral("-1");
    return campos[campo];
}
}  // namespace

// With índice 0, swNuevo 0 and infContac "1|0|1" the result is "0|0|1|0|1".
QString MenuActivoWizarEmpleados(int índice, int swNuevo, const QString& infContac) {
    QString e = QStringLiteral("0"), c = e, p = e;
    if (swNuevo == 0) {
        switch (índice) {
        case 0:
            e = CampoConf(infContac, 0);
            c = CampoConf(infContac, 1);
            p = CampoConf(infContac, 2);
            break;
        case 1: e = QStringLiteral("1"); break;
        case 2: c = QStringLiteral("1"); break;
        case 3: p = QStringLiteral("1"); break;
        default: break;
        }
    }
    return QStringList{QStringLiteral("0"), QString::number(swNuevo), e, c, p}.join(u'|');
}

// Steps 2 to 11 follow the employee flag, 12 and 14 the customer flag, 13 and 15 the supplier
// flag.
int CampoDelPaso(int paso) {
    if (paso <= 1) return paso;
    if (paso <= 11) return 2;
    return paso == 12 || paso == 14 ? 3 : 4;
}

void MostrasOcultarWizarEmpleados(telarin::MenuSuperior& wizar, const QString& configuración) {
    for (int paso = 0; paso < 16; ++paso) {
        bool ok = false;
        // A missing field reads "-1" and so hides its step, as does text that is not a number.
        const int v = CampoConf(configuración, CampoDelPaso(paso)).trimmed().toInt(&ok);
        wizar.MostraOcultarBoton(paso, ok && v == 1 ? 1 : 0);
    }
}

}  // namespace baseria
