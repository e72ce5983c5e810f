#pragma once
// The business library's public openers: other programs reach the document,
// product, employee, contact and column editors only through these four
// classes, each call showing one editor modally and answering its result.
//
// The editors themselves are found in the registry of openers by their class
// name ("SubFactura", "SubCompra_Empaque", "SubReciboCajaWizar", ...), with
// these arguments (texts):
//   document editors        {id, new flag, lock flag}      Modificar
//   wizard forms            {}                             AbrirWizar
//   product editors         {id, new flag, third byte}     Modificar
//   stock entry and exit    {id, new flag}                 Modificar
//   SubProductoInfBasico    {id, new flag, text}           Modificar
//   employee editors        {"Nuevo", index} or {"Modificar", id, index, contract text}
//   SubContactoElectronico  {"Nuevo"} or {"Modificar", id}
//   SubColumnasConf         {object id}                    Mostrar
// An editor that is not registered shows "Función no disponible" and answers an
// empty text, as an opener that shows no editor does.
//
// The configuration string: five fields joined by "|" (a trailing "|" is
// allowed; a missing field reads "-1"): 0 new-document flag, 1 second switch,
// 2 the user's edit right, 3 wizard switch, 4 format number (the variant).
#include <QString>
#include <QStringList>

namespace baseria {

// Field i of the configuration string; "-1" when it is missing.
QString CampoConfiguración(const QString& configuración, int campo);

class AdministraciónLib {
public:
    // Opens the editor of document kind Index (0 invoice ... 10 deal). Any error
    // shows its description ("Abrir documento") and answers an empty text.
    QString DocumentoBásico(short Index, const QString& IdRegistro, const QString& Configuración);
    // The name of the editor DocumentoBásico would open for these arguments,
    // without opening it; empty when it would open none.
    QString EditorDocumentoBásico(short Index, const QString& IdRegistro, const QString& Configuración);
    // 0 (editable) when field 0 is 1, else when field 1 is 0, else when field 2
    // is 1; 1 (locked) otherwise. Throws std::runtime_error for a field that is
    // not a number. This is the user's side only: whatever it answers, a
    // document that another document settles or a closed period holds opens
    // read-only with the line saying why (the document frame asks
    // basedatos/documentos/documentos_saldados.h), administrators included.
    static unsigned char ValidarBloqueo(const QString& Configuración);

private:
    QString AbrirFactura(const QString& id, const QString& conf);
    QString AbrirCompra(const QString& id, const QString& conf);
    QString AbrirRecibo(const QString& id, const QString& conf);
    QString AbrirEgreso(const QString& id, const QString& conf);
    QString AbrirCotización(const QString& id, const QString& conf);
    QString AbrirOrdenCompra(const QString& id, const QString& conf);
    QString AbrirNotasClientes(const QString& id, const QString& conf);
    QString AbrirNotasProveedores(const QString& id, const QString& conf);
    QString AbrirDespachoMercancia(const QString& id, const QString& conf);
    QString AbrirIngresoMercancia(const QString& id, const QString& conf);
    QString AbrirNegocios(const QString& id, const QString& conf);
};

class FormulariosGeneralesLib {
public:
    // Product editors (Index 0, variant by field 3), stock entry (1), stock
    // exit (2), basic product card (3). Errors reach the caller as exceptions.
    QString DocumentoMixto(short Index, const QString& IdRegistro, const QString& Configuración);
};

class PersonalContabiliadad {
public:
    QString AbrirContactoWizar(short Index, const QString& IdRegistro, const QString& InfCont, unsigned char SWNuevo);
    QString AbrirContactoElectronico(const QString& IdRegistro, unsigned char SWNuevo);
    QString AbrirSerialProductos(const QString& IdRegistro, const QString& IdProducto_A, unsigned char SwTipoDocumento,
                                 const QString& IdBodega);
};

class Formularios_Conf {
public:
    QString Editar(short Index, const QString& Inf_Datos, const QString& IdRegistroAux);
};

// Registers "DocumentoBásico" and "DocumentoMixto" ({index, id, configuration}),
// "DocumentoBásicoEditor" (the same arguments; answers the editor's name),
// "AbrirContactoElectronico" ({id, new flag}), "AbrirContactoWizar" ({index, id,
// contract text, new flag}) and "AbrirSerialProductos" ({id, product, document
// type, store}) over the classes above, and the contact cards.
void RegistrarAbridoresPúblicos();

}  // namespace baseria
