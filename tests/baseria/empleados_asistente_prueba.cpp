// The contact and employee wizard on both engines: a new employee, customer or
// supplier made through the registry answers its id; leaving at any step
// leaves nothing of the opening; the contract pages with their template,
// shifts, lock and start novelty; what a save refuses; and each page's look.
#include "baseria/contactos/clientes_contactos.h"
#include "baseria/empleados/sub_empleado.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/formularios/modal.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/dialogos.h"
#include "soporte/bases_prueba.h"
#include "soporte/imagenes_prueba.h"
#include "telarin/barras/menu_superior.h"
#include "telarin/botones/boton2014.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QCoreApplication>
#include <QLabel>
#include <QRadioButton>
#include <functional>
#include <map>

namespace {

using baseria::SubEmpleado;
using baseria::SubEmpleadoBase;

// One database per engine serves the whole run: the static map keeps it, so rows that one test
// saves are still there for the next. That is why each test types document numbers of its own; a
// repeated one would be offered as an existing contact instead of creating a new one.
std::shared_ptr<plataforma::Conexión> Base(pruebas::MotorPrueba motor) {
    static std::map<pruebas::MotorPrueba, std::shared_ptr<plataforma::Conexión>> bases;
    auto it = bases.find(motor);
    if (it != bases.end()) return it->second;
    return bases[motor] = pruebas::BaseDemo(motor);
}

// Every table a contact's opening can write to, with its key column.
const std::pair<const char*, const char*> kTablas[] = {
    {"Contactos", "IdContacto"},          {"Clientes", "IdCliente"},
    {"Proveedores", "IdProveedor"},       {"EmpleadoReferencias", "IdEmpleado"},
    {"EmpleadosEstudios", "IdEmpleado"},  {"EmpleadosTrabajos", "IdEmpleado"},
    {"ContactosSucursales", "IdContacto"}, {"ContactosBancos", "IdContacto"},
    {"ContratoTrabajos", "IdEmpleado"},   {"NóminaNovedades", "IdEmpleado"},
    {"Contacto_DetalleTributario", "IdContacto"}, {"Contacto_Responsabilidades", "IdContacto"},
};

// Each test runs once per engine with the engine as its parameter. The tests script the dialogs
// through diálogos_: answers are pushed to respuestas before the call that asks, and what the form
// said is read afterwards from mensajes.
class Asistente : public ::testing::TestWithParam<pruebas::MotorPrueba> {
protected:
    void SetUp() override {
        c_ = Base(GetParam());
        SALTAR_SIN_MOTOR(c_);
        // The tests build and open the forms without handing them a connection, so the shared one
        // has to be set before any form exists.
        comun::FijarConexiónCompartida(c_);
        // The variables are global to the process; resetting them stops one test's values from
        // reaching the next. User 1 is the one the first test expects in IdUsuario of the contacts
        // it creates.
        comun::VariablesBaseria() = {};
        comun::VariablesBaseria().IdUsuario = QStringLiteral("1");
        baseria::RegistrarSubEmpleado();
    }
    // Only the shared pointer is cleared; the database itself stays alive in the map of Base.
    void TearDown() override { comun::FijarConexiónCompartida(nullptr); }
    // Returns the first column of the first row as an integer, so it also reads single values such
    // as an id or DíasFactura. No row gives 0, the same as a stored 0.
    long long Contar(const QString& sql, const plataforma::Valores& v = {}) {
        plataforma::Registros r = c_->Consultar(sql, v);
        return r.Fin() ? 0 : r.Campo(0).Entero();
    }
    // The rows of every table that belong to the contact.
    std::map<std::string, long long> Filas(long long id) {
        // Tables without rows are left out, so an empty map means that nothing of the contact
        // remains in kTablas.
        std::map<std::string, long long> n;
        for (const auto& [tabla, clave] : kTablas) {
            // Table and column names cannot be bound as parameters, so they are written into the
            // text from the constants in kTablas; only the id is bound.
            const long long k = Contar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(QString::fromUtf8(tabla),
                                                                                               QString::fromUtf8(clave)),
                                       {id});
            if (k) n[tabla] = k;
        }
        return n;
    }
    // Answers 0 when no contact has the document, which the tests use as proof that it was not
    // stored.
    long long IdDe(const QString& documento) {
        return Contar(QStringLiteral("SELECT IdContacto FROM Contactos WHERE DocNúmero = ?"), {documento});
    }
    // Validates a new document (answering "create").
    void Validar(SubEmpleadoBase& f, const QString& documento) {
        // The question comes up inside TxtCedula_CambioValor, so its answer must already be
        // queued. A failed ASSERT here returns from this helper only; the calling test goes on.
        diálogos_->respuestas.push_back(plataforma::Sí);
        f.TxtCedula_CambioValor(documento);
        ASSERT_GT(f.IdContacto().toLongLong(), 0) << documento.toStdString();
    }
    // The steps come out in ascending order, so the lists they are compared with must be ascending
    // too.
    QList<int> Visibles(const SubEmpleadoBase& f) {
        QList<int> v;
        for (int i = 0; i < 16; ++i)
            if (f.PasoVisible(i)) v << i;
        return v;
    }

    std::shared_ptr<plataforma::Conexión> c_;
    plataforma::DiálogosDePrueba diálogos_;
};
INSTANCIAR_EN_AMBOS_MOTORES(Empleados, Asistente);

// The opener does not return until the form closes, so the work on the form goes into a lambda
// that ConductorModal runs on the open dialog. The checks after the opening then read what the
// save left in the database.
TEST_P(Asistente, NuevoPorElRegistroCreaCadaTipoYDevuelveSuId) {
    struct Caso {
        int tipo;
        const char* documento;
        QList<int> pasos;     // visible once the document is validated
        int página;           // the page shown then
        const char* rol;      // the role table that gets the row
    };
    // Customer and supplier share panel 12, although their strips offer different steps (12 and
    // 14, or 13 and 15). What tells them apart on that panel is whether FondoCliente or
    // FondoProveedor is visible.
    const Caso casos[] = {
        {1, "8810001", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 2, nullptr},
        {2, "8810002", {12, 14}, 12, "Clientes"},
        {3, "8810003", {13, 15}, 12, "Proveedores"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.tipo);
        diálogos_->Limpiar();
        int vistas = 0;
        // Must exist before the opener is called, because the call blocks until this lambda closes
        // the form.
        baseria::ConductorModal conductor([&](QDialog& d) {
            auto& f = static_cast<SubEmpleadoBase&>(d);
            ++vistas;
            EXPECT_EQ(Visibles(f), QList<int>({1})) << "sólo validar, antes del documento";
            EXPECT_EQ(f.PanelAlFrente(), 1);
            Validar(f, QString::fromUtf8(caso.documento));
            EXPECT_EQ(Visibles(f), caso.pasos);
            EXPECT_EQ(f.PanelAlFrente(), caso.página);
            EXPECT_EQ(f.FondoCliente->isVisibleTo(&f), caso.tipo == 2);
            EXPECT_EQ(f.FondoProveedor->isVisibleTo(&f), caso.tipo == 3);
            // A name with an apostrophe and a "|" travels intact.
            f.Txt[caso.tipo == 1 ? 13 : 27]->setText(QStringLiteral("O'Neil|Ruiz"));
            if (caso.tipo == 2) f.TxtCliente[0]->setText(QStringLiteral("750000"));
            if (caso.tipo == 3) f.TxtProveedor[1]->setText(QStringLiteral("30"));
            // Operación(1) saves and closes when the data is accepted; Operación(0), used in the
            // other tests, leaves without saving.
            f.Operación(1);
            EXPECT_TRUE(f.Cerrada());
        });
        const QString id = *baseria::AbrirPorNombre(QStringLiteral("SubEmpleado.Nuevo"), {QString::number(caso.tipo)});
        // The expectations inside the lambda count only if it ran; exactly one call shows that the
        // form did open, and that it opened once.
        EXPECT_EQ(vistas, 1);
        EXPECT_EQ(id.toLongLong(), IdDe(QString::fromUtf8(caso.documento)));
        // The comparison above would also hold with 0 on both sides, since IdDe gives 0 for a
        // missing document. This rules that out before the id is used in queries.
        ASSERT_GT(id.toLongLong(), 0);
        plataforma::Registros r =
            c_->Consultar(QStringLiteral("SELECT Empresa, SWEmpleado, IdUsuario FROM Contactos WHERE IdContacto = ?"), {id.toLongLong()});
        EXPECT_EQ(r.Campo(0).Texto(), "O'Neil|Ruiz");
        EXPECT_EQ(r.Campo(1).Entero(), caso.tipo == 1 ? 1 : 0);
        EXPECT_EQ(r.Campo(2).Entero(), 1);
        // An employee has no role table in this list; its mark is SWEmpleado in Contactos, checked
        // just above.
        if (caso.rol) {
            EXPECT_EQ(Filas(id.toLongLong())[caso.rol], 1);
        }
        if (caso.tipo == 2) {
            // Read as a decimal and not through Contar, which would take the amount as an integer.
            EXPECT_EQ(c_->Consultar(QStringLiteral("SELECT ValorCupo FROM Clientes WHERE IdCliente = ?"), {id.toLongLong()})
                          .Campo(0)
                          .Decimal(),
                      plataforma::Decimal::Leer(QStringLiteral("750000")).value());
        }
        if (caso.tipo == 3) {
            EXPECT_EQ(Contar(QStringLiteral("SELECT DíasFactura FROM Proveedores WHERE IdProveedor = ?"), {id.toLongLong()}), 30);
        }
    }
    // Kind 0: the kind is chosen on the first page; the contact is still an employee.
    baseria::ConductorModal conductor([&](QDialog& d) {
        auto& f = static_cast<SubEmpleadoBase&>(d);
        EXPECT_EQ(f.PanelAlFrente(), 0);
        // Choosing the kind moves the form from page 0 to the document page; 2 is the customer, so
        // step 12 must appear once the document is validated.
        f.OptCampo_Click(2);
        EXPECT_EQ(f.PanelAlFrente(), 1);
        Validar(f, QStringLiteral("8810004"));
        EXPECT_TRUE(f.PasoVisible(12));
        f.Operación(1);
    });
    // The other way to call the registry: the method name travels as the first argument instead of
    // being part of the registered name.
    const QString id = *baseria::AbrirPorNombre(QStringLiteral("SubEmpleado"), {"Nuevo", "0"});
    EXPECT_EQ(id.toLongLong(), IdDe(QStringLiteral("8810004")));
    EXPECT_EQ(Contar(QStringLiteral("SELECT SWEmpleado FROM Contactos WHERE IdContacto = ?"), {id.toLongLong()}), 1);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Clientes WHERE IdCliente = ?"), {id.toLongLong()}), 1);
}

// For each step the form creates its contact, writes something on that page and leaves with
// command 0. Rows reach the database while the form is still open, so leaving has to take them out
// of every table in kTablas.
TEST_P(Asistente, SalirEnCualquierPasoNoDejaNadaDeLaApertura) {
    using Acción = std::function<void(SubEmpleadoBase&)>;
    auto paso = [](int i) { return [i](SubEmpleadoBase& f) { f.ActivarPaso(i); }; };
    struct Caso {
        int paso, tipo;
        Acción acción;
    };
    // The first two cases leave before any document is typed, so their actions are never called.
    // From step 2 on, each action goes to its page, if it is not already there, and does what
    // writes rows or changes boxes on it.
    const std::vector<Caso> casos = {
        {0, 0, [](SubEmpleadoBase&) {}},
        {1, 1, [](SubEmpleadoBase&) {}},
        {2, 1, [](SubEmpleadoBase& f) { f.Txt[13]->setText(QStringLiteral("Ana")); }},
        {3, 1,
         [](SubEmpleadoBase& f) {
             // Giving focus to a reference grid that is still empty inserts its rows at once, so
             // this case leaves rows in EmpleadoReferencias to be removed.
             f.ActivarPaso(3);
             f.Grilla_Foco(SubEmpleadoBase::Familiares);
             f.Grilla_Foco(SubEmpleadoBase::Personales);
         }},
        {4, 1, [](SubEmpleadoBase& f) { f.ActivarPaso(4); f.Txt[23]->setText(QStringLiteral("Meseros")); }},
        {5, 1,
         [](SubEmpleadoBase& f) {
             f.ActivarPaso(5);
             f.Grilla_Foco(SubEmpleadoBase::Estudios);
             f.NuevoRegistro(SubEmpleadoBase::Trabajos);
         }},
        {6, 1, paso(6)},
        {7, 1, paso(7)},
        {8, 1, paso(8)},
        {9, 1, paso(9)},
        {10, 1, [](SubEmpleadoBase& f) { f.ActivarPaso(10); }},
        {11, 1, [](SubEmpleadoBase& f) { f.ActivarPaso(11); }},
        {12, 2, [](SubEmpleadoBase& f) { f.AgregarDetalle(0); f.AgregarDetalle(1); }},
        {13, 3, [](SubEmpleadoBase& f) { f.TxtProveedor[0]->setText(QStringLiteral("10")); }},
        {14, 2, [](SubEmpleadoBase& f) { f.ActivarPaso(14); f.NuevoRegistro(SubEmpleadoBase::Sucursales); }},
        {15, 3, [](SubEmpleadoBase& f) { f.ActivarPaso(15); f.NuevoRegistro(SubEmpleadoBase::Cuentas); }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.paso);
        diálogos_->Limpiar();
        // The step padded to two digits makes the document unique: step 3 gives 8820003 and step
        // 12 gives 8820012.
        const QString documento = QStringLiteral("88200%1").arg(caso.paso, 2, 10, QChar(u'0'));
        long long id = 0;
        baseria::ConductorModal conductor([&](QDialog& d) {
            auto& f = static_cast<SubEmpleadoBase&>(d);
            if (caso.paso >= 2) {
                Validar(f, documento);
                id = f.IdContacto().toLongLong();
                // Queued after Validar, so that creating the contact takes its own answer first.
                // It is pushed for all these cases, though only the contract pages need it.
                diálogos_->respuestas.push_back(plataforma::Sí);  // create the contract
                caso.acción(f);
                // Without this, the check for empty tables after leaving could pass for a contact
                // that had never been written.
                EXPECT_FALSE(Filas(id).empty());
            }
            f.Operación(0);
        });
        // Leaving answers "0", the id that stands for no contact.
        EXPECT_EQ(SubEmpleado::Nuevo(caso.tipo), "0");
        // In the first two cases id is still 0 because no contact was created, so there is nothing
        // to look up by id.
        if (id) {
            EXPECT_TRUE(Filas(id).empty());
        }
        EXPECT_EQ(IdDe(documento), 0);
    }
    // The window's close box and Escape leave as command 0 does.
    for (int forma = 0; forma < 2; ++forma) {
        long long id = 0;
        baseria::ConductorModal conductor([&](QDialog& d) {
            auto& f = static_cast<SubEmpleadoBase&>(d);
            // Gives 8821000 for the close box and 8821001 for Escape, apart from the numbers of
            // the cases above.
            Validar(f, QStringLiteral("882100%1").arg(forma));
            id = f.IdContacto().toLongLong();
            if (forma == 0) f.close();
            else f.Tecla(Qt::Key_Escape);
            EXPECT_TRUE(f.Cerrada());
        });
        EXPECT_EQ(SubEmpleado::Nuevo(1), "0");
        EXPECT_TRUE(Filas(id).empty());
    }
}

// The document belongs to contact 14 of the demo data. Its customer row is removed first, so
// opening it as a customer has to create the role again; leaving must take back that role and
// nothing else.
TEST_P(Asistente, UnDocumentoExistenteSeOfreceYSalirNoLoBorra) {
    const long long antes = Contar(QStringLiteral("SELECT COUNT(*) FROM Contactos"));
    c_->Ejecutar(QStringLiteral("DELETE FROM Clientes WHERE IdCliente = 14"));
    baseria::ConductorModal conductor([&](QDialog& d) {
        auto& f = static_cast<SubEmpleadoBase&>(d);
        // No answer is queued: a document that already exists brings a notice and loads the
        // contact, without the question about creating one.
        f.TxtCedula_CambioValor(QStringLiteral("1030405060"));
        ASSERT_FALSE(diálogos_->mensajes.empty());
        EXPECT_EQ(diálogos_->mensajes.back().texto,
                  "Ya existe un contacto con este número de documento,\r Revise y modifique los datos necesarios");
        EXPECT_EQ(f.IdContacto(), "14");
        EXPECT_FALSE(f.ContactoNuevo());
        EXPECT_EQ(f.Txt[27]->Text().Texto(), "Camila");
        f.Operación(0);
    });
    EXPECT_EQ(SubEmpleado::Nuevo(2), "0");
    // The same total as before shows that the contact was neither deleted nor duplicated.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Contactos")), antes);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Clientes WHERE IdCliente = 14")), 0)
        << "el rol creado en esta apertura se quita";
    // Too short, and declined.
    diálogos_->Limpiar();
    // Built directly instead of through SubEmpleado::Nuevo, so nothing blocks and the form can be
    // driven line by line without a ConductorModal.
    SubEmpleado f;
    f.IniciarNuevo(1);
    f.TxtCedula_CambioValor(QStringLiteral("123"));
    EXPECT_EQ(diálogos_->mensajes.back().texto, "No es un documento valido intente de nuevo");
    // Declining leaves the id at "0" and the form on the document page, with no row written for
    // the number.
    diálogos_->respuestas.push_back(plataforma::No);
    f.TxtCedula_CambioValor(QStringLiteral("88300001"));
    EXPECT_EQ(f.IdContacto(), "0");
    EXPECT_EQ(f.PanelAlFrente(), 1);
    EXPECT_EQ(IdDe(QStringLiteral("88300001")), 0);
}

TEST_P(Asistente, ReferenciasSucursalesYDigitoDeVerificacion) {
    SubEmpleado f;
    f.IniciarNuevo(1);
    Validar(f, QStringLiteral("8840001"));
    const long long id = f.IdContacto().toLongLong();
    f.ActivarPaso(3);
    f.Grilla_Foco(SubEmpleadoBase::Familiares);
    EXPECT_EQ(f.Grillas[SubEmpleadoBase::Familiares]->CantidadRegistros(), 5);
    // Five rows, plus one separator, plus five more make the 11 expected below.
    f.Operación(3);  // the active grid gets a blank separator and five more
    EXPECT_EQ(f.Grillas[SubEmpleadoBase::Familiares]->CantidadRegistros(), 11);
    // Each block of five has one "Teléfonos" row, so 2 in the database shows that the second block
    // was stored too and not just drawn in the grid.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM EmpleadoReferencias WHERE IdEmpleado = ? AND TipoReferencia = 0 "
                                    "AND Item = 'Teléfonos'"),
                     {id}),
              2);
    f.Grilla_Foco(SubEmpleadoBase::Personales);
    // Still one block of five: the rows added by command 3 went to the family grid, which was the
    // active one, and not to this one.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM EmpleadoReferencias WHERE IdEmpleado = ? AND TipoReferencia = 1"), {id}),
              5);
    // Branches are numbered 001, 002, ...
    for (int i = 0; i < 2; ++i) f.NuevoRegistro(SubEmpleadoBase::Sucursales);
    // Ordering by Id gives the branches in the order they were added, which the numbering must
    // follow.
    plataforma::Registros r =
        c_->Consultar(QStringLiteral("SELECT CodigoSede FROM ContactosSucursales WHERE IdContacto = ? ORDER BY Id"), {id});
    EXPECT_EQ(r.Campo(0).Texto(), "001");
    r.MoverSiguiente();
    EXPECT_EQ(r.Campo(0).Texto(), "002");
    // Kind 8 shows the work permit; the NIT computes its digit and drops what follows "-".
    f.ElegirValor(68, QStringLiteral("8"));
    // isHidden looks only at the box's own flag, so it works even though the form was never shown
    // and whichever page is in front. isVisible would be false here in any case.
    EXPECT_FALSE(f.Txt[72]->isHidden());
    f.ElegirValor(68, QStringLiteral("13"));
    EXPECT_TRUE(f.Txt[72]->isHidden());
    f.ActivarPaso(12);
    // Nothing is trimmed yet; choosing 31 as the document kind is what cuts the text to 900123456
    // and fills box 59. The expected digit is worked out from the number alone, so the "1" typed
    // after the dash plays no part.
    f.Txt[25]->setText(QStringLiteral("900123456-1"));
    f.ElegirValor(26, QStringLiteral("31"));
    EXPECT_EQ(f.Txt[25]->Text().Texto(), "900123456");
    EXPECT_EQ(f.Txt[59]->Text().Texto(), baseria::DígitoDeDocumento(QStringLiteral("900123456")));
    // Unlike isHidden, isVisibleTo also needs every parent up to the form to be visible, which is
    // why step 12 was activated first.
    EXPECT_TRUE(f.Txt[59]->isVisibleTo(&f));
    f.ElegirValor(61, QStringLiteral("1"));
    EXPECT_EQ(f.Lbl[0]->text(), "Razón social");
    EXPECT_FALSE(f.Txt[56]->isVisibleTo(&f));
    f.Operación(0);
    EXPECT_TRUE(Filas(id).empty());
}

// An empty birth date shows empty, and so does the age that would follow
// from it; a new contract names no social-security entity nobody chose and
// shows its empty dates empty. A stored date still shows, with its age.
TEST_P(Asistente, FechasVacíasYEntidadesSinElegirSeVenVacías) {
    SubEmpleado f;
    f.IniciarNuevo(1);
    Validar(f, QStringLiteral("8850077"));
    // Checks the value as printed, which is what the user would see, and not the value held by the
    // box.
    for (int i : {7, 8}) EXPECT_EQ(f.Txt[std::size_t(i)]->DevolverValorImpreso().Texto(), QString()) << i;
    // The first visit to a contract page asks whether to create the contract, so the Yes has to be
    // queued before step 10 is activated.
    diálogos_->respuestas.push_back(plataforma::Sí);
    f.ActivarPaso(10);
    ASSERT_GT(f.IdContratoActual().toLongLong(), 0);
    for (int i : {8, 9, 10, 11, 12, 18, 19, 20, 21})
        EXPECT_EQ(f.TxtContrato[std::size_t(i)]->DevolverValorImpreso().Texto(), QString()) << i;
    const QDate nacido(1990, 6, 15), hoy = QDate::currentDate();
    // A year is taken off while this year's birthday is still to come. On 14 June 2026 the sum is
    // 2026 - 1990 - 1 = 35; on 15 June it is 36, because the birthday is no longer later than
    // today.
    const int edad = hoy.year() - nacido.year() - (QDate(hoy.year(), nacido.month(), nacido.day()) > hoy ? 1 : 0);
    // The date is loaded as stored data would be, and the change handler is then called by hand so
    // that the age in box 8 is worked out from it.
    f.Txt[7]->LlenarDatos(plataforma::Valor(nacido), 0, 1);
    f.Txt_CambioValor(7);
    EXPECT_EQ(f.Txt[8]->DevolverValorImpreso().Texto(), QString::number(edad));
    f.Operación(0);
}

// Follows one contract through its life: declined, created, filled in and saved, opened again with
// its novelty altered, and finally closed. The later forms g and h open the contact that f saved,
// so the order of the blocks matters.
TEST_P(Asistente, ContratoConPlantillaJornadaBloqueoYNovedadDeInicio) {
    SubEmpleado f;
    f.IniciarNuevo(1);
    Validar(f, QStringLiteral("8850001"));
    const long long id = f.IdContacto().toLongLong();
    // Declining the contract goes back to the page that was shown.
    diálogos_->respuestas.push_back(plataforma::No);
    f.ActivarPaso(10);
    EXPECT_EQ(f.PanelAlFrente(), 2);
    EXPECT_FALSE(f.ContratoMostrado());
    EXPECT_EQ(Filas(id).count("ContratoTrabajos"), 0u);
    diálogos_->respuestas.push_back(plataforma::Sí);
    // Step 11 asks the same question as step 10, so the contract can be created from either page.
    f.ActivarPaso(11);
    EXPECT_EQ(f.PanelAlFrente(), 11);
    const long long contrato = f.IdContratoActual().toLongLong();
    ASSERT_GT(contrato, 0);
    f.ActivarPaso(10);  // no second question
    EXPECT_EQ(f.PanelAlFrente(), 10);
    f.Txt[13]->setText(QStringLiteral("Ana"));
    // Box 5 holds the template and box 6 the shift; choosing a template limits the list of box 6
    // to the shifts of that template.
    f.ElegirValorContrato(5, QStringLiteral("1"));
    EXPECT_EQ(f.TxtContrato[6]->FiltroCombo(), "IdPlantilla=1");
    f.ElegirValorContrato(6, QStringLiteral("2"));
    f.ElegirValorContrato(5, QStringLiteral("2"));  // another template clears the shift
    EXPECT_EQ(f.TxtContrato[6]->FiltroCombo(), "IdPlantilla=2");
    // Going back to template 1 does not bring back the shift that was cleared, so IdRotación is
    // expected to be 0 after the save.
    f.ElegirValorContrato(5, QStringLiteral("1"));
    // Typed as day, month and year; it must be stored as 20 December 2026.
    f.TxtContrato[14]->setText(QStringLiteral("20/12/2026"));
    f.TxtContrato[4]->setText(QStringLiteral("1423500"));
    // The quotes and the bar would damage a statement or a list put together as plain text, so the
    // note must come back exactly as typed.
    f.TxtContrato[7]->setText(QStringLiteral("Turno de 'noche' | fines"));
    diálogos_->Limpiar();
    f.Operación(1);
    // If the save is refused, the failure shows how many messages there were and the last one. The
    // empty check is needed because back() on an empty list is undefined.
    ASSERT_TRUE(f.Cerrada()) << diálogos_->mensajes.size() << " " << (diálogos_->mensajes.empty() ? std::string() : diálogos_->mensajes.back().texto.toStdString());
    plataforma::Registros r = c_->Consultar(
        QStringLiteral("SELECT IdPlantilla, IdRotación, FechaInicio, SalarioBase, Observación FROM ContratoTrabajos WHERE IdContrato = ?"),
        {contrato});
    EXPECT_EQ(r.Campo(0).Entero(), 1);
    EXPECT_EQ(r.Campo(1).Entero(), 0);
    EXPECT_EQ(r.Campo(2).Fecha(), QDate(2026, 12, 20));
    EXPECT_EQ(r.Campo(3).Decimal(), plataforma::Decimal::Leer(QStringLiteral("1423500")).value());
    EXPECT_EQ(r.Campo(4).Texto(), "Turno de 'noche' | fines");
    // Template 1 pays fortnightly: the 20th deducts 4 days.
    EXPECT_EQ(Contar(QStringLiteral("SELECT DíasDescontados FROM NóminaNovedades WHERE IdContratoLiquidaciónInicio = ? AND "
                                    "IdNovedad = 23"),
                     {contrato}),
              4);

    // A later opening: changing another box leaves the novelty; a closed contract is read-only.
    c_->Ejecutar(QStringLiteral("UPDATE NóminaNovedades SET DíasDescontados = 99 WHERE IdContratoLiquidaciónInicio = ?"), {contrato});
    {
        // The 99 just written acts as a marker: working the novelty out again for this start date
        // would put 4 back, so finding 99 after the save shows that it was left alone.
        SubEmpleado g;
        // The third argument carries the contact's roles: "1|0|0" opens it as an employee only,
        // while "1|1|1" in the last test brings up steps 2 to 15.
        g.IniciarModificar(QString::number(id), 1, QStringLiteral("1|0|0"));
        g.ActivarPaso(10);
        EXPECT_EQ(g.IdContratoActual().toLongLong(), contrato);
        g.TxtContrato[7]->setText(QStringLiteral("Otro"));
        g.Operación(1);
        EXPECT_EQ(Contar(QStringLiteral("SELECT DíasDescontados FROM NóminaNovedades WHERE IdContratoLiquidaciónInicio = ?"),
                         {contrato}),
                  99);
    }
    // State 1 makes the contract a closed one. It is set before h opens, so that h finds it
    // already closed.
    c_->Ejecutar(QStringLiteral("UPDATE ContratoTrabajos SET IdEstado = 1 WHERE IdContrato = ?"), {contrato});
    SubEmpleado h;
    h.IniciarModificar(QString::number(id), 1, QStringLiteral("1|0|0"));
    h.ActivarPaso(10);
    EXPECT_TRUE(h.ContratoBloqueado());
    EXPECT_TRUE(h.TxtContrato[4]->Locked());
    h.Operación(1);
    // The note is still the one g stored: saving the form with a locked contract neither clears
    // nor rewrites it.
    EXPECT_EQ(c_->Consultar(QStringLiteral("SELECT Observación FROM ContratoTrabajos WHERE IdContrato = ?"), {contrato})
                  .Campo(0)
                  .Texto(),
              "Otro");
}

// Each case puts one bad value in an otherwise new contact and tries to save. The form must stay
// open with the exact message, write nothing, and still be able to leave and remove what it had
// created.
TEST_P(Asistente, GrabarRechazaLoQueNoEsValidoYSigueAbierto) {
    struct Caso {
        const char* nombre;
        std::function<void(SubEmpleadoBase&)> poner;
        const char* mensaje;
    };
    // The two contract cases capture the fixture because they queue the answer that creates the
    // contract; the others need only the form.
    const std::vector<Caso> casos = {
        {"correo sin arroba", [](SubEmpleadoBase& f) { f.Txt[17]->setText(QStringLiteral("ana.mesera.com")); },
         "El correo electrónico no es válido: le falta la \"@\""},
        {"documento repetido", [](SubEmpleadoBase& f) { f.Txt[0]->setText(QStringLiteral("1020304050")); },
         "Ya existe un contacto con este número de documento,\r Revise y modifique los datos necesarios"},
        {"NIT con letras",
         [](SubEmpleadoBase& f) {
             f.ActivarPaso(12);
             // The letters are accepted while typing; it is the save that refuses them.
             f.Txt[25]->setText(QStringLiteral("90AB12345"));
             f.ElegirValor(26, QStringLiteral("31"));
         },
         "El número del documento debe tener sólo números"},
        {"salario que no es número",
         [&](SubEmpleadoBase& f) {
             diálogos_->respuestas.push_back(plataforma::Sí);
             f.ActivarPaso(10);
             f.TxtContrato[4]->setText(QStringLiteral("mil pesos"));
         },
         "El salario debe ser un número"},
        {"inicio después del fin",
         [&](SubEmpleadoBase& f) {
             diálogos_->respuestas.push_back(plataforma::Sí);
             f.ActivarPaso(10);
             // The end falls one day before the start, the smallest gap that has to be refused.
             f.TxtContrato[14]->setText(QStringLiteral("20/12/2026"));
             f.TxtContrato[15]->setText(QStringLiteral("19/12/2026"));
         },
         "La fecha de inicio del contrato es posterior a la fecha en que termina"},
    };
    int n = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        SubEmpleado f;
        f.IniciarNuevo(1);
        // The counter gives each case its own document, from 8860001 to 8860005, so that none
        // meets a contact left by another.
        Validar(f, QStringLiteral("886000%1").arg(++n));
        const long long id = f.IdContacto().toLongLong();
        caso.poner(f);
        // Drops what was said while the form was being filled, so the message checked below can
        // only come from the save.
        diálogos_->Limpiar();
        f.Operación(1);
        EXPECT_FALSE(f.Cerrada());
        ASSERT_FALSE(diálogos_->mensajes.empty());
        EXPECT_EQ(diálogos_->mensajes.back().texto, caso.mensaje);
        // The contact's row has existed since the document was validated, so counting rows alone
        // would prove nothing; a mail that is still null shows that the refused save did not reach
        // the row.
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Contactos WHERE IdContacto = ? AND CorreoElectronico IS NOT NULL"),
                         {id}),
                  0);
        f.Operación(0);
        EXPECT_TRUE(Filas(id).empty());
    }
}

// Whether every caption on a page shows whole.
void CaptionsEnteros(const QWidget* página, const QString& paso) {
    // The search goes through all descendants, so captions inside nested frames are measured too.
    for (const QLabel* l : página->findChildren<QLabel*>()) {
        // Hidden captions do not matter, and for wrapped or multi-line text the width of the whole
        // string says nothing about whether it fits.
        if (!l->isVisibleTo(página) || l->wordWrap() || l->text().contains(u'\n')) continue;
        // One pixel of tolerance is allowed between the measured text and the label.
        EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->width() + 1)
            << paso.toStdString() << ": " << l->text().toStdString();
    }
}

// Takes a picture of each page of both forms and checks the layout: captions neither cut nor
// overlapping, the page clear of the step strip, and the strip's buttons readable. The first form
// creates the contact; a second one opens it with all its roles.
TEST_P(Asistente, CadaPasoSeVe) {
    if (GetParam() != pruebas::MotorPrueba::SQLite) GTEST_SKIP() << "las imágenes no dependen del motor";
    for (int variante = 0; variante < 2; ++variante) {
        std::unique_ptr<SubEmpleadoBase> f;
        if (variante == 0) f = std::make_unique<SubEmpleado>();
        else f = std::make_unique<baseria::SubEmpleadoXHoras>();
        const QString sufijo = variante == 0 ? QString() : QStringLiteral("_horas");
        f->IniciarNuevo(0);
        f->show();  // as the opener shows it
        // Lets the pending layout and paint events run, so the picture does not show the form half
        // arranged.
        QCoreApplication::processEvents();
        EXPECT_TRUE(pruebas::GuardarImagen(f->grab().toImage(), QStringLiteral("empleado_00_tipo%1.png").arg(sufijo)));
        f->OptCampo_Click(1);
        EXPECT_TRUE(pruebas::GuardarImagen(f->grab().toImage(), QStringLiteral("empleado_01_validar%1.png").arg(sufijo)));
        Validar(*f, QStringLiteral("887000%1").arg(variante));
        // Every role for the pictures: the contact is also a customer and a supplier.
        baseria::ValidarCliente(f->IdContacto());
        baseria::ValidarProveedor(f->IdContacto());
        const QString id = f->IdContacto();
        f->Operación(1);
        // Both branches are turned into pointers to the base, because the conditional operator
        // needs one common type.
        auto g = variante == 0 ? std::unique_ptr<SubEmpleadoBase>(std::make_unique<SubEmpleado>())
                               : std::unique_ptr<SubEmpleadoBase>(std::make_unique<baseria::SubEmpleadoXHoras>());
        g->IniciarModificar(id, 0, QStringLiteral("1|1|1"));
        g->show();  // as the opener shows it
        QCoreApplication::processEvents();
        g->Txt[13]->setText(QStringLiteral("Ana María"));
        g->Txt[3]->setText(QStringLiteral("Pérez"));
        // Kind 8 brings up the work permit box, so its caption goes through the checks as well.
        g->ElegirValor(68, QStringLiteral("8"));
        // One answer is enough for the whole loop: the contract is asked for at step 10, and step
        // 11 then finds it created.
        diálogos_->respuestas.push_back(plataforma::Sí);
        // Starts at 2 because the pages for the kind and the document were pictured above with the
        // first form.
        for (int paso = 2; paso < 16; ++paso) {
            g->ActivarPaso(paso);
            if (paso == 3) g->Grilla_Foco(SubEmpleadoBase::Familiares);
            if (paso == 5) g->Grilla_Foco(SubEmpleadoBase::Estudios);
            if (paso == 14) g->NuevoRegistro(SubEmpleadoBase::Sucursales);
            // The same picture is saved and used for the colour checks below, so both speak of the
            // same state of the form.
            const QImage imagen = g->grab().toImage();
            // The last two values go in a single arg call, so a percent sign in the title cannot
            // be taken for a placeholder. simplified comes before the replacement so that a run of
            // spaces gives one underscore.
            const QString nombre = QStringLiteral("empleado_%1_%2%3.png")
                                       .arg(paso, 2, 10, QChar(u'0'))
                                       .arg(baseria::TítuloPasoEmpleado(paso).simplified().replace(u' ', u'_').toLower(), sufijo);
            EXPECT_TRUE(pruebas::GuardarImagen(imagen, nombre));
            // Indexed by the panel in front and not by the step, because the two can differ: a
            // supplier's steps are 13 and 15, yet it starts on panel 12.
            QWidget* página = g->Fondo[std::size_t(g->PanelAlFrente())];
            CaptionsEnteros(página, nombre);
            // No caption lies over another (a telephone's and its extension's share a cell).
            const QList<QLabel*> rótulos = página->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
            for (int i = 0; i < rótulos.size(); ++i)
                for (int j = i + 1; j < rótulos.size(); ++j)
                    if (rótulos[i]->isVisibleTo(página) && rótulos[j]->isVisibleTo(página) && !rótulos[i]->text().isEmpty() &&
                        !rótulos[j]->text().isEmpty())
                        EXPECT_FALSE(rótulos[i]->geometry().intersects(rótulos[j]->geometry()))
                            << nombre.toStdString() << ": " << rótulos[i]->text().toStdString() << " / "
                            << rótulos[j]->text().toStdString();
            // The page stands right of the step strip, never over it.
            EXPECT_GE(página->x(), g->Pasos->x() + g->Pasos->width()) << nombre.toStdString();
            // The strip shows the contact's steps, each caption readable on its button.
            for (int i = 0; i < 16; ++i) {
                const QWidget* b = g->Pasos->Botón(i);
                // With all three roles every step from 2 to 15 is offered; 0 and 1 serve only to
                // create a contact.
                EXPECT_EQ(b->isVisibleTo(g.get()), i >= 2) << nombre.toStdString() << " paso " << i;
                if (!b->isVisibleTo(g.get())) continue;
                // The picture covers the whole form, so the button's corner is converted to the
                // form's coordinates before pixels are read.
                const QPoint o = b->mapTo(g.get(), QPoint(0, 0));
                // The background is sampled near the top right corner, away from the caption: on a
                // button 100 pixels wide, at x = 97 and y = 2.
                const QRgb fondo = imagen.pixel(o.x() + b->width() - 3, o.y() + 2);
                int contraste = 0;
                // Searches the left half, two pixels in from the edges to avoid the border, for
                // the colour furthest from the background. A caption that is missing or painted in
                // nearly the same colour leaves this value low.
                for (int y = 2; y < b->height() - 2; ++y)
                    for (int x = 2; x < b->width() / 2; ++x)
                        contraste = std::max(contraste, pruebas::DistanciaColor(imagen.pixel(o.x() + x, o.y() + y), fondo));
                EXPECT_GT(contraste, 80) << nombre.toStdString() << " paso " << i << " " << o.x() << "," << o.y() << " "
                                          << b->width() << "x" << b->height() << " "
                                          << static_cast<const telarin::Boton2014*>(b)->Caption().toStdString();
            }
        }
        g->Cmd_Click(0);
        EXPECT_TRUE(pruebas::GuardarImagen(g->grab().toImage(), QStringLiteral("empleado_12_tributos%1.png").arg(sufijo)));
        g->Operación(0);
    }
}

}  // namespace
