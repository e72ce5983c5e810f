// The notes of the other side on both engines: the voucher pays out a
// customer's note, the receipt collects a supplier's note. Each is added whole,
// what is left of the note falls by what every document took of it (also a
// second workstation's), and no document takes more than is left.
#include "tesoreria_datos.h"

#include <QPushButton>

#include <memory>

namespace {

using baseria::tesoreria::EditorPago;
using baseria::tesoreria::SubEgreso;
using baseria::tesoreria::SubRecibo;
using plataforma::Decimal;
using plataforma::Valor;
using pruebas_tesoreria::D;

class TesoreríaNotas : public pruebas_tesoreria::BaseTesorería {
protected:
    static std::size_t CajaParte(bool recibo) { return recibo ? std::size_t(SubRecibo::kCliente) : std::size_t(SubEgreso::kProveedor); }
    // A note with VAT and a line discount: 2 × 500 less 10 % is a base of 900,
    // VAT 19 % of it 171, the note's total 1071.
    long long Nota(bool deCliente, long long parte, long long id = 0) {
        const QString tabla = deCliente ? QStringLiteral("NotasDebito") : QStringLiteral("NotasCrédito");
        const QString columnas = deCliente ? QStringLiteral("CódigoNota, IdCliente, PUC_credito")
                                           : QStringLiteral("DocumentoProveedor, IdProveedor, PUC_Debito");
        const QString puc = deCliente ? QStringLiteral("130505") : QStringLiteral("220505");
        const QString clave = id > 0 ? QStringLiteral("IdNota, ") : QString();
        plataforma::Valores v;
        if (id > 0) v.push_back(id);
        v.insert(v.end(), {QStringLiteral("N'%1").arg(parte), parte, puc});
        const QString marcas = id > 0 ? QStringLiteral("?, ") : QString();
        c_->Ejecutar(QStringLiteral("INSERT INTO %1 (%2Numeración, IdEmpresa, FacturarIva, IdUsuario, %3) VALUES "
                                    "(%4'N%5', 1, 1, 7, ?, ?, ?)")
                         .arg(tabla, clave, columnas, marcas)
                         .arg(parte),
                     v);
        const long long nota = Uno(QStringLiteral("SELECT MAX(IdNota) FROM %1").arg(tabla)).Entero();
        c_->Ejecutar(QStringLiteral("INSERT INTO %1Detalles (IdNota, IdUsuario, Cantidad, PrecioUnidad, Descuento, "
                                    "IvaPorcentaje) VALUES (?, 7, 2, 500, 0.1, 0.19)")
                         .arg(tabla),
                     {nota});
        Contabilizar(deCliente ? 8 : 7, nota);
        return nota;
    }
    Decimal SaldoNota(bool deCliente, long long nota, const char* columna = "Saldo") {
        return Cifra(QStringLiteral("SELECT %1 FROM %2 WHERE IdNota = ?")
                         .arg(QString::fromUtf8(columna),
                              deCliente ? QStringLiteral("NotasDebitoConsulta") : QStringLiteral("NotasCréditoConsulta")),
                     {nota});
    }
    // Another workstation takes `valor` of the note in a document of its own
    // and saves it: the line and the document's entry in one transaction.
    void OtraEstaciónToma(bool recibo, long long nota, const Decimal& valor) {
        auto otra = pruebas_contabilidad::OtraConexión(*c_);
        plataforma::EnTransacción(*otra, [&] {
            baseria::Estación e{*otra, comun::VariablesBaseria()};
            QString id;
            if (recibo) {
                id = baseria::NuevoReciboEncabezado(e, "5", "1", "1", "0", "0");
                otra->Ejecutar(QStringLiteral("INSERT INTO Reciboscajadetalle (IdPago, Debe, Valor, Concepto, IdFactura, "
                                              "SWNotaDébito, SwNotaProveedor, PUC) VALUES (?, ?, ?, 'Otra caja', ?, 1, 1, "
                                              "'220505')"),
                               {id.toLongLong(), valor, valor, nota});
            } else {
                id = baseria::NuevoEgresoEncabezado(e, "8", "1", "1", "0", "0", "0");
                otra->Ejecutar(QStringLiteral("INSERT INTO EgresosDetalles (IdPago, Debe, Valor, Concepto, IdFactura, "
                                              "SwNotaCredito, PUC, IdProveedor) VALUES (?, ?, ?, 'Otra caja', ?, 1, "
                                              "'130505', 8)"),
                               {id.toLongLong(), valor, valor, nota});
            }
            otra->Ejecutar(basedatos::ProcedimientoDeTipo(recibo ? 3 : 4) + QStringLiteral(" ?"), {id});
        });
    }
};

// The voucher takes a customer note of its party (contact 8 is also a
// customer), the receipt a supplier note of its party (contact 5 also
// supplies): the whole balance, positive, however small the document; typed
// above the balance it is refused at save, typed lower it leaves the rest; a
// second workstation's payment is seen, and a note with nothing left is refused.
TEST_P(TesoreríaNotas, NotaDelOtroLadoSeAbonaEnteraYBajaSuSaldo) {
    struct Caso {
        const char* nombre;
        bool recibo;
        const char* columnaValor;  // the typed cell and its column
        int columna;
    };
    for (const Caso& k : {Caso{"egreso con nota de cliente", false, "Valor", 2},
                          Caso{"recibo con nota de proveedor", true, "Debe", 2}}) {
        SCOPED_TRACE(k.nombre);
        const bool deCliente = !k.recibo;
        const long long parte = k.recibo ? 5 : 8;
        const long long nota = Nota(deCliente, parte);
        const Decimal total = SaldoNota(deCliente, nota, "Total");
        ASSERT_EQ(SaldoNota(deCliente, nota), total);
        ASSERT_GT(total, Decimal(1000));  // VAT counted
        const int tipo = k.recibo ? 3 : 4;
        const QString detalles = k.recibo ? QStringLiteral("Reciboscajadetalle") : QStringLiteral("EgresosDetalles");

        const long long a = k.recibo ? NuevoRecibo() : NuevoEgreso();
        std::unique_ptr<EditorPago> f(k.recibo ? static_cast<EditorPago*>(new SubRecibo) : new SubEgreso);
        f->Abrir(QString::number(a), 1, 0);
        f->Txt[CajaParte(k.recibo)]->LlenarDatos(Valor(parte), 0, 1);
        ASSERT_TRUE(f->RevisarNotas(false));
        EXPECT_EQ(f->MsNotas->CantidadRegistros(), 0);
        ASSERT_EQ(f->MsNotasOtras->CantidadRegistros(), 1);
        EXPECT_FALSE(f->MsNotasOtras->isHidden());  // the list with notes is in front
        EXPECT_TRUE(f->MsNotas->isHidden());
        f->MostrarNotas();
        ASSERT_TRUE(f->AgregarNotaOtra(0));
        EXPECT_TRUE(f->Fondo1->isHidden());
        ASSERT_EQ(f->MS->CantidadRegistros(), 1);
        EXPECT_EQ(Cifra(QStringLiteral("SELECT Valor FROM %1 WHERE IdPago = ?").arg(detalles), {a}), total);
        EXPECT_EQ(f->Totales().back(), total);
        const QString flag = k.recibo ? QStringLiteral("SWNotaDébito = 1 AND SwNotaProveedor = 1")
                                      : QStringLiteral("SwNotaCredito = 1 AND SWNotaDébito = 0 AND IdProveedor = 8");
        EXPECT_EQ(Contar(detalles, QStringLiteral("IdPago = ? AND IdFactura = ? AND %1").arg(flag), {a, nota}), 1);
        EXPECT_EQ(Uno(QStringLiteral("SELECT Concepto FROM %1 WHERE IdPago = ?").arg(detalles), {a}).Texto(),
                  QStringLiteral("ABONO CON NOTA DÉBITO # N'%1").arg(parte));
        diálogos_->Limpiar();
        EXPECT_FALSE(f->AgregarNotaOtra(0));  // the same note twice
        EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("Este documento ya tiene una línea de esa deuda.")));

        // Typed above the balance: refused, nothing posted.
        Teclear(*f, 0, k.columnaValor, k.columna, "1200");
        f->Operación(1);
        EXPECT_FALSE(f->Cerrada());
        EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("La nota N'%1 se descuenta por más de su saldo.").arg(parte)));
        EXPECT_EQ(Contar(QStringLiteral("AsientosContables"), QStringLiteral("TipoDocumento = ? AND IdRegistro = ?"),
                         {tipo, a}),
                  0);
        // Typed lower: the note keeps the rest.
        Teclear(*f, 0, k.columnaValor, k.columna, "600");
        f->Operación(1);
        ASSERT_TRUE(f->Cerrada()) << (diálogos_->mensajes.empty() ? std::string()
                                                                 : diálogos_->mensajes.back().texto.toStdString());
        EXPECT_EQ(SaldoNota(deCliente, nota, "Pagos"), D("600"));
        EXPECT_EQ(SaldoNota(deCliente, nota), total - D("600"));
        bool cuadra = false;
        const QStringList asiento = LíneasAsiento(tipo, a, &cuadra);
        EXPECT_TRUE(cuadra) << asiento.join(u',').toStdString();
        EXPECT_TRUE(asiento.contains(QStringLiteral("%1 %2").arg(QString::fromLatin1(k.recibo ? "220505 C" : "130505 D"), D("600").Texto())))
            << asiento.join(u',').toStdString();

        // A second workstation takes 300: the next document sees what is left.
        OtraEstaciónToma(k.recibo, nota, D("300"));
        const Decimal resto = total - D("900");
        const long long b = k.recibo ? NuevoRecibo() : NuevoEgreso();
        std::unique_ptr<EditorPago> g(k.recibo ? static_cast<EditorPago*>(new SubRecibo) : new SubEgreso);
        g->Abrir(QString::number(b), 1, 0);
        g->Txt[CajaParte(k.recibo)]->LlenarDatos(Valor(parte), 0, 1);
        ASSERT_TRUE(g->RevisarNotas(false));
        EXPECT_EQ(g->MsNotasOtras->Registros()->ValorEn(0, g->MsNotasOtras->Registros()->ÍndiceCampo(QStringLiteral("Saldo")))
                      .Decimal(),
                  resto);
        // ... and takes the rest before this one's double click: refused, nothing written.
        OtraEstaciónToma(k.recibo, nota, resto);
        diálogos_->Limpiar();
        EXPECT_FALSE(g->AgregarNotaOtra(0));
        EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("La nota ya no tiene saldo.")));
        EXPECT_EQ(Contar(detalles, QStringLiteral("IdPago = ?"), {b}), 0);
        EXPECT_EQ(SaldoNota(deCliente, nota), Decimal());
        EXPECT_FALSE(g->RevisarNotas(false));
        g->Operación(0);
    }
}

// A receipt that applies a customer note and collects a supplier note with the
// same number: each view counts only the line of its own kind, and the
// customer note is still capped at the receipt's total.
TEST_P(TesoreríaNotas, NotasDeAmbosLadosConElMismoNúmero) {
    Factura("300");
    const long long nota = 900;
    Nota(true, 5, nota);
    Nota(false, 5, nota);
    const Decimal total = SaldoNota(true, nota, "Total");
    const long long id = NuevoRecibo();
    SubRecibo f;
    f.Abrir(QString::number(id), 1, 0);
    f.Txt[SubRecibo::kCliente]->LlenarDatos(Valor(5), 0, 1);
    f.LlenarDeudas();
    ASSERT_TRUE(f.AgregarDeuda(0));
    ASSERT_TRUE(f.RevisarNotas(false));
    ASSERT_EQ(f.MsNotas->CantidadRegistros(), 1);
    ASSERT_EQ(f.MsNotasOtras->CantidadRegistros(), 1);
    ASSERT_TRUE(f.AgregarNota(0));       // capped at the 300 of the invoice
    ASSERT_TRUE(f.AgregarNotaOtra(0));   // the supplier's note whole
    EXPECT_EQ(f.Totales().back(), total);
    f.Operación(1);
    ASSERT_TRUE(f.Cerrada()) << (diálogos_->mensajes.empty() ? std::string() : diálogos_->mensajes.back().texto.toStdString());
    EXPECT_EQ(SaldoNota(true, nota, "Pagos"), D("300"));
    EXPECT_EQ(SaldoNota(false, nota, "Pagos"), total);
    EXPECT_EQ(SaldoNota(false, nota), Decimal());
    bool cuadra = false;
    const QStringList asiento = LíneasAsiento(3, id, &cuadra);
    EXPECT_TRUE(cuadra) << asiento.join(u',').toStdString();
}

// A document whose party is changed after it took a debt and a note of the
// other side: each line is posted under the party of what it settles (the
// invoice's customer, the purchase's supplier, the note's party), the money
// under the document's own party.
TEST_P(TesoreríaNotas, CadaLíneaSeAsientaALaParteDeLoQueSalda) {
    c_->Ejecutar(QStringLiteral("INSERT INTO Contactos (IdContacto, Empresa, DocNúmero) VALUES (9, 'Otro tercero', '900900')"));
    c_->Ejecutar(QStringLiteral("INSERT INTO Clientes (IdCliente) VALUES (9)"));
    c_->Ejecutar(QStringLiteral("INSERT INTO Proveedores (IdProveedor) VALUES (9)"));
    for (bool recibo : {true, false}) {
        SCOPED_TRACE(recibo ? "recibo" : "egreso");
        const long long parte = recibo ? 5 : 8;
        recibo ? Factura("1000") : Compra("1000");
        Nota(!recibo, parte);
        const Decimal nota = SaldoNota(!recibo, Uno(QStringLiteral("SELECT MAX(IdNota) FROM %1")
                                                        .arg(recibo ? QStringLiteral("NotasCrédito") : QStringLiteral("NotasDebito")))
                                                    .Entero());
        const long long id = recibo ? NuevoRecibo() : NuevoEgreso();
        std::unique_ptr<EditorPago> f(recibo ? static_cast<EditorPago*>(new SubRecibo) : new SubEgreso);
        f->Abrir(QString::number(id), 1, 0);
        f->Txt[CajaParte(recibo)]->LlenarDatos(Valor(parte), 0, 1);
        f->LlenarDeudas();
        ASSERT_TRUE(f->AgregarDeuda(0));
        ASSERT_TRUE(f->RevisarNotas(false));
        ASSERT_TRUE(f->AgregarNotaOtra(0));
        // The party changed before saving: the lines stay.
        f->Txt[CajaParte(recibo)]->LlenarDatos(Valor(9), 0, 1);
        f->Operación(1);
        ASSERT_TRUE(f->Cerrada()) << (diálogos_->mensajes.empty() ? std::string()
                                                                  : diálogos_->mensajes.back().texto.toStdString());
        QStringList líneas;
        for (plataforma::Registros r = c_->Consultar(
                 QStringLiteral("SELECT d.IdPuc, d.IdContacto, SUM(d.Débito) - SUM(d.Crédito) FROM AsientosContablesDetalles d "
                                "JOIN AsientosContables a ON a.Id = d.Id WHERE a.TipoDocumento = ? AND a.IdRegistro = ? "
                                "GROUP BY d.IdPuc, d.IdContacto ORDER BY d.IdPuc"),
                 {recibo ? 3 : 4, id});
             !r.Fin(); r.MoverSiguiente())
            líneas << QStringLiteral("%1 %2 %3").arg(r.Campo(0).TextoInvariante(), r.Campo(1).TextoInvariante(),
                                                     r.Campo(2).Decimal().Texto());
        const QString total = (D("1000") + nota).Texto();
        EXPECT_EQ(líneas, recibo ? (QStringList{QStringLiteral("110505 9 ") + total, QStringLiteral("130505 5 -1000"),
                                                QStringLiteral("220505 5 -") + nota.Texto()})
                                 : (QStringList{QStringLiteral("110505 9 -") + total, QStringLiteral("130505 8 ") + nota.Texto(),
                                                QStringLiteral("220505 8 1000")}));
        CasoSiguiente();
    }
}

// The notes panels as a bookkeeper sees them: the voucher's customer notes and
// the receipt's supplier notes in front, their links apart and readable.
TEST_P(TesoreríaNotas, PanelesDeNotas) {
    Nota(true, 8);
    Nota(false, 8);
    Nota(false, 5);
    for (bool recibo : {false, true}) {
        SCOPED_TRACE(recibo);
        const long long id = recibo ? NuevoRecibo() : NuevoEgreso();
        std::unique_ptr<EditorPago> f(recibo ? static_cast<EditorPago*>(new SubRecibo) : new SubEgreso);
        f->Abrir(QString::number(id), 1, 0);
        f->Txt[CajaParte(recibo)]->LlenarDatos(Valor(recibo ? 5 : 8), 0, 1);
        f->Operación(4);
        ASSERT_FALSE(f->Fondo1->isHidden());
        f->Xln[1]->click();
        ASSERT_FALSE(f->MsNotasOtras->isHidden());
        ASSERT_TRUE(f->MsNotas->isHidden());
        ASSERT_EQ(f->MsNotasOtras->CantidadRegistros(), 1);
        Foto(*f, QStringLiteral("tesoreria_%1_notas_otras_%2.png")
                     .arg(QString::fromLatin1(recibo ? "recibo" : "egreso"), QString::fromLatin1(pruebas::NombreMotor(GetParam()))));
        // The two links side by side, each wide enough for its caption.
        EXPECT_FALSE(f->Xln[0]->geometry().intersects(f->Xln[1]->geometry()));
        for (QPushButton* x : f->Xln)
            EXPECT_GE(x->width(), x->fontMetrics().horizontalAdvance(x->text())) << x->text().toStdString();
        f->Xln[0]->click();
        EXPECT_FALSE(f->MsNotas->isHidden());
        EXPECT_TRUE(f->MsNotasOtras->isHidden());
        f->Operación(0);
    }
}

// A note line (or the line of the debt it pays) of a saved document deleted
// and added again in the same opening: meanwhile the note (the debt) is
// offered, and taken, for what the last save took of it (as if that line were
// gone), while another workstation still reads the last save: the note's
// balance, the debt the document pays, the debts equal to the ledger. Saved,
// the document is the one saved before and its entry the same, amount by
// amount; left, it is its last save again.
TEST_P(TesoreríaNotas, NotaBorradaYAgregadaDeNuevoEnLaMismaApertura) {
    enum class Fin { Graba, Sale };
    struct Caso {
        const char* nombre;
        bool recibo, deCliente;
        Fin fin;
        bool deuda = false;  // the debt's line is the one deleted and added again
    };
    const Caso casos[] = {
        {"egreso, nota del proveedor, grabado", false, false, Fin::Graba},
        {"egreso, nota del proveedor, descartado", false, false, Fin::Sale},
        {"egreso, nota de cliente, grabado", false, true, Fin::Graba},
        {"recibo, nota del cliente, grabado", true, true, Fin::Graba},
        {"recibo, nota del cliente, descartado", true, true, Fin::Sale},
        {"recibo, nota de proveedor, grabado", true, false, Fin::Graba},
        {"recibo, la factura, grabado", true, false, Fin::Graba, true},
        {"recibo, la factura, descartado", true, false, Fin::Sale, true},
        {"egreso, la compra, grabado", false, true, Fin::Graba, true},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        auto b = pruebas_contabilidad::OtraConexión(*c_);
        const long long parte = k.recibo ? 5 : 8;
        const int tipo = k.recibo ? 3 : 4;
        const QString detalles = k.recibo ? QStringLiteral("Reciboscajadetalle") : QStringLiteral("EgresosDetalles");
        // What the document pays (with a withholding) and the note with VAT.
        const long long deuda = k.recibo ? Factura("5000", "200") : Compra("5000", "200");
        const long long nota = Nota(k.deCliente, parte);
        const bool propia = k.deCliente == k.recibo;
        auto lista = [&](EditorPago& f) { return propia ? f.MsNotas : f.MsNotasOtras; };
        auto agregarNota = [&](EditorPago& f) { return propia ? f.AgregarNota(0) : f.AgregarNotaOtra(0); };
        auto mensaje = [&] { return diálogos_->mensajes.empty() ? std::string() : diálogos_->mensajes.back().texto.toStdString(); };

        // The document saved through its editor: the debt and the note.
        const long long pago = k.recibo ? NuevoRecibo() : NuevoEgreso();
        {
            std::unique_ptr<EditorPago> f(k.recibo ? static_cast<EditorPago*>(new SubRecibo) : new SubEgreso);
            f->Abrir(QString::number(pago), 1, 0);
            f->Txt[CajaParte(k.recibo)]->LlenarDatos(Valor(parte), 0, 1);
            f->LlenarDeudas();
            ASSERT_EQ(f->MSCuentaPendientes->CantidadRegistros(), k.recibo && propia ? 2 : 1);
            ASSERT_TRUE(f->AgregarDeuda(0)) << mensaje();
            ASSERT_TRUE(f->RevisarNotas(false));
            ASSERT_TRUE(agregarNota(*f)) << mensaje();
            f->Operación(1);
            ASSERT_TRUE(f->Cerrada()) << mensaje();
        }
        const QString vista = k.deCliente ? QStringLiteral("NotasDebitoConsulta") : QStringLiteral("NotasCréditoConsulta");
        auto leerB = [&] {
            std::vector<Decimal> v;
            for (const char* columna : {"Saldo", "Pagos", "Total"}) {
                plataforma::Registros r =
                    b->Consultar(QStringLiteral("SELECT %1 FROM %2 WHERE IdNota = ?").arg(QLatin1String(columna), vista), {nota});
                v.push_back(r.Fin() ? Decimal(-1) : r.Campo(0).Decimal());
            }
            plataforma::Registros r = b->Consultar(
                k.recibo ? QStringLiteral("SELECT Debe FROM CuentasXCobrar WHERE IdFactura = ?")
                         : QStringLiteral("SELECT Debe FROM CuentasXPagar WHERE IdCompra = ?"),
                {deuda});
            v.push_back(r.Fin() ? Decimal(-1) : r.Campo(0).Decimal());
            return v;
        };
        auto líneas = [&](bool conNúmero) {
            QStringList l;
            for (plataforma::Registros r = c_->Consultar(
                     QStringLiteral("SELECT Número, IdFactura, Debe, Valor, Retención, Descuento, PUC, Concepto FROM %1 "
                                    "WHERE IdPago = ? ORDER BY Número")
                         .arg(detalles),
                     {pago});
                 !r.Fin(); r.MoverSiguiente()) {
                QStringList campos;
                for (int i = conNúmero ? 0 : 1; i < r.CantidadCampos(); ++i) campos << r.Campo(i).TextoInvariante();
                l << campos.join(u'|');
            }
            if (!conNúmero) l.sort();
            return l;
        };
        const std::vector<Decimal> grabado = leerB();
        ASSERT_EQ(grabado[0], Decimal()) << "the note is taken whole";
        const Decimal tomado = grabado[2];
        ASSERT_GT(tomado, Decimal(1000));  // its VAT counted
        const QStringList líneasGrabadas = líneas(true);
        ASSERT_EQ(líneasGrabadas.size(), 2);
        bool cuadra = false;
        const QStringList asiento = LíneasAsiento(tipo, pago, &cuadra);
        ASSERT_TRUE(cuadra) << asiento.join(u',').toStdString();
        ASSERT_DEUDAS_IGUAL_AL_LIBRO(*b);

        // What the last save paid of the debt.
        const Decimal pagado = Cifra(QStringLiteral("SELECT Valor + COALESCE(Retención, 0) + COALESCE(Descuento, 0) FROM %1 "
                                                    "WHERE IdPago = ? AND IdFactura = ? AND Concepto LIKE 'Pago factura%'")
                                         .arg(detalles),
                                     {pago, deuda});
        ASSERT_GT(pagado, Decimal());

        // A reopens it, deletes the note's (the debt's) line and adds it again.
        std::unique_ptr<EditorPago> g(k.recibo ? static_cast<EditorPago*>(new SubRecibo) : new SubEgreso);
        g->Abrir(QString::number(pago), 0, 0);
        ASSERT_FALSE(g->SoloLectura());
        ASSERT_EQ(g->MS->CantidadRegistros(), 2);
        ASSERT_TRUE(g->MS->RefrescarFila(k.deuda ? 0 : 1, 0));
        diálogos_->respuestas.push_back(plataforma::Sí);
        g->Operación(3);
        ASSERT_EQ(g->MS->CantidadRegistros(), 1);
        EXPECT_EQ(leerB(), grabado) << "B reads the last save";
        diálogos_->Limpiar();
        if (k.deuda) {
            g->LlenarDeudas();
            const telarin::FilasEditables* r = g->MSCuentaPendientes->Registros();
            ASSERT_TRUE(r);
            const int columna = r->ÍndiceCampo(k.recibo ? QStringLiteral("IdFactura") : QStringLiteral("IdCompra"));
            int fila = -1;
            for (int i = 0; i < g->MSCuentaPendientes->CantidadRegistros(); ++i)
                if (r->ValorEn(i, columna).Entero() == deuda) fila = i;
            ASSERT_GE(fila, 0) << "the debt is offered again";
            EXPECT_EQ(r->ValorEn(fila, r->ÍndiceCampo(k.recibo ? QStringLiteral("Debe") : QStringLiteral("DebeBruto"))).Decimal(),
                      pagado)
                << "for what the last save paid of it";
            ASSERT_TRUE(g->AgregarDeuda(fila)) << mensaje();
        } else {
            ASSERT_TRUE(g->RevisarNotas(false));
            ASSERT_EQ(lista(*g)->CantidadRegistros(), 1);
            EXPECT_EQ(lista(*g)->Registros()->ValorEn(0, lista(*g)->Registros()->ÍndiceCampo(QStringLiteral("Saldo"))).Decimal(),
                      tomado)
                << "offered for what the last save took of it";
            if (k.recibo && propia) {
                g->LlenarDeudas();
                EXPECT_EQ(g->MSCuentaPendientes->CantidadRegistros(), 1) << "the pending list offers the note too";
            }
            ASSERT_TRUE(agregarNota(*g)) << mensaje();
        }
        EXPECT_FALSE(diálogos_->Mostró(QStringLiteral("ya no tiene saldo")));
        EXPECT_EQ(líneas(false).join(u'\n').toStdString(), [&] {
            QStringList l;
            for (const QString& x : líneasGrabadas) l << x.section(u'|', 1);
            l.sort();
            return l.join(u'\n').toStdString();
        }()) << "the same amounts as the last save";
        EXPECT_EQ(leerB(), grabado) << "B reads the last save";
        EXPECT_DEUDAS_IGUAL_AL_LIBRO(*b);
        // Taken once: a second line of it, from the list as it was, is refused.
        diálogos_->Limpiar();
        if (!k.deuda) {
            EXPECT_FALSE(agregarNota(*g));
            EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("Este documento ya tiene una línea de esa deuda.")));
        }
        diálogos_->Limpiar();

        switch (k.fin) {
        case Fin::Graba: {
            g->Operación(1);
            ASSERT_TRUE(g->Cerrada()) << mensaje();
            EXPECT_EQ(leerB(), grabado);
            bool cuadraOtra = false;
            const QStringList otra = LíneasAsiento(tipo, pago, &cuadraOtra);
            EXPECT_TRUE(cuadraOtra);
            EXPECT_EQ(otra, asiento) << otra.join(u',').toStdString();
            // Each amount of the entry is a line's: the note's own account
            // takes what its line took of it.
            const Decimal valorNota = Cifra(
                QStringLiteral("SELECT Valor FROM %1 WHERE IdPago = ? AND IdFactura = ? AND Concepto LIKE 'ABONO CON NOTA%'")
                    .arg(detalles),
                {pago, nota});
            const Decimal valorAbs = valorNota < Decimal() ? Decimal() - valorNota : valorNota;
            EXPECT_EQ(valorAbs, tomado);
            const QString pucNota = k.deCliente ? QStringLiteral("130505") : QStringLiteral("220505");
            EXPECT_TRUE(otra.contains(QStringLiteral("%1 D %2").arg(pucNota, valorAbs.Texto())) ||
                        otra.contains(QStringLiteral("%1 C %2").arg(pucNota, valorAbs.Texto())))
                << otra.join(u',').toStdString();
            break;
        }
        case Fin::Sale:
            diálogos_->respuestas = {plataforma::No, plataforma::Sí};
            g->Operación(0);
            ASSERT_TRUE(g->Cerrada()) << mensaje();
            EXPECT_EQ(líneas(true).join(u'\n').toStdString(), líneasGrabadas.join(u'\n').toStdString())
                << "the last save, its own line put back";
            EXPECT_EQ(leerB(), grabado);
            EXPECT_EQ(LíneasAsiento(tipo, pago), asiento);
            break;
        }
        g.reset();
        EXPECT_EQ(Contar(QStringLiteral("DiarioEdicion")), 0);
        EXPECT_EQ(Contar(QStringLiteral("EdicionesGrabadas")), 0);
        EXPECT_DEUDAS_IGUAL_AL_LIBRO(*b);
        b.reset();
        CasoSiguiente();
    }
}

}  // namespace

DOCUMENTOS_EN_AMBOS_MOTORES(TesoreríaNotas);
