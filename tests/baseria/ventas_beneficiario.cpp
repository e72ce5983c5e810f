// The invoice editor with beneficiaries and exchange rate: totals from the peso
// column with the withholding threshold and the CREE withholding, the exchange
// rate of the customer's currency (which changes no amount), passengers and new
// customers through the contact editor's opener, the lock, leaving a new
// invoice, and its opening through the invoice opener; on both engines.
#include "basedatos/contabilidad_fixture.h"
#include "basedatos/deudas_libro.h"
#include "basedatos/documentos/contabilizacion.h"
#include "baseria/abridores/abridores_publicos.h"
#include "baseria/abridores/registro_abridores.h"
#include "baseria/formularios/modal.h"
#include "baseria/ventas/sub_factura_referencia_beneficiario.h"
#include "telarin/barras/barrt.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFocusEvent>

namespace {

using baseria::ventas::SubFacturaReferenciaBeneficiario;
using plataforma::Decimal;
using plataforma::Valor;
using pruebas_contabilidad::ConDocumentos;
using Editor = SubFacturaReferenciaBeneficiario;

Decimal D(const char* texto) { return *Decimal::Leer(QString::fromUtf8(texto)); }

// Every test ends with the debts equal to the ledger.
class FacturaBeneficiario : public pruebas_deudas::AlTerminarDeudasIgualAlLibro<ConDocumentos> {
protected:
    void SetUp() override {
        ConDocumentos::SetUp();
        if (!c_) return;
        c_->Ejecutar(QStringLiteral("DELETE FROM MonedasCambio WHERE Id IN (2, 3)"));
        c_->Ejecutar(QStringLiteral("INSERT INTO MonedasCambio (Id, Moneda, Codigo, ValorCambio) VALUES (2, 'Dólar', 'USD', 3950.25)"));
    }
    struct Encabezado {
        int aplicarRetención = 0;
        const char* retención = "0";
        const char* base = "0";
        const char* descuento = "0";
        int swCree = 0;
        const char* porcentajeCree = "0";
    };
public:
    struct Línea {
        const char* referencia;
        const char* beneficiario;
        const char* dólares;
        const char* pesos;
    };

protected:
    QString Crear(const Encabezado& e, const std::vector<Línea>& líneas, Valor numeración = Valor::Nulo()) {
        if (numeración.EsNulo()) numeración = Valor(QStringLiteral("FA01%1").arg(siguiente_, 8, 10, QLatin1Char('0')));
        const QString id =
            c_->InsertarDevolviendoId(
                  QStringLiteral("INSERT INTO Facturas (Numeración, CódigoFactura, IdEmpresa, FechaFactura, IdUsuario, "
                                 "AplicarRetención, Retención, BaseRetención, Descuento, SWCree, PorcentajeCree) "
                                 "VALUES (?, ?, 1, ?, 7, ?, ?, ?, ?, ?, ?)"),
                  {numeración, QStringLiteral("%1").arg(siguiente_, 6, 10, QLatin1Char('0')), QDate(2026, 11, 20),
                   e.aplicarRetención, D(e.retención), D(e.base), D(e.descuento), e.swCree, D(e.porcentajeCree)},
                  QStringLiteral("IdFactura"))
                .TextoInvariante();
        for (const Línea& l : líneas)
            c_->Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdUsuario, Referencia, Beneficiario, "
                                        "ValorDolares, PrecioUnidad) VALUES (?, 7, ?, ?, ?, ?)"),
                         {id.toLongLong(), QString::fromUtf8(l.referencia), QString::fromUtf8(l.beneficiario),
                          D(l.dólares), D(l.pesos)});
        ++siguiente_;
        return id;
    }
    // Posts the invoice as its editor's save does: a test that opens an
    // invoice as saved posts it first.
    void Contabilizar(const QString& id) { c_->Ejecutar(basedatos::ProcedimientoDeTipo(1) + QStringLiteral(" ?"), {id}); }
    // The user picks a customer row in a lookup box: its fields joined by "|".
    static void Elegir(telarin::TextBox* t, long long id, const QString& campos) {
        t->setText(Valor(id));
        emit t->CambioValor(Valor(QString::number(id) + u'|' + campos));
    }
    QString Png(const char* nombre) {
        return QDir(QCoreApplication::applicationDirPath())
            .filePath(QStringLiteral("%1_%2.png").arg(QString::fromUtf8(nombre), pruebas::NombreMotor(GetParam())));
    }
    int siguiente_ = 61;
};

const std::vector<FacturaBeneficiario::Línea> kLíneas = {
    {"RX-1", "Ana 'María' Gómez | pasaporte", "120", "474030"},
    {"RX-2", "Luis Peña", "80", "316020"},
};

// The peso column is the lines' price (790,050); the dollars never enter a total.
TEST_P(FacturaBeneficiario, TotalesDeLaColumnaEnPesosYUmbralDeRetención) {
    struct Caso {
        const char* nombre;
        Encabezado e;
        // gross, discount, sub-total, VAT, net, withholding, CREE, consumption tax
        std::array<const char*, 8> totales;
    };
    const Caso casos[] = {
        {"descuento después del subtotal", {0, "0", "0", "50"}, {"790050", "0", "790050", "0", "790000", "0", "0", "0"}},
        {"retención en la base exacta", {1, "0.025", "790050"}, {"790050", "0", "790050", "0", "790050", "0", "0", "0"}},
        {"retención un peso sobre la base", {1, "0.025", "790049"},
         {"790050", "0", "790050", "0", "790050", "19751.25", "0", "0"}},
        {"rete CREE", {0, "0", "0", "0", 1, "0.004"}, {"790050", "0", "790050", "0", "790050", "0", "3160.2", "0"}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        const QString id = Crear(k.e, kLíneas);
        Contabilizar(id);
        Editor f;
        f.Abrir(id, 0, 0);
        ASSERT_EQ(f.Totales().size(), 8u);
        for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(f.Totales()[i], D(k.totales[i])) << f.Descripción().totales[i].toStdString();
        EXPECT_EQ(f.MS->CeldaValor(0, 1), "Ana 'María' Gómez | pasaporte");
    }
}

// The customer's currency gives the exchange rate (0 without a rate); the rate
// changes no value and no total. The due date follows the customer's credit
// days, and every line takes the customer's discount, while a new line never
// starts below 0.
TEST_P(FacturaBeneficiario, TasaDeCambioDelCliente) {
    struct Caso {
        const char* nombre;
        int moneda;
        const char* trm;
        const char* descuento;
        const char* descuentoLíneaNueva;
    };
    const Caso casos[] = {{"dólares", 2, "3950.25", "0.05", "0.05"},
                          {"moneda sin tasa", 3, "0", "0", "0"},
                          {"descuento negativo del cliente", 2, "3950.25", "-0.05", "0"}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        const QString id = Crear({}, kLíneas);
        Editor f;
        f.Abrir(id, 0, 0);
        const std::vector<Decimal> antes = f.Totales();
        // Fields: name, address, telephone, credit days, withholding, concept, salesperson,
        // price list, currency, discount, CREE.
        Elegir(f.Txt[Editor::kNit], 900, QStringLiteral("800123456|Cra 7 # 45-12|6015550101|30|0|0|5|1|%1|%2|0")
                                             .arg(k.moneda)
                                             .arg(QString::fromUtf8(k.descuento)));
        EXPECT_EQ(f.Txt[Editor::kTRM]->Text().Decimal(), D(k.trm));
        EXPECT_EQ(f.Txt[Editor::kCliente]->Text().Entero(), 900);
        EXPECT_EQ(f.Txt[2]->Text().Fecha(), QDate(2026, 12, 20));
        // The exchange rate converts nothing; the customer's discount, now on
        // every line, is what the lines lose.
        EXPECT_EQ(f.Totales()[Editor::Bruto], antes[Editor::Bruto]);
        EXPECT_EQ(f.Totales()[Editor::Descuento], antes[Editor::Bruto] * D(k.descuento));
        EXPECT_EQ(f.Totales()[Editor::Neto], antes[Editor::Bruto] - antes[Editor::Bruto] * D(k.descuento));
        EXPECT_EQ(Uno(QStringLiteral("SELECT MIN(Descuento) FROM FacturasDetalles WHERE IdFactura = ?"), {id.toLongLong()}).Decimal(),
                  D(k.descuento));
        f.NuevaLínea();
        EXPECT_EQ(Uno(QStringLiteral("SELECT Descuento FROM FacturasDetalles WHERE IdFactura = ? ORDER BY Número DESC"),
                      {id.toLongLong()})
                      .Decimal(),
                  D(k.descuentoLíneaNueva));
        diálogos_->Limpiar();
        f.Operación(1);
        ASSERT_TRUE(f.Cerrada()) << (diálogos_->mensajes.empty() ? std::string() : diálogos_->mensajes.front().texto.toStdString());
        EXPECT_EQ(Uno(QStringLiteral("SELECT ValorTRM FROM Facturas WHERE IdFactura = ?"), {id.toLongLong()}).Decimal(), D(k.trm));
        EXPECT_EQ(Uno(QStringLiteral("SELECT IdMoneda FROM Facturas WHERE IdFactura = ?"), {id.toLongLong()}).Entero(), k.moneda);
    }
}

// A passenger is a new contact made by the contact editor's opener: none on an
// empty grid, nothing when it is cancelled or missing.
TEST_P(FacturaBeneficiario, PasajeroPorElEditorDeContactos) {
    struct Caso {
        const char* nombre;
        bool conLíneas;
        std::optional<QString> respuesta;  // none: no editor registered
        long long propietario;
        bool abierto;                      // the editor was asked
    };
    const Caso casos[] = {{"grilla vacía", false, QStringLiteral("812"), 0, false},
                          {"cancelado", true, QStringLiteral("0"), 0, true},
                          {"nuevo pasajero", true, QStringLiteral("812"), 812, true},
                          {"editor ausente", true, std::nullopt, 0, false}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        const QString id = Crear({}, k.conLíneas ? kLíneas : std::vector<Línea>{});
        bool abierto = false;
        std::optional<baseria::AbridorTemporal> editor;
        if (k.respuesta)
            editor.emplace(QStringLiteral("SubEmpleado"), [&](const QStringList& a) {
                abierto = true;
                EXPECT_EQ(a, QStringList({QStringLiteral("Nuevo"), QStringLiteral("2")}));
                return *k.respuesta;
            });
        else
            baseria::QuitarAbridor(QStringLiteral("SubEmpleado"));
        diálogos_->Limpiar();
        Editor f;
        f.Abrir(id, 0, 0);
        f.Operación(7);
        EXPECT_EQ(abierto, k.abierto);
        if (!k.respuesta) { EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("Función no disponible"))); }
        EXPECT_EQ(Uno(QStringLiteral("SELECT COALESCE(MAX(IdPropietario), 0) FROM FacturasDetalles WHERE IdFactura = ?"),
                      {id.toLongLong()})
                      .Entero(),
                  k.propietario);
        f.Operación(1);
    }
}

// Locked: a header change neither recomputes nor checks the date, the empty grid
// gets no line on focus, and the commands that write are hidden.
TEST_P(FacturaBeneficiario, BloqueadaNoEscribe) {
    const QString id = Crear({1, "0.025", "100"}, {});
    diálogos_->Limpiar();
    Editor f;
    f.Abrir(id, 0, 1);
    ASSERT_TRUE(f.SoloLectura());
    for (int b = 1; b <= 7; ++b) EXPECT_TRUE(f.BarrT->Oculto(b)) << b;
    QFocusEvent foco(QEvent::FocusIn);
    QCoreApplication::sendEvent(f.MS, &foco);
    f.Operación(7);
    emit f.Txt[1]->CambioValor(Valor(QDate(2020, 1, 1)));
    emit f.Txt[Editor::kTipoRetención]->CambioValor(Valor(QStringLiteral("1|Servicios|0.04|0")));
    EXPECT_TRUE(diálogos_->mensajes.empty()) << (diálogos_->mensajes.empty() ? std::string() : diálogos_->mensajes.front().texto.toStdString());
    EXPECT_EQ(f.Txt[Editor::kRetención]->Text().Decimal(), D("0.025"));
    f.Operación(0);
    EXPECT_EQ(Contar(QStringLiteral("FacturasDetalles"), QStringLiteral("IdFactura = ?"), {id.toLongLong()}), 0);
    EXPECT_EQ(Contar(QStringLiteral("AsientosContables")), 0);
}

// Leaving a new invoice removes its lines (a passenger's line too), voids the
// numbered header and never posts.
TEST_P(FacturaBeneficiario, SalirDeUnaNuevaLaAnulaSinContabilizar) {
    const QString id = Crear({}, {});
    Editor f;
    f.Abrir(id, 1, 0);
    f.NuevaLínea();
    f.MS->Save_Fields(QStringLiteral("Beneficiario"), Valor(QStringLiteral("Marta Ruiz")));
    f.MS->Save_Fields(QStringLiteral("PrecioUnidad"), Valor(D("250000")));
    f.Operación(0);
    EXPECT_EQ(f.Resultado(), "0");
    EXPECT_EQ(Contar(QStringLiteral("FacturasDetalles"), QStringLiteral("IdFactura = ?"), {id.toLongLong()}), 0);
    EXPECT_EQ(Uno(QStringLiteral("SELECT IdEstado FROM Facturas WHERE IdFactura = ?"), {id.toLongLong()}).Entero(), 2);
    EXPECT_EQ(Contar(QStringLiteral("AsientosContables")), 0);
}

TEST_P(FacturaBeneficiario, ImagenConLíneasTotalesYPanel) {
    c_->Ejecutar(QStringLiteral("UPDATE EmpresasContables SET Nombre = 'Viajes del Caribe S.A.S.' WHERE IdEmpresa = 1"));
    const QString id = Crear({1, "0.025", "100000", "0", 1, "0.004"}, kLíneas);
    Contabilizar(id);
    Editor f;
    f.Abrir(id, 0, 0);
    f.show();
    f.MS->MS()->FijarCelda(1, 0);
    f.MS->ClicCelda();
    f.Operación(5);
    ASSERT_FALSE(f.FondoLínea->isHidden());
    f.resize(f.size());
    // The panel lies inside the window, over the lines, clear of the totals.
    EXPECT_TRUE(f.rect().contains(f.FondoLínea->geometry()));
    EXPECT_TRUE(f.MS->geometry().intersects(f.FondoLínea->geometry()));
    const QImage imagen = f.grab().toImage();
    EXPECT_TRUE(imagen.save(Png("factura_beneficiario")));
    for (telarin::TextBox* t : f.TxtTotales) {
        EXPECT_FALSE(t->geometry().intersects(f.FondoLínea->geometry()));
        EXPECT_FALSE(t->geometry().intersects(f.MS->geometry()));
        for (int k : {Editor::kAplicarIva, Editor::kSwCree}) EXPECT_FALSE(t->geometry().intersects(f.Txt[k]->geometry()));
    }
    EXPECT_FALSE(f.Txt[Editor::kSwCree]->geometry().intersects(f.MS->geometry()));
    EXPECT_TRUE(f.rect().contains(f.Txt[Editor::kSwCree]->geometry()));
    EXPECT_FALSE(f.TxtTotales[Editor::Neto]->DevolverValorImpreso().Texto().isEmpty());
    // The VAT box shows what the lines' VAT is worth (none here).
    EXPECT_EQ(f.TxtTotales[Editor::Iva]->Text().Decimal(), Decimal());
    f.Operación(5);
    f.Operación(0);
}

TEST_P(FacturaBeneficiario, SeAbrePorElAbridorDeFacturasFormato4) {
    const QString id = Crear({}, kLíneas);
    Contabilizar(id);
    bool visto = false;
    baseria::ConductorModal conductor([&](QDialog& d) {
        auto* f = dynamic_cast<Editor*>(&d);
        ASSERT_NE(f, nullptr);
        visto = true;
        EXPECT_EQ(f->MS->CantidadRegistros(), 2);
        EXPECT_TRUE(f->BarrT->Oculto(6));
        f->Operación(0);
    });
    EXPECT_EQ(baseria::AdministraciónLib().EditorDocumentoBásico(0, id, QStringLiteral("0|0|0|0|4")),
              "SubFacturaReferenciaBeneficiario");
    EXPECT_EQ(baseria::AdministraciónLib().DocumentoBásico(0, id, QStringLiteral("0|0|0|0|4")), "0");
    EXPECT_TRUE(visto);
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, FacturaBeneficiario);

}  // namespace
