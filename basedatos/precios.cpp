/*
 * Prices products and numbers account movements through functions that SQL statements can call by
 * name. The sale and purchase prices look first for a price set for the package itself, then fall
 * back to the product's unit price times the package's units. The reference price prefers the row
 * of a size over the product's own. Arguments arrive by position as loose values, so each function
 * normalises them before they reach a query.
 */
#include "basedatos/precios.h"

#include "plataforma/procedimientos.h"

namespace basedatos {

using plataforma::Conexión;
using plataforma::Registros;
using plataforma::Valor;
using plataforma::Valores;

namespace {

// An argument as a whole number, NULL kept (a missing argument is NULL).
Valor ArgumentoEntero(const Valores& a, std::size_t i) {
    // A blank text counts as missing too, so it becomes NULL rather than the number 0.
    if (i >= a.size() || a[i].EsNulo() || a[i].EsVacío()) return Valor::Nulo();
    return Valor(a[i].Entero());
}

bool MayorQueCero(const Valor& v) { return !v.EsNulo() && v.Entero() > 0; }

// Despite its name this yields zero, not NULL, for a null or empty value, so the arithmetic on it
// needs no further check.
plataforma::Decimal DecimalONulo(const Valor& v) { return v.EsNulo() || v.EsVacío() ? plataforma::Decimal() : v.Decimal(); }

// Units of a package: its UnidadesxEmpaque when it has more than zero, else 1.
plataforma::Decimal UnidadesEmpaque(Conexión& c, const Valor& empaque) {
    if (!MayorQueCero(empaque)) return plataforma::Decimal(1);
    Registros r = c.Consultar(QStringLiteral("SELECT UnidadesxEmpaque FROM ProductosEmpaques WHERE Id = ?"), {empaque});
    if (r.Fin()) return plataforma::Decimal(1);
    plataforma::Decimal u = DecimalONulo(r.Campo(0));
    return u > plataforma::Decimal() ? u : plataforma::Decimal(1);
}

// A product's unit price column times the units of the package; NULL when
// the product does not exist. `columna` is one of two fixed names.
Valor PrecioPorEmpaque(Conexión& c, const Valor& producto, const Valor& empaque, const char* columna) {
    // A column name cannot be a bound parameter, so it is put into the text; the product id stays
    // bound.
    Registros r = c.Consultar(QStringLiteral("SELECT %1 FROM Productos WHERE IdProducto = ?").arg(QLatin1String(columna)),
                              {producto});
    if (r.Fin()) return Valor::Nulo();
    // A product without a price gives 0, while a missing product gives NULL. A unit price of 1500
    // and a package of 12 units give 18000.
    return Valor(DecimalONulo(r.Campo(0)) * UnidadesEmpaque(c, empaque));
}

}  // namespace

Valor PrecioVenta(Conexión& c, const Valores& a) {
    Valor producto = ArgumentoEntero(a, 0), lista = ArgumentoEntero(a, 1), empaque = ArgumentoEntero(a, 2);
    if (MayorQueCero(empaque)) {
        // The row of the requested list wins over the general one (list 0 or NULL), and the lowest
        // Id breaks ties. With a NULL list only general rows match.
        Registros r = c.Consultar(
            QStringLiteral("SELECT PrecioVenta FROM ProductosListaPrecio "
                           "WHERE IdProducto = ? AND IdEmpaque = ? AND COALESCE(IdListaCliente, 0) IN (?, 0) "
                           "AND PrecioVenta > 0 "
                           "ORDER BY CASE WHEN COALESCE(IdListaCliente, 0) = ? THEN 0 ELSE 1 END, Id LIMIT 1"),
            {producto, empaque, lista, lista});
        // This price is already for the whole package, so it is not multiplied by the units.
        if (!r.Fin()) return Valor(DecimalONulo(r.Campo(0)));
    }
    return PrecioPorEmpaque(c, producto, empaque, "PrecioVenta");
}

// Takes the same two steps as PrecioVenta, but the price list plays no part and the fallback
// column is PrecioCosto.
Valor Precio_Compra(Conexión& c, const Valores& a) {
    Valor producto = ArgumentoEntero(a, 0), empaque = ArgumentoEntero(a, 2);
    if (MayorQueCero(empaque)) {
        Registros r = c.Consultar(QStringLiteral("SELECT PrecioCompra FROM ProductosListaPrecio "
                                                 "WHERE IdProducto = ? AND IdEmpaque = ? AND PrecioCompra > 0 "
                                                 "ORDER BY Id LIMIT 1"),
                                  {producto, empaque});
        if (!r.Fin()) return Valor(DecimalONulo(r.Campo(0)));
    }
    return PrecioPorEmpaque(c, producto, empaque, "PrecioCosto");
}

Valor PrecioVentaReferencia(Conexión& c, const Valores& a) {
    Valor producto = ArgumentoEntero(a, 0);
    // A NULL size equals no row in SQL, so the lookup then goes on to the product's own price and
    // weight.
    Valor talla = a.size() > 1 && !a[1].EsVacío() && !a[1].EsNulo() ? Valor(a[1].TextoInvariante()) : Valor::Nulo();
    Registros r = c.Consultar(QStringLiteral("SELECT PrecioVenta, Peso FROM ProductosTallasPrecios "
                                             "WHERE IdProducto = ? AND Talla = ? ORDER BY Id LIMIT 1"),
                              {producto, talla});
    if (r.Fin()) {
        r = c.Consultar(QStringLiteral("SELECT PrecioVenta, PesoProducto FROM Productos WHERE IdProducto = ?"), {producto});
        if (r.Fin()) return Valor::Nulo();
    }
    return Valor(DecimalONulo(r.Campo(0)).Texto() + u'|' + DecimalONulo(r.Campo(1)).Texto());
}

Valor IdMovimientoCuenta(Conexión& c, const Valores&) {
    // Incrementing and reading in one statement leaves no gap in which another caller could read
    // the same number.
    Registros r = c.Consultar(QStringLiteral("UPDATE ConsecutivoMovimientos SET UltimoMovimiento = UltimoMovimiento + 1 "
                                             "WHERE Id = 0 RETURNING UltimoMovimiento"));
    if (!r.Fin()) return Valor(r.Campo(0).Entero());
    // The counter row does not exist yet: it starts at 1, which is also the id returned, and the
    // next call gives 2.
    c.Ejecutar(QStringLiteral("INSERT INTO ConsecutivoMovimientos (Id, UltimoMovimiento) VALUES (0, 1)"));
    return Valor(1);
}

void RegistrarFuncionesPrecios() {
    plataforma::RegistrarFunciónEscalar(QStringLiteral("PrecioVenta"), 4, &PrecioVenta);
    plataforma::RegistrarFunciónEscalar(QStringLiteral("PrecioVentaReferencia"), 2, &PrecioVentaReferencia);
    plataforma::RegistrarFunciónEscalar(QStringLiteral("Precio_Compra"), 3, &Precio_Compra);
    plataforma::RegistrarFunciónEscalar(QStringLiteral("IdMovimientoCuenta"), 0, &IdMovimientoCuenta);
    // The column names under which the callers read these functions.
    plataforma::RegistrarNombreCanónico(QStringLiteral("InfProducto"));
}

}  // namespace basedatos
