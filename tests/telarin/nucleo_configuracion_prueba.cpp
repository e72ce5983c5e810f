// The set-up control and the session values it fills.
#include "nucleo_sesion_prueba.h"
#include "telarin/formato/formatear.h"
#include "telarin/nucleo/configuracion_respaldo.h"
#include "telarin/nucleo/pantalla.h"
#include "telarin/nucleo/regional.h"

#include <gtest/gtest.h>

namespace {

// Runs the set-up control against a fresh session and reads back what it leaves in the shared
// telarin::Sesión(), from stored setting or platform mark to formatted number. A SesiónLimpia has
// to exist before settings or marks are written, because its constructor swaps in an empty session
// and a temporary settings folder and its destructor puts the earlier marks back. The widget,
// timer and screen checks further down run without one.
TEST(ConfiguraciónRespaldo, MarcasSegúnElAjusteDelPuesto) {
    // A stored setting outranks the platform's mark, and the grouping mark follows from the
    // decimal one: "," after a decimal ".", otherwise ".", so ";" also groups with ".". Blanks
    // around a setting are dropped: " . " gives ".".
    struct {
        const char* ajuste;  // nullptr: no setting
        QChar plataforma;
        const char* decimal;
        const char* miles;
    } casos[] = {
        {",", u'.', ",", "."},
        {".", u',', ".", ","},
        {" . ", u',', ".", ","},
        {" ", u',', "", "."},  // a blank mark: no decimal mark, "." groups
        {";", u',', ";", "."},
        {nullptr, u',', ",", "."},
        {nullptr, u'.', ".", ","},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ajuste ? c.ajuste : "(sin ajuste)");
        pruebas::SesiónLimpia sesión;
        plataforma::FijarSeparadorDecimal(c.plataforma);
        if (c.ajuste)
            plataforma::GuardarAjuste(QStringLiteral("Caja"), QStringLiteral("Regional"),
                                      QStringLiteral("SeparadorDecimal"), QString::fromLatin1(c.ajuste));
        telarin::ConfiguraciónRespaldo respaldo;
        respaldo.RespaldoConfiguración(QStringLiteral("Caja"), QString(), QStringLiteral("/tmp/imagenes"));
        EXPECT_EQ(telarin::Sesión().SeparadorDecimal.toStdString(), c.decimal);
        EXPECT_EQ(telarin::Sesión().SeparadorMiles.toStdString(), c.miles);
    }
}

TEST(ConfiguraciónRespaldo, MarcaDecididaRigeElFormatoYLosValores) {
    pruebas::SesiónLimpia sesión;
    plataforma::GuardarAjuste(QStringLiteral("Caja"), QStringLiteral("Regional"), QStringLiteral("SeparadorDecimal"),
                              QStringLiteral("."));
    telarin::ConfiguraciónRespaldo respaldo;
    respaldo.RespaldoConfiguración(QStringLiteral("Caja"), QString());
    const plataforma::Valor v(*plataforma::Decimal::Leer(QStringLiteral("1234.5")));
    // Two decimals are a maximum here, so 1234.5 gets no padding zero. The grouping belongs to
    // FormatearTexto; the value's own text has none.
    EXPECT_EQ(telarin::FormatearTexto(v, 2), QStringLiteral("1,234.5"));
    EXPECT_EQ(v.Texto(), QStringLiteral("1234.5"));
}

TEST(ConfiguraciónRespaldo, GuardaLoQueRecibe) {
    pruebas::SesiónLimpia sesión;
    telarin::ConfiguraciónRespaldo respaldo;
    // Has to be read before AplicaciónControles(), which stores its fallback name in the session
    // and so changes what this returns.
    EXPECT_EQ(respaldo.AplicaciónName(), QString());
    // A control that reads settings before set-up stores the library's own name.
    EXPECT_EQ(telarin::AplicaciónControles(), QStringLiteral("Telarin"));
    EXPECT_EQ(respaldo.AplicaciónName(), QStringLiteral("Telarin"));

    respaldo.RespaldoConfiguración(QStringLiteral("Caja"), QStringLiteral("conf"));
    EXPECT_EQ(respaldo.AplicaciónName(), QStringLiteral("Caja"));
    EXPECT_EQ(telarin::AplicaciónControles(), QStringLiteral("Caja"));
    EXPECT_EQ(telarin::Sesión().CarpetaConfiguración, QStringLiteral("conf"));
    EXPECT_TRUE(telarin::Sesión().RutaImagenes.isEmpty());

    // Several set-up controls write the same values; the last call wins.
    telarin::ConfiguraciónRespaldo otro;
    otro.RespaldoConfiguración(QStringLiteral("Bar"), QString(), QStringLiteral("imagenes"));
    otro.Id_Usuario(QStringLiteral("17"));
    otro.ActivarMayusculas(1);
    // respaldo answers with the name otro was given, since the name lives in the session and not
    // in the control.
    EXPECT_EQ(respaldo.AplicaciónName(), QStringLiteral("Bar"));
    EXPECT_EQ(telarin::Sesión().RutaImagenes, QStringLiteral("imagenes"));
    EXPECT_EQ(telarin::Sesión().IdUsuarioSesión, QStringLiteral("17"));
    EXPECT_EQ(telarin::Sesión().SWMayúsculas, 1);
}

TEST(ConfiguraciónRespaldo, InvisibleYDeTamañoFijo) {
    QWidget anfitrión;
    auto* respaldo = new telarin::ConfiguraciónRespaldo(&anfitrión);
    anfitrión.show();
    // Qt shows child widgets along with their parent, so this holds because the control keeps
    // itself hidden.
    EXPECT_FALSE(respaldo->isVisible());
    const QSize fijo(telarin::TwipsAPíxelesX(500), telarin::TwipsAPíxelesY(500));
    EXPECT_EQ(respaldo->size(), fijo);
    respaldo->resize(200, 80);
    EXPECT_EQ(respaldo->size(), fijo);
}

TEST(Pantalla, TemporizadoresEnTicsDelRelojOriginal) {
    // The answers match whole ticks of 15.6 ms, rounded up: 50 needs four ticks, 62.4, given as
    // 62, and 1000 needs 65, which is 1014. Zero stays zero.
    struct {
        int pedido, real;
    } casos[] = {{0, 0}, {3, 16}, {15, 16}, {16, 31}, {30, 31}, {50, 62}, {100, 109}, {1000, 1014}};
    for (const auto& c : casos) EXPECT_EQ(telarin::IntervaloTics(c.pedido), c.real) << c.pedido;
}

TEST(Pantalla, RectánguloCliente) {
    EXPECT_EQ(telarin::RectánguloClientePantalla(nullptr).ancho, 0);
    QWidget ventana;
    ventana.resize(120, 40);
    ventana.move(30, 50);
    ventana.show();
    auto r = telarin::RectánguloClientePantalla(&ventana);
    EXPECT_EQ(QPoint(r.x, r.y), ventana.mapToGlobal(QPoint(0, 0)));
    EXPECT_EQ(r.ancho, 120);
    EXPECT_EQ(r.alto, 40);
}

}  // namespace
