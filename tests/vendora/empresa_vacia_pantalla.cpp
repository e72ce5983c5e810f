// The restaurant screen on a new company made in an empty database, on both
// engines: it opens on today's cash day with the new salon's tables, not on
// an unknown day.
#include "restobar_soporte.h"
#include "piso_prueba.h"

#include "basedatos/empresa_vacia.h"
#include "telarin/mesas/mesas.h"
#include "vendora/pagos/caja.h"
#include "vendora/salones/punto_venta_salones.h"
#include "telarin/textbox/textbox.h"

#include <QDate>

using namespace pruebas_restobar;

namespace {

class EmpresaVaciaPantalla : public BaseRestobar {};

TEST_P(EmpresaVaciaPantalla, LaPantallaAbreElDiaDeHoyConLasMesasNuevas) {
    c_ = pruebas::BaseConEsquema(GetParam());
    basedatos::CargarEmpresaVacía(*c_);
    comun::FijarConexiónCompartida(c_);
    comun::VariablesVendora().IdUsuario = QStringLiteral("1");
    int bases = 0;
    baseria::ConductorModal conductor([&](QDialog& d) {
        if (auto* b = dynamic_cast<BaseCaja*>(&d)) {
            ++bases;
            b->Txt[1]->setText(plataforma::Valor(D("50000")));
            b->Operación(1);
        }
    });
    Ajuste(QStringLiteral("Alto_Mesas"), QString::fromLatin1(pruebas_piso::kAltoMesas));  // as a first run writes it
    vendora::P_Venta_Restobar p;
    p.resize(1600, 900);
    p.show();
    ASSERT_TRUE(p.AbrirPunto(false));
    EXPECT_EQ(bases, 1);
    EXPECT_GT(p.IdCierre().toLongLong(), 0);
    EXPECT_EQ(p.FechaCierre(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    ASSERT_EQ(p.CantidadSalones(), 1);
    EXPECT_EQ(p.Salones(0)->CantidadMesas(), 4);
    EXPECT_EQ(p.Salones(0)->Cmd(0)->Caption().left(6), QStringLiteral("MESA 1"));
    Foto(p, "empresa_vacia_piso.png");
    for (const auto& m : diálogos_->mensajes) ADD_FAILURE() << "unexpected message: " << m.texto.toStdString();
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, EmpresaVaciaPantalla);

}  // namespace
