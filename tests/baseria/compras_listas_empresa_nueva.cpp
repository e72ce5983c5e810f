// A purchase can carry VAT and withholdings on a company just made: the lists
// of the purchase editor's "Tipo Impuesto" column and of its withholding
// concepts are filled on the demo company and on the empty one, on both
// engines, and every concept posts to an account of the chart.
#include "basedatos/empresa_vacia.h"
#include "baseria/compras/sub_compra_saludable.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/dialogos.h"
#include "soporte/bases_prueba.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/titulos/titulos_columnas.h"

#include <gtest/gtest.h>

namespace {

using pruebas::MotorPrueba;

class ListasCompraEmpresaNueva : public ::testing::TestWithParam<MotorPrueba> {
protected:
    void TearDown() override {
        comun::FijarConexiónCompartida(nullptr);
        comun::VariablesBaseria() = {};
    }
    // The rows the list of a grid column offers, read with the column's own
    // table and fields; each row as "key|shown|...".
    static QStringList FilasLista(plataforma::Conexión& c, telarin::GridEditable* g, const QString& campo) {
        for (telarin::TítulosColumnas* t : g->Columnas()) {
            if (t->Campo().toString() != campo) continue;
            EXPECT_FALSE(t->RowSource().isEmpty()) << campo.toStdString();
            QStringList filas;
            for (plataforma::Registros r = c.Consultar(QStringLiteral("SELECT %1 FROM %2").arg(t->CamposConsultas(), t->RowSource()));
                 !r.Fin(); r.MoverSiguiente()) {
                QStringList campos;
                for (int i = 0; i < r.CantidadCampos(); ++i) campos << r.Campo(i).TextoInvariante();
                filas << campos.join(u'|');
            }
            return filas;
        }
        ADD_FAILURE() << "no column " << campo.toStdString();
        return {};
    }
};

TEST_P(ListasCompraEmpresaNueva, TiposDeImpuestoYConceptosDeRetencion) {
    struct Empresa {
        const char* nombre;
        bool demo;
    };
    for (const Empresa& e : {Empresa{"demo", true}, Empresa{"vacía", false}}) {
        SCOPED_TRACE(e.nombre);
        auto c = e.demo ? pruebas::BaseDemo(GetParam()) : pruebas::BaseConEsquema(GetParam());
        if (!c) GTEST_SKIP() << "PostgreSQL no disponible";
        if (!e.demo) basedatos::CargarEmpresaVacía(*c);
        comun::FijarConexiónCompartida(c);
        comun::VariablesSesión& s = comun::VariablesBaseria();
        s.IdUsuario = QStringLiteral("1");
        s.IdEmpresa = 0;
        s.CifrasDocumentos = QStringLiteral("4");
        s.AplicarRetenciónCompras = QStringLiteral("1");
        plataforma::DiálogosDePrueba diálogos;
        const QString id = c->InsertarDevolviendoId(QStringLiteral("INSERT INTO Compras (Numeración, CódigoCompra, IdEmpresa, "
                                                                   "IdUsuario, FacturarIVA) VALUES ('*', '*', 0, 1, 1)"),
                                                    {}, QStringLiteral("IdCompra"))
                               .TextoInvariante();
        baseria::compras::SubCompra_Saludable f;
        f.Abrir(id, 1, 0);

        // Tax types: key, name, rate as a fraction.
        const QStringList tipos = FilasLista(*c, f.MS, QStringLiteral("IdTipoImpuesto"));
        QStringList nombres;
        for (const QString& t : tipos) nombres << t.section(u'|', 1, 1) + u'=' + t.section(u'|', 2, 2);
        for (const char* esperado : {"IVA 19 %=0.19", "IVA 5 %=0.05", "INC 8 %=0.08", "EXENTO=0"})
            EXPECT_TRUE(nombres.contains(QString::fromUtf8(esperado))) << esperado << " in " << nombres.join(", ").toStdString();

        // Withholding concepts: id, name, rate, threshold, class.
        const QStringList conceptos = FilasLista(*c, f.MsRetenciones, QStringLiteral("IdConcepto"));
        ASSERT_EQ(conceptos.size(), 5) << conceptos.join(", ").toStdString();
        struct Concepto {
            const char* nombre;
            const char* porcentaje;
        } esperados[] = {{"Retención compras 2,5 %", "0.025"}, {"Retención servicios 4 %", "0.04"},
                         {"Retención honorarios 10 %", "0.1"}, {"ReteICA 9,66 por mil", "0.00966"},
                         {"Rete IVA 15 %", "0.15"}};
        for (const Concepto& k : esperados) {
            const QStringList fila = conceptos.filter(QString::fromUtf8(k.nombre));
            ASSERT_EQ(fila.size(), 1) << k.nombre;
            EXPECT_EQ(plataforma::Decimal::Leer(fila[0].section(u'|', 2, 2)), plataforma::Decimal::Leer(QString::fromLatin1(k.porcentaje)))
                << k.nombre;
        }
        // The withholding on VAT is concept 9, computed on the tax amount (class 5).
        EXPECT_TRUE(conceptos.filter(QStringLiteral("Rete IVA")).value(0).startsWith(QStringLiteral("9|")));
        EXPECT_TRUE(conceptos.filter(QStringLiteral("Rete IVA")).value(0).endsWith(QStringLiteral("|5")));

        // Each concept names a liability account that the chart holds.
        plataforma::Registros r = c->Consultar(QStringLiteral(
            "SELECT f.IdRetencion, f.IdPuc, p.IdClase FROM Retenciones_FE f LEFT JOIN PUC p ON p.Id = f.IdPuc ORDER BY f.IdRetencion"));
        int cuentas = 0;
        for (; !r.Fin(); r.MoverSiguiente(), ++cuentas) {
            SCOPED_TRACE(r.Campo(0).TextoInvariante().toStdString());
            EXPECT_TRUE(r.Campo(1).Texto().startsWith(QStringLiteral("236"))) << r.Campo(1).Texto().toStdString();
            EXPECT_EQ(r.Campo(2).Entero(), 2);
        }
        EXPECT_EQ(cuentas, 5);
        EXPECT_TRUE(diálogos->mensajes.empty()) << diálogos->mensajes.front().texto.toStdString();
    }
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, ListasCompraEmpresaNueva);

}  // namespace
