// The shared logic of the keyboard sale screens without a database: the key
// table against a recording screen, the kinds with their payment and printing,
// and the numbers a cashier types.
#include "baseria/abridores/registro_abridores.h"
#include "comun/variables.h"
#include "plataforma/dialogos.h"
#include "plataforma/valor.h"
#include "vendora/sesion.h"
#include "vendora/ventas/negocios.h"
#include "vendora/ventas/registro_ventas.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QWidget>
#include <gtest/gtest.h>

using namespace vendora::ventas;

namespace {

// A screen that records which of its members the keys call.
class PantallaGrabadora : public PantallaNegocio {
public:
    // The box starts with text so that a test can tell a key that empties it from one that leaves
    // it alone. The buttons and the box are children of ventana, which deletes them when the
    // screen goes.
    PantallaGrabadora() {
        for (auto& o : opt) o = new QRadioButton(&ventana);
        txtComandos = new QLineEdit(&ventana);
        txtComandos->setText(QStringLiteral("ABC"));
    }
    // Keeps just the table and the kind, as in "LLenarTablas:Facturas:1"; the three arguments
    // between them are dropped, so no test here checks them.
    void LLenarTablas(const QString& a, const QString&, const QString&, const QString&, int tipo) override {
        llamadas << QStringLiteral("LLenarTablas:%1:%2").arg(a).arg(tipo);
    }
    void GrabarDocumento() override { llamadas << QStringLiteral("GrabarDocumento"); }
    void PresionarEnter() override { llamadas << QStringLiteral("PresionarEnter"); }
    void FlechaArriba() override { llamadas << QStringLiteral("FlechaArriba"); }
    void FlechaAbajo() override { llamadas << QStringLiteral("FlechaAbajo"); }
    void Nuevo() override { llamadas << QStringLiteral("Nuevo"); }
    void OpciónBuscar(int k) override { llamadas << QStringLiteral("Opción%1").arg(k); }
    QWidget* Ventana() override { return &ventana; }
    telarin::TextBox* Txt(int) override { return nullptr; }
    int CantidadTxt() const override { return 0; }
    // Index 3 is the one label this screen offers. The binding test reads the document's title
    // from it, and other indexes get null.
    QLabel* LblTítulo(int i) override { return i == 3 ? &título : nullptr; }
    int CantidadOptBuscar() const override { return 5; }
    // The index is not checked: it must stay below the 5 that CantidadOptBuscar reports, the size
    // of opt.
    QRadioButton* OptBuscar(int i) override { return opt[std::size_t(i)]; }
    int CantidadTotales() const override { return 0; }
    QLineEdit* TxtTotales(int) override { return nullptr; }
    QLabel* LblCódigo() override { return nullptr; }
    telarin::GridEditable* MS() override { return nullptr; }
    telarin::BarrT* BarrT() override { return nullptr; }
    QLineEdit* TxtComandos() override { return txtComandos; }

    QWidget ventana;
    QLabel título;
    std::array<QRadioButton*, 5> opt{};
    QLineEdit* txtComandos = nullptr;
    // Calls in the order they came; an exact comparison with this list also catches a second,
    // unwanted call.
    QStringList llamadas;
};

// A screen with none of the optional members: every key is a no-op there.
class PantallaMínima : public PantallaGrabadora {
public:
    // Calling the base by name goes past the recorder, so llamadas stays empty unless the base
    // version itself reaches a recording member.
    void Nuevo() override { PantallaNegocio::Nuevo(); }
    void FlechaArriba() override { PantallaNegocio::FlechaArriba(); }
};

}  // namespace

TEST(VentasNegocios, CadaTeclaLlamaSuMiembroConDocumentoAbiertoONo) {
    struct Caso {
        int tecla;
        bool abierto;
        const char* llamada;  // "" = no member called
        bool vacía;           // the command box was emptied
        const char* mensaje;  // a refusal shown
    } casos[] = {
        {27, false, "Opción0", true, ""},           {27, true, "Opción0", true, ""},
        {113, false, "Opción1", true, ""},          {114, true, "Opción2", true, ""},
        {115, false, "Opción3", true, ""},
        {115, true, "", false, "Actualmente esta editando una factura y no se puede modificar la información de los producto"},
        {116, false, "Opción4", true, ""},
        {116, true, "", false, "Actualmente esta editando una factura y no se puede modificar Otra"},
        {117, true, "", false, ""},                 {120, false, "", false, ""},
        {122, true, "", false, ""},                 {123, false, "", false, ""},
        {121, false, "", true, ""},                 {121, true, "GrabarDocumento", true, ""},
        {13, false, "PresionarEnter", false, ""},   {38, true, "FlechaArriba", false, ""},
        {40, false, "FlechaAbajo", false, ""},      {107, false, "Nuevo", false, ""},
        {65, true, "", false, ""},
    };
    // The same key can act or refuse depending on the open document: 115 calls Opción3 and empties
    // the box with none open, but with one open it calls nothing, keeps "ABC" and shows the
    // refusal.
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.tecla << (c.abierto ? " abierto" : " sin documento"));
        // Made anew for each case, before the key is sent, so mensajes holds only what that key
        // showed.
        plataforma::DiálogosDePrueba diálogos;
        PantallaGrabadora p;
        TeclaComandoNegocio(p, c.tecla, c.abierto ? 1 : 0, 0);
        EXPECT_EQ(p.llamadas.join(u','), QString::fromUtf8(c.llamada));
        EXPECT_EQ(p.txtComandos->text().isEmpty(), c.vacía);
        // An empty text has a zero first character and takes the else branch. The size is asserted
        // first because a failed ASSERT leaves the test before mensajes[0] is read.
        if (*c.mensaje) {
            ASSERT_EQ(diálogos->mensajes.size(), 1u);
            EXPECT_EQ(diálogos->mensajes[0].texto, QString::fromUtf8(c.mensaje));
            EXPECT_EQ(diálogos->mensajes[0].título, QStringLiteral("Editar documento"));
        } else {
            EXPECT_TRUE(diálogos->mensajes.empty());
        }
    }
    // Editing an existing document counts as open too.
    PantallaGrabadora p;
    // Here the third argument is 0 and the fourth is 1. With both at 0 this key only empties the
    // box, so the recorded save comes from the fourth alone.
    TeclaComandoNegocio(p, 121, 0, 1);
    EXPECT_EQ(p.llamadas, QStringList{"GrabarDocumento"});
    // A screen without the optional members takes their keys without failing.
    PantallaMínima m;
    TeclaComandoNegocio(m, 107, 0, 0);
    TeclaComandoNegocio(m, 38, 1, 0);
    EXPECT_TRUE(m.llamadas.isEmpty());
}

// Kinds 1 and 2 ask for payment first, and an answer of "-1" or "" leaves the document unclosed
// and unprinted; kinds 3 and 4 go straight to printing. Kind 2 answered "0" with printing on
// closes and prints format 53 twice, while printing off still closes but gives no copies.
TEST(VentasNegocios, ElTipoEnlazaTablasYTítuloYCierraConPagoLuegoImpresión) {
    struct Caso {
        int tipo;
        const char* pago;   // stand-in answer; nullptr: no payment expected
        int imprimir;
        bool cerrado;
        // Expected as the third payment argument: "0" for kind 1 and "1" for kind 2. Kinds without
        // payment leave it empty and it is not compared.
        const char* empresa;
        const char* formato;
        // Counts the calls to the print opener, one call per copy.
        int copias;
        const char* título;
        const char* tabla;
    } casos[] = {
        {1, "2500", 1, true, "0", "1", 2, "FACTURA DE VENTA", "Facturas"},
        {1, "0", 0, true, "0", "", 0, "FACTURA DE VENTA", "Facturas"},
        {1, "-1", 1, false, "0", "", 0, "FACTURA DE VENTA", "Facturas"},
        {1, "", 1, false, "0", "", 0, "FACTURA DE VENTA", "Facturas"},
        {2, "0", 1, true, "1", "53", 2, "REMISIÓN", "Facturas"},
        {2, "-1", 1, false, "1", "", 0, "REMISIÓN", "Facturas"},
        {3, nullptr, 1, true, "", "32", 1, "COTIZACION", "Cotizaciones"},
        {3, nullptr, 0, true, "", "", 0, "COTIZACION", "Cotizaciones"},
        {4, nullptr, 1, true, "", "10", 2, "NOTA CRÉDITO", "NotasDebito"},
    };
    // The session's account must come out as the fourth payment argument.
    comun::VariablesVendora().IdCuenta = QStringLiteral("4");
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "tipo " << c.tipo << " pago " << (c.pago ? c.pago : "-") << " imprimir "
                                        << c.imprimir);
        std::vector<QStringList> pagos, impresiones;
        // Set up even for the kinds that take no payment, so that an unexpected request is
        // recorded and fails the check. The vectors are declared before both openers because the
        // lambdas hold references to them.
        baseria::AbridorTemporal pago(QStringLiteral("CerrarCuenta2"), [&](const QStringList& a) {
            pagos.push_back(a);
            return QString::fromUtf8(c.pago ? c.pago : "");
        });
        baseria::AbridorTemporal impresión(QStringLiteral("ImpresiónExpress"), [&](const QStringList& a) {
            impresiones.push_back(a);
            return QString();
        });
        // "77" and "3" lead the payment arguments, and the 1 and "9" passed here close them as the
        // fifth and sixth.
        EXPECT_EQ(CerrarDocumentoNegocio(c.tipo, "77", "3", c.imprimir, 1, "9"), c.cerrado);
        if (c.pago) {
            ASSERT_EQ(pagos.size(), 1u);
            EXPECT_EQ(pagos[0], (QStringList{"77", "3", c.empresa, "4", "1", "9"}));
        } else {
            EXPECT_TRUE(pagos.empty());
        }
        // Checked for cancelled payments too, where 0 shows that nothing was printed.
        ASSERT_EQ(int(impresiones.size()), c.copias);
        for (const QStringList& i : impresiones) {
            EXPECT_EQ(i.value(0), QString::fromUtf8(c.formato));
            EXPECT_EQ(i.value(1), QStringLiteral("77"));
        }
        PantallaGrabadora p;
        EnlazarDocumentoNegocio(p, c.tipo);
        EXPECT_EQ(p.título.text(), QString::fromUtf8(c.título));
        EXPECT_EQ(p.llamadas, QStringList{QStringLiteral("LLenarTablas:%1:%2").arg(QString::fromUtf8(c.tabla)).arg(c.tipo)});
    }
    // Another kind binds and closes nothing.
    PantallaGrabadora p;
    EnlazarDocumentoNegocio(p, 5);
    EXPECT_TRUE(p.llamadas.isEmpty());
    EXPECT_FALSE(CerrarDocumentoNegocio(0, "77", "3", 1, 0, "9"));
    // A kind answered outside 1 to 4 counts as cancelled: nothing is created.
    for (const char* respuesta : {"-1", "7", "abc"}) {
        baseria::AbridorTemporal tipo(QStringLiteral("SubTipoDocumento"),
                                      [&](const QStringList&) { return QString::fromUtf8(respuesta); });
        PantallaGrabadora q;
        // Qt treats null and empty strings as equal, so either passes as the cancelled result.
        EXPECT_EQ(NuevoDocumentoNegocio(q, "1"), QString()) << respuesta;
        EXPECT_TRUE(q.llamadas.isEmpty());
    }
    // Either argument being nonzero is enough to give 1.
    EXPECT_EQ(BúsquedaEnLista(0, 0), 0);
    EXPECT_EQ(BúsquedaEnLista(1, 0), 1);
    EXPECT_EQ(BúsquedaEnLista(0, 3), 1);
}

// With "," as the decimal mark, points may only separate groups of three digits: "12.500" is
// 12500, while "1234.5" is refused rather than read as 12345. With "." the same "12.500" is 12.5,
// and a leading "$ " is accepted under both marks.
TEST(VentasNegocios, PreciosTecleadosConLasMarcasDeLaEstacion) {
    struct {
        QChar marca;
        const char *texto, *esperado;  // nullptr: refused
    } casos[] = {
        {u',', "1234,5", "1234.5"},   {u',', "1.234,5", "1234.5"},     {u',', "$ 2.000", "2000"},
        {u',', "12.500", "12500"},    {u',', "1.234.567", "1234567"},  {u',', "1234.5", nullptr},
        {u',', "1,234.5", nullptr},   {u',', "abc", nullptr},          {u',', "", nullptr},
        {u',', "12a", nullptr},       {u'.', "1234.5", "1234.5"},      {u'.', "1,234.5", "1234.5"},
        {u'.', "$ 2,000", "2000"},    {u'.', "12.500", "12.5"},        {u'.', "1.234,5", nullptr},
    };
    for (const auto& k : casos) {
        // The mark is a global setting that NúmeroTecleado reads, so it has to be set before each
        // parse.
        plataforma::FijarSeparadorDecimal(k.marca);
        const auto n = NúmeroTecleado(QString::fromUtf8(k.texto));
        if (!k.esperado) {
            EXPECT_FALSE(n.has_value()) << k.texto;
        } else {
            // The fallback word avoids reading an empty optional and makes a wrong refusal plain
            // in the failure message.
            EXPECT_EQ(n ? n->Texto() : QStringLiteral("refused"), QString::fromUtf8(k.esperado)) << k.texto;
        }
    }
    // Leaves the comma in force, since the last cases set the point and the setting outlives this
    // test.
    plataforma::FijarSeparadorDecimal(u',');
    // Zero counts as paid; "-1", an empty answer and no answer at all count as cancelled, in line
    // with the closing cases above.
    EXPECT_TRUE(PagoRealizado(QStringLiteral("0")));
    EXPECT_TRUE(PagoRealizado(QStringLiteral("2500")));
    EXPECT_FALSE(PagoRealizado(QStringLiteral("-1")));
    EXPECT_FALSE(PagoRealizado(QStringLiteral("")));
    EXPECT_FALSE(PagoRealizado(std::nullopt));
}

TEST(VentasNegocios, LasPantallasSeRegistranParaLosFormatos3Y0) {
    // Must run before the lookups. Each format's screen name is also the key of its opener, so the
    // two spellings must agree, accent included.
    RegistrarPantallasVentas();
    EXPECT_EQ(PantallaDeFormato(3), "P_VentasDirectas");
    EXPECT_EQ(PantallaDeFormato(0), "P_Venta_Tecnología");
    EXPECT_TRUE(baseria::ExisteAbridor(QStringLiteral("P_VentasDirectas")));
    EXPECT_TRUE(baseria::ExisteAbridor(QStringLiteral("P_Venta_Tecnología")));
}
