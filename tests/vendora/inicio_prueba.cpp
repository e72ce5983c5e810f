/*
 * Checks what happens from the program's start until a sale screen opens. The first tests call the
 * preparation steps directly, on temporary data or settings folders: creating and upgrading the
 * demo database, writing the first theme and loading Qt's Spanish texts. The later ones run Main
 * whole, with a login function that publishes the connection and the session, and with fake
 * openers that only note which screen was asked for. The data folder, the settings, the shared
 * connection and the session variables belong to the whole process, so helper objects and the
 * fixture set them up and let go of them around each test.
 */
#include "vendora/inicio.h"

#include "baseria/formularios/llenar_formularios.h"
#include "baseria/sesion/ingreso.h"
#include "baseria/sesion/sub_lista_empresa.h"
#include "comun/conexion_compartida.h"
#include "plataforma/conexion.h"
#include "plataforma/configuracion.h"
#include "soporte/imagenes_prueba.h"
#include "telarin/barras/barrt.h"
#include "telarin/temas/tema.h"
#include "plataforma/dialogos.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QPushButton>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Points the data folder at a temporary one for the life of the object.
class CarpetaDatosTemporal {
public:
    // Both members are built before the body runs, so the old value is read before the variable is
    // overwritten.
    CarpetaDatosTemporal() : anterior_(qgetenv("ORBELIA_DATA_DIR")) {
        qputenv("ORBELIA_DATA_DIR", carpeta_.path().toUtf8());
    }
    // The body runs before the members are destroyed, so the variable stops naming the folder
    // before QTemporaryDir deletes it.
    ~CarpetaDatosTemporal() { qputenv("ORBELIA_DATA_DIR", anterior_); }

private:
    QTemporaryDir carpeta_;
    QByteArray anterior_;
};

TEST(InicioVendora, LaPrimeraVezCreaLaBaseDemoYLuegoLaConserva) {
    // Must come before the first use of ArchivoBaseDemo(), so that the demo file is looked for in
    // an empty folder.
    CarpetaDatosTemporal datos;
    plataforma::DiálogosDePrueba diálogos;
    ASSERT_FALSE(QFile::exists(ArchivoBaseDemo()));
    ASSERT_TRUE(PrepararBaseDemo());
    ASSERT_TRUE(QFile::exists(ArchivoBaseDemo()));
    {
        // The inner block drops this connection before the second start opens the same file.
        auto c = plataforma::AbrirSQLite(ArchivoBaseDemo(), false);
        EXPECT_EQ(c->Consultar("SELECT count(*) FROM EmpresasContables").Campo(0).Entero(), 1);
        // Leaves a mark in the data: if the second start built the file again, the login name
        // Cajera would be lost.
        c->Ejecutar("UPDATE Usuarios SET Login = ? WHERE IdUsuario = 2", {QString("Cajera")});
    }
    // A second start keeps what the company changed and adds no second demo company.
    ASSERT_TRUE(PrepararBaseDemo());
    auto c = plataforma::AbrirSQLite(ArchivoBaseDemo(), false);
    EXPECT_EQ(c->Consultar("SELECT count(*) FROM EmpresasContables").Campo(0).Entero(), 1);
    EXPECT_EQ(c->Consultar("SELECT Login FROM Usuarios WHERE IdUsuario = 2").Campo(0).Texto(), "Cajera");
    EXPECT_TRUE(diálogos->mensajes.empty());
}

// An older demo file holding a product code twice: the start upgrades it
// before anyone logs in, and says nothing then; the login that opens the file
// shows what the upgrade renamed, once, as it does for a server's database; a
// later login, and the login of another file, say nothing of it.
TEST(InicioVendora, LoQueLaActualizaciónRenombróSeDiceAlIngresarUnaVez) {
    CarpetaDatosTemporal datos;
    plataforma::DiálogosDePrueba diálogos;
    ASSERT_TRUE(PrepararBaseDemo());
    long long doble = 0;
    {
        auto c = plataforma::AbrirSQLite(ArchivoBaseDemo(), false);
        // While the unique index is there the second code could not be inserted, because ZZ-7 and
        // zz-7 count as the same code.
        c->Ejecutar("DROP INDEX ux_Productos_CódigoProducto");
        // A Huella that does not match makes the next start take the file for an older one and
        // upgrade it.
        c->Ejecutar("UPDATE VersiónEsquema SET Huella = 'anterior'");
        c->Ejecutar("INSERT INTO Productos (CódigoProducto, NombreProducto) VALUES ('ZZ-7', 'Té')");
        // The row added second is the one the upgrade renames, so its id is kept to build the
        // expected code.
        doble = c->InsertarDevolviendoId("INSERT INTO Productos (CódigoProducto, NombreProducto) VALUES ('zz-7', 'Té frío')",
                                         {}, "IdProducto")
                    .Entero();
    }
    diálogos->Limpiar();
    ASSERT_TRUE(PrepararBaseDemo());
    EXPECT_TRUE(diálogos->mensajes.empty()) << "nothing is shown before the login";
    {
        // The new code is the old one plus the product's id: with id 57, zz-7 becomes zz-7-57.
        auto c = plataforma::AbrirSQLite(ArchivoBaseDemo(), false);
        EXPECT_EQ(c->Consultar("SELECT CódigoProducto FROM Productos WHERE IdProducto = ?", {doble}).Campo(0).Texto(),
                  QStringLiteral("zz-7-%1").arg(doble));
    }
    // A single arg() fills both places marked %1 with the same id.
    const QString renombrado =
        QStringLiteral("El producto %1 tenía el código repetido zz-7; su código ahora es zz-7-%1").arg(doble);

    // Another file's login keeps the notice for the demo file's.
    const auto otra = baseria::DatosConexiónIngreso("Admin", "", "", "otra.db", "", "");
    // Opened with true, unlike the demo file that already exists, and dropped at once; the login
    // below only needs the file on disk.
    plataforma::AbrirSQLite(otra.baseDatos, true);
    EXPECT_EQ(baseria::Probar(otra), 1);
    EXPECT_FALSE(diálogos->Mostró(renombrado));

    const auto demo = baseria::DatosConexiónIngreso("Admin", "", "", "demo.db", "", "");
    // Makes sure that the login name demo.db leads to the very file that was upgraded; otherwise
    // the notice would be awaited from the wrong database.
    ASSERT_EQ(QFileInfo(demo.baseDatos).absoluteFilePath(), QFileInfo(ArchivoBaseDemo()).absoluteFilePath());
    diálogos->Limpiar();
    EXPECT_EQ(baseria::Probar(demo), 1);
    // Exactly one message: the upgrade notice, with nothing else shown by a login that succeeds.
    ASSERT_EQ(diálogos->mensajes.size(), 1u);
    EXPECT_TRUE(diálogos->Mostró(renombrado));
    EXPECT_EQ(diálogos->mensajes[0].título, QStringLiteral("Actualización de la base de datos"));

    // Said once: the next login, and the next start, say nothing.
    diálogos->Limpiar();
    // Login, start and login again: neither reading the file once more nor preparing it once more
    // may bring the notice back.
    EXPECT_EQ(baseria::Probar(demo), 1);
    ASSERT_TRUE(PrepararBaseDemo());
    EXPECT_EQ(baseria::Probar(demo), 1);
    EXPECT_TRUE(diálogos->mensajes.empty());
    // The shared connection must not outlive the temporary folder that holds its file.
    comun::FijarConexiónCompartida(nullptr);
}

TEST(InicioVendora, UnArchivoQueNoEsUnaBaseSeExplicaYNoSeToca) {
    CarpetaDatosTemporal datos;
    plataforma::DiálogosDePrueba diálogos;
    // QFile does not create missing parent folders, so the path is made before the file is opened
    // for writing.
    QDir().mkpath(QFileInfo(ArchivoBaseDemo()).absolutePath());
    QFile f(ArchivoBaseDemo());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Four kilobytes of one letter lack the header that every SQLite file starts with, so the file
    // cannot be read as a database.
    const QByteArray basura(4096, 'z');
    f.write(basura);
    // Closing flushes the bytes to disk before the start looks at the file.
    f.close();
    EXPECT_FALSE(PrepararBaseDemo());
    ASSERT_EQ(diálogos->mensajes.size(), 1u);
    EXPECT_TRUE(diálogos->Mostró("No se pudo abrir la base de datos de la empresa"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The bytes are compared whole, which rules out both a partial write and a fresh demo database
    // put in the file's place.
    EXPECT_EQ(f.readAll(), basura);
}

}  // namespace

namespace {

// Points the settings at a temporary folder for the life of the object.
class AjustesTemporales {
public:
    AjustesTemporales() { plataforma::FijarCarpetaConfiguración(carpeta_.path()); }
    // The settings let go of the folder before the member's destructor removes it.
    ~AjustesTemporales() { plataforma::FijarCarpetaConfiguración(QString()); }

private:
    QTemporaryDir carpeta_;
};

// The theme is in place before the login: the login's own windows (here the
// company list) show the theme's title bar, with its title, and not the
// built-in green one.
TEST(InicioVendora, ElTemaInicialSeEscribeAntesDelIngresoYNoSeRepite) {
    // Must stand before the theme is prepared, or the colours would be written to the real
    // settings.
    AjustesTemporales ajustes;
    PrepararTemaInicial();
    // The 0 is the value for a missing entry, so reading the grey back proves that the start wrote
    // it.
    EXPECT_EQ(telarin::LeerColorTema(QStringLiteral("TítulosSubFormularios"), 0), telarin::ColorRGB(192, 192, 192));
    // Floor tiles tall enough for their picture and name.
    EXPECT_EQ(plataforma::LeerAjuste(NombreAplicaciónVendora, QStringLiteral("Variables"), QStringLiteral("Alto_Mesas"),
                                     QString()),
              QStringLiteral("1100"));
    {
        baseria::SubListaEmpresa lista;
        baseria::OrganizarSubFormulario(lista);  // as the list opens
        lista.show();
        EXPECT_GT(lista.Marco->y(), lista.BarrT->geometry().bottom());  // the frame below the title bar
        const QImage imagen = lista.grab().toImage();
        ASSERT_TRUE(pruebas::GuardarImagen(imagen, QStringLiteral("inicio_lista_empresas.png")));
        ASSERT_NE(lista.BarrT, nullptr);
        EXPECT_EQ(lista.BarrT->Título(), QStringLiteral("LISTA DE EMPRESAS"));
        // Takes the colour from the painted picture, at half the bar's width and close to its top
        // edge, so a bar that ignores the stored theme fails even though the setting is right.
        const QRgb barra = imagen.pixel(lista.BarrT->width() / 2, 2);
        EXPECT_EQ(barra, qRgb(192, 192, 192));
        EXPECT_NE(barra, qRgb(55, 233, 35));
    }
    // A theme the user chose stays at the next start.
    telarin::GuardarAjusteTema(QStringLiteral("TítulosSubFormularios"), telarin::TextoColor(telarin::ColorRGB(1, 2, 3)));
    PrepararTemaInicial();
    EXPECT_EQ(telarin::LeerColorTema(QStringLiteral("TítulosSubFormularios"), 0), telarin::ColorRGB(1, 2, 3));
}

// Qt's own buttons read in Spanish.
TEST(InicioVendora, LosBotonesDeQtHablanEspañol) {
    // The translation is installed before the button box is built, so the buttons get their
    // Spanish texts from the beginning.
    ASSERT_TRUE(CargarTraduccionesQt(*QCoreApplication::instance()));
    QDialogButtonBox botones(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // The mark of the shortcut letter is removed first, so the check does not depend on which
    // letter carries it.
    EXPECT_EQ(botones.button(QDialogButtonBox::Ok)->text().remove(u'&'), QStringLiteral("Aceptar"));
    EXPECT_EQ(botones.button(QDialogButtonBox::Cancel)->text().remove(u'&'), QStringLiteral("Cancelar"));
}

}  // namespace

// ---------------------------------------------------------------------------
// The start-up road, with a login that needs no window and fake screens.

#include "baseria/abridores/registro_abridores.h"
#include "basedatos/esquema.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/configuracion.h"
#include "soporte/bases_prueba.h"

namespace {

// The names must match those Main asks for to the letter, since openers are found by name.
const char* const kPantallas[] = {"P_Venta_Tecnología", "P_Venta_Restobar",    "P_VentasDirectas",
                                  "P_Ventas_despachos", "P_Venta_ControlTiempo", "P_Venta_EstacionPedidos"};

// Runs the whole start against the demo database on SQLite. A test sets the format or the
// workstation setting, calls Iniciar, and then looks at the screens noted, the messages shown and
// the rows written.
class RecorridoInicio : public ::testing::Test {
protected:
    void SetUp() override {
        c_ = pruebas::BaseDemo(pruebas::MotorPrueba::SQLite);
        // The start-up makes the placeholders itself: begin without them.
        c_->Ejecutar(QStringLiteral("DELETE FROM Facturas WHERE IdFactura = 0"));
        // Invoice 0 is gone by now, so no placeholder invoice still points to this customer
        // through IdCliente.
        c_->Ejecutar(QStringLiteral("DELETE FROM Clientes WHERE IdCliente = 0"));
        c_->Ejecutar(QStringLiteral("DELETE FROM Contactos WHERE IdContacto = 0"));
        for (const char* p : kPantallas) {
            const QString nombre = QString::fromUtf8(p);
            // The name is captured by value because the loop's variable is gone when the opener
            // runs; the fake notes the name and returns without a window.
            falsas_.push_back(std::make_unique<baseria::AbridorTemporal>(nombre, [this, nombre](const QStringList&) {
                abiertas_ << nombre;
                return QString();
            }));
        }
        // Tests here store settings under Variables and TearDown does not undo them, so the
        // clearing is done before each test.
        plataforma::BorrarAjuste(NombreAplicaciónVendora, QStringLiteral("Variables"), QString());
    }
    // Main and the login fill these process-wide variables; resetting them keeps one test's user
    // and connection out of the next.
    void TearDown() override {
        comun::FijarConexiónCompartida(nullptr);
        comun::VariablesBaseria() = {};
        comun::VariablesVendora() = {};
    }

    // Logs in user 2 ("Cajero") of the demo company, or nobody.
    bool Iniciar(bool ingresa = true) {
        // Only the list of screens is emptied here. Messages pile up over several starts unless
        // the test clears them itself.
        abiertas_.clear();
        // Main takes the login as a function: 0 means nobody got in and 1 means a user did. Before
        // it returns 1, the function has to leave the shared connection and the session's user
        // ready, as the rest of the start works with them.
        return Main([&](baseria::SeguridadLib&, const QString& aplicación, const QString&, const QString&) -> short {
            EXPECT_EQ(aplicación, NombreAplicaciónVendora);
            if (!ingresa) return 0;
            comun::FijarConexiónCompartida(c_);
            comun::VariablesSesión& v = comun::VariablesBaseria();
            v.IdUsuario = QStringLiteral("2");
            v.UsuarioNombre = QStringLiteral("Cajero");
            v.Catalogo = c_->NombreBaseDatos();
            return 1;
        });
    }
    void Formato(int f) { c_->Ejecutar(QStringLiteral("UPDATE OpcionesIniciales SET SWFormatoPuntoVenta = ? WHERE Id = 0"), {f}); }
    // Stored as text, so that a test can try values that are not plain numbers.
    void Estación(const QString& valor) {
        plataforma::GuardarAjuste(NombreAplicaciónVendora, QStringLiteral("Variables"), QStringLiteral("SwEstacionPedidos"),
                                  valor);
    }
    // Gives the first column of the first row, or a default-built value when the query finds no
    // row.
    plataforma::Valor Uno(const QString& sql) {
        plataforma::Registros r = c_->Consultar(sql);
        return r.Fin() ? plataforma::Valor() : r.Campo(0);
    }

    std::shared_ptr<plataforma::Conexión> c_;
    plataforma::DiálogosDePrueba diálogos_;
    // Each object keeps its screen registered for as long as it lives; emptying the list takes all
    // the fakes away.
    std::vector<std::unique_ptr<baseria::AbridorTemporal>> falsas_;
    QStringList abiertas_;
};

TEST_F(RecorridoInicio, CadaFormatoAbreSuPantallaYLosDemasTerminanConUnAviso) {
    // Formats 1, 2, 5, 7 and 8 share one screen. The values 9 and -1 lie on either side of the
    // known range and have none.
    const struct {
        int formato;
        const char* pantalla;
    } casos[] = {{0, "P_Venta_Tecnología"}, {1, "P_Venta_Restobar"},   {2, "P_Venta_Restobar"},
                 {3, "P_VentasDirectas"},   {4, "P_Ventas_despachos"}, {5, "P_Venta_Restobar"},
                 {6, "P_Venta_ControlTiempo"}, {7, "P_Venta_Restobar"}, {8, "P_Venta_Restobar"},
                 {9, nullptr},              {-1, nullptr}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.formato);
        Formato(k.formato);
        // Each round must be judged by its own messages; otherwise the notice for 9 would be
        // counted again for -1.
        diálogos_->mensajes.clear();
        const bool abierta = Iniciar();
        if (k.pantalla) {
            EXPECT_TRUE(abierta);
            EXPECT_EQ(abiertas_, QStringList{QString::fromUtf8(k.pantalla)});
            EXPECT_TRUE(diálogos_->mensajes.empty());
        } else {
            EXPECT_FALSE(abierta);
            EXPECT_TRUE(abiertas_.isEmpty());
            ASSERT_EQ(diálogos_->mensajes.size(), 1u);
            EXPECT_EQ(diálogos_->mensajes.front().texto,
                      QStringLiteral("El formato de punto de venta %1 no está disponible").arg(k.formato));
        }
        // The format read is kept even when no screen answers to it.
        EXPECT_EQ(Globales().formatoPuntoVenta, k.formato);
    }
}

TEST_F(RecorridoInicio, LaEstacionDePedidosMandaSobreElFormato) {
    // Format 3 has a screen of its own, so a start that falls back to the format can be told from
    // one ruled by the workstation setting.
    Formato(3);
    // Any way of writing the number one counts, with a point or a comma; an empty text, 0, 2 or
    // letters leave the choice to the format.
    const struct {
        const char* valor;
        const char* pantalla;
    } casos[] = {{"1", "P_Venta_EstacionPedidos"}, {"1.0", "P_Venta_EstacionPedidos"}, {"1,0", "P_Venta_EstacionPedidos"},
                 {"", "P_VentasDirectas"},          {"0", "P_VentasDirectas"},          {"2", "P_VentasDirectas"},
                 {"abc", "P_VentasDirectas"}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.valor);
        Estación(QString::fromUtf8(k.valor));
        EXPECT_TRUE(Iniciar());
        EXPECT_EQ(abiertas_, QStringList{QString::fromUtf8(k.pantalla)});
    }
}

TEST_F(RecorridoInicio, UnaPantallaQueAunNoExisteSeAvisaYUnIngresoRechazadoTerminaSinMas) {
    // Format 1 is a known one, so what fails here is the search for its opener; the message is the
    // same as for an unknown format.
    falsas_.clear();  // no screen registered
    Formato(1);
    const long long antes = Uno(QStringLiteral("SELECT count(*) FROM Facturas")).Entero();
    EXPECT_FALSE(Iniciar());
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("El formato de punto de venta 1 no está disponible")));
    diálogos_->mensajes.clear();
    EXPECT_FALSE(Iniciar(false));
    EXPECT_TRUE(diálogos_->mensajes.empty());
    // The accepted login adds invoice 0 before the missing screen ends the start, and the rejected
    // one adds nothing, hence one more row than before.
    EXPECT_EQ(Uno(QStringLiteral("SELECT count(*) FROM Facturas")).Entero(), antes + 1);  // only the first start wrote
}

TEST_F(RecorridoInicio, PreparaLasFilasDeReservaYBorraSoloLasLineasSueltasDelUsuario) {
    // Starts from an empty table, so the counts below come from the four lines inserted here
    // alone.
    c_->Ejecutar(QStringLiteral("DELETE FROM FacturasDetalles"));
    const long long facturas = Uno(QStringLiteral("SELECT count(*) FROM Facturas")).Entero();
    const long long contactos = Uno(QStringLiteral("SELECT count(*) FROM Contactos")).Entero();
    const long long clientes = Uno(QStringLiteral("SELECT count(*) FROM Clientes")).Entero();
    const QString línea = QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdUsuario, IdProducto) VALUES (?, ?, 1)");
    c_->Ejecutar(línea, {0, 2});
    c_->Ejecutar(línea, {0, 2});
    c_->Ejecutar(línea, {0, 1});  // typed on another workstation
    c_->Ejecutar(línea, {5, 2});  // belongs to an account
    ASSERT_TRUE(Iniciar());
    // User 2 had three lines: the two on invoice 0 are deleted and the one on invoice 5 stays.
    EXPECT_EQ(Uno(QStringLiteral("SELECT count(*) FROM FacturasDetalles WHERE IdUsuario = 2")).Entero(), 1);
    EXPECT_EQ(Uno(QStringLiteral("SELECT count(*) FROM FacturasDetalles WHERE IdUsuario = 1")).Entero(), 1);

    // Packs the placeholder rows and the three table counts into texts, so that the same
    // comparison can be made after each start.
    const auto filas = [&] {
        return QStringList{
            Uno(QStringLiteral("SELECT CierreMes || '|' || AplicarIva || '|' || CódigoFactura FROM Facturas WHERE IdFactura = 0")).Texto(),
            Uno(QStringLiteral("SELECT PrimerApellido || '|' || Nombres || '|' || Empresa || '|' || DocNúmero FROM Contactos "
                               "WHERE IdContacto = 0")).Texto(),
            Uno(QStringLiteral("SELECT NombreContacto FROM Clientes WHERE IdCliente = 0")).Texto(),
            Uno(QStringLiteral("SELECT count(*) FROM Facturas")).Texto() + "|" +
                Uno(QStringLiteral("SELECT count(*) FROM Contactos")).Texto() + "|" +
                Uno(QStringLiteral("SELECT count(*) FROM Clientes")).Texto()};
    };
    // Each count is one higher than before the start, because SetUp had removed row 0 from the
    // three tables.
    const QStringList esperadas = {"1|1|0", "SIN LIQUIDAR|AJUSTE|Ventas de contado|0", "Ventas de contado",
                                   QStringLiteral("%1|%2|%3").arg(facturas + 1).arg(contactos + 1).arg(clientes + 1)};
    EXPECT_EQ(filas(), esperadas);
    // Later starts only set AplicarIva of invoice 0 again.
    c_->Ejecutar(QStringLiteral("UPDATE Facturas SET AplicarIva = 0 WHERE IdFactura = 0"));
    // A second start must bring AplicarIva back from 0 to 1 while the counts stay the same, so no
    // placeholder is added twice.
    ASSERT_TRUE(Iniciar());
    EXPECT_EQ(filas(), esperadas);
    EXPECT_TRUE(diálogos_->mensajes.empty());
}

TEST_F(RecorridoInicio, CreaLasCarpetasDeLosAjustesOLasDeLaCarpetaDeDatos) {
    ASSERT_TRUE(Iniciar());
    const QString datos = plataforma::CarpetaDatos();
    // With no folder set, both folders hang from the data folder; the images path also carries a
    // final slash, the configuration path does not.
    EXPECT_EQ(Globales().carpetaConfiguración, QDir(datos).filePath(QStringLiteral("Configuración")));
    EXPECT_EQ(Globales().carpetaImágenes, QDir(datos).filePath(QStringLiteral("Imagenes")) + u'/');
    EXPECT_TRUE(QDir(Globales().carpetaConfiguración).exists());
    EXPECT_TRUE(QDir(Globales().carpetaImágenes).exists());

    QTemporaryDir otra;
    const QString config = otra.filePath(QStringLiteral("cfg")), imágenes = otra.filePath(QStringLiteral("img"));
    // The space at the end belongs to the setting's name, here and in CarpetaImagenes, so it must
    // not be trimmed.
    plataforma::GuardarAjuste(NombreAplicaciónVendora, QStringLiteral("Variables"), QStringLiteral("DirectorioConfiguración "),
                              config);
    plataforma::GuardarAjuste(NombreAplicaciónVendora, QStringLiteral("Variables"), QStringLiteral("CarpetaImagenes "),
                              imágenes);
    ASSERT_TRUE(Iniciar());
    EXPECT_TRUE(QDir(config).exists());
    EXPECT_TRUE(QDir(imágenes).exists());

    // A folder that cannot be made (its parent is missing) ends the start with the reason.
    plataforma::GuardarAjuste(NombreAplicaciónVendora, QStringLiteral("Variables"), QStringLiteral("CarpetaImagenes "),
                              otra.filePath(QStringLiteral("no/hay")));
    EXPECT_FALSE(Iniciar());
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("No se pudo crear la carpeta")));
    // The folders are made before the screen is chosen, so a failure there leaves no screen
    // opened.
    EXPECT_TRUE(abiertas_.isEmpty());
}

}  // namespace
