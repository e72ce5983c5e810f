// The journal entries of a paid account, on both engines: a table with a dish
// bearing consumption tax, a VAT product, a line discount, a global discount and
// a tip is paid (at the till, or on credit and settled later as customer debt),
// its invoice and its receipts are posted, and the entries must agree with what
// FacturasConsulta says the customer owed.
#include "pagos_base.h"

#include "baseria/documentos/contabilidad.h"

namespace {

using namespace pruebas_pagos;

// An amount as the failures show it.
std::string F(Decimal d) { return d.Redondear(2).Fijo(2).toStdString(); }

class ContabilidadCuenta : public Pagos {
protected:
    static constexpr int kFactura = 120;
    static constexpr int kCliente = 20;

    // Table 9 of customer 20, taxes charged: two dishes at 32,000 with 8 %
    // consumption tax and a 10 % line discount, three lemonades at 4,000 with
    // 19 % VAT, 5,000 off the whole account and a tip of 6,000.
    void AbrirCuenta() {
        c_->Ejecutar(QStringLiteral("INSERT INTO Facturas (IdFactura, Numeración, CódigoFactura, IdEmpresa, IdCliente, "
                                    "IdUsuario, IdCierre, FechaFactura, SwRegistrar, IdEstado, AplicarIva, IdMesa, "
                                    "DescuentoGlobal, Porcentaje, ValorPropina) "
                                    "VALUES (?, '*', '*', 7, ?, 5, 1, ?, 0, 0, 1, 9, ?, ?, ?)"),
                     {kFactura, kCliente, QDate::currentDate(), Dec("5000"), Dec("0.1"), Dec("6000")});
        const QString línea = QStringLiteral(
            "INSERT INTO FacturasDetalles (IdFactura, IdProducto, Cantidad, PrecioUnidad, Descuento, IvaPorcentaje, "
            "ICO_Porcentaje, IdEmpresa) VALUES (?, ?, ?, ?, ?, ?, ?, 7)");
        c_->Ejecutar(línea, {kFactura, 1, Dec("2"), Dec("32000"), Dec("0.1"), Dec("0"), Dec("0.08")});
        c_->Ejecutar(línea, {kFactura, 2, Dec("3"), Dec("4000"), Dec("0"), Dec("0.19"), Dec("0")});
    }

    Decimal Consulta(const char* columna) {
        return Uno(QStringLiteral("SELECT %1 FROM FacturasConsulta WHERE IdFactura = ?").arg(QString::fromLatin1(columna)),
                   {kFactura})
            .Decimal()
            .Redondear(2);
    }

    std::string Mensajes() {
        QStringList l;
        for (const auto& m : diálogos_->mensajes) l << m.texto;
        return l.join(u'\n').toStdString();
    }

    // Debits and credits of the entry of a document.
    std::pair<Decimal, Decimal> Sumas(int tipo, long long id) {
        plataforma::Registros r = c_->Consultar(
            QStringLiteral("SELECT SUM(d.Débito), SUM(d.Crédito) FROM AsientosContablesDetalles d JOIN AsientosContables a "
                           "ON a.Id = d.Id WHERE a.TipoDocumento = ? AND a.IdRegistro = ?"),
            {tipo, id});
        return {r.Campo(0).EsNulo() ? Decimal() : r.Campo(0).Decimal(),
                r.Campo(1).EsNulo() ? Decimal() : r.Campo(1).Decimal()};
    }

    // Debit less credit of the customer's receivable over the entries written.
    Decimal Cartera(const QString& condición) {
        const Valor v = Uno(QStringLiteral("SELECT SUM(d.Débito - d.Crédito) FROM AsientosContablesDetalles d JOIN "
                                           "AsientosContables a ON a.Id = d.Id WHERE d.IdPuc = '130505' AND "
                                           "d.IdContacto = ? AND ") +
                                condición,
                            {kCliente});
        return v.EsNulo() ? Decimal() : v.Decimal();
    }
};

TEST_P(ContabilidadCuenta, LaCarteraDeUnaCuentaPagadaQuedaEnCero) {
    SALTAR_SIN_MOTOR(c_);
    struct Caso {
        const char* nombre;
        bool aCrédito;
    } casos[] = {{"pagada en caja", false}, {"a crédito y pagada como deuda", true}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        SetUp();
        AbrirCuenta();
        const Decimal debe = Consulta("Debe");
        ASSERT_GT(debe, Decimal());
        PagoCuenta p;
        p.idFactura = QString::number(kFactura);
        p.idCliente = QString::number(kCliente);
        p.idEmpresa = 7;
        p.valorPago = debe;
        p.valorPagado = k.aCrédito ? Decimal() : debe;
        p.idCuenta = 1;
        p.idCierre = QStringLiteral("1");
        RegistrarPagoCuenta(p);
        if (k.aCrédito) {
            EXPECT_EQ(Contar(QStringLiteral("RecibosCaja")), 0);
            PagarFacturasCliente(QString::number(kCliente), QStringLiteral("1"), {QString::number(kFactura)});
        }
        ASSERT_EQ(F(Consulta("Debe")), F(Decimal()));
        ASSERT_GT(Consulta("DescuentoGlobal"), Decimal());
        ASSERT_GT(Consulta("ValorICO"), Decimal());
        ASSERT_GT(Consulta("Impuesto"), Decimal());
        ASSERT_GT(Consulta("DescuentoAntesIVA"), Decimal());

        ASSERT_TRUE(baseria::RevisarMovimientoContable(1, QString::number(kFactura), 1)) << Mensajes();
        const auto [débitos, créditos] = Sumas(1, kFactura);
        EXPECT_EQ(F(débitos), F(créditos));
        EXPECT_EQ(F(Cartera(QStringLiteral("a.TipoDocumento = 1"))), F(Consulta("NetoFactura")));

        plataforma::Registros recibos = c_->Consultar(QStringLiteral("SELECT IdPago FROM RecibosCaja ORDER BY IdPago"));
        int n = 0;
        for (; !recibos.Fin(); recibos.MoverSiguiente(), ++n) {
            const long long recibo = recibos.Campo(0).Entero();
            ASSERT_TRUE(baseria::RevisarMovimientoContable(3, QString::number(recibo), 1));
            const auto [d, c] = Sumas(3, recibo);
            EXPECT_EQ(F(d), F(c));
        }
        EXPECT_EQ(n, 1);
        EXPECT_EQ(F(Cartera(QStringLiteral("a.TipoDocumento IN (1, 3)"))), F(Decimal()));
    }
}

}  // namespace

INSTANCIAR_EN_AMBOS_MOTORES(Motores, ContabilidadCuenta);
