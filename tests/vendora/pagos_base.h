/*
 * Rebuilds a small known shop in a database before each payment test and gives tests short ways to
 * add accounts and read results. SetUp empties the listed tables, inserts the seed rows, then
 * points the program's process-wide state (shared connection, till session, open cash day, stored
 * settings) at them; TearDown releases the connection and clears the session. The database
 * outlives the tests, so isolation rests on SetUp and not on rollback. Cuenta writes an account's
 * header and lines first and hands it to Facturar last, and the query helpers read through the
 * same connection that the payment code under test uses.
 */
#pragma once
// The fixture of the payment tests, on both engines: company 7, cashier 5 (cash
// account 1) with open cash day 1, the payment accounts of TablaCuentas, customers
// 20 (registered) and 21 (reports electronic invoices), delivery employee 30, and
// invoice 100: an unnumbered account of 8000 (no VAT) of customer 0.
#include "vendora/sesion.h"
#include "vendora/pagos/pagos_transacciones.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/formularios/modal.h"
#include "basedatos/documentos/asientos.h"
#include "basedatos/puntoventa/tablas_pagos.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/configuracion.h"
#include "plataforma/dialogos.h"
#include "soporte/bases_prueba.h"
#include "basedatos/deudas_libro.h"
#include "soporte/imagenes_prueba.h"

#include <QDate>
#include <map>

namespace pruebas_pagos {

using plataforma::Conexión;
using plataforma::Decimal;
using plataforma::Valor;
using plataforma::Valores;

// The result is dereferenced unchecked, so t must be text that Decimal::Leer accepts. Amounts
// travel as text to stay clear of binary floating point.
inline Decimal Dec(const char* t) { return *Decimal::Leer(QString::fromLatin1(t)); }

// Builds each engine's schema once per process and hands the same connection to later tests. A
// null result is stored too, so an engine that failed to open is not tried again.
inline std::shared_ptr<Conexión> Base(pruebas::MotorPrueba motor) {
    static std::map<pruebas::MotorPrueba, std::shared_ptr<Conexión>> bases;
    auto it = bases.find(motor);
    if (it != bases.end()) return it->second;
    return bases[motor] = pruebas::BaseConEsquema(motor);
}

class PagosSinLibro : public ::testing::TestWithParam<pruebas::MotorPrueba> {
protected:
    // Table-driven tests call this again between cases to return to the seed state, so each step
    // must be repeatable within one test.
    void SetUp() override {
        c_ = Base(GetParam());
        SALTAR_SIN_MOTOR(c_);
        // A table missing from this list keeps its rows from test to test. puntoVenta_Mesa is not
        // in it, which is why the tests that use tables delete their own rows first.
        for (const char* t : {"FacturasDetalles", "Facturas", "Productos", "CierreDiarioCaja", "RecibosCaja",
                              "Reciboscajadetalle", "ConsecutivosDocumentos", "NumeraciónDocumentos",
                              "FacturasResoluciones", "Usuarios", "EmpresasContables", "Contactos", "TablaCuentas",
                              "NotasDebito", "NotasDebitoDetalles", "Egresos", "EgresosDetalles", "FacturasPrecuenta",
                              "AsientosContables", "AsientosContablesDetalles", "Compras", "ProductosOtrasSalidas",
                              "ConfCuentasContables", "CierreCajaOficina", "CierreCajaMesas"})
            c_->Ejecutar(QStringLiteral("DELETE FROM ") + QString::fromUtf8(t));
        // The second company lets one customer owe to two companies, a mix that a single payment
        // refuses.
        c_->Ejecutar(QStringLiteral("INSERT INTO EmpresasContables (IdEmpresa, Nombre, FacturarIVA, CifrasDocumentos) "
                                    "VALUES (7, 'Siete', 0, 4), (12, 'Doce', 0, 4)"));
        // The cashier starts without administrator rights, so voiding is refused until a test
        // raises SWAdministrador.
        c_->Ejecutar(QStringLiteral("INSERT INTO Usuarios (IdUsuario, Login, IdEmpresa, IdCuenta, Habilitada, "
                                    "SWAdministrador) VALUES (5, 'caja', 7, 1, 0, 0)"));
        basedatos::CargarCuentasPagoDemo(*c_);
        // Default accounts are loaded per company: another company added above needs its own call.
        basedatos::CargarCuentasPredeterminadas(*c_, 7);
        basedatos::CargarCuentasPredeterminadas(*c_, 12);
        // The last three flags tell the contacts apart: 21 has only SwReportar, 30 is an employee
        // who delivers, 31 an employee who does not.
        const QString contacto = QStringLiteral(
            "INSERT INTO Contactos (IdContacto, Nombres, PrimerApellido, Dirección, Teléfono1, SwReportar, SWEmpleado, "
            "SwDelivery) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        c_->Ejecutar(contacto, {0, "CONTADO", "", "", "", 0, 0, 0});
        // The credit screen refuses a voucher to contact 2, as an unregistered customer.
        c_->Ejecutar(contacto, {2, "GENERICO", "", "", "", 0, 0, 0});
        c_->Ejecutar(contacto, {20, "Ana", "Ruiz", "Calle 1", "300 1", 0, 0, 0});
        c_->Ejecutar(contacto, {21, "Beto", "Paz", "Calle 2", "300 2", 1, 0, 0});
        c_->Ejecutar(contacto, {30, "Luis", "Gómez", "Calle 3", "300 3", 0, 1, 1});
        c_->Ejecutar(contacto, {31, "Marta", "Díaz", "Calle 4", "300 4", 0, 1, 0});
        c_->Ejecutar(QStringLiteral("INSERT INTO Productos (IdProducto, CódigoProducto, NombreProducto, PrecioVenta) "
                                    "VALUES (1, '001', 'BANDEJA', 8000), (2, '002', 'LIMONADA', 4000)"));
        // Days 1 and 2 are open for different users and day 3 is already closed, all on cash
        // account 1 and the same date. Tests use day 3 for invoices of another day.
        c_->Ejecutar(QStringLiteral("INSERT INTO CierreDiarioCaja (IdCierre, Fecha, IdUsuario, IdCuenta, IdEstado) "
                                    "VALUES (1, ?, 5, 1, 0), (2, ?, 6, 1, 0), (3, ?, 5, 1, 1)"),
                     {QDate::currentDate(), QDate::currentDate(), QDate::currentDate()});
        // Relies on the defaults of Cuenta: customer 0, company 7, day 1, not registered.
        // Estado(100) then reads 0|*|0|0.
        Cuenta(100, {{1, "1", "8000"}});
        comun::FijarConexiónCompartida(c_);
        // Answers left over from an earlier case would otherwise reply to the next case's
        // questions.
        diálogos_->respuestas.clear();
        diálogos_->entradas.clear();
        diálogos_->Limpiar();
        comun::VariablesSesión& v = comun::VariablesVendora();
        v = {};
        v.IdUsuario = QStringLiteral("5");
        v.IdEmpresa = 7;
        v.IdCuenta = QStringLiteral("1");
        v.CifrasDocumentos = QStringLiteral("4");
        Globales().idCierre = QStringLiteral("1");
        // Settings are stored outside the emptied tables, so a value written by Ajuste survives
        // until it is blanked here. A test that sets another key must add it to this list.
        for (const char* k : {"IdResolucion", "IdResolucionElectronica", "ValorFacturaElectronica", "SwEmpresa",
                              "OcultarInfCierre"})
            plataforma::GuardarAjuste(NombreAplicaciónVendora, QStringLiteral("Variables"), QString::fromLatin1(k),
                                      QString());
        impresiones_.clear();
        // Assigning directly would construct the new opener while the old one still exists, and
        // destroy the old one afterwards.
        impresión_.reset();
        impresión_ = std::make_unique<baseria::AbridorTemporal>(QStringLiteral("ImpresiónExpress"),
                                                                [this](const QStringList& a) {
                                                                    // Records arguments 0, 1 and 3 of each print
                                                                    // request, for example 49:1:Totales x Productos.
                                                                    // QStringList::value gives an empty string for an
                                                                    // argument that was not passed.
                                                                    impresiones_ << a.value(0) + u':' + a.value(1) + u':' +
                                                                                        a.value(3);
                                                                    return QString();
                                                                });
    }
    void TearDown() override {
        // The opener's function captures this fixture, so it goes before anything else is undone.
        impresión_.reset();
        FijarGanchoInterrupción({});
        comun::FijarConexiónCompartida(nullptr);
        comun::VariablesVendora() = {};
        Globales().idCierre.clear();
    }

    struct Línea {
        int producto;
        const char* cantidad;
        const char* precio;
    };
    // An unnumbered account of the cash day with its lines; a registered one
    // (a sale on credit) is numbered and posted, as the till leaves it.
    void Cuenta(int id, std::vector<Línea> líneas, int cliente = 0, int empresa = 7, int cierre = 1, int registrada = 0,
                int despachado = 0) {
        // Taxes are off and the table is 0, a counter account; tests that need otherwise update
        // the row afterwards.
        c_->Ejecutar(QStringLiteral("INSERT INTO Facturas (IdFactura, Numeración, CódigoFactura, IdEmpresa, IdCliente, "
                                    "IdUsuario, IdCierre, FechaFactura, SwRegistrar, IdEstado, AplicarIva, IdDespachado, "
                                    "IdMesa) VALUES (?, '*', '*', ?, ?, 5, ?, ?, ?, 0, 0, ?, 0)"),
                     {id, empresa, cliente, cierre, QDate::currentDate(), registrada, despachado});
        for (const Línea& l : líneas)
            c_->Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdProducto, Cantidad, PrecioUnidad, "
                                        "IdEmpresa) VALUES (?, ?, ?, ?, ?)"),
                         {id, l.producto, Dec(l.cantidad), Dec(l.precio), empresa});
        // Must follow the inserts above, or the invoice would be posted without its lines.
        if (registrada == 1) Facturar(id);
    }
    // Numbers a registered account and posts it, as a sale on credit does.
    void Facturar(int id) {
        c_->LlamarProcedimiento(QStringLiteral("FacturaGenerarCodigo"),
                                {{"@IdEmpresa", Valor(0)}, {"@IdFactura", Valor(id)}, {"@IdResolucion", Valor(0)}});
        c_->LlamarProcedimiento(QStringLiteral("ActualizarFactura"), {{QStringLiteral("Id"), Valor(id)}});
    }

    // An account as a restaurant's carries them: a consumption-tax dish (2 ×
    // 8000 at 8 %), a VAT drink with a line discount (3 × 4000 at 19 %, 10 %
    // off) and a global discount of 500, taxes charged.
    void CuentaConImpuestos(int id, int cliente = 0) {
        // Creates only the header, unregistered, because the lines written by Cuenta carry no tax
        // or discount columns.
        Cuenta(id, {}, cliente);
        c_->Ejecutar(QStringLiteral("UPDATE Facturas SET AplicarIva = 1, DescuentoGlobal = 500 WHERE IdFactura = ?"), {id});
        const QString línea = QStringLiteral(
            "INSERT INTO FacturasDetalles (IdFactura, IdProducto, Cantidad, PrecioUnidad, IvaPorcentaje, ICO_Porcentaje, "
            "Descuento, IdEmpresa) VALUES (?, ?, ?, ?, ?, ?, ?, 7)");
        c_->Ejecutar(línea, {id, 1, Dec("2"), Dec("8000"), Dec("0"), Dec("0.08"), Dec("0")});
        // Rates and the line discount are fractions: 0.1 takes 1200 off 12000 and leaves 10800.
        // With the dish's 16000 the lines add up to 26800 before taxes and the global discount.
        c_->Ejecutar(línea, {id, 2, Dec("3"), Dec("4000"), Dec("0.19"), Dec("0"), Dec("0.1")});
    }

    // First field of the first row, or a null Valor when there are no rows. SUM over no rows also
    // gives null, so callers that may meet it check EsNulo.
    Valor Uno(const QString& sql, const Valores& v = {}) {
        plataforma::Registros r = c_->Consultar(sql, v);
        return r.Fin() ? Valor() : r.Campo(0);
    }
    QString Texto(const QString& sql, const Valores& v = {}) { return Uno(sql, v).TextoInvariante().trimmed(); }
    long long Contar(const QString& tabla) { return Uno(QStringLiteral("SELECT count(*) FROM ") + tabla).Entero(); }
    // Only the first row is read; no row gives an empty list, which joins to an empty string.
    QStringList Fila(const QString& sql, const Valores& v = {}) {
        plataforma::Registros r = c_->Consultar(sql, v);
        QStringList campos;
        if (r.Fin()) return campos;
        for (int i = 0; i < r.CantidadCampos(); ++i) campos << r.Campo(i).TextoInvariante();
        return campos;
    }
    // The invoice's state: SwRegistrar|CódigoFactura|IdCliente|ValorPagado.
    QString Estado(int id) {
        // A settled account reads, for example, 1|2|20|4000: registered, code 2, customer 20, 4000
        // paid.
        return Fila(QStringLiteral("SELECT SwRegistrar, CódigoFactura, IdCliente, ValorPagado FROM Facturas WHERE "
                                   "IdFactura = ?"),
                    {id})
            .join(u'|');
    }
    void Ajuste(const char* clave, const QString& valor) {
        plataforma::GuardarAjuste(NombreAplicaciónVendora, QStringLiteral("Variables"), QString::fromLatin1(clave), valor);
    }

    std::shared_ptr<Conexión> c_;
    plataforma::DiálogosDePrueba diálogos_;
    QStringList impresiones_;
    // Declared after impresiones_, so it is destroyed before the list its function appends to.
    std::unique_ptr<baseria::AbridorTemporal> impresión_;
};

// Every payment test ends with each party's debts equal to its ledger: what
// the till wrote is posted as it wrote it.
using Pagos = pruebas_deudas::AlTerminarDeudasIgualAlLibro<PagosSinLibro>;

}  // namespace pruebas_pagos
