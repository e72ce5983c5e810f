// The stored name of the contacts on both engines: it follows every insert and
// update of the name parts whoever writes the row, the contact views give it,
// and the upgrade of a database written without it fills it.
#include "basedatos/basedatos.h"
#include "basedatos/contactos/tablas_contactos.h"
#include "basedatos/esquema.h"
#include "soporte/bases_prueba.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

using namespace basedatos;
using plataforma::Conexión;
using plataforma::Valor;
using pruebas::MotorPrueba;

Valor Texto(const char* t) { return t ? Valor(QString::fromUtf8(t)) : Valor::Nulo(); }

class NombreContactos : public ::testing::TestWithParam<MotorPrueba> {
protected:
    void SetUp() override {
        RegistrarProcedimientosYFunciones();
        c_ = pruebas::BaseVacía(GetParam());
        SALTAR_SIN_MOTOR(c_);
    }
    void Insertar(int id, const char* empresa, const char* nombres, const char* primero, const char* segundo) {
        c_->Ejecutar("INSERT INTO Contactos (IdContacto, DocNúmero, Empresa, Nombres, PrimerApellido, SegundoApellido) "
                     "VALUES (?, ?, ?, ?, ?, ?)",
                     {id, QString::number(9000 + id), Texto(empresa), Texto(nombres), Texto(primero), Texto(segundo)});
        c_->Ejecutar("INSERT INTO Clientes (IdCliente, IdUsuario) VALUES (?, 1)", {id});
    }
    QString Guardado(int id) {
        return c_->Consultar("SELECT NombreCompleto FROM Contactos WHERE IdContacto = ?", {id}).Campo(0).Texto();
    }
    // The stored name and what each contact view gives for the contact.
    void EsperarNombre(int id, const QString& nombre) {
        EXPECT_EQ(Guardado(id), nombre);
        plataforma::Registros k = c_->Consultar("SELECT Empresa, Nombre FROM ClientesConsulta WHERE IdCliente = ?", {id});
        EXPECT_EQ(k.Campo("Empresa").Texto(), nombre);
        EXPECT_EQ(k.Campo("Nombre").Texto(), nombre);
        plataforma::Registros n = c_->Consultar("SELECT Nombre, Nit_Nombre FROM ContactosConsulta WHERE IdContacto = ?", {id});
        EXPECT_EQ(n.Campo("Nombre").Texto(), nombre);
        EXPECT_EQ(n.Campo("Nit_Nombre").Texto(), (QString::number(9000 + id) + u' ' + nombre).trimmed());
    }
    std::shared_ptr<Conexión> c_;
};
INSTANCIAR_EN_AMBOS_MOTORES(Motores, NombreContactos);

TEST_P(NombreContactos, SigueLasAltasYLosCambiosDeLasPartesDelNombre) {
    CrearOActualizarEsquema(*c_);
    struct Alta {
        const char *empresa, *nombres, *primero, *segundo, *esperado;
    };
    const Alta altas[] = {
        {"Ana", "María", "Peña", "Ruiz", "Ana María Peña Ruiz"},
        {"Ferretería Núñez S.A.S.", nullptr, nullptr, nullptr, "Ferretería Núñez S.A.S."},
        {"Luis", nullptr, "Gómez", nullptr, "Luis Gómez"},
        {nullptr, "José", nullptr, "Ñáñez", "José Ñáñez"},
        {"", " ", "Díaz", "", "Díaz"},
        {nullptr, nullptr, nullptr, nullptr, ""},
        {"50% Ofertas", "a_b", nullptr, nullptr, "50% Ofertas a_b"},
        {"Marta", "", "Díaz", "Peña", "Marta Díaz Peña"},  // no middle name
        {"  Ana   ", "      ", " Peña  ", "Ruiz", "Ana Peña Ruiz"},  // blanks around the parts
    };
    int id = 100;
    for (const Alta& a : altas) {
        SCOPED_TRACE(a.esperado);
        Insertar(++id, a.empresa, a.nombres, a.primero, a.segundo);
        EsperarNombre(id, QString::fromUtf8(a.esperado));
    }

    // Changes to contact 101, one after the other.
    struct Cambio {
        const char *columna, *valor, *esperado;
    };
    const Cambio cambios[] = {
        {"Empresa", "ana", "ana María Peña Ruiz"},  // case alone: the column itself ignores case
        {"SegundoApellido", nullptr, "ana María Peña"},
        {"Nombres", nullptr, "ana Peña"},
        {"PrimerApellido", "Núñez", "ana Núñez"},
        {"NombreCompleto", "otro nombre", "ana Núñez"},  // written directly: put right
        {"Dirección", "Calle 5", "ana Núñez"},
        {"Empresa", "ANA", "ANA Núñez"},
    };
    for (const Cambio& m : cambios) {
        SCOPED_TRACE(std::string(m.columna) + " -> " + m.esperado);
        c_->Ejecutar(QStringLiteral("UPDATE Contactos SET %1 = ? WHERE IdContacto = 101").arg(QString::fromUtf8(m.columna)),
                     {Texto(m.valor)});
        EsperarNombre(101, QString::fromUtf8(m.esperado));
    }
    // Several rows in one statement, and a name given with the insert.
    c_->Ejecutar("UPDATE Contactos SET SegundoApellido = 'Mora' WHERE IdContacto IN (102, 103)");
    EXPECT_EQ(Guardado(102), "Ferretería Núñez S.A.S. Mora");
    EXPECT_EQ(Guardado(103), "Luis Gómez Mora");
    c_->Ejecutar("INSERT INTO Contactos (IdContacto, Empresa, NombreCompleto) VALUES (200, 'Rosa', 'falso')");
    EXPECT_EQ(Guardado(200), "Rosa");
}

// The lists and the printed documents show the name the contact keeps: one
// blank between its parts, also where a part is empty.
TEST_P(NombreContactos, LasListasYLosImpresosMuestranElNombreGuardado) {
    CrearOActualizarEsquema(*c_);
    Insertar(300, "Marta", "", "Díaz", "Peña");
    Insertar(301, "Luis", nullptr, "Gómez", nullptr);
    for (int cliente : {300, 301}) {
        SCOPED_TRACE(cliente);
        const long long factura =
            c_->InsertarDevolviendoId("INSERT INTO Facturas (IdEmpresa, IdUsuario, IdCliente, IdEstado) VALUES (0, 1, ?, 1)",
                                      {cliente}, "IdFactura")
                .Entero();
        const QString nombre = Guardado(cliente);
        EXPECT_FALSE(nombre.contains(QStringLiteral("  ")));
        for (const char* vista : {"FacturasConsulta", "ImpresiónFacturas"}) {
            SCOPED_TRACE(vista);
            EXPECT_EQ(c_->Consultar(QStringLiteral("SELECT NombreCliente FROM %1 WHERE IdFactura = ?").arg(QString::fromUtf8(vista)),
                                    {factura})
                          .Campo(0)
                          .Texto(),
                      nombre);
        }
    }
}

TEST_P(NombreContactos, LaActualizaciónLlenaLosNombresDeUnaBaseQueNoLosGuardaba) {
    // The tables as an earlier program wrote them: contacts without the stored
    // name, its index or its triggers.
    Esquema anterior;
    anterior.versión = VersiónEsquemaEmpresa;
    for (Tabla t : TablasContactos()) {
        if (t.nombre == QLatin1String("Contactos")) {
            std::erase_if(t.columnas, [](const Columna& col) { return col.nombre == QLatin1String("NombreCompleto"); });
            t.índices.resize(1);
        }
        anterior.tablas.push_back(std::move(t));
    }
    AplicarEsquema(*c_, anterior);
    ASSERT_FALSE(ColumnasEnBase(*c_, "Contactos").contains("NombreCompleto", Qt::CaseInsensitive));
    Insertar(101, "Ana", "María", "Peña", nullptr);
    Insertar(102, nullptr, nullptr, "Gómez", "Ruiz");
    Insertar(103, nullptr, nullptr, nullptr, nullptr);

    // The program opens it: the stored fingerprint differs, the upgrade runs.
    CrearOActualizarEsquema(*c_);
    EsperarNombre(101, "Ana María Peña");
    EsperarNombre(102, "Gómez Ruiz");
    EsperarNombre(103, "");
    // The triggers came with it, and a second upgrade leaves them working once.
    AplicarEsquema(*c_, EsquemaEmpresa());
    Insertar(104, "Eva", nullptr, "Díaz", nullptr);
    EsperarNombre(104, "Eva Díaz");
    c_->Ejecutar("UPDATE Contactos SET Empresa = 'Lía' WHERE IdContacto = 102");
    EsperarNombre(102, "Lía Gómez Ruiz");
}

TEST_P(NombreContactos, LosContactosDeLaEmpresaDeDemostraciónTienenSuNombre) {
    c_ = pruebas::BaseDemo(GetParam());
    const QString partes = QStringLiteral(
        "TRIM(REPLACE(REPLACE(COALESCE(Empresa, '') || ' ' || COALESCE(Nombres, '') || ' ' || "
        "COALESCE(PrimerApellido, '') || ' ' || COALESCE(SegundoApellido, ''), '   ', ' '), '  ', ' '))");
    plataforma::Registros r = c_->Consultar("SELECT IdContacto, NombreCompleto, " + partes + " FROM Contactos");
    EXPECT_GT(r.CantidadRegistros(), 4);
    for (; !r.Fin(); r.MoverSiguiente()) {
        SCOPED_TRACE(r.Campo(0).Entero());
        EXPECT_FALSE(r.Campo(1).EsNulo());
        EXPECT_EQ(r.Campo(1).Texto(), r.Campo(2).Texto());
    }
}

}  // namespace
