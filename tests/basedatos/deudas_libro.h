#pragma once
// The back office's one check: for every customer and supplier, what the debt
// views say is owed equals the party's balance in the ledger, to the cent.
//
// What the debts say: a customer owes the Debe of its invoices (CuentasXCobrar)
// less what is left of its notes (NotasDebitoConsulta.Saldo, owed to it); a
// supplier is owed the Debe of its purchases (CuentasXPagar) less what is left
// of its notes (NotasCréditoConsulta.Saldo, owed by it).
//
// What the ledger says: the entries' lines of that party (IdContacto) on the
// receivable accounts (debits less credits) and on the payable accounts
// (credits less debits). Those accounts are the company's "Clientes" account
// and its kin, and its "Proveedores" and "ProveedoresExterior" accounts and
// theirs: every account of the same group of the chart (the first four digits:
// 1305 customers, 2205 suppliers).
//
// Usable from every test program (it needs the database library only): call
// EXPECT_DEUDAS_IGUAL_AL_LIBRO(conexión) at the end of a money test, or derive
// the test's fixture from AlTerminarDeudasIgualAlLibro<Base>.
#include "basedatos/documentos/asientos.h"
#include "plataforma/conexion.h"
#include "plataforma/decimal.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace pruebas_deudas {

using plataforma::Conexión;
using plataforma::Decimal;

// One party whose debts and ledger disagree.
struct DiferenciaDeuda {
    bool cliente = true;  // a customer (receivable) or a supplier (payable)
    long long parte = 0;
    QString nombre;
    Decimal deudas;  // what the debt views say is owed (to the company for a customer, by it for a supplier)
    Decimal libro;   // the party's balance on the accounts of its side, the same way round
};

namespace detalle {

inline Decimal DecimalDeuda(const plataforma::Valor& v) {
    return v.EsNulo() || v.EsVacío() ? Decimal() : v.Decimal();
}

// The four-digit groups of the accounts of these concepts, over every company;
// the chart's standard group when none is configured.
inline std::set<QString> GruposDeCuentas(Conexión& c, const QStringList& conceptos, const char* predeterminado) {
    std::set<QString> grupos;
    for (const QString& concepto : conceptos) {
        plataforma::Registros r =
            c.Consultar(QStringLiteral("SELECT IdPuc FROM ConfCuentasContables WHERE Concepto = ? AND COALESCE(IdCuenta, 0) = 0"),
                        {concepto});
        for (; !r.Fin(); r.MoverSiguiente()) {
            const QString cuenta = basedatos::CuentaVálida(r.Campo(0).EsNulo() ? QString() : r.Campo(0).TextoInvariante());
            if (cuenta.size() >= 4) grupos.insert(cuenta.left(4));
        }
    }
    if (grupos.empty()) grupos.insert(QString::fromUtf8(predeterminado));
    return grupos;
}

// Adds, by party, the two columns of a query (party, amount) times `signo`.
inline void Sumar(Conexión& c, const QString& sql, const plataforma::Valores& valores, int signo,
                  std::map<long long, Decimal>& porParte) {
    for (plataforma::Registros r = c.Consultar(sql, valores); !r.Fin(); r.MoverSiguiente()) {
        const long long parte = r.Campo(0).EsNulo() || r.Campo(0).EsVacío() ? 0 : r.Campo(0).Entero();
        const Decimal valor = DecimalDeuda(r.Campo(1));
        porParte[parte] += signo > 0 ? valor : -valor;
    }
}

inline QString NombreParte(Conexión& c, long long parte) {
    plataforma::Registros r = c.Consultar(
        QStringLiteral("SELECT TRIM(COALESCE(Empresa, '') || ' ' || COALESCE(Nombres, '') || ' ' || COALESCE(PrimerApellido, '')) "
                       "FROM Contactos WHERE IdContacto = ?"),
        {parte});
    return r.Fin() || r.Campo(0).EsNulo() ? QString() : r.Campo(0).TextoInvariante().trimmed();
}

// The ledger's balance by party on the accounts of these groups: debits less
// credits (signo 1) or credits less debits (signo -1); of one company's books
// when one is given.
inline std::map<long long, Decimal> Libro(Conexión& c, const std::set<QString>& grupos, int signo,
                                          std::optional<long long> empresa = std::nullopt) {
    std::map<long long, Decimal> libro;
    for (const QString& g : grupos) {
        plataforma::Valores valores{g};
        if (empresa) valores.push_back(*empresa);
        Sumar(c,
              QStringLiteral("SELECT COALESCE(d.IdContacto, 0), SUM(COALESCE(d.Débito, 0) - COALESCE(d.Crédito, 0)) FROM "
                             "AsientosContablesDetalles d JOIN AsientosContables a ON a.Id = d.Id WHERE "
                             "SUBSTR(d.IdPuc, 1, 4) = ?%1 GROUP BY COALESCE(d.IdContacto, 0)")
                  .arg(empresa ? QStringLiteral(" AND COALESCE(a.IdEmpresa, 0) = ?") : QString()),
              valores, signo, libro);
    }
    return libro;
}

inline void Comparar(Conexión& c, bool cliente, const std::map<long long, Decimal>& deudas,
                     const std::map<long long, Decimal>& libro, std::vector<DiferenciaDeuda>& diferencias) {
    std::set<long long> partes;
    for (const auto& [p, v] : deudas) partes.insert(p);
    for (const auto& [p, v] : libro) partes.insert(p);
    for (long long p : partes) {
        const auto d = deudas.find(p);
        const auto l = libro.find(p);
        const Decimal enDeudas = d == deudas.end() ? Decimal() : d->second;
        const Decimal enLibro = l == libro.end() ? Decimal() : l->second;
        // To the cent, each as the lists and the ledger show it: a debt may
        // carry a fraction of a cent that no document can settle.
        if (enDeudas.Redondear(2) == enLibro.Redondear(2)) continue;
        diferencias.push_back({cliente, p, NombreParte(c, p), enDeudas, enLibro});
    }
}

}  // namespace detalle

// Every customer and supplier whose debts and ledger balance disagree; within
// one company's documents and books when one is given.
inline std::vector<DiferenciaDeuda> DiferenciasDeudasLibro(Conexión& c, std::optional<long long> empresa = std::nullopt) {
    using detalle::Sumar;
    std::vector<DiferenciaDeuda> diferencias;
    const QString deEmpresa = empresa ? QStringLiteral(" WHERE COALESCE(IdEmpresa, 0) = ?") : QString();
    const plataforma::Valores valores = empresa ? plataforma::Valores{*empresa} : plataforma::Valores{};

    std::map<long long, Decimal> clientes;
    Sumar(c, QStringLiteral("SELECT IdCliente, SUM(Debe) FROM CuentasXCobrar%1 GROUP BY IdCliente").arg(deEmpresa), valores,
          1, clientes);
    Sumar(c, QStringLiteral("SELECT IdCliente, SUM(Saldo) FROM NotasDebitoConsulta%1 GROUP BY IdCliente").arg(deEmpresa),
          valores, -1, clientes);
    const auto libroClientes =
        detalle::Libro(c, detalle::GruposDeCuentas(c, {QStringLiteral("Clientes")}, "1305"), 1, empresa);
    detalle::Comparar(c, true, clientes, libroClientes, diferencias);

    std::map<long long, Decimal> proveedores;
    Sumar(c, QStringLiteral("SELECT IdProveedor, SUM(Debe) FROM CuentasXPagar%1 GROUP BY IdProveedor").arg(deEmpresa),
          valores, 1, proveedores);
    Sumar(c, QStringLiteral("SELECT IdProveedor, SUM(Saldo) FROM NotasCréditoConsulta%1 GROUP BY IdProveedor").arg(deEmpresa),
          valores, -1, proveedores);
    const auto libroProveedores = detalle::Libro(
        c, detalle::GruposDeCuentas(c, {QStringLiteral("Proveedores"), QStringLiteral("ProveedoresExterior")}, "2205"), -1,
        empresa);
    detalle::Comparar(c, false, proveedores, libroProveedores, diferencias);
    return diferencias;
}

inline std::string TextoDiferencia(const DiferenciaDeuda& d) {
    return QStringLiteral("%1 %2%3: the debts say %4, the ledger says %5 (%6 %7)")
        .arg(d.cliente ? QStringLiteral("customer") : QStringLiteral("supplier"))
        .arg(d.parte)
        .arg(d.nombre.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(d.nombre))
        .arg(d.deudas.Redondear(2).Texto(), d.libro.Redondear(2).Texto())
        .arg(d.cliente ? QStringLiteral("owed to the company, receivable accounts")
                       : QStringLiteral("owed by the company, payable accounts"))
        .arg(QStringLiteral("difference %1").arg((d.deudas - d.libro).Redondear(2).Texto()))
        .toStdString();
}

// Passes when every party's debts equal its ledger balance; else names each
// party that differs with both figures.
inline ::testing::AssertionResult DeudasIgualAlLibro(Conexión& c) {
    const std::vector<DiferenciaDeuda> diferencias = DiferenciasDeudasLibro(c);
    if (diferencias.empty()) return ::testing::AssertionSuccess();
    ::testing::AssertionResult r = ::testing::AssertionFailure();
    r << "the debts and the ledger disagree:";
    for (const DiferenciaDeuda& d : diferencias) r << "\n  " << TextoDiferencia(d);
    return r;
}

// The same check within each company's documents and books: every company
// that has a document or an entry, the ones that exist in no table of
// companies included.
inline ::testing::AssertionResult DeudasIgualAlLibroPorEmpresa(Conexión& c) {
    std::set<long long> empresas;
    for (const char* sql : {"SELECT DISTINCT COALESCE(IdEmpresa, 0) FROM AsientosContables",
                            "SELECT DISTINCT COALESCE(IdEmpresa, 0) FROM CuentasXCobrar",
                            "SELECT DISTINCT COALESCE(IdEmpresa, 0) FROM NotasDebitoConsulta",
                            "SELECT DISTINCT COALESCE(IdEmpresa, 0) FROM CuentasXPagar",
                            "SELECT DISTINCT COALESCE(IdEmpresa, 0) FROM NotasCréditoConsulta"})
        for (plataforma::Registros r = c.Consultar(QString::fromUtf8(sql)); !r.Fin(); r.MoverSiguiente())
            empresas.insert(r.Campo(0).Entero());
    ::testing::AssertionResult r = ::testing::AssertionSuccess();
    bool bien = true;
    for (long long e : empresas) {
        const std::vector<DiferenciaDeuda> diferencias = DiferenciasDeudasLibro(c, e);
        if (diferencias.empty()) continue;
        if (bien) r = ::testing::AssertionFailure() << "the debts and the ledger disagree:";
        bien = false;
        for (const DiferenciaDeuda& d : diferencias) r << "\n  company " << e << ", " << TextoDiferencia(d);
    }
    return r;
}

// A fixture whose tests end with the check (when the test has a database and
// did not already stop on a fatal failure).
template <class Base>
class AlTerminarDeudasIgualAlLibro : public Base {
protected:
    void TearDown() override {
        if (this->c_ && !::testing::Test::HasFatalFailure() && !::testing::Test::IsSkipped()) {
            EXPECT_TRUE(DeudasIgualAlLibro(*this->c_)) << "at the end of the test";
        }
        Base::TearDown();
    }
};

}  // namespace pruebas_deudas

#define EXPECT_DEUDAS_IGUAL_AL_LIBRO(conexion) EXPECT_TRUE(::pruebas_deudas::DeudasIgualAlLibro(conexion))
#define ASSERT_DEUDAS_IGUAL_AL_LIBRO(conexion) ASSERT_TRUE(::pruebas_deudas::DeudasIgualAlLibro(conexion))
