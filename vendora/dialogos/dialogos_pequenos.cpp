/*
 * Builds small modal dialogs and lists over the base form and publishes them by name for the rest
 * of the program. Each static entry creates its form on the stack, shows it with MostrarModal and,
 * where there is an answer, reads it from the form once the modal call returns. Data is loaded
 * before showing, except in the serial history, which opens empty and queries on Enter. The
 * constructors only lay out controls and connect signals; Operación receives the toolbar button's
 * index and closes the form. RegistrarDiálogosPequeños has to run before any of the names can be
 * opened.
 */
#include "vendora/dialogos/dialogos_pequenos.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/documentos/importes.h"
#include "baseria/formularios/filtro_teclas.h"
#include "baseria/formularios/llenar_formularios.h"
#include "baseria/formularios/modal.h"
#include "comun/bdatos_funciones.h"
#include "comun/conexion_compartida.h"
#include "comun/funciones_standar.h"
#include "comun/variables.h"
#include "plataforma/configuracion.h"
#include "plataforma/dialogos.h"
#include "telarin/botones/arreglo_chk.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"
#include "vendora/sesion.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>


namespace vendora {

namespace {

// The label is a child of padre, which destroys it, so callers may drop the returned pointer. The
// height is fixed at 240 twips, and callers place the box under it by their own offset.
QLabel* RótuloDiálogosPequeños(QWidget* padre, const QString& texto, double x, double y, double ancho) {
    auto* l = new QLabel(texto, padre);
    QFont f(QStringLiteral("Liberation Sans"), 8);
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color:#37474F;background:transparent"));
    baseria::UbicarTwips(l, x, y, ancho, 240);
    return l;
}

// A read-only grid of the library with its column definitions.
telarin::GridEditable* ListaDiálogosPequeños(QWidget* padre, const QString& columnas) {
    auto* g = new telarin::GridEditable(padre);
    g->setLockGrid(1);
    // The definitions are records ended by ";" with fields parted by "|"; the first field of a
    // record is the column name and the second its heading.
    g->GuardarPropiedades(columnas);
    return g;
}

// Key of the setting, shared by Cargar and Operación of LogoEmpresa: both must use the same one or
// the saved path would not be found on the next opening.
const QString kLogo = QStringLiteral("LogoEmpresa");

}  // namespace

// --- SubEmpresaDocumento ---

SubEmpresaDocumento::SubEmpresaDocumento(QWidget* padre) : SubFormulario(padre) {
    setWindowTitle(QStringLiteral("EMPRESA DEL DOCUMENTO"));
    FijarTamañoTwips(7365, 6180);
    FijarFondo(Qt::white);
    CrearMarco();
    CrearBarrT(QStringLiteral("EMPRESA DEL DOCUMENTO"), QStringLiteral("0;Salir;"), {baseria::IconoBarra::Salir});
    CkhEmpresas = new telarin::ArregloChk(this);
    CkhEmpresas->setBackColor(16777215);
    CkhEmpresas->setDistanciaVertical(250);
    CkhEmpresas->setColorBanda(15790320);
    baseria::UbicarTwips(CkhEmpresas, 120, 480, 7125, 5580);
    // Picking a company is the confirmation itself: the toolbar has no accept button, so this
    // signal both takes the id and closes the form.
    connect(CkhEmpresas, &telarin::ArregloChk::CambioValor, this,
            [this](short, QString& id, int&) { CkhEmpresas_CambioValor(id); });
    baseria::OrganizarSubFormulario(*this);
}

// The answer goes back to -1 before the list is filled, so a form closed without a pick still
// answers -1. The query gives every row a constant 0 as SwMarcar, so no company comes marked from
// the database.
void SubEmpresaDocumento::Cargar() {
    resultado_ = -1;
    CkhEmpresas->LlenarLista(comun::LLenarRegistros(QStringLiteral(
        "SELECT IdEmpresa, Nombre, 0 AS SwMarcar FROM EmpresasContables WHERE SwHabilidata = 0 ORDER BY Nombre")));
}

// Turns the text of the chosen row into the numeric answer. " 12 " is trimmed and gives 12, while
// an empty or non-numeric text fails the conversion and gives -1, the same answer as leaving.
void SubEmpresaDocumento::CkhEmpresas_CambioValor(const QString& idRegistro) {
    bool ok = false;
    const int id = idRegistro.trimmed().toInt(&ok);
    resultado_ = ok ? short(id) : short(-1);
    cerrada_ = true;
    done(0);
}

// The index is ignored because the toolbar has a single button, Salir. It sets -1 explicitly, as
// leaving must never answer a company.
void SubEmpresaDocumento::Operación(int) {
    resultado_ = -1;
    cerrada_ = true;
    done(0);
}

// The form is closed with done(0) both on a pick and on leaving, so the dialog code tells nothing
// and the answer is read from Resultado.
short SubEmpresaDocumento::Nuevo() {
    SubEmpresaDocumento d;
    d.Cargar();
    baseria::MostrarModal(d);
    return d.Resultado();
}

// --- LogoEmpresa ---

LogoEmpresa::LogoEmpresa(QWidget* padre) : SubFormulario(padre) {
    setWindowTitle(QStringLiteral("LOGO DE LA EMPRESA"));
    FijarTamañoTwips(6720, 1815);
    FijarFondo(Qt::white);
    CrearMarco();
    // Button texts and icons go in the same order, and that order is the index Operación receives:
    // 0 cancels and 1 saves.
    CrearBarrT(QStringLiteral("LOGO DE LA EMPRESA"), QStringLiteral("0|0;Cancelar cambios|Grabar;|"),
               {baseria::IconoBarra::Salir, baseria::IconoBarra::Grabar});
    RótuloDiálogosPequeños(this, QStringLiteral("Imagen o logo de la empresa"), 240, 600, 5000);
    Txt = new QLineEdit(this);
    // Read-only, so the path can change only through Cargar or the file picker, not by typing.
    Txt->setReadOnly(true);
    baseria::UbicarTwips(Txt, 240, 860, 4900, 360);
    auto* cmd = new QPushButton(QStringLiteral("Buscar..."), this);
    baseria::UbicarTwips(cmd, 5240, 860, 1240, 360);
    connect(cmd, &QPushButton::clicked, this, [this] { Buscar(); });
    baseria::OrganizarSubFormulario(*this);
}

// Reads the application, section and key that Operación(1) writes, so the box opens with the path
// saved last.
void LogoEmpresa::Cargar() {
    Txt->setText(plataforma::LeerAjuste(NombreAplicaciónVendora, QStringLiteral("Variables"), kLogo, QString()));
}

void LogoEmpresa::Buscar() {
    const QString archivo = plataforma::Diálogos().AbrirArchivo(
        QStringLiteral("Imagen o logo de la empresa"), QString(),
        QStringLiteral("Imagenes (*.jpg);;Mapa de bits (*.bmp);;All Files (*)"));
    // An empty path means that no file was chosen, and the previous one stays in the box. The
    // choice is not stored here: it reaches the settings only with Grabar.
    if (!archivo.isEmpty()) Txt->setText(archivo);
}

// Saving stores the path as text, not the picture, so the file has to stay where it is. Index 0
// closes without writing, and any other index does nothing.
void LogoEmpresa::Operación(int índice) {
    if (índice == 1) {
        plataforma::GuardarAjuste(NombreAplicaciónVendora, QStringLiteral("Variables"), kLogo, Txt->text());
        done(0);
    } else if (índice == 0) {
        done(0);
    }
}

void LogoEmpresa::Modificar() {
    LogoEmpresa d;
    d.Cargar();
    baseria::MostrarModal(d);
}

// --- SubVendedor ---

SubVendedor::SubVendedor(QWidget* padre) : SubFormulario(padre) {
    setWindowTitle(QStringLiteral("VENDEDOR"));
    FijarTamañoTwips(5415, 1605);
    FijarFondo(Qt::white);
    CrearMarco();
    CrearBarrT(QStringLiteral("VENDEDOR"), QStringLiteral("0|0;Cancelar cambios|Grabar;|"),
               {baseria::IconoBarra::Salir, baseria::IconoBarra::Grabar});
    RótuloDiálogosPequeños(this, QStringLiteral("Vendedor, mesero o repartidor"), 240, 560, 4900);
    // CrearTxt also adds the box to Txt, which is how Cargar and Operación reach it as Txt[0]. The
    // list shows Empleados with the id as its first field.
    auto* t = CrearTxt(QStringLiteral("IdEmpleado"), 240, 820, 4900, 360);
    t->setApariencia(telarin::TextBox::ComboBox);
    t->setRowSource(QStringLiteral("Empleados"));
    t->setListField(QStringLiteral("IdEmpleado,NombreEmpleado"));
    t->setValidarLista(1);
    baseria::OrganizarSubFormulario(*this);
}

// The given id is the answer from the start, so cancelling or closing the window returns it
// unchanged. Only Grabar replaces it.
void SubVendedor::Cargar(const QString& idRegistroAux) {
    resultado_ = idRegistroAux;
    // The seller given is the one shown.
    Txt[0]->LlenarDatos(idRegistroAux, 0);
}

void SubVendedor::Operación(int índice) {
    // The text is read before closing and becomes the answer as it stands; an emptied box
    // therefore answers an empty id, not the one received.
    if (índice == 1) {
        resultado_ = Txt[0]->Text().TextoInvariante();
        done(0);
    } else if (índice == 0) {
        done(0);
    }
}

QString SubVendedor::Modificar(const QString& idRegistroAux) {
    SubVendedor d;
    d.Cargar(idRegistroAux);
    baseria::MostrarModal(d);
    return d.Resultado();
}

// --- ListaPuntoVenta ---

ListaPuntoVenta::ListaPuntoVenta(Tipo tipo, QWidget* padre) : SubFormulario(padre), tipo_(tipo) {
    // The one form serves both lists: the type picks here the title, size, columns and table, and
    // is kept in tipo_ so that Cargar runs the matching query.
    const bool compras = tipo == Tipo::ProductosCompras;
    const QString título = compras ? QStringLiteral("PRODUCTOS POR COMPRAR") : QStringLiteral("VENTAS Y PAGOS DEL DÍA");
    setWindowTitle(título);
    FijarTamañoTwips(compras ? 10725 : 11055, compras ? 5100 : 6315);
    FijarFondo(Qt::white);
    CrearMarco();
    CrearBarrT(título, QStringLiteral("0;Salir;"), {baseria::IconoBarra::Salir});
    // The column names are the ones the queries in Cargar select, in the same order. A column
    // added or renamed here has to change there too, including computed ones such as Ajuste.
    Ms = ListaDiálogosPequeños(this, compras ? QStringLiteral("NombreProducto|Producto|6000|0|0|0||||0|0|0||;"
                                              "Mínimo|Saldo Mínimo|1600|1|2|0||||0|0|0||;"
                                              "Saldo|Saldo Actual|1600|1|2|0||||0|0|0||;"
                                              "Ajuste|Ajuste|1200|1|2|0||||0|0|0||;")
                             : QStringLiteral("CódigoFactura|CódigoFactura|1400|0|0|0||||0|0|0||;"
                                              "TotalFactura|TotalFactura|1400|1|2|0||||0|0|0||;"
                                              "Pagos|Pagos|1400|1|2|0||||0|0|0||;"
                                              "CódigoRecibo|CódigoRecibo|1400|0|0|0||||0|0|0||;"
                                              "Cuenta|Cuenta|3000|0|0|0||||0|0|0||;"));
    Ms->setConexionTabla(compras ? QStringLiteral("ProductosConsulta") : QStringLiteral("InfVentasDíaPagos"));
    baseria::UbicarTwips(Ms, 60, 460, compras ? 10605 : 10935, compras ? 4580 : 5795);
    baseria::OrganizarSubFormulario(*this);
}

void ListaPuntoVenta::Cargar() {
    // Ajuste has no sign: with Mínimo 10, a Saldo of 4 gives 6 and a Saldo of 16 gives 6 as well,
    // so the Saldo and Mínimo columns tell which case it is. Products with a zero or null Mínimo
    // are left out.
    if (tipo_ == Tipo::ProductosCompras) {
        // What is missing to reach the minimum, or what is over it: |Saldo - Mínimo|.
        Ms->LlenarGrid(QStringLiteral(
            "SELECT NombreProducto, Mínimo, Saldo, ABS(Saldo - Mínimo) AS Ajuste FROM ProductosConsulta "
            "WHERE LlevarSaldo = 1 AND SWComprar = 1 AND Mínimo > 0 ORDER BY NombreProducto"));
        return;
    }
    // The day is the workstation's date at the moment of loading, bound as a parameter. Ordering
    // by invoice and then receipt keeps the rows of an invoice paid with several receipts
    // together.
    Ms->LlenarGrid(QStringLiteral("SELECT CódigoFactura, TotalFactura, Pagos, CódigoRecibo, Cuenta FROM InfVentasDíaPagos "
                                  "WHERE FechaFactura = ? ORDER BY CódigoFactura, CódigoRecibo"),
                   {plataforma::Valor(QDate::currentDate())});
}

void ListaPuntoVenta::Operación(int) { done(0); }

// The grid is filled before the form is shown, and it is not refreshed while the form stays open.
void ListaPuntoVenta::VerLista(Tipo tipo) {
    ListaPuntoVenta d(tipo);
    d.Cargar();
    baseria::MostrarModal(d);
}

// --- SalidasSerialesfrm ---

SalidasSerialesfrm::SalidasSerialesfrm(QWidget* padre) : SubFormulario(padre) {
    setWindowTitle(QStringLiteral("HISTORIAL DEL SERIAL"));
    // This low height shows little more than the entry box, which ends at 770 + 480 = 1250 twips.
    // The product boxes and the grid already exist below it and come into view when BuscarSerial
    // enlarges the form.
    FijarTamañoTwips(7575, 1450);
    FijarFondo(Qt::white);
    CrearMarco();
    CrearBarrT(QStringLiteral("HISTORIAL DEL SERIAL"), QStringLiteral("0;Salir;"), {baseria::IconoBarra::Salir});
    RótuloDiálogosPequeños(this, QStringLiteral("Serial del producto"), 240, 520, 7000);
    TxtComandos = new QLineEdit(this);
    TxtComandos->setAlignment(Qt::AlignCenter);
    TxtComandos->setFont(QFont(QStringLiteral("Liberation Sans"), 13));
    baseria::UbicarTwips(TxtComandos, 240, 770, 7090, 480);
    struct Caja {
        const char* columna;
        const char* rótulo;
        short formato;
        double x, y, ancho;
    };
    // The order of the rows is the order in Txt, which the tooltips below rely on for indexes 1
    // and 2. The coordinates are those of the caption; the box goes 250 twips lower, so y = 2000
    // puts it at 2250 and it ends at 2580, above the grid at 2700.
    const Caja cajas[] = {{"NombreProducto", "Nombre del producto", 0, 240, 1400, 7090},
                          {"PrecioVenta", "Precio venta P", 7, 240, 2000, 1700},
                          {"PrecioVentaEmpaque", "Precio venta D", 7, 2040, 2000, 1700},
                          {"IvaPorcentaje", "IVA", 12, 3840, 2000, 1500},
                          {"PrecioCosto", "Precio costo", 7, 5440, 2000, 1890}};
    for (const Caja& c : cajas) {
        RótuloDiálogosPequeños(this, QString::fromUtf8(c.rótulo), c.x, c.y, c.ancho);
        auto* t = CrearTxt(QString::fromUtf8(c.columna), c.x, c.y + 250, c.ancho, 330);
        // A formato of 0 leaves the box as plain text with its default alignment, which is the
        // case of the product name alone.
        if (c.formato) {
            t->setFormatoTexto(c.formato);
            t->setAlignment(telarin::TextBox::Derecho);
        }
        // The boxes are locked because the form only consults the product: nothing here writes
        // back to Productos.
        t->setLocked(true);
    }
    Txt[1]->setToolTip(QStringLiteral("Precio de venta del producto"));
    Txt[2]->setToolTip(QStringLiteral("precio de venta del producto en su empaque original"));
    Ms = ListaDiálogosPequeños(this, QStringLiteral("Tabla|Tipo Movimiento|1600|0|0|0||||0|0|0||;"
                                    "DocumentoNúmero|Documento Número|1700|2|0|0||||0|0|0||;"
                                    "Fecha|Fecha|1300|2|26|0||||0|0|0||;"
                                    "ClienteTransacción|Cliente Transacción|2450|0|0|0||||0|0|0||;"));
    Ms->setConexionTabla(QStringLiteral("serialesHistorial"));
    baseria::UbicarTwips(Ms, 240, 2700, 7090, 4200);
    connect(TxtComandos, &QLineEdit::returnPressed, this, [this] { BuscarSerial(TxtComandos->text()); });
    baseria::OrganizarSubFormulario(*this);
    auto* teclas = new baseria::FiltroTeclas(this, [this](int t, Qt::KeyboardModifiers) { return Tecla(t); });
    teclas->Vigilar(this);
}

// Searches the history of a serial and sizes the form to the result. An empty text does nothing,
// so pressing Enter by mistake keeps the result on screen.
void SalidasSerialesfrm::BuscarSerial(const QString& texto) {
    if (texto.isEmpty()) return;
    const QString serial = comun::ConvertirCaracter(texto, QStringLiteral("'"), QStringLiteral("-"));
    // The serial goes bound: a quote in it is only a character.
    Ms->LlenarGrid(QStringLiteral("SELECT * FROM serialesHistorial WHERE Serial = ? ORDER BY Fecha"), {serial});
    // The product is known only through the history rows just loaded, so the grid must be filled
    // before this read. With no rows there is no id to look up.
    const QString idProducto = Ms->CantidadRegistros() > 0 ? Ms->Fields(QStringLiteral("IdProducto")) : QString();
    if (Ms->CantidadRegistros() <= 0) {
        plataforma::MsgBox(QStringLiteral("No se encontro ningún registro con este serial"), plataforma::Información,
                           QStringLiteral("Buscar producto"));
        // Back to the low height, so the product and prices of an earlier successful search are
        // not left in view beside a serial that was not found.
        FijarTamañoTwips(7575, 1450);
    } else {
        // The prices come from the product's record as it is now, not from the date of each
        // movement. The new height of 7120 leaves room for the grid, which ends at 2700 + 4200 =
        // 6900.
        baseria::LlenarCampos(*this, QStringLiteral("Productos"), QStringLiteral("IdProducto"), idProducto);
        FijarTamañoTwips(7575, 7120);
    }
    baseria::OrganizarSubFormulario(*this);
    // The focus returns to the entry box after either result, ready for the next serial.
    TxtComandos->setFocus();
}

// Esc does not close this form, as it would by default in a Qt dialog: it is reported as handled
// and only takes the focus back to the entry box. Leaving is done with the toolbar.
bool SalidasSerialesfrm::Tecla(int tecla) {
    if (tecla != Qt::Key_Escape) return false;
    TxtComandos->setFocus();
    return true;
}

void SalidasSerialesfrm::Operación(int) { done(0); }

void SalidasSerialesfrm::Buscar() {
    SalidasSerialesfrm d;
    baseria::MostrarModal(d);
}

// Each entry adapts a static method to the common form of the registry, a list of texts in and a
// text out. Forms with nothing to answer return an empty text.
void RegistrarDiálogosPequeños() {
    baseria::RegistrarAbridor(QStringLiteral("SubEmpresaDocumento"),
                              [](const QStringList&) { return QString::number(SubEmpresaDocumento::Nuevo()); });
    baseria::RegistrarAbridor(QStringLiteral("LogoEmpresa"), [](const QStringList&) {
        LogoEmpresa::Modificar();
        return QString();
    });
    // value(0) yields an empty text when no argument is given, so the form then opens with no
    // seller preselected.
    baseria::RegistrarAbridor(QStringLiteral("SubVendedor"),
                              [](const QStringList& a) { return SubVendedor::Modificar(a.value(0)); });
    baseria::RegistrarAbridor(QStringLiteral("ProductosCompras"), [](const QStringList&) {
        ListaPuntoVenta::VerLista(ListaPuntoVenta::Tipo::ProductosCompras);
        return QString();
    });
    baseria::RegistrarAbridor(QStringLiteral("InfVentasPagos"), [](const QStringList&) {
        ListaPuntoVenta::VerLista(ListaPuntoVenta::Tipo::InfVentasPagos);
        return QString();
    });
    baseria::RegistrarAbridor(QStringLiteral("SalidasSerialesfrm"), [](const QStringList&) {
        SalidasSerialesfrm::Buscar();
        return QString();
    });
}

}  // namespace vendora
