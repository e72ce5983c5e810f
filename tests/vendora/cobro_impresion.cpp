// The touch payment screen's "Deshabilitar Impresión" box shows what the
// workstation's setting says and decides whether the invoice prints after the
// payment; the demo restaurant pays on the touch screen (other payments,
// deposits, split) and prints.
#include "pagos_base.h"

#include "plataforma/importe_tecleado.h"
#include "telarin/botones/checkbox.h"
#include "vendora/documentos/documentos_puntoventa.h"
#include "vendora/inicio.h"
#include "vendora/pagos/cerrar_cuenta4.h"

#include <QTemporaryDir>

namespace {

using namespace pruebas_pagos;

class CobroImpresion : public Pagos {};

TEST_P(CobroImpresion, LaCasillaDiceLoQueElAjusteYDecideLaImpresion) {
    SALTAR_SIN_MOTOR(c_);
    struct Caso {
        const char* nombre;
        const char* ajuste;  // ActivarImpresiones as the dispatcher passes it
        int cambiar;         // -1 untouched, else the value the cashier gives the box
        int casilla;         // what the box shows when the screen opens
        bool imprime;
    } casos[] = {
        {"impresión apagada", "0", -1, 1, false},
        {"impresión encendida", "1", -1, 0, true},
        {"apagada, el cajero la activa", "0", 0, 1, true},
        {"encendida, el cajero la apaga", "1", 1, 0, false},
    };
    QImage fotos[2];
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        SetUp();
        CuentaConImpuestos(110);
        CerrarCuenta4 f;
        ASSERT_TRUE(f.Preparar(QStringLiteral("110"), QStringLiteral("14/12/2026"), QString::fromLatin1(k.ajuste),
                               QStringLiteral("0"), QStringLiteral("0")));
        EXPECT_EQ(f.ChkImpresión->Value(), k.casilla);
        if (k.cambiar < 0) {
            f.show();
            fotos[k.casilla] = f.ChkImpresión->grab().toImage();
            if (k.casilla == 1) {
                EXPECT_TRUE(pruebas::GuardarImagen(f.grab().toImage(), QStringLiteral("cobro_impresion_apagada.png")));
            }
        } else {
            f.ChkImpresión->setValue(k.cambiar);
        }
        f.EfectivoTecleado(plataforma::TextoTecleable(
            Uno(QStringLiteral("SELECT SaldoFactura FROM Facturas WHERE IdFactura = 110")).Decimal()));
        f.ClickOperación(0);
        EXPECT_EQ(Texto(QStringLiteral("SELECT SwRegistrar FROM Facturas WHERE IdFactura = 110")), "1");
        EXPECT_EQ(impresiones_.size(), k.imprime ? 1 : 0) << impresiones_.join(u',').toStdString();
        TearDown();
    }
    // The two states of the box look different.
    ASSERT_FALSE(fotos[0].isNull());
    ASSERT_FALSE(fotos[1].isNull());
    EXPECT_NE(fotos[0], fotos[1]);
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, CobroImpresion);

// The demo, as a new user first opens it: payments open the touch screen, and
// receipts print.
class CobroDemo : public ::testing::TestWithParam<pruebas::MotorPrueba> {};

TEST_P(CobroDemo, LaDemoCobraEnLaPantallaTactilEImprime) {
    auto c = pruebas::BaseDemo(GetParam());
    SALTAR_SIN_MOTOR(c);
    comun::FijarConexiónCompartida(c);
    comun::VariablesSesión& v = comun::VariablesVendora();
    v = {};
    v.IdUsuario = QStringLiteral("2");
    comun::LlenarVariables(v);
    QString abierta;
    QStringList argumentos;
    std::vector<std::unique_ptr<baseria::AbridorTemporal>> pantallas;
    for (const char* n : {"CerrarCuenta0", "CerrarCuenta2", "CerrarCuenta4"}) {
        const QString nombre = QString::fromLatin1(n);
        pantallas.push_back(std::make_unique<baseria::AbridorTemporal>(nombre, [&, nombre](const QStringList& a) {
            abierta = nombre;
            argumentos = a;
            return QStringLiteral("0");
        }));
    }
    CobrarFactura(QStringLiteral("3"), QString(), QStringLiteral("1000"), QStringLiteral("0"), QStringLiteral("1"),
                  QStringLiteral("0"), QStringLiteral("0"));
    EXPECT_EQ(abierta, QStringLiteral("CerrarCuenta4"));
    comun::FijarConexiónCompartida(nullptr);
    v = {};
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, CobroDemo);

TEST(CobroDemoPrimeraVez, LaDemoNuevaImprime) {
    QTemporaryDir carpeta;
    const QByteArray anterior = qgetenv("ORBELIA_DATA_DIR");
    qputenv("ORBELIA_DATA_DIR", carpeta.path().toUtf8());
    const QString variables = QStringLiteral("Variables"), clave = QStringLiteral("ActivarImpresiones");
    plataforma::BorrarAjuste(NombreAplicaciónVendora, variables, clave);
    plataforma::DiálogosDePrueba diálogos;
    ASSERT_TRUE(PrepararBaseDemo());
    EXPECT_EQ(plataforma::LeerAjuste(NombreAplicaciónVendora, variables, clave, QStringLiteral("0")), "1");
    // A workstation that chose not to print keeps its choice when the demo is made again.
    QFile::remove(ArchivoBaseDemo());
    plataforma::GuardarAjuste(NombreAplicaciónVendora, variables, clave, QStringLiteral("0"));
    ASSERT_TRUE(PrepararBaseDemo());
    EXPECT_EQ(plataforma::LeerAjuste(NombreAplicaciónVendora, variables, clave, QStringLiteral("1")), "0");
    plataforma::BorrarAjuste(NombreAplicaciónVendora, variables, clave);
    qputenv("ORBELIA_DATA_DIR", anterior);
}

}  // namespace
