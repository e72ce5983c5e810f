// The customer chooser and the customer and person cards of the point of sale:
// choosing by name or number, the list of names it looks up, creating through
// the electronic contact card, the fixed customers, validation, leaving and
// saving on both engines.
#include "basedatos/contactos/tablas_contactos.h"
#include "vendora/dialogos/fichas_clientes.h"

#include "base_dialogos_prueba.h"
#include "baseria/abridores/registro_abridores.h"
#include "baseria/contactos/clientes_contactos.h"
#include "baseria/formularios/modal.h"
#include "soporte/imagenes_prueba.h"
#include "telarin/emergentes/lista_combobox.h"
#include "telarin/textbox/textbox.h"

#include <QPushButton>
#include <map>

namespace {

using namespace vendora;

// Adds the customer row of contact 11 to the base fixture's data. The contact itself is not
// inserted here, so the tests count on contacts 11 and 12 being there already.
class FichasClientes : public pruebas_dialogos::ConBase {
protected:
    void SetUp() override {
        ConBase::SetUp();
        // A skip in the base SetUp returns from that function alone; without this check the
        // statements below would still run.
        if (IsSkipped()) return;
        // Cleaning at the start also removes what a failed test left behind. Contacts made by
        // tests must therefore have ids from 100 up; a change to a lower one has to be undone by
        // the test itself.
        c_->Ejecutar(QStringLiteral("DELETE FROM Contactos WHERE IdContacto >= 100"));
        c_->Ejecutar(QStringLiteral("DELETE FROM Clientes WHERE IdCliente >= 11"));
        c_->Ejecutar(QStringLiteral("DELETE FROM ContratoTrabajos"));
        // The 30 days are read back later as the value the customer card shows and must keep.
        c_->Ejecutar(QStringLiteral("INSERT INTO Clientes (IdCliente, IdUsuario, DíasFactura) VALUES (11, 1, 30)"));
    }
};
INSTANCIAR_EN_AMBOS_MOTORES(Dialogos, FichasClientes);

// The chooser holds one customer id and shows it as a name in box 0 and a document number in box
// 1. A change reported by either box must refresh the other.
TEST_P(FichasClientes, ElSelectorMantieneLasDosCajasEnElMismoCliente) {
    SubClienteDocumento d;
    d.Iniciar(QStringLiteral("11"));
    EXPECT_EQ(d.Elección(), "11");
    EXPECT_EQ(d.Txt[0]->CampoTexto()->Texto(), "Luis Alberto Gómez Ruiz");
    EXPECT_EQ(d.Txt[1]->CampoTexto()->Texto(), "1010123456");
    // The value passed is the customer's id, although box 1 displays the document number.
    d.Txt_CambioValor(1, QStringLiteral("2"));
    EXPECT_EQ(d.Elección(), "2");
    EXPECT_EQ(d.Txt[0]->CampoTexto()->Texto(), "Cliente general");
    EXPECT_TRUE(pruebas::GuardarImagen(d.grab().toImage(), QStringLiteral("selector_cliente.png")));

    // Creating: "0" and an empty answer leave the choice; an id replaces it.
    for (const auto& [respuesta, elección] :
         std::vector<std::pair<QString, QString>>{{"0", "2"}, {"", "2"}, {"11", "11"}}) {
        SCOPED_TRACE(respuesta.toStdString());
        // Answers in place of the contact card for one pass of the loop, and checks that the
        // chooser asks for a new contact.
        baseria::AbridorTemporal tarjeta(QStringLiteral("SubContactoElectronico"), [r = respuesta](const QStringList& a) {
            EXPECT_EQ(a, QStringList{"Nuevo"});
            return r;
        });
        // The passes build on each other: the choice is still 2 after "0" and after the empty
        // answer, and becomes 11 with the last one.
        d.CrearCliente();
        EXPECT_EQ(d.Elección(), elección);
    }
    EXPECT_FALSE(d.Cerrada());
    // Leaving with Escape gives "3" whatever was chosen before; here the choice was 11.
    EXPECT_TRUE(d.Tecla(Qt::Key_Escape));
    EXPECT_EQ(d.Elección(), "3");
    EXPECT_TRUE(d.Cerrada());
}

// Takes the statement the name box really runs and checks it against a reference query that joins
// the name from its parts, so the faster search must find the same customers under the same names.
TEST_P(FichasClientes, LaListaPorNombreHallaLosMismosClientesQueElNombreCalculado) {
    struct Contacto {
        int id;
        const char *empresa, *nombres, *apellido;
    };
    // Each row covers a case: accents in both letter cases, missing name parts, and the LIKE
    // wildcards "%" and "_". "AXB Ltda" is there because an unescaped "a_b" would match it too.
    const Contacto contactos[] = {
        {101, "Ana", "María", "Peña"},   {102, "PEDRO", nullptr, "PEÑA"}, {103, "pedro", "josé", "peña"},
        {104, "50% Ofertas", nullptr, nullptr}, {105, "A_B Ltda", nullptr, nullptr}, {106, "AXB Ltda", nullptr, nullptr},
        {107, nullptr, nullptr, "Núñez"}, {108, "Lía", nullptr, "Ruiz"},
    };
    // A null pointer becomes SQL NULL, not an empty text, so the joining of names is tested with
    // parts that are really absent.
    const auto texto = [](const char* t) { return t ? plataforma::Valor(QString::fromUtf8(t)) : plataforma::Valor::Nulo(); };
    for (const Contacto& k : contactos) {
        c_->Ejecutar(QStringLiteral("INSERT INTO Contactos (IdContacto, IdUsuario, Empresa, Nombres, PrimerApellido) "
                                    "VALUES (?, 1, ?, ?, ?)"),
                     {k.id, texto(k.empresa), texto(k.nombres), texto(k.apellido)});
        // Both queries list customers, so a contact without this row would not appear in either.
        c_->Ejecutar(QStringLiteral("INSERT INTO Clientes (IdCliente, IdUsuario) VALUES (?, 1)"), {k.id});
    }
    // The statement the name box of the chooser has its list run.
    SubClienteDocumento d;
    telarin::TextBox* caja = d.Txt[0];
    telarin::ListaComboBox& lista = telarin::ListaComboBox::Instancia();
    // ListField and RowSource come from the box itself, so a change to its settings is tested here
    // too. Passing both to one arg call keeps a "%1" inside the first text from being replaced by
    // the second.
    ASSERT_TRUE(lista.Preparar(0, 0, QStringLiteral("4400|pe|%1|%2|").arg(caja->ListField(), caja->RowSource()), QString(),
                               caja->Caracteres_Buscar()));
    // The statement keeps a placeholder for the pattern, which lets the test run it again with
    // other typed texts.
    const QString sentencia = lista.ÚltimaConsulta();
    lista.hide();
    ASSERT_TRUE(sentencia.contains(QStringLiteral("FROM ClientesConsulta"))) << sentencia.toStdString();

    // What it found when the views worked the name out of its parts, row by row.
    const QString antes = QStringLiteral(
        "SELECT k.IdCliente, TRIM(REPLACE(REPLACE(COALESCE(c.Empresa, '') || ' ' || COALESCE(c.Nombres, '') || ' ' || "
        "COALESCE(c.PrimerApellido, '') || ' ' || COALESCE(c.SegundoApellido, ''), '   ', ' '), '  ', ' ')) AS Nombre "
        "FROM Clientes k JOIN Contactos c ON c.IdContacto = k.IdCliente");
    // Binds the typed text as a "contains" pattern and keys the rows by customer id, so the
    // comparison ignores the order in which the two statements return them.
    const auto filas = [&](const QString& sql, const QString& escrito) {
        std::map<long long, QString> r;
        plataforma::Registros x = c_->Consultar(sql, {telarin::PatrónContiene(escrito)});
        for (; !x.Fin(); x.MoverSiguiente()) r[x.Campo(0).Entero()] = x.Campo(1).Texto();
        return r;
    };
    // "Lía R" spans two parts: contact 108 has no given name, so its parts join as "Lía  Ruiz "
    // with a double space, which the reference reduces to "Lía Ruiz". "Z" checks that a capital
    // finds the small z of Ruiz.
    for (const char* escrito : {"P", "pe", "PEÑ", "peña", "ñ", "50%", "%", "a_b", "_", "josé", "Lía R", "Z"}) {
        SCOPED_TRACE(escrito);
        const std::map<long long, QString> hallados = filas(sentencia, QString::fromUtf8(escrito));
        // UPPER on both sides makes the reference ignore letter case, and the ESCAPE clause gives
        // the backslash its role in the pattern.
        const std::map<long long, QString> esperados = filas(
            QStringLiteral("SELECT * FROM (%1) v WHERE UPPER(CAST(Nombre AS VARCHAR(4000))) LIKE UPPER(?) ESCAPE '\\'")
                .arg(antes),
            QString::fromUtf8(escrito));
        EXPECT_EQ(hallados, esperados);
    }
    // "%" and "_" typed are themselves; the contact with a NULL given name is listed by its surname.
    EXPECT_EQ(filas(sentencia, QStringLiteral("a_b")), (std::map<long long, QString>{{105, "A_B Ltda"}}));
    // If contact 107 is missing, at() throws and the test fails there instead of comparing an
    // empty name.
    EXPECT_EQ(filas(sentencia, QStringLiteral("ñez")).at(107), "Núñez");

    // On SQLite the list reads the name index alone, ordered, without a pass over the rows.
    if (c_->motor() == plataforma::Motor::SQLite) {
        // SQLite puts the readable description of each plan step in the fourth column, hence
        // Campo(3).
        QStringList plan;
        for (plataforma::Registros p = c_->Consultar("EXPLAIN QUERY PLAN " + sentencia, {QStringLiteral("%p%")}); !p.Fin();
             p.MoverSiguiente())
            plan << p.Campo(3).Texto();
        // "COVERING" in the plan means that the index holds every column the query needs, so the
        // table's rows are not read.
        EXPECT_TRUE(plan.join(u'\n').contains(QStringLiteral("COVERING INDEX ix_Contactos_NombreCompleto")))
            << plan.join(u'\n').toStdString();
    }
}

// Each block opens its own card, so the ways of ending it (fixed customer, F10, Escape, saving) do
// not affect one another.
TEST_P(FichasClientes, LaFichaDelClienteValidaGrabaYDeja) {
    {
        SCOPED_TRACE("General y Especial no tocan la base");
        const long long antes = Contar(QStringLiteral("SELECT COUNT(*) FROM Contactos"));
        SubCliente f;
        f.IniciarNuevo();
        EXPECT_TRUE(pruebas::GuardarImagen(f.grab().toImage(), QStringLiteral("ficha_cliente_validacion.png")));
        // A fixed customer's button ends the card with that customer's id; the count of contacts
        // shows that nothing was created on the way.
        f.CmdFijo[1]->click();
        EXPECT_EQ(f.Resultado(), "69");
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Contactos")), antes);
    }
    {
        SCOPED_TRACE("F10 sin validar: vacío");
        SubCliente f;
        f.IniciarNuevo();
        EXPECT_TRUE(f.Tecla(Qt::Key_F10));
        // An empty result means no number was ever entered; leaving after a contact was created
        // gives "0" instead, as the next block shows.
        EXPECT_EQ(f.Resultado(), QString());
    }
    {
        SCOPED_TRACE("nuevo y dejado: se borra con su cliente");
        // The answer has to be queued before the number is entered, because an unknown number
        // makes the card ask whether to create the contact.
        diálogos_->respuestas.push_back(plataforma::Sí);
        SubCliente f;
        f.IniciarNuevo();
        f.TxtNúmero_CambioValor(QStringLiteral("71234567"));
        const long long id = f.IdContacto().toLongLong();
        ASSERT_GT(id, 0);
        // Contact and customer are stored as soon as the number is accepted, before any saving.
        // That is why leaving the card has to delete both rows.
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Clientes WHERE IdCliente = ?"), {id}), 1);
        EXPECT_TRUE(f.Tecla(Qt::Key_Escape));
        EXPECT_EQ(f.Resultado(), "0");
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Contactos WHERE IdContacto = ?"), {id}), 0);
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Clientes WHERE IdCliente = ?"), {id}), 0);
    }
    {
        SCOPED_TRACE("existente: aviso, carga y graba sólo lo cambiado");
        // Empties the record of messages, so that the count of one below belongs to this card.
        diálogos_->Limpiar();
        SubCliente f;
        f.IniciarNuevo();
        // This number belongs to contact 11, so the card warns and loads it, and IdContacto
        // becomes 11 instead of a new id.
        f.TxtNúmero_CambioValor(QStringLiteral("1010123456"));
        ASSERT_EQ(diálogos_->mensajes.size(), 1u);
        EXPECT_EQ(diálogos_->mensajes[0].texto, baseria::kAvisoClienteExiste);
        EXPECT_EQ(f.IdContacto(), "11");
        EXPECT_EQ(f.TxtCliente[1]->Text().Texto(), "30");
        f.Txt[1]->setText(QStringLiteral("LUIS GÓMEZ"));
        // Reports the change of the name box by hand after its text is set. The credit limit below
        // is set without such a call and must be saved all the same.
        f.Txt_CambioValor(1);
        f.TxtCliente[0]->setText(QStringLiteral("250000"));
        EXPECT_TRUE(pruebas::GuardarImagen(f.grab().toImage(), QStringLiteral("ficha_cliente.png")));
        f.Operación(1);
        EXPECT_EQ(f.Resultado(), "11");
        // Reads both tables at once: the name and the limit must be new, while the 30 days and the
        // given name must be as before.
        plataforma::Registros r = c_->Consultar(QStringLiteral(
            "SELECT c.Empresa, c.NombreContacto, k.ValorCupo, k.DíasFactura, c.Nombres FROM Contactos c "
            "JOIN Clientes k ON k.IdCliente = c.IdContacto WHERE c.IdContacto = 11"));
        EXPECT_EQ(r.Campo(0).Texto(), "LUIS GÓMEZ");
        EXPECT_EQ(r.Campo(1).Texto(), "LUIS GÓMEZ");
        EXPECT_EQ(r.Campo(2).Decimal(), plataforma::Decimal::Leer(QStringLiteral("250000")).value());
        EXPECT_EQ(r.Campo(3).Entero(), 30);
        EXPECT_EQ(r.Campo(4).Texto(), "Alberto") << "lo que no cambió queda";
        // The name the lists show follows the saved card.
        EXPECT_EQ(c_->Consultar(QStringLiteral("SELECT Empresa FROM ClientesConsulta WHERE IdCliente = 11")).Campo(0).Texto(),
                  "LUIS GÓMEZ Alberto Gómez Ruiz");
        // SetUp leaves contacts below 100 alone, so the name is put back here; the chooser test
        // expects "Luis Alberto Gómez Ruiz" for contact 11.
        c_->Ejecutar(QStringLiteral("UPDATE Contactos SET Empresa = 'Luis', NombreContacto = NULL WHERE IdContacto = 11"));
    }
}

// The customer card saves a customer only with a name that fits its column.
TEST_P(FichasClientes, ElClienteSinNombreONombreDemasiadoLargoNoSeGraba) {
    // Accepts the creation of the contact, which must exist before the name can be refused on
    // saving.
    diálogos_->respuestas.push_back(plataforma::Sí);
    SubCliente f;
    f.IniciarNuevo();
    f.TxtNúmero_CambioValor(QStringLiteral("71234599"));
    const long long id = f.IdContacto().toLongLong();
    ASSERT_GT(id, 0);
    const int tope = basedatos::LargoNombreContacto;
    // The opening text has 20 characters with its final space, and 280 more make the 300 named in
    // the expected message. The column's limit must stay below 300 for this case to hold.
    const QString largo = QStringLiteral("Parrilla La Montaña ") + QString(280, u'x');
    for (const auto& [nombre, mensaje] : std::vector<std::pair<QString, QString>>{
             {QString(), QStringLiteral("Escriba el nombre del contacto")},
             {largo, QStringLiteral("El nombre no puede pasar de %1 caracteres (tiene 300)").arg(tope)}}) {
        SCOPED_TRACE(nombre.size());
        // Without this, the message of the first refusal would be counted again in the second
        // pass.
        diálogos_->Limpiar();
        f.Txt[1]->setText(nombre);
        f.Operación(1);
        // A refused save leaves the card open with its contact, so the same card serves the next
        // case and the valid save after the loop.
        EXPECT_FALSE(f.Cerrada());
        ASSERT_EQ(diálogos_->mensajes.size(), 1u);
        EXPECT_EQ(diálogos_->mensajes[0].texto, mensaje);
    }
    f.Txt[1]->setText(QStringLiteral("Parrilla La Montaña"));
    f.Operación(1);
    EXPECT_EQ(f.Resultado(), QString::number(id));
    EXPECT_EQ(c_->Consultar(QStringLiteral("SELECT Empresa FROM Contactos WHERE IdContacto = ?"), {id}).Campo(0).Texto(),
              "Parrilla La Montaña");
}

TEST_P(FichasClientes, LaFichaDePersonaMuestraElContratoActivo) {
    // The contract in state 1 is inserted first, so a card that simply took the first row would
    // show "VIEJA" instead of the contract in state 0.
    c_->Ejecutar(QStringLiteral("INSERT INTO ContratoTrabajos (IdEmpleado, IdEstado, RiesgosProfesionales, Salud) "
                                "VALUES (12, 1, 'VIEJA', 'VIEJA'), (12, 0, 'ARL Positiva', 'EPS Sura')"));
    SubPaciente f;
    f.IniciarNuevo();
    f.TxtNúmero_CambioValor(QStringLiteral("52123456"));
    EXPECT_EQ(f.IdContacto(), "12");
    EXPECT_EQ(f.Txt[18]->Text().Texto(), "ARL Positiva");
    EXPECT_EQ(f.Txt[19]->Text().Texto(), "EPS Sura");
    // Loading an existing person locks the first box.
    EXPECT_TRUE(f.Txt[0]->Locked());
    EXPECT_TRUE(pruebas::GuardarImagen(f.grab().toImage(), QStringLiteral("ficha_paciente.png")));
    // Leaving the card of an existing person must keep the contact, unlike a contact created by
    // the card and then abandoned.
    f.Operación(0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Contactos WHERE IdContacto = 12")), 1);
}

TEST_P(FichasClientes, SeAbrenPorNombre) {
    // The names must be registered before AbrirPorNombre can find the dialogs.
    RegistrarFichasClientes();
    // Acts on each dialog as it opens, since AbrirPorNombre returns its result only once the
    // dialog has ended.
    baseria::ConductorModal conductor([](QDialog& d) {
        if (auto* s = dynamic_cast<SubClienteDocumento*>(&d)) s->Txt_CambioValor(0, QStringLiteral("69"));
        else if (auto* f = dynamic_cast<SubCliente*>(&d)) f->CmdFijo[0]->click();
    });
    // The chooser starts at "3", so getting "69" back proves that the choice made inside the
    // dialog is what the caller receives.
    EXPECT_EQ(baseria::AbrirPorNombre(QStringLiteral("SubClienteDocumento"), {"3"}), QStringLiteral("69"));
    EXPECT_EQ(baseria::AbrirPorNombre(QStringLiteral("SubCliente"), {"Nuevo"}), QStringLiteral("2"));
}

}  // namespace
