// What an opening has typed and not saved is nobody else's truth, on both
// engines. Workstation A types in a document (each line is written at once);
// workstation B, on a second connection, reads the debts lists, the pending
// list of a receipt, the customer's total debt and the cash day's back-office
// money: at every step B reads what was saved, and the debts equal the ledger.
// A receipt, voucher or note made with "Nuevo" settles nothing until its save;
// a payment naming a document another opening edits is refused where it is
// picked and again at its save, with the line naming who edits it; a dead
// opening's typing is put back before a payment takes the document; and the
// re-post leaves alone a "Nuevo" document still open and one another opening
// edits.
#include "impresion_grabada.h"
#include "tesoreria_datos.h"

#include "basedatos/actualizaciones_deudas.h"
#include "basedatos/documentos/documentos_saldados.h"
#include "basedatos/tesoreria/borradores.h"
#include "baseria/compras/sub_compra_basica.h"
#include "baseria/editores/diario_edicion.h"
#include "baseria/editores/edicion_ajena.h"
#include "baseria/editores/marca_edicion.h"
#include "baseria/notas/sub_notas_clientes.h"
#include "baseria/ventas/sub_factura.h"

#include <functional>
#include <memory>

namespace {

using baseria::editores::MarcoDocumento;
using baseria::tesoreria::EditorPago;
using baseria::tesoreria::SubEgreso;
using baseria::tesoreria::SubRecibo;
using plataforma::Decimal;
using plataforma::Valor;
using pruebas_tesoreria::D;

class LoGrabado : public pruebas_tesoreria::BaseTesorería {
protected:
    void SetUp() override {
        BaseTesorería::SetUp();
        if (!c_) return;
        comun::VariablesBaseria().UsuarioNombre = QStringLiteral("ANA");
        // Today's cash day of CAJA GENERAL, which counts the back office's
        // receipts into it and vouchers out of it.
        c_->Ejecutar(QStringLiteral("DELETE FROM CierreDiarioCaja"));
        c_->Ejecutar(QStringLiteral("INSERT INTO CierreDiarioCaja (IdCierre, Fecha, IdUsuario, IdCuenta, IdEstado, SaldoInicial) "
                                    "VALUES (1, ?, 7, 1, 0, 100000)"),
                     {QDate::currentDate()});
        b_ = pruebas_contabilidad::OtraConexión(*c_);
    }
    void TearDown() override {
        b_.reset();
        BaseTesorería::TearDown();
    }

    // What workstation B reads of a document and of the cash day.
    struct Lectura {
        Decimal debe, pendiente, totalCliente, saldoFactura, ingresos, egresos;
        bool operator==(const Lectura& o) const {
            return debe == o.debe && pendiente == o.pendiente && totalCliente == o.totalCliente &&
                   saldoFactura == o.saldoFactura && ingresos == o.ingresos && egresos == o.egresos;
        }
    };
    Decimal CifraB(const QString& sql, const plataforma::Valores& v) {
        plataforma::Registros r = b_->Consultar(sql, v);
        return r.Fin() || r.Campo(0).EsNulo() ? Decimal() : r.Campo(0).Decimal();
    }
    Lectura LeerB(bool venta, long long id) {
        Lectura l;
        if (venta) {
            l.debe = CifraB(QStringLiteral("SELECT Debe FROM CuentasXCobrar WHERE IdFactura = ?"), {id});
            l.pendiente = CifraB(QStringLiteral("SELECT Debe FROM PendientesRecibo WHERE IdFactura = ?"), {id});
            l.totalCliente = CifraB(QStringLiteral("SELECT Debe FROM ClientesTotalDeudas WHERE IdCliente = 5"), {});
            l.saldoFactura = CifraB(QStringLiteral("SELECT SaldoFactura FROM Facturas WHERE IdFactura = ?"), {id});
        } else {
            l.debe = CifraB(QStringLiteral("SELECT Debe FROM CuentasXPagar WHERE IdCompra = ?"), {id});
            l.pendiente = CifraB(QStringLiteral("SELECT DebeBruto FROM CuentasXPagar WHERE IdCompra = ?"), {id});
        }
        l.ingresos = CifraB(QStringLiteral("SELECT IngresosOficina FROM CierreDiarioPuntoVenta WHERE IdCierre = 1"), {});
        l.egresos = CifraB(QStringLiteral("SELECT EgresosOficina FROM CierreDiarioPuntoVenta WHERE IdCierre = 1"), {});
        return l;
    }

    // A payment editor on a new receipt or voucher made as the back office's
    // "Nuevo" makes it (a draft), its party chosen.
    std::unique_ptr<EditorPago> PagoNuevo(bool venta) {
        const long long pago = venta ? NuevoRecibo() : NuevoEgreso();
        EXPECT_GT(pago, 0);
        pago_ = pago;
        basedatos::MarcarBorrador(*c_, venta ? QStringLiteral("RecibosCaja") : QStringLiteral("Egresos"),
                                  QStringLiteral("IdPago"), pago);
        std::unique_ptr<EditorPago> editor;
        if (venta) editor = std::make_unique<SubRecibo>();
        else editor = std::make_unique<SubEgreso>();
        editor->Abrir(QString::number(pago), 1, 0);
        editor->Txt[venta ? int(SubRecibo::kCliente) : int(SubEgreso::kProveedor)]->LlenarDatos(Valor(venta ? 5 : 8), 0, 1);
        editor->LlenarDeudas();
        return editor;
    }
    // The row of the pending list that offers document `id`; -1 when none.
    static int FilaDe(EditorPago& f, bool venta, long long id) {
        const telarin::FilasEditables* r = f.MSCuentaPendientes->Registros();
        const int i = r ? r->ÍndiceCampo(venta ? QStringLiteral("IdFactura") : QStringLiteral("IdCompra")) : -1;
        for (int fila = 0; i >= 0 && fila < f.MSCuentaPendientes->CantidadRegistros(); ++fila)
            if (r->ValorEn(fila, i).Entero() == id) return fila;
        return -1;
    }
    // The grid column of a line's field in an editor.
    static int Columna(const MarcoDocumento& f, const char* campo) {
        const QStringList columnas = f.Descripción().columnas.split(u';');
        for (int i = 0; i < columnas.size(); ++i)
            if (columnas[i].section(u'|', 0, 0) == QString::fromUtf8(campo)) return i;
        return -1;
    }
    QString ÚltimoMensaje() {
        return diálogos_->mensajes.empty() ? QString() : diálogos_->mensajes.back().texto;
    }

    std::shared_ptr<plataforma::Conexión> b_;
    long long pago_ = 0;  // the last payment PagoNuevo made
};

// A "Nuevo" receipt or voucher takes a saved document (with its VAT and a
// withholding): while A has not saved it, B reads every figure as before it
// was typed, and the cash day counts nothing of it; A then saves (B reads the
// document paid and the money in the cash day) or leaves (B reads it as
// before). The debts equal the ledger at every step.
TEST_P(LoGrabado, UnPagoNuevoNoLiquidaNadaHastaGrabarlo) {
    struct Caso {
        const char* nombre;
        bool venta, graba;
    };
    for (const Caso& k : {Caso{"recibo grabado", true, true}, Caso{"recibo descartado", true, false},
                          Caso{"egreso grabado", false, true}, Caso{"egreso descartado", false, false}}) {
        SCOPED_TRACE(k.nombre);
        const long long documento = k.venta ? Factura("64000", "2560") : Compra("64000", "2560");
        const Lectura antes = LeerB(k.venta, documento);
        ASSERT_GT(antes.debe, Decimal());

        std::unique_ptr<EditorPago> pago = PagoNuevo(k.venta);
        const int fila = FilaDe(*pago, k.venta, documento);
        ASSERT_GE(fila, 0);
        ASSERT_TRUE(pago->AgregarDeuda(fila)) << ÚltimoMensaje().toStdString();
        const QString líneas = k.venta ? QStringLiteral("Reciboscajadetalle") : QStringLiteral("EgresosDetalles");
        const Decimal tomado =
            Cifra(QStringLiteral("SELECT SUM(Valor) FROM %1 WHERE IdPago = ?").arg(líneas), {pago_});
        ASSERT_GT(tomado, Decimal()) << "the line is written at once";
        // The payment's own list offers it no more.
        pago->LlenarDeudas();
        EXPECT_EQ(FilaDe(*pago, k.venta, documento), -1);
        EXPECT_TRUE(LeerB(k.venta, documento) == antes);
        EXPECT_DEUDAS_IGUAL_AL_LIBRO(*b_);

        if (k.graba) {
            pago->Operación(1);
            ASSERT_TRUE(pago->Cerrada()) << ÚltimoMensaje().toStdString();
            const Lectura después = LeerB(k.venta, documento);
            EXPECT_EQ(después.debe, Decimal());
            // The cash day counts the money the payment moved, once saved.
            if (k.venta) EXPECT_EQ(después.ingresos, antes.ingresos + tomado);
            else EXPECT_EQ(después.egresos - antes.egresos,
                           Cifra(QStringLiteral("SELECT SUM(Valor - Retención - Descuento) FROM EgresosDetalles WHERE "
                                                "IdPago = ?"),
                                 {pago_}));
        } else {
            diálogos_->respuestas = {plataforma::Sí};
            pago->Operación(0);
            ASSERT_TRUE(pago->Cerrada()) << ÚltimoMensaje().toStdString();
            EXPECT_TRUE(LeerB(k.venta, documento) == antes);
        }
        EXPECT_DEUDAS_IGUAL_AL_LIBRO(*b_);
        pago.reset();
        CasoSiguiente();
    }
}

// A "Nuevo" customer note, tied to an invoice or free, corrects nothing and is
// offered to no receipt until it is saved (its posting is its save's).
TEST_P(LoGrabado, UnaNotaNuevaNoCorrigeHastaGrabarla) {
    const long long factura = Factura("64000", "2560");
    for (const bool atada : {true, false}) {
        SCOPED_TRACE(atada ? "atada a la factura" : "libre");
        const Lectura antes = LeerB(true, factura);
        const long long nota =
            baseria::NuevaNotaDédito(Estación(), "1", "5", atada ? QString::number(factura) : QStringLiteral("0"), "0", "0")
                .toLongLong();
        ASSERT_GT(nota, 0);
        basedatos::MarcarBorrador(*c_, QStringLiteral("NotasDebito"), QStringLiteral("IdNota"), nota);
        c_->Ejecutar(QStringLiteral("INSERT INTO NotasDebitoDetalles (IdNota, IdUsuario, Cantidad, PrecioUnidad, IvaPorcentaje) "
                                    "VALUES (?, 7, 1, 10000, 0.19)"),
                     {nota});
        EXPECT_TRUE(LeerB(true, factura) == antes);
        EXPECT_EQ(CifraB(QStringLiteral("SELECT COUNT(*) FROM PendientesRecibo WHERE IdNota = ?"), {nota}), Decimal());
        EXPECT_DEUDAS_IGUAL_AL_LIBRO(*b_);
        Contabilizar(8, nota);
        EXPECT_EQ(Uno(QStringLiteral("SELECT SwBorrador FROM NotasDebito WHERE IdNota = ?"), {nota}).Entero(), 0);
        const Decimal neto = CifraB(QStringLiteral("SELECT Neto FROM NotasDebitoConsulta WHERE IdNota = ?"), {nota});
        ASSERT_GT(neto, Decimal());
        if (atada) EXPECT_EQ(LeerB(true, factura).debe, antes.debe - neto);
        else EXPECT_EQ(CifraB(QStringLiteral("SELECT Debe FROM PendientesRecibo WHERE IdNota = ?"), {nota}), Decimal() - neto);
        EXPECT_DEUDAS_IGUAL_AL_LIBRO(*b_);
    }
}

// A document another opening edits (its editor open) cannot be taken into a
// receipt or voucher: refused where it is picked, with the line naming who
// edits it, and again at the payment's save when another workstation holds it
// then. Once nobody edits it, the payment takes it and saves.
TEST_P(LoGrabado, UnDocumentoEnEdiciónNoSePaga) {
    for (const bool venta : {true, false}) {
        SCOPED_TRACE(venta ? "factura" : "compra");
        const long long documento = venta ? Factura("64000", "2560") : Compra("64000", "2560");
        auto abrir = [&] {
            std::unique_ptr<MarcoDocumento> f;
            if (venta) f = std::make_unique<baseria::ventas::SubFactura>();
            else f = std::make_unique<baseria::compras::SubCompra_Basica>();
            f->Abrir(QString::number(documento), 0, 0);
            return f;
        };
        std::unique_ptr<MarcoDocumento> editor = abrir();
        ASSERT_FALSE(editor->SoloLectura());
        std::unique_ptr<EditorPago> pago = PagoNuevo(venta);
        const int fila = FilaDe(*pago, venta, documento);
        ASSERT_GE(fila, 0);
        const QString líneas = venta ? QStringLiteral("Reciboscajadetalle") : QStringLiteral("EgresosDetalles");
        const plataforma::Valores idPago{pago_};
        EXPECT_FALSE(pago->AgregarDeuda(fila));
        EXPECT_TRUE(ÚltimoMensaje().contains(QStringLiteral("en edición por ANA"))) << ÚltimoMensaje().toStdString();
        EXPECT_EQ(Contar(líneas, QStringLiteral("IdPago = ?"), idPago), 0);

        editor->Operación(0);
        ASSERT_TRUE(editor->Cerrada());
        ASSERT_TRUE(pago->AgregarDeuda(fila)) << ÚltimoMensaje().toStdString();
        // An editor opened now on this workstation only reads it: the payment
        // names it.
        EXPECT_TRUE(abrir()->SoloLectura());
        {
            // Held after the pick on workstation B (its editor opened before the
            // payment's line was written): the save is refused and writes nothing.
            const baseria::editores::MarcaEdición deB(b_, venta ? QStringLiteral("Facturas") : QStringLiteral("Compras"),
                                                      documento, QStringLiteral("LUISA"));
            ASSERT_TRUE(deB.Tomada());
            pago->Operación(1);
            EXPECT_FALSE(pago->Cerrada());
            EXPECT_TRUE(ÚltimoMensaje().contains(QStringLiteral("en edición por LUISA"))) << ÚltimoMensaje().toStdString();
            EXPECT_EQ(Uno(QStringLiteral("SELECT SwBorrador FROM %1 WHERE IdPago = ?")
                              .arg(venta ? QStringLiteral("RecibosCaja") : QStringLiteral("Egresos")),
                          idPago)
                          .Entero(),
                      1);
        }
        pago->Operación(1);
        ASSERT_TRUE(pago->Cerrada()) << ÚltimoMensaje().toStdString();
        EXPECT_EQ(CifraB(venta ? QStringLiteral("SELECT Debe FROM CuentasXCobrar WHERE IdFactura = ?")
                               : QStringLiteral("SELECT Debe FROM CuentasXPagar WHERE IdCompra = ?"),
                         {documento}),
                  Decimal());
        EXPECT_DEUDAS_IGUAL_AL_LIBRO(*b_);
        pago.reset();
        editor.reset();
        CasoSiguiente();
    }
}

// An opening that only shows a saved invoice or purchase (with its
// withholding) sets nothing apart and journals nothing; its first typed price
// sets the last save apart in its own write (the purchase's withholding is
// counted again with it), so that B reads the last save; leaving without
// saving puts back the line and the withholding, and B reads the same.
TEST_P(LoGrabado, AbrirSinTeclearNoApartaNada) {
    for (const bool venta : {true, false}) {
        SCOPED_TRACE(venta ? "factura" : "compra");
        const long long documento = venta ? Factura("64000", "2560") : Compra("64000", "2560");
        const QString líneas = venta ? QStringLiteral("FacturasDetalles WHERE IdFactura = ?")
                                     : QStringLiteral("ComprasDetalles WHERE IdCompra = ?");
        const QString retención = QStringLiteral("SELECT ValorRetencion FROM RetencionesDocumentos WHERE %1 = ?")
                                      .arg(venta ? QStringLiteral("IdFactura") : QStringLiteral("IdCompra"));
        const Lectura antes = LeerB(venta, documento);
        std::unique_ptr<MarcoDocumento> editor;
        if (venta) editor = std::make_unique<baseria::ventas::SubFactura>();
        else editor = std::make_unique<baseria::compras::SubCompra_Basica>();
        editor->Abrir(QString::number(documento), 0, 0);
        ASSERT_FALSE(editor->SoloLectura());
        EXPECT_EQ(Contar(QStringLiteral("EdicionesGrabadas")), 0);
        EXPECT_EQ(Contar(QStringLiteral("DiarioEdicion")), 0);

        Teclear(*editor, 0, "PrecioUnidad", Columna(*editor, "PrecioUnidad"), "80000");
        ASSERT_EQ(Cifra(QStringLiteral("SELECT PrecioUnidad FROM ") + líneas, {documento}), D("80000"));
        // Both set their last save apart (a purchase its lines, for another
        // workstation's print: what it owes is written by its save alone).
        EXPECT_EQ(Contar(QStringLiteral("EdicionesGrabadas")), 1);
        EXPECT_TRUE(LeerB(venta, documento) == antes);
        EXPECT_DEUDAS_IGUAL_AL_LIBRO(*b_);

        diálogos_->respuestas = {plataforma::No};  // not saved
        editor->Operación(0);
        ASSERT_TRUE(editor->Cerrada()) << ÚltimoMensaje().toStdString();
        EXPECT_EQ(Cifra(QStringLiteral("SELECT PrecioUnidad FROM ") + líneas, {documento}), D("64000"));
        EXPECT_EQ(Cifra(retención, {documento}), D("2560"));
        EXPECT_EQ(Contar(QStringLiteral("EdicionesGrabadas")), 0);
        EXPECT_EQ(Contar(QStringLiteral("DiarioEdicion")), 0);
        EXPECT_TRUE(LeerB(venta, documento) == antes);
        EXPECT_DEUDAS_IGUAL_AL_LIBRO(*b_);
        editor.reset();
        CasoSiguiente();
    }
}

// A workstation died typing 5 units in an invoice saved with 1 (its line was
// written at once, its journal kept, its mark gone with it). A receipt that
// picks the invoice first puts the saved line back: it collects what was
// saved, never the dead workstation's typing.
TEST_P(LoGrabado, UnaEstaciónCaídaNoCobraLoQueTecleó) {
    const long long factura = Factura("64000", "2560");
    const Decimal grabado = LeerB(true, factura).debe;
    const long long línea = Uno(QStringLiteral("SELECT Número FROM FacturasDetalles WHERE IdFactura = ?"), {factura}).Entero();
    {
        // The dead opening: its write and its journal, in one transaction, and no mark.
        baseria::editores::DiarioEdición diario;
        diario.Empezar(QStringLiteral("Facturas"), QStringLiteral("IdFactura"), factura);
        const QStringList clave{QStringLiteral("Número")};
        plataforma::EnTransacción(*b_, [&] {
            diario.AntesDeFila(*b_, QStringLiteral("FacturasDetalles"), clave, {línea});
            b_->Ejecutar(QStringLiteral("UPDATE FacturasDetalles SET Cantidad = 5 WHERE Número = ?"), {línea});
            diario.TrasFila(*b_, QStringLiteral("FacturasDetalles"), clave, {línea});
        });
    }
    ASSERT_TRUE(baseria::editores::DiarioEdición::HayDiario(*c_, QStringLiteral("Facturas"), factura));
    std::unique_ptr<EditorPago> pago = PagoNuevo(true);
    const int fila = FilaDe(*pago, true, factura);
    ASSERT_GE(fila, 0);
    ASSERT_TRUE(pago->AgregarDeuda(fila)) << ÚltimoMensaje().toStdString();
    EXPECT_FALSE(baseria::editores::DiarioEdición::HayDiario(*c_, QStringLiteral("Facturas"), factura));
    EXPECT_EQ(Cifra(QStringLiteral("SELECT Cantidad FROM FacturasDetalles WHERE Número = ?"), {línea}), D("1"));
    EXPECT_EQ(Cifra(QStringLiteral("SELECT SUM(Debe) FROM Reciboscajadetalle WHERE IdPago = ?"),
                    {pago_}),
              grabado);
    pago->Operación(1);
    ASSERT_TRUE(pago->Cerrada()) << ÚltimoMensaje().toStdString();
    EXPECT_EQ(LeerB(true, factura).debe, Decimal());
    EXPECT_DEUDAS_IGUAL_AL_LIBRO(*b_);
}

// The re-post of the documents out of step leaves alone a "Nuevo" invoice
// still open in its editor (no entry, still a draft) and a saved invoice
// another opening is typing in (its entry stays the one it had, and the
// command names it with who edits it). The typing itself puts nothing out of
// step: the list reads the invoice's last save, here out of step by a tip an
// older program saved without posting it. Once that editor leaves, the re-post
// posts the last save.
TEST_P(LoGrabado, LaRecontabilizaciónDejaLoQueNoSeGrabó) {
    const long long grabada = Factura("64000", "2560");
    const QStringList asientoGrabado = LíneasAsiento(1, grabada);
    c_->Ejecutar(QStringLiteral("UPDATE Facturas SET ValorPropina = 1000 WHERE IdFactura = ?"), {grabada});
    const Decimal valorGrabado =
        Cifra(QStringLiteral("SELECT NetoFactura - Retenciones FROM FacturasConsulta WHERE IdFactura = ?"), {grabada});
    baseria::ventas::SubFactura nueva;
    const long long idNueva = baseria::NuevaFacturaVenta(Estación(), "1", "5", "0", "0", 1, 0, 0).toLongLong();
    ASSERT_GT(idNueva, 0);
    nueva.Abrir(QString::number(idNueva), 1, 0);
    nueva.NuevaLínea();
    ASSERT_TRUE(nueva.MS->RefrescarFila(nueva.MS->CantidadRegistros() - 1, 0));
    nueva.MS->Save_Fields(QStringLiteral("Cantidad"), Valor(D("2")));
    nueva.MS->Save_Fields(QStringLiteral("PrecioUnidad"), Valor(D("32000")));
    nueva.MS->Save_Fields(QStringLiteral("IvaPorcentaje"), Valor(D("0.19")));
    ASSERT_TRUE(nueva.MS->GrabarRegistros());

    baseria::ventas::SubFactura editor;
    editor.Abrir(QString::number(grabada), 0, 0);
    ASSERT_FALSE(editor.SoloLectura());
    ASSERT_GE(Columna(editor, "Cantidad"), 0);
    Teclear(editor, 0, "Cantidad", Columna(editor, "Cantidad"), "5");
    ASSERT_EQ(Cifra(QStringLiteral("SELECT Cantidad FROM FacturasDetalles WHERE IdFactura = ?"), {grabada}), D("5"));

    std::vector<long long> listadas;
    for (const basedatos::DocumentoDesfasado& d : basedatos::DocumentosDesfasados(*b_))
        if (d.tipoDocumento == 1) listadas.push_back(d.idRegistro);
    EXPECT_EQ(listadas, std::vector<long long>{grabada}) << "the saved invoice is out of step; the draft is not listed";
    for (const basedatos::DocumentoDesfasado& d : basedatos::DocumentosDesfasados(*b_))
        if (d.tipoDocumento == 1)
            EXPECT_EQ(d.valor, valorGrabado) << "its worth is its last save's, not the typing's";

    const auto conexiónB = b_;
    const basedatos::ResultadoRecontabilización r =
        basedatos::RecontabilizarDesfasados(*b_, [&](const QString& tabla, long long id) {
            return baseria::editores::EdiciónAjena(conexiónB, tabla, id, baseria::editores::NombreDocumentoEnEdición(tabla));
        });
    EXPECT_TRUE(r.recontabilizados.empty());
    ASSERT_EQ(r.enEdición.size(), 1);
    EXPECT_TRUE(r.enEdición[0].contains(QStringLiteral("La factura está en edición por ANA"))) << r.enEdición[0].toStdString();
    EXPECT_TRUE(basedatos::DescribirRecontabilización(r).contains(QStringLiteral("por estar en edición")));
    EXPECT_EQ(LíneasAsiento(1, grabada), asientoGrabado);
    EXPECT_EQ(Contar(QStringLiteral("AsientosContables"), QStringLiteral("TipoDocumento = 1 AND IdRegistro = ?"), {idNueva}), 0);
    EXPECT_EQ(Uno(QStringLiteral("SELECT SwBorrador FROM Facturas WHERE IdFactura = ?"), {idNueva}).Entero(), 1);

    diálogos_->respuestas = {plataforma::No, plataforma::Sí};
    editor.Operación(0);
    ASSERT_TRUE(editor.Cerrada()) << ÚltimoMensaje().toStdString();
    nueva.Operación(0);
    ASSERT_TRUE(nueva.Cerrada()) << ÚltimoMensaje().toStdString();
    const basedatos::ResultadoRecontabilización después = basedatos::RecontabilizarDesfasados(*b_);
    ASSERT_EQ(después.recontabilizados.size(), 1);
    EXPECT_EQ(después.recontabilizados[0].idRegistro, grabada);
    EXPECT_TRUE(basedatos::DocumentosDesfasados(*b_).empty());
    EXPECT_DEUDAS_IGUAL_AL_LIBRO(*b_);
}

// A saved document reopened in its editor and typed in (a quantity or amount
// changed, a line added, a line deleted: each written at once) is worth its
// last save to every other reader until the opening ends: the debts lists,
// the receipt's pending list, the customer's total, the invoice's stored
// balance and amounts, the note's worth, the cash day's back-office money,
// how the invoice list says each invoice was paid, the till's payments of the
// day, the day's sales with their receipts, and what holds the invoice from
// change (a receipt's line deleted by the typing still holds it, and one the
// typing adds holds its invoice too until the opening ends).
// A table over an invoice (consumption tax and VAT, a tip, a withholding), a
// receipt on it (with the customer's withholding and a discount) and a
// customer note on it, each ended three ways: saved (the readers move to the
// new save, which is posted), left without saving (nothing moved), and killed
// (its journal and its saved figures left; the sweep puts it back, and the
// readers never moved). The debts equal the ledger at every step.
TEST_P(LoGrabado, UnDocumentoGrabadoEnEdiciónValeLoGrabado) {
    enum class Clase { Factura, Recibo, Nota };
    enum class Fin { Graba, Sale, Muere };
    struct Caso {
        const char* nombre;
        Clase clase;
        Fin fin;
    };
    const Caso casos[] = {
        {"factura grabada", Clase::Factura, Fin::Graba}, {"factura descartada", Clase::Factura, Fin::Sale},
        {"factura de una estación caída", Clase::Factura, Fin::Muere}, {"recibo grabado", Clase::Recibo, Fin::Graba},
        {"recibo descartado", Clase::Recibo, Fin::Sale}, {"recibo de una estación caída", Clase::Recibo, Fin::Muere},
        {"nota grabada", Clase::Nota, Fin::Graba}, {"nota descartada", Clase::Nota, Fin::Sale},
        {"nota de una estación caída", Clase::Nota, Fin::Muere},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        // The invoice: 2 dishes at 32,000 with 8 % consumption tax and a drink
        // at 10,000 with 19 % VAT, a tip of 3,000 and a withholding row of 1,600.
        const long long factura = c_->InsertarDevolviendoId(
                                        QStringLiteral("INSERT INTO Facturas (Numeración, CódigoFactura, IdEmpresa, FechaFactura, "
                                                       "AplicarIva, IdCliente, IdUsuario, SwRegistrar, ValorPropina) "
                                                       "VALUES ('FA0100000901', 'F901', 1, ?, 1, 5, 7, 1, 3000)"),
                                        {QDate(2026, 11, 2)}, QStringLiteral("IdFactura"))
                                        .Entero();
        c_->Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdUsuario, Cantidad, PrecioUnidad, IvaPorcentaje, "
                                    "ICO_Porcentaje) VALUES (?, 7, 2, 32000, 0, 0.08), (?, 7, 1, 10000, 0.19, 0)"),
                     {factura, factura});
        c_->Ejecutar(QStringLiteral("INSERT INTO RetencionesDocumentos (IdFactura, IdUsuario, IdConcepto, ValorRetencion) "
                                    "VALUES (?, 7, 1, 1600)"),
                     {factura});
        Contabilizar(1, factura);
        const long long otra = Factura("20000");  // what a receipt's added line takes

        // The receipt: the invoice's debt settled with a withholding of 1,000
        // and a discount of 500, saved through its editor into CAJA GENERAL.
        long long recibo = 0;
        if (k.clase == Clase::Recibo) {
            std::unique_ptr<EditorPago> pago = PagoNuevo(true);
            recibo = pago_;
            const int fila = FilaDe(*pago, true, factura);
            ASSERT_GE(fila, 0);
            ASSERT_TRUE(pago->AgregarDeuda(fila)) << ÚltimoMensaje().toStdString();
            Teclear(*pago, 0, "Retención", Columna(*pago, "Retención"), "1000");
            Teclear(*pago, 0, "Descuento", Columna(*pago, "Descuento"), "500");
            pago->Operación(1);
            ASSERT_TRUE(pago->Cerrada()) << ÚltimoMensaje().toStdString();
            ASSERT_EQ(Cifra(QStringLiteral("SELECT SUM(Retención) + SUM(Descuento) FROM Reciboscajadetalle WHERE IdPago = ?"),
                            {recibo}),
                      D("1500"));
        }
        // The note: a drink returned (10,000 with 19 % VAT) on the invoice.
        long long nota = 0;
        if (k.clase == Clase::Nota) {
            nota = baseria::NuevaNotaDédito(Estación(), "1", "5", QString::number(factura), "0", "0").toLongLong();
            ASSERT_GT(nota, 0);
            c_->Ejecutar(QStringLiteral("UPDATE NotasDebito SET FacturarIva = 1 WHERE IdNota = ?"), {nota});
            c_->Ejecutar(QStringLiteral("INSERT INTO NotasDebitoDetalles (IdNota, IdUsuario, Cantidad, PrecioUnidad, IvaPorcentaje) "
                                        "VALUES (?, 7, 1, 10000, 0.19), (?, 7, 1, 5000, 0.19)"),
                         {nota, nota});
            Contabilizar(8, nota);
        }
        ASSERT_DEUDAS_IGUAL_AL_LIBRO(*b_);

        // Everything workstation B reads of the customer's money.
        auto leer = [&] {
            const Lectura l = LeerB(true, factura);
            std::vector<Decimal> v{l.debe, l.pendiente, l.totalCliente, l.saldoFactura, l.ingresos, l.egresos,
                                   CifraB(QStringLiteral("SELECT Debe FROM CuentasXCobrar WHERE IdFactura = ?"), {otra})};
            for (const char* columna : {"NetoFactura", "TotalBruto", "Impuesto", "ValorICO", "Retenciones", "Pagado", "Notas"})
                v.push_back(CifraB(QStringLiteral("SELECT %1 FROM FacturasConsulta WHERE IdFactura = ?").arg(QLatin1String(columna)),
                                   {factura}));
            for (const char* columna : {"TotalFactura", "TotalRetenciones", "ValorPagado"})
                v.push_back(CifraB(QStringLiteral("SELECT %1 FROM Facturas WHERE IdFactura = ?").arg(QLatin1String(columna)),
                                   {factura}));
            v.push_back(CifraB(QStringLiteral("SELECT Neto FROM NotasDebitoConsulta WHERE IdNota = ?"), {nota}));
            // The money reports of the cash days, by payment form and account.
            for (const char* sql : {"SELECT SUM(Ingresos) FROM MovimientoCierreCaja", "SELECT SUM(Valor) FROM CierreDiarioFormaPago",
                                    "SELECT SUM(Ingresos) FROM PuntoVentaVentasDía"})
                v.push_back(CifraB(QString::fromUtf8(sql), {}));
            // The till's payments of the day and the day's sales with their
            // payments, by receipt and by invoice.
            v.push_back(CifraB(QStringLiteral("SELECT SUM(Valor) FROM RecibosdetallesCalculados WHERE IdPago = ?"), {recibo}));
            for (long long f : {factura, otra})
                v.push_back(CifraB(QStringLiteral("SELECT SUM(Pagos) FROM InfVentasDíaPagos WHERE IdFactura = ?"), {f}));
            // What B reads as text: how each invoice was paid (the invoice
            // list), the till's lines of the receipt, the day's sales with
            // their receipts, and what holds the invoice from being changed.
            std::vector<std::string> textos;
            auto filasB = [&](const QString& sql, const plataforma::Valores& valores) {
                for (plataforma::Registros r = b_->Consultar(sql, valores); !r.Fin(); r.MoverSiguiente()) {
                    QStringList campos;
                    for (int i = 0; i < r.CantidadCampos(); ++i) campos << r.Campo(i).TextoInvariante();
                    textos.push_back(campos.join(u'|').toStdString());
                }
            };
            for (long long f : {factura, otra})
                filasB(QStringLiteral("SELECT FormaPago FROM FacturasConsulta WHERE IdFactura = ?"), {f});
            filasB(QStringLiteral("SELECT Número, IdFactura, IdCuenta, FormaPago, NombreCuenta, CódigoFactura, Concepto, "
                                  "NúmeroPago FROM RecibosdetallesCalculados WHERE IdPago = ? ORDER BY Número"),
                   {recibo});
            filasB(QStringLiteral("SELECT IdFactura, CódigoRecibo, Cuenta FROM InfVentasDíaPagos WHERE IdFactura IN (?, ?) "
                                  "ORDER BY IdFactura, CódigoRecibo"),
                   {factura, otra});
            textos.push_back(basedatos::DocumentoSaldado(*b_, basedatos::ClaseDocumento::FacturaVenta, factura).toStdString());
            return std::make_pair(v, textos);
        };
        // Whether the invoice the receipt's typing added is held from change.
        auto otraRetenida = [&] {
            return !basedatos::DocumentoSaldado(*b_, basedatos::ClaseDocumento::FacturaVenta, otra).isEmpty();
        };
        const auto grabado = leer();
        if (k.clase == Clase::Recibo) {
            ASSERT_EQ(grabado.second.front(), "CAJA GENERAL") << "paid off by its receipt into the cash account";
            ASSERT_FALSE(grabado.second.back().empty()) << "the receipt holds the invoice";
        }
        const bool otraAntes = otraRetenida();
        const QString tabla = k.clase == Clase::Factura ? QStringLiteral("FacturasDetalles")
                              : k.clase == Clase::Recibo ? QStringLiteral("Reciboscajadetalle")
                                                          : QStringLiteral("NotasDebitoDetalles");
        const QString clave = k.clase == Clase::Factura ? QStringLiteral("IdFactura")
                              : k.clase == Clase::Recibo ? QStringLiteral("IdPago")
                                                          : QStringLiteral("IdNota");
        const long long id = k.clase == Clase::Factura ? factura : k.clase == Clase::Recibo ? recibo : nota;
        auto filas = [&] {
            QStringList l;
            for (plataforma::Registros r = c_->Consultar(
                     QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY 1").arg(tabla, clave), {id});
                 !r.Fin(); r.MoverSiguiente()) {
                QStringList campos;
                for (int i = 0; i < r.CantidadCampos(); ++i)
                    if (r.NombresCampos()[i].compare(QStringLiteral("VersionFila"), Qt::CaseInsensitive) != 0)
                        campos << r.Campo(i).TextoInvariante();
                l << campos.join(u'|');
            }
            return l;
        };
        const QStringList filasGrabadas = filas();

        // A opens it and types: a change in line 1, a new line, line 2 deleted.
        std::unique_ptr<MarcoDocumento> editor;
        if (k.clase == Clase::Factura) editor = std::make_unique<baseria::ventas::SubFactura>();
        else if (k.clase == Clase::Recibo) editor = std::make_unique<SubRecibo>();
        else editor = std::make_unique<baseria::notas::SubNotasClientes>();
        editor->Abrir(QString::number(id), 0, 0);
        ASSERT_FALSE(editor->SoloLectura());
        if (k.clase == Clase::Recibo) {
            Teclear(*editor, 0, "Descuento", Columna(*editor, "Descuento"), "4000");
            auto& pago = static_cast<EditorPago&>(*editor);
            pago.LlenarDeudas();
            const int fila = FilaDe(pago, true, otra);
            ASSERT_GE(fila, 0);
            ASSERT_TRUE(pago.AgregarDeuda(fila)) << ÚltimoMensaje().toStdString();
            ASSERT_TRUE(editor->MS->RefrescarFila(0, 0));
        } else {
            Teclear(*editor, 0, "Cantidad", Columna(*editor, "Cantidad"), "5");
            editor->NuevaLínea();
            const int nueva = editor->MS->CantidadRegistros() - 1;
            ASSERT_TRUE(editor->MS->RefrescarFila(nueva, 0));
            editor->MS->Save_Fields(QStringLiteral("Cantidad"), Valor(D("3")));
            editor->MS->Save_Fields(QStringLiteral("PrecioUnidad"), Valor(D("7000")));
            editor->MS->Save_Fields(QStringLiteral("IvaPorcentaje"), Valor(D("0.19")));
            ASSERT_TRUE(editor->MS->GrabarRegistros());
            ASSERT_TRUE(editor->MS->RefrescarFila(1, 0));
        }
        diálogos_->respuestas.push_back(plataforma::Sí);
        editor->Operación(3);
        ASSERT_NE(filas(), filasGrabadas) << "the typing is written at once";
        EXPECT_EQ(leer(), grabado) << "B reads the last save";
        // An invoice the typing names is held as well until the opening ends:
        // changed meanwhile, the receipt's save would pay what it no longer owes.
        EXPECT_EQ(otraRetenida(), otraAntes || k.clase == Clase::Recibo);
        EXPECT_DEUDAS_IGUAL_AL_LIBRO(*b_);

        switch (k.fin) {
        case Fin::Graba:
            editor->Operación(1);
            ASSERT_TRUE(editor->Cerrada()) << ÚltimoMensaje().toStdString();
            EXPECT_NE(leer(), grabado) << "B reads the new save";
            EXPECT_EQ(otraRetenida(), otraAntes || k.clase == Clase::Recibo);
            break;
        case Fin::Sale:
            diálogos_->respuestas = {plataforma::No, plataforma::Sí};
            editor->Operación(0);
            ASSERT_TRUE(editor->Cerrada()) << ÚltimoMensaje().toStdString();
            EXPECT_EQ(filas(), filasGrabadas);
            EXPECT_EQ(leer(), grabado);
            EXPECT_EQ(otraRetenida(), otraAntes);
            break;
        case Fin::Muere:
            // The workstation dies: its mark goes with it; its journal and its
            // saved figures stay until a sweep.
            editor.reset();
            EXPECT_EQ(leer(), grabado);
            EXPECT_GE(baseria::editores::BarrerDiariosMuertos(*b_), 1);
            EXPECT_EQ(filas(), filasGrabadas);
            EXPECT_EQ(leer(), grabado);
            EXPECT_EQ(otraRetenida(), otraAntes);
            break;
        }
        EXPECT_EQ(Contar(QStringLiteral("EdicionesGrabadas")), 0);
        EXPECT_DEUDAS_IGUAL_AL_LIBRO(*b_);
        editor.reset();
        CasoSiguiente();
    }
}


// A saved invoice (consumption tax and VAT, a line discount, a tip, a
// withholding), a receipt on it (the customer's withholding and a discount)
// and a customer note on it, each reopened by workstation A and typed in
// through its editor (a line changed, a line added, a line deleted): B prints
// it, by its print views on its own connection and by the program's print
// path to PDF, and gets the last save's lines and totals, while A's own
// connection prints the lines it typed; once A saves, B prints the new lines
// and totals; once A leaves without saving, the last save's again.
TEST_P(LoGrabado, OtraEstaciónImprimeLaÚltimaGrabación) {
    enum class Clase { Factura, Recibo, Nota };
    using pruebas_impresion::VistaImpresa;
    const VistaImpresa vistas[] = {
        {"ImpresiónFacturas", "IdFactura",
         "SubTotalBruto, ValorImpuesto, Descuento, ValorPropina, TotalFactura, TotalPagar, Retenciones, SaldoFactura",
         "Número, Cantidad, PrecioUnidad", "FacturasDetalles", 1},
        {"ImpresiónRecibosCaja", "IdPago", "TotalRecibo, TotalDescuentos, TotalRetenciones", "Número, Valor, Descuento, Retención",
         "Reciboscajadetalle", 2},
        {"ImpresiónNotasCliente", "IdNota", "SubTotalBruto, ValorImpuesto, ValorICO, TotalNota", "Número, Cantidad, PrecioUnidad",
         "NotasDebitoDetalles", 10},
    };
    for (const Clase clase : {Clase::Factura, Clase::Recibo, Clase::Nota})
    for (const bool graba : {true, false}) {
        const VistaImpresa& vista = vistas[int(clase)];
        SCOPED_TRACE(vista.vista);
        SCOPED_TRACE(graba ? "grabado" : "dejado sin grabar");
        const long long factura = c_->InsertarDevolviendoId(
                                        QStringLiteral("INSERT INTO Facturas (Numeración, CódigoFactura, IdEmpresa, FechaFactura, "
                                                       "AplicarIva, IdCliente, IdUsuario, SwRegistrar, ValorPropina) "
                                                       "VALUES ('FA0100000901', 'F901', 1, ?, 1, 5, 7, 1, 3000)"),
                                        {QDate(2026, 11, 2)}, QStringLiteral("IdFactura"))
                                        .Entero();
        c_->Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdUsuario, Cantidad, PrecioUnidad, IvaPorcentaje, "
                                    "ICO_Porcentaje, Descuento) VALUES (?, 7, 2, 32000, 0, 0.08, 0.1), (?, 7, 1, 10000, 0.19, 0, 0)"),
                     {factura, factura});
        c_->Ejecutar(QStringLiteral("INSERT INTO RetencionesDocumentos (IdFactura, IdUsuario, IdConcepto, ValorRetencion) "
                                    "VALUES (?, 7, 1, 1600)"),
                     {factura});
        Contabilizar(1, factura);
        const long long otra = Factura("20000");
        long long id = factura;
        if (clase == Clase::Recibo) {
            std::unique_ptr<EditorPago> pago = PagoNuevo(true);
            id = pago_;
            const int fila = FilaDe(*pago, true, factura);
            ASSERT_GE(fila, 0);
            ASSERT_TRUE(pago->AgregarDeuda(fila)) << ÚltimoMensaje().toStdString();
            Teclear(*pago, 0, "Retención", Columna(*pago, "Retención"), "1000");
            Teclear(*pago, 0, "Descuento", Columna(*pago, "Descuento"), "500");
            pago->Operación(1);
            ASSERT_TRUE(pago->Cerrada()) << ÚltimoMensaje().toStdString();
        } else if (clase == Clase::Nota) {
            id = baseria::NuevaNotaDédito(Estación(), "1", "5", QString::number(factura), "0", "0").toLongLong();
            ASSERT_GT(id, 0);
            c_->Ejecutar(QStringLiteral("UPDATE NotasDebito SET FacturarIva = 1 WHERE IdNota = ?"), {id});
            c_->Ejecutar(QStringLiteral("INSERT INTO NotasDebitoDetalles (IdNota, IdUsuario, Cantidad, PrecioUnidad, IvaPorcentaje, "
                                        "ICO_Porcentaje) VALUES (?, 7, 2, 20000, 0, 0.08), (?, 7, 1, 10000, 0.19, 0)"),
                         {id, id});
            // Its header's amounts as its save writes them, through its editor.
            baseria::notas::SubNotasClientes f;
            f.Abrir(QString::number(id), 0, 0);
            f.Operación(1);
            ASSERT_TRUE(f.Cerrada()) << ÚltimoMensaje().toStdString();
        }

        const QStringList grabado = pruebas_impresion::LoImpreso(*b_, vista, id);
        ASSERT_EQ(grabado.mid(1), pruebas_impresion::LíneasGuardadas(*b_, vista, id)) << "a document no one edits prints its lines";
        const QString textoGrabado = pruebas_impresion::En(b_, [&] { return pruebas_impresion::TextoImpreso(*b_, vista, id); });
        ASSERT_FALSE(textoGrabado.isEmpty());

        std::unique_ptr<MarcoDocumento> editor;
        if (clase == Clase::Factura) editor = std::make_unique<baseria::ventas::SubFactura>();
        else if (clase == Clase::Recibo) editor = std::make_unique<SubRecibo>();
        else editor = std::make_unique<baseria::notas::SubNotasClientes>();
        editor->Abrir(QString::number(id), 0, 0);
        ASSERT_FALSE(editor->SoloLectura());
        const auto paso = [&](const char* qué, const std::function<void()>& teclear) {
            SCOPED_TRACE(qué);
            teclear();
            EXPECT_NE(pruebas_impresion::LíneasGuardadas(*b_, vista, id), grabado.mid(1)) << "the typing is stored at once";
            EXPECT_EQ(pruebas_impresion::LoImpreso(*b_, vista, id), grabado);
            // A's own connection prints what it typed, as its screen shows it.
            EXPECT_EQ(pruebas_impresion::LoImpreso(*c_, vista, id).mid(1), pruebas_impresion::LíneasGuardadas(*c_, vista, id));
        };
        if (clase == Clase::Recibo) {
            paso("descuento", [&] { Teclear(*editor, 0, "Descuento", Columna(*editor, "Descuento"), "4000"); });
            paso("línea nueva", [&] {
                auto& pago = static_cast<EditorPago&>(*editor);
                pago.LlenarDeudas();
                const int fila = FilaDe(pago, true, otra);
                ASSERT_GE(fila, 0);
                ASSERT_TRUE(pago.AgregarDeuda(fila)) << ÚltimoMensaje().toStdString();
            });
        } else {
            // A note returns at most what its invoice sold: one dish of two.
            paso("cantidad", [&] {
                Teclear(*editor, 0, "Cantidad", Columna(*editor, "Cantidad"), clase == Clase::Factura ? "5" : "1");
            });
            paso("línea nueva", [&] {
                editor->NuevaLínea();
                ASSERT_TRUE(editor->MS->RefrescarFila(editor->MS->CantidadRegistros() - 1, 0));
                editor->MS->Save_Fields(QStringLiteral("Cantidad"), Valor(D("3")));
                editor->MS->Save_Fields(QStringLiteral("PrecioUnidad"), Valor(D("7000")));
                editor->MS->Save_Fields(QStringLiteral("IvaPorcentaje"), Valor(D("0.19")));
                ASSERT_TRUE(editor->MS->GrabarRegistros());
            });
        }
        paso("línea borrada", [&] {
            ASSERT_TRUE(editor->MS->RefrescarFila(clase == Clase::Recibo ? 0 : 1, 0));
            diálogos_->respuestas.push_back(plataforma::Sí);
            editor->Operación(3);
        });
        EXPECT_EQ(pruebas_impresion::En(b_, [&] { return pruebas_impresion::TextoImpreso(*b_, vista, id); }), textoGrabado);

        if (graba) {
            editor->Operación(1);
            ASSERT_TRUE(editor->Cerrada()) << ÚltimoMensaje().toStdString();
            const QStringList nuevo = pruebas_impresion::LoImpreso(*b_, vista, id);
            EXPECT_EQ(nuevo.mid(1), pruebas_impresion::LíneasGuardadas(*b_, vista, id)) << "B prints the new save's lines";
            ASSERT_FALSE(nuevo.isEmpty());
            EXPECT_NE(nuevo.front(), grabado.front()) << "and its totals";
            EXPECT_NE(pruebas_impresion::En(b_, [&] { return pruebas_impresion::TextoImpreso(*b_, vista, id); }), textoGrabado);
        } else {
            diálogos_->respuestas = {plataforma::No, plataforma::Sí};
            editor->Operación(0);
            ASSERT_TRUE(editor->Cerrada()) << ÚltimoMensaje().toStdString();
            EXPECT_EQ(pruebas_impresion::LíneasGuardadas(*b_, vista, id), grabado.mid(1));
            EXPECT_EQ(pruebas_impresion::LoImpreso(*b_, vista, id), grabado);
        }
        for (const char* copia : {"FacturasDetallesGrabados", "ReciboscajadetalleGrabado", "NotasDebitoDetallesGrabados"})
            EXPECT_EQ(Contar(QString::fromUtf8(copia)), 0) << copia;
        EXPECT_DEUDAS_IGUAL_AL_LIBRO(*b_);
        editor.reset();
        CasoSiguiente();
    }
}

}  // namespace

DOCUMENTOS_EN_AMBOS_MOTORES(LoGrabado);
