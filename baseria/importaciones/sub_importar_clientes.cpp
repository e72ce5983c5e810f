/*
 * Builds the window that imports contacts: a read-only table explaining the sheet's columns and
 * three buttons for the role. A click on a button stores its index in TipoContacto, and the base
 * window, which handles file, sheet and progress, calls Importar when the user starts; that hands
 * the role to ImportarContactos.
 */
#include "baseria/importaciones/sub_importar_clientes.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/formularios/modal.h"
#include "lustrin/fuentes.h"
#include "plataforma/dialogos.h"

#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QTableWidget>

namespace baseria::importaciones {

namespace {

// The guide to the sheet's columns, as the import reads them.
const char* const kGuía[][2] = {
    {"A", "Documento"},          {"B", "Digito de verificación"}, {"C", "Tipo de documento"},
    {"D", "Razón social"},       {"E", "Nombres"},                {"F", "Primer Apellido"},
    {"G", "Segundo Apellido"},   {"H", "Dirección"},              {"I", "Barrio"},
    {"J", "Ciudad"},             {"L", "Teléfono"},               {"N", "Nombre del contacto"},
    {"O", "Correo Electrónico"}, {"W", "Fecha contrato (aaaammdd)"}, {"X", "Fecha terminación"},
    {"Y", "Centro de costos"},   {"AA", "Salario base"},          {"AC", "Cargo"},
    {"AE", "ARL (clase/tasa)"},  {"AF", "EPS"},                   {"AG", "Fondo de pensiones"},
    {"AI", "Caja de compensación"}};

// The flag exists so that its initialiser runs with the program's other statics and registers the
// opener by name. The opener ignores its arguments and returns an empty text once the window has
// closed.
const bool registradoClientes = [] {
    RegistrarAbridor(QStringLiteral("SubImportarClientes"), [](const QStringList&) {
        SubImportarClientes::Abrir();
        return QString();
    });
    return true;
}();

}  // namespace

SubImportarClientes::SubImportarClientes(QWidget* padre) : VentanaImportación(9180, 8160, 6240, 7320, 1100, padre) {
    auto* título = new QLabel(QStringLiteral("Estructura de importación"), this);
    título->setFont(lustrin::Fuente(QStringLiteral("Arial"), 9.75, true));
    UbicarTwips(título, 360, 720, 4000, 280);
    MS = new QTableWidget(int(std::size(kGuía)), 2, this);
    MS->horizontalHeader()->hide();
    MS->verticalHeader()->hide();
    MS->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MS->setColumnWidth(0, PxX(1300));
    MS->setColumnWidth(1, PxX(3800));
    for (int i = 0; i < int(std::size(kGuía)); ++i) {
        MS->setItem(i, 0, new QTableWidgetItem(QStringLiteral("Columna  ") + QString::fromUtf8(kGuía[i][0])));
        MS->setItem(i, 1, new QTableWidgetItem(QString::fromUtf8(kGuía[i][1])));
        MS->setRowHeight(i, PxY(255));
    }
    UbicarTwips(MS, 240, 1200, 5400, 3675);
    // The order must follow RolContacto, because the loop index is stored as the role: 0
    // Empleados, 1 Clientes, 2 Proveedores.
    const char* roles[] = {"Empleados", "Clientes", "Proveedores"};
    const double x[] = {240, 3840, 6960};
    for (int i = 0; i < 3; ++i) {
        auto* o = new QRadioButton(QString::fromUtf8(roles[i]), this);
        o->setFont(lustrin::Fuente(QStringLiteral("Arial"), 8, true));
        UbicarTwips(o, x[i], 5280, 2000, 300);
        QObject::connect(o, &QRadioButton::clicked, this, [this, i] { TipoContacto = static_cast<unsigned char>(i); });
        Opt.push_back(o);
    }
    // setChecked does not emit clicked, so this marks the button while TipoContacto keeps its
    // initial kEmpleados; the two defaults have to agree.
    Opt[0]->setChecked(true);
    // The base class made the panel before these widgets, and later siblings are stacked above
    // earlier ones.
    PtrAvance->raise();
}

void SubImportarClientes::Abrir() {
    SubImportarClientes f;
    MostrarModal(f);
}

InformeImportación SubImportarClientes::Importar(plataforma::Conexión& c, const HojaLibro& hoja,
                                                 const AvanceImportación& avance) {
    return ImportarContactos(c, hoja, TipoContacto, avance);
}

}  // namespace baseria::importaciones
