// A line's quantity box on both engines: a quantity above the documented
// bound (99 999) is refused and the line keeps its quantity; the bound itself
// is written and the account's amount is exact, never wrapped round.
#include "restobar_soporte.h"

#include "plataforma/importe_tecleado.h"
#include "vendora/estacion/precio.h"
#include "vendora/pagos/caja.h"
#include "telarin/mesas/mesas.h"
#include "vendora/salones/punto_venta_salones.h"
#include "vendora/touch/productos_touchscreen.h"
#include "telarin/textbox/textbox.h"

#include <QLineEdit>

using namespace pruebas_restobar;

namespace {

class CantidadesLimite : public BaseRestobar {};

TEST_P(CantidadesLimite, LaCajaDeCantidadNiegaLoQuePasaDelLimite) {
    plataforma::FijarSeparadorDecimal(u',');
    baseria::ConductorModal conductor([&](QDialog& d) {
        if (auto* b = dynamic_cast<BaseCaja*>(&d)) {
            b->Txt[1]->setText(plataforma::Valor(D("100000")));
            b->Operación(1);
        }
    });
    vendora::P_Venta_Restobar p;
    p.resize(1600, 900);
    ASSERT_TRUE(p.AbrirPunto(false));
    emit p.Salones(0)->Cmd(1)->Click();
    emit p.LstProductos()->AgregarRegistro(QString(), QStringLiteral("5"), 0);
    const long long cuenta = p.IdFactura().toLongLong();
    ASSERT_GT(cuenta, 0);
    const long long línea = Número("SELECT MAX(Número) FROM FacturasDetalles WHERE IdFactura = ?", {cuenta});
    struct Caso {
        const char* tecleado;
        const char* mensaje;  // the refusal shown; nullptr: written
        const char* cantidad; // the line's quantity afterwards
    } casos[] = {
        {"99999999999999", "pasa del máximo", "1"},
        {"1.000.000.000", "pasa del máximo", "1"},
        {"100.000", "La cantidad no puede pasar de 99999", "1"},
        {"99.999", nullptr, "99999"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.tecleado);
        diálogos_->Limpiar();
        vendora::SubModificarItem m;
        m.Preparar(QString::number(línea));
        m.EscribirCaja(0, QString::fromUtf8(caso.tecleado));
        m.Guardar();
        if (caso.mensaje) {
            EXPECT_TRUE(diálogos_->Mostró(QString::fromUtf8(caso.mensaje)))
                << (diálogos_->mensajes.empty() ? std::string("no message") : diálogos_->mensajes[0].texto.toStdString());
        } else {
            EXPECT_TRUE(diálogos_->mensajes.empty());
        }
        EXPECT_EQ(Valor("SELECT Cantidad FROM FacturasDetalles WHERE Número = ?", {línea}), D(caso.cantidad));
        if (caso.tecleado[0] == '9' && caso.mensaje) {
            m.resize(m.size());
            Foto(m, "cantidad_fuera_de_limite.png");
            // The box shows the quantity the line keeps, not the number refused.
            EXPECT_FALSE(m.TextoCaja(0).contains(QStringLiteral("99999999")));
        }
    }
    // At the bound the account's amount is the exact product, with its tax.
    plataforma::Registros r = c_->Consultar(
        QStringLiteral("SELECT PrecioUnidad, Cantidad, ICO_Porcentaje FROM FacturasDetalles WHERE Número = ?"), {línea});
    const Decimal esperado = r.Campo(0).Decimal() * r.Campo(1).Decimal() * (Decimal(1) + r.Campo(2).Decimal());
    EXPECT_EQ(Valor("SELECT NetoFactura FROM FacturasConsulta WHERE IdFactura = ?", {cuenta}), esperado);
    EXPECT_GT(esperado, Decimal(1000000000));
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, CantidadesLimite);

}  // namespace
