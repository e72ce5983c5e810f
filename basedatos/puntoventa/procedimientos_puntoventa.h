#pragma once
// The point of sale's procedures of the database. Each runs in the transaction
// of its call (plataforma::Conexión::LlamarProcedimiento): a refused call
// throws ErrorBaseDatos with the message for the cashier and leaves nothing
// written. Their rules are written down in the README ("Point-of-sale
// procedures").
//
//   AgregarProductoRestaurante  @IdProducto @IdCliente @CantCliente @IdMesa @IdUsuario
//                               @Observacion @IdCierre @ProductosDetalles @IdProductoOpc
//                               -> @IdFactura @Numero (the new line)
//   BorrarPedidoActual          @IdMesa [@Lineas: only these line numbers, "12,15"]
//   PuntoVenta_Pago             @IdEmpresa @IdFactura @ValorPago @ValorPagado @IdCuenta
//                               @IdUsuario @IdCierre @IdResolucion -> @IdRecibo
//   FacturaGenerarCodigo        @IdEmpresa @IdFactura @IdResolucion -> @Codigo
//   BorrarProducto              @Numero
//   PuntoVenta_DividirFactura   @IdEmpresa @IdFactura @IdCuenta @IdCierre
//                               -> @IdFacturaN @Impuesto @NTotal
//   PuntoVenta_AjusteCajaInicioDia  @IdCierre
//   PuntoVenta_AjusteCajaInicioFin  @IdCierre
#include "plataforma/conexion.h"

namespace basedatos {

void RegistrarProcedimientosPuntoVenta();

}  // namespace basedatos
