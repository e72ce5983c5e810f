/*
 * Takes one product out of stock through a small form and writes a single row. Nuevo builds the
 * form, Abrir fills it and the modal loop runs until Cerrar. The save button, F2 and the question
 * asked on leaving the loss box all go through GrabarSalida, which checks the boxes, warns about
 * the stock and inserts in a transaction. The answer travels in resultado_, and cerrada_ stops a
 * second save once the form has closed.
 */
#include "baseria/productos/sub_productos_salidas1.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/formularios/llenar_formularios.h"
#include "baseria/formularios/modal.h"
#include "baseria/productos/sub_productos_ingresos.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "lustrin/fuentes.h"
#include "plataforma/dialogos.h"
#include "telarin/textbox/textbox.h"

#include <QApplication>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>

namespace baseria::productos {

using plataforma::Decimal;
using plataforma::Valor;

namespace {

const QString kTítuloSalida1 = QStringLiteral("SALIDA DE PRODUCTOS");

const bool registradoSalidas1 = [] {
    RegistrarAbridor(QStringLiteral("SubProductosSalidas1"),
                     [](const QStringList& a) { return SubProductosSalidas1::Nuevo(a.value(0)); });
    return true;
}();

QLabel* RótuloSalida1(QWidget* padre, const QString& texto, double x, double y, double ancho) {
    auto* l = new QLabel(texto, padre);
    l->setFont(lustrin::Fuente(QStringLiteral("Arial"), 8, true));
    UbicarTwips(l, x, y, ancho, 240);
    return l;
}

}  // namespace

SubProductosSalidas1::SubProductosSalidas1(QWidget* padre) : SubFormulario(padre) {
    setWindowFlag(Qt::Tool);
    FijarTamañoTwips(6600, 4300);
    FijarFondo(QColor(0xFF, 0xFF, 0xFF));
    CrearMarco();
    CrearBarrT(kTítuloSalida1, QStringLiteral("0|0;Cerrar|Grabar y salir;||"), {IconoBarra::Salir, IconoBarra::Grabar});
    // Puts a box 240 twips below the top of its label. The boxes are created in the order of the
    // Caja enum, whose values index Txt, so a new box must keep both in step.
    auto caja = [this](const char* campo, const char* rótulo, double x, double y, double ancho) {
        telarin::TextBox* t = CrearTxt(QString::fromUtf8(campo), x, y + 240, ancho, 330);
        if (*rótulo) RótuloSalida1(this, QString::fromUtf8(rótulo), x, y, ancho);
        return t;
    };
    telarin::TextBox* fecha = caja("Fecha", "", 4700, 600, 1640);
    fecha->setFormatoTexto(26);
    fecha->setAlignment(telarin::TextBox::Centro);
    fecha->setLocked(true);
    telarin::TextBox* cantidad = caja("", "Cantidad", 240, 1200, 1400);
    cantidad->setFormatoTexto(2);
    cantidad->setAlignment(telarin::TextBox::Derecho);
    telarin::TextBox* código = caja("", "Código del producto", 1760, 1200, 2000);
    código->setApariencia(2);
    código->setRowSource(QStringLiteral("Productos"));
    // Both product lists start with IdProducto, so either box can be filled from the same id.
    código->setListField(QStringLiteral("IdProducto,CódigoProducto"));
    telarin::TextBox* nombre = caja("", "Nombre del producto", 240, 1800, 6100);
    nombre->setApariencia(2);
    nombre->setRowSource(QStringLiteral("Productos"));
    nombre->setListField(QStringLiteral("IdProducto,NombreProducto,PrecioCosto"));
    nombre->setValidarLista(1);
    telarin::TextBox* nota = caja("", "Observación", 240, 2400, 6100);
    nota->resize(nota->width(), nota->height() * 2);
    nota->setMultiLine(true);
    telarin::TextBox* pérdida = CrearTxt(QString(), 3880, 1440, 2460, 330);
    pérdida->setApariencia(1);
    pérdida->setCaption(QStringLiteral("Marcar como perdida"));
    // Keeps the code and name boxes on the same product: a choice in one fills the other by id.
    // The id is the part before the first "|", so "12|Arroz" gives 12; an empty id or -1 leaves
    // the other box as it is.
    for (int i : {int(kCódigo), int(kNombre)}) {
        QObject::connect(Txt[std::size_t(i)], &telarin::TextBox::CambioValor, this, [this, i](const Valor& v) {
            const QString id = v.TextoInvariante().section(u'|', 0, 0).trimmed();
            if (id.isEmpty() || id == QLatin1String("-1")) return;
            Txt[i == kCódigo ? kNombre : kCódigo]->LlenarDatos(Valor(id.toLongLong()), 0);
        });
    }
    // The whole application's focus is watched because the focus may sit on a child widget of the
    // loss box. Moving between the box and its own children is not leaving it, hence isAncestorOf
    // on both sides. The last two tests keep the question away once the form is closed or hidden.
    QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* ahora) {
        telarin::TextBox* p = Txt[kPérdida];
        const bool estaba = antes && (antes == p || p->isAncestorOf(antes));
        const bool está = ahora && (ahora == p || p->isAncestorOf(ahora));
        if (estaba && !está && !cerrada_ && isVisible()) SalirPérdida();
    });
}

QString SubProductosSalidas1::Nuevo(const QString& idProducto) {
    SubProductosSalidas1 f;
    f.Abrir(idProducto);
    MostrarModal(f);
    return f.Resultado();
}

// Fills the boxes for a product id and clears cerrada_, without which GrabarSalida would refuse to
// save. resultado_ holds the id from here on, so the ways of leaving without a save must set it to
// "0" themselves.
void SubProductosSalidas1::Abrir(const QString& idProducto) {
    resultado_ = idProducto.trimmed();
    cerrada_ = false;
    Txt[kFecha]->LlenarDatos(Valor(QDate::currentDate()), 0);
    Txt[kCantidad]->LlenarDatos(Valor(1), 0);
    Txt[kCódigo]->LlenarDatos(Valor(resultado_.toLongLong()), 0);
    Txt[kNombre]->LlenarDatos(Valor(resultado_.toLongLong()), 0);
    Txt[kPérdida]->LlenarDatos(Valor(0), 0);
    OrganizarSubFormulario(*this);
}

bool SubProductosSalidas1::GrabarSalida() {
    if (cerrada_) return false;
    // An empty box counts as 0 and a text that is no number gives nullopt; both end here, and so
    // does a negative quantity.
    const std::optional<Decimal> cantidad = NúmeroCaja(Txt[kCantidad]->Text());
    if (!cantidad || *cantidad <= Decimal()) return false;  // nothing to take out, silently
    const long long producto = Txt[kCódigo]->Text().TextoInvariante().section(u'|', 0, 0).trimmed().toLongLong();
    if (producto <= 0) {
        plataforma::MsgBox(QStringLiteral("No se puede descontar sin seleccionar un producto"), plataforma::Crítico, kTítuloSalida1);
        return false;
    }
    const Valor nota = Txt[kNota]->Text();
    // Whatever number the box holds is reduced to 0 or 1 for SWPerdidas.
    const long long pérdida = Txt[kPérdida]->Text().Entero() != 0 ? 1 : 0;
    // An exit larger than the stock is allowed (the count may be behind the
    // shelf) but never silently, as in the exit editor.
    try {
        // Read apart from the transaction below, so that none is held open while the user reads
        // the warning. A missing row or a NULL counts as a stock of 0.
        plataforma::Registros r = comun::ConexiónCompartida()->Consultar(QStringLiteral("SELECT SaldoProducto(?)"), {producto});
        const Decimal saldo = r.Fin() || r.Campo(0).EsNulo() ? Decimal() : r.Campo(0).Decimal();
        // With a stock of 3, taking out 5 warns and goes on to save, while taking out 3 says
        // nothing.
        if (*cantidad > saldo)
            plataforma::MsgBox(QStringLiteral("La cantidad es mayor que el saldo existente\rEl saldo actual es de ") + saldo.Texto(),
                               plataforma::Exclamación, QStringLiteral("Inventarios"));
    } catch (const plataforma::ErrorBaseDatos&) {
        // The saving below reads the stock again and says why it fails.
    }
    try {
        auto c = comun::ConexiónCompartida();
        // The product is read again here because time may have passed at the warning; the stock
        // stored in the row is this second reading.
        plataforma::EnTransacción(*c, [&] {
            // The stock at this moment, and the product's cost as the price of what leaves.
            // SaldoProducto answers what ProductosInventarios shows for the product,
            // reading only that product's movements.
            plataforma::Registros r = c->Consultar(
                QStringLiteral("SELECT SaldoProducto(p.IdProducto), p.PrecioCosto FROM Productos p WHERE p.IdProducto = ?"),
                {producto});
            // Thrown as a database error so that a missing product ends like a failed insert:
            // message, answer "0", form closed.
            if (r.Fin())
                throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::Otro,
                                                 QStringLiteral("No existe el producto %1").arg(producto));
            // Read before the insert, so the row keeps the stock without this exit: 10 for an exit
            // of 2, not 8.
            const Decimal existencia = r.Campo(0).EsNulo() ? Decimal() : r.Campo(0).Decimal();
            const Decimal costo = r.Campo(1).EsNulo() ? Decimal() : r.Campo(1).Decimal();
            c->Ejecutar(QStringLiteral("INSERT INTO ProductosOtrasSalidas (Fecha, IdProducto, Cantidad, Descripción, "
                                       "Existencia, IdEmpleado, PrecioCompra, SWPerdidas) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                        {QDate::currentDate(), producto, *cantidad, nota.EsNulo() ? Valor(QString()) : Valor(nota.Texto()),
                         existencia, comun::VariablesBaseria().IdUsuario.toLongLong(), costo, pérdida});
        });
    } catch (const plataforma::ErrorBaseDatos& e) {
        // A failure here closes the form, unlike the checks on quantity and product above, which
        // return with it still open.
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, kTítuloSalida1);
        resultado_ = QStringLiteral("0");
        Cerrar();
        return false;
    }
    // The answer is set before closing, since Nuevo reads it as soon as the modal loop ends.
    resultado_ = QString::number(producto);
    Cerrar();
    return true;
}

void SubProductosSalidas1::Operación(int índice) {
    if (índice == 0) {
        resultado_ = QStringLiteral("0");
        Cerrar();
    } else if (índice == 1) {
        // Closes in every case; without a row the answer is "0".
        if (!GrabarSalida()) resultado_ = QStringLiteral("0");
        // Needed for the early refusals of GrabarSalida, which leave the form open; after an
        // insert, or a failed one, it has already been closed.
        Cerrar();
    }
}

// Only Yes saves. After No, or when GrabarSalida refuses the quantity or the product, the form
// stays open for more editing.
void SubProductosSalidas1::SalirPérdida() {
    if (cerrada_) return;
    if (plataforma::MsgBox(QStringLiteral("¿Desea grabar los cambios?"), plataforma::SíNo + plataforma::Pregunta,
                           QStringLiteral("Descontar producto")) == plataforma::Sí)
        GrabarSalida();
}

// F2 saves without going through Operación, so a refused quantity or product leaves the form open
// to be corrected, where the save button would close it. Escape leaves with "0".
void SubProductosSalidas1::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F2) {
        GrabarSalida();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        Operación(0);
        return;
    }
    SubFormulario::keyPressEvent(e);
}

// Qt also calls this when the user closes the window, so that way out answers "0" too.
void SubProductosSalidas1::reject() { Operación(0); }

// The flag goes up before accept(), because hiding the form can move the focus and would otherwise
// raise the question of the loss box. Leaving without a save is accepted as well: callers must
// look at resultado_, not at the dialog's code.
void SubProductosSalidas1::Cerrar() {
    cerrada_ = true;
    QDialog::accept();
}

}  // namespace baseria::productos
