/*
 * Runs two touch dialogs that put an amount on an open account, a tip or a global discount, each
 * entered as a rate or as a value. Both share one base: it starts from 10 percent of a given base,
 * sends keypad digits to whichever of the two amounts is selected, and recomputes the value
 * whenever a rate is typed. The tip and the discount differ in how typed values are scaled and in
 * what is written. Preparar has to run before the dialog is shown, since it sets the account and
 * the base; the confirming button then locks the account, updates it and reposts it in one
 * transaction.
 */
#include "vendora/estacion/propina.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/documentos/importes.h"
#include "comun/bdatos_funciones.h"
#include "comun/conexion_compartida.h"
#include "comun/funciones_standar.h"
#include "plataforma/dialogos.h"
#include "telarin/barras/barrt.h"
#include "telarin/botones/boton2014.h"
#include "vendora/documentos/contabilizar_puntoventa.h"
#include "vendora/documentos/cuenta_bloqueada.h"
#include "vendora/estacion/comun_estacion.h"
#include "vendora/estacion/teclado.h"

#include <QLabel>
#include <QMouseEvent>

namespace vendora {

using baseria::UbicarTwips;
using plataforma::Decimal;

namespace {

// Rates are held as fractions, so 10 percent is 0.1, while the keypad edits them as percents; this
// factor converts both ways. The tip's value uses it too, to be edited in hundredths.
const Decimal kCien(100);

// A label that reports a touch.
class EtiquetaTáctil : public QLabel {
public:
    // The callback has to be callable: it is invoked without a test, and an empty std::function
    // would throw on the first touch.
    EtiquetaTáctil(QWidget* padre, std::function<void()> alTocar) : QLabel(padre), alTocar_(std::move(alTocar)) {}

protected:
    void mousePressEvent(QMouseEvent*) override { alTocar_(); }

private:
    std::function<void()> alTocar_;
};

// Accepts a comma or a point as the decimal mark, so "12500,50" is read as 12500.50. Text that
// can't be read gives a base of zero, and every rate then yields a zero value.
Decimal LeerBase(const QString& texto) {
    if (const auto d = Decimal::Leer(QString(texto).replace(u',', u'.'))) return *d;
    return Decimal();
}

}  // namespace

// Returns nothing when the dialog is left without an answer or the id isn't positive, so callers
// have a single case to treat as a refusal.
std::optional<Autorización> PedirAutorización() {
    const QString r = baseria::AbrirOCancelar(QStringLiteral("SubAutorizacionDescuento"), {}, QString());
    if (r.trimmed().isEmpty()) return std::nullopt;
    Autorización a;
    a.idAutorizo = IdDeTexto(r.section(u'|', 0, 0));
    // Takes everything after the first bar, so a note with bars of its own stays whole: "7|a|b"
    // gives id 7 and note "a|b".
    a.observación = r.section(u'|', 1);
    if (a.idAutorizo <= 0) return std::nullopt;
    return a;
}

// Builds the layout both dialogs share. Row 0 is the rate and row 1 the value, the same numbering
// objetivo_ uses, so a label's index can be passed straight to TocarEtiqueta. The widgets are
// created with the dialog as parent, which deletes them.
DiálogoImporteCuenta::DiálogoImporteCuenta(bool propina, const QString& título, const QString& encabezado,
                                           const QString& sí, const QString& no, QWidget* padre)
    : DiálogoTáctil(título, 8145, 4890, QStringLiteral("Salir"), padre), propina_(propina) {
    QFont grande(QStringLiteral("Liberation Sans"));
    grande.setPointSize(22);
    grande.setBold(true);
    QFont media(QStringLiteral("Liberation Sans"));
    media.setPointSize(13);
    media.setBold(true);
    auto* enc = new QLabel(encabezado, this);
    enc->setFont(media);
    UbicarTwips(enc, 300, 560, 4200, 420);
    const char* rótulos[] = {"Porcentaje", "Valor"};
    for (int i = 0; i < 2; ++i) {
        auto* r = new QLabel(QString::fromUtf8(rótulos[i]), this);
        r->setFont(media);
        UbicarTwips(r, 300, 1150 + i * 1000, 1500, 500);
        // The row number is captured by value because the loop variable is gone by the time the
        // label is touched.
        lbl_[i] = new EtiquetaTáctil(this, [this, i] { TocarEtiqueta(i); });
        lbl_[i]->setObjectName(QStringLiteral("LblText%1").arg(i));
        lbl_[i]->setFont(grande);
        lbl_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lbl_[i]->setStyleSheet(QStringLiteral("border: 1px solid #C0C0C0; background: #F4F4F4;"));
        UbicarTwips(lbl_[i], 1850, 1050 + i * 1000, 2550, 760);
    }
    auto* b1 = BotónTáctil(this, sí, 0x00C07000, 0x00FFFFFF, 16);
    auto* b0 = BotónTáctil(this, no, 0x008080FF, 0x00FFFFFF, 16);
    UbicarTwips(b1, 300, 3200, 2000, 1300);
    UbicarTwips(b0, 2400, 3200, 2000, 1300);
    connect(b1, &telarin::Boton2014::Click, this, [this] { Cmd(1); });
    connect(b0, &telarin::Boton2014::Click, this, [this] { Cmd(0); });
    teclado_ = new Teclado(this);
    UbicarTwips(teclado_, 4500, 1100, 3525, 3495);
    connect(teclado_, &Teclado::Escribir, this, [this](const QString& n) { Escribir(n); });
    connect(teclado_, &Teclado::Borrar, this, [this] { Borrar(); });
}

// Resets all the entry state for one account. With a base of 21600 the value starts at 2160. The
// rate is selected and primerDígito_ is set, so the first digit replaces the proposed 10 percent
// instead of being appended to it.
void DiálogoImporteCuenta::Iniciar(const QString& idFactura, Decimal base) {
    idFactura_ = idFactura;
    base_ = base;
    objetivo_ = 0;
    primerDígito_ = true;
    porcentaje_ = Decimal::Leer(QStringLiteral("0.1")).value();
    valor_ = base_ * porcentaje_;
    if (propina_) valor_ = RedondearPar(valor_);
    resultado_.clear();
    MostrarEtiquetas(true, true);
}

QString DiálogoImporteCuenta::TextoPorcentaje() const { return lbl_[0]->text(); }
QString DiálogoImporteCuenta::TextoValor() const { return lbl_[1]->text(); }

void DiálogoImporteCuenta::MostrarEtiquetas(bool porcentaje, bool valor) {
    if (porcentaje) lbl_[0]->setText(Formato(porcentaje_, 11));
    if (valor) lbl_[1]->setText(Formato(valor_, 7));
}

// The first digit after a reset replaces the amount and later ones go through Añadir; when that
// returns nothing, the amount stays as it was. Typing a rate recomputes the value, but typing a
// value leaves the rate alone.
void DiálogoImporteCuenta::Escribir(const QString& d) {
    // Amounts here are typed in whole pesos or in cents, and rates in whole
    // percents: the decimal mark adds nothing.
    if (d.isEmpty() || !d.at(0).isDigit()) return;
    const Decimal dígito = Decimal::Leer(d).value_or(Decimal());
    // With a base of 21600, a first digit 8 makes the rate 8 / 100 = 0.08 and the value 1728.
    if (objetivo_ == 0) {
        if (primerDígito_)
            porcentaje_ = dígito / kCien;
        else if (const auto v = Añadir(porcentaje_ * kCien, d))
            porcentaje_ = *v / kCien;
        primerDígito_ = false;
        valor_ = base_ * porcentaje_;
        MostrarEtiquetas(true, true);
        return;
    }
    // The tip's value is typed in hundredths, so a first digit 5 means 0.05. The discount's branch
    // below takes the same digit as 5 whole units.
    if (propina_) {
        if (primerDígito_)
            valor_ = dígito / kCien;
        else if (const auto v = Añadir(valor_ * kCien, d))
            valor_ = *v / kCien;
        primerDígito_ = false;
        MostrarEtiquetas(true, true);
    } else {
        if (primerDígito_)
            valor_ = dígito;
        else if (const auto v = Añadir(valor_, d))
            valor_ = *v;
        primerDígito_ = false;
        MostrarEtiquetas(false, true);
    }
}

// Removes the last character of the selected amount, working on the same scale the digits were
// typed in.
void DiálogoImporteCuenta::Borrar() {
    if (objetivo_ == 0) {
        // A discount rate not yet typed over is cleared in one stroke. primerDígito_ stays set, so
        // the next digit still starts a new rate.
        if (!propina_ && primerDígito_) {
            porcentaje_ = Decimal();
            MostrarEtiquetas(true, false);
            return;
        }
        QString t = (porcentaje_ * kCien).Texto();
        t.chop(1);
        // A decimal mark left at the end goes as well: "12.5" becomes "12." and then "12", a rate
        // of 0.12. A single digit leaves nothing, or only a minus sign, and counts as zero.
        if (t.endsWith(u'.')) t.chop(1);
        if (t.isEmpty() || t == QLatin1String("-")) {
            porcentaje_ = Decimal();
            if (propina_) primerDígito_ = true;
        } else {
            porcentaje_ = Decimal::Leer(t).value_or(Decimal()) / kCien;
            primerDígito_ = false;
        }
        valor_ = base_ * porcentaje_;
        MostrarEtiquetas(true, true);
        return;
    }
    if (propina_) {
        QString t = (valor_ * kCien).Texto();
        t.chop(1);
        if (t.endsWith(u'.')) t.chop(1);
        if (t.isEmpty() || t == QLatin1String("-")) {
            valor_ = Decimal();
            primerDígito_ = true;
        } else {
            valor_ = Decimal::Leer(t).value_or(Decimal()) / kCien;
            primerDígito_ = false;
        }
        MostrarEtiquetas(true, true);
    } else {
        // A discount value still untouched is cleared whole; one being typed loses only its last
        // digit.
        if (primerDígito_)
            valor_ = Decimal();
        else
            valor_ = QuitarÚltimo(valor_);
        primerDígito_ = false;
        MostrarEtiquetas(false, true);
    }
}

// Any index other than 1 selects the rate. The tip zeroes the touched amount at once, whereas the
// discount keeps showing it until the next digit replaces it.
void DiálogoImporteCuenta::TocarEtiqueta(int índice) {
    objetivo_ = índice == 1 ? 1 : 0;
    if (propina_) {
        (objetivo_ == 0 ? porcentaje_ : valor_) = Decimal();
        MostrarEtiquetas(true, true);
    } else {
        primerDígito_ = true;
    }
}

// ---------------------------------------------------------------------------

SubPropina::SubPropina(QWidget* padre)
    : DiálogoImporteCuenta(true, QStringLiteral("PROPINA"), QStringLiteral("Desea  incluir la propina"),
                           QStringLiteral("SI"), QStringLiteral("NO"), padre) {}

// The results the dialog sets are "-1" for a cancellation or a failed write, "0" when the tip is
// declined, and otherwise the tip's value as text.
QString SubPropina::Abrir(const QString& idFactura, const QString& neto) {
    SubPropina f;
    f.Preparar(idFactura, neto);
    return f.Mostrar();
}

void SubPropina::Preparar(const QString& idFactura, const QString& neto) {
    Iniciar(idFactura, LeerBase(neto));
    // Has to follow Iniciar, which clears the result. Starting from "-1" means that only a
    // completed write can report anything else.
    resultado_ = QStringLiteral("-1");
}

// Declining is also a write: it stores a zero rate and value, which removes a tip saved earlier.
void SubPropina::Cmd(int índice) {
    if (índice == 0) {
        porcentaje_ = Decimal();
        valor_ = Decimal();
        MostrarEtiquetas(true, true);
    }
    try {
        auto c = comun::ConexiónCompartida();
        plataforma::EnTransacción(*c, [&] {
            const long long id = IdDeTexto(idFactura_);
            // Comes first in the transaction, so the account's state is checked and held before
            // anything is changed. The update and the reposting then succeed or fail together.
            BloquearCuentaAbierta(*c, id);
            c->Ejecutar(QStringLiteral("UPDATE Facturas SET Porcentaje = ?, ValorPropina = ? WHERE IdFactura = ?"),
                        {porcentaje_, valor_, id});
            // A numbered account (one with a deposit) owes its tip from now on.
            RecontabilizarFacturaPuntoVenta(*c, id);
        });
        // Set only after the transaction has returned, so a tip is never reported that wasn't
        // stored.
        resultado_ = índice == 0 ? QStringLiteral("0") : valor_.Texto();
    } catch (const plataforma::ErrorBaseDatos& e) {
        // Refused (paid or voided elsewhere) or not written: the caller reads a cancellation.
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, QStringLiteral("Propina"));
        resultado_ = QStringLiteral("-1");
    }
    Cerrar();
}

void SubPropina::Operación(int) {
    resultado_ = QStringLiteral("-1");
    Cerrar();
}

// Esc cancels; F10 closes without a choice, which the callers also read as a
// cancellation: nothing was written.
void SubPropina::Tecla(int código) {
    if (código == 27 || código == 121) {
        resultado_ = QStringLiteral("-1");
        Cerrar();
    }
}

// ---------------------------------------------------------------------------

SubDescuento::SubDescuento(QWidget* padre)
    : DiálogoImporteCuenta(false, QStringLiteral("DESCUENTO"), QStringLiteral("Valor del descuento"),
                           QStringLiteral("Grabar"), QStringLiteral("Cancelar"), padre) {}

// The answer is empty whether the discount was saved, cancelled or failed, so a caller has to read
// the account again to learn its discount.
QString SubDescuento::Abrir(const QString& idFactura) {
    SubDescuento f;
    if (!f.Preparar(idFactura)) return QString();
    f.Mostrar();
    return QString();
}

// The base: the account's gross value before discounts and taxes, plus its
// consumption tax, computed exactly from its lines.
bool SubDescuento::Preparar(const QString& idFactura) {
    // Cleared first so that a failed preparation leaves Cmd unable to write.
    cuentaVálida_ = false;
    Decimal base;
    try {
        auto c = comun::ConexiónCompartida();
        if (c->Consultar(QStringLiteral("SELECT 1 FROM Facturas WHERE IdFactura = ?"), {IdDeTexto(idFactura)}).Fin()) {
            plataforma::MsgBox(QStringLiteral("No existe la factura %1.").arg(idFactura), plataforma::Crítico,
                               QStringLiteral("Validar descuento"));
            return false;
        }
        plataforma::Registros r = c->Consultar(
            QStringLiteral("SELECT PrecioUnidad, Cantidad, ICO_Porcentaje FROM FacturasDetalles WHERE IdFactura = ?"),
            {IdDeTexto(idFactura)});
        for (; !r.Fin(); r.MoverSiguiente()) {
            const Decimal bruto = r.Campo(0).Decimal() * r.Campo(1).Decimal();
            // ICO_Porcentaje is used as a fraction, and null counts as no tax. Two units at 10000
            // with 0.08 add 20000 + 1600 = 21600. An account without lines gives a base of zero
            // and still opens.
            base += bruto + bruto * (r.Campo(2).EsNulo() ? Decimal() : r.Campo(2).Decimal());
        }
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje());
        return false;
    }
    Iniciar(idFactura, base);
    cuentaVálida_ = true;
    return true;
}

void SubDescuento::Cmd(int índice) {
    if (índice == 1 && cuentaVálida_) {
        const long long id = IdDeTexto(idFactura_);
        std::optional<Autorización> aut;
        // The authorisation is requested before the transaction begins, so the account isn't kept
        // locked while someone fills in that dialog. Without one, the method returns with this
        // dialog still open and the amount intact.
        if (VariableNúmero(QStringLiteral("swAut_Descuentos")) == 1) {
            aut = PedirAutorización();
            if (!aut) {
                plataforma::MsgBox(QStringLiteral("No selecciono información de autorización"), plataforma::Crítico,
                                   QStringLiteral("Validar autorización"));
                return;
            }
        }
        try {
            auto c = comun::ConexiónCompartida();
            plataforma::EnTransacción(*c, [&] {
                BloquearCuentaAbierta(*c, id);
                // The authorisation record shares the transaction with the discount, so neither is
                // stored without the other. A base of 21600 with a discount of 2160 is recorded as
                // 21600, 19440 and 2160.
                if (aut)
                    c->Ejecutar(QStringLiteral("INSERT INTO FacturasDescuentos (IdFactura, IdFactura_Global, ValorIniciar, "
                                               "ValorFinal, ValorDescuento, IdAutorizo, Observacion, IdUsuario) "
                                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                                {id, id, base_, base_ - valor_, valor_, aut->idAutorizo, aut->observación,
                                 UsuarioSesión()});
                // Only the amount is stored, not the rate, and it replaces any earlier global
                // discount instead of adding to it.
                c->Ejecutar(QStringLiteral("UPDATE Facturas SET DescuentoGlobal = ? WHERE IdFactura = ?"), {valor_, id});
                RecontabilizarFacturaPuntoVenta(*c, id);
            });
        } catch (const plataforma::ErrorBaseDatos& e) {
            plataforma::MsgBox(e.Mensaje());
        }
    }
    Cerrar();
}

// The title bar's button does nothing here; Esc and F10 close without writing.
void SubDescuento::Operación(int) {}
void SubDescuento::Tecla(int código) {
    if (código == 27 || código == 121) Cerrar();
}

}  // namespace vendora
