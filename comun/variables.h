#pragma once
// Session values: who is logged in, to which database, under which application
// name, with which company and cash account, and the option switches that the
// documents obey. The business library and the point-of-sale program each keep
// their own copy (VariablesBaseria, VariablesVendora); they are filled at start-up
// and never synchronised afterwards. The control library keeps its own smaller set.
#include <QString>

namespace comun {

struct VariablesSesión {
    // Login values, written by the login.
    QString StrConexión;       // description of the connection; no password goes into it
    QString NombreServidor;    // server the user logged in to (empty: SQLite file)
    QString Catalogo;          // database name
    QString UsuarioNombre;     // login name as typed
    QString IdUsuario;         // IdUsuario of the user in Usuarios
    int TipoUsuario = 0;       // SWAdministrador of the user, 0..255
    int CambiarClave = 0;      // CambiarPróximo of the user, then the password window's answer
    QString NombreAplicación;  // settings of the library are kept under it
    QString CarpetaImagenes;   // the company's images folder chosen at login

    // Loaded by LlenarVariables.
    QString IdCuenta;                  // the user's cash account
    int IdEmpresa = 0;                 // the user's company (16-bit)
    int SWTodasEmpresa = 0;            // 1: the user works with every company (0..255)
    QString SWAdministrador;
    QString SWEditarDocumentos;
    QString AplicarRetenciónCompras;
    QString FacturarIVA;
    QString CifrasDocumentos;          // digits of document numbers
    QString SWIvaIncluido;
    QString SWActivarMayúsculas;
    QString SWVariasEmpresa;
    int SWComprasTallerInventario = 0; // 1 minus the stored switch (2 when the option row is missing)
    QString SwFormato_CobroPuntoVenta; // which payment screen the point of sale opens
    QString ListaFormatos;             // LlenarListaFormatos
};

// The business library's copy and the point-of-sale program's copy.
VariablesSesión& VariablesBaseria();
VariablesSesión& VariablesVendora();

// Loads the values of `variables` for its user (variables.IdUsuario, set by the
// login) from the database on the shared connection:
//  - the user's row of UsuariosConsulta (missing: IdCuenta, IdEmpresa,
//    SWTodasEmpresa, SWAdministrador and SWEditarDocumentos become 0);
//  - the row of EmpresasContables of that IdEmpresa and the row Id 0 of
//    OpcionesIniciales (missing: "-1" for each value read from them, and 2 for
//    the inverted SWComprasTallerInventario);
//  - ListaFormatos.
// A user row whose IdEmpresa or SWTodasEmpresa is no whole number in range throws
// std::invalid_argument (the caller decides); a later value that cannot be read
// keeps what it had.
void LlenarVariables(VariablesSesión& variables);

// The number part of a document code. `plano` not 0 (the code shown): the number
// padded with zeros to `cifras` digits (at least 4), or unchanged when longer.
// `plano` 0 (the stored code): the company as two digits followed by the number
// as eight.
QString DevolverCódigoCifras(int cifras, const QString& número, int plano, int idEmpresa);

// The editor variants of six kinds of document, from row Id 0 of
// OpcionesIniciales, joined by "|": IdFormatoFactura, IdFormatoCompra,
// IdFormatoProducto, SwFormato_Despachos ("-1" becomes 0), SwFormatoCotización,
// SwFormatoNegocios; "0" for each one missing.
QString LlenarListaFormatos();

}  // namespace comun
