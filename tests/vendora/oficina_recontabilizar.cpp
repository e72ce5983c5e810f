// The back office's "Recontabilizar documentos" on a database upgraded from the
// older program's (tests/basedatos/datos/empresa_anterior.db): only an
// administrator runs it; it asks first, re-posts the documents out of step and
// names the one of a closed month, which it leaves as it is.
#include "basedatos/actualizaciones_deudas.h"
#include "basedatos/basedatos.h"
#include "basedatos/deudas_libro.h"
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
    // The fixture file of tests/basedatos/datos.
    virtual QString Archivo() const { return QStringLiteral("empresa_anterior.db"); }
    void SetUp() override {
        basedatos::RegistrarProcedimientosYFunciones();
        ASSERT_TRUE(carpeta_.isValid());
        const QString copia = carpeta_.filePath(Archivo());
        ASSERT_TRUE(QFile::copy(QStringLiteral(ORBELIA_FUENTES "/tests/basedatos/datos/") + Archivo(), copia));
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

// On a database whose till posted nothing (empresa_sin_asientos.db), the
// command names the documents without entry and posts them: the till's cash
// sale gets its entry, as its receipt does, and nothing is left to post.
class RecontabilizarSinAsientos : public RecontabilizarOficina {
protected:
    QString Archivo() const override { return QStringLiteral("empresa_sin_asientos.db"); }
    long long Asientos(int tipo, long long id) {
        return c_->Consultar(QStringLiteral("SELECT count(*) FROM AsientosContables WHERE TipoDocumento = ? AND IdRegistro = ?"),
                             {tipo, id})
            .Campo(0)
            .Entero();
    }
};

TEST_F(RecontabilizarSinAsientos, ContabilizaLoQueNoTieneAsiento) {
    const std::vector<basedatos::DocumentoDesfasado> pendientes = basedatos::DocumentosDesfasados(*c_);
    ASSERT_EQ(pendientes.size(), 12u);
    ASSERT_TRUE(pendientes[0].sinAsiento);
    ASSERT_EQ(Asientos(1, 1), 0);
    diálogos_->respuestas = {plataforma::Sí};
    const QString texto = vendora::RecontabilizarDocumentosOficina();
    ASSERT_EQ(diálogos_->mensajes.size(), 2u);
    const QString pregunta = diálogos_->mensajes[0].texto;
    EXPECT_TRUE(pregunta.startsWith(QStringLiteral("Estos documentos no tienen asiento contable o tienen uno que ya no coincide")))
        << pregunta.toStdString();
    for (const basedatos::DocumentoDesfasado& d : pendientes)
        EXPECT_TRUE(pregunta.contains(basedatos::DescribirDesfasado(d))) << pregunta.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Se recontabilizaron 12 documentos"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("No se pudieron")));
    EXPECT_EQ(Asientos(1, 1), 1);
    EXPECT_EQ(Asientos(3, 1), 1);
    EXPECT_EQ(Desfasados(), 0u);
    EXPECT_DEUDAS_IGUAL_AL_LIBRO(*c_);

    diálogos_->Limpiar();
    EXPECT_EQ(vendora::RecontabilizarDocumentosOficina(),
              QStringLiteral("Todos los asientos coinciden con lo que valen sus documentos: no hay nada que recontabilizar."));
}

}  // namespace
