/*
 * Puts the demo database of one engine into a known state before a test and clears the test's rows
 * afterwards. SetUp shares the connection, notes the highest ids in use and adds kitchen products
 * and recipes; the account and line helpers then insert rows above those marks, and TearDown
 * deletes by them. Tests on one engine use the same cached connection by default, so a row that
 * escapes the marks would reach the next test.
 */
#pragma once
// The fixture of the order-station tests: the demo company on each engine
// (one database per engine for the run), the shared connection, the session
// user 2, scripted dialogs, a few kitchen products and recipes, and helpers
// that make accounts and lines. Each test removes what it wrote.
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/configuracion.h"
#include "plataforma/decimal.h"
#include "plataforma/dialogos.h"
#include "soporte/bases_prueba.h"
#include "vendora/sesion.h"

#include <gtest/gtest.h>
#include <map>

namespace pruebas_estacion {

using plataforma::Decimal;

// The result of Leer is dereferenced unchecked, so the text must be a well-formed decimal.
inline Decimal D(const char* t) { return *Decimal::Leer(QString::fromUtf8(t)); }

// Opens an engine's database on the first call and hands out the same connection from then on. A
// null result is stored as well, so BaseDemo is not called again for that engine.
inline std::shared_ptr<plataforma::Conexión> BaseDelMotor(pruebas::MotorPrueba motor) {
    static std::map<pruebas::MotorPrueba, std::shared_ptr<plataforma::Conexión>> bases;
    auto it = bases.find(motor);
    if (it != bases.end()) return it->second;
    return bases[motor] = pruebas::BaseDemo(motor);
}

// A second connection to the same database (another workstation).
inline std::shared_ptr<plataforma::Conexión> OtraConexión(const std::shared_ptr<plataforma::Conexión>& c) {
    // The name taken from the first connection leads to the same database on both engines: it goes
    // straight to the SQLite opener, or into the PostgreSQL connection data.
    if (c->motor() == plataforma::Motor::SQLite) return plataforma::AbrirSQLite(c->NombreBaseDatos(), false);
    return plataforma::AbrirPostgreSQL(pruebas::DatosPostgreSQL(c->NombreBaseDatos()));
}

// Writes into the "Variables" group that SetUp and TearDown clear, so call it after SetUp; a value
// stored earlier would be wiped.
inline void Ajuste(const QString& clave, const QString& valor) {
    plataforma::GuardarAjuste(NombreAplicaciónVendora, QStringLiteral("Variables"), clave, valor);
}

class BaseEstacion : public ::testing::TestWithParam<pruebas::MotorPrueba> {
protected:
    // The database of a test: the engine's one for the run, which each test
    // leaves as it found it.
    virtual std::shared_ptr<plataforma::Conexión> AbrirBase() { return BaseDelMotor(GetParam()); }

    void SetUp() override {
        c_ = AbrirBase();
        SALTAR_SIN_MOTOR(c_);
        comun::FijarConexiónCompartida(c_);
        // These marks must be read before the test writes. With a highest account of 40, accounts
        // 41 and 42 made by a test fall under IdFactura > 40 at the end; an empty table gives 0.
        maxFactura_ = Número("SELECT COALESCE(MAX(IdFactura), 0) FROM Facturas");
        maxLínea_ = Número("SELECT COALESCE(MAX(Número), 0) FROM FacturasDetalles");
        maxSalida_ = Número("SELECT COALESCE(MAX(IdSalida), 0) FROM ProductosOtrasSalidas");
        comun::VariablesVendora().IdUsuario = QStringLiteral("2");
        comun::VariablesVendora().IdEmpresa = 0;
        plataforma::BorrarAjuste(NombreAplicaciónVendora, QStringLiteral("Variables"));
        // Kitchen products: the doneness dish 4 has a recipe of fixed and
        // optional components; the lemonade is prepared at the bar (place 2).
        const QString insumo = QStringLiteral(
            "INSERT INTO Productos (IdProducto, CódigoProducto, NombreProducto, PrecioCosto, ListaVentas, Activo) "
            "VALUES (?, ?, ?, ?, 0, 0)");
        // Ids from 900 up are the ones TearDown deletes, so further test products belong in that
        // range.
        c_->Ejecutar(insumo, {901, "I1", "ARROZ", D("500")});
        c_->Ejecutar(insumo, {902, "I2", "ENSALADA", D("700")});
        c_->Ejecutar(insumo, {903, "I3", "PAPA", D("400")});
        c_->Ejecutar(insumo, {904, "I4", "YUCA", D("300")});
        c_->Ejecutar("DELETE FROM ProductoDetalle WHERE IdProductoDetalle = 4");  // the demo's sides
        const QString receta = QStringLiteral(
            "INSERT INTO ProductoDetalle (IdProductoDetalle, IdProducto, Cantidad, Precio, Tipo, SwOcultar, SwOpcional, "
            "SwLista, SwMarcarxDefecto) VALUES (?, ?, ?, ?, 0, 0, ?, ?, ?)");
        // The last three values are SwOpcional, SwLista and SwMarcarxDefecto: 901 and 902 are
        // fixed and marked by default, 903 and 904 are optional and start unmarked.
        c_->Ejecutar(receta, {4, 901, D("1"), D("0"), 0, 0, 1});
        c_->Ejecutar(receta, {4, 902, D("2"), D("0"), 0, 0, 1});
        c_->Ejecutar(receta, {4, 903, D("1"), D("0"), 1, 0, 0});
        c_->Ejecutar(receta, {4, 904, D("1"), D("0"), 1, 0, 0});
        c_->Ejecutar("UPDATE Productos SET IdLugarPreparación = 2 WHERE IdProducto = 6");
        c_->Ejecutar("UPDATE Productos SET IdLugarPreparación = 1 WHERE IdProducto IN (1, 2, 3, 4, 5)");
    }
    // Runs even when SetUp stopped without a connection, hence the null check. Rows that refer to
    // lines and accounts go first, then the lines, then the accounts.
    void TearDown() override {
        if (!c_) return;
        c_->Ejecutar("DELETE FROM PuntoVentaListaCocina");
        c_->Ejecutar("DELETE FROM FacturasDescuentos");
        c_->Ejecutar("DELETE FROM ProductosOtrasSalidas WHERE IdSalida > ?", {maxSalida_});
        c_->Ejecutar("DELETE FROM FacturasDetalles WHERE Número > ? OR IdFactura > ?", {maxLínea_, maxFactura_});
        c_->Ejecutar("DELETE FROM Facturas WHERE IdFactura > ?", {maxFactura_});
        c_->Ejecutar("DELETE FROM ProductoDetalle WHERE IdProductoDetalle = 4");
        c_->Ejecutar("DELETE FROM Productos WHERE IdProducto >= 900");
        c_->Ejecutar("UPDATE Productos SET IdLugarPreparación = 0");
        // Tests may change these fields of users 1 and 2, and may add users from 20 up; other
        // changes to users are not undone here.
        c_->Ejecutar("UPDATE Usuarios SET SWMesero = 0, Clave = NULL, Habilitada = 0 WHERE IdUsuario = 1");
        c_->Ejecutar("UPDATE Usuarios SET SWMesero = 1, Clave = NULL, Habilitada = 0 WHERE IdUsuario = 2");
        c_->Ejecutar("DELETE FROM Usuarios WHERE IdUsuario >= 20");
        plataforma::BorrarAjuste(NombreAplicaciónVendora, QStringLiteral("Variables"));
        comun::FijarConexiónCompartida(nullptr);
    }

    // Reads the first column of the first row. No row and NULL both give 0, so a caller cannot
    // tell them from a stored zero.
    long long Número(const char* sql, const plataforma::Valores& v = {}) {
        plataforma::Registros r = c_->Consultar(QString::fromUtf8(sql), v);
        return r.Fin() || r.Campo(0).EsNulo() ? 0 : r.Campo(0).Entero();
    }
    Decimal Valor(const char* sql, const plataforma::Valores& v = {}) {
        plataforma::Registros r = c_->Consultar(QString::fromUtf8(sql), v);
        return r.Fin() || r.Campo(0).EsNulo() ? Decimal() : r.Campo(0).Decimal();
    }
    // An open account of a table, unnumbered unless a code is given.
    long long Cuenta(int mesa, int vendedor = 2, const char* código = "*") {
        // The seller is also stored as the account's user, and the code fills both Numeración and
        // CódigoFactura. Returns the new IdFactura.
        return c_->InsertarDevolviendoId(
                     "INSERT INTO Facturas (Numeración, CódigoFactura, IdMesa, IdCliente, IdVendedor, IdUsuario, IdEmpresa, "
                     "SwRegistrar, IdEstado, SwPuntoVenta) VALUES (?, ?, ?, 2, ?, ?, 0, 0, 0, 1)",
                     {código, código, mesa, vendedor, vendedor}, "IdFactura")
            .Entero();
    }
    long long Línea(long long cuenta, int producto, const char* cantidad = "1", const char* precio = "10000") {
        return c_->InsertarDevolviendoId("INSERT INTO FacturasDetalles (IdFactura, IdProducto, Cantidad, PrecioUnidad, "
                                         "IdUsuario) VALUES (?, ?, ?, ?, 2)",
                                         {cuenta, producto, D(cantidad), D(precio)}, "Número")
            .Entero();
    }
    // 0 means the line is not queued for the kitchen; 2 or more shows it was queued twice.
    long long EnCola(long long número) {
        return Número("SELECT count(*) FROM PuntoVentaListaCocina WHERE Número = ?", {número});
    }

    std::shared_ptr<plataforma::Conexión> c_;
    // Built anew with the fixture for each test, so scripted answers do not carry over to the next
    // one.
    plataforma::DiálogosDePrueba diálogos_;
    long long maxFactura_ = 0, maxLínea_ = 0, maxSalida_ = 0;
};

}  // namespace pruebas_estacion
