// The delivery staff choice by digit key or mouse, and the roster that moves
// employees on and off the delivery staff, writing each switch at once.
#include "vendora/dialogos/delivery.h"

#include "base_dialogos_prueba.h"
#include "baseria/conexion_que_falla.h"
#include "soporte/imagenes_prueba.h"

#include <QListWidget>
#include <QRadioButton>

namespace {

using namespace vendora;

// The four employees differ only in SwDelivery, so both dialogs read a known split: three on the
// delivery staff and one off it. The cases check what the lists show and, through Reparte, what
// was stored.
class Delivery : public pruebas_dialogos::ConBase {
protected:
    void SetUp() override {
        ConBase::SetUp();
        // A skip raised inside ConBase::SetUp only leaves that function, so this one has to return
        // as well before it touches c_.
        if (IsSkipped()) return;
        // Delivery staff: Andrés Mora (13), Camila Rojas (14), Luis Gómez (11); Marta Díaz (12) is not.
        c_->Ejecutar(QStringLiteral("UPDATE Contactos SET SwDelivery = CASE WHEN IdContacto = 12 THEN 0 ELSE 1 END "
                                    "WHERE SWEmpleado = 1"));
    }
    int Reparte(int id) { return int(Contar(QStringLiteral("SELECT SwDelivery FROM Contactos WHERE IdContacto = ?"), {id})); }
};
INSTANCIAR_EN_AMBOS_MOTORES(Dialogos, Delivery);

// The digit is a position and not an id: the options run NA, Andrés Mora, Camila Rojas, Luis
// Gómez, so key 2 gives "14".
TEST_P(Delivery, LasTeclasDeDigitoEligenYLasDemasNo) {
    struct Caso {
        const char* nombre;
        int tecla;
        const char* resultado;
        bool cerrada;
    };
    // NA, Escape and an ignored key all leave the result at "0"; Cerrada is what tells a decision
    // from a key that did nothing.
    for (const Caso& caso : {Caso{"segundo", Qt::Key_2, "14", true}, Caso{"NA", Qt::Key_0, "0", true},
                             Caso{"más allá de la lista", Qt::Key_7, "0", false}, Caso{"letra", Qt::Key_A, "0", false},
                             Caso{"escape", Qt::Key_Escape, "0", true}}) {
        SCOPED_TRACE(caso.nombre);
        SeleccionarDelivery d;
        d.Cargar();
        ASSERT_EQ(d.Opt.size(), 4u);
        EXPECT_EQ(d.Opt[0]->text(), "0.....NA");
        EXPECT_EQ(d.Opt[1]->text(), "1 .....Andrés Mora");
        d.Tecla(caso.tecla);
        EXPECT_EQ(d.Resultado(), caso.resultado);
        EXPECT_EQ(d.Cerrada(), caso.cerrada);
    }
    SeleccionarDelivery d;
    d.Cargar();
    EXPECT_TRUE(pruebas::GuardarImagen(d.grab().toImage(), QStringLiteral("seleccionar_delivery.png")));
    d.Opt[0]->click();
    EXPECT_FALSE(d.Cerrada()) << "NA con el ratón no hace nada";
    // The third name is Luis Gómez, hence "11".
    d.Opt[3]->click();
    EXPECT_EQ(d.Resultado(), "11");
}

TEST_P(Delivery, ElListadoPasaEmpleadosYUnaFallaLosDejaDondeEstaban) {
    ImportarDelivery d;
    d.Cargar();
    ASSERT_EQ(d.lstAll->count(), 1);
    ASSERT_EQ(d.lstSelected->count(), 3);
    // QListWidget keeps the selection and the current row apart, so both are cleared to leave
    // nothing chosen.
    d.lstAll->clearSelection();
    d.lstAll->setCurrentRow(-1);
    d.CmdPasar_Click(0);
    EXPECT_EQ(d.lstAll->count(), 1) << "sin selección nada pasa";
    EXPECT_TRUE(pruebas::GuardarImagen(d.grab().toImage(), QStringLiteral("importar_delivery.png")));

    {
        SCOPED_TRACE("falla al escribir");
        auto falla = std::make_shared<pruebas::ConexiónQueFalla>(c_, pruebas::ConexiónQueFalla::Sobre("UPDATE", "Contactos"));
        comun::FijarConexiónCompartida(falla);
        d.lstAll->setCurrentRow(0);
        d.CmdPasar_Click(0);
        d.lstSelected->setCurrentRow(0);
        d.CmdPasar_Click(3);
        // The good connection goes back before the moves below, which use the same dialog and must
        // be able to write.
        comun::FijarConexiónCompartida(c_);
        EXPECT_EQ(d.lstAll->count(), 1);
        EXPECT_EQ(d.lstSelected->count(), 3);
        // Button 0 fails for one employee and button 3 for the three on the staff: 1 + 3 = 4
        // messages.
        EXPECT_EQ(diálogos_->mensajes.size(), 4u) << "cada falla dice su mensaje";
    }
    d.lstAll->setCurrentRow(0);
    d.CmdPasar_Click(0);
    EXPECT_EQ(d.lstAll->count(), 0);
    EXPECT_EQ(d.lstSelected->count(), 4);
    EXPECT_EQ(d.lstSelected->currentItem()->text(), "Marta Díaz Peña");
    EXPECT_EQ(Reparte(12), 1);
    d.lstSelected->setCurrentRow(0);
    // Button 2 takes off the chosen employee, 3 takes off the whole staff, and 0 and 1 are the
    // same two moves onto it.
    d.CmdPasar_Click(2);
    EXPECT_EQ(d.lstAll->count(), 1);
    // A row stays current after the move, so the button can be pressed again without choosing
    // anew.
    EXPECT_EQ(d.lstSelected->currentRow(), 0);
    d.CmdPasar_Click(3);
    EXPECT_EQ(d.lstSelected->count(), 0);
    EXPECT_EQ(d.lstAll->count(), 4);
    for (int id : {11, 12, 13, 14}) EXPECT_EQ(Reparte(id), 0) << id;
    d.CmdPasar_Click(1);
    for (int id : {11, 12, 13, 14}) EXPECT_EQ(Reparte(id), 1) << id;
}

}  // namespace
