/*
 * Builds one merged schema per engine, keeps the connection to it, and resets its rows before
 * every test of a parameterised suite. SetUp must find a live connection and empty the tables
 * before it publishes that connection and the session variables to the code under test; TearDown
 * withdraws both. The query helpers read through the same connection. Since the database outlives
 * each test, rows in a table that Limpiar does not list carry over into the next one.
 */
#pragma once
// Fixture of the document and accounting tests: one database per engine for the
// whole run, with the company schema and the document tables. Every test starts
// from company 1 with the standard accounts, no documents and no entries, on the
// shared connection, with scripted dialogs.
#include "basedatos/basedatos.h"
#include "basedatos/documentos/asientos.h"
#include "basedatos/documentos/contabilizacion.h"
#include "basedatos/documentos/tablas_documentos.h"
#include "basedatos/esquema.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/dialogos.h"
#include "soporte/bases_prueba.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace pruebas_contabilidad {

using plataforma::Conexión;
using plataforma::Decimal;
using plataforma::Valor;

// The company schema takes precedence: a document table or view is added only if its name is not
// found there yet, so one defined in both keeps the company's definition.
inline basedatos::Esquema EsquemaDocumentos() {
    using basedatos::Tabla;
    basedatos::Esquema e = basedatos::EsquemaEmpresa();
    for (const Tabla& t : basedatos::TablasDocumentos())
        if (!e.BuscarTabla(t.nombre)) e.tablas.push_back(t);
    for (const basedatos::Vista& v : basedatos::VistasDocumentos())
        if (!e.BuscarVista(v.nombre)) e.vistas.push_back(v);
    return e;
}

// A fresh database with the document tables (the concurrency tests open more
// connections to it).
inline std::shared_ptr<Conexión> NuevaBaseDocumentos(pruebas::MotorPrueba motor) {
    basedatos::RegistrarProcedimientosContables();
    auto c = pruebas::BaseConEsquema(motor);
    // A null connection, from an engine that is not available, is passed on to the caller
    // untouched.
    if (c) basedatos::AplicarEsquema(*c, EsquemaDocumentos());
    return c;
}

// The static map of an inline function is shared by all the test sources of the program. It also
// keeps a null result, so an absent engine is tried only once.
inline std::shared_ptr<Conexión> BaseDocumentos(pruebas::MotorPrueba motor) {
    static std::map<pruebas::MotorPrueba, std::shared_ptr<Conexión>> bases;
    auto it = bases.find(motor);
    if (it != bases.end()) return it->second;
    return bases[motor] = NuevaBaseDocumentos(motor);
}

// A second connection to the same database, as another workstation.
inline std::shared_ptr<Conexión> OtraConexión(Conexión& c) {
    if (c.motor() == plataforma::Motor::SQLite) return plataforma::AbrirSQLite(c.NombreBaseDatos(), false);
    return plataforma::AbrirPostgreSQL(pruebas::DatosPostgreSQL(c.NombreBaseDatos()));
}

// Empties what the tests write, and gives company 1 its accounts.
inline void Limpiar(Conexión& c) {
    static const char* const kTablas[] = {
        "FacturasDetalles", "Facturas", "AsientosContables", "AsientosContablesDetalles", "Cont_CierreMes",
        "Productos", "EmpresasContables", "ConsecutivosDocumentos", "NumeraciónDocumentos", "FacturasResoluciones",
        "Compras", "ComprasDetalles", "NotasCrédito", "NotasCréditoDetalles", "NotasDebito", "NotasDebitoDetalles",
        "Egresos", "EgresosDetalles", "RecibosCaja", "Reciboscajadetalle", "RetencionesDocumentos", "Retenciones_FE",
        "ConfTablaRetenciones", "PUC", "PUC_Clasificación", "ConfProductosClasificación", "ConfProductosCategorías",
        "ConfproductosSubCategorías", "FacturasDescuentos", "Conf_DescuentosConceptos", "ConfCuentasContables",
        "MovimientosEntreCuentas", "NóminaPagos", "SeguridadSocial", "ProvisionesNómina", "LiquidacionesContratos",
        "GastosVarios", "GastosVariosDetalles", "AjustesCuentas", "AjustesCuentasDetalles", "Importaciones",
        "ProductosOtrasSalidas", "Contactos", "Clientes", "Proveedores"};
    // A table name cannot be a bound parameter, hence the concatenation; fromUtf8 keeps the
    // accented names intact.
    for (const char* t : kTablas) c.Ejecutar(QStringLiteral("DELETE FROM ") + QString::fromUtf8(t));
    c.Ejecutar(QStringLiteral("INSERT INTO EmpresasContables (IdEmpresa, Nombre, FacturarIVA, CifrasDocumentos, SwCree, "
                              "PorcentajeCree) VALUES (1, 'Empresa de pruebas', 1, 4, 1, 0.004)"));
    // The company number has to match the row just inserted and the IdEmpresa that SetUp puts in
    // the session.
    basedatos::CargarCuentasPredeterminadas(c, 1);
}

class ConDocumentos : public ::testing::TestWithParam<pruebas::MotorPrueba> {
protected:
    void SetUp() override {
        c_ = BaseDocumentos(GetParam());
        // Has to come before Limpiar, which dereferences the connection.
        SALTAR_SIN_MOTOR(c_);
        Limpiar(*c_);
        comun::FijarConexiónCompartida(c_);
        plataforma::FijarSeparadorDecimal(u',');
        comun::VariablesSesión& s = comun::VariablesBaseria();
        s.IdUsuario = QStringLiteral("7");
        s.IdEmpresa = 1;
        // The company row says 4 and the session says 6, so a result depends on which of the two
        // the code reads.
        s.CifrasDocumentos = QStringLiteral("6");
        s.FacturarIVA = QStringLiteral("1");
    }
    void TearDown() override {
        comun::FijarConexiónCompartida(nullptr);
        comun::VariablesBaseria() = {};
    }

    // The first field of a query.
    Valor Uno(const QString& sql, const plataforma::Valores& valores = {}) {
        plataforma::Registros r = c_->Consultar(sql, valores);
        return r.Fin() ? Valor() : r.Campo(0);
    }
    // The table and condition become part of the SQL text, while values fill its question marks.
    // The two-argument arg replaces both in one pass, so a %1 inside the condition stays as
    // written.
    long long Contar(const QString& tabla, const QString& condición = QStringLiteral("1 = 1"),
                     const plataforma::Valores& valores = {}) {
        return Uno(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(tabla, condición), valores).Entero();
    }

    // Lines of a document's entry as "account D amount" / "account C amount",
    // sorted, and whether debits equal credits.
    QStringList LíneasAsiento(int tipo, long long id, bool* cuadra = nullptr) {
        // Both the type and the number are needed to pick the document; if it has several entries,
        // their lines come back together.
        plataforma::Registros r = c_->Consultar(
            QStringLiteral("SELECT d.IdPuc, d.Débito, d.Crédito FROM AsientosContablesDetalles d "
                           "JOIN AsientosContables a ON a.Id = d.Id WHERE a.TipoDocumento = ? AND a.IdRegistro = ?"),
            {tipo, id});
        QStringList líneas;
        Decimal débitos, créditos;
        for (; !r.Fin(); r.MoverSiguiente()) {
            const Decimal d = r.Campo(1).Decimal(), cr = r.Campo(2).Decimal();
            débitos += d;
            créditos += cr;
            // A debit other than zero decides the side: 119 against 0 on account 1305 gives "1305
            // D 119". A line with both amounts shows only its debit, though both count in the
            // totals.
            líneas << (d != Decimal() ? QStringLiteral("%1 D %2").arg(r.Campo(0).TextoInvariante(), d.Texto())
                                      : QStringLiteral("%1 C %2").arg(r.Campo(0).TextoInvariante(), cr.Texto()));
        }
        // Text order, not numeric: account 110505 comes before 1305, and expected lists must
        // follow it.
        líneas.sort();
        // Without lines both totals are zero and equal, so the second condition keeps a missing
        // entry from passing as balanced.
        if (cuadra) *cuadra = débitos == créditos && débitos != Decimal();
        return líneas;
    }

    std::shared_ptr<Conexión> c_;
    plataforma::DiálogosDePrueba diálogos_;
};

}  // namespace pruebas_contabilidad

#define DOCUMENTOS_EN_AMBOS_MOTORES(Fixture) INSTANCIAR_EN_AMBOS_MOTORES(Motores, Fixture)
