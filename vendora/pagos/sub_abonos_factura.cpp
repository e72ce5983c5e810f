/*
 * Asks for a payment form through a modal panel of six buttons and hands back the account id of
 * the one pressed, as text. TipoPago and Abrir build a dialog on the stack, call Preparar, show it
 * and read its answer once it has closed; they differ in the title alone. Preparar must come
 * before the showing, because it sets the answer that stands if no button is pressed.
 */
#include "vendora/pagos/sub_abonos_factura.h"

#include "baseria/formularios/llenar_formularios.h"
#include "baseria/formularios/modal.h"
#include "comun/variables.h"
#include "telarin/barras/barrt.h"
#include "telarin/botones/boton2014.h"

#include <QKeyEvent>
#include <QLabel>

namespace {
// Parallel to botones in the constructor: both are indexed by the button number, so index 2,
// "Tarjeta", answers "8". Reordering one table alone would make buttons answer the wrong account.
const char* const kResultados[6] = {"0", "3", "8", "7", "-1", "11"};
}

SubAbonosFactura::SubAbonosFactura(QWidget* padre) : SubFormulario(padre) {
    FijarTamañoTwips(9660, 4650);
    FijarFondo(QColor(0x40, 0x40, 0x40));
    CrearMarco();
    CrearBarrT(QString(), QStringLiteral("|0;|;|"), {baseria::IconoBarra::Salir});
    auto* título = new QLabel(QStringLiteral("Formas de pago"), this);
    título->setAlignment(Qt::AlignCenter);
    título->setStyleSheet(QStringLiteral("color: white; font-family: 'Liberation Sans'; font-size: 18pt;"));
    baseria::UbicarTwips(título, 120, 620, 9420, 500);
    // Caption, place (row, column) of each button by index.
    struct Botón {
        const char* caption;
        int fila, columna;
    } botones[6] = {{"Efectivo", 0, 0}, {"Transferencia", 0, 2}, {"Tarjeta", 0, 1},
                    {"Cortesía", 1, 0}, {"Crédito", 1, 1},       {"Vales", 1, 2}};
    for (int i = 0; i < 6; ++i) {
        auto* b = new telarin::Boton2014(this);
        b->setCaption(QString::fromUtf8(botones[i].caption));
        b->setButtonType(15);
        b->setColorScheme(2);
        b->setBackColor(i == 0 ? lustrin::ColorOle(0x008080FF) : lustrin::SistemaResaltado);
        b->setForeColor(lustrin::ColorOle(0x00FFFFFF));
        b->setForeOver(lustrin::ColorOle(0x00FFFFFF));
        b->setFontName(QStringLiteral("MS Sans Serif"));
        b->setFontSize(18);
        b->setFontBold(true);
        // A step of 3120 leaves 120 twips between buttons 3000 wide: index 2, in row 0 and column
        // 1, lands at 3360, 1260.
        baseria::UbicarTwips(b, 240 + botones[i].columna * 3120, 1260 + botones[i].fila * 1440, 3000, 1200);
        connect(b, &telarin::Boton2014::Click, this, [this, i] { ClickCmd(i); });
        Cmd[std::size_t(i)] = b;
    }
}

void SubAbonosFactura::Preparar(const QString& título) {
    BarrT->setTítulo(título);
    // Leaving the dialog answers "-2" whatever way it is left.
    resultado_ = QStringLiteral("-2");
    baseria::OrganizarSubFormulario(*this);
}

QString SubAbonosFactura::TipoPago() {
    SubAbonosFactura f;
    f.Preparar(QStringLiteral("Pagos"));
    baseria::MostrarModal(f);
    return f.Resultado();
}

QString SubAbonosFactura::Abrir() {
    SubAbonosFactura f;
    f.Preparar(QStringLiteral("Abonos"));
    baseria::MostrarModal(f);
    return f.Resultado();
}

void SubAbonosFactura::ClickCmd(int índice) {
    // An index outside the table leaves the "-2" set by Preparar, yet the dialog still closes.
    if (índice >= 0 && índice < 6) resultado_ = QString::fromLatin1(kResultados[índice]);
    done(1);
}

void SubAbonosFactura::Operación(int) {
    resultado_ = QStringLiteral("-2");
    done(0);
}

void SubAbonosFactura::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_F10) {
        resultado_ = QStringLiteral("-2");
        done(0);
        return;
    }
    SubFormulario::keyPressEvent(e);
}
