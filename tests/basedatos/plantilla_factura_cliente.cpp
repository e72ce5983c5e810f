// The roll invoice (template 23) that names the customer and spells its total
// reaches a company that already has the one shipped before, when the company
// never edited it; an edited one is kept. On both engines.
#include "basedatos/impresion/tablas_impresion.h"
#include "plataforma/contenedor_documento.h"
#include "soporte/bases_prueba.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using pruebas::MotorPrueba;

QString Incluida23() {
    for (const basedatos::PlantillaIncluida& p : basedatos::PlantillasIncluidas())
        if (p.id == 23) return p.xml;
    return {};
}

// The roll invoice as the previous version shipped it (kept as a fixture): no
// customer lines, "Son:" spelling the amount handed over.
QString Anterior23() {
    QFile f(QStringLiteral(ORBELIA_FUENTES "/tests/basedatos/datos/23_factura_anterior.xml"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(f.readAll());
    EXPECT_FALSE(xml.contains(QStringLiteral("LíneaCliente")));
    EXPECT_TRUE(xml.contains(QStringLiteral("ValorPagado")));
    return xml;
}

// The roll invoice of the last landing: the table printed on every invoice,
// "Mesa: 0" on one made in the back office.
QString MesaSiempre23() {
    QFile f(QStringLiteral(ORBELIA_FUENTES "/tests/basedatos/datos/23_factura_mesa_siempre.xml"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(xml.contains(QStringLiteral("LíneaCliente")));
    EXPECT_FALSE(xml.contains(QStringLiteral("EtiquetaMesa")));
    return xml;
}

QByteArray Contenedor(const QString& xml) {
    plataforma::DocumentoTexto d;
    EXPECT_TRUE(plataforma::XmlADocumento(xml, d));
    return plataforma::GuardarContenedor(d);
}

QString Guardada23(plataforma::Conexión& c) {
    plataforma::DocumentoTexto d;
    EXPECT_TRUE(plataforma::CargarContenedor(
        c.Consultar(QStringLiteral("SELECT DocumentoTexto FROM Impresión WHERE IdImpresión = 23")).Campo(0).Binario(), d));
    return plataforma::DocumentoAXml(d);
}

class PlantillaFacturaCliente : public ::testing::TestWithParam<MotorPrueba> {};

TEST_P(PlantillaFacturaCliente, LaFacturaDeRolloSinEditarSeReemplazaAlActualizar) {
    auto c = pruebas::BaseDemo(GetParam());
    SALTAR_SIN_MOTOR(c);
    plataforma::DocumentoTexto incluida;
    ASSERT_TRUE(plataforma::XmlADocumento(Incluida23(), incluida));
    const QString nueva = plataforma::DocumentoAXml(incluida);
    ASSERT_TRUE(nueva.contains(QStringLiteral("LíneaCliente")));
    ASSERT_TRUE(nueva.contains(QStringLiteral("EtiquetaMesa")));
    struct Caso {
        const char* nombre;
        QString guardada;
        bool reemplazada;
    } casos[] = {
        {"la de antes, sin editar", Anterior23(), true},
        {"la de la entrega anterior, sin editar", MesaSiempre23(), true},
        {"la de antes, editada por la empresa",
         QString(Anterior23()).replace(QStringLiteral("Gracias por su visita"), QStringLiteral("Vuelva pronto")), false},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        c->Ejecutar(QStringLiteral("UPDATE Impresión SET DocumentoTexto = ? WHERE IdImpresión = 23"), {Contenedor(k.guardada)});
        const basedatos::ActualizaciónPlantillas r = basedatos::ActualizarPlantillasIncluidas(*c);
        const bool reemplazada = r.reemplazadas.filter(QRegularExpression(QStringLiteral("^23 "))).size() == 1;
        EXPECT_EQ(reemplazada, k.reemplazada) << r.reemplazadas.join(u',').toStdString();
        if (k.reemplazada) EXPECT_EQ(Guardada23(*c), nueva);
        else EXPECT_TRUE(Guardada23(*c).contains(QStringLiteral("Vuelva pronto")));
    }
}

// The printed close that lists the back office's money and the tables left
// open (template 45) reaches a company that has the one of the last landing,
// unedited; an edited one is kept.
TEST_P(PlantillaFacturaCliente, ElCierreDeCajaSinEditarSeReemplazaAlActualizar) {
    auto c = pruebas::BaseDemo(GetParam());
    SALTAR_SIN_MOTOR(c);
    QString incluida45;
    for (const basedatos::PlantillaIncluida& p : basedatos::PlantillasIncluidas())
        if (p.id == 45) incluida45 = p.xml;
    plataforma::DocumentoTexto incluida;
    ASSERT_TRUE(plataforma::XmlADocumento(incluida45, incluida));
    const QString nueva = plataforma::DocumentoAXml(incluida);
    ASSERT_TRUE(nueva.contains(QStringLiteral("impresióncierrescajamesas")));
    ASSERT_TRUE(nueva.contains(QStringLiteral("RecibosOficina")));
    QFile f(QStringLiteral(ORBELIA_FUENTES "/tests/basedatos/datos/45_cierre_sin_mesas.xml"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString anterior = QString::fromUtf8(f.readAll());
    ASSERT_FALSE(anterior.contains(QStringLiteral("impresióncierrescajamesas")));
    // The one that printed no returns nor what the day's posted accounts still owe.
    QFile g(QStringLiteral(ORBELIA_FUENTES "/tests/basedatos/datos/45_cierre_sin_devoluciones.xml"));
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    const QString sinDevoluciones = QString::fromUtf8(g.readAll());
    ASSERT_FALSE(sinDevoluciones.contains(QStringLiteral("VentasNetas")));
    ASSERT_TRUE(nueva.contains(QStringLiteral("VentasNetas")));
    auto guardada = [&] {
        plataforma::DocumentoTexto d;
        EXPECT_TRUE(plataforma::CargarContenedor(
            c->Consultar(QStringLiteral("SELECT DocumentoTexto FROM Impresión WHERE IdImpresión = 45")).Campo(0).Binario(), d));
        return plataforma::DocumentoAXml(d);
    };
    struct Caso {
        const char* nombre;
        QString guardada;
        bool reemplazada;
    } casos[] = {
        {"la de la entrega anterior, sin editar", anterior, true},
        {"la que no imprimía las devoluciones, sin editar", sinDevoluciones, true},
        {"la de la entrega anterior, editada por la empresa",
         QString(anterior).replace(QStringLiteral("TOTAL EN CAJA"), QStringLiteral("TOTAL CAJÓN")), false},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        c->Ejecutar(QStringLiteral("UPDATE Impresión SET DocumentoTexto = ? WHERE IdImpresión = 45"), {Contenedor(k.guardada)});
        const basedatos::ActualizaciónPlantillas r = basedatos::ActualizarPlantillasIncluidas(*c);
        EXPECT_EQ(r.reemplazadas.filter(QRegularExpression(QStringLiteral("^45 "))).size() == 1, k.reemplazada)
            << r.reemplazadas.join(u',').toStdString();
        if (k.reemplazada) EXPECT_EQ(guardada(), nueva);
        else EXPECT_TRUE(guardada().contains(QStringLiteral("TOTAL CAJÓN")));
    }
}

INSTANCIAR_EN_AMBOS_MOTORES(Ambos, PlantillaFacturaCliente);

}  // namespace
