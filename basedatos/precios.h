#pragma once
// The scalar functions of the company database that price products and number
// account movements. These C++ bodies serve SQLite; funciones_postgresql.cpp
// holds the same rules in PL/pgSQL. README.md writes the
// rules down ("Pricing rules of the company database").
#include "plataforma/conexion.h"

namespace basedatos {

// PrecioVenta(product id, price list, package id, fourth number): sale price.
plataforma::Valor PrecioVenta(plataforma::Conexión& c, const plataforma::Valores& argumentos);
// PrecioVentaReferencia(product id, size): "price|weight".
plataforma::Valor PrecioVentaReferencia(plataforma::Conexión& c, const plataforma::Valores& argumentos);
// Precio_Compra(product id, second number, package id): purchase price.
plataforma::Valor Precio_Compra(plataforma::Conexión& c, const plataforma::Valores& argumentos);
// IdMovimientoCuenta(): the next account movement id.
plataforma::Valor IdMovimientoCuenta(plataforma::Conexión& c, const plataforma::Valores& argumentos);

// Registers the four for SQLite connections opened from now on.
void RegistrarFuncionesPrecios();

}  // namespace basedatos
