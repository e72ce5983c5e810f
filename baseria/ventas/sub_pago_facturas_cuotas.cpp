/*
 * Edits the payment rows of one invoice in a modal dialog. Abrir sets the invoice id, the total
 * and the lock flag that the other steps rely on, then fills the grid, so it has to run before the
 * form is shown. Totales recomputes the three read-only boxes from the rows the grid holds, after
 * a fill, an edited amount, an insertion or a deletion. Operación receives the buttons by index,
 * and reject() goes through it too, so leaving an unlocked form first writes the pending edits and
 * stays open if they are refused.
 */
#include "baseria/ventas/sub_pago_facturas_cuotas.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/formularios/llenar_formularios.h"
#include "baseria/formularios/modal.h"
#include "comun/conexion_compartida.h"
#include "comun/funciones_standar.h"
#include "lustrin/fuentes.h"
#include "plataforma/dialogos.h"
#include "telarin/barras/barrt.h"
#include "telarin/grid/filas_editables.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QLabel>

namespace baseria::ventas {

using plataforma::Decimal;
using plataforma::Valor;

namespace {

const char* const kTítuloCuotas = "Cuotas de la factura";

const bool registradoCuotas = [] {
    // Arguments are positional, and value() gives an empty string for a missing one, so a call
    // without the third argument opens the form unlocked.
    RegistrarAbridor(QStringLiteral("SubPagoFacturasCuotas"), [](const QStringList& a) {
        SubPagoFacturasCuotas::Modificar(a.value(0), a.value(1), static_cast<unsigned char>(a.value(2).toInt()));
        return QString();
    });
    return true;
}();

}  // namespace

SubPagoFacturasCuotas::SubPagoFacturasCuotas(QWidget* padre) : SubFormulario(padre) {
    setWindowFlag(Qt::Tool);
    FijarTamañoTwips(8220, 4785);
    FijarFondo(QColor(0xFF, 0xFF, 0xFF));
    CrearMarco();
    // The order of the icons has to match the cases of Operación, which knows the buttons only by
    // index.
    CrearBarrT(QStringLiteral("CUOTAS DE LA FACTURA"), QStringLiteral("0|0|0;|Agragar pago|Borrar pago;||"),
               {IconoBarra::Salir, IconoBarra::Agregar, IconoBarra::Borrar});
    MS = new telarin::GridEditable(this);
    UbicarTwips(MS, 120, 600, 7980, 3100);
    MS->setConexionTabla(QStringLiteral("Facturas_Formas_Pagos"));
    MS->setNuevo_Ultimo(1);
    // The order of these columns matters: ValorCuota is column 3, the index that the CambioColumna
    // handler below tests.
    MS->GuardarPropiedades(QStringLiteral("Cuota|Cuota|1200|2|0|0||||0|1|0||;"
                                          "FechaVence|Fecha Vence|1400|2|26|0||||0|0|0||;"
                                          "Observación|Observación|3920|0|0|0||||0|0|0||;"
                                          "ValorCuota|Valor Cuota|1400|1|6|0||||0|0|0||;"));
    const char* const rótulos[] = {"Total Factura", "Total Cuotas", "Resta"};
    for (int i = 0; i < 3; ++i) {
        // Sets the three boxes from left to right at 2400, 4300 and 6200; a width of 1840 in a
        // step of 1900 leaves a gap of 60.
        const double x = 8220 - 120 - (3 - i) * 1900;
        auto* l = new QLabel(QString::fromUtf8(rótulos[i]), this);
        l->setFont(lustrin::Fuente(QStringLiteral("Arial"), 8, true));
        UbicarTwips(l, x, 3780, 1840, 240);
        auto* t = new telarin::TextBox(this);
        t->setFormatoTexto(1);
        t->setAlignment(telarin::TextBox::Derecho);
        t->setLocked(true);
        UbicarTwips(t, x, 4020, 1840, 330);
        Txt.push_back(t);
    }
    QObject::connect(MS, &telarin::GridEditable::FinalizoLlenado, this, [this] { Totales(); });
    QObject::connect(MS, &telarin::GridEditable::CambioColumna, this, [this](int, int columna, const QString&) {
        if (columna == 3) Totales();
    });
}

void SubPagoFacturasCuotas::Modificar(const QString& idFactura, const QString& totalFactura, unsigned char bloquear) {
    SubPagoFacturasCuotas f;
    f.Abrir(idFactura, totalFactura, bloquear);
    MostrarModal(f);
}

void SubPagoFacturasCuotas::Abrir(const QString& idFactura, const QString& totalFactura, unsigned char bloquear) {
    idFactura_ = idFactura.trimmed();
    cerrada_ = false;
    // An empty or unreadable total counts as 0.
    total_ = Decimal::Leer(comun::ConvertirPunto(QStringLiteral("0") + totalFactura.trimmed())).value_or(Decimal());
    bloqueado_ = bloquear != 0;
    OrganizarSubFormulario(*this);
    // Id breaks ties between rows with the same Cuota, so their order does not change from one
    // fill to the next.
    MS->LlenarGrid(QStringLiteral("SELECT * FROM Facturas_Formas_Pagos WHERE IdFactura = ? ORDER BY Cuota, Id"),
                   {idFactura_.toLongLong()});
    MS->setLockGrid(bloqueado_ ? 1 : 0);
    // Button 0 is left alone, so a locked form can still be closed.
    for (int b : {1, 2}) BarrT->MostraOcultarBoton(b, bloqueado_ ? 1 : 0);
    Totales();
}

// The sum of the stored amounts, exact; the grid shows them rounded.
void SubPagoFacturasCuotas::Totales() {
    Decimal suma;
    if (const telarin::FilasEditables* r = MS->Registros()) {
        const int i = r->ÍndiceCampo(QStringLiteral("ValorCuota"));
        // A missing ValorCuota column gives a negative index, which ends the loop at once and
        // leaves the sum at zero.
        for (int f = 0; i >= 0 && f < r->CantidadRegistros(); ++f) {
            const Valor v = r->ValorEn(f, i);
            // A row just added by NuevaCuota has been given no amount, so nulls are skipped.
            if (!v.EsNulo()) suma += v.Decimal();
        }
    }
    cuotas_ = suma;
    Txt[0]->LlenarDatos(Valor(total_), 0);
    Txt[1]->LlenarDatos(Valor(suma), 0);
    Txt[2]->LlenarDatos(Valor(total_ - suma), 0);
}

void SubPagoFacturasCuotas::Operación(int índice) {
    switch (índice) {
    case 0:
        if (!bloqueado_ && !MS->GrabarRegistros()) return;  // the grid showed why
        Cerrar();
        return;
    case 1: NuevaCuota(); return;
    case 2:
        if (bloqueado_ || MS->CantidadRegistros() == 0) return;
        MS->BorrarRegistro();
        Totales();
        return;
    default: return;
    }
}

void SubPagoFacturasCuotas::NuevaCuota() {
    // Pending edits go first; if the grid refuses them, no row is added.
    if (bloqueado_ || !MS->GrabarRegistros()) return;
    // Counted before the insertion, as it serves twice: with 2 rows, the new one gets Cuota 3 and
    // is refreshed at position 2.
    const int filas = MS->CantidadRegistros();
    try {
        comun::ConexiónCompartida()->InsertarDevolviendoId(
            QStringLiteral("INSERT INTO Facturas_Formas_Pagos (IdFactura, Cuota) VALUES (?, ?)"),
            {idFactura_.toLongLong(), filas + 1}, QStringLiteral("Id"));
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, QString::fromUtf8(kTítuloCuotas));
        return;
    }
    MS->RefrescarFila(filas, -1);
    Totales();
}

void SubPagoFacturasCuotas::reject() { Operación(0); }

void SubPagoFacturasCuotas::Cerrar() {
    cerrada_ = true;
    // Calls accept() and not reject(), which is overridden here and would come back through
    // Operación(0) without end.
    QDialog::accept();
}

}  // namespace baseria::ventas
