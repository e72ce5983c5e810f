#pragma once
// Registers "P_VentasDirectas" (format 3) and "P_Venta_Tecnología" (format 0).
namespace vendora::ventas {
void RegistrarPantallasVentas();
}
