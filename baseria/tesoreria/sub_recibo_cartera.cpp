/*
 * Shows a receipt whose lines pay loan instalments and lets only its header be edited. The
 * description sets up boxes and columns, Cargar opens the receipt and locks the grid, and the
 * frame then calls Importes to total each line and CambioEncabezado when a header box changes.
 * Retyping the code is a small cycle of its own: a double click on the label makes EditarCódigo
 * lay the code box over it, and losing the focus hides the box and copies its text back to the
 * label. Modificar wraps all this in a modal window.
 */
#include "baseria/tesoreria/sub_recibo_cartera.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/editores/codigo_tecleado.h"
#include "baseria/formularios/modal.h"
#include "baseria/tesoreria/editor_pago.h"
#include "comun/conexion_compartida.h"
#include "plataforma/dialogos.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QEvent>
#include <QLabel>

#include <functional>

namespace baseria::tesoreria {

using editores::CajaDocumento;
using editores::DescripciónEditor;
using editores::ImportesLínea;
using plataforma::Decimal;
using plataforma::Valor;

namespace {

// The appearance follows from the source: a box with a list, such as IdCuenta with "TablaCuentas",
// gets 2, and one without, such as Observación, gets 0. The texts are read as UTF-8 because field
// names and captions carry accents.
CajaDocumento Cartera(const char* campo, const char* rótulo, double x, double y, double ancho, short formato = 0,
                      const char* origen = "", const char* campos = "", bool bloqueada = false) {
    CajaDocumento k;
    k.campo = QString::fromUtf8(campo);
    k.rótulo = QString::fromUtf8(rótulo);
    k.x = x, k.y = y, k.ancho = ancho, k.formato = formato;
    k.apariencia = *origen ? 2 : 0;
    k.origen = QString::fromUtf8(origen);
    k.campos = QString::fromUtf8(campos);
    k.bloqueada = bloqueada;
    return k;
}

// The boxes must stay in the order of SubReciboCartera::Caja. CódigoPago is there twice on purpose
// of the indices: position 0 is kCódigo, the box that is retyped, and position 10 is kNumeración;
// both start outside the window.
DescripciónEditor DescripciónCartera() {
    DescripciónEditor d;
    d.variación = *editores::VariaciónDe(QStringLiteral("SubReciboCartera"));
    // The opener's lock reaches every box and hides the save.
    d.variación.primerBloqueado = 0;
    d.variación.últimoBotónBloqueo = 1;
    d.título = QStringLiteral("RECIBO DE CAJA CARTERA");
    d.botones = QStringLiteral("0|0;Salir sin grabar|Grabar y salir;|");
    d.iconos = {IconoBarra::Salir, IconoBarra::Grabar};
    d.ancho = 10725;
    d.alto = 8100;
    const double fuera = -4000;
    // The customer and the employee as every receipt stores them (IdCliente, IdRecibe).
    d.cajas = {
        Cartera("CódigoPago", "", fuera, fuera, 2400),
        Cartera("FechaPago", "Fecha", 240, 1200, 1500, 26, "", "", true),
        Cartera("IdCliente", "Cliente", 1860, 1200, 4200, 0, "ClientesConsulta", "IdCliente,Nombre", true),
        Cartera("IdCliente", "NIT O C.C.", 6180, 1200, 1900, 0, "ClientesConsulta", "IdCliente,DocNúmero", true),
        Cartera("Teléfonos", "Teléfono", 8200, 1200, 2280, 0, "", "", true),
        Cartera("IdFormaPago", "Forma de pago", 240, 1780, 2400, 0, "ConFormaPago", "Id,FormaPago"),
        Cartera("IdCuenta", "Cuenta donde ingresa el pago", 2760, 1780, 3400, 0, "TablaCuentas", "IdCuenta,NombreCuenta"),
        Cartera("IdRecibe", "Empleado que recibe el pago", 6280, 1780, 4200, 0, "UsuariosConsulta", "IdUsuario,NombreUsuario"),
        Cartera("Observación", "Observación", 2520, 2360, 7960),
        Cartera("Saldo", "", fuera, fuera, 1400, 7),
        Cartera("CódigoPago", "", fuera, fuera, 2400),
        Cartera("NúmeroPago", "Documento referencia", 240, 2360, 2160),
    };
    d.cajasParte = {SubReciboCartera::kCliente, SubReciboCartera::kNit};
    // The first five columns are fields of the line and Importes reads the three amounts by these
    // names. The "%" column, position 5, has no field behind it and is filled with their sum.
    d.columnas = QStringLiteral(
        "Concepto|Concepto|4300|0|0|0||||0|0|0||;"
        "CódigoCartera|Cartera|900|2|0|0||||0|0|0||;"
        "AbonoCapital|Abono Capital|1200|1|6|0||||0|0|0||;"
        "Intereses|Intereses|1200|1|6|0||||0|0|0||;"
        "InteresesMora|Intereses Mora|1200|1|6|0||||0|0|0||;"
        "%|Total|1400|1|6|0||||0|0|0||;");
    d.totales = {QStringLiteral("La suma de"), QStringLiteral("Total")};
    d.formatoTotales = 7;
    d.líneaNueva = false;
    return d;
}

// Calls a function for the events of the objects it watches.
class Vigía : public QObject {
public:
    // The parent owns the watcher, so it is deleted along with the window and needs no delete of
    // its own.
    Vigía(QObject* padre, std::function<void(QObject*, QEvent*)> fn) : QObject(padre), fn_(std::move(fn)) {}
    // Returns false so that the watched object still receives the event; the code box, for one,
    // must process its own loss of focus.
    bool eventFilter(QObject* o, QEvent* e) override {
        fn_(o, e);
        return false;
    }

private:
    std::function<void(QObject*, QEvent*)> fn_;
};

// Absent arguments become an empty id or flag and a lock of 0, since value() tolerates positions
// past the end of the list.
const bool registradoReciboCartera = [] {
    RegistrarAbridor(QStringLiteral("SubReciboCartera"), [](const QStringList& a) {
        return SubReciboCartera::Modificar(a.value(0), a.value(1), static_cast<unsigned char>(a.value(2).toInt()));
    });
    return true;
}();

}  // namespace

// One watcher serves both objects, so the callback checks which one sent the event as well as its
// type. The code box starts hidden and appears only through EditarCódigo.
SubReciboCartera::SubReciboCartera(QWidget* padre) : MarcoDocumento(DescripciónCartera(), padre) {
    TotalEnLetrasYTítulo(*this, QStringLiteral(" RECIBO  DE  CAJA"));
    auto* vigía = new Vigía(this, [this](QObject* o, QEvent* e) {
        if (o == LblCódigo && e->type() == QEvent::MouseButtonDblClick) EditarCódigo();
        if (o == Txt[kCódigo] && e->type() == QEvent::FocusOut) {
            Txt[kCódigo]->hide();
            LblCódigo->setText(Txt[kCódigo]->Text().Texto());
        }
    });
    LblCódigo->installEventFilter(vigía);
    Txt[kCódigo]->installEventFilter(vigía);
    Txt[kCódigo]->hide();
}

// Builds, loads and shows the window, then reads the result while the window still exists.
QString SubReciboCartera::Modificar(const QString& id, const QString& nuevo, unsigned char bloquear) {
    (void)nuevo;  // a portfolio receipt is never removed on leaving
    SubReciboCartera f;
    f.Cargar(id, bloquear);
    MostrarModal(f);
    return f.Resultado();
}

void SubReciboCartera::Cargar(const QString& id, unsigned char bloquear) {
    Abrir(id, 0, bloquear);
    // The lines are read, never edited here.
    MS->setLockGrid(1);
}

// Does nothing on a locked or closed receipt or where retyping is not permitted. The box takes the
// label's place exactly and must end up with the focus, because losing it is the event that hides
// the box again.
void SubReciboCartera::EditarCódigo() {
    if (SoloLectura() || Cerrada() || !editores::CódigoTecleadoPermitido()) return;
    telarin::TextBox* t = Txt[kCódigo];
    t->setGeometry(LblCódigo->geometry());
    t->show();
    t->raise();
    t->setFocus();
}

// A line's total is capital plus interest plus arrears: 100000, 5000 and 200 give 105200. The same
// figure goes to the cell in column 5 and to both totals, the one written in words and the one in
// figures.
ImportesLínea SubReciboCartera::Importes(int f) const {
    const Decimal total = CampoLínea(f, QStringLiteral("AbonoCapital")).Decimal() +
                          CampoLínea(f, QStringLiteral("Intereses")).Decimal() +
                          CampoLínea(f, QStringLiteral("InteresesMora")).Decimal();
    ImportesLínea l;
    l.celdas = {{5, total}};
    l.totales = {total, total};
    return l;
}

void SubReciboCartera::CambioEncabezado(int índice, const Valor& valor) {
    if (índice != kCuenta) return;
    // The chosen account's current balance.
    try {
        // The value may carry more than the id, separated by a bar: "12|Caja" is cut to "12"
        // before the conversion. Text that is not a number becomes 0.
        plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
            QStringLiteral("SELECT SaldoActual FROM TablaCuentasConsulta WHERE IdCuenta = ?"),
            {valor.TextoInvariante().section(u'|', 0, 0).trimmed().toLongLong()});
        // An account that is not found shows a balance of 0. If the query fails, this line is not
        // reached and the box keeps its previous balance.
        Txt[kSaldo]->LlenarDatos(r.Fin() ? Valor(0) : r.Campo(0), 0, 1);
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, Descripción().título);
    }
}

}  // namespace baseria::tesoreria
