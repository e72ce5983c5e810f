#pragma once
// The cache of company data that the company format codes read: every row of
// EmpresasContables as one ";"-record of 17 "|"-fields (IdEmpresa, Nombre,
// Regimen, NitCedula, Dirección, Ciudad, Telefonos, ResoluciónFactura,
// FechaResolución, RangoPermitido, ResoluciónPuntoVenta, FechaResoluciónPunto,
// RangoPermitidoPunto, Banco, CuentaNumero, CorreoElectrónico, CorreoElectrónico_2).
// A ";", "|" or "\\" inside a field is kept as "\\p", "\\b" or "\\\\";
// RegistrosEmpresas gives the fields back as they were.
#include <QString>
#include <QStringList>
#include <vector>

namespace telarin {

// Rebuilds the cache (SesiónControles::DatosEmpresas) from EmpresasContables on
// the library's connection, companies in the order of their ids. A failure of
// the query reaches the caller (plataforma::ErrorBaseDatos) and leaves the cache empty.
void CargarEmpresasContables();

// The cache's companies, each as its 17 fields with their own text.
const std::vector<QStringList>& RegistrosEmpresas();

// The cache's companies, each as its 17 fields with their own text.
const std::vector<QStringList>& RegistrosEmpresas();

// A field of the company whose id is idEmpresa, chosen by the company format
// code: 46 name, 47 regime, 48 tax id, 49 address, 50 city, 51 phones,
// 52 invoice resolution, 53 its date, 54 its range, 55 point-of-sale resolution,
// 56 its date, 57 its range, 58 and 62 bank name, 63 account number, 64 e-mail,
// 65 support e-mail. Any other code gives an empty text; a company or field that
// is not in the cache gives "-1".
QString CampoEmpresa(int código, long long idEmpresa);

}  // namespace telarin
