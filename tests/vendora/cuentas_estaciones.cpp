// Two workstations on one account, on both engines: the shared connection is
// the station whose dialog or screen is open; a second connection to the same
// database is the other station, which pays, adds a dish or sends to the
// kitchen meanwhile. Every write of the first station reads the account again
// under lock and refuses one paid elsewhere, with the message that says so;
// a merge carries the source's deposit, tip, discount and persons; a part of a
// line moved to another table keeps the line's place in the kitchen.
#include "dinero_soporte.h"

#include "soporte/imagenes_prueba.h"
#include "vendora/documentos/cuenta_bloqueada.h"
#include "vendora/estacion/cambiar_mesa.h"
#include "vendora/estacion/cocina.h"
#include "vendora/estacion/precio.h"
#include "vendora/estacion/propina.h"
#include "vendora/sesion.h"
#include "vendora/pagos/pagos_transacciones.h"
#include "vendora/touch/factura_punto.h"

#include <QTableWidget>
#include <functional>

using namespace pruebas_dinero;

namespace {

class CuentasEstaciones : public BaseDinero {
protected:
    void SetUp() override {
        BaseDinero::SetUp();
        if (!c_) return;
        otra_ = c_->motor() == plataforma::Motor::SQLite
                    ? plataforma::AbrirSQLite(c_->NombreBaseDatos(), false)
                    : plataforma::AbrirPostgreSQL(pruebas::DatosPostgreSQL(c_->NombreBaseDatos()));
        Globales().idCierre = QString::number(día_);
    }
    void TearDown() override {
        otra_.reset();
        Globales().idCierre.clear();
        vendora::SubCambiarMesa::AntesDeCerrarOrigen() = nullptr;
        BaseDinero::TearDown();
    }

    Decimal Debe(long long id) { return Valor1("SELECT Debe FROM FacturasConsulta WHERE IdFactura = ?", {id}); }
    long long Entero(const char* sql, const Valores& v = {}) {
        plataforma::Registros r = c_->Consultar(QString::fromUtf8(sql), v);
        return r.Fin() || r.Campo(0).EsNulo() ? 0 : r.Campo(0).Entero();
    }

    // A line's quantity, price and discount, for comparing.
    QString LíneaTexto(long long número) {
        plataforma::Registros r = c_->Consultar(
            QStringLiteral("SELECT Cantidad, PrecioUnidad, Descuento FROM FacturasDetalles WHERE Número = ?"), {número});
        return r.Campo(0).TextoInvariante() + u'|' + r.Campo(1).TextoInvariante() + u'|' + r.Campo(2).TextoInvariante();
    }

    // The other station pays what the account owes, through the payment procedure.
    void PagarEnOtra(long long id) {
        plataforma::Registros r =
            otra_->Consultar(QStringLiteral("SELECT Debe FROM FacturasConsulta WHERE IdFactura = ?"), {id});
        const Decimal debe = r.Campo(0).Decimal().Redondear(2);
        otra_->LlamarProcedimiento(QStringLiteral("PuntoVenta_Pago"),
                                   {{"@IdEmpresa", Valor(0)}, {"@IdFactura", Valor(id)}, {"@ValorPago", Valor(debe)},
                                    {"@ValorPagado", Valor(debe)}, {"@IdCuenta", Valor(1)},
                                    {"@IdUsuario", Valor(kCajero)}, {"@IdCierre", Valor(día_)},
                                    {"@IdResolucion", Valor(0)}});
    }
    // The other station adds a dish to a table.
    void AgregarEnOtra(int mesa, int producto) {
        otra_->LlamarProcedimiento(QStringLiteral("AgregarProductoRestaurante"),
                                   {{"@IdProducto", Valor(producto)}, {"@IdCliente", Valor(2)},
                                    {"@CantCliente", Valor(2)}, {"@IdMesa", Valor(mesa)},
                                    {"@IdUsuario", Valor(kCajero)}, {"@Observacion", Valor(QString())},
                                    {"@IdCierre", Valor(día_)}, {"@ProductosDetalles", Valor(QString())},
                                    {"@IdProductoOpc", Valor(0)}});
    }

    // A merge of the source account's table into the destination table's account,
    // through the table-change dialog, answering Yes to its three questions.
    void Unir(long long origen, int mesaDestino, const std::function<void()>& antesDeGrabar = {}) {
        vendora::SubCambiarMesa d;
        d.Preparar(QString::number(origen));
        d.ElegirMesa(d.FilaMesa(mesaDestino));
        ASSERT_GT(d.CuentaDestino(), 0);
        if (antesDeGrabar) antesDeGrabar();
        for (int i = 0; i < 3; ++i) diálogos_->respuestas.push_back(plataforma::Sí);
        d.PasarTodo();
        EXPECT_TRUE(d.Cerrado());
    }

    std::shared_ptr<Conexión> otra_;
};

// Each dialog is opened on an account, the other station pays it, then the
// dialog saves: the save is refused with the reason and the paid account keeps
// owing nothing, its line and header as they were paid.
TEST_P(CuentasEstaciones, UnDiálogoAbiertoMientrasOtraEstaciónPagaNoEscribe) {
    struct Caso {
        const char* nombre;
        // Opens the dialog on the account and its first line; answers the
        // action that saves.
        std::function<std::function<void()>(long long cuenta, long long línea)> abrir;
    };
    std::vector<std::shared_ptr<QWidget>> vivos;
    auto línea = [&](const char* nombre, int caja, const char* teclas, bool estación) {
        return Caso{nombre, [=, &vivos](long long, long long l) -> std::function<void()> {
                        std::shared_ptr<vendora::DiálogoLínea> d;
                        if (estación) {
                            auto m = std::make_shared<vendora::SubModificarItem>();
                            m->Preparar(QString::number(l));
                            d = m;
                        } else {
                            auto p = std::make_shared<vendora::SubCambiarPrecio2>();
                            p->Preparar(QString::number(l));
                            d = p;
                        }
                        vivos.push_back(d);
                        d->EnfocarCaja(caja);
                        for (const char* t = teclas; *t; ++t) d->Escribir(QString(QChar(*t)));
                        return [d] { d->Guardar(); };
                    }};
    };
    const Caso casos[] = {
        línea("cantidad", 0, "3", false),
        línea("precio", 1, "9000", false),
        línea("descuento de la línea", 2, "50", false),
        línea("cantidad en la estación de pedidos", 0, "4", true),
        {"descuento global",
         [&](long long k, long long) -> std::function<void()> {
             auto d = std::make_shared<vendora::SubDescuento>();
             vivos.push_back(d);
             EXPECT_TRUE(d->Preparar(QString::number(k)));
             d->TocarEtiqueta(1);
             d->Escribir("9"), d->Escribir("0"), d->Escribir("0"), d->Escribir("0");
             return [d] { d->Cmd(1); };
         }},
        {"propina",
         [&](long long k, long long) -> std::function<void()> {
             auto d = std::make_shared<vendora::SubPropina>();
             vivos.push_back(d);
             d->Preparar(QString::number(k), QStringLiteral("50000"));
             return [d] {
                 d->Cmd(1);
                 EXPECT_EQ(d->Resultado(), "-1");  // the payment that asked it reads a cancellation
             };
         }},
        {"sumar uno en el ticket",
         [&](long long k, long long) -> std::function<void()> {
             auto f = std::make_shared<vendora::touch::FacturaPunto>();
             vivos.push_back(f);
             f->resize(420, 640);
             f->LLenarFactura(QString::number(k));
             return [f] { f->SumarCantidad(); };
         }},
    };
    int mesa = 1;
    for (const Caso& k : casos) {
        diálogos_->Limpiar();
        const long long cuenta = Abrir(mesa++, CuentaCompleta());
        const long long l = Entero("SELECT MIN(Número) FROM FacturasDetalles WHERE IdFactura = ?", {cuenta});
        const auto grabar = k.abrir(cuenta, l);
        PagarEnOtra(cuenta);
        const QString antes = LíneaTexto(l);
        const Decimal pagado = Valor1("SELECT ValorPagado FROM Facturas WHERE IdFactura = ?", {cuenta});
        grabar();
        EXPECT_TRUE(diálogos_->Mostró(vendora::kCuentaPagadaEnOtraEstación)) << k.nombre;
        EXPECT_EQ(Debe(cuenta), Decimal()) << k.nombre;
        EXPECT_EQ(Valor1("SELECT TotalFactura + ValorPropina FROM Facturas WHERE IdFactura = ?", {cuenta}), pagado)
            << k.nombre;
        EXPECT_EQ(LíneaTexto(l), antes) << k.nombre;
        EXPECT_EQ(Entero("SELECT SwRegistrar FROM Facturas WHERE IdFactura = ?", {cuenta}), 1) << k.nombre;
    }
    // An open account still takes the same writes.
    const long long abierta = Abrir(mesa, CuentaCompleta());
    const long long l = Entero("SELECT MIN(Número) FROM FacturasDetalles WHERE IdFactura = ?", {abierta});
    vendora::SubCambiarPrecio2 d;
    d.Preparar(QString::number(l));
    d.EnfocarCaja(0);
    d.Escribir("2");
    d.Guardar();
    EXPECT_EQ(Valor1("SELECT Cantidad FROM FacturasDetalles WHERE Número = ?", {l}), Decimal(2));
}

// The pending order (lines with no account yet) placed on a table whose account
// the other station paid stays pending; on an open account it moves whole.
TEST_P(CuentasEstaciones, ElPedidoPendienteNoCaeEnUnaCuentaPagada) {
    const long long pagada = Abrir(3, CuentaCompleta());
    const long long abierta = Abrir(4, {{{kBandeja}}});
    for (int producto : {kLimonada, kVino})
        c_->Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdUsuario, IdEmpresa, IdProducto, Cantidad, "
                                    "PrecioUnidad, IvaPorcentaje, ICO_Porcentaje) SELECT 0, ?, 0, IdProducto, 1, "
                                    "PrecioVenta, IvaPorcentaje, ICO FROM Productos WHERE IdProducto = ?"),
                     {kCajero, producto});
    PagarEnOtra(pagada);
    EXPECT_FALSE(vendora::PasarPendientesACuenta(pagada, kCajero, QStringLiteral("Pasar pedido")));
    EXPECT_TRUE(diálogos_->Mostró(vendora::kCuentaPagadaEnOtraEstación));
    EXPECT_EQ(Entero("SELECT count(*) FROM FacturasDetalles WHERE IdFactura = 0 AND IdUsuario = ?", {kCajero}), 2);
    EXPECT_EQ(Debe(pagada), Decimal());

    const Decimal antes = Debe(abierta);
    EXPECT_TRUE(vendora::PasarPendientesACuenta(abierta, kCajero, QStringLiteral("Pasar pedido")));
    EXPECT_EQ(Entero("SELECT count(*) FROM FacturasDetalles WHERE IdFactura = 0 AND IdUsuario = ?", {kCajero}), 0);
    EXPECT_EQ(Debe(abierta), antes + Neto({{{kLimonada}, {kVino}}}));
}

// A merge carries what the source account holds besides its lines: a deposit
// keeps counting, the tip and global discount stay charged, the persons add up.
TEST_P(CuentasEstaciones, UnirUnaMesaConAbonoLlevaElAbonoPropinaYDescuento) {
    const Cuenta fuente = CuentaCompleta();
    const Cuenta recibe = {{{kBandeja}, {kVino}}};
    const long long origen = Abrir(10, fuente);
    const long long destino = Abrir(12, recibe);
    const Decimal abono = Dec("20000");
    AbonoCuenta a;
    a.idFactura = QString::number(origen);
    a.idCuenta = 1;
    a.valor = abono;
    a.idCierre = QString::number(día_);
    ASSERT_FALSE(RegistrarAbonoCuenta(a).isEmpty());
    ASSERT_EQ(Debe(origen), Neto(fuente) - abono);
    const long long personas = Entero("SELECT SUM(NPersonas) FROM Facturas WHERE IdFactura IN (?, ?)", {origen, destino});

    Unir(origen, 12);
    EXPECT_EQ(Debe(destino), Neto(fuente) + Neto(recibe) - abono);
    EXPECT_EQ(Valor1("SELECT ValorPagado FROM Facturas WHERE IdFactura = ?", {destino}), abono);
    EXPECT_EQ(Entero("SELECT NPersonas FROM Facturas WHERE IdFactura = ?", {destino}), personas);
    EXPECT_EQ(Entero("SELECT count(*) FROM Reciboscajadetalle WHERE IdFactura = ?", {destino}), 1);
    // The source had its number from the deposit: it stays, void, owing nothing.
    EXPECT_EQ(Entero("SELECT IdEstado FROM Facturas WHERE IdFactura = ?", {origen}), 2);
    EXPECT_EQ(Debe(origen), Decimal());
    EXPECT_EQ(Entero("SELECT count(*) FROM FacturasDetalles WHERE IdFactura = ?", {origen}), 0);

    // Paying the merged account settles the rest; the deposit is not asked twice.
    PagarEnOtra(destino);
    EXPECT_EQ(Valor1("SELECT ValorPagado FROM Facturas WHERE IdFactura = ?", {destino}),
              Neto(fuente) + Neto(recibe));
}

// A merge while the other station works on the source: a dish it added before
// the merge is saved goes with the rest; a source it paid is not merged.
TEST_P(CuentasEstaciones, UnirMientrasOtraEstaciónAgregaOPaga) {
    const Cuenta fuente = CuentaCompleta();
    const Cuenta recibe = {{{kLimonada}}};
    const long long origen = Abrir(10, fuente);
    const long long destino = Abrir(12, recibe);
    Unir(origen, 12, [&] { AgregarEnOtra(10, kVino); });
    EXPECT_EQ(Debe(destino), Neto(fuente) + Neto(recibe) + Neto({{{kVino}}}));
    EXPECT_EQ(Entero("SELECT count(*) FROM Facturas WHERE IdFactura = ?", {origen}), 0);

    const long long pagada = Abrir(11, fuente);
    const Decimal debeDestino = Debe(destino);
    const long long líneas = Entero("SELECT count(*) FROM FacturasDetalles WHERE IdFactura = ?", {pagada});
    diálogos_->Limpiar();
    vendora::SubCambiarMesa d;
    d.Preparar(QString::number(pagada));
    d.ElegirMesa(d.FilaMesa(12));
    PagarEnOtra(pagada);
    for (int i = 0; i < 3; ++i) diálogos_->respuestas.push_back(plataforma::Sí);
    d.PasarTodo();
    EXPECT_TRUE(diálogos_->Mostró(vendora::kCuentaPagadaEnOtraEstación));
    EXPECT_EQ(Debe(destino), debeDestino);
    EXPECT_EQ(Entero("SELECT count(*) FROM FacturasDetalles WHERE IdFactura = ?", {pagada}), líneas);
    EXPECT_EQ(Entero("SELECT IdEstado FROM Facturas WHERE IdFactura = ?", {pagada}), 0);
    EXPECT_EQ(Debe(pagada), Decimal());

    // Moving one line of a paid account is refused the same way, and the lists
    // are read again.
    const long long otra = Abrir(9, {{{kBandeja}}});
    vendora::SubCambiarMesa m;
    m.Preparar(QString::number(otra));
    m.ElegirMesa(m.FilaMesa(12));
    PagarEnOtra(otra);
    diálogos_->Limpiar();
    diálogos_->respuestas.push_back(plataforma::Sí);
    m.MoverLínea(0);
    EXPECT_TRUE(diálogos_->Mostró(vendora::kCuentaPagadaEnOtraEstación));
    EXPECT_EQ(Debe(destino), debeDestino);
    EXPECT_EQ(Debe(otra), Decimal());
    m.resize(900, 640);
    EXPECT_TRUE(pruebas::GuardarImagen(m.grab().toImage(), QStringLiteral("cambiar_mesa_cuenta_pagada.png")));
}

// Part of a line moved to a free table keeps the line's place in the kitchen:
// not sent, it is not queued (the next send cooks it); sent, it is queued as the
// line is (waiting, or printed and ready while the other station marked it so).
TEST_P(CuentasEstaciones, MoverParteDeUnaLíneaConservaSuEstadoEnCocina) {
    c_->Ejecutar(QStringLiteral("UPDATE Productos SET SwPreparacion = 1, IdLugarPreparación = 1 WHERE IdProducto = ?"),
                 {kBandeja});
    struct Caso {
        const char* nombre;
        bool enviada;
        bool lista;  // marked printed and ready by the kitchen's station
    } casos[] = {{"sin enviar", false, false}, {"enviada", true, false}, {"enviada y lista", true, true}};
    for (const Caso& k : casos) {
        const long long origen = Abrir(10, {{{kBandeja}}});
        const long long l = Entero("SELECT MIN(Número) FROM FacturasDetalles WHERE IdFactura = ?", {origen});
        c_->Ejecutar(QStringLiteral("UPDATE FacturasDetalles SET Cantidad = 3 WHERE Número = ?"), {l});
        if (k.enviada) { ASSERT_TRUE(vendora::EnviarCuentaCocina(QString::number(origen), kCajero)); }
        if (k.lista)
            otra_->Ejecutar(QStringLiteral("UPDATE PuntoVentaListaCocina SET SwImprimir = 1, SWDespachada = 1 "
                                           "WHERE Número = ?"),
                            {l});
        vendora::SubCambiarMesa d;
        d.Preparar(QString::number(origen));
        d.ElegirMesa(d.FilaMesa(12));
        diálogos_->entradas.push_back(QStringLiteral("2"));
        d.MoverLínea(d.FilaLínea(l));
        const long long destino = d.CuentaDestino();
        ASSERT_GT(destino, 0) << k.nombre;
        const long long nueva = Entero("SELECT MAX(Número) FROM FacturasDetalles WHERE IdFactura = ?", {destino});
        ASSERT_NE(nueva, l) << k.nombre;
        EXPECT_EQ(Valor1("SELECT Cantidad FROM FacturasDetalles WHERE Número = ?", {nueva}), Decimal(2)) << k.nombre;
        const QString estado = QStringLiteral("SELECT count(*), COALESCE(MAX(IdCocina), -1), COALESCE(MAX(SwImprimir), -1), "
                                              "COALESCE(MAX(SWDespachada), -1), COALESCE(MAX(SwEntregada), -1) FROM "
                                              "PuntoVentaListaCocina WHERE Número = ?");
        auto Estado = [&](long long n) {
            plataforma::Registros r = c_->Consultar(estado, {n});
            QStringList t;
            for (int i = 0; i < r.CantidadCampos(); ++i) t << r.Campo(i).TextoInvariante();
            return t.join(u',');
        };
        EXPECT_EQ(Estado(nueva), Estado(l)) << k.nombre;
        EXPECT_EQ(Entero("SELECT count(*) FROM PuntoVentaListaCocina WHERE Número = ?", {l}), k.enviada ? 1 : 0)
            << k.nombre;
        // The next send of the destination queues an unsent part, waiting to be cooked.
        ASSERT_TRUE(vendora::EnviarCuentaCocina(QString::number(destino), kCajero));
        EXPECT_EQ(Entero("SELECT count(*) FROM PuntoVentaListaCocina WHERE Número = ? AND SwImprimir = ? "
                         "AND SWDespachada = ?",
                         {nueva, k.lista ? 1 : 0, k.lista ? 1 : 0}),
                  1)
            << k.nombre;
        // The table is free again for the next case.
        c_->Ejecutar(QStringLiteral("UPDATE Facturas SET IdEstado = 2 WHERE IdFactura IN (?, ?)"), {origen, destino});
    }
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, CuentasEstaciones);

}  // namespace
