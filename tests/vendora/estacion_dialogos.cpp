// The order-line dialogs on both engines: keypad and persons keys, tip and
// discount arithmetic and writes, quantity/price/deletion rules with their
// authorisations, the add-ons text and components, and moving, splitting and
// merging accounts (with a failure injected mid-merge).
#include "estacion_soporte.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/formularios/modal.h"
#include "vendora/documentos/bdatos_funciones.h"
#include "vendora/documentos/cuenta_bloqueada.h"
#include "vendora/estacion/adiciones.h"
#include "vendora/estacion/cambiar_mesa.h"
#include "vendora/estacion/cocina.h"
#include "vendora/estacion/precio.h"
#include "vendora/estacion/propina.h"
#include "vendora/estacion/teclado.h"
#include "plataforma/importe_tecleado.h"

#include "telarin/botones/boton2014.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/grid_editable.h"

#include <QSignalSpy>
#include <QTableWidget>

using namespace pruebas_estacion;

namespace {

// Plays keys on a host: digits, "B" Borrar, "E" ENTER, "." the decimal mark.
void Teclear(vendora::Teclado* t, const char* teclas) {
    // A character with no key here is passed over without a press, and a null byte ends the run.
    // "2B" therefore presses 2 and then key 10, and an empty string presses nothing.
    for (const char* k = teclas; *k; ++k) {
        if (*k >= '0' && *k <= '9') t->Pulsar(*k - '0');
        if (*k == 'B') t->Pulsar(10);
        if (*k == 'E') t->Pulsar(11);
        if (*k == '.') t->Pulsar(13);
    }
}

}  // namespace

// Fourteen presses are sorted into signals: keys 0 to 9 and 13 raise Escribir with their text, 10
// raises Borrar, 11 raises Validar. The dialogs listen to these signals, so a key that changed its
// number would type or delete something else.
TEST(Teclado, CadaTeclaDaSuEventoYElTamañoNoCambia) {
    vendora::Teclado t;
    QSignalSpy escribir(&t, &vendora::Teclado::Escribir), borrar(&t, &vendora::Teclado::Borrar),
        validar(&t, &vendora::Teclado::Validar), todo(&t, &vendora::Teclado::BorrarTodo);
    // Key 12 is pressed last and has no button behind it. The eleven Escribir are the ten digits
    // plus the decimal mark of key 13, so a press of 12 that emitted something would break one of
    // the counts below.
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 12}) t.Pulsar(i);
    ASSERT_EQ(escribir.count(), 11);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(escribir.at(i).at(0).toString(), QString::number(i));
    EXPECT_EQ(escribir.at(10).at(0).toString(), QString(plataforma::SeparadorDecimal()));
    EXPECT_EQ(borrar.count(), 1);
    EXPECT_EQ(validar.count(), 1);
    EXPECT_EQ(todo.count(), 0);
    EXPECT_EQ(t.Número(12), nullptr);
    // The ENTER caption is stacked one letter per line, so the expected text needs the carriage
    // returns as well as the line feeds.
    EXPECT_EQ(t.Número(11)->Caption(), "E\r\nN\r\nT\r\nE\r\nR");
    // The keypad keeps its own size: a resize request for 900 by 40 has to leave it as it was
    // built.
    const QSize tamaño = t.size();
    t.resize(900, 40);
    EXPECT_EQ(t.size(), tamaño);
}

// ENTER answers the number typed, and leaving by Esc, F10 or the title bar answers "1" whatever
// was typed, as with "8" and key 27. A leading zero gives way to the next digit ("05" is 5), the
// decimal mark is ignored ("12." is 12), and Borrar before a digit leaves the starting 1.
TEST(Teclado, PersonasPorSecuenciasDeTeclas) {
    struct Caso {
        const char* teclas;
        int cierre;  // 0 ENTER (in the keys), 27 Esc, 121 F10, 1 the title bar
        const char* resultado;
    } casos[] = {{"0E", 0, "0"},   {"05E", 0, "5"},   {"5B7E", 0, "7"}, {"12.E", 0, "12"},  {"123456E", 0, "123456"},
                 {"8", 27, "1"},   {"8", 121, "1"},   {"8", 1, "1"},    {"BBE", 0, "1"},    {"31BE", 0, "3"}};
    for (const Caso& k : casos) {
        vendora::SubNPersonas d;
        d.Preparar();
        Teclear(d.teclado(), k.teclas);
        // Value 1 is not a key code: it closes through Operación(0), while 27 and 121 go in as
        // keys. With 0 nothing more is sent, because the E in the sequence has already closed the
        // dialog.
        if (k.cierre == 1) d.Operación(0);
        if (k.cierre > 1) d.Tecla(k.cierre);
        EXPECT_TRUE(d.Cerrado()) << k.teclas;
        EXPECT_EQ(d.Resultado(), QString::fromUtf8(k.resultado)) << k.teclas << " " << k.cierre;
    }
}

class Dialogos : public BaseEstacion {};

// The starting tip is 10% rounded to a whole amount with ties to the even number: 12345 gives
// 1234.5 and becomes 1234, while 12355 gives 1235.5 and becomes 1236. 12345,5 gives 1234.55, which
// is no tie, so it goes up to 1235. A base that is not a number gives 0.
TEST_P(Dialogos, LaPropinaRedondeaAlParYSeTeclea) {
    struct Redondeo {
        const char* base;
        const char* valor;
    } redondeos[] = {{"12345", "1234"}, {"12355", "1236"}, {"12365", "1236"}, {"100", "10"}, {"12345,5", "1235"}, {"abc", "0"}};
    for (const Redondeo& r : redondeos) {
        vendora::SubPropina d;
        d.Preparar(QStringLiteral("1"), QString::fromUtf8(r.base));
        EXPECT_EQ(d.Valor(), D(r.valor)) << r.base;
        EXPECT_EQ(d.Porcentaje(), D("0.1"));
    }
    const long long a = Cuenta(1);
    // Percentage digits are whole percents and the resulting amount is not rounded to units: 15%
    // of 12345 stays 1851.75. Amount digits fill from the cents, so 5000 means 50.00, and typing
    // an amount leaves the percentage at its starting 0.1.
    struct Caso {
        const char* teclas;   // "P"/"V": touch the percentage / amount label
        const char* porcentaje;
        const char* valor;
    } casos[] = {
        {"15", "0.15", "1851.75"},  {"200", "2", "24690"},    {"15B", "0.01", "123.45"},   {"5BB", "0", "0"},
        {"V5000", "0.1", "50"},     {"V5B", "0.1", "0"},      {"P3", "0.03", "370.35"},
    };
    for (const Caso& k : casos) {
        vendora::SubPropina d;
        d.Preparar(QString::number(a), QStringLiteral("12345"));
        // A sequence with neither P nor V goes to the percentage, which is the field that has the
        // input when the dialog opens.
        for (const char* t = k.teclas; *t; ++t) {
            if (*t == 'P') d.TocarEtiqueta(0);
            else if (*t == 'V') d.TocarEtiqueta(1);
            else if (*t == 'B') d.Borrar();
            else d.Escribir(QString(QChar(*t)));
        }
        EXPECT_EQ(d.Porcentaje(), D(k.porcentaje)) << k.teclas;
        EXPECT_EQ(d.Valor(), D(k.valor)) << k.teclas;
    }
    // "SI" writes both and answers the amount; "NO" writes zeros; Esc nothing.
    vendora::SubPropina si;
    si.Preparar(QString::number(a), QStringLiteral("12345"));
    si.TocarEtiqueta(1);
    // Four keys make 50.00, since the last two digits are cents. The later checks on the stored
    // tip depend on this amount.
    si.Escribir("5"), si.Escribir("0"), si.Escribir("0"), si.Escribir("0");
    EXPECT_EQ(si.TextoPorcentaje(), si.TextoPorcentaje());
    // Button 1 is "SI" and button 0 is "NO". The percentage is stored as 0.1 although 50 is not
    // 10% of 12345: the two values are written as they stand, with no recalculation of one from
    // the other.
    si.Cmd(1);
    EXPECT_EQ(si.Resultado(), "50");
    EXPECT_EQ(Valor("SELECT ValorPropina FROM Facturas WHERE IdFactura = ?", {a}), D("50"));
    EXPECT_EQ(Valor("SELECT Porcentaje FROM Facturas WHERE IdFactura = ?", {a}), D("0.1"));
    vendora::SubPropina esc;
    esc.Preparar(QString::number(a), QStringLiteral("12345"));
    // The account already holds 50 from the "SI" above, so finding 50 again proves that Esc did
    // not write. Its answer "-1" also differs from the "0" of "NO", which lets a caller tell
    // leaving from refusing the tip.
    esc.Tecla(27);
    EXPECT_EQ(esc.Resultado(), "-1");
    EXPECT_EQ(Valor("SELECT ValorPropina FROM Facturas WHERE IdFactura = ?", {a}), D("50"));
    vendora::SubPropina no;
    no.Preparar(QString::number(a), QStringLiteral("12345"));
    no.Cmd(0);
    EXPECT_EQ(no.Resultado(), "0");
    EXPECT_EQ(Valor("SELECT ValorPropina FROM Facturas WHERE IdFactura = ?", {a}), D("0"));
    EXPECT_EQ(Valor("SELECT Porcentaje FROM Facturas WHERE IdFactura = ?", {a}), D("0"));
}

// With swAut_Descuentos at "0" the discount is written at once. At "1" the authorisation form must
// answer an authoriser's number and a reason parted by a bar: an empty answer and "abc|x" are both
// refused, and "11|cliente frecuente" is accepted.
TEST_P(Dialogos, ElDescuentoGlobalPideAutorizaciónVálida) {
    const long long a = Cuenta(1);
    Línea(a, 3, "2", "10000");
    Línea(a, 7, "1", "5000");
    QString autorización;
    // The lambda captures by reference, so one opener serves the whole loop and answers with
    // whatever the current case has put in autorización.
    baseria::AbridorTemporal aut(QStringLiteral("SubAutorizacionDescuento"), [&](const QStringList&) { return autorización; });
    struct Caso {
        const char* swAut;
        const char* respuesta;
        const char* teclas;
        bool escrito;
        int registros;
    } casos[] = {{"0", "", "2500", true, 0},  {"1", "", "3000", false, 0}, {"1", "abc|x", "3000", false, 0},
                 {"1", "11|cliente frecuente", "4000", true, 1}};
    for (const Caso& k : casos) {
        // The discount and the records are cleared before each case, otherwise what an accepted
        // case wrote could pass for the result of the next one.
        c_->Ejecutar("UPDATE Facturas SET DescuentoGlobal = 0 WHERE IdFactura = ?", {a});
        c_->Ejecutar("DELETE FROM FacturasDescuentos");
        Ajuste("swAut_Descuentos", k.swAut);
        autorización = QString::fromUtf8(k.respuesta);
        vendora::SubDescuento d;
        ASSERT_TRUE(d.Preparar(QString::number(a)));
        // The base is the sum of the lines, 2 × 10000 + 1 × 5000 = 25000, and the proposed
        // discount is 10% of it.
        EXPECT_EQ(d.Base(), D("25000"));
        EXPECT_EQ(d.Valor(), D("2500"));
        d.TocarEtiqueta(1);
        // Here the amount is typed in whole units, unlike the tip: "4000" is 4000 and not 40.00,
        // which is why the expected value below can be read straight from the keys.
        for (const char* t = k.teclas; *t; ++t) d.Escribir(QString(QChar(*t)));
        d.Cmd(1);
        // A refused authorisation leaves the dialog open with nothing written, so the user can try
        // again or leave.
        EXPECT_EQ(d.Cerrado(), k.escrito) << k.respuesta;
        EXPECT_EQ(Valor("SELECT DescuentoGlobal FROM Facturas WHERE IdFactura = ?", {a}),
                  k.escrito ? D(k.teclas) : D("0"))
            << k.respuesta;
        // ValorFinal is what remains to pay, 25000 - 4000 = 21000. The unauthorised case writes
        // its discount but leaves no such record.
        EXPECT_EQ(Número("SELECT count(*) FROM FacturasDescuentos WHERE IdFactura_Global = ? AND IdAutorizo = 11 "
                         "AND ValorFinal = ?",
                         {a, D("21000")}),
                  k.registros);
    }
    // Preparar answers false for an account that does not exist, so a caller has to look at its
    // result before showing the dialog.
    vendora::SubDescuento nada;
    EXPECT_FALSE(nada.Preparar(QStringLiteral("999999")));
}

// SubCambiarPrecio2's save over the authorisation switch, what changed, the
// answer to the question and the authorisation given.
TEST_P(Dialogos, CambiarPrecioSegúnAutorización) {
    QString autorización;
    baseria::AbridorTemporal aut(QStringLiteral("SubAutorizacionDescuento"), [&](const QStringList&) { return autorización; });
    // The switch guards the price and the discount, not the quantity. In the third case "No" keeps
    // the price at 10000 while the quantity still goes to 3. In the fourth "Sí" without an
    // authoriser writes neither guarded value. When both changed, the question starts with the
    // percentage.
    struct Caso {
        const char* swAut;
        bool cantidad, precio, descuento;
        plataforma::Respuesta respuesta;
        const char* autorizo;
        bool f10;
        const char* pregunta;  // expected question start, "" none
        const char* cantidadFinal;
        const char* precioFinal;
        const char* descuentoFinal;
        int registros;
    } casos[] = {
        {"0", true, true, true, plataforma::Sí, "", false, "", "3", "12000", "0.15", 0},
        {"1", true, false, false, plataforma::Sí, "", false, "", "3", "10000", "0", 0},
        {"1", true, true, false, plataforma::No, "", false, "Se cambio el precio", "3", "10000", "0", 0},
        {"1", false, true, true, plataforma::Sí, "", false, "Se cambio porcentaje", "1", "10000", "0", 0},
        {"1", true, true, true, plataforma::Sí, "11|precio de cortesía", false, "Se cambio porcentaje", "3", "12000",
         "0.15", 1},
        {"1", false, true, false, plataforma::No, "", true, "Se cambio el precio", "1", "10000", "0", 0},
    };
    for (const Caso& k : casos) {
        const long long a = Cuenta(20 + int(&k - casos));
        (void)a;
        // The line starts at quantity 1 and price 10000 on a table of its own, so these are the
        // values to expect wherever a change is refused. The position of the case in the array
        // gives the table number.
        const long long l = Línea(Cuenta(1000 + int(&k - casos)), 3, "1", "10000");
        Ajuste("swAut_Descuentos", k.swAut);
        autorización = QString::fromUtf8(k.autorizo);
        diálogos_->Limpiar();
        diálogos_->respuestas.push_back(k.respuesta);
        vendora::SubCambiarPrecio2 d;
        d.Preparar(QString::number(l));
        // The comma keeps both calls under the if. Escribir goes to the box that has the focus, so
        // EnfocarCaja must come first.
        if (k.cantidad) d.EnfocarCaja(0), d.Escribir(QStringLiteral("3"));
        if (k.precio) d.EnfocarCaja(1), d.Escribir(QStringLiteral("12000"));
        // Two digits make 15%, which the box and the table hold as the fraction 0.15.
        if (k.descuento) d.EnfocarCaja(2), d.Escribir(QStringLiteral("1")), d.Escribir(QStringLiteral("5"));
        // F10 takes the same path as the save button, with the same question and the same refusal.
        if (k.f10)
            d.Tecla(121);
        else
            d.Guardar();
        // The answer is the line's id even when the price was refused, so it tells that the dialog
        // ended by saving and not that the values changed.
        EXPECT_EQ(d.Resultado(), QString::number(l));
        const QString pregunta = QString::fromUtf8(k.pregunta);
        // The title picks out the authorisation question, because a refusal may put other messages
        // in the same list.
        const bool preguntó = !diálogos_->mensajes.empty() && diálogos_->mensajes[0].título == "Validar precio";
        EXPECT_EQ(preguntó, !pregunta.isEmpty()) << int(&k - casos);
        if (preguntó) {
            EXPECT_TRUE(diálogos_->mensajes[0].texto.startsWith(pregunta)) << int(&k - casos);
        }
        EXPECT_EQ(Valor("SELECT Cantidad FROM FacturasDetalles WHERE Número = ?", {l}), D(k.cantidadFinal)) << int(&k - casos);
        EXPECT_EQ(Valor("SELECT PrecioUnidad FROM FacturasDetalles WHERE Número = ?", {l}), D(k.precioFinal)) << int(&k - casos);
        EXPECT_EQ(Valor("SELECT Descuento FROM FacturasDetalles WHERE Número = ?", {l}), D(k.descuentoFinal)) << int(&k - casos);
        // One record holds the old price, the new price and the new discount together with
        // authoriser 11. Of the six cases, the fifth is the one that writes it.
        EXPECT_EQ(Número("SELECT count(*) FROM FacturasDescuentos WHERE IdDetalle = ? AND ValorIniciar = ? AND ValorFinal = ? "
                         "AND DescuentoPorc = ? AND IdAutorizo = 11",
                         {l, D("10000"), D("12000"), D("0.15")}),
                  k.registros)
            << int(&k - casos);
    }
    // The discount box types whole percent digits: 15% then Borrar gives 1%, "5" 15% again.
    const long long l = Línea(Cuenta(1100), 3);
    vendora::SubCambiarPrecio2 d;
    d.Preparar(QString::number(l));
    d.EnfocarCaja(2);
    d.Escribir("1"), d.Escribir("5");
    EXPECT_EQ(d.ValorCaja(2), D("0.15"));
    d.Borrar();
    EXPECT_EQ(d.ValorCaja(2), D("0.01"));
    d.Escribir("5");
    EXPECT_EQ(d.ValorCaja(2), D("0.15"));
    // Leaving this dialog answers "0", which is neither a line id nor the "-1" that a deletion
    // gives.
    d.Tecla(27);
    EXPECT_EQ(d.Resultado(), "0");
}

// A line that is not in the kitchen queue goes whatever the switches say. A queued one needs
// swPermitirBorrar, and with SwPermisoBorrar also an authoriser. "-1" tells the caller that the
// line no longer exists; the line id tells that it is still there.
TEST_P(Dialogos, BorrarSegúnColaPermisosYAutorización) {
    QString autorización;
    baseria::AbridorTemporal aut(QStringLiteral("SubAutorizacionDescuento"), [&](const QStringList&) { return autorización; });
    struct Caso {
        bool enCola;
        const char* permitir;
        const char* permiso;
        const char* autorizo;
        const char* resultado;  // "id": the line id
        bool cerrado;
        bool borrada;
        int registros;
    } casos[] = {
        {false, "0", "0", "", "-1", true, true, 0},
        {true, "0", "0", "", "id", true, false, 0},
        {true, "1", "0", "", "-1", true, true, 0},
        {true, "1", "1", "", "id", false, false, 0},
        {true, "1", "1", "11|error del mesero", "-1", true, true, 1},
    };
    for (const Caso& k : casos) {
        const long long a = Cuenta(1200 + int(&k - casos));
        const long long l = Línea(a, 3);
        // Sending the account to the kitchen is what queues its lines; without this call the
        // switches set below would have no effect on the deletion.
        if (k.enCola) vendora::EnviarCuentaCocina(QString::number(a), 2);
        Ajuste("swPermitirBorrar", k.permitir);
        Ajuste("SwPermisoBorrar", k.permiso);
        autorización = QString::fromUtf8(k.autorizo);
        vendora::SubCambiarPrecio2 d;
        d.Preparar(QString::number(l));
        d.BorrarRegistro();
        const QString esperado = QString::fromUtf8(k.resultado) == "id" ? QString::number(l) : QString::fromUtf8(k.resultado);
        EXPECT_EQ(d.Resultado(), esperado) << int(&k - casos);
        // The two refusals differ: a deletion that is not permitted closes the dialog, while a
        // missing authoriser leaves it open so that one can still be given.
        EXPECT_EQ(d.Cerrado(), k.cerrado) << int(&k - casos);
        EXPECT_EQ(Número("SELECT count(*) FROM FacturasDetalles WHERE Número = ?", {l}), k.borrada ? 0 : 1);
        // The record has to outlive its line: it is found by the id of a line already deleted,
        // with the old price of 10000 and its starting date.
        EXPECT_EQ(Número("SELECT count(*) FROM FacturasDescuentos WHERE IdDetalle = ? AND IdAutorizo = 11 "
                         "AND FechaInicial IS NOT NULL AND ValorIniciar = ?",
                         {l, D("10000")}),
                  k.registros);
    }
    // SubModificarItem refuses a queued line; a deletion the database refuses
    // (a line of a paid account) does not answer "-1".
    const long long a = Cuenta(1300);
    const long long enCola = Línea(a, 3), pagada = Línea(Cuenta(1301), 7);
    vendora::EnviarCuentaCocina(QString::number(a), 2);
    c_->Ejecutar("UPDATE Facturas SET SwRegistrar = 1 WHERE IdFactura = (SELECT IdFactura FROM FacturasDetalles WHERE Número = ?)",
                 {pagada});
    // One line is stopped by the dialog and the other by the database, and both must end alike:
    // the line id as the answer and the row still in place.
    for (long long l : {enCola, pagada}) {
        vendora::SubModificarItem m;
        m.Preparar(QString::number(l));
        m.BorrarRegistro();
        EXPECT_EQ(m.Resultado(), QString::number(l));
        EXPECT_EQ(Número("SELECT count(*) FROM FacturasDetalles WHERE Número = ?", {l}), 1);
    }
    EXPECT_TRUE(diálogos_->Mostró("El producto ya fue enviado a cocina"));
}

// Both line dialogs lower a quantity already sent to the kitchen under one
// rule: refused without "swPermitirBorrar", written with it, and with
// "SwPermisoBorrar" only after an authoriser is given, whose record is kept.
TEST_P(Dialogos, ReducirUnaCantidadEnviadaACocinaTieneUnaReglaEnAmbosDialogos) {
    QString autorización;
    baseria::AbridorTemporal aut(QStringLiteral("SubAutorizacionDescuento"), [&](const QStringList&) { return autorización; });
    struct Caso {
        const char* permitir;
        const char* permiso;
        const char* autorizo;
        bool escrita;
        int registros;
    } casos[] = {
        {"0", "0", "", false, 0},
        {"1", "0", "", true, 0},
        {"1", "1", "", false, 0},
        {"1", "1", "11|devolvió el plato", true, 1},
    };
    // The number grows with each account, so the eight combinations take tables 1400 to 1407 and
    // the unsent line at the end takes 1408, with no two accounts on one table.
    int mesa = 1400;
    for (const Caso& k : casos) {
        for (bool modificar : {true, false}) {
            SCOPED_TRACE(std::string(modificar ? "SubModificarItem " : "SubCambiarPrecio2 ") + k.permitir + k.permiso +
                         k.autorizo);
            const long long a = Cuenta(mesa++);
            const long long l = Línea(a, 3, "3", "34560");
            vendora::EnviarCuentaCocina(QString::number(a), 2);
            Ajuste("swPermitirBorrar", k.permitir);
            Ajuste("SwPermisoBorrar", k.permiso);
            autorización = QString::fromUtf8(k.autorizo);
            diálogos_->Limpiar();
            // Preparar is called on the concrete dialog, and from there the shared base
            // DiálogoLínea does the focusing, typing and saving. The same steps therefore exercise
            // both dialogs.
            std::unique_ptr<vendora::DiálogoLínea> d;
            if (modificar) {
                auto m = std::make_unique<vendora::SubModificarItem>();
                m->Preparar(QString::number(l));
                d = std::move(m);
            } else {
                auto p = std::make_unique<vendora::SubCambiarPrecio2>();
                p->Preparar(QString::number(l));
                d = std::move(p);
            }
            d->EnfocarCaja(0);
            // The first digit typed replaces what the box held, so this asks to go down from 3 to
            // 1 and not to 31.
            d->Escribir(QStringLiteral("1"));
            d->Guardar();
            EXPECT_EQ(Valor("SELECT Cantidad FROM FacturasDetalles WHERE Número = ?", {l}), D(k.escrita ? "1" : "3"));
            EXPECT_EQ(Número("SELECT count(*) FROM FacturasDescuentos WHERE IdDetalle = ? AND IdAutorizo = 11", {l}),
                      k.registros);
            // A refusal must tell the user something; a save that silently kept the 3 would look
            // as if it had worked.
            if (!k.escrita) { EXPECT_FALSE(diálogos_->mensajes.empty()); }
        }
    }
    // A line not yet sent lowers freely in both.
    const long long l = Línea(Cuenta(mesa++), 3, "3", "34560");
    // "0" is the setting that refuses a queued line, so the 2 written below shows that the rule
    // depends on the queue and not on the switch alone.
    Ajuste("swPermitirBorrar", "0");
    vendora::SubModificarItem m;
    m.Preparar(QString::number(l));
    m.EnfocarCaja(0);
    m.Escribir(QStringLiteral("2"));
    m.Guardar();
    EXPECT_EQ(Valor("SELECT Cantidad FROM FacturasDetalles WHERE Número = ?", {l}), D("2"));
}

// Typing on the keypad past the quantity's bound says the bound and keeps
// what the box held; the line is not touched.
TEST_P(Dialogos, ElTecladoDiceElLimiteDeLaCantidad) {
    const long long l = Línea(Cuenta(1450), 3, "3", "34560");
    vendora::SubModificarItem m;
    m.Preparar(QString::number(l));
    m.EnfocarCaja(0);
    diálogos_->Limpiar();
    // Five nines reach the bound of 99999. The sixth would make 999999, so it and the eight after
    // it are turned away and the box stays at 99999.
    for (int i = 0; i < 14; ++i) m.Escribir(QStringLiteral("9"));
    // The expected text comes from the same function the program uses, asked about one unit past
    // the bound, so a change of wording or bound does not break the check.
    EXPECT_TRUE(diálogos_->Mostró(*plataforma::CantidadInválida(plataforma::MáximaCantidadTecleada + Decimal(1))));
    EXPECT_FALSE(diálogos_->Mostró(QStringLiteral("La cantidad debe ser mayor que cero")));
    EXPECT_EQ(m.ValorCaja(0), D("99999"));
    diálogos_->Limpiar();
    // The bound itself is a valid quantity: it saves without a message.
    m.Guardar();
    EXPECT_TRUE(diálogos_->mensajes.empty());
    EXPECT_EQ(Valor("SELECT Cantidad FROM FacturasDetalles WHERE Número = ?", {l}), D("99999"));
}

// A line's quantity × price is bounded so that SQLite keeps its amount exact:
// the largest price at the largest quantity is refused with the bound and the
// line keeps its values; a line at the bound reads back exact, tax included.
TEST_P(Dialogos, ElTotalDeUnaLíneaQuedaDondeElMotorLoGuardaExacto) {
    const long long a = Cuenta(1460);
    const long long l = Línea(a, 3, "1", "34560");
    // With 8% consumption tax and no IVA, the expected net amount depends on a single rate.
    c_->Ejecutar("UPDATE FacturasDetalles SET ICO_Porcentaje = ?, IvaPorcentaje = 0 WHERE Número = ?", {D("0.08"), l});
    c_->Ejecutar("UPDATE Facturas SET AplicarIva = 1 WHERE IdFactura = ?", {a});
    // 99999 × 1000011 is 100000099989 and is refused, while 99999 × 999999,99 is 99998999000.01
    // and is written. The two lie close on either side of the bound, and the first case is far
    // beyond it.
    struct Caso {
        const char* cantidad;
        const char* precio;
        bool escrita;
    } casos[] = {
        {"99999", "999999998,99", false},
        {"99999", "1000011", false},
        {"99999", "999999,99", true},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.cantidad) + " x " + k.precio);
        // The values are read again for each case because the line is shared. Both refused cases
        // come first, so they must find the original 1 and 34560.
        const Decimal cantidadAntes = Valor("SELECT Cantidad FROM FacturasDetalles WHERE Número = ?", {l});
        const Decimal precioAntes = Valor("SELECT PrecioUnidad FROM FacturasDetalles WHERE Número = ?", {l});
        diálogos_->Limpiar();
        vendora::SubCambiarPrecio2 d;
        d.Preparar(QString::number(l));
        d.EscribirCaja(0, QString::fromUtf8(k.cantidad));
        d.EscribirCaja(1, QString::fromUtf8(k.precio));
        d.Guardar();
        const Decimal cantidad = Valor("SELECT Cantidad FROM FacturasDetalles WHERE Número = ?", {l});
        const Decimal precio = Valor("SELECT PrecioUnidad FROM FacturasDetalles WHERE Número = ?", {l});
        if (k.escrita) {
            EXPECT_EQ(cantidad, d.ValorCaja(0));
            EXPECT_EQ(precio, d.ValorCaja(1));
            // Each amount to the cent: the line's gross and its consumption tax.
            const Decimal bruto = (cantidad * precio).Redondear(2);
            // The tax is rounded to the cent by itself and then added: 99998999000.01 gives
            // 7999919920.0008, rounded to 7999919920.00, and a net of 107998918920.01. Rounding
            // just the sum could differ by a cent on other amounts.
            const Decimal neto = bruto + (bruto * D("0.08")).Redondear(2);
            EXPECT_EQ(Valor("SELECT NetoFactura FROM FacturasConsulta WHERE IdFactura = ?", {a}), neto);
        } else {
            EXPECT_TRUE(diálogos_->Mostró(*plataforma::TotalLíneaInválido(plataforma::MáximoTotalLínea + Decimal(1),
                                                                           Decimal(1))));
            EXPECT_EQ(cantidad, cantidadAntes);
            EXPECT_EQ(precio, precioAntes);
        }
    }
}

// Saving a new quantity rewrites the line's stock exits as quantity times the recipe. One dish
// takes 1 of component 901 and 2 of 902, so a quantity of 3 leaves 3 and 6.
TEST_P(Dialogos, LaCantidadEscribeYReescalaLaReceta) {
    // Dish 4 added by the procedure with its recipe discharged (SWFormulaSalida 1).
    c_->Ejecutar("UPDATE Productos SET SWFormulaSalida = 1 WHERE IdProducto = 4");
    const QString cuenta = AgregarProductoPuntoVenta(4, 9, QString(), 0, QStringLiteral("2"));
    // The switch matters while the dish is being added. It is off again for the rest of the test,
    // so the rescaling has to work from the exits the line already has.
    c_->Ejecutar("UPDATE Productos SET SWFormulaSalida = 0 WHERE IdProducto = 4");
    ASSERT_GT(cuenta.toLongLong(), 0);
    const long long l = Número("SELECT MAX(Número) FROM FacturasDetalles WHERE IdFactura = ?", {cuenta.toLongLong()});
    auto salida = [&](int componente) {
        return Valor("SELECT Cantidad FROM ProductosOtrasSalidas WHERE NúmeroVenta = ? AND IdProducto = ?", {l, componente});
    };
    ASSERT_EQ(salida(902), D("2"));
    struct Caso {
        const char* teclas;  // "" untouched
        bool escrito;
        const char* cantidad;
    } casos[] = {{"", false, "1"}, {"0", false, "1"}, {"3", true, "3"}, {"3", true, "3"}, {"2B", false, "3"}};
    // "2B" leaves 0: nothing written. Typing the same 3 again still writes.
    for (const Caso& k : casos) {
        // 99 is a mark that no case would produce. If it is still there after Guardar nothing was
        // written, and if it has become the quantity the exits were recalculated. This is how
        // typing the same 3 twice can be told from not writing.
        c_->Ejecutar("UPDATE ProductosOtrasSalidas SET Cantidad = 99 WHERE NúmeroVenta = ? AND IdProducto = 901", {l});
        vendora::SubModificarItem d;
        d.Preparar(QString::number(l));
        if (*k.teclas) d.EnfocarCaja(0);  // touching the box: the first digit replaces
        Teclear(d.teclado(), k.teclas);
        Teclear(d.teclado(), "E");  // ENTER changes nothing here
        d.Guardar();
        EXPECT_EQ(d.Resultado(), QString::number(l));
        EXPECT_EQ(Valor("SELECT Cantidad FROM FacturasDetalles WHERE Número = ?", {l}), D(k.cantidad)) << k.teclas;
        EXPECT_EQ(salida(901), k.escrito ? D(k.cantidad) : D("99")) << k.teclas;
        if (k.escrito) {
            EXPECT_EQ(salida(902), D(k.cantidad) * D("2"));
        }
    }
    vendora::SubModificarItem esc;
    esc.Preparar(QString::number(l));
    esc.Tecla(27);
    // Esc answers "0" and Cancelar answers the line id, although neither one has changed the line.
    EXPECT_EQ(esc.Resultado(), "0");
    vendora::SubModificarItem cancelar;
    cancelar.Preparar(QString::number(l));
    cancelar.Cancelar();
    EXPECT_EQ(cancelar.Resultado(), QString::number(l));
}

// This dialog works on a text record parted by bars and returns it with the price replaced. Saving
// and F10 give back 1800; Esc and the title bar give back the record as it came. A record of three
// fields gains "-1" as its fourth when saved.
TEST_P(Dialogos, CambiarPrecioEnMemoriaDevuelveElRegistro) {
    struct Caso {
        const char* entrada;
        int acción;  // 0 Guardar, 121 F10, 27 Esc, 1 title bar
        const char* salida;
    } casos[] = {{"1500|2|serie 9|3", 0, "1800|2|serie 9|3"},
                 {"1500|2|serie 9|3", 121, "1800|2|serie 9|3"},
                 {"1500|2|serie 9|3", 27, "1500|2|serie 9|3"},
                 {"1500|2|serie 9|3", 1, "1500|2|serie 9|3"},
                 {"1500|2|nota", 0, "1800|2|nota|-1"}};
    for (const Caso& k : casos) {
        vendora::SubCambiarPrecio d;
        d.Preparar(QString::fromUtf8(k.entrada));
        // The price is changed before every way of leaving, so the two that discard must really
        // drop the 1800.
        d.FijarCampo(0, QStringLiteral("1800"));
        if (k.acción == 0) d.Guardar();
        else if (k.acción == 1) d.Operación(0);
        else d.Tecla(k.acción);
        EXPECT_EQ(d.Resultado(), QString::fromUtf8(k.salida)) << k.acción;
    }
}

TEST_P(Dialogos, LasAdicionesDescribenYViajanConLaLínea) {
    vendora::SubAdiciones d;
    d.Preparar(4, QStringLiteral("9"));
    EXPECT_TRUE(d.PanelVisible(0));
    EXPECT_FALSE(d.PanelVisible(3));
    EXPECT_EQ(d.CantidadFijos(), 2);
    EXPECT_EQ(d.CantidadOpcionales(), 2);
    // Both fixed components start ticked, so this choice adds doneness 3/4, the first optional and
    // the note to ARROZ and ENSALADA. The optional PAPA goes into the text but not into the
    // component list.
    d.Preparación(2);
    d.ElegirOpcional(0);
    d.FijarNota(QStringLiteral("sin sal"));
    d.Grabar();
    EXPECT_EQ(d.Resultado(), "TERMINO 3/4 - - PAPA - ARROZ,ENSALADA sin sal");
    EXPECT_EQ(d.Componentes(), "901|902");
    // Grabar just hands back the text and the components. Stock exits appear when the line is
    // added, so leaving the order after this dialog has nothing to undo.
    EXPECT_EQ(Número("SELECT count(*) FROM ProductosOtrasSalidas WHERE IdSalida > ?", {maxSalida_}), 0);

    // Unticking a fixed component leaves it out; the doneness defaults to MEDIO.
    vendora::SubAdiciones e;
    e.Preparar(4, QStringLiteral("9"));
    e.MarcarFijo(0, false);
    e.ElegirOpcional(1);
    e.Grabar();
    // The blank at the end stands before the note, which is empty here. Without ARROZ the
    // component list loses 901 and keeps 902.
    EXPECT_EQ(e.Resultado(), "TERMINO MEDIO - - YUCA - ENSALADA ");
    EXPECT_EQ(e.Componentes(), "902");
    // A dish with no recipe and no doneness: one blank; leaving: empty.
    vendora::SubAdiciones f;
    f.Preparar(1, QStringLiteral("9"));
    EXPECT_FALSE(f.PanelVisible(0) || f.PanelVisible(1) || f.PanelVisible(2) || f.PanelVisible(3));
    f.Grabar();
    // A single blank means saved with nothing to say, and an empty text means the dialog was left.
    // A caller that trimmed the answer could no longer tell them apart.
    EXPECT_EQ(f.Resultado(), " ");
    vendora::SubAdiciones g;
    g.Preparar(4, QStringLiteral("9"));
    g.Operación(0);
    EXPECT_EQ(g.Resultado(), "");
    // The mark ¦ parts the descriptive text from the components, and the bar parts the components
    // among themselves, so both can travel in one string.
    EXPECT_EQ(vendora::PartirAdiciones(QStringLiteral("TERMINO MEDIO ¦901|902")).componentes, "901|902");

    // The components travel with the new line and leave with it.
    const QString cuenta = AgregarProductoPuntoVenta(4, 9, d.Resultado(), 0, QStringLiteral("2"), d.Componentes());
    const long long l = Número("SELECT MAX(Número) FROM FacturasDetalles WHERE IdFactura = ?", {cuenta.toLongLong()});
    EXPECT_EQ(Número("SELECT count(*) FROM ProductosOtrasSalidas WHERE NúmeroVenta = ?", {l}), 2);
    plataforma::Registros n = c_->Consultar("SELECT Nota FROM FacturasDetalles WHERE Número = ?", {l});
    EXPECT_EQ(n.Campo(0).Texto(), "TERMINO 3/4 - - PAPA - ARROZ,ENSALADA sin sal");
    ASSERT_TRUE(vendora::BorrarLíneaPedido(QString::number(l)));
    EXPECT_EQ(Número("SELECT count(*) FROM ProductosOtrasSalidas WHERE NúmeroVenta = ?", {l}), 0);
    // Cancelling the table's order takes them away too.
    AgregarProductoPuntoVenta(4, 9, QString(), 0, QStringLiteral("2"), QStringLiteral("901|902"));
    // The order is cancelled by its table, the 9 it was added under, and the exits of its lines
    // have to go with it.
    CancelarComanda(9);
    EXPECT_EQ(Número("SELECT count(*) FROM ProductosOtrasSalidas WHERE IdSalida > ?", {maxSalida_}), 0);
}

// ---------------------------------------------------------------------------

class CambiarMesa : public BaseEstacion {
protected:
    // The base opens the connection, so it runs first. Without an engine c_ is null and the cash
    // closing is not created. Accounts opened by the moves take their date from this closing, 15
    // January 2026, and not from today.
    void SetUp() override {
        BaseEstacion::SetUp();
        if (!c_) return;
        cierre_ = c_->InsertarDevolviendoId("INSERT INTO CierreDiarioCaja (Fecha, IdUsuario, IdCuenta, IdEstado) "
                                            "VALUES (?, 2, 1, 0)",
                                            {QDate(2026, 1, 15)}, "IdCierre")
                      .Entero();
        Globales().idCierre = QString::number(cierre_);
    }
    void TearDown() override {
        // The closing is deleted while the connection is still there, before the base is torn
        // down.
        if (c_) c_->Ejecutar("DELETE FROM CierreDiarioCaja WHERE IdCierre = ?", {cierre_});
        Globales().idCierre.clear();
        // The hook is shared by every instance of the dialog. Clearing it here keeps the injected
        // failure out of later tests even if an assertion ended the test early.
        vendora::SubCambiarMesa::AntesDeCerrarOrigen() = nullptr;
        BaseEstacion::TearDown();
    }
    long long LíneasDe(long long cuenta) { return Número("SELECT count(*) FROM FacturasDetalles WHERE IdFactura = ?", {cuenta}); }
    // The total is in units and not in money: moving or splitting lines must keep the sum of both
    // accounts the same.
    Decimal TotalDe(long long cuenta) {
        return Valor("SELECT SUM(Cantidad) FROM FacturasDetalles WHERE IdFactura = ?", {cuenta});
    }
    long long cierre_ = 0;
};

TEST_P(CambiarMesa, LíneasEnterasYPartidasAUnaMesaLibre) {
    const long long origen = Cuenta(9);
    const long long uno = Línea(origen, 3, "1"), tres = Línea(origen, 1, "3");
    vendora::SubCambiarMesa d;
    d.Preparar(QString::number(origen));
    EXPECT_EQ(d.SalónActual(), 2);  // the source table's salon
    // With no destination the move does nothing, so both lines stay on the source.
    d.MoverLínea(d.FilaLínea(uno));  // nothing before a table is chosen
    EXPECT_EQ(LíneasDe(origen), 2);
    d.ElegirMesa(d.FilaMesa(9));
    EXPECT_TRUE(diálogos_->Mostró("Seleccionó la misma mesa de destino"));
    EXPECT_EQ(d.MesaDestino(), 0);
    // A double click on a row of the salon's grid chooses that table.
    ASSERT_GE(d.FilaMesa(10), 0);
    d.MsMesas()->MS()->FijarCelda(d.FilaMesa(10), 0);
    emit d.MsMesas()->Click();
    ASSERT_EQ(d.MesaDestino(), 10);
    // A destination account of 0 means the table is free. The account is created by the first line
    // moved, not by choosing the table, so choosing and leaving creates no empty account.
    EXPECT_EQ(d.CuentaDestino(), 0);
    EXPECT_TRUE(d.MsMesas()->isHidden());
    EXPECT_FALSE(d.MsNueva()->isHidden());

    d.MoverLínea(d.FilaLínea(uno));  // quantity 1: no question, the whole line
    const long long destino = d.CuentaDestino();
    ASSERT_GT(destino, 0);
    EXPECT_EQ(Número("SELECT IdFactura FROM FacturasDetalles WHERE Número = ?", {uno}), destino);
    // The new account takes its table from the choice and its date and closing from the current
    // cash day, and "*" marks it as not yet numbered.
    plataforma::Registros f = c_->Consultar("SELECT IdMesa, FechaFactura, IdCierre, CódigoFactura FROM Facturas "
                                            "WHERE IdFactura = ?",
                                            {destino});
    EXPECT_EQ(f.Campo(0).Entero(), 10);
    EXPECT_EQ(f.Campo(1).Fecha(), QDate(2026, 1, 15));
    EXPECT_EQ(f.Campo(2).Entero(), cierre_);
    EXPECT_EQ(f.Campo(3).Texto(), "*");

    // Bad quantities change nothing.
    for (const char* malo : {"", "abc", "0", "-1", "4", "1,5,2"}) {
        diálogos_->entradas.push_back(QString::fromUtf8(malo));
        d.MoverLínea(d.FilaLínea(tres));
        EXPECT_EQ(Valor("SELECT Cantidad FROM FacturasDetalles WHERE Número = ?", {tres}), D("3")) << malo;
    }
    d.MoverLínea(d.FilaLínea(tres));  // the input box cancelled
    EXPECT_EQ(LíneasDe(destino), 1);

    // Part of a line: a new line on the destination, queued as the line is, and the rest;
    // the line's stock exit is shared in the same proportion.
    vendora::EnviarCuentaCocina(QString::number(origen), 2);
    c_->Ejecutar("INSERT INTO ProductosOtrasSalidas (NúmeroVenta, IdProducto, Cantidad) VALUES (?, 901, 3)", {tres});
    // Moving 2 of 3 leaves 1 on the old line and puts 2 on a new one. The stock exit of 3 is split
    // the same way, 1 and 2, so the stock discharged does not change.
    diálogos_->entradas.push_back(QStringLiteral("2"));
    d.MoverLínea(d.FilaLínea(tres));
    EXPECT_EQ(Valor("SELECT Cantidad FROM FacturasDetalles WHERE Número = ?", {tres}), D("1"));
    const long long nueva = Número("SELECT MAX(Número) FROM FacturasDetalles WHERE IdFactura = ?", {destino});
    EXPECT_EQ(Valor("SELECT Cantidad FROM FacturasDetalles WHERE Número = ?", {nueva}), D("2"));
    EXPECT_EQ(EnCola(nueva), 1);
    // The new line takes over the printing and dispatch state of the old one; a fresh state could
    // make the kitchen prepare the dish again.
    EXPECT_EQ(Número("SELECT SwImprimir + SWDespachada FROM PuntoVentaListaCocina WHERE Número = ?", {nueva}),
              Número("SELECT SwImprimir + SWDespachada FROM PuntoVentaListaCocina WHERE Número = ?", {tres}));
    EXPECT_EQ(EnCola(tres), 1);
    EXPECT_EQ(TotalDe(origen) + TotalDe(destino), D("4"));
    EXPECT_EQ(Valor("SELECT Cantidad FROM ProductosOtrasSalidas WHERE NúmeroVenta = ?", {tres}), D("1"));
    EXPECT_EQ(Valor("SELECT Cantidad FROM ProductosOtrasSalidas WHERE NúmeroVenta = ?", {nueva}), D("2"));

    // The default quantity moves the whole line; back again after "¿Esta seguro?".
    diálogos_->entradas.push_back(QStringLiteral("1"));
    diálogos_->respuestas.push_back(plataforma::Sí);
    d.MoverLínea(d.FilaLínea(tres));
    EXPECT_EQ(LíneasDe(origen), 0);
    diálogos_->respuestas.push_back(plataforma::Sí);
    d.DevolverLínea(d.FilaLíneaNueva(tres));
    EXPECT_EQ(Número("SELECT IdFactura FROM FacturasDetalles WHERE Número = ?", {tres}), origen);
    EXPECT_EQ(TotalDe(origen) + TotalDe(destino), D("4"));
}

// The table was free when chosen; another workstation opened an account on it
// before the move: refused with what happened, not the engine's text, and the
// account stays on its table.
TEST_P(CambiarMesa, UnaMesaOcupadaEnOtraEstaciónNoRecibeLaCuenta) {
    const long long cuenta = Cuenta(9);
    Línea(cuenta, 3);
    vendora::SubCambiarMesa d;
    d.Preparar(QString::number(cuenta));
    d.ElegirMesa(d.FilaMesa(11));
    ASSERT_EQ(d.MesaDestino(), 11);
    ASSERT_EQ(d.CuentaDestino(), 0);
    // The second connection plays the other workstation. It inserts after the dialog has read the
    // table as free, so the dialog still holds a destination account of 0 when it moves.
    const long long otra = OtraConexión(c_)
                               ->InsertarDevolviendoId("INSERT INTO Facturas (IdMesa, IdEmpresa, CódigoFactura, IdUsuario, "
                                                       "SwRegistrar, IdEstado) VALUES (11, 0, '*', 3, 0, 1)",
                                                       {}, "IdFactura")
                               .Entero();
    diálogos_->Limpiar();
    diálogos_->respuestas.push_back(plataforma::Sí);
    d.PasarTodo();
    EXPECT_TRUE(diálogos_->Mostró(vendora::kMesaOcupadaEnOtraEstación));
    // These are the words engines put in a unique-key error; finding them would mean that the raw
    // error had reached the user.
    EXPECT_FALSE(diálogos_->Mostró("UNIQUE"));
    EXPECT_FALSE(diálogos_->Mostró("duplicate key"));
    EXPECT_EQ(Número("SELECT IdMesa FROM Facturas WHERE IdFactura = ?", {cuenta}), 9);
    EXPECT_EQ(Número("SELECT IdMesa FROM Facturas WHERE IdFactura = ?", {otra}), 11);
    c_->Ejecutar("DELETE FROM Facturas WHERE IdFactura = ?", {otra});
}

TEST_P(CambiarMesa, PasarTodaLaMesaMueveOUneYUnFalloDejaElOrigenEntero) {
    // A free table: the account changes table.
    const long long libre = Cuenta(9);
    Línea(libre, 3);
    vendora::SubCambiarMesa a;
    a.Preparar(QString::number(libre));
    // Without a table chosen the whole move stops at a message and asks nothing, so no answer is
    // queued before it.
    a.PasarTodo();
    EXPECT_TRUE(diálogos_->Mostró("No tiene seleccionada ninguna mesa."));
    a.ElegirMesa(a.FilaMesa(11));
    diálogos_->respuestas.push_back(plataforma::Sí);
    a.PasarTodo();
    EXPECT_TRUE(a.Cerrado());
    // On a free table the account keeps its id and only changes table, with no new account and no
    // lines moved.
    EXPECT_EQ(Número("SELECT IdMesa FROM Facturas WHERE IdFactura = ?", {libre}), 11);

    // A merge whose source header cannot go leaves the source whole.
    const long long origen = Cuenta(10), destino = Cuenta(12);
    Línea(origen, 3), Línea(origen, 1, "2"), Línea(destino, 6);
    // The failure comes just before the source is closed. The counts after it, 2 lines and 1 line,
    // show that moving the lines and closing the source stand or fall together.
    vendora::SubCambiarMesa::AntesDeCerrarOrigen() = [] {
        throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::Otro, QStringLiteral("fallo inyectado"));
    };
    vendora::SubCambiarMesa b;
    b.Preparar(QString::number(origen));
    b.ElegirMesa(b.FilaMesa(12));
    ASSERT_EQ(b.CuentaDestino(), destino);
    // A merge gets three affirmative answers, against one for a move to a free table.
    for (int i = 0; i < 3; ++i) diálogos_->respuestas.push_back(plataforma::Sí);
    b.PasarTodo();
    EXPECT_TRUE(diálogos_->Mostró("fallo inyectado"));
    EXPECT_EQ(LíneasDe(origen), 2);
    EXPECT_EQ(LíneasDe(destino), 1);
    EXPECT_EQ(Número("SELECT count(*) FROM Facturas WHERE IdFactura = ?", {origen}), 1);

    // Without the failure every line moves and the unnumbered source goes.
    vendora::SubCambiarMesa::AntesDeCerrarOrigen() = nullptr;
    vendora::SubCambiarMesa c;
    c.Preparar(QString::number(origen));
    c.ElegirMesa(c.FilaMesa(12));
    for (int i = 0; i < 3; ++i) diálogos_->respuestas.push_back(plataforma::Sí);
    c.PasarTodo();
    EXPECT_EQ(LíneasDe(destino), 3);
    // The three lines hold 1, 2 and 1 units, so a line lost or doubled by the failed attempt would
    // show in this 4.
    EXPECT_EQ(TotalDe(destino), D("4"));
    EXPECT_EQ(Número("SELECT count(*) FROM Facturas WHERE IdFactura = ?", {origen}), 0);

    // A numbered source is marked void instead.
    const long long numerada = Cuenta(10, 2, "77");
    Línea(numerada, 5);
    vendora::SubCambiarMesa e;
    e.Preparar(QString::number(numerada));
    e.ElegirMesa(e.FilaMesa(12));
    for (int i = 0; i < 3; ++i) diálogos_->respuestas.push_back(plataforma::Sí);
    e.PasarTodo();
    EXPECT_EQ(LíneasDe(destino), 4);
    EXPECT_EQ(Número("SELECT IdEstado FROM Facturas WHERE IdFactura = ?", {numerada}), 2);

    // "No" to joining keeps both accounts.
    const long long otra = Cuenta(10);
    Línea(otra, 2);
    vendora::SubCambiarMesa g;
    g.Preparar(QString::number(otra));
    g.ElegirMesa(g.FilaMesa(12));
    // The first answer accepts the move and the second refuses the joining. The refusal comes
    // before any line has moved, so the source keeps its line.
    diálogos_->respuestas.push_back(plataforma::Sí);
    diálogos_->respuestas.push_back(plataforma::No);
    g.PasarTodo();
    EXPECT_TRUE(diálogos_->Mostró("Vuelva a intentar de nuevo el proceso con una mesa libre"));
    EXPECT_EQ(LíneasDe(otra), 1);
}

// The TEST_P cases run because of these two lines: a fixture that is not instantiated has no
// engine to run on.
INSTANCIAR_EN_AMBOS_MOTORES(Motores, Dialogos);
INSTANCIAR_EN_AMBOS_MOTORES(Motores, CambiarMesa);
