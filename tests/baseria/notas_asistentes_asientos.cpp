// The note wizards post what they save, on both engines: the customer note as
// a return of sales (type 8), the supplier note as a return of purchases (type
// 7), each line of the entry as the stored note says; once a receipt or a
// voucher takes the note, the party's account in the ledger says what the
// debts lists say it owes. A date in a closed month is refused at saving with
// the editors' message, and nothing is written.
#include "tesoreria_datos.h"

#include "basedatos/compras/tablas_compras.h"
#include "basedatos/documentos/asientos.h"
#include "baseria/notas/asistente_nota.h"

#include <map>

namespace {

using baseria::notas::AsistenteNota;
using baseria::notas::SubNota;
using baseria::notas::SubNotasCréditoProveedoresWizar;
using baseria::notas::SubNotasDébitoClienteWizar;
using baseria::tesoreria::SubEgreso;
using baseria::tesoreria::SubRecibo;
using plataforma::Decimal;
using plataforma::Valor;
using pruebas_tesoreria::D;

Decimal R2Asistente(Decimal d) { return d.Redondear(2); }

class NotasAsistentesAsientos : public pruebas_tesoreria::BaseTesorería {
protected:
    void SetUp() override {
        BaseTesorería::SetUp();
        if (!c_) return;
        comun::VariablesBaseria().SWTodasEmpresa = 0;
        c_->Ejecutar(QStringLiteral("DELETE FROM ProductosSeriales"));
        // Two products with VAT at different rates, each with its returns account.
        c_->Ejecutar(QStringLiteral("INSERT INTO Productos (IdProducto, CódigoProducto, NombreProducto, PrecioVenta, PrecioCosto, "
                                    "IvaPorcentaje, PUC, IdPUC_Devoluciones) VALUES "
                                    "(21, 'PL-01', 'Plato del día', 23800, 12000, 0.19, '413505', '417505'), "
                                    "(22, 'JG-02', 'Jugo natural', 3150, 2500, 0.05, '413510', '417510')"));
        c_->Ejecutar(QStringLiteral("UPDATE Proveedores SET FacturaIva = 1 WHERE IdProveedor = 8"));
        basedatos::CuentasEmpresa cuentas(*c_, 1);
        for (const char* concepto : {"Clientes", "Proveedores", "IvaGenerado", "IvaDescontable", "RetenciónAFavor",
                                     "RetenciónPorPagar", "ReteIvaAFavor", "ReteIvaPorPagar", "DescuentosConcedidos",
                                     "DescuentosObtenidos", "Inventario"})
            cuenta_[concepto] = cuentas.Cuenta(QString::fromUtf8(concepto));
    }

    static void Elegir(telarin::TextBox* t, long long id, const QString& fila) {
        t->setText(Valor(id));
        emit t->CambioValor(Valor(fila));
    }

    // Runs a wizard up to its review page: the party, the note created, the
    // plate twice and the juice once by code, and the withholding typed.
    void HastaRevisión(AsistenteNota& w, const char* retención) {
        w.Iniciar();
        if (w.DeCliente()) Elegir(w.TxtCliente[0], 5, QStringLiteral("5|Cliente O'Brien Ltda"));
        else Elegir(w.TxtCliente[0], 8, QStringLiteral("8|Proveedor de carnes"));
        const long long antes = ÚltimaNota(w.DeCliente());
        w.MostrarPágina(AsistenteNota::kProductos);
        ASSERT_GT(ÚltimaNota(w.DeCliente()), antes) << Último();
        w.AgregarPorCódigo(QStringLiteral("PL-01"));
        w.AgregarPorCódigo(QStringLiteral("PL-01"));
        w.AgregarPorCódigo(QStringLiteral("JG-02"));
        w.MostrarPágina(AsistenteNota::kRevisión);
        w.Txt[SubNota::kRetención]->setText(Valor(D(retención)));
    }

    // The last note of the kind (the one a wizard created).
    long long ÚltimaNota(bool deCliente) {
        return Uno(QStringLiteral("SELECT COALESCE(MAX(IdNota), 0) FROM %1")
                       .arg(deCliente ? QStringLiteral("NotasDebito") : QStringLiteral("NotasCrédito")))
            .Entero();
    }

    // Each account's debits less credits in a document's entry; asserts it balances.
    std::map<QString, Decimal> Asiento(int tipo, long long id) {
        std::map<QString, Decimal> saldos;
        Decimal débitos, créditos;
        for (plataforma::Registros r = c_->Consultar(
                 QStringLiteral("SELECT d.IdPuc, d.Débito, d.Crédito FROM AsientosContablesDetalles d JOIN AsientosContables a "
                                "ON a.Id = d.Id WHERE a.TipoDocumento = ? AND a.IdRegistro = ?"),
                 {tipo, id});
             !r.Fin(); r.MoverSiguiente()) {
            saldos[r.Campo(0).TextoInvariante()] += r.Campo(1).Decimal() - r.Campo(2).Decimal();
            débitos += r.Campo(1).Decimal();
            créditos += r.Campo(2).Decimal();
        }
        EXPECT_EQ(débitos, créditos);
        EXPECT_NE(débitos, Decimal());
        return saldos;
    }

    // What the note's entry must hold, account by account (debits less
    // credits), worked out here from the note as it is stored: each line's
    // base (gross less its rate and amount discounts) on its product's returns
    // account (a customer's) or on the inventory (a supplier's), its VAT, the
    // header's withholdings and discount after taxes, and the party the rest.
    std::map<QString, Decimal> AsientoEsperado(bool deCliente, long long nota, Decimal* neto) {
        const QString tabla = deCliente ? QStringLiteral("NotasDebito") : QStringLiteral("NotasCrédito");
        plataforma::Registros h = c_->Consultar(
            QStringLiteral("SELECT FacturarIva, ValorRetención, IvaRetención, Descuento FROM %1 WHERE IdNota = ?").arg(tabla), {nota});
        EXPECT_FALSE(h.Fin());
        const bool conIva = h.Campo(0).Entero() == 1;
        auto cifra = [](const Valor& v) { return v.EsNulo() ? Decimal() : v.Decimal(); };
        const Decimal retención = R2Asistente(cifra(h.Campo(1))), reteIva = R2Asistente(cifra(h.Campo(2))),
                      descuento = R2Asistente(cifra(h.Campo(3)));
        const int signo = deCliente ? 1 : -1;  // a customer's return is debited, a supplier's credited
        std::map<QString, Decimal> e;
        Decimal total;
        for (plataforma::Registros r = c_->Consultar(
                 QStringLiteral("SELECT d.Cantidad, d.PrecioUnidad, d.Descuento, d.ValorDescuento, d.IvaPorcentaje, "
                                "p.IdPUC_Devoluciones FROM %1Detalles d JOIN Productos p ON p.IdProducto = d.IdProducto "
                                "WHERE d.IdNota = ?")
                     .arg(tabla),
                 {nota});
             !r.Fin(); r.MoverSiguiente()) {
            const Decimal bruto = R2Asistente(cifra(r.Campo(1)) * cifra(r.Campo(0)));
            const Decimal base = bruto - R2Asistente(bruto * cifra(r.Campo(2))) - R2Asistente(cifra(r.Campo(3)));
            const Decimal iva = conIva ? R2Asistente(base * cifra(r.Campo(4))) : Decimal();
            e[deCliente ? r.Campo(5).TextoInvariante() : cuenta_["Inventario"]] += base * signo;
            e[cuenta_[deCliente ? "IvaGenerado" : "IvaDescontable"]] += iva * signo;
            total += base + iva;
        }
        e[cuenta_[deCliente ? "RetenciónAFavor" : "RetenciónPorPagar"]] -= retención * signo;
        e[cuenta_[deCliente ? "ReteIvaAFavor" : "ReteIvaPorPagar"]] -= reteIva * signo;
        e[cuenta_[deCliente ? "DescuentosConcedidos" : "DescuentosObtenidos"]] -= descuento * signo;
        *neto = total - descuento - retención - reteIva;
        e[cuenta_[deCliente ? "Clientes" : "Proveedores"]] -= *neto * signo;
        for (auto it = e.begin(); it != e.end();) it = it->second == Decimal() ? e.erase(it) : std::next(it);
        return e;
    }

    // The party's balance in the ledger (a customer's debits less credits on
    // the customers' account: what it owes us; a supplier's credits less
    // debits on the suppliers' account: what we owe it) and what the debts
    // lists say: its invoices' or purchases' debts less what is left of its
    // notes.
    Decimal Libro(bool deCliente, long long parte) {
        const Decimal saldo = Cifra(QStringLiteral("SELECT COALESCE(SUM(Débito), 0) - COALESCE(SUM(Crédito), 0) FROM "
                                                   "AsientosContablesDetalles WHERE IdPuc = ? AND IdContacto = ?"),
                                    {cuenta_[deCliente ? "Clientes" : "Proveedores"], parte});
        return deCliente ? saldo : Decimal() - saldo;
    }
    Decimal Deudas(bool deCliente, long long parte) {
        const Decimal debe =
            deCliente ? Cifra(QStringLiteral("SELECT COALESCE(SUM(Debe), 0) FROM CuentasXCobrar WHERE IdCliente = ?"), {parte})
                      : Cifra(QStringLiteral("SELECT COALESCE(SUM(Debe), 0) FROM CuentasXPagar WHERE IdProveedor = ?"), {parte});
        const Decimal notas =
            deCliente ? Cifra(QStringLiteral("SELECT COALESCE(SUM(Saldo), 0) FROM NotasDebitoConsulta WHERE IdCliente = ?"), {parte})
                      : Cifra(QStringLiteral("SELECT COALESCE(SUM(Saldo), 0) FROM NotasCréditoConsulta WHERE IdProveedor = ?"),
                              {parte});
        return debe - notas;
    }

    QStringList Todo() {
        QStringList filas;
        for (const char* t : {"NotasDebito", "NotasDebitoDetalles", "NotasCrédito", "NotasCréditoDetalles", "AsientosContables",
                              "AsientosContablesDetalles"})
            for (plataforma::Registros r = c_->Consultar(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QString::fromUtf8(t)));
                 !r.Fin(); r.MoverSiguiente()) {
                QStringList campos;
                for (int i = 0; i < r.CantidadCampos(); ++i)
                    campos << (r.Campo(i).EsNulo() ? QStringLiteral("<nulo>") : r.Campo(i).TextoInvariante());
                filas << campos.join(u'|');
            }
        return filas;
    }

    std::string Último() {
        return diálogos_->mensajes.empty() ? std::string() : diálogos_->mensajes.back().texto.toStdString();
    }

    std::map<std::string, QString> cuenta_;
};

// Each wizard's note posted at saving, line by line as stored; then an invoice
// or a purchase of the party, posted, and a receipt or a voucher that takes it
// with the note: the party's account in the ledger says what the debts lists
// say, before the payment and after it (nothing).
TEST_P(NotasAsistentesAsientos, ElAsistenteAsientaLaNotaYElLibroIgualaLasDeudas) {
    for (const bool deCliente : {true, false}) {
        SCOPED_TRACE(deCliente ? "nota de cliente" : "nota de proveedor");
        const long long parte = deCliente ? 5 : 8;
        const int tipo = deCliente ? 8 : 7;
        // The party's debt, posted.
        const long long documento = deCliente ? Factura("80000") : Compra("50000");  // each above what its note gives back
        if (!deCliente) basedatos::GrabarTotalesCompra(*c_, documento, basedatos::RetenciónÚnicaCompra{});
        c_->Ejecutar(basedatos::ProcedimientoDeTipo(deCliente ? 1 : 2) + QStringLiteral(" ?"), {QString::number(documento)});

        std::unique_ptr<AsistenteNota> w(deCliente ? static_cast<AsistenteNota*>(new SubNotasDébitoClienteWizar)
                                                   : new SubNotasCréditoProveedoresWizar);
        HastaRevisión(*w, "650");
        w->Operación(1);
        ASSERT_TRUE(w->Cerrada()) << Último();
        const long long nota = w->Resultado().toLongLong();
        ASSERT_GT(nota, 0);
        Decimal neto;
        const std::map<QString, Decimal> esperado = AsientoEsperado(deCliente, nota, &neto);
        EXPECT_EQ(Asiento(tipo, nota), esperado);
        // The note is worth to the debts lists what its entry says.
        EXPECT_EQ(Cifra(QStringLiteral("SELECT Saldo FROM %1 WHERE IdNota = ?")
                            .arg(deCliente ? QStringLiteral("NotasDebitoConsulta") : QStringLiteral("NotasCréditoConsulta")),
                        {nota}),
                  neto);
        EXPECT_GT(neto, Decimal());
        EXPECT_EQ(Libro(deCliente, parte), Deudas(deCliente, parte));

        // A receipt or a voucher takes the debt and the note.
        std::unique_ptr<baseria::tesoreria::EditorPago> pago(
            deCliente ? static_cast<baseria::tesoreria::EditorPago*>(new SubRecibo) : new SubEgreso);
        const long long id = deCliente ? NuevoRecibo() : NuevoEgreso();
        pago->Abrir(QString::number(id), 1, 0);
        pago->Txt[deCliente ? std::size_t(SubRecibo::kCliente) : std::size_t(SubEgreso::kProveedor)]->LlenarDatos(Valor(parte), 0, 1);
        pago->LlenarDeudas();
        // The receipt's list offers the customer's note, which names no
        // invoice, as a credit after the invoice.
        ASSERT_EQ(pago->MSCuentaPendientes->CantidadRegistros(), deCliente ? 2 : 1);
        ASSERT_TRUE(pago->AgregarDeuda(0)) << Último();
        ASSERT_TRUE(pago->RevisarNotas(false));
        ASSERT_TRUE(pago->AgregarNota(0)) << Último();
        pago->Operación(1);
        ASSERT_TRUE(pago->Cerrada()) << Último();
        EXPECT_EQ(Deudas(deCliente, parte), Decimal());
        EXPECT_EQ(Libro(deCliente, parte), Decimal());
    }
}

// A note dated in a closed month: the wizard's save is refused with the
// editors' message and writes nothing; once the month is open again the same
// save posts the note.
TEST_P(NotasAsistentesAsientos, MesCerradoRechazaGrabar) {
    for (const bool deCliente : {true, false}) {
        SCOPED_TRACE(deCliente ? "nota de cliente" : "nota de proveedor");
        std::unique_ptr<AsistenteNota> w(deCliente ? static_cast<AsistenteNota*>(new SubNotasDébitoClienteWizar)
                                                   : new SubNotasCréditoProveedoresWizar);
        HastaRevisión(*w, "120");
        const long long nota = ÚltimaNota(deCliente);
        const QDate fecha =
            Uno(QStringLiteral("SELECT Fecha FROM %1 WHERE IdNota = ?")
                    .arg(deCliente ? QStringLiteral("NotasDebito") : QStringLiteral("NotasCrédito")),
                {nota})
                .Fecha();
        ASSERT_TRUE(fecha.isValid());
        c_->Ejecutar(QStringLiteral("INSERT INTO Cont_CierreMes (IdEmpresa, Fecha) VALUES (1, ?)"), {fecha});
        const QStringList antes = Todo();
        diálogos_->Limpiar();
        w->Operación(1);
        EXPECT_FALSE(w->Cerrada());
        EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("No se puede contabilizar un documento con fecha anterior a un cierre contable")));
        EXPECT_EQ(Todo(), antes);
        EXPECT_EQ(Contar(QStringLiteral("AsientosContables"), QStringLiteral("TipoDocumento = ? AND IdRegistro = ?"),
                         {deCliente ? 8 : 7, nota}),
                  0);

        c_->Ejecutar(QStringLiteral("DELETE FROM Cont_CierreMes"));
        w->Operación(1);
        ASSERT_TRUE(w->Cerrada()) << Último();
        Decimal neto;
        EXPECT_EQ(Asiento(deCliente ? 8 : 7, nota), AsientoEsperado(deCliente, nota, &neto));
    }
}

DOCUMENTOS_EN_AMBOS_MOTORES(NotasAsistentesAsientos);

}  // namespace
