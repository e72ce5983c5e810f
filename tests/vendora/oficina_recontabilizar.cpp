// The back office's "Recontabilizar documentos" on a database upgraded from the
// older program's (tests/basedatos/datos/empresa_anterior.db): only an
// administrator runs it; it asks first, re-posts the documents out of step and
// names the one of a closed month, which it leaves as it is.
#include "basedatos/actualizaciones_deudas.h"
#include "basedatos/basedatos.h"
#include "baseria/documentos/contabilidad.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/dialogos.h"
#include "vendora/oficina/programa_oficina.h"
#include "vendora/oficina/recontabilizar_oficina.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class RecontabilizarOficina : public ::testing::Test {
protected:
    void SetUp() override {
        basedatos::RegistrarProcedimientosYFunciones();
        ASSERT_TRUE(carpeta_.isValid());
        const QString copia = carpeta_.filePath(QStringLiteral("empresa_anterior.db"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(ORBELIA_FUENTES "/tests/basedatos/datos/empresa_anterior.db"), copia));
        QFile::setPermissions(copia, QFile::ReadOwner | QFile::WriteOwner);
        c_ = plataforma::AbrirSQLite(copia, false);
        avisos_ = basedatos::CrearOActualizarEsquema(*c_);
        comun::FijarConexiónCompartida(c_);
        vendora::RegistrarAbridoresOficina();
        comun::VariablesSesión& v = comun::VariablesBaseria();
        v = {};
        v.IdUsuario = QStringLiteral("1");
        v.TipoUsuario = 1;
        comun::VariablesVendora() = v;
    }
    void TearDown() override {
        // The program's setup installed the entry viewer: later tests show none.
        baseria::FijarVisorAsiento(nullptr);
        comun::VariablesBaseria() = {};
        comun::VariablesVendora() = {};
        comun::FijarConexiónCompartida(nullptr);
    }
    std::size_t Desfasados() { return basedatos::DocumentosDesfasados(*c_).size(); }

    QTemporaryDir carpeta_;
    std::shared_ptr<plataforma::Conexión> c_;
    QStringList avisos_;
    plataforma::DiálogosDePrueba diálogos_;
};

TEST_F(RecontabilizarOficina, SoloUnAdministradorYTrasConfirmar) {
    ASSERT_FALSE(avisos_.isEmpty());
    ASSERT_EQ(Desfasados(), 3u);

    comun::VariablesBaseria().TipoUsuario = 0;
    EXPECT_TRUE(vendora::RecontabilizarDocumentosOficina().isEmpty());
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("Sólo un administrador puede recontabilizar documentos.")));
    EXPECT_EQ(Desfasados(), 3u);

    comun::VariablesBaseria().TipoUsuario = 1;
    diálogos_->respuestas = {plataforma::No};
    EXPECT_TRUE(vendora::RecontabilizarDocumentosOficina().isEmpty());
    EXPECT_EQ(Desfasados(), 3u);

    // The window's command, confirmed.
    vendora::VentanaOficina ventana;
    QAction* comando = nullptr;
    for (QAction* a : ventana.findChildren<QAction*>())
        if (a->text() == QLatin1String("Recontabilizar documentos")) comando = a;
    ASSERT_NE(comando, nullptr);
    diálogos_->Limpiar();
    diálogos_->respuestas = {plataforma::Sí};
    comando->trigger();
    ASSERT_EQ(diálogos_->mensajes.size(), 2u);
    EXPECT_TRUE(diálogos_->mensajes[1].texto.contains(QStringLiteral("Se recontabilizaron 2 documentos")))
        << diálogos_->mensajes[1].texto.toStdString();
    EXPECT_TRUE(diálogos_->mensajes[1].texto.contains(
        QStringLiteral("No se recontabilizaron, por ser de meses cerrados:\nFactura de venta 2 del 20/01/2025")));
    ASSERT_EQ(Desfasados(), 1u);

    // Once done, it says there is nothing left but the closed month.
    diálogos_->Limpiar();
    diálogos_->respuestas = {plataforma::Sí};
    const QString otra = vendora::RecontabilizarDocumentosOficina();
    EXPECT_FALSE(otra.contains(QStringLiteral("Se recontabilizaron")));
    EXPECT_TRUE(otra.contains(QStringLiteral("meses cerrados")));
}

}  // namespace
