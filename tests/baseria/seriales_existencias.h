#pragma once
// The serial stock the serial-number tests start from, recorded as documents
// record it (rows of ProductosSeriales moving units in and out), so that the
// dialog reads it through the schema's own ProductosSerialesBodegas:
//   EN-STOCK  product 3, IMEI-1, in warehouse 2
//   FUERA     product 3, IMEI-2, entered and left warehouse 1
//   AJENO     product 4, IMEI-3, entered and left warehouse 1
//   AJENO-ST  product 4, IMEI-4, in warehouse 1
// Warehouses 1 "Bodega principal" and 2 "Vitrina".
#include "plataforma/conexion.h"

#include <QString>

namespace pruebas_seriales {

// Empties the serials and warehouses, records the stock above and answers the
// last stock row's Id: rows above it are the test's own.
inline long long SembrarExistencias(plataforma::Conexión& c) {
    for (const char* t : {"PuntoVentaSalones", "ProductosSeriales"}) c.Ejecutar(QStringLiteral("DELETE FROM ") + QString::fromUtf8(t));
    c.Ejecutar(QStringLiteral("INSERT INTO PuntoVentaSalones (Id, NombreSalon, SwBodega) VALUES (1, 'Bodega principal', 1), "
                              "(2, 'Vitrina', 1)"));
    struct Movimiento {
        int sw;
        const char* columna;
        int línea, producto;
        const char* serial;
        const char* imei;
        int bodega;
    };
    const Movimiento movimientos[] = {
        {1, "IdOtrosIngresos", 9001, 3, "EN-STOCK", "IMEI-1", 2},  {1, "IdOtrosIngresos", 9001, 3, "FUERA", "IMEI-2", 1},
        {-1, "IdOtrasSalidas", 9002, 3, "FUERA", "IMEI-2", 1},     {1, "IdOtrosIngresos", 9003, 4, "AJENO", "IMEI-3", 1},
        {-1, "IdOtrasSalidas", 9004, 4, "AJENO", "IMEI-3", 1},     {1, "IdOtrosIngresos", 9003, 4, "AJENO-ST", "IMEI-4", 1},
    };
    for (const Movimiento& m : movimientos)
        c.Ejecutar(QStringLiteral("INSERT INTO ProductosSeriales (SwInventario, %1, IdProducto, Serial, Email_1, IdBodega) "
                                  "VALUES (?, ?, ?, ?, ?, ?)")
                       .arg(QString::fromUtf8(m.columna)),
                   {m.sw, m.línea, m.producto, QString::fromUtf8(m.serial), QString::fromUtf8(m.imei), m.bodega});
    return c.Consultar(QStringLiteral("SELECT MAX(Id) FROM ProductosSeriales")).Campo(0).Entero();
}

}  // namespace pruebas_seriales
