#pragma once
// The money fixture: the demo restaurant (its dishes bear the 8% consumption
// tax) with a product that bears 19% VAT instead, an open cash day of the
// cashier, and accounts built through the real procedures that carry what a
// Friday night carries: a consumption-tax dish, a VAT product, a line discount,
// a global discount and a tip. What each account must owe is computed here
// from the same inputs, line by line, so that every reader can be held to it.
#include "basedatos/deudas_libro.h"
#include "baseria/formularios/modal.h"
#include "baseria/herramientas/impresion_rapida.h"
#include "basedatos/puntoventa/tablas_pagos.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/conexion.h"
#include "plataforma/decimal.h"
#include "plataforma/dialogos.h"
#include "plataforma/procedimientos.h"
#include "soporte/bases_prueba.h"

#include <QDate>
#include <QPdfDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <map>
#include <optional>
#include <vector>

namespace plataforma {
// Amounts in failure messages as the cashier reads them.
inline void PrintTo(const Decimal& d, std::ostream* os) { *os << d.Texto().toStdString(); }
}  // namespace plataforma

namespace pruebas_dinero {

using plataforma::Conexión;
using plataforma::Decimal;
using plataforma::Valor;
using plataforma::Valores;

inline Decimal Dec(const char* t) { return *Decimal::Leer(QString::fromLatin1(t)); }

// The demo's dishes (8% consumption tax) and the VAT product the fixture adds.
inline constexpr int kBandeja = 3;     // 32,000, consumption tax
inline constexpr int kLimonada = 6;    // 7,000, consumption tax
inline constexpr int kVino = 50;       // 15,000, 19% VAT
inline constexpr int kCajero = 2;      // the demo's cashier, company 0

// One line as the fixture orders it: product, and the discount it gets.
struct Pedido {
    int producto;
    const char* descuento = "0";  // a fraction of the line's gross value
};

// What an account was given: its lines, its global discount and its tip rate.
struct Cuenta {
    std::vector<Pedido> pedidos;
    const char* descuentoGlobal = "0";
    const char* propina = "0";  // a fraction of the net before the tip
};

class BaseDineroSinLibro : public ::testing::TestWithParam<pruebas::MotorPrueba> {
protected:
    void SetUp() override {
        c_ = pruebas::BaseDemo(GetParam());
        SALTAR_SIN_MOTOR(c_);
        comun::FijarConexiónCompartida(c_);
        comun::VariablesSesión& v = comun::VariablesVendora();
        v = {};
        v.IdUsuario = QString::number(kCajero);
        v.IdEmpresa = 0;
        v.IdCuenta = QStringLiteral("1");
        c_->Ejecutar(QStringLiteral("INSERT INTO Productos (IdProducto, CódigoProducto, NombreProducto, IdCategoría, "
                                    "IdSubCategoría, PrecioVenta, PrecioCosto, IvaPorcentaje, ICO, ListaVentas, Activo, "
                                    "IdEmpaque, IdUsuario) VALUES (?, '250', 'VINO DE LA CASA COPA', 3, 3, ?, ?, ?, 0, 1, "
                                    "0, 70, 1)"),
                     {kVino, Dec("15000"), Dec("6000"), Dec("0.19")});
        día_ = c_->InsertarDevolviendoId(
                     QStringLiteral("INSERT INTO CierreDiarioCaja (Fecha, IdUsuario, IdCuenta, IdEstado, SaldoInicial) "
                                    "VALUES (?, ?, 1, 0, ?)"),
                     {QDate::currentDate(), kCajero, Dec("100000")}, QStringLiteral("IdCierre"))
                   .Entero();
    }
    void TearDown() override { comun::FijarConexiónCompartida(nullptr); }

    // Opens an account on a table through the restaurant's own procedure, then
    // gives its lines their discounts, the account its global discount and tip.
    long long Abrir(int mesa, const Cuenta& k) {
        long long id = 0;
        for (const Pedido& p : k.pedidos) {
            const auto r = c_->LlamarProcedimiento(
                QStringLiteral("AgregarProductoRestaurante"),
                {{"@IdProducto", Valor(p.producto)}, {"@IdCliente", Valor(2)}, {"@CantCliente", Valor(2)},
                 {"@IdMesa", Valor(mesa)}, {"@IdUsuario", Valor(kCajero)}, {"@Observacion", Valor(QString())},
                 {"@IdCierre", Valor(día_)}, {"@ProductosDetalles", Valor(QString())}, {"@IdProductoOpc", Valor(0)}});
            id = r.Salida(QStringLiteral("IdFactura")).Entero();
            if (Dec(p.descuento) != Decimal())
                c_->Ejecutar(QStringLiteral("UPDATE FacturasDetalles SET Descuento = ? WHERE Número = (SELECT MAX(Número) "
                                            "FROM FacturasDetalles WHERE IdFactura = ?)"),
                             {Dec(p.descuento), id});
        }
        DescuentoYPropina(id, k);
        return id;
    }

    // For an account whose lines a screen added: each product's lines get the
    // discount its order carries, then the account its global discount and tip.
    void Ajustar(long long id, const Cuenta& k) {
        for (const Pedido& p : k.pedidos)
            if (Dec(p.descuento) != Decimal())
                c_->Ejecutar(QStringLiteral("UPDATE FacturasDetalles SET Descuento = ? WHERE IdFactura = ? AND "
                                            "IdProducto = ?"),
                             {Dec(p.descuento), id, p.producto});
        DescuentoYPropina(id, k);
    }

    void DescuentoYPropina(long long id, const Cuenta& k) {
        c_->Ejecutar(QStringLiteral("UPDATE Facturas SET DescuentoGlobal = ? WHERE IdFactura = ?"),
                     {Dec(k.descuentoGlobal), id});
        if (Dec(k.propina) != Decimal()) {
            // As the tip dialog does: the rate and its value on the net.
            const Decimal tasa = Dec(k.propina);
            c_->Ejecutar(QStringLiteral("UPDATE Facturas SET Porcentaje = ?, ValorPropina = ? WHERE IdFactura = ?"),
                         {tasa, (NetoSinPropina(k) * tasa).Redondear(0), id});
        }
    }

    // What the account is worth before the tip, from its inputs: each line's
    // price less its discount, with the line's own tax, less the global discount.
    Decimal NetoSinPropina(const Cuenta& k) {
        Decimal neto;
        for (const Pedido& p : k.pedidos) {
            plataforma::Registros r = c_->Consultar(
                QStringLiteral("SELECT PrecioVenta, IvaPorcentaje, ICO FROM Productos WHERE IdProducto = ?"), {p.producto});
            // Each amount to the cent: the line's price, its discount and its tax.
            const Decimal bruto = r.Campo(0).Decimal().Redondear(2);
            const Decimal base = bruto - (bruto * Dec(p.descuento)).Redondear(2);
            const Decimal tasa = r.Campo(2).Decimal() > Decimal() ? r.Campo(2).Decimal() : r.Campo(1).Decimal();
            neto += base + (base * tasa).Redondear(2);
        }
        return neto - Dec(k.descuentoGlobal).Redondear(2);
    }
    Decimal Neto(const Cuenta& k) { return NetoSinPropina(k) + (NetoSinPropina(k) * Dec(k.propina)).Redondear(0); }

    Decimal Valor1(const QString& sql, const Valores& v = {}) {
        plataforma::Registros r = c_->Consultar(sql, v);
        return r.Fin() || r.Campo(0).EsNulo() ? Decimal() : r.Campo(0).Decimal();
    }
    Decimal Valor1(const char* sql, const Valores& v = {}) { return Valor1(QString::fromUtf8(sql), v); }

    // The text of a template printed to PDF, with spaces and thousands marks
    // gone, so that amounts read as plain digits ("TOTAL$61018").
    QString TextoImpreso(const QString& plantilla, long long id) {
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("impreso.pdf"));
        baseria::ConductorModal conductor([](QDialog&) {});
        baseria::ImpresiónRápida v;
        EXPECT_TRUE(v.CrearDocumentoPDF(plantilla, QString::number(id), QString(), ruta));
        QPdfDocument pdf;
        if (pdf.load(ruta) != QPdfDocument::Error::None) return {};
        QString texto;
        for (int i = 0; i < pdf.pageCount(); ++i) texto += pdf.getAllText(i).text();
        return texto.remove(QRegularExpression(QStringLiteral("[\\s.]")));
    }
    QString TextoImpreso(const char* plantilla, long long id) { return TextoImpreso(QString::fromLatin1(plantilla), id); }
    // The amount printed after a label, in whole pesos (cents are dropped when
    // they are zero).
    static std::optional<Decimal> Impreso(const QString& texto, const QString& etiqueta) {
        const auto m = QRegularExpression(QRegularExpression::escape(etiqueta) + QStringLiteral("\\$?(-?\\d+)(,(\\d+))?"))
                           .match(texto);
        if (!m.hasMatch()) return std::nullopt;
        return Decimal::Leer(m.captured(1) + (m.captured(3).isEmpty() ? QString() : u'.' + m.captured(3)));
    }

    std::shared_ptr<Conexión> c_;
    long long día_ = 0;
    plataforma::DiálogosDePrueba diálogos_;
};

// Every test of the money screens ends with each party's debts equal to its ledger.
using BaseDinero = pruebas_deudas::AlTerminarDeudasIgualAlLibro<BaseDineroSinLibro>;

// The Friday-night account: a dish with the consumption tax, two lemonades with
// 10% off, a glass of wine with VAT, 5,000 off the whole and a 10% tip.
inline Cuenta CuentaCompleta() {
    return {{{kBandeja}, {kLimonada, "0.1"}, {kLimonada, "0.1"}, {kVino}}, "5000", "0.1"};
}

}  // namespace pruebas_dinero
