// Payments redone, invoices voided, lines deleted and line values changed, on
// both engines with accounts that carry consumption tax, VAT, discounts and a
// tip: each write touches only what it owns and refuses what it must not do.
#include "dinero_soporte.h"

#include "baseria/abridores/registro_abridores.h"
#include "plataforma/configuracion.h"
#include "vendora/estacion/cocina.h"
#include "vendora/estacion/precio.h"
#include "vendora/sesion.h"
#include "vendora/pagos/pagos_transacciones.h"
#include "vendora/ventas/negocios.h"
#include "soporte/imagenes_prueba.h"

#include <QLineEdit>

namespace {

using namespace pruebas_dinero;

class Anulaciones : public BaseDinero {
protected:
    void SetUp() override {
        BaseDinero::SetUp();
        if (!c_) return;
        plataforma::BorrarAjuste(NombreAplicaciónVendora, QStringLiteral("Variables"));
        Globales().idCierre = QString::number(día_);
    }
    void TearDown() override {
        plataforma::BorrarAjuste(NombreAplicaciónVendora, QStringLiteral("Variables"));
        BaseDinero::TearDown();
    }
    static void Ajuste(const char* clave, const char* valor) {
        plataforma::GuardarAjuste(NombreAplicaciónVendora, QStringLiteral("Variables"), QString::fromUtf8(clave),
                                  QString::fromUtf8(valor));
    }
    // The account paid whole in cash by the cashier; its receipt.
    long long Pagar(long long id) {
        PagoCuenta p;
        p.idFactura = QString::number(id);
        p.valorPago = Debe(id);
        p.valorPagado = p.valorPago;
        p.idCuenta = 1;
        p.idCierre = QString::number(día_);
        return RegistrarPagoCuenta(p).toLongLong();
    }
    long long PrimeraLínea(long long id) {
        return Número("SELECT MIN(Número) FROM FacturasDetalles WHERE IdFactura = ?", {id});
    }
    long long Número(const char* sql, const Valores& v = {}) {
        plataforma::Registros r = c_->Consultar(QString::fromUtf8(sql), v);
        return r.Fin() || r.Campo(0).EsNulo() ? 0 : r.Campo(0).Entero();
    }
    Decimal Debe(long long id) { return Valor1("SELECT Debe FROM FacturasConsulta WHERE IdFactura = ?", {id}); }
};

// A debt payment redone replaces the lines of its own receipt only: the
// credit-note line of another customer whose note bears the invoice's id stays,
// so the note is not spent twice.
TEST_P(Anulaciones, RehacerPagoDeDeudaNoBorraLaNotaDeOtroCliente) {
    const long long a = Abrir(1, CuentaCompleta());
    const long long b = Abrir(2, {{{kVino}}});
    // Customer 3's note of 20,000 plus VAT carries the id of invoice a.
    c_->Ejecutar("INSERT INTO NotasDebito (IdNota, Numeración, CódigoNota, IdEmpresa, IdCliente, IdUsuario, IdCierre, "
                 "FacturarIva, SwAnulado) VALUES (?, ?, '0009', 0, 3, 2, ?, 1, 0)",
                 {a, QStringLiteral("NC%1").arg(a), día_});
    c_->Ejecutar("INSERT INTO NotasDebitoDetalles (IdNota, IdUsuario, IdEmpresa, IdProducto, Cantidad, PrecioUnidad, "
                 "IvaPorcentaje) VALUES (?, 2, 0, ?, 1, ?, ?)",
                 {a, kVino, Dec("20000"), Dec("0.19")});
    c_->LlamarProcedimiento(QStringLiteral("NotaCliente_PA"), {{QStringLiteral("Id"), plataforma::Valor(a)}});
    const auto saldoNota = [&] { return Valor1("SELECT Saldo FROM NotasDebitoConsulta WHERE IdNota = ?", {a}); };
    ASSERT_EQ(saldoNota(), Dec("23800"));

    // Customer 3 pays invoice b partly with 5,000 of the note.
    const Decimal debeB = Debe(b);
    PagoCrédito pb;
    pb.idFactura = QString::number(b);
    pb.idCliente = QStringLiteral("3");
    pb.idCierre = QString::number(día_);
    pb.cuentaEfectivo = 1;
    pb.efectivo.push_back({debeB, debeB, Decimal(), QString(), pb.idFactura, 0});
    pb.nota.push_back({Decimal(), Dec("-5000"), Decimal(), QStringLiteral("ABONO CON NOTA CRÉDITO # 0009"),
                       QString::number(a), 1});
    RegistrarPagoCrédito(pb);
    ASSERT_EQ(saldoNota(), Dec("18800"));

    // Invoice a paid as a debt, then the payment redone on the same receipt.
    const Decimal debeA = Debe(a);
    ASSERT_GT(debeA, Decimal());
    PagoCrédito pa;
    pa.idFactura = QString::number(a);
    pa.idCliente = QStringLiteral("2");
    pa.idCierre = QString::number(día_);
    pa.cuentaEfectivo = 1;
    pa.efectivo.push_back({debeA, debeA, Decimal(), QString(), pa.idFactura, 0});
    const long long recibo = RegistrarPagoCrédito(pa).toLongLong();
    ASSERT_GT(recibo, 0);
    EXPECT_EQ(Debe(a), Decimal());
    pa.idReciboExistente = recibo;
    EXPECT_EQ(RegistrarPagoCrédito(pa).toLongLong(), recibo);

    EXPECT_EQ(saldoNota(), Dec("18800"));
    EXPECT_EQ(Número("SELECT count(*) FROM Reciboscajadetalle WHERE SWNotaDébito = 1 AND IdFactura = ?", {a}), 1);
    EXPECT_EQ(Número("SELECT count(*) FROM Reciboscajadetalle WHERE IdPago = ?", {recibo}), 1);
    EXPECT_EQ(Debe(a), Decimal());
    EXPECT_EQ(Debe(b), Decimal());
}


// Voiding a paid invoice from the serial-goods screen's routine follows the
// payments' rules: a cashier or an invoice sent electronically is refused with
// nothing written; an administrator voids it and its receipt together, and
// the invoice keeps its lines.
TEST_P(Anulaciones, AnularFacturaPagadaSoloAdministradorYConSuRecibo) {
    struct Caso {
        const char* nombre;
        int usuario;
        bool enviada;
        const char* mensaje;  // "" when voided
    } casos[] = {
        {"cajero", kCajero, false, "Solo un administrador puede anular facturas."},
        {"enviada", 1, true, "La factura ya se envió como factura electrónica: no se puede anular."},
        {"administrador", 1, false, ""},
    };
    int mesa = 10;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        comun::VariablesVendora().IdUsuario = QString::number(kCajero);
        const long long id = Abrir(mesa++, CuentaCompleta());
        const long long recibo = Pagar(id);
        ASSERT_GT(recibo, 0);
        ASSERT_EQ(Debe(id), Decimal());
        if (k.enviada) c_->Ejecutar("UPDATE Facturas SET SwEnviado = 1 WHERE IdFactura = ?", {id});
        const Decimal neto = Valor1("SELECT NetoFactura FROM FacturasConsulta WHERE IdFactura = ?", {id});
        const long long líneas = Número("SELECT count(*) FROM FacturasDetalles WHERE IdFactura = ?", {id});
        const auto cobrado = [&] {
            return Valor1("SELECT COALESCE(SUM(d.Valor), 0) FROM Reciboscajadetalle d JOIN RecibosCaja r ON r.IdPago = "
                          "d.IdPago WHERE d.IdFactura = ? AND d.SWNotaDébito = 0 AND r.SwAnulado = 0",
                          {id});
        };
        ASSERT_GE(cobrado(), neto);
        comun::VariablesVendora().IdUsuario = QString::number(k.usuario);
        diálogos_->Limpiar();
        const bool anulada = *k.mensaje == 0;
        EXPECT_EQ(vendora::ventas::AnularDocumentoNegocio(QString::number(id), QStringLiteral("error de digitación")),
                  anulada);
        if (!anulada) {
            EXPECT_TRUE(diálogos_->Mostró(QString::fromUtf8(k.mensaje)));
        }
        EXPECT_EQ(Número("SELECT IdEstado FROM Facturas WHERE IdFactura = ?", {id}) == 2, anulada);
        EXPECT_EQ(Número("SELECT SwAnulado FROM RecibosCaja WHERE IdPago = ?", {recibo}), anulada ? 1 : 0);
        EXPECT_EQ(cobrado(), anulada ? Decimal() : neto);
        EXPECT_EQ(Número("SELECT count(*) FROM FacturasDetalles WHERE IdFactura = ?", {id}), líneas);
    }
}

// The line dialogs refuse a quantity of 0 or less, a negative price and a
// discount outside 0 to 100 %, typed or on the keypad, on the order keypad
// dialog and on the keyboard screens' dialog alike; valid values are written.
TEST_P(Anulaciones, LosDialogosDeLineaRechazanValoresFueraDeRango) {
    const long long id = Abrir(1, CuentaCompleta());
    const long long línea = PrimeraLínea(id);
    struct Caso {
        int caja;
        const char* texto;
        bool escrito;
    } casos[] = {
        {0, "-5", false}, {0, "0", false},   {1, "-1000", false}, {2, "150", false}, {2, "-10", false},
        {0, "2", true},   {1, "30000", true}, {2, "100", true},   {1, "0", true},
    };
    const char* columnas[] = {"Cantidad", "PrecioUnidad", "Descuento"};
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(columnas[k.caja]) + " " + k.texto);
        const Decimal antes = Valor1(QStringLiteral("SELECT %1 FROM FacturasDetalles WHERE Número = ?")
                                         .arg(QString::fromUtf8(columnas[k.caja])),
                                     {línea});
        const Decimal debe = Debe(id);
        vendora::SubCambiarPrecio2 d;
        d.Preparar(QString::number(línea));
        d.EscribirCaja(k.caja, QString::fromUtf8(k.texto));
        if (k.texto == std::string("-5") && GetParam() == pruebas::MotorPrueba::SQLite) {
            EXPECT_TRUE(pruebas::GuardarImagen(d.grab().toImage(), QStringLiteral("linea_cantidad_negativa.png"))); }
        diálogos_->Limpiar();
        d.Guardar();
        const Decimal después = Valor1(QStringLiteral("SELECT %1 FROM FacturasDetalles WHERE Número = ?")
                                           .arg(QString::fromUtf8(columnas[k.caja])),
                                       {línea});
        if (k.escrito) {
            EXPECT_EQ(después, d.ValorCaja(k.caja));
        } else {
            EXPECT_EQ(después, antes);
            EXPECT_EQ(Debe(id), debe);
            EXPECT_EQ(diálogos_->mensajes.size(), 1u);
        }
        EXPECT_GE(Debe(id), Decimal());
    }
    // The keypad on the quantity box types digits only; a 0 is refused too.
    {
        const Decimal antes = Valor1("SELECT Cantidad FROM FacturasDetalles WHERE Número = ?", {línea});
        vendora::SubCambiarPrecio2 d;
        d.Preparar(QString::number(línea));
        d.EnfocarCaja(0);
        d.Escribir(QStringLiteral("0"));
        d.Tecla(121);
        EXPECT_EQ(Valor1("SELECT Cantidad FROM FacturasDetalles WHERE Número = ?", {línea}), antes);
    }
    // The keyboard screens' dialog keeps the record and stays open.
    for (const char* registro : {"32000|-5||3", "-1|1||3"}) {
        vendora::SubCambiarPrecio d;
        d.Preparar(QStringLiteral("32000|1||3"));
        const QStringList f = QString::fromUtf8(registro).split(u'|');
        d.FijarCampo(0, f[0]);
        d.FijarCampo(1, f[1]);
        d.Guardar();
        if (f[1] == QLatin1String("-5") && GetParam() == pruebas::MotorPrueba::SQLite) {
            EXPECT_TRUE(pruebas::GuardarImagen(d.grab().toImage(), QStringLiteral("linea_teclado_cantidad_negativa.png"))); }
        EXPECT_FALSE(d.Cerrado()) << registro;
        EXPECT_EQ(d.Resultado(), QStringLiteral("32000|1||3")) << registro;
    }
    EXPECT_EQ(vendora::ventas::ValorLíneaInválido(Dec("100"), Dec("-5")).has_value(), true);
    EXPECT_EQ(vendora::ventas::ValorLíneaInválido(Dec("-1"), Dec("1")).has_value(), true);
    EXPECT_EQ(vendora::ventas::ValorLíneaInválido(Dec("0"), Dec("0.5")).has_value(), false);
}

// Lowering the quantity of a line already in the kitchen queue takes the rule
// of deleting such a line: refused unless "swPermitirBorrar" is 1, and with
// "SwPermisoBorrar" 1 only with an authorisation, recorded with the change.
// Raising it needs nothing.
TEST_P(Anulaciones, BajarCantidadEnviadaACocinaPideLaAutorizaciónDeBorrar) {
    c_->Ejecutar("UPDATE Productos SET IdLugarPreparación = 1 WHERE IdProducto = ?", {kBandeja});
    QString autorización;
    baseria::AbridorTemporal aut(QStringLiteral("SubAutorizacionDescuento"), [&](const QStringList&) { return autorización; });
    struct Caso {
        const char* permitir;
        const char* permiso;
        const char* autorizo;
        const char* cantidad;
        bool escrito;
        int registros;
    } casos[] = {
        {"0", "0", "", "1", false, 0}, {"1", "0", "", "1", true, 0},  {"1", "1", "", "1", false, 0},
        {"1", "1", "11|el cliente cambió el pedido", "1", true, 1},   {"0", "0", "", "4", true, 0},
    };
    int mesa = 20;
    for (const Caso& k : casos) {
        SCOPED_TRACE(mesa);
        const long long id = Abrir(mesa++, CuentaCompleta());
        const long long línea = Número("SELECT MIN(Número) FROM FacturasDetalles WHERE IdFactura = ? AND IdProducto = ?",
                                       {id, kBandeja});
        // Three dishes ordered, then sent to the kitchen.
        {
            vendora::SubCambiarPrecio2 d;
            d.Preparar(QString::number(línea));
            d.EscribirCaja(0, QStringLiteral("3"));
            d.Guardar();
        }
        ASSERT_EQ(Valor1("SELECT Cantidad FROM FacturasDetalles WHERE Número = ?", {línea}), Dec("3"));
        ASSERT_TRUE(vendora::EnviarCuentaCocina(QString::number(id), kCajero));
        ASSERT_GT(Número("SELECT count(*) FROM PuntoVentaListaCocina WHERE Número = ?", {línea}), 0);
        Ajuste("swPermitirBorrar", k.permitir);
        Ajuste("SwPermisoBorrar", k.permiso);
        autorización = QString::fromUtf8(k.autorizo);
        const Decimal debe = Debe(id);
        vendora::SubCambiarPrecio2 d;
        d.Preparar(QString::number(línea));
        d.EscribirCaja(0, QString::fromUtf8(k.cantidad));
        d.Guardar();
        EXPECT_EQ(Valor1("SELECT Cantidad FROM FacturasDetalles WHERE Número = ?", {línea}),
                  k.escrito ? Dec(k.cantidad) : Dec("3"));
        if (!k.escrito) {
            EXPECT_EQ(Debe(id), debe);
        }
        EXPECT_EQ(Número("SELECT count(*) FROM FacturasDescuentos WHERE IdDetalle = ? AND IdAutorizo = 11", {línea}),
                  k.registros);
    }
}

}  // namespace

INSTANCIAR_EN_AMBOS_MOTORES(Dinero, Anulaciones);
