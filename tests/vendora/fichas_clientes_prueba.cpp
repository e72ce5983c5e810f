// The customer chooser and the customer and person cards of the point of sale:
// choosing by name or number, creating through the electronic contact card,
// the fixed customers, validation, leaving and saving on both engines.
#include "vendora/dialogos/fichas_clientes.h"

#include "base_dialogos_prueba.h"
#include "baseria/abridores/registro_abridores.h"
#include "baseria/contactos/clientes_contactos.h"
#include "baseria/formularios/modal.h"
#include "soporte/imagenes_prueba.h"
#include "telarin/textbox/textbox.h"

#include <QPushButton>

namespace {

using namespace vendora;

class FichasClientes : public pruebas_dialogos::ConBase {
protected:
    void SetUp() override {
        ConBase::SetUp();
        if (IsSkipped()) return;
        c_->Ejecutar(QStringLiteral("DELETE FROM Contactos WHERE IdContacto >= 100"));
        c_->Ejecutar(QStringLiteral("DELETE FROM Clientes WHERE IdCliente >= 11"));
        c_->Ejecutar(QStringLiteral("DELETE FROM ContratoTrabajos"));
        c_->Ejecutar(QStringLiteral("INSERT INTO Clientes (IdCliente, IdUsuario, DíasFactura) VALUES (11, 1, 30)"));
    }
};
INSTANCIAR_EN_AMBOS_MOTORES(Dialogos, FichasClientes);

TEST_P(FichasClientes, ElSelectorMantieneLasDosCajasEnElMismoCliente) {
    SubClienteDocumento d;
    d.Iniciar(QStringLiteral("11"));
    EXPECT_EQ(d.Elección(), "11");
    EXPECT_EQ(d.Txt[0]->CampoTexto()->Texto(), "Luis Alberto Gómez Ruiz");
    EXPECT_EQ(d.Txt[1]->CampoTexto()->Texto(), "1010123456");
    d.Txt_CambioValor(1, QStringLiteral("2"));
    EXPECT_EQ(d.Elección(), "2");
    EXPECT_EQ(d.Txt[0]->CampoTexto()->Texto(), "Cliente general");
    EXPECT_TRUE(pruebas::GuardarImagen(d.grab().toImage(), QStringLiteral("selector_cliente.png")));

    // Creating: "0" and an empty answer leave the choice; an id replaces it.
    for (const auto& [respuesta, elección] :
         std::vector<std::pair<QString, QString>>{{"0", "2"}, {"", "2"}, {"11", "11"}}) {
        SCOPED_TRACE(respuesta.toStdString());
        baseria::AbridorTemporal tarjeta(QStringLiteral("SubContactoElectronico"), [r = respuesta](const QStringList& a) {
            EXPECT_EQ(a, QStringList{"Nuevo"});
            return r;
        });
        d.CrearCliente();
        EXPECT_EQ(d.Elección(), elección);
    }
    EXPECT_FALSE(d.Cerrada());
    EXPECT_TRUE(d.Tecla(Qt::Key_Escape));
    EXPECT_EQ(d.Elección(), "3");
    EXPECT_TRUE(d.Cerrada());
}

TEST_P(FichasClientes, LaFichaDelClienteValidaGrabaYDeja) {
    {
        SCOPED_TRACE("General y Especial no tocan la base");
        const long long antes = Contar(QStringLiteral("SELECT COUNT(*) FROM Contactos"));
        SubCliente f;
        f.IniciarNuevo();
        EXPECT_TRUE(pruebas::GuardarImagen(f.grab().toImage(), QStringLiteral("ficha_cliente_validacion.png")));
        f.CmdFijo[1]->click();
        EXPECT_EQ(f.Resultado(), "69");
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Contactos")), antes);
    }
    {
        SCOPED_TRACE("F10 sin validar: vacío");
        SubCliente f;
        f.IniciarNuevo();
        EXPECT_TRUE(f.Tecla(Qt::Key_F10));
        EXPECT_EQ(f.Resultado(), QString());
    }
    {
        SCOPED_TRACE("nuevo y dejado: se borra con su cliente");
        diálogos_->respuestas.push_back(plataforma::Sí);
        SubCliente f;
        f.IniciarNuevo();
        f.TxtNúmero_CambioValor(QStringLiteral("71234567"));
        const long long id = f.IdContacto().toLongLong();
        ASSERT_GT(id, 0);
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Clientes WHERE IdCliente = ?"), {id}), 1);
        EXPECT_TRUE(f.Tecla(Qt::Key_Escape));
        EXPECT_EQ(f.Resultado(), "0");
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Contactos WHERE IdContacto = ?"), {id}), 0);
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Clientes WHERE IdCliente = ?"), {id}), 0);
    }
    {
        SCOPED_TRACE("existente: aviso, carga y graba sólo lo cambiado");
        diálogos_->Limpiar();
        SubCliente f;
        f.IniciarNuevo();
        f.TxtNúmero_CambioValor(QStringLiteral("1010123456"));
        ASSERT_EQ(diálogos_->mensajes.size(), 1u);
        EXPECT_EQ(diálogos_->mensajes[0].texto, baseria::kAvisoClienteExiste);
        EXPECT_EQ(f.IdContacto(), "11");
        EXPECT_EQ(f.TxtCliente[1]->Text().Texto(), "30");
        f.Txt[1]->setText(QStringLiteral("LUIS GÓMEZ"));
        f.Txt_CambioValor(1);
        f.TxtCliente[0]->setText(QStringLiteral("250000"));
        EXPECT_TRUE(pruebas::GuardarImagen(f.grab().toImage(), QStringLiteral("ficha_cliente.png")));
        f.Operación(1);
        EXPECT_EQ(f.Resultado(), "11");
        plataforma::Registros r = c_->Consultar(QStringLiteral(
            "SELECT c.Empresa, c.NombreContacto, k.ValorCupo, k.DíasFactura, c.Nombres FROM Contactos c "
            "JOIN Clientes k ON k.IdCliente = c.IdContacto WHERE c.IdContacto = 11"));
        EXPECT_EQ(r.Campo(0).Texto(), "LUIS GÓMEZ");
        EXPECT_EQ(r.Campo(1).Texto(), "LUIS GÓMEZ");
        EXPECT_EQ(r.Campo(2).Decimal(), plataforma::Decimal::Leer(QStringLiteral("250000")).value());
        EXPECT_EQ(r.Campo(3).Entero(), 30);
        EXPECT_EQ(r.Campo(4).Texto(), "Alberto") << "lo que no cambió queda";
        c_->Ejecutar(QStringLiteral("UPDATE Contactos SET Empresa = 'Luis', NombreContacto = NULL WHERE IdContacto = 11"));
    }
}

TEST_P(FichasClientes, LaFichaDePersonaMuestraElContratoActivo) {
    c_->Ejecutar(QStringLiteral("INSERT INTO ContratoTrabajos (IdEmpleado, IdEstado, RiesgosProfesionales, Salud) "
                                "VALUES (12, 1, 'VIEJA', 'VIEJA'), (12, 0, 'ARL Positiva', 'EPS Sura')"));
    SubPaciente f;
    f.IniciarNuevo();
    f.TxtNúmero_CambioValor(QStringLiteral("52123456"));
    EXPECT_EQ(f.IdContacto(), "12");
    EXPECT_EQ(f.Txt[18]->Text().Texto(), "ARL Positiva");
    EXPECT_EQ(f.Txt[19]->Text().Texto(), "EPS Sura");
    EXPECT_TRUE(f.Txt[0]->Locked());
    EXPECT_TRUE(pruebas::GuardarImagen(f.grab().toImage(), QStringLiteral("ficha_paciente.png")));
    f.Operación(0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Contactos WHERE IdContacto = 12")), 1);
}

TEST_P(FichasClientes, SeAbrenPorNombre) {
    RegistrarFichasClientes();
    baseria::ConductorModal conductor([](QDialog& d) {
        if (auto* s = dynamic_cast<SubClienteDocumento*>(&d)) s->Txt_CambioValor(0, QStringLiteral("69"));
        else if (auto* f = dynamic_cast<SubCliente*>(&d)) f->CmdFijo[0]->click();
    });
    EXPECT_EQ(baseria::AbrirPorNombre(QStringLiteral("SubClienteDocumento"), {"3"}), QStringLiteral("69"));
    EXPECT_EQ(baseria::AbrirPorNombre(QStringLiteral("SubCliente"), {"Nuevo"}), QStringLiteral("2"));
}

}  // namespace
