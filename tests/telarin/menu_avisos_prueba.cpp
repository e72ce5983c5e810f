// Support notices: nothing is asked without a support server; requests go over
// HTTPS to that server only; the seen lists; the notice of an answered question.
#include "menu_base_prueba.h"
#include "plataforma/configuracion.h"
#include "telarin/menu/avisos_soporte.h"
#include "telarin/menu/revisar_noticias.h"

#include <QLabel>
#include <QUrlQuery>
#include <vector>

using namespace telarin;

namespace {

// Replaces the three ways out of the notice code, namely web requests, page opening and the answer
// prompt, with functions that record their argument and return a reply chosen by the test.
class AvisosSoporte : public ::testing::Test {
protected:
    void SetUp() override {
        // The id contains a separator and a second SwTipo on purpose: pasted unencoded into the
        // URL it would split into an extra parameter.
        Sesión().IdUsuarioSesión = QStringLiteral("7 & SwTipo=9");
        FijarClienteWeb([this](const QUrl& url) {
            pedidos_.push_back(url);
            const QString tipo = QUrlQuery(url).queryItemValue(QStringLiteral("SwTipo"));
            // A kind without a prepared reply gets a null string, which the poll treats as no
            // notice.
            return respuestas_.value(tipo);
        });
        FijarAbridorPágina([this](const QUrl& url) {
            abiertas_.push_back(url);
            return true;
        });
        FijarNoticiaRespuesta([this](const QString& id) {
            noticias_.push_back(id);
            // Read through the captured fixture at each call, so a test can change the user's
            // choice between two checks.
            return verRespuesta_;
        });
    }
    void TearDown() override {
        // The installed functions capture this fixture, so they must be replaced before it is
        // destroyed; a later call would otherwise use a dangling pointer.
        FijarClienteWeb({});
        FijarAbridorPágina({});
        FijarNoticiaRespuesta({});
    }
    void Servidor(const QString& s) {
        plataforma::GuardarAjuste(AplicaciónControles(), QStringLiteral("Variables"), QStringLiteral("ServidorRegistro"), s);
    }

    pruebas::SesiónLimpia sesión_;
    std::vector<QUrl> pedidos_, abiertas_;
    std::vector<QString> noticias_;
    QMap<QString, QString> respuestas_;
    int verRespuesta_ = 1;
};

TEST_F(AvisosSoporte, SinServidorNoSePreguntaNada) {
    // A reply that would open a page is ready, so the empty lists below come from the missing
    // request and not from a lack of news.
    respuestas_[QStringLiteral("1")] = QStringLiteral("x57");
    SondearAvisos();
    EXPECT_TRUE(pedidos_.empty());
    EXPECT_TRUE(abiertas_.empty());
    // Only HTTPS is asked.
    Servidor(QStringLiteral("http://soporte.example"));
    SondearAvisos();
    EXPECT_TRUE(pedidos_.empty());
}

TEST_F(AvisosSoporte, SóloSeAlcanzaElServidorDeLaConfiguración) {
    // The surrounding spaces and the final slash must be gone from the value read back.
    Servidor(QStringLiteral(" https://soporte.example/ "));
    EXPECT_EQ(ServidorWEB(), QStringLiteral("https://soporte.example"));
    EXPECT_EQ(WebRequest(QStringLiteral("https://otro.example/soporte")), QString());
    // This host merely begins with the configured name; a plain prefix comparison would let it
    // through.
    EXPECT_EQ(WebRequest(QStringLiteral("https://soporte.example.otro.example/x")), QString());
    EXPECT_EQ(WebRequest(QStringLiteral("http://soporte.example/x")), QString());
    EXPECT_TRUE(pedidos_.empty());
    // The URL requested below has no SwTipo, so the fake client looks its reply up under the empty
    // key.
    respuestas_[QString()] = QStringLiteral("ok");
    EXPECT_EQ(WebRequest(QStringLiteral("https://soporte.example/x")), QStringLiteral("ok"));
}

TEST_F(AvisosSoporte, UnaNovedadNuevaAbreSuPáginaUnaVez) {
    Servidor(QStringLiteral("https://soporte.example"));
    respuestas_[QStringLiteral("1")] = QStringLiteral("x57");
    SondearAvisos();
    // Kind 0 first (no notice), then kind 1; the user id travels encoded.
    ASSERT_EQ(pedidos_.size(), 2u);
    const QUrlQuery consulta(pedidos_[1]);
    EXPECT_EQ(pedidos_[1].path(), QStringLiteral("/soporte/webservice/preg_frecuentes_avisos.php"));
    EXPECT_EQ(consulta.queryItemValue(QStringLiteral("IdUsuario"), QUrl::FullyDecoded), QStringLiteral("7 & SwTipo=9"));
    EXPECT_EQ(consulta.queryItemValue(QStringLiteral("SwTipo")), QStringLiteral("1"));
    ASSERT_EQ(abiertas_.size(), 1u);
    EXPECT_EQ(abiertas_[0].toString(),
              QStringLiteral("https://soporte.example/soporte/webservice/Inf_nuevosdesarrollos.php?Id=57"));
    EXPECT_EQ(plataforma::LeerAjuste(AplicaciónControles(), QStringLiteral("Variables"),
                                     QStringLiteral("PeticionesDesarrollos")),
              QStringLiteral("0|57|"));
    // Seen already: the next poll goes on to kind 2 and opens nothing.
    SondearAvisos();
    EXPECT_EQ(abiertas_.size(), 1u);
    // Two requests from the first poll plus three from the second, which asks kinds 0, 1 and 2
    // because 57 no longer stops it at kind 1.
    EXPECT_EQ(pedidos_.size(), 5u);
}

TEST_F(AvisosSoporte, UnaRespuestaSeOfreceAntesDeAbrirla) {
    Servidor(QStringLiteral("https://soporte.example"));
    respuestas_[QStringLiteral("0")] = QStringLiteral(" 12");
    // Declining returns 0 and must not mark the answer as seen; otherwise the second call, with
    // the same id 12, could not open its page.
    verRespuesta_ = 0;
    EXPECT_EQ(RevisarAvisos(0), 0);
    ASSERT_EQ(noticias_.size(), 1u);
    EXPECT_EQ(noticias_[0], QStringLiteral("12"));
    EXPECT_TRUE(abiertas_.empty());
    verRespuesta_ = 1;
    EXPECT_EQ(RevisarAvisos(0), 1);
    ASSERT_EQ(abiertas_.size(), 1u);
    EXPECT_EQ(abiertas_[0].path(), QStringLiteral("/soporte/webservice/preg_frecuentes_Respuestas.php"));
}

TEST_F(AvisosSoporte, NúmeroDelAvisoYListaDeVistos) {
    // The first character is dropped and the leading number of the rest is read, with 0 when there
    // is none: "x57" gives 57, "57" gives 7 and "? 57abc" gives 57.
    const std::pair<const char*, long long> casos[] = {{"", 0}, {"x", 0}, {"x0", 0}, {"x57", 57}, {"? 57abc", 57},
                                                       {"x-3", -3}, {"57", 7}, {"xabc", 0}};
    for (const auto& [respuesta, n] : casos) EXPECT_EQ(NúmeroAviso(QString::fromUtf8(respuesta)), n) << respuesta;
    // Entries are matched without regard to case, so "AB" counts as seen. "9" is new once, is
    // appended with its closing bar, and the existing empty entry is left in place.
    plataforma::GuardarAjuste(AplicaciónControles(), QStringLiteral("Variables"), QStringLiteral("PeticionesNovedades"),
                              QStringLiteral("0||ab|"));
    EXPECT_EQ(RegistrarAviso(QStringLiteral("AB"), 2), 0);
    EXPECT_EQ(RegistrarAviso(QStringLiteral("9"), 2), 1);
    EXPECT_EQ(RegistrarAviso(QStringLiteral("9"), 2), 0);
    EXPECT_EQ(plataforma::LeerAjuste(AplicaciónControles(), QStringLiteral("Variables"),
                                     QStringLiteral("PeticionesNovedades")),
              QStringLiteral("0||ab|9|"));
}

class NoticiaRespuestaLista : public pruebas_barras::ConBaseMenú {};

TEST_P(NoticiaRespuestaLista, MuestraLaPreguntaYDevuelveLaElección) {
    // Only the text before the bar is expected in the label; the question itself is bound as a
    // parameter.
    c_->Ejecutar(QStringLiteral("INSERT INTO ReporteErrores (IdRegWeb, Observacion) VALUES ('12', ?)"),
                 {QStringLiteral("¿Cómo anulo una factura?|detalles")});
    RevisarNoticiasAyudas noticia;
    noticia.Preparar(QStringLiteral("12"));
    EXPECT_EQ(noticia.LblPregunta()->text(), QStringLiteral("¿Cómo anulo una factura?"));
    noticia.ClicVerRespuesta();
    EXPECT_EQ(noticia.Resultado(), 1);
    // Joined into the SQL text, this id would make the condition true for the stored row and show
    // its question. Treated as a plain value it matches nothing, and the label shows 0.
    noticia.Preparar(QStringLiteral("' OR '1'='1"));
    EXPECT_EQ(noticia.LblPregunta()->text(), QStringLiteral("0"));
    noticia.ClicCerrar();
    // The same object gave 1 a moment ago, so this also checks that closing does not keep the
    // earlier choice.
    EXPECT_EQ(noticia.Resultado(), 0);
}

MENU_EN_AMBOS_MOTORES(NoticiaRespuestaLista);

}  // namespace
