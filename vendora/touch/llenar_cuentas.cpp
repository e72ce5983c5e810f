/*
 * Paints the numbered account buttons from the open invoices in FacturasConsulta. LlenarCuentas
 * first puts the buttons in the free state, then reads which tables have an open invoice and hands
 * each number to ActualizarCuenta, which queries that account again and writes its tag, help text
 * and caption. The tag carries the invoice id, or "0" for a free account. When an account has no
 * open invoice, its field in listaCuentas decides between a free account and a vehicle.
 */
#include "vendora/touch/llenar_cuentas.h"

#include "comun/conexion_compartida.h"
#include "comun/funciones_standar.h"
#include "telarin/botones/boton2014.h"
#include "telarin/formato/numeros.h"
#include "vendora/touch/ajustes_touch.h"

#include <QVariant>

namespace vendora::touch {

namespace {
const QString CR = QStringLiteral("\r");

QString Pesos(plataforma::Decimal v, int decimales) { return telarin::TextoNúmero(v, decimales, u"$ "); }
}  // namespace

QString TagBoton(const telarin::Boton2014* b) { return b ? b->property("Tag").toString() : QString(); }
void FijarTagBoton(telarin::Boton2014* b, const QString& tag) {
    if (b) b->setProperty("Tag", tag);
}

void LlenarCuentas(BotonesCuentas& botones, const QString& listaCuentas) {
    for (int i = 0; i < botones.CantidadBotonesCuentas(); ++i) {
        telarin::Boton2014* b = botones.BotonCuenta(i);
        if (!b) continue;
        b->setCaption(QStringLiteral("C%1:$ 0").arg(i));
        FijarTagBoton(b, QStringLiteral("0"));
    }
    try {
        plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
            QStringLiteral("SELECT IdMesa FROM FacturasConsulta WHERE SWRegistrar = 0 AND NetoFactura > 0 ORDER BY IdMesa"));
        for (; !r.Fin(); r.MoverSiguiente()) {
            // The "0" in front gives an empty text a number to read: "" becomes "0" and is
            // skipped, while "5" becomes "05" and still reads as 5. Account 0 therefore keeps the
            // free state set above.
            const long long n = EnteroInicial(QStringLiteral("0") + r.Campo(0).Texto());
            if (n > 0) ActualizarCuenta(botones, QString::number(n), listaCuentas);
        }
    } catch (const std::exception&) {
    }
}

void ActualizarCuenta(BotonesCuentas& botones, const QString& cuenta, const QString& listaCuentas) {
    const long long n = EnteroInicial(cuenta);
    // Only the plain form of a number passes: "7" does, "07" and "7a" do not, because the number
    // written back differs from the text. The range check keeps n a valid index for BotonCuenta.
    if (QString::number(n) != cuenta.trimmed() || n < 0 || n >= botones.CantidadBotonesCuentas()) return;
    telarin::Boton2014* b = botones.BotonCuenta(int(n));
    if (!b) return;
    try {
        auto c = comun::ConexiónCompartida();
        plataforma::Registros r = c->Consultar(
            QStringLiteral("SELECT NetoFactura, IdFactura, IdDespachado, Observaciones, NombreCliente FROM FacturasConsulta "
                           "WHERE SWRegistrar = 0 AND IdMesa = ? AND NetoFactura > 0"),
            {plataforma::Valor(n)});
        const plataforma::Decimal neto = r.Fin() ? plataforma::Decimal() : r.Campo(0).Decimal();
        // With no row, neto is a default Decimal, which must not count as above 0 for the account
        // to fall through to listaCuentas below.
        if (neto > plataforma::Decimal(0)) {
            QString mesero;
            // Both queries run before the button is written, so a query that throws leaves the
            // button as it was.
            plataforma::Registros e = c->Consultar(QStringLiteral("SELECT NombreEmpleado FROM Empleados WHERE IdEmpleado = ?"),
                                                   {r.Campo(2)});
            mesero = e.Fin() || e.Campo(0).EsNulo() ? QStringLiteral("0") : e.Campo(0).Texto();
            FijarTagBoton(b, r.Campo(1).Texto());
            b->setTextoAyuda(QStringLiteral("Cliente:") + r.Campo(4).Texto() + CR + QStringLiteral("Mesero:") + mesero + CR +
                             QStringLiteral("Valor:") + Pesos(neto, 1) + CR);
            // The account's label, or its number as a free account shows it when
            // the sale has no label, so that the caption never opens with ":".
            QString etiqueta = r.Campo(3).EsNulo() ? QString() : r.Campo(3).Texto().trimmed();
            if (etiqueta.isEmpty()) etiqueta = QStringLiteral("C%1").arg(n);
            b->setCaption(etiqueta + QStringLiteral(":") + Pesos(neto, 0));
            return;
        }
    } catch (const std::exception&) {
        return;
    }
    const QString campo = comun::Campo_MT(listaCuentas, int(n), QStringLiteral("|"));
    // An account the list has no field for ("-1") is a free account as well.
    if (campo == QLatin1String("0") || campo == QLatin1String("-1")) {
        FijarTagBoton(b, QStringLiteral("0"));
        b->setCaption(QStringLiteral("C%1:").arg(n) + Pesos(plataforma::Decimal(0), 0));
        b->setTextoAyuda(QString());
    } else {
        // The field is split again by ";": part 1 is the plate, used as the caption too, and part
        // 2 the mechanic.
        const QString placa = comun::Campo_MT(campo, 1, QStringLiteral(";"));
        b->setTextoAyuda(QStringLiteral("Placa:") + placa + CR + QStringLiteral("Mecánico:") +
                         comun::Campo_MT(campo, 2, QStringLiteral(";")));
        b->setCaption(placa);
    }
}

}  // namespace vendora::touch
