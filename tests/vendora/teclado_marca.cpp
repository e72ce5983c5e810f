// The touch keypad's "." key types the workstation's decimal mark, so that a
// quantity of two and a half is typed "2", ".", "5" on either mark; its ENTER
// key shows its caption whole, one letter a line.
#include "estacion_soporte.h"

#include "soporte/imagenes_prueba.h"
#include "telarin/botones/boton2014.h"
#include "vendora/estacion/comun_estacion.h"
#include "vendora/estacion/precio.h"
#include "vendora/estacion/teclado.h"

#include <QLineEdit>
#include <QSignalSpy>

using namespace pruebas_estacion;

namespace {

void Pulsar(vendora::Teclado* t, const char* teclas) {
    for (const char* k = teclas; *k; ++k) {
        if (*k >= '0' && *k <= '9') t->Pulsar(*k - '0');
        if (*k == 'B') t->Pulsar(10);
        if (*k == '.') t->Pulsar(13);
    }
}

// Bands of rows holding dark pixels (the caption's lines) in the picture.
int BandasOscuras(const QImage& imagen) {
    const QImage img = imagen.convertToFormat(QImage::Format_RGB32);
    int bandas = 0;
    bool dentro = false;
    for (int y = 0; y < img.height(); ++y) {
        bool oscura = false;
        for (int x = 2; x < img.width() - 2 && !oscura; ++x) oscura = qGray(img.pixel(x, y)) < 80;
        if (oscura && !dentro) ++bandas;
        dentro = oscura;
    }
    return bandas;
}

class MarcaDecimal : public ::testing::TestWithParam<QChar> {
protected:
    void TearDown() override { plataforma::FijarSeparadorDecimal(u','); }
};

TEST_P(MarcaDecimal, ElPuntoDelTecladoEscribeLaMarcaDelEquipo) {
    plataforma::FijarSeparadorDecimal(GetParam());
    vendora::Teclado t;
    QSignalSpy escribir(&t, &vendora::Teclado::Escribir);
    t.Pulsar(13);
    ASSERT_EQ(escribir.count(), 1);
    EXPECT_EQ(escribir.at(0).at(0).toString(), QString(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Marcas, MarcaDecimal, ::testing::Values(QChar(u','), QChar(u'.')));

TEST(TecladoEnter, ElRotuloSeVeEnteroUnaLetraPorLinea) {
    vendora::Teclado t;
    t.show();
    telarin::Boton2014* enter = t.Número(11);
    ASSERT_NE(enter, nullptr);
    const QImage imagen = enter->grab().toImage();
    EXPECT_TRUE(pruebas::GuardarImagen(t.grab().toImage(), QStringLiteral("teclado_enter.png")));
    // Five letters, each on its own line, within the key.
    EXPECT_EQ(BandasOscuras(imagen), 5);
    const QFontMetrics fm(enter->font());
    EXPECT_LE(fm.horizontalAdvance(QStringLiteral("E")), enter->width());
    EXPECT_LE(5 * fm.lineSpacing(), enter->height());
}

}  // namespace

class TecladoCantidad : public BaseEstacion {
protected:
    void TearDown() override {
        plataforma::FijarSeparadorDecimal(u',');
        BaseEstacion::TearDown();
    }
};

// Key sequences on the quantity box of an order line, on both marks: the box
// shows what was typed and the line is written with the value it means.
TEST_P(TecladoCantidad, LaCantidadSeTecleaConDecimales) {
    struct Caso {
        const char* teclas;
        const char* cantidad;    // written
        const char* visto;       // what the box shows right after the mark ("," standing for it); else its format
    } casos[] = {
        {"2.5", "2.5", ""},    {"2..5", "2.5", ""},      {".5", "0.5", ""},  {"2.5B", "2", "2,"},
        {"2.5BB5", "25", ""},  {"1.23456", "1.2345", ""}, {"3", "3", ""},     {"0.75", "0.75", ""},
        {"7.", "7", "7,"},
    };
    const long long a = Cuenta(1);
    const long long l = Línea(a, 3, "1", "32000");
    for (const QChar marca : {QChar(u','), QChar(u'.')}) {
        plataforma::FijarSeparadorDecimal(marca);
        for (const Caso& k : casos) {
            SCOPED_TRACE(std::string(k.teclas) + " marca " + QString(marca).toStdString());
            vendora::SubModificarItem d;
            d.Preparar(QString::number(l));
            d.EnfocarCaja(0);
            Pulsar(d.teclado(), k.teclas);
            EXPECT_EQ(d.TextoCaja(0), *k.visto ? QString::fromUtf8(k.visto).replace(u',', marca)
                                               : vendora::Formato(D(k.cantidad), 2));
            EXPECT_EQ(d.ValorCaja(0), D(k.cantidad));
            if (marca == u',' && QByteArray(k.teclas) == "2.5") {
                d.show();
                EXPECT_TRUE(pruebas::GuardarImagen(d.grab().toImage(), QStringLiteral("teclado_cantidad_decimal.png")));
            }
            d.Guardar();
            EXPECT_EQ(Valor("SELECT Cantidad FROM FacturasDetalles WHERE Número = ?", {l}), D(k.cantidad));
        }
    }
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, TecladoCantidad);
