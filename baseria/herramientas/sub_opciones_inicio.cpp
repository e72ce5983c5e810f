#include "baseria/herramientas/sub_opciones_inicio.h"

#include "baseria/formularios/llenar_formularios.h"
#include "baseria/formularios/modal.h"
#include "comun/variables.h"
#include "plataforma/configuracion.h"
#include "telarin/barras/barrt.h"
#include "telarin/textbox/textbox.h"

#include <QLabel>
#include <QStringList>
#include <initializer_list>
#include <stdexcept>

namespace baseria {

namespace {

const QString kVariablesOpcionesInicio = QStringLiteral("Variables");

enum class ClaseOpcionesInicio { Casilla, Lista, Número };

struct Opción {
    const char* columna;
    ClaseOpcionesInicio clase;
    const char* rótulo;        // the check box's caption or the list's label
    QString origen = {};       // list: row source
    QString campos = {};       // list: shown fields (the first is stored)
    QString filtro = {};       // list: filter
};

// A list of the editor variants of one classification of documents.
Opción Formatos(const char* columna, const char* rótulo, int clasificación) {
    const QString n = QString::number(clasificación);
    return {columna, ClaseOpcionesInicio::Lista, rótulo,
            QStringLiteral("(SELECT * FROM FormatoDocumentos WHERE IdClasificación=") + n + QStringLiteral(") AS Aux"),
            QStringLiteral("IdFormato,Presentación"), QStringLiteral("IdClasificación=") + n};
}

// The editor variants of a kind of document that the program itself opens
// (each index is the variant its opener takes): the list offers them from a
// fixed row source, with the same fields and filter as the other formats.
Opción FormatosPropios(const char* columna, const char* rótulo, int clasificación,
                       std::initializer_list<std::pair<int, const char*>> variantes) {
    const QString n = QString::number(clasificación);
    QStringList filas;
    for (const auto& [formato, nombre] : variantes)
        filas << QStringLiteral("SELECT %1 AS IdFormato, %2 AS IdClasificación, '%3' AS Presentación")
                     .arg(formato)
                     .arg(n, QString::fromUtf8(nombre));
    return {columna, ClaseOpcionesInicio::Lista, rótulo,
            QStringLiteral("(") + filas.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(") AS Aux"),
            QStringLiteral("IdFormato,Presentación"), QStringLiteral("IdClasificación=") + n};
}

// The payment screens of the point of sale are the program's own, not rows of
// FormatoDocumentos (whose IdFormato is one key for every classification): the
// list offers them from a fixed row source, with the same fields and filter as
// the other formats. 1, 2 and 4 open the touch screen (other payments, deposits,
// discounts, split), 1 without asking the tip.
Opción FormatosPago(const char* columna, const char* rótulo) {
    return {columna, ClaseOpcionesInicio::Lista, rótulo,
            QStringLiteral("(SELECT 0 AS IdFormato, 102 AS IdClasificación, 'Solo efectivo' AS Presentación "
                           "UNION ALL SELECT 1, 102, 'Táctil sin propina' "
                           "UNION ALL SELECT 2, 102, 'Táctil con propina' "
                           "UNION ALL SELECT 3, 102, 'Abonos y notas crédito') AS Aux"),
            QStringLiteral("IdFormato,Presentación"), QStringLiteral("IdClasificación=102")};
}

// The boxes in the order of their index.
std::vector<Opción> Opciones() {
    return {
        {"SWActivarMayúsculas", ClaseOpcionesInicio::Casilla, "Activar la escritura siempre en mayúsculas"},
        {"SWIvaIncluido", ClaseOpcionesInicio::Casilla, "El I.V.A. está incluido en el precio de venta"},
        {"SWActivarSeguridadWindows", ClaseOpcionesInicio::Casilla, "Activar seguridad de Windows"},
        FormatosPropios("IdFormatoFactura", "Formato de facturación", 0,
                        {{0, "Factura de venta"},
                         {1, "Factura por empaques"},
                         {2, "Factura por talla y referencia"},
                         {3, "Factura por código"},
                         {4, "Factura por referencia y beneficiario"},
                         {5, "Factura a precio neto"},
                         {6, "Factura electrónica"}}),
        {"SWVariasEmpresa", ClaseOpcionesInicio::Casilla, "Permitir crear documentos por varias empresas"},
        {"ProductoEspecial", ClaseOpcionesInicio::Lista, "Producto de facturación especial", QStringLiteral("Productos"),
         QStringLiteral("IdProducto,NombreProducto,PrecioVenta"), QStringLiteral("ListaVentas=1")},
        {"EmpresaProductoEspecial", ClaseOpcionesInicio::Lista, "Empresa de facturación el producto especial",
         QStringLiteral("EmpresasContables"), QStringLiteral("IdEmpresa,Nombre")},
        {"SWComprasTallerInventario", ClaseOpcionesInicio::Casilla, "Solo las compras por el taller van al inventario"},
        FormatosPropios("IdFormatoCompra", "Formato de compra", 1,
                        {{0, "Compra con impuesto saludable"},
                         {1, "Compra por empaques"},
                         {2, "Compra por talla y referencia"},
                         {3, "Compra con descuento"},
                         {4, "Compra por código"},
                         {5, "Compra con impuesto al consumo"},
                         {6, "Compra básica"}}),
        FormatosPropios("IdFormatoProducto", "Formato de producto", 101,
                        {{0, "Producto"},
                         {1, "Producto por empaques"},
                         {2, "Producto por tallas y referencias"},
                         {3, "Producto de restaurante"}}),
        Formatos("SWFormatoPuntoVenta", "Formato de punto de venta", 100),
        FormatosPago("SwFormato_CobroPuntoVenta", "Formato pago del punto de venta"),
        FormatosPropios("SwFormato_Despachos", "Formato de despachos", 103,
                        {{0, "Despacho básico"},
                         {1, "Despacho por código"},
                         {2, "Despacho de móviles"},
                         {3, "Despacho por referencia y talla"},
                         {4, "Despacho por empaques"}}),
        FormatosPropios("SwFormatoCotización", "Formato de cotización", 104,
                        {{0, "Cotización"}, {1, "Cotización por productos"}, {2, "Cotización por líneas"}}),
        FormatosPropios("SwFormatoNegocios", "Formato de negocios y producción", 105,
                        {{0, "Negocio de productos"}, {3, "Negocio de carpintería"}, {4, "Producción de productos"}}),
        {"SwGrabarDocumentos", ClaseOpcionesInicio::Casilla, "Registrar todos los documentos al crearlos"},
        // The switch chooses the hourly-payroll employee card, and with it the
        // electronic-invoicing contact cards and documents (its tip says so).
        {"SwFacturarElectronica", ClaseOpcionesInicio::Casilla, "Activar funciones de Nómina x horas"},
        {"DiasVenceCotizacion", ClaseOpcionesInicio::Número, "Días de Vencimiento"},
        {"SwControlarSaldos", ClaseOpcionesInicio::Casilla, "Controlar saldos de productos"},
    };
}

struct Ajuste {
    const char* clave;
    const char* rótulo;
    bool porBaseDatos;  // kept under the application name followed by the database name
};
const std::array<Ajuste, 3> kAjustes{{
    {"cambiarconsecutivos", "Permitir cambiar consecutivos", false},
    {"SwFuncionesCartera", "Activar las funciones de préstamos", true},
    {"SwFuncionesCaja", "Activar las funciones de Caja", true},
}};

QString AplicaciónAjuste(const Ajuste& a) {
    const comun::VariablesSesión& v = comun::VariablesBaseria();
    return a.porBaseDatos ? v.NombreAplicación + v.Catalogo : v.NombreAplicación;
}

}  // namespace

// The lists' width: the longest format name shows whole.
constexpr double kAnchoLista = 3400;

SubOpcionesInicio::SubOpcionesInicio(QWidget* padre) : SubFormulario(padre) {
    FijarTamañoTwips(11200, 6000);
    CrearMarco();
    CrearBarrT(QStringLiteral("OPCIONES DE INICIO"), QStringLiteral("0|0;Cancelar cambios|Grabar opciones;|"),
               {IconoBarra::Salir, IconoBarra::Grabar});
    // Check boxes in the left column; lists and numbers in the right one, their
    // boxes after the widest caption.
    std::vector<std::pair<QLabel*, telarin::TextBox*>> derecha;
    int anchoRótulos = PxX(3300);
    double yCasilla = 600, yLista = 600;
    for (const Opción& o : Opciones()) {
        telarin::TextBox* t = nullptr;
        if (o.clase == ClaseOpcionesInicio::Casilla) {
            t = CrearTxt(QString::fromUtf8(o.columna), 240, yCasilla, 4900, 330);
            t->setApariencia(telarin::TextBox::CheckBox);
            t->setCaption(QString::fromUtf8(o.rótulo));
            if (QLatin1String(o.columna) == QLatin1String("SwFacturarElectronica"))
                t->setToolTip(QStringLiteral("Los clientes se crean con la ficha de factura electrónica y los empleados "
                                             "con la ficha de nómina por horas"));
            yCasilla += 420;
        } else {
            auto* lbl = new QLabel(QString::fromUtf8(o.rótulo), this);
            UbicarTwips(lbl, 5400, yLista + 30, 3300, 300);
            anchoRótulos = std::max(anchoRótulos, lbl->sizeHint().width() + 4);
            t = CrearTxt(QString::fromUtf8(o.columna), 8750, yLista, kAnchoLista, 330);
            if (o.clase == ClaseOpcionesInicio::Número) {
                t->setFormatoTexto(1);
            } else {
                t->setApariencia(telarin::TextBox::ComboBox);
                t->setRowSource(o.origen);
                t->setListField(o.campos);
                t->setFiltroCombo(o.filtro);
            }
            derecha.emplace_back(lbl, t);
            yLista += 420;
        }
        t->setToolTip(QString::fromUtf8(o.rótulo));
    }
    const int xRótulos = PxX(5400);
    const int xCajas = xRótulos + anchoRótulos + PxX(60);
    for (auto& [lbl, caja] : derecha) {
        lbl->resize(anchoRótulos, lbl->height());
        caja->move(xCajas, caja->y());
    }
    resize(std::max(width(), xCajas + PxX(kAnchoLista + 250)), height());
    BarrT->resize(width(), BarrT->height());
    auto* separador = new QLabel(QStringLiteral("Opciones de este equipo"), this);
    QFont negrita = separador->font();
    negrita.setBold(true);
    separador->setFont(negrita);
    UbicarTwips(separador, 240, yCasilla + 120, 4900, 300);
    double y = yCasilla + 480;
    for (std::size_t i = 0; i < kAjustes.size(); ++i, y += 420) {
        auto* t = new telarin::TextBox(this);
        t->setObjectName(QStringLiteral("TxtOpciones%1").arg(i));
        t->setApariencia(telarin::TextBox::CheckBox);
        t->setCaption(QString::fromUtf8(kAjustes[i].rótulo));
        UbicarTwips(t, 240, y, 4900, 330);
        TxtOpciones[i] = t;
    }
}

void SubOpcionesInicio::Cargar() {
    LlenarCampos(*this, QStringLiteral("OpcionesIniciales"), QStringLiteral("Id"), QStringLiteral("0"));
    OrganizarSubFormulario(*this);
    for (std::size_t i = 0; i < kAjustes.size(); ++i) {
        const QString valor = plataforma::LeerAjuste(AplicaciónAjuste(kAjustes[i]), kVariablesOpcionesInicio,
                                                     QString::fromUtf8(kAjustes[i].clave), QStringLiteral("0"));
        TxtOpciones[i]->LlenarDatos(plataforma::Valor(valor.trimmed().toLongLong()), 0);
    }
}

bool SubOpcionesInicio::Modificar() {
    grabadas_ = false;
    Cargar();
    MostrarModal(*this);
    return grabadas_;
}

void AplicarOpcionesIniciales() {
    // The session's copies read the options again, as a new login would: the
    // formats chosen open from the next "Nuevo" on. A copy of no session
    // (no user) is left alone.
    for (comun::VariablesSesión* v : {&comun::VariablesBaseria(), &comun::VariablesVendora()}) {
        if (v->IdUsuario.trimmed().isEmpty()) continue;
        try {
            comun::LlenarVariables(*v);
        } catch (const std::exception&) {
            // An unreadable user row keeps the values the session had.
        }
    }
}

void SubOpcionesInicio::Operación(int índice) {
    if (índice == 0) {
        done(0);
    } else if (índice == 1) {
        GrabarDatosSubFormulario(*this, QStringLiteral("OpcionesIniciales"), QStringLiteral("Id"), QStringLiteral("0"));
        for (std::size_t i = 0; i < kAjustes.size(); ++i)
            plataforma::GuardarAjuste(AplicaciónAjuste(kAjustes[i]), kVariablesOpcionesInicio, QString::fromUtf8(kAjustes[i].clave),
                                      QString::number(TxtOpciones[i]->Text().Entero()));
        grabadas_ = true;
        AplicarOpcionesIniciales();
        done(1);
    }
}

}  // namespace baseria
