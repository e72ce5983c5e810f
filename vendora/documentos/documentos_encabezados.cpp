/*
 * Reads account balances, creates quotes and recalculates document totals for the screens, on the
 * shared connection. Ids arrive as text and are converted before they reach a query, except the
 * account id of DevolverSaldoCuentas, which is just trimmed. NuevaCotización and AjustarTotales
 * show database errors to the user instead of throwing them, while DevolverSaldoCuentas lets them
 * through.
 */
#include "vendora/documentos/documentos_encabezados.h"

#include "basedatos/puntoventa/tablas_pagos.h"
#include "basedatos/documentos/numeracion.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/decimal.h"
#include "plataforma/dialogos.h"

#include <QDate>

using plataforma::Conexión;
using plataforma::Decimal;
using plataforma::Registros;
using plataforma::Valor;

namespace {

Decimal DecimalEncabezado(const Valor& v) { return v.EsNulo() || v.EsVacío() ? Decimal() : v.Decimal(); }
long long EnteroEncabezado(const Valor& v) { return v.EsNulo() || v.EsVacío() ? 0 : v.Entero(); }

// The whole text must be a number: " 12 " gives 12, while "12a" and an empty text give no value.
// This keeps a bad id apart from a real 0.
std::optional<long long> NúmeroEncabezado(const QString& texto) {
    bool ok = false;
    const long long n = texto.trimmed().toLongLong(&ok);
    return ok ? std::optional(n) : std::nullopt;
}

// Table and column names that AjustarTotales puts into its SQL text, where parameters can't stand
// for names. They come from the fixed list in Tablas, and the caller's text doesn't enter them.
struct TablasDocumento {
    const char* encabezado;
    const char* clave;
    const char* detalles;
    const char* iva;
    // When false, the update leaves Des_Antes_Impuestos out of the header.
    bool conDescuento;
};

std::optional<TablasDocumento> Tablas(short tipo) {
    switch (tipo) {
    case 1: return TablasDocumento{"Facturas", "IdFactura", "FacturasDetalles", "AplicarIva", true};
    case 2: return TablasDocumento{"Compras", "IdCompra", "ComprasDetalles", "FacturarIVA", true};
    case 4: return TablasDocumento{"NotasCrédito", "IdNota", "NotasCréditoDetalles", "FacturarIva", true};
    case 8: return TablasDocumento{"NotasDebito", "IdNota", "NotasDebitoDetalles", "FacturarIva", false};
    default: return std::nullopt;
    }
}

}  // namespace

QString DevolverSaldoCuentas(const QString& idCuenta) {
    Conexión& c = *comun::ConexiónCompartida();
    Registros saldo = c.Consultar(QStringLiteral("SELECT SaldoActual FROM MovimientoCuentasSaldos WHERE IdCuenta = ? "
                                                 "ORDER BY IdMovimiento DESC LIMIT 1"),
                                  {idCuenta.trimmed()});
    // An account without movements has a balance of zero.
    const Decimal valor = saldo.Fin() ? Decimal() : DecimalEncabezado(saldo.Campo(0));
    // The highest movement id of the whole table, not of this account, so it also grows when other
    // accounts move. On an empty table MAX gives null, which becomes 0.
    const long long movimiento = EnteroEncabezado(c.Consultar(QStringLiteral("SELECT MAX(IdMovimiento) FROM MovimientoCuentasSaldos")).Campo(0));
    return valor.Texto() + u'|' + QString::number(movimiento);
}

// Answers the new quote's id, or "0" after showing a message when an id isn't numeric or the
// database refuses. The session's user is stored both as the user and as the seller.
QString NuevaCotización(const QString& idEmpresa, const QString& idCliente) {
    const comun::VariablesSesión& v = comun::VariablesVendora();
    const auto empresa = NúmeroEncabezado(idEmpresa);
    const auto cliente = NúmeroEncabezado(idCliente);
    const auto usuario = NúmeroEncabezado(v.IdUsuario);
    if (!empresa || !cliente || !usuario) {
        plataforma::MsgBox(QStringLiteral("La empresa '%1' o el cliente '%2' no es un número válido.").arg(idEmpresa, idCliente),
                           plataforma::Crítico);
        return QStringLiteral("0");
    }
    Conexión& c = *comun::ConexiónCompartida();
    try {
        // An unknown company charges no VAT.
        Registros compañía =
            c.Consultar(QStringLiteral("SELECT FacturarIVA FROM EmpresasContables WHERE IdEmpresa = ?"), {*empresa});
        const long long aplicarIva = compañía.Fin() ? 0 : EnteroEncabezado(compañía.Campo(0));
        // A setting that isn't a number becomes 0 digits.
        const int cifras = v.CifrasDocumentos.trimmed().toInt();
        // Taking the number, inserting the quote and recording the number share one transaction,
        // so a failed insert doesn't leave a number recorded for a quote that doesn't exist.
        const long long id = plataforma::EnTransacción(c, [&] {
            basedatos::PedidoNúmero pedido;
            pedido.tabla = QStringLiteral("Cotizaciones");
            pedido.columna = QStringLiteral("Numeración");
            pedido.idEmpresa = *empresa;
            pedido.fecha = QDate::currentDate();
            // Numbers whose codes a quote of the company carries are passed over.
            const long long idEmpresa = *empresa;
            // Each pair gives a column and the way its code is built from a candidate number.
            // These must build the same texts as the insert below, or the search for a free number
            // would test codes other than those stored. The company enters by its last two digits:
            // 203 % 100 passes 3.
            pedido.códigos = {{pedido.columna,
                               [idEmpresa](long long n) {
                                   return QStringLiteral("CT") +
                                          comun::DevolverCódigoCifras(0, QString::number(n), 0, int(idEmpresa % 100));
                               }},
                              {QStringLiteral("Código"), [cifras](long long n) {
                                   return comun::DevolverCódigoCifras(cifras, QString::number(n), 1, 0);
                               }}};
            const long long número = basedatos::TomarNúmero(c, pedido);
            const QString numeración =
                QStringLiteral("CT") + comun::DevolverCódigoCifras(0, QString::number(número), 0, int(*empresa % 100));
            const long long nueva =
                c.InsertarDevolviendoId(
                     QStringLiteral("INSERT INTO Cotizaciones (Numeración, Código, IdUsuario, AplicarIva, IdCliente, "
                                    "IdVendedor, IdEmpresa) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     {numeración, comun::DevolverCódigoCifras(cifras, QString::number(número), 1, 0), *usuario,
                      aplicarIva, *cliente, *usuario, *empresa},
                     QStringLiteral("IdCotización"))
                    .Entero();
            // Comes after the insert because it needs the new quote's id.
            basedatos::AnotarNúmero(c, QStringLiteral("Cotizaciones"), *empresa, 0, numeración, nueva);
            return nueva;
        });
        return QString::number(id);
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje());
    }
    return QStringLiteral("0");
}

// Does nothing for a type outside Tablas or an id that isn't a number. Errors are shown here, so
// the caller gets no sign that the totals were left as they were.
void AjustarTotales(const QString& idDocumento, short tipo) {
    const auto t = Tablas(tipo);
    const auto id = NúmeroEncabezado(idDocumento);
    if (!t || !id) return;
    Conexión& c = *comun::ConexiónCompartida();
    const QString encabezado = QString::fromUtf8(t->encabezado), clave = QString::fromUtf8(t->clave);
    try {
        // An invoice's totals are the database's own, the same as what it owes.
        if (tipo == 1) {
            basedatos::TotalizarFactura(c, *id);
            return;
        }
        Registros h = c.Consultar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                      .arg(QString::fromUtf8(t->iva), encabezado, clave),
                                  {*id});
        // A missing header ends the work quietly.
        if (h.Fin()) return;
        const bool cobraIva = EnteroEncabezado(h.Campo(0)) == 1;
        Registros l = c.Consultar(QStringLiteral("SELECT PrecioUnidad, Cantidad, Descuento, IvaPorcentaje FROM %1 "
                                                 "WHERE %2 = ?")
                                      .arg(QString::fromUtf8(t->detalles), clave),
                                  {*id});
        // A document without lines keeps the totals it had; they aren't set to zero.
        if (l.Fin()) return;
        Decimal bruto, descuento, impuesto;
        for (; !l.Fin(); l.MoverSiguiente()) {
            // Discount and tax rate are used as fractions, and the tax falls on the price after
            // discount. With price 100, quantity 2, discount 0.1 and rate 0.19: gross 200,
            // discount 20, tax 180 * 0.19 = 34.2. Null values count as 0, and nothing is rounded
            // here.
            const Decimal sub = DecimalEncabezado(l.Campo(0)) * DecimalEncabezado(l.Campo(1));
            const Decimal menos = sub * DecimalEncabezado(l.Campo(2));
            bruto += sub;
            descuento += menos;
            if (cobraIva) impuesto += (sub - menos) * DecimalEncabezado(l.Campo(3));
        }
        // Type 8 stores no discount total, though its lines' discounts have still lowered the tax
        // computed above.
        if (t->conDescuento)
            c.Ejecutar(QStringLiteral("UPDATE %1 SET SubTotalBruto = ?, Des_Antes_Impuestos = ?, ValorImpuesto = ? "
                                      "WHERE %2 = ?")
                           .arg(encabezado, clave),
                       {bruto, descuento, impuesto, *id});
        else
            c.Ejecutar(QStringLiteral("UPDATE %1 SET SubTotalBruto = ?, ValorImpuesto = ? WHERE %2 = ?").arg(encabezado, clave),
                       {bruto, impuesto, *id});
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje());
    }
}
