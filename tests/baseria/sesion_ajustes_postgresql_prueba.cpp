// The set-up command that writes the PostgreSQL role and password into the
// workstation's settings: the programs read back exactly what was typed, a
// settings file that already has its [Variables] section keeps it once with
// its other values, and a missing file is created readable by its owner only.
#include "baseria/sesion/ajustes_ingreso.h"
#include "comun/variables.h"
#include "plataforma/configuracion.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the command with the password on its standard input, or typed twice at
// a terminal (through script(1), which gives it one); its exit code.
int Escribir(const QString& carpeta, const QString& rol, const QString& clave, bool terminal = false) {
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("ORBELIA_CONFIG_DIR"), carpeta);
    p.setProcessEnvironment(e);
    const QString comando = QStringLiteral(ORBELIA_FUENTES "/scripts/ajustes-postgresql.sh");
    if (terminal) {
        p.start(QStringLiteral("script"), {QStringLiteral("-qec"), QStringLiteral("bash '%1' %2").arg(comando, rol),
                                           QStringLiteral("/dev/null")});
        p.write((clave + u'\n' + clave + u'\n').toUtf8());
    } else {
        p.start(QStringLiteral("bash"), {comando, rol});
        p.write((clave + u'\n').toUtf8());
    }
    p.closeWriteChannel();
    p.waitForFinished(20000);
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// The password read back by the programs, exactly as typed: with a leading @
// (which the settings would take for a typed value), blanks at either end,
// quotes, backslashes and the characters that mean something in the file.
TEST(AjustesPostgreSQL, LaContraseñaQuedaComoSeTecleo) {
    QTemporaryDir config;
    plataforma::FijarCarpetaConfiguración(config.path());
    const QString claves[] = {QStringLiteral("@secreta"), QStringLiteral("@@doble"), QStringLiteral("@Variant(x)"),
                              QStringLiteral("  con blancos  "), QStringLiteral("\tinicio y fin\t"),
                              QStringLiteral("@ \"a\\b\" ,;#=ñ ")};
    for (bool terminal : {false, true}) {
        for (const QString& clave : claves) {
            SCOPED_TRACE((terminal ? "terminal: [" : "entrada: [") + clave.toStdString() + "]");
            ASSERT_EQ(Escribir(config.path(), "orbelia", clave, terminal), 0);
            comun::VariablesBaseria().NombreAplicación = QStringLiteral("Vendora");
            EXPECT_EQ(baseria::ContraseñaBaseDatos(), clave);
            EXPECT_EQ(baseria::UsuarioBaseDatos(), "orbelia");
        }
    }
    comun::VariablesBaseria() = {};
    plataforma::FijarCarpetaConfiguración(QString());
}

TEST(AjustesPostgreSQL, ElComandoEscribeLoQueLosProgramasLeen) {
    QTemporaryDir config;
    plataforma::FijarCarpetaConfiguración(config.path());
    // The point of sale's file already has its section, with other values.
    plataforma::GuardarAjuste("Vendora", "Variables", "Servidor", "db.local:5433");
    plataforma::GuardarAjuste("Vendora", "Variables", "UsuarioBaseDatos", "viejo");
    plataforma::GuardarAjuste("Vendora", "TemasPrograma", "SWTemaInicial", "1");
    const QString clave = QStringLiteral("cl\"a\\ve ñ;#=x");
    for (int vez = 0; vez < 2; ++vez) {  // running it again replaces, never adds
        ASSERT_EQ(Escribir(config.path(), "orbelia", clave), 0);
        for (const char* programa : {"Vendora", "Orbelia Plantillas", "Orbelia Oficina"}) {
            SCOPED_TRACE(programa);
            comun::VariablesBaseria().NombreAplicación = QString::fromUtf8(programa);
            std::map<QString, QString> v;
            for (const auto& [k, valor] : plataforma::TodosLosAjustes(QString::fromUtf8(programa), "Variables")) v[k] = valor;
            EXPECT_EQ(v["UsuarioBaseDatos"], "orbelia");
            EXPECT_EQ(v["ContraseñaBaseDatos"], clave);
            // What the login hands to the server.
            EXPECT_TRUE(baseria::HayContraseñaBaseDatos());
            EXPECT_EQ(baseria::ContraseñaBaseDatos(), clave);
            EXPECT_EQ(baseria::UsuarioBaseDatos(), "orbelia");
            QFile f(baseria::ArchivoAjustesIngreso());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(QString::fromUtf8(f.readAll()).count(QStringLiteral("[Variables]")), 1);
            EXPECT_EQ(f.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
        }
    }
    std::map<QString, QString> v;
    for (const auto& [k, valor] : plataforma::TodosLosAjustes("Vendora", "Variables")) v[k] = valor;
    EXPECT_EQ(v["Servidor"], "db.local:5433");
    EXPECT_EQ(plataforma::TodosLosAjustes("Vendora", "TemasPrograma").size(), 1u);
    comun::VariablesBaseria() = {};
    plataforma::FijarCarpetaConfiguración(QString());
}

}  // namespace
