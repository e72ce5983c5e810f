#pragma once
// Registers, in the registry of openers, every dialog of the point of sale and
// the business library's public openers, so that screens open them by name.
namespace vendora {

void RegistrarDiálogosPuntoVenta();

}  // namespace vendora
