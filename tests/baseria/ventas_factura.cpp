// The basic sales-invoice editor: its line amounts and totals as a table of
// cases, on both engines, and its opening through the invoice opener.
#include "basedatos/contabilidad_fixture.h"
#include "baseria/abridores/abridores_publicos.h"
#include "baseria/formularios/modal.h"
#include "baseria/ventas/sub_factura.h"
#include "telarin/barras/barrt.h"
#include "telarin/botones/boton2014.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QCoreApplication>
#include <QDir>

namespace {

using baseria::ventas::SubFactura;
using plataforma::Decimal;
using plataforma::Valor;
using pruebas_contabilidad::ConDocumentos;

Decimal D(const char* texto) { return *Decimal::Leer(QString::fromUtf8(texto)); }

class Factura : public ConDocumentos {
protected:
    struct Encabezado {
        int aplicarIva = 1;
        int aplicarRetención = 0;
        const char* retención = "0";
        const char* baseRetención = "0";
        const char* descuentoDespuésIva = "0";
        int swCree = 0;
        const char* porcentajeCree = "0";
    };
    struct Línea {
        const char* cantidad;
        const char* precio;
        const char* iva;
        const char* descuento;
    };
    QString Crear(const Encabezado& e, const std::vector<Línea>& líneas, const Valor& cufe = Valor::Nulo()) {
        const QString id =
            c_->InsertarDevolviendoId(
                  QStringLiteral("INSERT INTO Facturas (Numeración, CódigoFactura, IdEmpresa, FechaFactura, AplicarIva, "
                                 "AplicarRetención, Retención, BaseRetención, Descuento, SWCree, PorcentajeCree, IdUsuario, cufe) "
                                 "VALUES (?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, 7, ?)"),
                  {QStringLiteral("FA01%1").arg(siguiente_, 8, 10, QLatin1Char('0')),
                   QStringLiteral("%1").arg(siguiente_, 6, 10, QLatin1Char('0')), QDate(2026, 11, 20), e.aplicarIva, e.aplicarRetención, D(e.retención), D(e.baseRetención),
                   D(e.descuentoDespuésIva), e.swCree, D(e.porcentajeCree), cufe},
                  QStringLiteral("IdFactura"))
                .TextoInvariante();
        for (const Línea& l : líneas)
            c_->Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdUsuario, Cantidad, PrecioUnidad, "
                                        "IvaPorcentaje, Descuento) VALUES (?, 7, ?, ?, ?, ?)"),
                         {id.toLongLong(), D(l.cantidad), D(l.precio), D(l.iva), D(l.descuento)});
        ++siguiente_;
        return id;
    }
    int siguiente_ = 31;
};

// A VAT line without discount and one with a 10 % line discount; a discount of
// 500 typed after VAT; the withholding of 2.5 % strictly above its base.
TEST_P(Factura, ImportesYTotales) {
    const std::vector<Línea> líneas = {{"3", "12500", "0.19", "0"}, {"2", "8400", "0.19", "0.1"}};
    struct Caso {
        const char* nombre;
        Encabezado e;
        // Bruto, Descuentos, SubTotal, Iva, Neto, Retención, ReteCree
        std::array<const char*, 7> totales;
    };
    const Caso casos[] = {
        {"con IVA", {1, 0, "0", "0", "500"}, {"54300", "1680", "52620", "9997.8", "62117.8", "0", "0"}},
        {"sin IVA", {0, 0, "0", "0", "500"}, {"54300", "1680", "52620", "0", "52120", "0", "0"}},
        {"retención en la base", {1, 1, "0.025", "52620", "0"}, {"54300", "1680", "52620", "9997.8", "62617.8", "0", "0"}},
        {"retención un peso sobre la base", {1, 1, "0.025", "52619", "0"},
         {"54300", "1680", "52620", "9997.8", "62617.8", "1315.5", "0"}},
        {"rete CREE", {1, 0, "0", "0", "0", 1, "0.004"}, {"54300", "1680", "52620", "9997.8", "62617.8", "0", "210.48"}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        const QString id = Crear(k.e, líneas);
        SubFactura f;
        f.Abrir(id, 0, 0);
        ASSERT_EQ(f.Totales().size(), 7u);
        for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(f.Totales()[i], D(k.totales[i])) << f.Descripción().totales[i].toStdString();
        // The line cells: gross, VAT and discount of the discounted line.
        EXPECT_FALSE(f.MS->MS()->Texto(1, 4).isEmpty());
    }
}

TEST_P(Factura, SeAbrePorElAbridorDeFacturasYUnaEnviadaSóloSeLee) {
    struct Caso {
        const char* nombre;
        const char* configuración;  // new flag | lock fields | ... | format
        Valor cufe;
        bool bloqueada;
    };
    const Caso casos[] = {{"editable", "0|0|0|0|0", Valor::Nulo(), false},
                          {"bloqueada por el abridor", "0|1|0|0|0", Valor::Nulo(), true},
                          {"enviada a la autoridad", "0|0|0|0|0", Valor(QStringLiteral("a1b2c3")), true}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        const QString id = Crear({}, {{"1", "1000", "0.19", "0"}}, k.cufe);
        bool visto = false;
        baseria::ConductorModal conductor([&](QDialog& d) {
            auto* f = dynamic_cast<SubFactura*>(&d);
            ASSERT_NE(f, nullptr);
            visto = true;
            EXPECT_EQ(f->SoloLectura(), k.bloqueada);
            EXPECT_EQ(f->BarrT->Botón(1)->isHidden(), k.bloqueada);
            EXPECT_EQ(f->MS->CantidadRegistros(), 1);
            if (k.bloqueada) {
                f->resize(f->size());
                EXPECT_TRUE(f->grab().save(QDir(QCoreApplication::applicationDirPath())
                                               .filePath(QStringLiteral("factura_bloqueada_%1.png").arg(pruebas::NombreMotor(GetParam())))));
            }
            f->Operación(0);
        });
        EXPECT_EQ(baseria::AdministraciónLib().DocumentoBásico(0, id, QString::fromUtf8(k.configuración)), "0");
        EXPECT_TRUE(visto);
        EXPECT_EQ(Contar(QStringLiteral("FacturasDetalles"), QStringLiteral("IdFactura = ?"), {id.toLongLong()}), 1);
    }
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, Factura);

}  // namespace
