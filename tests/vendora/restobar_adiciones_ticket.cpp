// The add-ons and the note chosen for a dish show on its line of the ticket;
// a prepared dish with nothing to choose opens a small window with the note
// only, not the large empty one.
#include "restobar_soporte.h"

#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/mesas/mesas.h"
#include "vendora/salones/punto_venta_salones.h"

#include "telarin/grid/grid_editable.h"
#include "vendora/estacion/adiciones.h"
#include "vendora/touch/factura_punto.h"
#include "vendora/touch/productos_touchscreen.h"

#include <QDate>

using namespace pruebas_restobar;
using vendora::P_Venta_Restobar;

namespace {

class AdicionesTicket : public BaseRestobar {
protected:
    void SetUp() override {
        BaseRestobar::SetUp();
        if (!c_) return;
        c_->Ejecutar("INSERT INTO CierreDiarioCaja (Fecha, IdUsuario, IdCuenta, IdEstado) VALUES (?, 2, 1, 0)",
                     {QDate::currentDate()});
    }
};

TEST_P(AdicionesTicket, LasAdicionesYLaNotaSeVenEnElTicket) {
    struct Caso {
        int producto;
        const char* nota;
        bool soloNota;        // the dish has nothing to choose
        const char* línea;    // the ticket's description of the line
    } casos[] = {
        {4, "sin sal", false, "CHURRASCO 350 G: TERMINO ASADO - - LIMONADA NATURAL - PATACONES CON HOGAO sin sal"},
        {1, "picantes", true, "EMPANADAS (3 UND): picantes"},
        {5, "", true, "AJIACO SANTAFEREÑO"},
    };
    int alturaCompleta = 0;
    const Caso* actual = nullptr;
    baseria::ConductorModal conductor([&](QDialog& d) {
        auto* a = dynamic_cast<vendora::SubAdiciones*>(&d);
        if (!a) return;
        a->show();
        EXPECT_EQ(a->SoloNota(), actual->soloNota) << actual->producto;
        if (actual->soloNota) {
            // Small: about a fifth of the window with panels.
            EXPECT_LT(a->height(), alturaCompleta / 3);
            Foto(*a, "restobar_adiciones_solo_nota.png");
        } else {
            a->Preparación(3);
            Foto(*a, "restobar_adiciones_plato.png");
        }
        a->FijarNota(QString::fromUtf8(actual->nota));
        a->Grabar();
    });
    {
        vendora::SubAdiciones completa;
        completa.Preparar(4, QStringLiteral("6"));
        alturaCompleta = completa.height();
    }
    auto p = std::make_unique<P_Venta_Restobar>();
    p->resize(1600, 900);
    p->show();
    ASSERT_TRUE(p->AbrirPunto(false));
    emit p->Salones(p->SalónActual())->Cmd(5)->Click();  // MESA 6, free
    for (const Caso& k : casos) {
        actual = &k;
        p->AgregarRegistro(QString(), QString::number(k.producto), 1);
    }
    const long long cuenta = p->IdFactura().toLongLong();
    ASSERT_GT(cuenta, 0);
    telarin::GridEditable* ms = p->Factura()->Ms();
    ASSERT_EQ(ms->CantidadRegistros(), 3);
    QStringList vistas;
    for (int fila = 0; fila < ms->CantidadRegistros(); ++fila) vistas << ms->MS()->Texto(fila, 1);
    // Newest first.
    EXPECT_EQ(vistas, QStringList({QString::fromUtf8(casos[2].línea), QString::fromUtf8(casos[1].línea),
                                   QString::fromUtf8(casos[0].línea)}))
        << vistas.join(QStringLiteral(" / ")).toStdString();
    Foto(*p, "restobar_ticket_adiciones.png");
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, AdicionesTicket);

}  // namespace
