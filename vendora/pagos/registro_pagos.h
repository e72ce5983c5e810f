#pragma once
// Registers the payment, cash and debt screens in the registry of openers:
// "CerrarCuenta0", "CerrarCuenta3", "CerrarCuenta4", "CerrarCuenta2",
// "SubCambiarCuenta", "SubAbonosFactura", "BaseCaja", "ResumenCaja",
// "SubInformesCierre", "AnularFactura", "SubAutorizacionDescuento",
// "EjecutarFunciónMenú", "ConsultaBúsqueda", "AsignarNumeraciónFactura",
// "DeudasClientesFrm", "LiquidacióndeliveryPagosFrm", "LiquidarDelivery",
// "ResumenCaja_old", "ResumenCaja_Departamentos".
void RegistrarPantallasPagos();
