#pragma once
// Registers the dialogs of the touch and keyboard sale screens in the registry
// of openers, each under its name, with its arguments and answer as texts:
//   "SubTipoDocumento"        ()         -> "1".."4", "-1" for no choice
//   "SeleccionarServicio"     ()         -> product id, "0" for none
//   "SubProductosBuscar"      ()         -> "id|code" ("0|code" for an unknown code)
//   "SerialProductosBuscar"   ([serial]) -> "" (shows the serial's history)
//   "SubFiltrarDepartamentos" ()         -> ""
//   "SubConfigurarCuadricula" ()         -> "" (asks an administrator first)
//   "ExploradorImagenes"      ()         -> "" (only when nobody registered it)
namespace vendora::touch {

void RegistrarAbridoresTouch();

}  // namespace vendora::touch
