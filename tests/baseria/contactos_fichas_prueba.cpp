// The contact cards on both engines: the document-number check that finds or
// creates the contact, the check digit, the person or firm layout, the tax
// summaries, the holder document, and what leaving and saving write (a failed
// save keeps the card open and writes nothing).
#include "basedatos/contactos/tablas_contactos.h"
#include "baseria/contactos/clientes_contactos.h"
#include "baseria/contactos/sub_contacto.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/formularios/modal.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "conexion_que_falla.h"
#include "plataforma/dialogos.h"
#include "soporte/bases_prueba.h"
#include "soporte/imagenes_prueba.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QLineEdit>
#include <map>

namespace {

using baseria::FichaContacto;
using baseria::SubContacto;
using baseria::SubContactoElectronico;

// Builds the demonstration database the first time an engine is asked for and hands the same
// connection to later tests. Whatever BaseDemo returned is kept, so a failed attempt that gave
// null is not repeated. Since rows written by one test are still there for the next, SetUp has to
// clear them.
std::shared_ptr<plataforma::Conexión> Base(pruebas::MotorPrueba motor) {
    static std::map<pruebas::MotorPrueba, std::shared_ptr<plataforma::Conexión>> bases;
    auto it = bases.find(motor);
    if (it != bases.end()) return it->second;
    return bases[motor] = pruebas::BaseDemo(motor);
}

// Expected for "123"; the four characters of "4567" already pass this check and lead to the
// question about creating the contact.
const QString kNoValido = QStringLiteral("No es un documento valido intente de nuevo");

// Runs each test once per engine over the shared database. Contacts 10 and 11 belong to the
// demonstration data and the tests rely on them, so the cleaning in SetUp must leave them in
// place.
class Fichas : public ::testing::TestWithParam<pruebas::MotorPrueba> {
protected:
    void SetUp() override {
        c_ = Base(GetParam());
        SALTAR_SIN_MOTOR(c_);
        // The cards receive no connection from the tests; they work on this shared one, so it has
        // to be set before a card is used. Swapping it later is how a test makes a save fail.
        comun::FijarConexiónCompartida(c_);
        comun::VariablesBaseria() = {};
        // The number check stamps this user on a contact it creates, and the first test reads it
        // back as 1.
        comun::VariablesBaseria().IdUsuario = QStringLiteral("1");
        c_->Ejecutar(QStringLiteral("DELETE FROM Contactos WHERE IdContacto >= 100"));
        // This also removes the client row of contact 11, whose contact row stays. The
        // "registrado" case finds that contact and expects one client row, so the row has to come
        // from the card's own number check.
        c_->Ejecutar(QStringLiteral("DELETE FROM Clientes WHERE IdCliente >= 11"));
        // Emptied whole, not by contact, so that tests may count all the rows of
        // ContactoComplemento and expect exactly zero.
        for (const char* t : {"Contacto_DetalleTributario", "Contacto_Responsabilidades", "ContactoComplemento"})
            c_->Ejecutar(QStringLiteral("DELETE FROM ") + QString::fromUtf8(t));
    }
    // Google Test calls this after a skipped SetUp too. Only the shared pointer is dropped; the
    // map inside Base still holds the connection for the next test.
    void TearDown() override { comun::FijarConexiónCompartida(nullptr); }
    // Reads the first field of the first row as a whole number and gives 0 when there is no row.
    // It therefore serves for plain columns as well as counts: expecting 1 from a column also
    // proves that the row exists.
    long long Contar(const QString& sql, const plataforma::Valores& v = {}) {
        plataforma::Registros r = c_->Consultar(sql, v);
        return r.Fin() ? 0 : r.Campo(0).Entero();
    }
    // The number travels as a parameter, so "12'34" is matched literally and its quote cannot
    // break the statement.
    long long Contactos(const QString& documento) {
        return Contar(QStringLiteral("SELECT COUNT(*) FROM Contactos WHERE DocNúmero = ?"), {documento});
    }
    std::shared_ptr<plataforma::Conexión> c_;
    // Takes the place of the user: it records the messages shown and gives the queued answers. An
    // answer must be queued before the call that asks the question.
    plataforma::DiálogosDePrueba diálogos_;
};
INSTANCIAR_EN_AMBOS_MOTORES(Contactos, Fichas);

TEST_P(Fichas, ElNumeroDelDocumentoEncuentraOCreaElContacto) {
    struct Caso {
        const char* nombre;
        QString número;
        // Left empty where no question is expected: a number that is too short or one already
        // registered only brings a notice.
        std::vector<plataforma::Respuesta> respuestas;
        bool elegido;
        bool nuevo;
        QString mensaje;
    };
    for (const Caso& caso : std::vector<Caso>{
             {"tres caracteres", "123", {}, false, false, kNoValido},
             {"no registrado y no se crea", "4567", {plataforma::No}, false, false,
              "El documento # 4567 no esta registrado dentro de la base de datos\r ¿Desea crearlo?"},
             {"registrado", "1010123456", {}, true, false, baseria::kAvisoClienteExiste},
             {"nuevo", "70112233", {plataforma::Sí}, true, true,
              "El documento # 70112233 no esta registrado dentro de la base de datos\r ¿Desea crearlo?"},
             {"nuevo con comillas", "12'34", {plataforma::Sí}, true, true,
              "El documento # 12'34 no esta registrado dentro de la base de datos\r ¿Desea crearlo?"},
         }) {
        SCOPED_TRACE(caso.nombre);
        diálogos_->Limpiar();
        for (auto r : caso.respuestas) diálogos_->respuestas.push_back(r);
        // Compared as a difference, so the case does not depend on whether the number was already
        // in the table: creating adds one, and refusing or finding adds none.
        const long long antes = Contactos(caso.número);
        SubContactoElectronico f;
        f.IniciarNuevo();
        f.TxtCedula_CambioValor(caso.número);
        // A fatal check, because the next line reads the first message and would index an empty
        // list.
        ASSERT_FALSE(diálogos_->mensajes.empty());
        EXPECT_EQ(diálogos_->mensajes[0].texto, caso.mensaje);
        EXPECT_EQ(f.PanelValidaciónVisible(), !caso.elegido);
        EXPECT_EQ(f.ContactoNuevo(), caso.nuevo);
        EXPECT_EQ(Contactos(caso.número), antes + (caso.nuevo ? 1 : 0));
        // For a refused number the validation panel stays up and the card has no contact, so there
        // is no id with which to check the rows below.
        if (!caso.elegido) {
            EXPECT_TRUE(f.IdContacto().isEmpty());
            continue;
        }
        EXPECT_GT(f.IdContacto().toLongLong(), 0);
        EXPECT_EQ(f.Txt[0]->Text().Texto(), caso.número);
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Clientes WHERE IdCliente = ?"), {f.IdContacto().toLongLong()}),
                  1)
            << "el contacto tiene su fila de cliente";
        if (caso.nuevo) {
            EXPECT_EQ(Contar(QStringLiteral("SELECT IdUsuario FROM Contactos WHERE IdContacto = ?"),
                             {f.IdContacto().toLongLong()}),
                      1);
        }
    }
}

TEST_P(Fichas, DejarUnContactoCreadoLoBorraConTodoLoQueSeLeHizo) {
    diálogos_->respuestas.push_back(plataforma::Sí);
    SubContactoElectronico f;
    f.IniciarNuevo();
    f.TxtCedula_CambioValor(QStringLiteral("80990011"));
    const long long id = f.IdContacto().toLongLong();
    ASSERT_GT(id, 0);
    // Argument 0 adds a row to Contacto_DetalleTributario and 1 adds one to
    // Contacto_Responsabilidades. Both are written under the new contact at once, before any save,
    // which is why leaving has to delete them.
    f.AgregarDetalle(0);
    f.AgregarDetalle(1);
    f.TxtDocumento->setText(QStringLiteral("555"));
    f.TxtDocumento_CambioValor();
    // Operación(0) leaves the card and Operación(1) saves it. Leaving a contact that this card
    // created answers "0", while leaving one that was found keeps its id, as the "11" below shows.
    f.Operación(0);
    EXPECT_TRUE(f.Cerrada());
    EXPECT_EQ(f.IdContacto(), "0");
    for (const char* sql : {"SELECT COUNT(*) FROM Contactos WHERE IdContacto = ?", "SELECT COUNT(*) FROM Clientes WHERE IdCliente = ?",
                            "SELECT COUNT(*) FROM Contacto_DetalleTributario WHERE IdContacto = ?",
                            "SELECT COUNT(*) FROM Contacto_Responsabilidades WHERE IdContacto = ?"})
        EXPECT_EQ(Contar(QString::fromUtf8(sql), {id}), 0) << sql;

    // A contact that was there is never deleted by leaving, nor by Modificar.
    SubContacto g;
    g.IniciarNuevo();
    g.TxtCedula_CambioValor(QStringLiteral("1010123456"));
    g.Operación(0);
    EXPECT_EQ(g.IdContacto(), "11");
    SubContacto h;
    h.IniciarModificar(QStringLiteral("11"));
    h.Operación(0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Contactos WHERE IdContacto = 11")), 1);

    // Leaving or saving before any document was validated writes nothing and answers empty.
    baseria::ConductorModal conductor([](QDialog& d) { static_cast<FichaContacto&>(d).Operación(1); });
    // Nuevo opens the card and returns once it has closed, so the conductor must exist beforehand
    // to press save from inside the call.
    EXPECT_EQ(SubContacto::Nuevo(), QString());
}

TEST_P(Fichas, ElDigitoDeVerificacionSigueAlTipoDeDocumento) {
    SubContacto f;
    f.IniciarModificar(QStringLiteral("11"));
    struct Caso {
        const char* tipo;
        const char* número;
        const char* dígito;
        bool visible;
    };
    // For 123456789 the NIT weights 3, 7, 13, 17, 19, 23, 29, 37 and 41, applied from the right,
    // add up to 665; the remainder by 11 is 5, and 11 - 5 = 6. The "-0" typed after the hyphen
    // takes no part. For 860000000 the sum is 550 and the remainder 0, which stays 0 instead of
    // becoming 11. Letters leave the digit blank but its box visible.
    for (const Caso& caso : {Caso{"31", "123.456.789-0", "6", true}, Caso{"31", "860.000.000", "0", true},
                             Caso{"13", "123.456.789-0", "", false}, Caso{"31", "12AB", "", true}}) {
        SCOPED_TRACE(caso.número);
        // The number goes in before the type, so that choosing the type works on the new number.
        // The second case picks "31" again and still expects the digit to move from 6 to 0.
        f.Txt[0]->setText(QString::fromUtf8(caso.número));
        f.ElegirValor(2, QString::fromUtf8(caso.tipo));
        EXPECT_EQ(f.Txt[19]->Text().Texto(), QString::fromUtf8(caso.dígito));
        // The card is never shown in this test, so isVisible() would be false for all its boxes;
        // isVisibleTo tells whether the box would appear along with the card.
        EXPECT_EQ(f.Txt[19]->isVisibleTo(&f), caso.visible);
    }
    // A person (document type 13) shows the four name boxes; a firm (NIT) only its name.
    f.ElegirValor(2, QStringLiteral("13"));
    EXPECT_EQ(f.LblTítulos[6]->text(), "Primer nombre");
    EXPECT_TRUE(f.Txt[3]->isVisibleTo(&f));
    f.ElegirValor(2, QStringLiteral("31"));
    EXPECT_EQ(f.LblTítulos[6]->text(), "Nombre de la empresa");
    EXPECT_FALSE(f.Txt[3]->isVisibleTo(&f));
}

TEST_P(Fichas, LosResumenesTributariosSiguenElOrdenDeLasFilas) {
    SubContactoElectronico f;
    f.IniciarModificar(QStringLiteral("10"));
    // No detail rows exist yet, as SetUp emptied the tables, so the summary must come out empty,
    // without a stray comma.
    f.GrabarTributos();
    EXPECT_EQ(f.Txt[25]->Text().Texto(), QString());
    // "ZZ" sits in the middle on purpose: sorting by code would give "01,04,ZZ", while row order
    // gives "01,ZZ,04".
    for (const char* código : {"01", "ZZ", "04"}) {
        f.AgregarDetalle(0);
        // The highest Id is the row just added, so each code lands on its own row. The change
        // bypasses the card, which has to read the table again to learn of it.
        c_->Ejecutar(QStringLiteral("UPDATE Contacto_DetalleTributario SET Codigo = ? WHERE Id = (SELECT MAX(Id) FROM "
                                    "Contacto_DetalleTributario)"),
                     {código});
    }
    f.AgregarDetalle(1);
    c_->Ejecutar(QStringLiteral("UPDATE Contacto_Responsabilidades SET Codigo = 'O-13' WHERE IdContacto = 10"));
    // The last codes were written after the last row was added, so the summaries can be right only
    // if these calls read the stored rows afresh.
    f.Detalle_Operación(0, 1);
    f.Detalle_Operación(1, 1);
    EXPECT_EQ(f.Txt[25]->Text().Texto(), "01,ZZ,04");
    EXPECT_EQ(f.Txt[26]->Text().Texto(), "O-13");
    EXPECT_EQ(f.MsDetalle[0]->CantidadRegistros(), 3);
    // The summaries are saved with the contact.
    f.Operación(1);
    EXPECT_EQ(c_->Consultar(QStringLiteral("SELECT DetallesTributarios FROM Contactos WHERE IdContacto = 10")).Campo(0).Texto(),
              "01,ZZ,04");
}

TEST_P(Fichas, GrabarEscribeContactoClienteYTitularEnUnaTransaccion) {
    diálogos_->respuestas.push_back(plataforma::Sí);
    SubContactoElectronico f;
    f.IniciarNuevo();
    f.TxtCedula_CambioValor(QStringLiteral("90011223"));
    const long long id = f.IdContacto().toLongLong();
    ASSERT_GT(id, 0);
    // Choosing the value changes the layout and is also what the save stores as IdTipoPersona,
    // checked as 1 further down.
    f.ElegirValor(24, QStringLiteral("1"));  // a firm
    EXPECT_FALSE(f.Txt[4]->isVisibleTo(&f));
    EXPECT_EQ(f.Lbl[0]->text(), "Razón Social");
    f.Txt[3]->setText(QStringLiteral("COMERCIAL O'HARA"));
    f.TxtCliente[0]->setText(QStringLiteral("500000"));
    f.TxtDocumento->setText(QStringLiteral("4455"));
    f.TxtDocumento_CambioValor();

    {
        SCOPED_TRACE("falla al grabar el cliente");
        // The rule matches statements that begin with "UPDATE Clientes ", so an update of
        // Contactos in the same save still goes through and must be undone when the client's
        // fails.
        auto falla = std::make_shared<pruebas::ConexiónQueFalla>(c_, pruebas::ConexiónQueFalla::Sobre("UPDATE", "Clientes"));
        comun::FijarConexiónCompartida(falla);
        diálogos_->Limpiar();
        f.Operación(1);
        // Put back before the second save, which would otherwise fail in the same way. The checks
        // that follow read through c_ directly.
        comun::FijarConexiónCompartida(c_);
        EXPECT_FALSE(f.Cerrada()) << "la ficha sigue abierta";
        ASSERT_EQ(diálogos_->mensajes.size(), 1u);
        EXPECT_TRUE(diálogos_->mensajes[0].texto.contains("disco dañado"));
        // A contact just created has no name yet. If the failed save had kept its contact half,
        // Empresa would hold "COMERCIAL O'HARA" here.
        EXPECT_TRUE(c_->Consultar(QStringLiteral("SELECT Empresa FROM Contactos WHERE IdContacto = ?"), {id}).Campo(0).EsNulo())
            << "nada quedó a medias";
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ContactoComplemento")), 0);
    }
    // The same card is saved again without retyping, so the failed attempt must have left the
    // typed values in place.
    f.Operación(1);
    EXPECT_TRUE(f.Cerrada());
    EXPECT_EQ(f.IdContacto(), QString::number(id));
    plataforma::Registros r = c_->Consultar(
        QStringLiteral("SELECT c.Empresa, k.ValorCupo, c.IdTipoPersona FROM Contactos c JOIN Clientes k ON k.IdCliente = "
                       "c.IdContacto WHERE c.IdContacto = ?"),
        {id});
    ASSERT_FALSE(r.Fin());
    EXPECT_EQ(r.Campo(0).Texto(), "COMERCIAL O'HARA");
    EXPECT_EQ(r.Campo(1).Decimal(), plataforma::Decimal::Leer(QStringLiteral("500000")).value());
    EXPECT_EQ(r.Campo(2).Entero(), 1);
    EXPECT_EQ(c_->Consultar(QStringLiteral("SELECT Documento FROM ContactoComplemento WHERE IdContacto = ?"), {id}).Campo(0).Texto(),
              "4455");

    // Emptying the holder document deletes its row; leaving it untouched runs nothing.
    SubContactoElectronico g;
    g.IniciarModificar(QString::number(id));
    EXPECT_EQ(g.TxtDocumento->text(), "4455");
    g.TxtDocumento->clear();
    g.TxtDocumento_CambioValor();
    g.Operación(1);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ContactoComplemento WHERE IdContacto = ?"), {id}), 0);
}

// A contact is saved with a name, and a name no longer than its column's bound:
// an empty or an overlong one is refused with a message, the card stays open and
// nothing of the name is written; the longest allowed one is stored whole.
TEST_P(Fichas, ElNombreEsObligatorioYCabeEnSuColumna) {
    const int tope = basedatos::LargoNombreContacto;
    for (const bool electrónica : {false, true}) {
        SCOPED_TRACE(electrónica ? "electrónica" : "simple");
        diálogos_->Limpiar();
        diálogos_->respuestas.push_back(plataforma::Sí);
        std::unique_ptr<FichaContacto> f;
        if (electrónica) f = std::make_unique<SubContactoElectronico>();
        else f = std::make_unique<SubContacto>();
        f->IniciarNuevo();
        // The two cards need different numbers: the first one ends by saving its contact, and with
        // the same number the second would find that contact, with a stored name, instead of
        // creating one.
        f->TxtCedula_CambioValor(electrónica ? QStringLiteral("80112233") : QStringLiteral("80112234"));
        const long long id = f->IdContacto().toLongLong();
        ASSERT_GT(id, 0);
        telarin::TextBox* nombre = nullptr;
        // The name box is found by its column because the two cards need not keep it at the same
        // index. The null test covers slots of Txt that hold no box.
        for (telarin::TextBox* t : f->Txt)
            if (t && t->DataField() == QLatin1String("Empresa")) nombre = t;
        ASSERT_NE(nombre, nullptr);
        // The prefix has 15 characters, so with 285 more the text is 300 long, the figure quoted
        // in the message. The cuts below need a bound under 300 to be one over it and exactly at
        // it.
        const QString largo = QStringLiteral("Asadero O'Neil ") + QString(285, u'x');
        struct Caso {
            QString nombre;
            QString mensaje;  // empty: saved
        } casos[] = {
            {QString(), QStringLiteral("Escriba el nombre del contacto")},
            {QStringLiteral("   "), QStringLiteral("Escriba el nombre del contacto")},
            {largo, QStringLiteral("El nombre no puede pasar de %1 caracteres (tiene 300)").arg(tope)},
            {largo.left(tope + 1), QStringLiteral("El nombre no puede pasar de %1 caracteres (tiene %2)").arg(tope).arg(tope + 1)},
            {largo.left(tope), QString()},
        };
        // The cases share one open card, so the accepted name has to come last: saving it closes
        // the card.
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nombre.size());
            diálogos_->Limpiar();
            nombre->setText(c.nombre);
            f->Operación(1);
            const plataforma::Valor guardado =
                c_->Consultar(QStringLiteral("SELECT Empresa FROM Contactos WHERE IdContacto = ?"), {id}).Campo(0);
            if (c.mensaje.isEmpty()) {
                EXPECT_TRUE(f->Cerrada());
                EXPECT_TRUE(diálogos_->mensajes.empty());
                EXPECT_EQ(guardado.Texto(), c.nombre);
            } else {
                EXPECT_FALSE(f->Cerrada());
                ASSERT_EQ(diálogos_->mensajes.size(), 1u);
                EXPECT_EQ(diálogos_->mensajes[0].texto, c.mensaje);
                EXPECT_TRUE(guardado.EsNulo() || guardado.Texto().isEmpty());
            }
        }
    }
}

TEST_P(Fichas, SeAbrenPorNombreYSeVen) {
    // Registers the openers that AbrirPorNombre looks up by name, so it must come before those
    // calls.
    baseria::RegistrarFichasContacto();
    int vistas = 0;
    baseria::ConductorModal conductor([&](QDialog& d) {
        auto& f = static_cast<FichaContacto&>(d);
        f.resize(f.size());
        if (f.Tipo() == FichaContacto::Variante::Electrónica) {
            f.Cmd_Click(0);
            EXPECT_TRUE(pruebas::GuardarImagen(f.grab().toImage(), QStringLiteral("ficha_contacto_electronico_tributos.png")));
            f.Detalle_Operación(0, 0);
            const QImage imagen = f.grab().toImage();
            EXPECT_TRUE(pruebas::GuardarImagen(imagen, QStringLiteral("ficha_contacto_electronico.png")));
            // The terms panel's check box stands on the panel's colour, no grey box.
            ASSERT_NE(f.FondoCliente, nullptr);
            // A point near the panel's lower left corner serves as the reference colour. mapTo
            // gives widget coordinates, which match the image's pixels when the device pixel ratio
            // is 1.
            const QRgb panel = imagen.pixel(f.FondoCliente->mapTo(&f, QPoint(4, f.FondoCliente->height() - 4)));
            for (const telarin::TextBox* t : f.TxtCliente) {
                if (t->Apariencia() == telarin::TextBox::CheckBox) {
                    // Sampled two pixels in from the right edge at half height, so it is the
                    // control's own background that is compared and not the tick box.
                    EXPECT_EQ(imagen.pixel(t->mapTo(&f, QPoint(t->width() - 2, t->height() / 2))), panel);
                }
            }
        } else {
            EXPECT_TRUE(pruebas::GuardarImagen(f.grab().toImage(), QStringLiteral("ficha_contacto.png")));
        }
        ++vistas;
        // Leaves the card so that the modal call returns; without it AbrirPorNombre would go on
        // waiting.
        f.Operación(0);
    });
    // The result is an optional, so it must hold an empty text; an optional with no value would
    // not compare equal.
    EXPECT_EQ(baseria::AbrirPorNombre(QStringLiteral("SubContactoElectronico"), {"Modificar", "11"}), QString());
    EXPECT_EQ(baseria::AbrirPorNombre(QStringLiteral("SubContacto"), {"Modificar", "10"}), QString());
    // The picture and colour checks live inside the conductor, and if it never ran they would be
    // skipped silently; this count proves that both cards were seen.
    EXPECT_EQ(vistas, 2);
}

}  // namespace
