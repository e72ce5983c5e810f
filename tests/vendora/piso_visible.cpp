// On a 1024 x 768 screen the table's line of the bar ends before the captions
// of the boxes beside it, and the floor keeps every table in sight: a place
// saved on a larger screen, or a drag past the edge, leaves the tile inside
// the floor, never under the ticket panel.
#include "restobar_soporte.h"

#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/mesas/mesas.h"
#include "vendora/salones/punto_venta_salones.h"
#include "vendora/touch/productos_touchscreen.h"

#include "lustrin/medidas.h"
#include "vendora/estacion/barras_piso.h"

#include <QDate>
#include <QLabel>

using namespace pruebas_restobar;
using vendora::P_Venta_Restobar;

namespace {

class PisoVisible : public BaseRestobar {
protected:
    void SetUp() override {
        BaseRestobar::SetUp();
        if (!c_) return;
        c_->Ejecutar("INSERT INTO CierreDiarioCaja (Fecha, IdUsuario, IdCuenta, IdEstado) VALUES (?, 2, 1, 0)",
                     {QDate::currentDate()});
    }
    void TearDown() override {
        plataforma::BorrarAjuste(NombreAplicaciónVendora, QStringLiteral("InfMesas"));
        BaseRestobar::TearDown();
    }
};

// Where the caption of a right-aligned label begins.
int InicioTexto(const QLabel* l) { return l->x() + l->width() - l->fontMetrics().horizontalAdvance(l->text()); }

TEST_P(PisoVisible, LaCabeceraDeLaMesaNoSeMontaA1024) {
    int modales = 0;
    baseria::ConductorModal conductor([&](QDialog&) { ++modales; });
    auto p = std::make_unique<P_Venta_Restobar>();
    p->resize(1024, 768);
    p->show();
    ASSERT_TRUE(p->AbrirPunto(false));
    emit p->Salones(p->SalónActual())->Cmd(5)->Click();  // MESA 6, free
    emit p->LstProductos()->AgregarRegistro(QString(), QStringLiteral("8"), 0);  // a beer opens its account
    ASSERT_GT(p->IdFactura().toLongLong(), 0);
    vendora::restobar::BarrT* b = p->BarrT();
    const QLabel* mesa = b->LblMesa();
    const QLabel* mesero = b->LblMesero();
    const auto* entrega = b->FrmInfmesa()->findChildren<QLabel*>().at(2);
    const auto* personas = b->FrmInfmesa()->findChildren<QLabel*>().at(3);
    ASSERT_EQ(entrega->text(), QStringLiteral("Entrega:"));
    ASSERT_EQ(personas->text(), QStringLiteral("Personas:"));
    // The table's line and the waiter end before the captions on their right,
    // and what they show fits in them.
    EXPECT_LE(mesa->geometry().right(), InicioTexto(entrega));
    EXPECT_LE(mesero->geometry().right(), InicioTexto(personas));
    EXPECT_LE(mesa->fontMetrics().horizontalAdvance(mesa->text()), mesa->width());
    EXPECT_TRUE(mesa->text().startsWith(QStringLiteral("MESA 6")));
    // The whole line shows, with the opening and delivery times; the brand
    // box gave up room for it and still shows its name whole.
    EXPECT_EQ(mesa->text(), mesa->property("completo").toString());
    EXPECT_TRUE(mesa->text().contains(QStringLiteral("INGRESO: ")) && mesa->text().contains(QStringLiteral("  Entrega: ")));
    EXPECT_TRUE(mesa->toolTip().isEmpty());
    const QWidget* marca = b->FrmEmpresa();
    const auto* nombre = marca->findChild<QLabel*>(QStringLiteral("LblEmpresa"));
    ASSERT_NE(nombre, nullptr);
    EXPECT_LE(nombre->fontMetrics().horizontalAdvance(nombre->text()), nombre->width());
    EXPECT_LT(marca->geometry().right(), b->FrmInfmesa()->x());
    const QImage foto = p->grab().toImage();
    Foto(*p, "restobar_1024_cabecera_mesa.png");
    // Pixels: no text of the table's line between the end of the label and the
    // "Entrega:" caption.
    const QRect entre(b->FrmInfmesa()->mapTo(p.get(), QPoint(mesa->geometry().right() + 1, mesa->y())),
                      b->FrmInfmesa()->mapTo(p.get(), QPoint(InicioTexto(entrega) - 1, mesa->geometry().bottom())));
    if (entre.width() > 0) {
        const QRgb fondo = foto.pixel(entre.left(), entre.top());
        EXPECT_EQ(pruebas::PíxelesDistintos(foto, fondo, 60, entre), 0);
    }
}

TEST_P(PisoVisible, LasMesasQuedanDentroDelPiso) {
    // MESA 4 was placed far right on a wide screen; MESA 8 far below.
    const QString clave = QStringLiteral("InfMesas");
    plataforma::GuardarAjuste(NombreAplicaciónVendora, clave, vendora::PuntoVentaSalones::ClavePosición(1, "4"),
                              QStringLiteral("26000|900"));
    plataforma::GuardarAjuste(NombreAplicaciónVendora, clave, vendora::PuntoVentaSalones::ClavePosición(1, "8"),
                              QStringLiteral("600|16000"));
    int modales = 0;
    baseria::ConductorModal conductor([&](QDialog&) { ++modales; });
    auto p = std::make_unique<P_Venta_Restobar>();
    p->resize(1024, 768);
    p->show();
    ASSERT_TRUE(p->AbrirPunto(false));
    vendora::PuntoVentaSalones* piso = p->Salones(p->SalónActual());
    ASSERT_TRUE(piso->isVisible());
    for (int i = 0; i < piso->CantidadMesas(); ++i) {
        SCOPED_TRACE(piso->Cmd(i)->Caption().toStdString());
        EXPECT_TRUE(piso->rect().contains(piso->Cmd(i)->geometry()));
    }
    Foto(*p, "restobar_1024_piso_mesas_dentro.png");

    // A drag past the floor's right edge keeps the table at the edge.
    piso->OrganizarMesas(1);
    telarin::Mesas* m = piso->Cmd(1);
    short botón = 1, estado = 0;
    float x = 100, y = 100, x2 = 100 + float(lustrin::PíxelesATwips(piso->width())) * 2, y2 = 100;
    emit m->MouseDown(botón, estado, x, y);
    emit m->MouseMove(botón, estado, x2, y2);
    emit m->MouseUp(botón, estado, x2, y2);
    EXPECT_TRUE(piso->rect().contains(m->geometry()));
    EXPECT_LE(piso->LeftMesa(1), lustrin::PíxelesATwips(piso->width() - m->width()) + 1);
    piso->OrganizarMesas(0);
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, PisoVisible);

}  // namespace
