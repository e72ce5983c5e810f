/*
 * Applies the database's own cost functions in two ways: the Costear functions update a stored
 * line in a single statement, while CostoMaterial and CostoUnidadProducida return the same figures
 * through LeerCosto without writing.
 */
#include "vendora/produccion/costos_produccion.h"

#include "comun/conexion_compartida.h"
#include "plataforma/conexion.h"

namespace vendora::produccion {

void CostearLíneaMaterial(long long idSalida, long long producto) {
    // The product is bound twice, as the line's new product and as the argument of the cost
    // function; COALESCE turns a null cost into 0.
    comun::ConexiónCompartida()->Ejecutar(
        QStringLiteral("UPDATE ProductosOtrasSalidas SET IdProducto = ?, PrecioCompra = COALESCE(CostoMercancia(?), 0) "
                       "WHERE IdSalida = ?"),
        {producto, producto, idSalida});
}

void CostearLíneaProducto(long long idEntrada, long long producto) {
    comun::ConexiónCompartida()->Ejecutar(
        QStringLiteral("UPDATE ProductosOtrasEntradas SET IdProducto = ?, PrecioUnidad = COALESCE(CostoxComponentes(?), 0) "
                       "WHERE IdEntrada = ?"),
        {producto, producto, idEntrada});
}

namespace {
plataforma::Decimal LeerCosto(const QString& función, long long producto) {
    // A function name cannot be a bound parameter, so it is spliced in; the callers pass fixed
    // names.
    plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
        QStringLiteral("SELECT COALESCE(%1(?), 0)").arg(función), {producto});
    return r.Fin() ? plataforma::Decimal() : r.Campo(0).Decimal();
}
}  // namespace

plataforma::Decimal CostoMaterial(long long producto) { return LeerCosto(QStringLiteral("CostoMercancia"), producto); }
plataforma::Decimal CostoUnidadProducida(long long producto) { return LeerCosto(QStringLiteral("CostoxComponentes"), producto); }

}  // namespace vendora::produccion
