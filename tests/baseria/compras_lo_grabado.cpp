// The supplier side of "what an opening has typed and not saved is nobody
// else's truth", on both engines: workstation A types in a saved purchase,
// voucher or supplier note (each line written at once); nothing else writes
// or posts that document as if the typing were saved, and the debts equal
// the ledger at every step.
#include "impresion_grabada.h"
#include "tesoreria_datos.h"

#include "basedatos/actualizaciones_deudas.h"
#include "basedatos/documentos/tablas_edicion.h"
#include "basedatos/documentos/valor_grabado.h"
#include "basedatos/tesoreria/borradores.h"
#include "baseria/compras/sub_compra_basica.h"
#include "baseria/documentos/sub_asientos_contables_modificar.h"
#include "baseria/editores/diario_edicion.h"
#include "baseria/editores/marco_documento.h"
#include "baseria/notas/sub_notas_proveedores.h"
#include "baseria/tesoreria/sub_recibo.h"

#include <QTest>

#include <functional>
#include <memory>

namespace {

using baseria::editores::MarcoDocumento;
using plataforma::Decimal;
using plataforma::Valor;
using pruebas_tesoreria::D;

class LoGrabadoProveedor : public pruebas_tesoreria::BaseTesorería {
protected:
    void SetUp() override {
        BaseTesorería::SetUp();
        if (!c_) return;
        comun::VariablesBaseria().UsuarioNombre = QStringLiteral("ANA");
        b_ = pruebas_contabilidad::OtraConexión(*c_);
    }
    void TearDown() override {
        b_.reset();
        BaseTesorería::TearDown();
    }

    // A purchase from supplier 8 invoiced with VAT: 3 × 20,000 at 19 % VAT and
    // 2 × 15,000 at 8 % consumption tax, a 4 % discount on the second line, and
    // a withholding row of 2.5 % of the base; its totals and entry as its save
    // writes them.
    long long CompraConImpuestos() {
        const long long id =
            c_->InsertarDevolviendoId(QStringLiteral("INSERT INTO Compras (Numeración, CódigoCompra, NúmeroFactura, IdEmpresa, "
                                                     "IdProveedor, FacturarIVA, IdUsuario, FechaCompra) "
                                                     "VALUES ('OC0100000091', '91', 'FP-91', 1, 8, 1, 7, ?)"),
                                      {QDate(2026, 11, 3)}, QStringLiteral("IdCompra"))
                .Entero();
        c_->Ejecutar(QStringLiteral("INSERT INTO ComprasDetalles (IdCompra, IdUsuario, Cantidad, PrecioUnidad, IvaPorcentaje, "
                                    "ICO, Descuento) VALUES (?, 7, 3, 20000, 0.19, 0, 0), (?, 7, 2, 15000, 0, 0.08, 0.04)"),
                     {id, id});
        c_->Ejecutar(QStringLiteral("INSERT INTO RetencionesDocumentos (IdCompra, IdUsuario, IdConcepto, BaseCobro, Porcentaje) "
                                    "VALUES (?, 7, 1, 0, 0.025)"),
                     {id});
        basedatos::RecalcularRetencionesCompra(*c_, id);
        basedatos::GrabarTotalesCompra(*c_, id, basedatos::RetenciónÚnicaGuardada(*c_, id, false));
        Contabilizar(2, id);
        return id;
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
    QStringList Cantidades(long long compra) {
        QStringList r;
        for (plataforma::Registros f = c_->Consultar(
                 QStringLiteral("SELECT Cantidad FROM ComprasDetalles WHERE IdCompra = ? ORDER BY Número"), {compra});
             !f.Fin(); f.MoverSiguiente())
            r << f.Campo(0).Decimal().Texto();
        return r;
    }

    // A workstation: what it runs uses its own connection as the shared one.
    template <class Fn>
    static auto En(const std::shared_ptr<plataforma::Conexión>& c, Fn&& fn) {
        const auto antes = comun::ConexiónCompartida();
        comun::FijarConexiónCompartida(c);
        struct Volver {
            std::shared_ptr<plataforma::Conexión> c;
            ~Volver() { comun::FijarConexiónCompartida(c); }
        } volver{antes};
        return fn();
    }

    // A supplier note naming no purchase: 2 × 9,000 at 19 % VAT and 1 × 6,000
    // at 8 % consumption tax, with a withholding of 300; posted as saved.
    long long NotaConImpuestos() {
        const long long id = c_->InsertarDevolviendoId(
                                   QStringLiteral("INSERT INTO NotasCrédito (Numeración, CódigoNota, DocumentoProveedor, "
                                                  "IdEmpresa, IdProveedor, PUC_Debito, IdUsuario, FacturarIva, Fecha, "
                                                  "ValorRetención) VALUES ('NC0100000031', '31', 'DV-31', 1, 8, '220505', "
                                                  "7, 1, ?, 300)"),
                                   {QDate(2026, 11, 10)}, QStringLiteral("IdNota"))
                                   .Entero();
        c_->Ejecutar(QStringLiteral("INSERT INTO NotasCréditoDetalles (IdNota, IdUsuario, Cantidad, PrecioUnidad, IvaPorcentaje, "
                                    "ICO_Porcentaje) VALUES (?, 7, 2, 9000, 0.19, 0), (?, 7, 1, 6000, 0, 0.08)"),
                     {id, id});
        Contabilizar(7, id);
        return id;
    }

    // A voucher saved by its editor, from CAJA GENERAL today, paying in full
    // each purchase of `compras`; the first line also takes a withholding of
    // 1,200 and a discount of 800 out of the money paid.
    long long EgresoGrabado(const std::vector<long long>& compras) {
        const long long pago = NuevoEgreso();
        EXPECT_GT(pago, 0);
        basedatos::MarcarBorrador(*c_, QStringLiteral("Egresos"), QStringLiteral("IdPago"), pago);
        baseria::tesoreria::SubEgreso f;
        f.Abrir(QString::number(pago), 1, 0);
        f.Txt[baseria::tesoreria::SubEgreso::kProveedor]->LlenarDatos(Valor(8), 0, 1);
        f.LlenarDeudas();
        for (long long compra : compras) {
            const int fila = FilaPendiente(f, compra);
            EXPECT_GE(fila, 0);
            EXPECT_TRUE(f.AgregarDeuda(fila)) << ÚltimoMensaje().toStdString();
        }
        Teclear(f, 0, "Retención", Columna(f, "Retención"), "1200");
        Teclear(f, 0, "Descuento", Columna(f, "Descuento"), "800");
        f.Operación(1);
        EXPECT_TRUE(f.Cerrada()) << ÚltimoMensaje().toStdString();
        return pago;
    }

    // The row of a voucher's pending list that offers purchase `compra`; -1 when none.
    static int FilaPendiente(baseria::tesoreria::EditorPago& f, long long compra) {
        const telarin::FilasEditables* r = f.MSCuentaPendientes->Registros();
        const int i = r ? r->ÍndiceCampo(QStringLiteral("IdCompra")) : -1;
        for (int fila = 0; i >= 0 && fila < f.MSCuentaPendientes->CantidadRegistros(); ++fila)
            if (r->ValorEn(fila, i).Entero() == compra) return fila;
        return -1;
    }
    // What the voucher's pending list shows, one "purchase: owed" a row.
    static QStringList Pendientes(baseria::tesoreria::EditorPago& f) {
        f.LlenarDeudas();
        QStringList filas;
        const telarin::FilasEditables* r = f.MSCuentaPendientes->Registros();
        if (!r) return filas;
        const int compra = r->ÍndiceCampo(QStringLiteral("IdCompra")), debe = r->ÍndiceCampo(QStringLiteral("Debe"));
        for (int fila = 0; fila < f.MSCuentaPendientes->CantidadRegistros(); ++fila)
            filas << QStringLiteral("%1: %2").arg(r->ValorEn(fila, compra).TextoInvariante(),
                                                  r->ValorEn(fila, debe).Decimal().Texto());
        return filas;
    }

    std::shared_ptr<plataforma::Conexión> b_;
};

// The journal entry editor's "post again" on a purchase another opening is
// typing in is refused with the line naming who edits it, and the entry stays
// the one of its last save; once that editor leaves without saving, the
// purchase is its last save again and "post again" writes that same entry.
TEST_P(LoGrabadoProveedor, RecontabilizarDesdeElAsientoNoTomaLoTecleado) {
    const long long compra = CompraConImpuestos();
    const QStringList asientoGrabado = LíneasAsiento(2, compra);
    const QStringList cantidadesGrabadas = Cantidades(compra);
    ASSERT_FALSE(asientoGrabado.isEmpty());
    const long long asiento =
        Uno(QStringLiteral("SELECT Id FROM AsientosContables WHERE TipoDocumento = 2 AND IdRegistro = ?"), {compra}).Entero();

    baseria::compras::SubCompra_Basica editor;
    editor.Abrir(QString::number(compra), 0, 0);
    ASSERT_FALSE(editor.SoloLectura());
    const int cantidad = Columna(editor, "Cantidad");
    ASSERT_GE(cantidad, 0);
    Teclear(editor, 0, "Cantidad", cantidad, "4");
    ASSERT_NE(Cantidades(compra), cantidadesGrabadas);

    baseria::SubAsientosContables_Modificar asientos;
    asientos.AbrirModificar(QString::number(asiento));
    diálogos_->Limpiar();
    asientos.Operación(4);
    EXPECT_TRUE(ÚltimoMensaje().contains(QStringLiteral("La compra está en edición por ANA"))) << ÚltimoMensaje().toStdString();
    EXPECT_FALSE(asientos.Cerrada());
    EXPECT_EQ(LíneasAsiento(2, compra), asientoGrabado);

    diálogos_->respuestas = {plataforma::No, plataforma::Sí};
    editor.Operación(0);
    ASSERT_TRUE(editor.Cerrada()) << ÚltimoMensaje().toStdString();
    EXPECT_EQ(Cantidades(compra), cantidadesGrabadas);

    diálogos_->Limpiar();
    asientos.Operación(4);
    EXPECT_TRUE(diálogos_->mensajes.empty()) << ÚltimoMensaje().toStdString();
    EXPECT_EQ(LíneasAsiento(2, compra), asientoGrabado);
    EXPECT_EQ(Cantidades(compra), cantidadesGrabadas);
    diálogos_->respuestas = {plataforma::No};
    asientos.Operación(0);
    EXPECT_DEUDAS_IGUAL_AL_LIBRO(*b_);
}

// A saved purchase, voucher or supplier note reopened on workstation A and
// typed in (a quantity or amount changed, a line added, a line deleted, each
// written at once): after every keystroke workstation B reads, on its own
// connection, every purchase's debt, the voucher's pending list (a voucher
// editor of its own), the notes' list and the cash day's money out as the
// last save left them, and the debts equal the ledger. Then A saves (B reads
// the new figures), leaves (the last save's), or dies (the last save's, before
// and after the next sweep).
TEST_P(LoGrabadoProveedor, LoTecleadoNoCuentaHastaGrabarlo) {
    enum class Documento { Compra, Egreso, Nota };
    enum class Final { Graba, Sale, Muere };
    struct Caso {
        const char* nombre;
        Documento documento;
        Final final;
    };
    const Caso casos[] = {
        {"compra grabada", Documento::Compra, Final::Graba}, {"compra dejada", Documento::Compra, Final::Sale},
        {"compra de una estación muerta", Documento::Compra, Final::Muere},
        {"egreso grabado", Documento::Egreso, Final::Graba}, {"egreso dejado", Documento::Egreso, Final::Sale},
        {"egreso de una estación muerta", Documento::Egreso, Final::Muere},
        {"nota grabada", Documento::Nota, Final::Graba},     {"nota dejada", Documento::Nota, Final::Sale},
        {"nota de una estación muerta", Documento::Nota, Final::Muere},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        // Today's cash day of CAJA GENERAL, which counts the vouchers paid out of it.
        c_->Ejecutar(QStringLiteral("DELETE FROM CierreDiarioCaja"));
        c_->Ejecutar(QStringLiteral("INSERT INTO CierreDiarioCaja (IdCierre, Fecha, IdUsuario, IdCuenta, IdEstado, "
                                    "SaldoInicial) VALUES (1, ?, 7, 1, 0, 100000)"),
                     {QDate::currentDate()});
        const long long compra = CompraConImpuestos();
        const long long segunda = Compra("50000", "1250", "FP-2");
        const long long tercera = Compra("30000", "0", "FP-3");
        const long long nota = NotaConImpuestos();
        // The voucher pays the two other purchases: a purchase a voucher pays
        // is settled and opens only to read.
        const long long egreso = EgresoGrabado({segunda, tercera});

        // Workstation B: the lists and figures it reads, and a voucher of its own.
        const long long pagoB = NuevoEgreso();
        basedatos::MarcarBorrador(*c_, QStringLiteral("Egresos"), QStringLiteral("IdPago"), pagoB);
        auto egresoB = En(b_, [&] {
            auto f = std::make_unique<baseria::tesoreria::SubEgreso>();
            f->Abrir(QString::number(pagoB), 1, 0);
            f->Txt[baseria::tesoreria::SubEgreso::kProveedor]->LlenarDatos(Valor(8), 0, 1);
            return f;
        });
        const auto leerB = [&] {
            QStringList l;
            for (plataforma::Registros r = b_->Consultar(
                     QStringLiteral("SELECT IdCompra, CompraNeta, NotasCompra, Pagado, DebeBruto, Debe FROM CuentasXPagar "
                                    "WHERE IdProveedor = 8 ORDER BY IdCompra"));
                 !r.Fin(); r.MoverSiguiente())
                l << QStringLiteral("compra %1: %2 %3 %4 %5 %6")
                         .arg(r.Campo(0).TextoInvariante(), r.Campo(1).Decimal().Texto(), r.Campo(2).Decimal().Texto(),
                              r.Campo(3).Decimal().Texto(), r.Campo(4).Decimal().Texto(), r.Campo(5).Decimal().Texto());
            for (plataforma::Registros r = b_->Consultar(
                     QStringLiteral("SELECT IdNota, SubTotal, ValorIva, ValorICO, ValorRetención, Neto, Pagos, Saldo FROM "
                                    "NotasCréditoConsulta WHERE IdProveedor = 8 ORDER BY IdNota"));
                 !r.Fin(); r.MoverSiguiente()) {
                QString fila = QStringLiteral("nota %1:").arg(r.Campo(0).TextoInvariante());
                for (int i = 1; i < 8; ++i) fila += u' ' + r.Campo(i).Decimal().Texto();
                l << fila;
            }
            for (const char* sql : {"SELECT EgresosOficina FROM CierreDiarioPuntoVenta WHERE IdCierre = 1",
                                    "SELECT SUM(Valor) FROM CierreCajaOficinaPendiente WHERE IdCierre = 1 AND Clase = 1",
                                    "SELECT SUM(Salidas) FROM MovimientoCierreCaja"}) {
                plataforma::Registros r = b_->Consultar(QString::fromUtf8(sql));
                l << QStringLiteral("%1: %2").arg(QString::fromUtf8(sql),
                                                  r.Fin() || r.Campo(0).EsNulo() ? QStringLiteral("-") : r.Campo(0).Decimal().Texto());
            }
            l << En(b_, [&] { return Pendientes(*egresoB); });
            return l.join(u'\n').toStdString();
        };
        const std::string antes = leerB();
        EXPECT_DEUDAS_IGUAL_AL_LIBRO(*b_);

        // Workstation A, on its own connection, opens the saved document.
        auto a = pruebas_contabilidad::OtraConexión(*c_);
        std::unique_ptr<MarcoDocumento> editor = En(a, [&]() -> std::unique_ptr<MarcoDocumento> {
            std::unique_ptr<MarcoDocumento> f;
            QString id;
            switch (k.documento) {
            case Documento::Compra: f = std::make_unique<baseria::compras::SubCompra_Basica>(); id = QString::number(compra); break;
            case Documento::Egreso: f = std::make_unique<baseria::tesoreria::SubEgreso>(); id = QString::number(egreso); break;
            case Documento::Nota: f = std::make_unique<baseria::notas::SubNotasProveedores>(); id = QString::number(nota); break;
            }
            f->Abrir(id, 0, 0);
            return f;
        });
        ASSERT_FALSE(editor->SoloLectura()) << editor->EnEdiciónAjena().toStdString();
        const auto paso = [&](const char* qué, const std::function<void()>& teclear) {
            SCOPED_TRACE(qué);
            En(a, teclear);
            EXPECT_EQ(leerB(), antes);
            // Nothing is out of step with its entry: the document is its last save.
            QStringList desfasados;
            for (const basedatos::DocumentoDesfasado& d : basedatos::DocumentosDesfasados(*b_))
                desfasados << basedatos::DescribirDesfasado(d);
            EXPECT_TRUE(desfasados.isEmpty()) << desfasados.join(u'\n').toStdString();
            EXPECT_DEUDAS_IGUAL_AL_LIBRO(*b_);
        };
        // A new line of the purchase or the note, as its grid writes it.
        const auto líneaNueva = [&](const char* cantidad, const char* precio, const char* iva) {
            editor->NuevaLínea();
            ASSERT_TRUE(editor->MS->RefrescarFila(editor->MS->CantidadRegistros() - 1, 0));
            editor->MS->Save_Fields(QStringLiteral("Cantidad"), Valor(D(cantidad)));
            editor->MS->Save_Fields(QStringLiteral("PrecioUnidad"), Valor(D(precio)));
            editor->MS->Save_Fields(QStringLiteral("IvaPorcentaje"), Valor(D(iva)));
            ASSERT_TRUE(editor->MS->GrabarRegistros());
        };
        const auto borrarLínea = [&](int fila) {
            ASSERT_TRUE(editor->MS->RefrescarFila(fila, 0));
            diálogos_->respuestas = {plataforma::Sí};
            editor->BorrarLínea();
        };
        const std::vector<QString> tablasLíneas = {QStringLiteral("ComprasDetalles"), QStringLiteral("EgresosDetalles"),
                                                   QStringLiteral("NotasCréditoDetalles")};
        const QString& tablaLíneas = tablasLíneas[std::size_t(k.documento)];
        const QString columnaDocumento = k.documento == Documento::Compra ? QStringLiteral("IdCompra")
                                         : k.documento == Documento::Egreso ? QStringLiteral("IdPago")
                                                                            : QStringLiteral("IdNota");
        const long long idDocumento = k.documento == Documento::Compra ? compra : k.documento == Documento::Egreso ? egreso : nota;
        // The stored lines, one text each.
        const auto líneasGuardadas = [&] {
            QStringList l;
            for (plataforma::Registros r = c_->Consultar(
                     QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY Número")
                         .arg(k.documento == Documento::Egreso ? QStringLiteral("IdFactura, Valor")
                                                               : QStringLiteral("PrecioUnidad, Cantidad"),
                              tablaLíneas, columnaDocumento),
                     {idDocumento});
                 !r.Fin(); r.MoverSiguiente())
                l << r.Campo(0).TextoInvariante() + u' ' + r.Campo(1).Decimal().Texto();
            return l;
        };
        const QStringList líneasAntes = líneasGuardadas();
        switch (k.documento) {
        case Documento::Compra:
            paso("cantidad", [&] { Teclear(*editor, 0, "Cantidad", Columna(*editor, "Cantidad"), "5"); });
            paso("línea nueva", [&] { líneaNueva("4", "7000", "0.19"); });
            paso("línea borrada", [&] { borrarLínea(1); });
            break;
        case Documento::Egreso: {
            auto& pago = static_cast<baseria::tesoreria::SubEgreso&>(*editor);
            paso("valor", [&] { Teclear(pago, 0, "Valor", Columna(pago, "Valor"), "20000"); });
            paso("línea nueva", [&] {
                pago.LlenarDeudas();
                const int fila = FilaPendiente(pago, compra);
                ASSERT_GE(fila, 0);
                ASSERT_TRUE(pago.AgregarDeuda(fila)) << ÚltimoMensaje().toStdString();
            });
            paso("línea borrada", [&] { borrarLínea(1); });
            // A's own list offers again the purchase whose line it deleted, at
            // what the purchase owes without this voucher.
            En(a, [&] {
                pago.LlenarDeudas();
                const int fila = FilaPendiente(pago, tercera);
                ASSERT_GE(fila, 0);
                const telarin::FilasEditables* r = pago.MSCuentaPendientes->Registros();
                EXPECT_EQ(r->ValorEn(fila, r->ÍndiceCampo(QStringLiteral("Debe"))).Decimal(),
                          Cifra(QStringLiteral("SELECT CompraNeta - NotasCompra FROM CuentasXPagar WHERE IdCompra = ?"),
                                {tercera}));
            });
            // The purchase whose line A deleted is still paid by the voucher's
            // last save: another workstation opens it only to read.
            En(b_, [&] {
                baseria::compras::SubCompra_Basica f;
                f.Abrir(QString::number(tercera), 0, 0);
                EXPECT_TRUE(f.SoloLectura());
                f.Operación(0);
            });
            break;
        }
        case Documento::Nota:
            paso("cantidad", [&] { Teclear(*editor, 0, "Cantidad", Columna(*editor, "Cantidad"), "5"); });
            paso("línea nueva", [&] { líneaNueva("3", "2500", "0.19"); });
            paso("línea borrada", [&] { borrarLínea(1); });
            break;
        }
        const QStringList tecleadas = líneasGuardadas();
        ASSERT_EQ(tecleadas.size(), líneasAntes.size()) << "one line added, one deleted";
        ASSERT_NE(tecleadas, líneasAntes) << "the typing is in the stored lines";

        switch (k.final) {
        case Final::Graba:
            En(a, [&] { editor->Operación(1); });
            ASSERT_TRUE(editor->Cerrada()) << ÚltimoMensaje().toStdString();
            EXPECT_NE(leerB(), antes) << "the save is what every reader reads now";
            EXPECT_EQ(líneasGuardadas(), tecleadas);
            break;
        case Final::Sale:
            diálogos_->respuestas = {plataforma::No, plataforma::Sí};
            En(a, [&] { editor->Operación(0); });
            ASSERT_TRUE(editor->Cerrada()) << ÚltimoMensaje().toStdString();
            EXPECT_EQ(leerB(), antes);
            EXPECT_EQ(líneasGuardadas(), líneasAntes);
            break;
        case Final::Muere:
            // The workstation dies: its mark goes with it, its typing and journal stay.
            if (GetParam() == pruebas::MotorPrueba::PostgreSQL) {
                const long long proceso = a->Consultar(QStringLiteral("SELECT pg_backend_pid()")).Campo(0).Entero();
                c_->Consultar(QStringLiteral("SELECT pg_terminate_backend(?)"), {proceso});
                ASSERT_TRUE(QTest::qWaitFor(
                    [&] { return Contar(QStringLiteral("pg_stat_activity"), QStringLiteral("pid = ?"), {proceso}) == 0; },
                    10000));
            }
            editor.reset();
            EXPECT_EQ(leerB(), antes) << "before any sweep";
            EXPECT_DEUDAS_IGUAL_AL_LIBRO(*b_);
            EXPECT_GT(basedatos::BarrerEdicionesMuertas(*b_), 0);
            EXPECT_EQ(leerB(), antes) << "after the sweep";
            EXPECT_EQ(líneasGuardadas(), líneasAntes);
            break;
        }
        EXPECT_FALSE(basedatos::HayValorGrabado(*b_, k.documento == Documento::Compra   ? QStringLiteral("Compras")
                                                     : k.documento == Documento::Egreso ? QStringLiteral("Egresos")
                                                                                       : QStringLiteral("NotasCrédito"),
                                                idDocumento));
        EXPECT_EQ(Contar(QStringLiteral("EgresosDetallesGrabados")) + Contar(QStringLiteral("NotasCréditoGrabadas")), 0);
        EXPECT_DEUDAS_IGUAL_AL_LIBRO(*b_);
        editor.reset();
        diálogos_->respuestas = {plataforma::Sí};
        En(b_, [&] { egresoB->Operación(0); });
        egresoB.reset();
        a.reset();
        CasoSiguiente();
    }
}

// A saved receipt that collects a supplier note of its customer (a party on
// both sides), reopened on workstation A and typed in (the note's line lowered):
// B reads the note's payments and balance as the receipt's last save left
// them; A then saves (B reads the new balance) or leaves.
TEST_P(LoGrabadoProveedor, UnReciboEnEdiciónTomaLaNotaDelProveedorSegúnSuÚltimaGrabación) {
    for (const bool graba : {true, false}) {
        SCOPED_TRACE(graba ? "grabado" : "dejado");
        c_->Ejecutar(QStringLiteral("INSERT INTO Proveedores (IdProveedor) VALUES (5)"));
        const long long nota = c_->InsertarDevolviendoId(
                                     QStringLiteral("INSERT INTO NotasCrédito (Numeración, DocumentoProveedor, IdEmpresa, "
                                                    "IdProveedor, PUC_Debito, FacturarIva, IdUsuario) VALUES ('NC0100000051', "
                                                    "'DV-51', 1, 5, '220505', 1, 7)"),
                                     {}, QStringLiteral("IdNota"))
                                     .Entero();
        c_->Ejecutar(QStringLiteral("INSERT INTO NotasCréditoDetalles (IdNota, IdUsuario, Cantidad, PrecioUnidad, Descuento, "
                                    "IvaPorcentaje, ICO_Porcentaje) VALUES (?, 7, 2, 5000, 0.1, 0.19, 0), (?, 7, 1, 3000, 0, 0, 0.08)"),
                     {nota, nota});
        Contabilizar(7, nota);
        // The receipt, saved by its editor, collects the whole note.
        const long long recibo = NuevoRecibo();
        basedatos::MarcarBorrador(*c_, QStringLiteral("RecibosCaja"), QStringLiteral("IdPago"), recibo);
        {
            baseria::tesoreria::SubRecibo f;
            f.Abrir(QString::number(recibo), 1, 0);
            f.Txt[baseria::tesoreria::SubRecibo::kCliente]->LlenarDatos(Valor(5), 0, 1);
            ASSERT_TRUE(f.RevisarNotas(false));
            f.MostrarNotas();
            ASSERT_TRUE(f.AgregarNotaOtra(0)) << ÚltimoMensaje().toStdString();
            f.Operación(1);
            ASSERT_TRUE(f.Cerrada()) << ÚltimoMensaje().toStdString();
        }
        const auto leerB = [&] {
            plataforma::Registros r =
                b_->Consultar(QStringLiteral("SELECT Neto, Pagos, Saldo FROM NotasCréditoConsulta WHERE IdNota = ?"), {nota});
            return QStringLiteral("%1 %2 %3")
                .arg(r.Campo(0).Decimal().Texto(), r.Campo(1).Decimal().Texto(), r.Campo(2).Decimal().Texto())
                .toStdString();
        };
        const std::string antes = leerB();
        EXPECT_DEUDAS_IGUAL_AL_LIBRO(*b_);

        auto a = pruebas_contabilidad::OtraConexión(*c_);
        auto editor = En(a, [&] {
            auto f = std::make_unique<baseria::tesoreria::SubRecibo>();
            f->Abrir(QString::number(recibo), 0, 0);
            return f;
        });
        ASSERT_FALSE(editor->SoloLectura()) << editor->EnEdiciónAjena().toStdString();
        En(a, [&] { Teclear(*editor, 0, "Debe", Columna(*editor, "Debe"), "4000"); });
        ASSERT_EQ(Cifra(QStringLiteral("SELECT Valor FROM Reciboscajadetalle WHERE IdPago = ?"), {recibo}), D("4000"))
            << "the line is written at once";
        EXPECT_EQ(leerB(), antes);
        EXPECT_DEUDAS_IGUAL_AL_LIBRO(*b_);
        if (graba) {
            En(a, [&] { editor->Operación(1); });
            ASSERT_TRUE(editor->Cerrada()) << ÚltimoMensaje().toStdString();
            EXPECT_NE(leerB(), antes);
            EXPECT_EQ(Cifra(QStringLiteral("SELECT Pagos FROM NotasCréditoConsulta WHERE IdNota = ?"), {nota}), D("4000"));
        } else {
            diálogos_->respuestas = {plataforma::No, plataforma::Sí};
            En(a, [&] { editor->Operación(0); });
            ASSERT_TRUE(editor->Cerrada()) << ÚltimoMensaje().toStdString();
            EXPECT_EQ(leerB(), antes);
        }
        EXPECT_DEUDAS_IGUAL_AL_LIBRO(*b_);
        editor.reset();
        a.reset();
        CasoSiguiente();
    }
}


// A saved purchase, voucher or supplier note (with its taxes, a discount and
// withholdings) reopened on workstation A and typed in through its editor (a
// quantity or amount changed, a line added, a line deleted): workstation B
// prints it, by its print views on its own connection and by the program's
// print path to PDF, and gets the last save's lines and totals after every
// step, while A's own connection prints the lines it typed; once A saves, B
// prints the new lines and totals; once A leaves without saving, the last
// save's again.
TEST_P(LoGrabadoProveedor, OtraEstaciónImprimeLaÚltimaGrabación) {
    enum class Documento { Compra, Egreso, Nota };
    using pruebas_impresion::VistaImpresa;
    const VistaImpresa vistas[] = {
        {"ImpresiónCompras", "IdCompra", "BaseCompra, ImpuestosCompra, NetoCompra", "Número, Cantidad, PrecioUnidad",
         "ComprasDetalles", 3},
        {"ImpresiónEgresos", "IdPago", "TotalEgreso, TotalRetenciones, TotalNeto", "Número, Valor, Retención, Descuento",
         "EgresosDetalles", 6},
        {"ImpresiónNotasProveedor", "IdNota", "SubTotal, ValorIva, ValorICO, ValorImpSaludable, TotalNota",
         "Número, Cantidad, PrecioUnidad", "NotasCréditoDetalles", 7},
    };
    for (const Documento documento : {Documento::Compra, Documento::Egreso, Documento::Nota})
    for (const bool graba : {true, false}) {
        const VistaImpresa& vista = vistas[int(documento)];
        SCOPED_TRACE(vista.vista);
        SCOPED_TRACE(graba ? "grabado" : "dejado sin grabar");
        const long long compra = CompraConImpuestos();
        const long long segunda = Compra("50000", "1250", "FP-2");
        const long long tercera = Compra("30000", "0", "FP-3");
        const long long nota = NotaConImpuestos();
        const long long egreso = EgresoGrabado({segunda, tercera});
        const long long id = documento == Documento::Compra ? compra : documento == Documento::Egreso ? egreso : nota;

        const QStringList grabado = pruebas_impresion::LoImpreso(*b_, vista, id);
        ASSERT_EQ(grabado.mid(1), pruebas_impresion::LíneasGuardadas(*b_, vista, id)) << "a document no one edits prints its lines";
        const QString textoGrabado = En(b_, [&] { return pruebas_impresion::TextoImpreso(*b_, vista, id); });
        ASSERT_FALSE(textoGrabado.isEmpty());

        auto a = pruebas_contabilidad::OtraConexión(*c_);
        std::unique_ptr<MarcoDocumento> editor = En(a, [&]() -> std::unique_ptr<MarcoDocumento> {
            std::unique_ptr<MarcoDocumento> f;
            if (documento == Documento::Compra) f = std::make_unique<baseria::compras::SubCompra_Basica>();
            else if (documento == Documento::Egreso) f = std::make_unique<baseria::tesoreria::SubEgreso>();
            else f = std::make_unique<baseria::notas::SubNotasProveedores>();
            f->Abrir(QString::number(id), 0, 0);
            return f;
        });
        ASSERT_FALSE(editor->SoloLectura()) << editor->EnEdiciónAjena().toStdString();
        const auto paso = [&](const char* qué, const std::function<void()>& teclear) {
            SCOPED_TRACE(qué);
            En(a, teclear);
            EXPECT_NE(pruebas_impresion::LíneasGuardadas(*b_, vista, id), grabado.mid(1)) << "the typing is stored at once";
            EXPECT_EQ(pruebas_impresion::LoImpreso(*b_, vista, id), grabado);
            // A's own connection prints what it typed, as its screen shows it.
            EXPECT_EQ(pruebas_impresion::LoImpreso(*a, vista, id).mid(1), pruebas_impresion::LíneasGuardadas(*a, vista, id));
        };
        if (documento == Documento::Egreso) {
            auto& pago = static_cast<baseria::tesoreria::SubEgreso&>(*editor);
            paso("valor", [&] { Teclear(pago, 0, "Valor", Columna(pago, "Valor"), "20000"); });
            paso("línea nueva", [&] {
                pago.LlenarDeudas();
                const int fila = FilaPendiente(pago, compra);
                ASSERT_GE(fila, 0);
                ASSERT_TRUE(pago.AgregarDeuda(fila)) << ÚltimoMensaje().toStdString();
            });
        } else {
            paso("cantidad", [&] { Teclear(*editor, 0, "Cantidad", Columna(*editor, "Cantidad"), "5"); });
            paso("línea nueva", [&] {
                editor->NuevaLínea();
                ASSERT_TRUE(editor->MS->RefrescarFila(editor->MS->CantidadRegistros() - 1, 0));
                editor->MS->Save_Fields(QStringLiteral("Cantidad"), Valor(D("4")));
                editor->MS->Save_Fields(QStringLiteral("PrecioUnidad"), Valor(D("7000")));
                editor->MS->Save_Fields(QStringLiteral("IvaPorcentaje"), Valor(D("0.19")));
                ASSERT_TRUE(editor->MS->GrabarRegistros());
            });
        }
        paso("línea borrada", [&] {
            ASSERT_TRUE(editor->MS->RefrescarFila(1, 0));
            diálogos_->respuestas = {plataforma::Sí};
            editor->BorrarLínea();
        });
        EXPECT_EQ(En(b_, [&] { return pruebas_impresion::TextoImpreso(*b_, vista, id); }), textoGrabado);

        if (graba) {
            En(a, [&] { editor->Operación(1); });
            ASSERT_TRUE(editor->Cerrada()) << ÚltimoMensaje().toStdString();
            const QStringList nuevo = pruebas_impresion::LoImpreso(*b_, vista, id);
            EXPECT_EQ(nuevo.mid(1), pruebas_impresion::LíneasGuardadas(*b_, vista, id)) << "B prints the new save's lines";
            ASSERT_FALSE(nuevo.isEmpty());
            EXPECT_NE(nuevo.front(), grabado.front()) << "and its totals";
            EXPECT_NE(En(b_, [&] { return pruebas_impresion::TextoImpreso(*b_, vista, id); }), textoGrabado);
        } else {
            diálogos_->respuestas = {plataforma::No, plataforma::Sí};
            En(a, [&] { editor->Operación(0); });
            ASSERT_TRUE(editor->Cerrada()) << ÚltimoMensaje().toStdString();
            EXPECT_EQ(pruebas_impresion::LíneasGuardadas(*b_, vista, id), grabado.mid(1));
            EXPECT_EQ(pruebas_impresion::LoImpreso(*b_, vista, id), grabado);
        }
        for (const char* copia : {"ComprasDetallesGrabados", "EgresosDetallesGrabados", "NotasCréditoDetallesGrabados"})
            EXPECT_EQ(Contar(QString::fromUtf8(copia)), 0) << copia;
        EXPECT_DEUDAS_IGUAL_AL_LIBRO(*b_);
        editor.reset();
        a.reset();
        CasoSiguiente();
    }
}

}  // namespace

DOCUMENTOS_EN_AMBOS_MOTORES(LoGrabadoProveedor);
