/*
 * Shows a small modal dialog that changes the supplier of one payment-voucher line. Modificar
 * builds it, Iniciar loads the line, and the modal loop runs until Operación or reject ends it;
 * the caller then reads resultado_, because done() is given 0 whether the line was saved or not.
 * Both boxes are bound to the same column, and CambioCaja copies the key chosen in one to the
 * other. cerrada_ keeps a finished dialog from being operated again.
 */
#include "baseria/compras/sub_proveedor_egreso.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/formularios/llenar_formularios.h"
#include "baseria/formularios/modal.h"
#include "comun/conexion_compartida.h"
#include "lustrin/fuentes.h"
#include "plataforma/dialogos.h"
#include "telarin/textbox/textbox.h"

#include <QLabel>

namespace baseria::compras {

using plataforma::Valor;

namespace {

const QString kTítuloProveedorEgreso = QStringLiteral("CAMBIAR PROVEEDOR");

// Initialising this constant is what registers the opener, so no start-up code has to call it; the
// value itself carries no information. A missing first argument reaches Modificar as an empty
// string.
const bool registradoProveedorEgreso = [] {
    RegistrarAbridor(QStringLiteral("SubProveedorEgreso"),
                     [](const QStringList& a) { return SubProveedorEgreso::Modificar(a.value(0)); });
    return true;
}();

}  // namespace

SubProveedorEgreso::SubProveedorEgreso(QWidget* padre) : SubFormulario(padre) {
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowFlag(Qt::Tool);  // not in the task bar
    FijarTamañoTwips(5085, 2280);
    FijarFondo(QColor(0xFF, 0xFF, 0xFF));
    CrearMarco();
    CrearBarrT(kTítuloProveedorEgreso, QStringLiteral("0|0;|;|"), {IconoBarra::Salir, IconoBarra::Grabar});
    const char* rótulos[] = {"Proveedor", "NIT O C.C."};
    const char* campos[] = {"IdContacto,Nombre,Teléfono1", "IdContacto,DocNúmero,Teléfono1"};
    const char* ayudas[] = {"Nombre del tercero", "Número de la cedula o el N.I.T.  del proveedor"};
    const double x[] = {240, 3300}, ancho[] = {2940, 1545};
    for (int i = 0; i < 2; ++i) {
        auto* l = new QLabel(QString::fromUtf8(rótulos[i]), this);
        l->setObjectName(QStringLiteral("LblTítulos%1").arg(4 + i));
        l->setFont(lustrin::Fuente(QStringLiteral("Arial"), 8, true));
        l->setStyleSheet(QStringLiteral("color:#1F4E79;background:transparent"));
        UbicarTwips(l, x[i], 1040, ancho[i], 240);
        telarin::TextBox* t = CrearTxt(QStringLiteral("IdProveedor"), x[i], 1280, ancho[i], 330);
        t->setApariencia(2);
        t->setRowSource(QStringLiteral("ContactosConsulta"));
        t->setListField(QString::fromUtf8(campos[i]));
        t->setValidarLista(1);
        t->setToolTip(QString::fromUtf8(ayudas[i]));
        // The index is captured by value because the signal arrives after the loop variable is
        // gone.
        QObject::connect(t, &telarin::TextBox::CambioValor, this, [this, i](const Valor& v) { CambioCaja(i, v); });
    }
}

void SubProveedorEgreso::Iniciar(const QString& idRegistro) {
    clave_ = idRegistro.trimmed();
    resultado_ = clave_;
    cerrada_ = false;
    LlenarCampos(*this, QStringLiteral("EgresosDetalles"), QStringLiteral("Número"), clave_);
    OrganizarSubFormulario(*this);
}

QString SubProveedorEgreso::Modificar(const QString& idRegistro) {
    SubProveedorEgreso d;
    d.Iniciar(idRegistro);
    MostrarModal(d);
    return d.Resultado();
}

// A contact chosen in one box shows in the other by its own list text.
void SubProveedorEgreso::CambioCaja(int índice, const Valor& valor) {
    // The key is what stands before the first "|": "25|Ana|300" gives 25. Empty text clears the
    // other box with a null.
    const QString clave = valor.TextoInvariante().section(u'|', 0, 0).trimmed();
    telarin::TextBox* otra = Txt[índice == 0 ? 1 : 0];
    otra->LlenarDatos(clave.isEmpty() ? Valor::Nulo() : Valor(clave.toLongLong()), 0, 1);
}

void SubProveedorEgreso::Operación(int índice) {
    if (cerrada_) return;
    if (índice == 0) {
        resultado_ = QStringLiteral("0");
        Cerrar();
        return;
    }
    if (índice == 1) {
        // The name box decides what is saved. Text that is not a number, or an id of 0 or less, is
        // written as NULL.
        const QString proveedor = Txt[0]->Text().TextoInvariante().section(u'|', 0, 0).trimmed();
        bool número = false;
        const long long id = proveedor.toLongLong(&número);
        try {
            comun::ConexiónCompartida()->Ejecutar(
                QStringLiteral("UPDATE EgresosDetalles SET IdProveedor = ? WHERE Número = ?"),
                {número && id > 0 ? Valor(id) : Valor::Nulo(), clave_.toLongLong()});
        } catch (const plataforma::ErrorBaseDatos& e) {
            // Not saved: the dialog stays open and the caller is not told otherwise.
            plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, kTítuloProveedorEgreso);
            return;
        }
        resultado_ = clave_;
    }
    Cerrar();
}

// Qt ends a dialog through reject on Escape, so that key takes the leaving path and the answer
// becomes "0".
void SubProveedorEgreso::reject() { Operación(0); }

void SubProveedorEgreso::Cerrar() {
    // Set before done() so that an operation arriving while the dialog closes is ignored.
    cerrada_ = true;
    done(0);
}

}  // namespace baseria::compras
