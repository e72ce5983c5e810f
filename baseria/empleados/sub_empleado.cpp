/*
 * Edits one contact, as employee, customer or supplier, in a modal wizard built from tables of
 * boxes and grids. An opener starts it with IniciarNuevo or IniciarModificar; the document step
 * finds or creates the row, CargarContacto fills the boxes, and Wizar_Click picks the page for a
 * step and loads its data. Boxes are addressed by number across pages, so they must all exist
 * before the change handlers run. Contacts, contracts and grid rows are inserted while the wizard
 * is open; Grabar later writes the changed boxes in one transaction, and Salir deletes the
 * contact, contract or role that the opening created.
 */
#include "baseria/empleados/sub_empleado.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/contactos/clientes_contactos.h"
#include "baseria/contactos/contactos_funciones.h"
#include "baseria/empleados/liquidacion_contratos.h"
#include "baseria/formularios/filtro_teclas.h"
#include "baseria/formularios/llenar_formularios.h"
#include "baseria/formularios/modal.h"
#include "comun/bdatos_funciones.h"
#include "comun/conexion_compartida.h"
#include "comun/funciones_standar.h"
#include "comun/variables.h"
#include "plataforma/dialogos.h"
#include "plataforma/importe_tecleado.h"
#include "telarin/barras/barrt.h"
#include "telarin/barras/menu_superior.h"
#include "telarin/botones/boton2014.h"
#include "telarin/temas/tema.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/imagenes_bd/almacen_imagenes.h"
#include "telarin/imagenes_bd/imagenes_arreglo.h"
#include "telarin/textbox/textbox.h"
#include "telarin/textbox/textbox_funciones.h"

#include <QCloseEvent>
#include <QFrame>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace baseria {

namespace {

// How a box behaves: plain text, a combo whose value must be in its list, a combo that also
// accepts free text, a check box, or a locked box. ConfigurarCajaEmpleado turns the kind into
// properties, and the builders give a check box no label of its own because the box carries its
// caption.
enum ClaseEmpleado { kTextoEmpleado, kListaEmpleado, kLibreEmpleado, kCasillaEmpleado, kFijaEmpleado };

// Pages of the boxes that are not on a step of their own.
constexpr int kPanelClienteEmpleado = 20, kPanelProveedorEmpleado = 21;

// One bound box of Contactos: its page, column, list, caption, format and
// place on a four-column grid (row, column, span).
struct CampoEmpleado {
    // The slot in Txt and the number in the object name. The handlers, the validation and the
    // focus code all use these literal numbers, so renumbering a row means changing every such
    // use; the number must also stay below the size given to Txt in Construir.
    int índice;
    // A page panel, not a step of the strip: steps 12 and 13 both show page 12. The values 20 and
    // 21 have no panel in Fondo and send the box to a role panel instead.
    int página;
    // The column read and written. Two rows may name the same one, as boxes 0 and 25 do with
    // DocNúmero: both are loaded, and the save takes the first changed box in slot order.
    const char* columna;
    ClaseEmpleado clase;
    const char* fuente;
    // The first field is the id in the plain lists; later ones are extra data that CampoLista
    // reads by position from 0. In "Id,TipoDocumento,SwEmpresa,SwDigito" position 3 is SwDigito,
    // so reordering a list breaks the code that asks for that position.
    const char* lista;
    const char* rótulo;
    // 0 leaves the box's own format untouched. The same number also decides the alignment in
    // ConfigurarCajaEmpleado.
    short formato;
    // Row and column count from 0 and ancho is a span in columns. For the boxes of pages 20 and 21
    // they are not used, because ConstruirRoles lays those out in order of appearance.
    int fila, columnaGrid, ancho;
};

// clang-format off
const CampoEmpleado kCamposEmpleado[] = {
    // The employee's personal page.
    {0, 2, "DocNúmero", kTextoEmpleado, "", "", "Documento Número", 0, 0, 0, 1},
    {40, 2, "SWEmpleado", kFijaEmpleado, "", "", "", 0, 0, 0, 1},
    {68, 2, "IdTipoDocumento", kListaEmpleado, "ConfTipoDocumento", "Id,TipoDocumento,SwEmpresa,SwDigito", "Tipo de documento", 0, 0, 1, 1},
    {72, 2, "PermisoTrabajoN", kTextoEmpleado, "", "", "Número Permiso", 0, 0, 2, 1},
    {1, 2, "LugarDocumento", kLibreEmpleado, "Contactos", "LugarDocumento,LugarDocumento", "Lugar del documento", 0, 0, 3, 1},
    {71, 2, "FechaExpedicion", kTextoEmpleado, "", "", "Fecha Expedición", 26, 1, 0, 1},
    {13, 2, "Empresa", kTextoEmpleado, "", "", "Primer Nombre", 0, 1, 1, 1},
    {2, 2, "Nombres", kTextoEmpleado, "", "", "Segundo Nombre", 0, 1, 2, 1},
    {3, 2, "PrimerApellido", kTextoEmpleado, "", "", "Primer apellido", 0, 1, 3, 1},
    {4, 2, "SegundoApellido", kTextoEmpleado, "", "", "Segundo apellido", 0, 2, 0, 1},
    {5, 2, "EstadoCivil", kLibreEmpleado, "Contactos", "EstadoCivil,EstadoCivil", "Estado Civil", 0, 2, 1, 1},
    {6, 2, "TipoSangre", kTextoEmpleado, "", "", "RH", 0, 2, 2, 1},
    {69, 2, "Sexo", kTextoEmpleado, "", "", "Sexo", 0, 2, 3, 1},
    {7, 2, "FechaNacimiento", kTextoEmpleado, "", "", "Fecha Nacimiento", 26, 3, 0, 1},
    {8, 2, "FechaNacimiento", kFijaEmpleado, "", "", "Edad", 38, 3, 1, 1},
    {73, 2, "NivelAcademico", kLibreEmpleado, "Contactos", "NivelAcademico,NivelAcademico", "Nivel Académico", 0, 3, 2, 1},
    {9, 2, "LugarNacimiento", kLibreEmpleado, "Contactos", "LugarNacimiento,LugarNacimiento", "Lugar de nacimiento", 0, 3, 3, 1},
    {10, 2, "Dirección", kTextoEmpleado, "", "", "Dirección residencia", 60, 4, 0, 2},
    {70, 2, "Barrio", kTextoEmpleado, "", "", "Barrio", 0, 4, 2, 1},
    {11, 2, "IdDepartamento", kListaEmpleado, "ConfDepartamentos", "Id,Departamento,Codigo", "Departamento", 0, 4, 3, 1},
    {12, 2, "IdCiudad", kListaEmpleado, "Conf_Ciudades_Consulta", "Id,Municipio", "Ciudad ", 0, 5, 0, 1},
    {14, 2, "Teléfono1", kTextoEmpleado, "", "", "Teléfono 1", 17, 5, 1, 1},
    {15, 2, "Teléfono2", kTextoEmpleado, "", "", "Teléfono 2", 17, 5, 2, 1},
    {16, 2, "Teléfono3", kTextoEmpleado, "", "", "Teléfono 3", 17, 5, 3, 1},
    {17, 2, "CorreoElectronico", kTextoEmpleado, "", "", "E-Mail", 0, 6, 0, 1},
    {18, 2, "paginaWeb", kTextoEmpleado, "", "", "Sitio Web", 0, 6, 1, 1},
    {19, 2, "IdBancoCuenta", kListaEmpleado, "LST_Bancos", "Id,NombreBanco", "Banco", 0, 6, 2, 1},
    {20, 2, "IdTipoCuenta", kListaEmpleado, "LST_BancosTipoCuentas", "Id,TipoCuenta", "Tipo de cuenta", 0, 6, 3, 1},
    {21, 2, "CuentaNúmero", kTextoEmpleado, "", "", "Cuenta Número", 0, 7, 0, 1},
    {22, 2, "NombreCuenta", kTextoEmpleado, "", "", "Nombre de la cuenta", 0, 7, 1, 1},
    {53, 2, "ComisionVenta", kTextoEmpleado, "", "", "Comisión por venta", 12, 7, 2, 1},
    {52, 2, "Referencia", kTextoEmpleado, "", "", "Referencia", 0, 7, 3, 1},
    {74, 2, "CodigoEmpleado", kTextoEmpleado, "", "", "Código Empleado", 0, 8, 0, 1},
    {41, 2, "SWAsesor", kCasillaEmpleado, "", "", "Asesor de ventas", 0, 8, 2, 1},
    {42, 2, "SwMécanico", kCasillaEmpleado, "", "", "Mécanico", 0, 8, 3, 1},
    // Profile and pass.
    {23, 4, "PerfilLaboral", kTextoEmpleado, "", "", "Perfil laboral (2500 Caracteres )", 0, 0, 0, 4},
    {24, 4, "ObservaciónEmpleado", kTextoEmpleado, "", "", "Observación del empleado", 0, 0, 0, 4},
    {43, 8, "VigenciaPase", kTextoEmpleado, "", "", "Fecha de vencimiento del pase", 25, 0, 0, 2},
    // The contact card.
    {61, 12, "IdTipoPersona", kListaEmpleado, "Conf_TipoPersona", "Id,TipoPersona", "Tipo de Persona", 0, 0, 0, 1},
    {26, 12, "IdTipoDocumento", kListaEmpleado, "ConfTipoDocumento", "Id,TipoDocumento,SwEmpresa,SwDigito", "Tipo de documento", 0, 0, 1, 1},
    {25, 12, "DocNúmero", kTextoEmpleado, "", "", "Documento", 0, 0, 2, 1},
    {59, 12, "DigitoVerificacion", kFijaEmpleado, "", "", "DV", 0, 0, 3, 1},
    {27, 12, "Empresa", kTextoEmpleado, "", "", "", 0, 1, 0, 1},
    {56, 12, "Nombres", kTextoEmpleado, "", "", "", 0, 1, 1, 1},
    {57, 12, "PrimerApellido", kTextoEmpleado, "", "", "", 0, 1, 2, 1},
    {58, 12, "SegundoApellido", kTextoEmpleado, "", "", "", 0, 1, 3, 1},
    {55, 12, "IdTipoRegimen", kListaEmpleado, "ConfTipoRegimen", "Id,TipoRegimen", "Régimen", 0, 2, 0, 1},
    {62, 12, "DetallesTributarios", kFijaEmpleado, "", "", "Detalle tributario", 0, 2, 1, 1},
    {63, 12, "DetallesResponsabilidades", kFijaEmpleado, "", "", "Responsabilidades fiscales", 0, 2, 2, 1},
    {66, 12, "MatriculaMercantil", kTextoEmpleado, "", "", "Matricula Mercantil", 0, 2, 3, 1},
    {60, 12, "IdActividadEconomica", kListaEmpleado, "ConfActividadesComercialesConsulta", "Id,CodigoDecripcion", "Actividad económica", 0, 3, 0, 2},
    {65, 12, "IdIdioma", kListaEmpleado, "Conf_Idiomas", "Id,Idioma", "Idioma", 0, 3, 2, 1},
    {67, 12, "IdPais", kListaEmpleado, "Conf_Paises", "Id,Pais", "País", 0, 3, 3, 1},
    {45, 12, "IdDepartamento", kListaEmpleado, "Conf_DepartamentosConsulta", "Id,DepartamentoCodigo,Codigo", "Departamento", 0, 4, 0, 1},
    {30, 12, "IdCiudad", kListaEmpleado, "Conf_Ciudades_Consulta", "Id,Municipio", "Ciudad ", 0, 4, 1, 1},
    {28, 12, "Dirección", kTextoEmpleado, "", "", "Dirección", 60, 4, 2, 1},
    {46, 12, "CodigoPostal", kTextoEmpleado, "", "", "Código postal", 0, 4, 3, 1},
    {29, 12, "Barrio", kTextoEmpleado, "", "", "Barrio", 0, 5, 0, 1},
    {44, 12, "NombreContacto", kTextoEmpleado, "", "", "Contacto", 0, 5, 1, 1},
    {31, 12, "CorreoElectronico", kTextoEmpleado, "", "", "E-Mail", 0, 5, 2, 1},
    {32, 12, "paginaWeb", kTextoEmpleado, "", "", "Sitio Web", 0, 5, 3, 1},
    {37, 12, "Teléfono1", kTextoEmpleado, "", "", "Teléfono 1", 17, 6, 0, 1},
    {38, 12, "Teléfono2", kTextoEmpleado, "", "", "Teléfono 2", 17, 6, 1, 1},
    {39, 12, "Teléfono3", kTextoEmpleado, "", "", "Teléfono 3", 17, 6, 2, 1},
    {47, 12, "Ext1", kTextoEmpleado, "", "", "Ext", 17, 6, 0, 1},
    {48, 12, "Ext2", kTextoEmpleado, "", "", "Ext", 17, 6, 1, 1},
    {49, 12, "Ext3", kTextoEmpleado, "", "", "Ext", 17, 6, 2, 1},
    {64, 12, "SwReportar", kCasillaEmpleado, "", "", "Notificar las facturas electrónicas", 0, 6, 3, 1},
    {33, 12, "IdBancoCuenta", kListaEmpleado, "LST_Bancos", "Id,NombreBanco", "Banco", 0, 7, 0, 1},
    {34, 12, "IdTipoCuenta", kListaEmpleado, "LST_BancosTipoCuentas", "Id,TipoCuenta", "Tipo de cuenta", 0, 7, 1, 1},
    {35, 12, "CuentaNúmero", kTextoEmpleado, "", "", "Cuenta Número", 0, 7, 2, 1},
    {36, 12, "NombreCuenta", kTextoEmpleado, "", "", "Nombre de la cuenta", 0, 7, 3, 1},
    // The role panels' own Contactos columns.
    {50, kPanelClienteEmpleado, "PUC_Cliente", kTextoEmpleado, "", "", "PUC Cliente", 17, 1, 1, 1},
    {51, kPanelProveedorEmpleado, "PUC_Proveedor", kTextoEmpleado, "", "", "PUC Proveedor", 17, 1, 3, 1},
    {54, kPanelProveedorEmpleado, "SwAseguradora", kCasillaEmpleado, "", "", "Proveedor de seguros", 0, 2, 0, 1},
};

// The role terms: Clientes on the customer panel, Proveedores on the supplier panel.
struct CampoRolEmpleado {
    // A column of Clientes or Proveedores, according to the table the row stands in; the key
    // column is not listed because the load and the save pass it separately.
    const char* columna;
    ClaseEmpleado clase;
    const char* fuente;
    const char* lista;
    const char* rótulo;
    short formato;
};
// The order is the box number: row 0 becomes TxtCliente0, and so on. ConstruirRoles filters the
// list of row 5 (IdVendedor) by position, so a row inserted before it would move that filter to
// another box.
const CampoRolEmpleado kClienteEmpleado[] = {
    {"ValorCupo", kTextoEmpleado, "", "", "Valor cupo", 7},
    {"DíasFactura", kTextoEmpleado, "", "", "Plazo", 0},
    {"AplicaRetención", kCasillaEmpleado, "", "", "ReteIVA", 0},
    {"IdRetención", kListaEmpleado, "Retenciones_FE", "IdRetencion,Retencion", "Concepto de retención en la fuente", 0},
    {"IdReteICA", kListaEmpleado, "Retenciones_FE", "IdRetencion,Retencion", "Rete .IC.A.", 0},
    {"IdVendedor", kListaEmpleado, "Empleados", "IdEmpleado,NombreEmpleado", "Asesor", 0},
    {"ListaPrecio", kListaEmpleado, "ClientesListaPrecio", "Id,NombreLista", "Lista de precios", 0},
    {"IdMoneda", kListaEmpleado, "MonedasCambio", "Id,Moneda", "Moneda en que se le factura", 0},
    {"Descuento", kTextoEmpleado, "", "", "Descuento", 13},
};
// Laid out three to a line in this order, followed by the two Contactos boxes of the supplier
// panel, nine boxes in three lines.
const CampoRolEmpleado kProveedorEmpleado[] = {
    {"ValorCupo", kTextoEmpleado, "", "", "Valor cupo", 7},
    {"DíasFactura", kTextoEmpleado, "", "", "Plazo", 0},
    {"AplicaRetención", kCasillaEmpleado, "", "", "Aplica rete IVA", 0},
    {"IdRetención", kListaEmpleado, "Retenciones_FE", "IdRetencion,Retencion", "Concepto de retención en la fuente", 0},
    {"IdReteICA", kListaEmpleado, "Retenciones_FE", "IdRetencion,Retencion", "Rete .IC.A.", 0},
    {"FacturaIva", kCasillaEmpleado, "", "", "Factura I.V.A", 0},
    {"FacturaIVAIncluido", kCasillaEmpleado, "", "", "Factura IVA incluido", 0},
};

// The contract boxes (ContratoTrabajos): page 10 or 11 and place.
struct CampoContrato {
    // The slot in TxtContrato, from 0 to 24. The code relies on 4 for the salary, 5 and 6 for the
    // template and its shift, 8 to 12 for the entities, 14 and 15 for the start and end dates, and
    // 23 and 24 for the two boxes shown by document type.
    int índice;
    // Here page and step have the same number, since Wizar_Click maps 10 and 11 onto themselves.
    int página;
    const char* columna;
    ClaseEmpleado clase;
    const char* fuente;
    const char* lista;
    const char* rótulo;
    short formato;
    int fila, columnaGrid, ancho;
};
// Rows start at 1 on page 10 because row 0 is taken by the locked name box that ConstruirContrato
// adds. The template's list carries TipoNómina and SwHoras as well, but Grabar reads those two
// from the database again.
const CampoContrato kContrato[] = {
    {0, 10, "FechaContrato", kTextoEmpleado, "", "", "Fecha contrato", 26, 1, 0, 1},
    {13, 10, "IdEmpresa", kListaEmpleado, "EmpresasContables", "IdEmpresa,Nombre", "Empresa que lo contrata", 0, 1, 1, 2},
    {4, 10, "SalarioBase", kTextoEmpleado, "", "", "Salario", 7, 1, 3, 1},
    {1, 10, "TipoContrato", kListaEmpleado, "ConfTiposContrato", "Id,TipoContrato", "Tipo Contrato", 0, 2, 0, 1},
    {2, 10, "IdCargo", kListaEmpleado, "ContratosCargosEmpleos", "Id,Cargo", "Cargo", 0, 2, 1, 1},
    {3, 10, "IdDepartamento", kListaEmpleado, "ContratosDepartamento", "Id,Departamento", "Departamento", 0, 2, 2, 1},
    {14, 10, "FechaInicio", kTextoEmpleado, "", "", "Fecha inicio", 26, 3, 0, 1},
    {15, 10, "Fecha_Termina_Contrato", kTextoEmpleado, "", "", "Fecha fin", 26, 3, 1, 1},
    {5, 10, "IdPlantilla", kListaEmpleado, "NóminaPlantilla", "IdPlantilla,Nombre,TipoNómina,SwHoras", "Plantilla de reglas para liquidar la nómina", 0, 3, 2, 2},
    {6, 10, "IdRotación", kListaEmpleado, "NóminaPlantillaHorarios", "SWOrdenRotación,Jornada", "Jornada actual", 0, 4, 0, 2},
    {23, 10, "SwRutect", kCasillaEmpleado, "", "", "Ingresado en el RUTEC", 0, 2, 3, 1},
    {24, 10, "SwMigracion", kCasillaEmpleado, "", "", "Ingresado en Migración", 0, 4, 3, 1},
    {7, 10, "Observación", kTextoEmpleado, "", "", "Observación", 0, 4, 2, 1},
    {8, 10, "IdSalud", kListaEmpleado, "ContactosConsulta", "IdContacto,Nombre", "Salud", 0, 5, 0, 1},
    {19, 10, "FechaSalud", kTextoEmpleado, "", "", "Fecha afiliación", 26, 5, 1, 1},
    {9, 10, "IdPension", kListaEmpleado, "ContactosConsulta", "IdContacto,Nombre", "Pensión", 0, 5, 2, 1},
    {20, 10, "FechaPensión", kTextoEmpleado, "", "", "Fecha afiliación", 26, 5, 3, 1},
    {10, 10, "IdRiesgos", kListaEmpleado, "ContactosConsulta", "IdContacto,Nombre", "Riesgos Profesionales", 0, 6, 0, 1},
    {21, 10, "FechaRiesgos", kTextoEmpleado, "", "", "Fecha afiliación", 26, 6, 1, 1},
    {12, 10, "IdCajaCompensacion", kListaEmpleado, "ContactosConsulta", "IdContacto,Nombre", "Caja Compensación", 0, 6, 2, 1},
    {18, 10, "FechaCajaCompensacion", kTextoEmpleado, "", "", "Fecha afiliación", 26, 6, 3, 1},
    {11, 10, "IdFondoCesantias", kListaEmpleado, "ContactosConsulta", "IdContacto,Nombre", "Fondo Cesantías", 0, 7, 0, 1},
    {22, 10, "IdRiegoARL", kListaEmpleado, "ConfRiegos_ARL", "Id,ARL", "Riesgo ARL", 0, 7, 1, 1},
    {16, 11, "Placa", kLibreEmpleado, "Vehículos", "Placa,Placa,IdPropietario", "Placa", 0, 1, 0, 1},
    {17, 11, "CentroCostos", kTextoEmpleado, "", "", "Centro de costos o negocio", 0, 1, 1, 2},
};
// The hourly company's administrators by subsystem, for boxes 8 to 12.
const char* const kSubSistema[] = {"EPS", "AFP", "ARL", "CCF", "AFP"};

// The position is the step number used by the strip, by Wizar_Click and by TítuloPasoEmpleado, so
// a caption cannot be inserted in the middle without renumbering the steps. The sixteen entries
// also match the sixteen panels of Fondo.
const char* const kPasos[] = {
    "Tipo contacto", "Validar documento", "Información básica", "Referencia ", "Perfil del empleado",
    "Estudios y trabajos", "Foto Empledo", "Copia del  documento", "Copia del pase", "Certificado del D.A.S.",
    "Contratos", "Contratos configuración", "Información Cliente", "Información Proveedor", "Sucursales",
    "Cuenta de banco"};

// What ConstruirGrillas needs to create a grid and CargarGrilla needs to query it, so both work
// from the same row.
struct DefGrilla {
    int grilla;
    // The panel that holds the grid. For the branches it is 13, although their step is 14, because
    // step 13 shares panel 12.
    int página;
    const char* nombre;
    const char* tabla;
    // Columns separated by ";" and their properties by "|", handed as it stands to the grid, which
    // does the parsing.
    const char* columnas;
    // The column of the table that holds the contact's id: IdEmpleado in the employee tables,
    // IdContacto in the others.
    const char* clave;
    // Appended right after the key's placeholder, so a text that is not empty has to start with a
    // blank and AND.
    const char* filtro;  // besides the key
    const char* título;
};
// Family and personal references live in one table and differ by TipoReferencia, 0 and 1.
// NuevoRegistro writes the same two values; if they disagreed, new rows would not appear in the
// grid that made them.
const DefGrilla kGrillas[] = {
    {SubEmpleadoBase::Familiares, 3, "MsReferencia1", "EmpleadoReferencias",
     "Item|Item|1900|0|0|0||||0|1|0||;Descripción|Descripción|5400|0|0|0||||0|0|0||;", "IdEmpleado", " AND TipoReferencia = 0",
     "Referencia familiares"},
    {SubEmpleadoBase::Personales, 3, "MsReferencia2", "EmpleadoReferencias",
     "Item|Item|1900|0|0|0||||0|1|0||;Descripción|Descripción|5400|0|0|0||||0|0|0||;", "IdEmpleado", " AND TipoReferencia = 1",
     "Referencia personal"},
    {SubEmpleadoBase::Estudios, 5, "MSEstudios", "EmpleadosEstudios",
     "Clasificación|Clasificación|1960|0|0|0||||0|0|0||;TítuloInstitución|Título obtenido e institución|5100|0|0|0||||0|0|0||;",
     "IdEmpleado", "", "Estudios realizados"},
    {SubEmpleadoBase::Trabajos, 5, "MsTrabajos", "EmpleadosTrabajos",
     "Cargo|Cargo|3040|0|0|0||||0|0|0||;Empresa|Empresa|4000|0|0|0||||0|0|0||;", "IdEmpleado", "", "Experiencia laboral"},
    {SubEmpleadoBase::Sucursales, 13, "MsSucursales", "ContactosSucursales",
     "IdCiudad|Ciudad|6600|0|0|2|Conf_CiudadesDepartamentos|Id,Nombre||0|0|0||;CodigoSede|Codigo Sede|700|2|0|0||||0|0|0||;",
     "IdContacto", "", "Sucursales"},
    {SubEmpleadoBase::Cuentas, 15, "MsCuentas", "ContactosBancos",
     "NombreCuenta|NombreCuenta|3000|0|0|0||||0|0|0||;Descripcion|Descripcion|3000|0|0|0||||0|0|0||;CuentaNumero|Cuenta "
     "Numero|1400|2|0|0||||0|0|0||;",
     "IdContacto", "", "Cuentas de Banco"},
};

// Index 0 is the tax detail and 1 the responsibilities. The same index selects the frame, the
// grid, the "+" button and the summary box, 62 or 63.
const char* const kTablaDetalleEmpleado[] = {"Contacto_DetalleTributario", "Contacto_Responsabilidades"};
// The list column has to stay first and its Codigo third in the list: the grid's change handler
// reacts to column 0 and copies position 2 of the chosen row into the Codigo column.
const char* const kColumnasDetalleEmpleado[] = {
    "IdTributo|IdTributo|7330|0|0|2|Conf_DetalleTributarioConsulta|Id,Descripcion,Codigo||0|0|0||;Codigo|Codigo|1200|0|"
    "0|0||||0|0|0||;Numero|Numero|1200|1|2|0||||0|0|0||;",
    "IdResponsabilidadFiscal|Nombre Responsabilidad|6130|0|0|2|Conf_ResponsabilidadesConsulta|Id,Nombre,Codigo||0|0|0|"
    "|2;Codigo|Codigo|1200|0|0|0||||0|0|0||;Numero|Numero|1200|1|2|0||||0|0|0||;"};
// The hourly editor's columns for panel 1, with SwResponsableIVA added after the list column so
// that the list keeps position 0.
const char* const kColumnasResponsabilidadesHoras =
    "IdResponsabilidadFiscal|Nombre Responsabilidad|6130|0|0|2|Conf_ResponsabilidadesConsulta|Id,Nombre,Codigo||0|0|0|"
    "|;SwResponsableIVA|Responsable IVA|1200|0|18|1||||0|0|0||;Codigo|Codigo|1200|0|0|0||||0|0|0||;Numero|Numero|1200|1|"
    "2|0||||0|0|0||;";

// One person takes five rows of EmpleadoReferencias, each of these words being the Item of a row
// whose Descripción the user fills in.
const char* const kFamilia[] = {"Nombre", "Relación", "Profesión", "Empresa", "Teléfonos"};
// clang-format on

constexpr double kAnchoPaso = 2290, kAnchoPáginaEmpleado = 10480, kAltoPáginaEmpleado = 8300;
// Left margin, column step, top margin, row step and box height, all in twips. A row holds a
// 240-twip caption with the 300-twip box under it, which leaves 60 of the 600 before the next
// caption.
constexpr double kIzqEmpleado = 200, kColEmpleado = 2560, kArrEmpleado = 520, kFilaEmpleado = 600, kCajaEmpleado = 300;
// The card fills rows 0 to 7 of page 12; the role panels start at this row.
constexpr int kFilaRol = 8;

// Column 2 starts at 200 + 2 * 2560 = 5320 twips.
double XEmpleado(int c) { return kIzqEmpleado + c * kColEmpleado; }
// Gives the top of the caption; the box goes 240 twips lower. Row 3 starts at 520 + 3 * 600 =
// 2320.
double YEmpleado(int f) { return kArrEmpleado + f * kFilaEmpleado; }
// The 160 taken off is the gap to the next column. One column gives 2400 twips and two give 4960;
// the fourth column then ends at 7880 + 2400 = 10280, which leaves the same 200 margin on the
// right of the page.
double AnchoEmpleado(int span) { return span * kColEmpleado - 160; }

const QColor kFondoPágina(0xF7, 0xF9, 0xFB);
const QColor kFondoRol(0xE3, 0xED, 0xF7);

// The label belongs to its parent widget, so callers may ignore the returned pointer unless they
// need to hide the label or change its text later.
QLabel* RótuloEmpleado(QWidget* padre, const QString& texto, int puntos = 8) {
    auto* l = new QLabel(texto, padre);
    QFont f(QStringLiteral("Liberation Sans"), puntos);
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color:#37474F;background:transparent"));
    return l;
}

QLabel* TítuloEmpleado(QWidget* padre, const QString& texto) {
    QLabel* l = RótuloEmpleado(padre, texto, 11);
    l->setStyleSheet(QStringLiteral("color:#1F3A5F;background:transparent"));
    UbicarTwips(l, kIzqEmpleado, 80, kAnchoPáginaEmpleado - 2 * kIzqEmpleado, 330);
    return l;
}

// Applies the kind and the format to a box already created. The difference between the two combos
// is setValidarLista: 1 for a list whose id is stored, 0 for the lists that suggest values already
// used in the column.
void ConfigurarCajaEmpleado(telarin::TextBox* t, ClaseEmpleado clase, const char* fuente, const char* lista, short formato,
                const QString& rótulo) {
    switch (clase) {
    case kListaEmpleado:
    case kLibreEmpleado:
        t->setApariencia(telarin::TextBox::ComboBox);
        t->setRowSource(QString::fromUtf8(fuente));
        t->setListField(QString::fromUtf8(lista));
        t->setValidarLista(clase == kListaEmpleado ? 1 : 0);
        break;
    case kCasillaEmpleado:
        t->setApariencia(telarin::TextBox::CheckBox);
        t->setCaption(rótulo);
        break;
    case kFijaEmpleado: t->setLocked(true); break;
    case kTextoEmpleado: break;
    }
    if (formato) t->setFormatoTexto(formato);
    // Amounts and percentages go to the right and dates to the centre; a format in neither test
    // keeps the box's default alignment.
    if (formato == 7 || formato == 12 || formato == 13) t->setAlignment(telarin::TextBox::Derecho);
    if (formato == 26 || formato == 38 || formato == 25 || formato == 41) t->setAlignment(telarin::TextBox::Centro);
}

// Colours the panel through its palette, with the background fill switched on, because a plain
// QWidget does not paint that colour by itself.
QWidget* PanelEmpleado(QWidget* padre, const QString& nombre, const QColor& color) {
    auto* w = new QWidget(padre);
    w->setObjectName(nombre);
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, color);
    w->setPalette(p);
    return w;
}

// Field number campo, counted from 0, of a text separated by "|". In "1|0|1" field 2 is "1" and
// field 5 gives "-1"; callers compare with "1", so an empty or short text reads as "no".
QString CampoTextoEmpleado(const QString& texto, int campo) {
    const QStringList c = texto.split(u'|');
    if (texto.isEmpty() || campo >= c.size()) return QStringLiteral("-1");
    return c[campo];
}

// Points and blanks are dropped and what follows the first "-" is ignored. "900.123.456-7" is
// tested as "900123456" and passes; "-7" leaves nothing before the hyphen and fails.
bool SóloDígitosEmpleado(const QString& número) {
    QString n = número;
    n.remove(u'.').remove(u' ');
    const int guion = n.indexOf(u'-');
    if (guion >= 0) n = n.left(guion);
    if (n.isEmpty()) return false;
    for (QChar ch : n)
        if (!ch.isDigit()) return false;
    return true;
}

// The date a date box would store; invalid for an empty box (a box loaded
// empty shows its format's default, which stores nothing).
QDate FechaDeCaja(const telarin::TextBox* t) {
    // Reads the value to be saved and not the text on display, which is what keeps a displayed
    // default from counting as a date.
    const plataforma::Valor v = t->DatosGrabar().valor;
    if (v.EsNulo()) return {};
    const QDate d = v.Fecha();
    // The value may come as a real date or as text; a text goes through LeerFechaContrato, which
    // gives an invalid date when it cannot read it.
    return d.isValid() ? d : LeerFechaContrato(v.Texto());
}

}  // namespace

// A step outside 0 to 15 gives an empty text, not an error.
QString TítuloPasoEmpleado(int paso) {
    return paso >= 0 && paso < 16 ? QString::fromUtf8(kPasos[paso]) : QString();
}

// variante_ is set in the initialiser list because Construir already depends on it for the number
// of boxes, the lists and the grid columns.
SubEmpleadoBase::SubEmpleadoBase(Variante variante, QWidget* padre) : SubFormulario(padre), variante_(variante) {
    Construir();
}

// Builds everything once and hidden; the Iniciar methods fill it later. The order is fixed by use:
// the panels come before their contents, ConstruirCampos before ConstruirRoles, which moves three
// of its boxes, and the signal connections after the last box.
void SubEmpleadoBase::Construir() {
    setWindowTitle(QStringLiteral("INFORMACION CONTACTO"));
    FijarFondo(QColor(0xEC, 0xEF, 0xF3));
    CrearBarrT(QStringLiteral("INFORMACION CONTACTO"),
               QStringLiteral("0|0|0|0;Cancelar|Grabar cambios y salir|Borrar detalle|Agregar detalle;|||"),
               {IconoBarra::Salir, IconoBarra::Grabar, IconoBarra::Borrar, IconoBarra::Agregar});
    // The bar's height is in pixels and is converted to twips, the unit of the rest of the layout.
    const double arribaPasos = TwY(BarrT->height()) + 80;
    // The strip on the left; the pages right of it (the layout puts them 20
    // twips past the strip's width).
    const double anchoPasos = kAnchoPaso + 100, izquierdaPáginas = 20 + anchoPasos + 20;
    // The width is 2430 for the strip and its margins, plus 10480 for the page and 100 at the
    // right, 13010 twips in all.
    FijarTamañoTwips(izquierdaPáginas + kAnchoPáginaEmpleado + 100, arribaPasos + 60 + kAltoPáginaEmpleado + 140);
    CrearMarco();

    Pasos = new telarin::MenuSuperior(this);
    Pasos->setObjectName(QStringLiteral("Wizar"));
    {
        QStringList botones;
        for (const char* p : kPasos) botones << QString::fromUtf8(p) + QStringLiteral("|2290");
        lustrin::ConjuntoPropiedades p;
        p.Escribir(QStringLiteral("Estilo"), int(telarin::Wizar));
        p.Escribir(QStringLiteral("PropiedadesBotones"), botones.join(u';') + u';');
        p.Escribir(QStringLiteral("HeightBotónMenú"), 330.0);
        p.Escribir(QStringLiteral("EspacioVertical"), 40.0);
        p.Escribir(QStringLiteral("SeparadorIzquierdo"), anchoPasos);
        Pasos->LeerPropiedades(p);
    }
    UbicarTwips(Pasos, 20, arribaPasos, anchoPasos, kAltoPáginaEmpleado + 60);
    Wizar = Pasos;
    connect(Pasos, &telarin::MenuSuperior::Click, this, [this](int i, int anterior, const QString&) { Wizar_Click(i, anterior); });
    // Lets eventFilter see the strip's resizes, after which the hidden and shown steps must be set
    // again.
    Pasos->installEventFilter(this);

    // One panel per index, all in the same rectangle, of which Wizar_Click shows one. Index 14
    // stays hidden, since step 14 is shown on panel 13; it exists so that the index of a panel can
    // be used directly.
    Fondo.assign(16, nullptr);
    for (int i = 0; i < 16; ++i) {
        QWidget* p = PanelEmpleado(this, QStringLiteral("Fondo%1").arg(i), kFondoPágina);
        UbicarTwips(p, izquierdaPáginas, arribaPasos + 60, kAnchoPáginaEmpleado, kAltoPáginaEmpleado);
        Fondo[std::size_t(i)] = p;
        p->hide();
    }
    // The table fills slots 0 to 74. The hourly editor needs one more, 75, for the employee code,
    // since there slot 74 holds another column.
    Txt.assign(variante_ == Variante::PorHoras ? 76 : 75, nullptr);
    for (int i = 0; i < 16; ++i) ConstruirPaso(i, Fondo[std::size_t(i)]);
    ConstruirCampos();
    ConstruirRoles();
    ConstruirContrato();
    ConstruirGrillas();
    ConstruirPanelDetalle(0);
    ConstruirPanelDetalle(1);

    // Connected after all the boxes exist because a handler may touch another page: a change in
    // box 68 shows or hides contract boxes 23 and 24. The slot number is captured by value, so
    // each connection keeps its own.
    for (std::size_t i = 0; i < Txt.size(); ++i)
        if (Txt[i])
            connect(Txt[i], &telarin::TextBox::CambioValor, this, [this, i](const plataforma::Valor&) { Txt_CambioValor(int(i)); });
    for (std::size_t i = 0; i < TxtContrato.size(); ++i)
        if (TxtContrato[i])
            connect(TxtContrato[i], &telarin::TextBox::CambioValor, this,
                    [this, i](const plataforma::Valor&) { TxtContrato_CambioValor(int(i)); });
    OrganizarSubFormularioWizar(*this);
    // The key filter has the form as parent and sends the keys to Tecla, whose result says whether
    // the key was used.
    auto* teclas = new FiltroTeclas(this, [this](int t, Qt::KeyboardModifiers) { return Tecla(t); });
    teclas->Vigilar(this);
}

// The fixed part of each page. The pages that fall to the default get their contents from
// ConstruirGrillas, and the bound boxes of the others come from the tables.
void SubEmpleadoBase::ConstruirPaso(int paso, QWidget* panel) {
    switch (paso) {
    case 0: {
        TítuloEmpleado(panel, QStringLiteral("Seleccione el tipo de contrato que desea  crear"));
        const char* opciones[] = {"", "Empleado", "Cliente", "Proveedor"};
        // Slot 0 is left unused so that the option's number is the contact kind itself: 1
        // employee, 2 customer, 3 supplier.
        for (int i = 1; i <= 3; ++i) {
            auto* o = new QRadioButton(QString::fromUtf8(opciones[i]), panel);
            o->setObjectName(QStringLiteral("OptCampo%1").arg(i));
            o->setFont(QFont(QStringLiteral("Liberation Sans"), 10));
            UbicarTwips(o, kIzqEmpleado + 240, 700 + (i - 1) * 520, 3000, 400);
            // clicked comes from the user's action and not from setChecked, so marking an option
            // in code does not start the wizard.
            connect(o, &QRadioButton::clicked, this, [this, i] { OptCampo_Click(i); });
            OptCampo[std::size_t(i)] = o;
        }
        break;
    }
    case 1: {
        TítuloEmpleado(panel, QStringLiteral("Validar documento"));
        UbicarTwips(RótuloEmpleado(panel, QStringLiteral("Número del documento")), kIzqEmpleado, 620, 5000, 240);
        TxtCedula = new telarin::TextBox(panel);
        TxtCedula->setObjectName(QStringLiteral("TxtCedula"));
        UbicarTwips(TxtCedula, kIzqEmpleado, 880, 4300, 380);
        auto* validar = new QPushButton(QStringLiteral("Validar"), panel);
        UbicarTwips(validar, kIzqEmpleado + 4460, 880, 1260, 380);
        auto* ayuda = new QLabel(QStringLiteral("Ingrese el Número del documento y presione la tecla enter  para validar o "
                                                "presione clic en el boton de validar"),
                                 panel);
        ayuda->setWordWrap(true);
        ayuda->setStyleSheet(QStringLiteral("color:#546E7A;background:transparent"));
        UbicarTwips(ayuda, kIzqEmpleado, 1420, 5800, 700);
        connect(TxtCedula, &telarin::TextBox::CambioValor, this,
                [this](const plataforma::Valor& v) { TxtCedula_CambioValor(v.Texto()); });
        // The button validates the text now in the box, which covers a number that was typed
        // without pressing Enter. If the box's own change has already opened a contact, this
        // second call returns at its first line.
        connect(validar, &QPushButton::clicked, this, [this] { TxtCedula_CambioValor(TxtCedula->Text().Texto()); });
        break;
    }
    case 2: TítuloEmpleado(panel, QStringLiteral("Información básica")); break;
    case 4: TítuloEmpleado(panel, QStringLiteral("Perfil del empleado")); break;
    case 6:
    case 7:
    case 8:
    case 9: {
        TítuloEmpleado(panel, QString::fromUtf8(kPasos[paso]));
        // The picture series of the employee, saved with the contact.
        struct Serie {
            // The step whose page shows the series; a step may own two, as 7 and 8 do.
            int paso;
            const char* nombre;
            const char* rótulo;
        };
        const Serie series[] = {{6, "FotoEmpleado", "Foto del empleado"},       {7, "CedulaCara", "Copia de la cedula"},
                                {7, "CedulaEmpleado", "Copia de la cedula"},    {8, "PaseEmpleado", "Pase"},
                                {8, "PaseAutoCara", "Pase"},                    {9, "CertificadoDasCara", "Certificado"}};
        // Counts the series placed on this page, not those of the table: the two of step 7 start
        // at 200 and 5200 twips.
        int n = 0;
        for (const Serie& s : series) {
            if (s.paso != paso) continue;
            auto* serie = new telarin::ImagenesArreglo(panel);
            serie->setObjectName(QStringLiteral("Img_") + QString::fromUtf8(s.nombre));
            serie->Configurar(QString::fromUtf8(s.nombre), QStringLiteral("Empleados"), 1, QString::fromUtf8(s.rótulo));
            UbicarTwips(serie, kIzqEmpleado + n * 5000, 700, 4800, 3600);
            // The page owns the widget. This list is what CargarContacto, Grabar and
            // BorrarImágenesContacto go through, so a series left out of it would be neither
            // loaded, saved nor deleted.
            Imágenes.push_back(serie);
            ++n;
        }
        break;
    }
    case 10: TítuloEmpleado(panel, QStringLiteral("Información básica del contrato")); break;
    case 11: TítuloEmpleado(panel, QStringLiteral("Configuración avanzada del contrato")); break;
    case 12: TítuloEmpleado(panel, QStringLiteral("Información del contacto")); break;
    default: break;
    }
}

// Creates one box per row of kCamposEmpleado, applies the exceptions by box number, and then
// places the box with its caption. The boxes of pages 20 and 21 are created here, so that they are
// loaded and saved with Contactos, but are placed by ConstruirRoles.
void SubEmpleadoBase::ConstruirCampos() {
    const bool horas = variante_ == Variante::PorHoras;
    for (const CampoEmpleado& c : kCamposEmpleado) {
        QWidget* padre = nullptr;
        double x = XEmpleado(c.columnaGrid), y = YEmpleado(c.fila) + 240, w = AnchoEmpleado(c.ancho), h = kCajaEmpleado;
        if (c.página == kPanelClienteEmpleado || c.página == kPanelProveedorEmpleado) {
            // Placed with the role panels.
            padre = Fondo[12];
        } else {
            padre = Fondo[std::size_t(c.página)];
        }
        int índice = c.índice;
        QString columna = QString::fromUtf8(c.columna), rótulo = QString::fromUtf8(c.rótulo);
        short formato = c.formato;
        // The hourly editor uses slot 74 for the expiry date of the work permit and moves
        // CodigoEmpleado to slot 75. Code that needs the employee code must therefore look at the
        // variant first.
        if (horas && índice == 74) {
            columna = QStringLiteral("FechaVencePermiso");
            rótulo = QStringLiteral("Fecha de vigencia");
            formato = 26;
        }
        auto* t = new telarin::TextBox(padre);
        t->setObjectName(QStringLiteral("Txt%1").arg(índice));
        t->setDataField(columna);
        ConfigurarCajaEmpleado(t, c.clase, c.fuente, c.lista, formato, rótulo);
        // Makes room for box 40 in the same cell: box 0 ends at 200 + 1920 = 2120 and box 40 runs
        // from 2200 to 2600.
        if (índice == 0) w -= 480;
        if (índice == 40) {
            x = XEmpleado(0) + AnchoEmpleado(1) - 400;
            w = 400;
        }
        // The telephone gives 700 twips to its extension: its box is 1700 wide, and the
        // extension's, 620 wide, starts 1780 from the column's left edge, which leaves a gap of
        // 80.
        if (índice >= 37 && índice <= 39) w -= 700;
        if (índice >= 47 && índice <= 49) {
            x = XEmpleado(c.columnaGrid) + AnchoEmpleado(1) - 620;
            w = 620;
        }
        if (índice == 59) w = 600;
        // Frees 420 twips at the right for the "+" button, which is 380 wide.
        if (índice == 62 || índice == 63) w -= 420;
        // The two memos share one page: 23 runs from 880 to 3780 and 24 from 4280 to 7180, each
        // with its caption 250 twips above it.
        if (índice == 23 || índice == 24) {
            y = índice == 23 ? 880 : 4280;
            h = 2900;
            t->setMultiLine(true);
        }
        if (índice == 43) y = 4600;
        if (índice == 64) {
            // The notification switch sits by the card's title: its caption needs more than a column.
            x = kAnchoPáginaEmpleado - 3600;
            y = 100;
            w = 3400;
        }
        // The table locks both summary boxes. The hourly editor unlocks them again, while the
        // other keeps them locked and also disabled; in both, Resumen fills them from the detail
        // rows.
        if (horas && (índice == 62 || índice == 63)) t->setLocked(false);
        if (!horas || (índice != 62 && índice != 63)) {
            if (índice == 62 || índice == 63) t->setEnabled(false);
        }
        Txt[std::size_t(índice)] = t;
        // Stops before the placing and the caption. The slot is already filled, which is what
        // ConstruirRoles needs to find the box.
        if (c.página == kPanelClienteEmpleado || c.página == kPanelProveedorEmpleado) continue;
        UbicarTwips(t, x, y, w, h);
        // A check box writes its caption itself, and an empty caption belongs to a box that has no
        // label or shares one, as the four name boxes do.
        if (!rótulo.isEmpty() && c.clase != kCasillaEmpleado) {
            QLabel* l = RótuloEmpleado(padre, rótulo);
            const double yl = (índice == 23 || índice == 24) ? y - 250 : YEmpleado(c.fila);
            // A telephone's caption takes its box's width: its extension's caption sits right of it.
            const bool teléfono = (índice >= 37 && índice <= 39) || (índice >= 47 && índice <= 49);
            UbicarTwips(l, x, yl, teléfono ? w : AnchoEmpleado(c.ancho), 240);
            // Kept by box number so that the caption can be hidden with its box. The caption of
            // box 59 is the exception: it is filed under 90, the key used by MostrarDígito and
            // CalcularDigito.
            LblTítulos[índice == 59 ? 90 : índice] = l;
        }
    }
    // The extra box of the hourly editor, put beside slot 74 on row 8. It is outside the table, so
    // its column, position and caption are given by hand.
    if (horas) {
        auto* t = new telarin::TextBox(Fondo[2]);
        t->setObjectName(QStringLiteral("Txt75"));
        t->setDataField(QStringLiteral("CodigoEmpleado"));
        UbicarTwips(t, XEmpleado(1), YEmpleado(8) + 240, AnchoEmpleado(1), kCajaEmpleado);
        UbicarTwips(LblTítulos[75] = RótuloEmpleado(Fondo[2], QStringLiteral("Código Empleado")), XEmpleado(1), YEmpleado(8), AnchoEmpleado(1), 240);
        Txt[75] = t;
    }
    // The card's name captions and the tax-panel buttons.
    Lbl[0] = RótuloEmpleado(Fondo[12], QStringLiteral("Nombres"));
    UbicarTwips(Lbl[0], XEmpleado(0), YEmpleado(1), AnchoEmpleado(2), 240);
    Lbl[1] = RótuloEmpleado(Fondo[12], QStringLiteral("Apellidos"));
    UbicarTwips(Lbl[1], XEmpleado(2), YEmpleado(1), AnchoEmpleado(2), 240);
    for (int i = 0; i < 2; ++i) {
        auto* b = new QPushButton(QStringLiteral("+"), Fondo[12]);
        b->setToolTip(i == 0 ? QStringLiteral("Agregar detalles tributarios") : QStringLiteral("Agregar responsabilidades"));
        // The buttons stand in the space left free by boxes 62 and 63, in columns 1 and 2 of row
        // 2: each ends flush with the column's right edge.
        UbicarTwips(b, XEmpleado(1 + i) + AnchoEmpleado(1) - 380, YEmpleado(2) + 240, 380, kCajaEmpleado);
        connect(b, &QPushButton::clicked, this, [this, i] { Cmd_Click(i); });
        Cmd[std::size_t(i)] = b;
    }
}

// The panels start at 520 + 8 * 600 + 60 = 5380 twips and are 8300 - 5380 - 100 = 2820 high. Both
// occupy the same rectangle, and MostrarPanelRol decides which one is seen. It must run after
// ConstruirCampos, because it takes boxes 50, 51 and 54 from Txt.
void SubEmpleadoBase::ConstruirRoles() {
    const double arriba = YEmpleado(kFilaRol) + 60, alto = kAltoPáginaEmpleado - arriba - 100;
    for (int rol = 0; rol < 2; ++rol) {
        QWidget* panel = PanelEmpleado(Fondo[12], rol == 0 ? QStringLiteral("FondoCliente") : QStringLiteral("FondoProveedor"), kFondoRol);
        UbicarTwips(panel, kIzqEmpleado - 100, arriba, kAnchoPáginaEmpleado - 2 * kIzqEmpleado + 200, alto);
        UbicarTwips(RótuloEmpleado(panel, rol == 0 ? QStringLiteral("INFORMACIÓN DEL CLIENTE") : QStringLiteral("INFORMACIÓN DEL PROVEEDOR")),
                    100, 60, 6000, 240);
        // References to the member vectors, so the boxes added below stay in the class for the
        // load and the save.
        auto& cajas = rol == 0 ? TxtCliente : TxtProveedor;
        const CampoRolEmpleado* campos = rol == 0 ? kClienteEmpleado : kProveedorEmpleado;
        const std::size_t n = rol == 0 ? std::size(kClienteEmpleado) : std::size(kProveedorEmpleado);
        // Three boxes a row: the role's terms, then its own Contactos boxes.
        const double columna = (kAnchoPáginaEmpleado - 2 * kIzqEmpleado) / 3;
        // Running place in the panel, shared by the two loops so that the Contactos boxes continue
        // where the role's terms end.
        int lugar = 0;
        auto ubicar = [&](telarin::TextBox* t, const QString& rótulo, bool casilla) {
            const double x = 100 + (lugar % 3) * columna, y = 340 + (lugar / 3) * kFilaEmpleado;
            UbicarTwips(t, x, y + 240, columna - 160, kCajaEmpleado);
            if (!casilla) UbicarTwips(RótuloEmpleado(panel, rótulo), x, y, columna - 160, 240);
            ++lugar;
        };
        for (std::size_t i = 0; i < n; ++i) {
            const CampoRolEmpleado& c = campos[i];
            auto* t = new telarin::TextBox(panel);
            t->setObjectName((rol == 0 ? QStringLiteral("TxtCliente%1") : QStringLiteral("TxtProveedor%1")).arg(i));
            t->setDataField(QString::fromUtf8(c.columna));
            ConfigurarCajaEmpleado(t, c.clase, c.fuente, c.lista, c.formato, QString::fromUtf8(c.rótulo));
            // Number 5 is IdVendedor: the seller's list is limited to the employees marked as
            // advisers.
            if (rol == 0 && i == 5) t->setFiltroCombo(QStringLiteral("SWAsesor=1"));
            ubicar(t, QString::fromUtf8(c.rótulo), c.clase == kCasillaEmpleado);
            cajas.push_back(t);
        }
        for (const CampoEmpleado& c : kCamposEmpleado) {
            if (c.página != (rol == 0 ? kPanelClienteEmpleado : kPanelProveedorEmpleado)) continue;
            telarin::TextBox* t = Txt[std::size_t(c.índice)];
            // Moved from page 12 to the role panel so that it appears and disappears with it. It
            // keeps its slot in Txt and is still saved in Contactos, not in the role's table.
            t->setParent(panel);
            ubicar(t, QString::fromUtf8(c.rótulo), c.clase == kCasillaEmpleado);
        }
        (rol == 0 ? FondoCliente : FondoProveedor) = panel;
        panel->hide();
    }
}

// Fills the 25 slots of TxtContrato from kContrato. The values come later, in CargarContrato, when
// one of the two contract steps is first opened.
void SubEmpleadoBase::ConstruirContrato() {
    const bool horas = variante_ == Variante::PorHoras;
    TxtContrato.assign(25, nullptr);
    for (const CampoContrato& c : kContrato) {
        QWidget* padre = Fondo[std::size_t(c.página)];
        auto* t = new telarin::TextBox(padre);
        t->setObjectName(QStringLiteral("TxtContrato%1").arg(c.índice));
        t->setDataField(QString::fromUtf8(c.columna));
        ConfigurarCajaEmpleado(t, c.clase, c.fuente, c.lista, c.formato, QString::fromUtf8(c.rótulo));
        // Boxes 8 to 12 take their choices from another table here. The column they store into
        // does not change, so the load and the save are the same in both variants.
        if (horas && c.índice >= 8 && c.índice <= 12) {
            t->setRowSource(QStringLiteral("AdministradorasProteccionSocial"));
            t->setListField(QStringLiteral("Id,Administradora"));
            t->setFiltroCombo(QStringLiteral("SubSistema='") + QString::fromUtf8(kSubSistema[c.índice - 8]) + u'\'');
        }
        UbicarTwips(t, XEmpleado(c.columnaGrid), YEmpleado(c.fila) + 240, AnchoEmpleado(c.ancho), kCajaEmpleado);
        if (c.clase != kCasillaEmpleado) {
            QLabel* l = RótuloEmpleado(padre, QString::fromUtf8(c.rótulo));
            UbicarTwips(l, XEmpleado(c.columnaGrid), YEmpleado(c.fila), AnchoEmpleado(c.ancho), 240);
            LblContrato[c.índice] = l;
        }
        TxtContrato[std::size_t(c.índice)] = t;
    }
    // For display only: it has no data field and is not in TxtContrato, so neither the load loop
    // nor the save reaches it.
    TxtNombre = new telarin::TextBox(Fondo[10]);
    TxtNombre->setObjectName(QStringLiteral("TxtNombre"));
    TxtNombre->setLocked(true);
    UbicarTwips(TxtNombre, XEmpleado(0), YEmpleado(0) + 240, AnchoEmpleado(4), kCajaEmpleado);
    UbicarTwips(RótuloEmpleado(Fondo[10], QStringLiteral("Nombre del Empleado")), XEmpleado(0), YEmpleado(0), AnchoEmpleado(2), 240);
}

// Creates the grids empty; CargarGrilla fills them when their step is opened. Pages 3 and 5 hold
// two grids, one above the other, and pages 13 and 15 hold one that takes nearly the whole page.
void SubEmpleadoBase::ConstruirGrillas() {
    for (const DefGrilla& d : kGrillas) {
        QWidget* panel = Fondo[std::size_t(d.página)];
        const bool segunda = d.grilla == Personales || d.grilla == Trabajos;
        const double arriba = segunda ? 3900 : 560, alto = 3200;
        if (d.página == 13 || d.página == 15) TítuloEmpleado(panel, QString::fromUtf8(d.título));
        else UbicarTwips(RótuloEmpleado(panel, QString::fromUtf8(d.título), 10), kIzqEmpleado, arriba, 6000, 300);
        auto* g = new telarin::GridEditable(panel);
        g->setObjectName(QString::fromUtf8(d.nombre));
        g->setConexionTabla(QString::fromUtf8(d.tabla));
        g->setCampoPrincipal(QStringLiteral("Id"));
        const bool conFilaNueva = d.grilla == Estudios || d.grilla == Trabajos || d.grilla == Sucursales;
        g->setNuevo_Ultimo(conFilaNueva ? 1 : 0);
        g->GuardarPropiedades(QString::fromUtf8(d.columnas));
        const bool sola = d.página == 13 || d.página == 15;
        // With two grids on a page each is 2800 twips high: the upper runs from 880 to 3680 and
        // the lower from 4220 to 7020. A grid alone on its page takes 6600.
        UbicarTwips(g, kIzqEmpleado, sola ? 560 : arriba + 320, kAnchoPáginaEmpleado - 2 * kIzqEmpleado, sola ? 6600 : alto - 400);
        const int n = d.grilla;
        connect(g, &telarin::GridEditable::NuevoRegistro, this, [this, n] { NuevoRegistro(n); });
        // A click makes this the grid on which the main bar's delete and add buttons work.
        connect(g, &telarin::GridEditable::Click, this, [this, n] { Grilla_Foco(n); });
        Grillas[n] = g;
    }
}

// A frame laid over the card of page 12, with its own bar and grid, that stays hidden until its
// "+" button is pressed. Panel 0 edits the tax details and panel 1 the responsibilities.
void SubEmpleadoBase::ConstruirPanelDetalle(int panel) {
    auto* frm = PanelEmpleado(Fondo[12], panel == 0 ? QStringLiteral("FrmDetalleTributario") : QStringLiteral("FrmResponsabilidades"),
                      Qt::white);
    // The style names the frame by its object name, so the border is not inherited by the bar and
    // the grid inside it.
    frm->setStyleSheet(QStringLiteral("#%1{border:1px solid #607D8B}").arg(frm->objectName()));
    UbicarTwips(frm, 60, 1800, kAnchoPáginaEmpleado - 200, 3600);
    auto* barra = new telarin::BarrT(frm);
    lustrin::ConjuntoPropiedades p;
    p.Escribir(QStringLiteral("Título"), panel == 0 ? QStringLiteral("DETALLE TRIBUTARIO") : QStringLiteral("RESPONSABILIDADES"));
    p.Escribir(QStringLiteral("CantidadBotones"), 4);
    p.Escribir(QStringLiteral("PropiedadesBotones"), QStringLiteral("0|0|0|0;|||Borrar detalle|Agregar detalle;|||"));
    const IconoBarra iconos[] = {IconoBarra::Salir, IconoBarra::Grabar, IconoBarra::Borrar, IconoBarra::Agregar};
    for (int i = 0; i < 4; ++i) p.Escribir(QStringLiteral("BotonIcon") + QString::number(i), ImagenIconoBarra(iconos[i]));
    barra->LeerPropiedades(p);
    barra->setGeometry(0, 0, frm->width(), barra->height());
    auto* grid = new telarin::GridEditable(frm);
    grid->setObjectName(panel == 0 ? QStringLiteral("MsDetalleTributario") : QStringLiteral("MsResponsabilidades"));
    grid->setConexionTabla(QString::fromUtf8(kTablaDetalleEmpleado[panel]));
    grid->setCampoPrincipal(QStringLiteral("Id"));
    grid->setNuevo_Ultimo(1);
    grid->GuardarPropiedades(QString::fromUtf8(panel == 1 && variante_ == Variante::PorHoras ? kColumnasResponsabilidadesHoras
                                                                                             : kColumnasDetalleEmpleado[panel]));
    grid->setGeometry(0, barra->height(), frm->width(), frm->height() - barra->height());
    // Shared by the bar's add button and the grid's request for a new row, so both create the row
    // in the same way.
    auto agregar = [this, panel] { AgregarDetalle(panel); };
    // Buttons 0 and 1 do the same: hide the frame and rebuild the summary, since neither has
    // anything of its own to undo or save. Deleting also refreshes the summary, because the code
    // of the deleted row must leave it.
    connect(barra, &telarin::BarrT::Operacion, this, [this, panel, agregar](int i) {
        if (i == 0 || i == 1) {
            FrmDetalle[std::size_t(panel)]->hide();
            Resumen(panel);
        } else if (i == 2) {
            MsDetalle[std::size_t(panel)]->BorrarRegistro();
            Resumen(panel);
        } else if (i == 3) {
            agregar();
        }
    });
    connect(grid, &telarin::GridEditable::NuevoRegistro, this, agregar);
    // Choosing an item copies its code, position 2 of the chosen list row, into the Codigo column.
    // Resumen comes last because it reads the codes back from the table.
    connect(grid, &telarin::GridEditable::CambioColumna, this, [this, panel](int f, int c, const QString& datos) {
        if (c != 0) return;
        telarin::GridEditable* g = MsDetalle[std::size_t(panel)];
        g->Save_Fields(QStringLiteral("Codigo"), comun::Campo_MT(datos, 2, QStringLiteral("|")));
        g->RefrescarFila(f, -1);
        Resumen(panel);
    });
    FrmDetalle[std::size_t(panel)] = frm;
    MsDetalle[std::size_t(panel)] = grid;
    frm->hide();
}

// Inserts a row that holds the contact's id and nothing else, and loads the grids again to show
// it. The insert happens at once, apart from the transaction of Grabar; without a valid contact
// nothing is done.
void SubEmpleadoBase::AgregarDetalle(int panel) {
    const auto id = IdContactoVálido(idContacto_);
    if (!id || panel < 0 || panel > 1) return;
    if (comun::EjecutarSQL(QStringLiteral("INSERT INTO %1 (IdContacto) VALUES (?)").arg(QString::fromUtf8(kTablaDetalleEmpleado[panel])),
                           {*id}) != 0)
        return;
    CargarDetalles();
}

// ---------------------------------------------------------------- opening

void SubEmpleadoBase::Reiniciar() {
    // Puts the state of an opening back to "nothing loaded, nothing created". The text "0" stands
    // for no contact and no contract, because IdContactoVálido does not accept it. The boxes are
    // not cleared here.
    grillaActiva_ = 0;
    estudiosMostrados_ = false;
    contratoMostrado_ = false;
    contratoNuevo_ = false;
    contratoBloqueado_ = false;
    idContrato_ = QStringLiteral("0");
    idContacto_ = QStringLiteral("0");
    cerrada_ = false;
    rolCreado_.clear();
}

void SubEmpleadoBase::Configurar(int swNuevo, const QString& infCont) {
    // Kept as a member for two later uses: AplicarPasos needs it at every resize of the strip, and
    // Grabar reads its fields 3 and 4 to know whether the customer and supplier terms are to be
    // saved.
    configuración_ = MenuActivoWizarEmpleados(tipoContacto_, swNuevo, infCont);
    AplicarPasos();
}

void SubEmpleadoBase::AplicarPasos() {
    // The strip lays its buttons out again (all shown) whenever it is resized:
    // the configuration is put back each time.
    if (!configuración_.isEmpty()) MostrasOcultarWizarEmpleados(*Pasos, configuración_);
    // Without a theme colour for the menu's letters the strip would write its
    // captions in its own background colour.
    if (telarin::LeerAjusteTema(QStringLiteral("ColorLetraMenú")).isNull()) {
        QPalette p = Pasos->palette();
        p.setColor(QPalette::WindowText, QColor(0x26, 0x32, 0x38));
        p.setColor(QPalette::ButtonText, QColor(0x26, 0x32, 0x38));
        Pasos->setPalette(p);
        for (int i = 0; i < Pasos->CantidadBotonesCreados(); ++i) Pasos->Botón(i)->CambioAmbiente();
    }
}

// The strip must finish its own layout before the configuration is applied over it, so the event
// is delivered here by hand; returning true keeps it from being delivered a second time. The cast
// is needed because event() is protected in QWidget but public in QObject.
bool SubEmpleadoBase::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == Pasos && evento->type() == QEvent::Resize) {
        static_cast<QObject*>(Pasos)->event(evento);
        AplicarPasos();
        return true;
    }
    return SubFormulario::eventFilter(objeto, evento);
}

// Kind 0 means that the user still has to choose, so the wizard opens on step 0; with a kind
// already given it opens on the document step. contactoNuevo_ is set before any contact exists,
// which does no harm because Salir also asks for a valid id.
void SubEmpleadoBase::IniciarNuevo(int tipo) {
    Reiniciar();
    swEmpleadoInicial_ = tipo == 0 ? 1 : 0;
    tipoContacto_ = tipo;
    contactoNuevo_ = true;
    documentoValidado_ = false;
    Configurar(1, QString());
    ActivarPaso(tipo == 0 ? 0 : 1);
}

// infCont says in its fields 0, 1 and 2 whether the contact is employee, customer and supplier.
// Reiniciar has to come before the id is set, since it puts it back to "0".
void SubEmpleadoBase::IniciarModificar(const QString& idRegistro, int tipo, const QString& infCont) {
    Reiniciar();
    contactoNuevo_ = false;
    tipoContacto_ = tipo;
    idContacto_ = idRegistro;
    CargarContacto();
    if (CampoTextoEmpleado(infCont, 1) == QLatin1String("1"))
        LlenarCamposClientesProveedor(TxtCliente, QStringLiteral("Clientes"), QStringLiteral("IdCliente"), idContacto_);
    if (CampoTextoEmpleado(infCont, 2) == QLatin1String("1"))
        LlenarCamposClientesProveedor(TxtProveedor, QStringLiteral("Proveedores"), QStringLiteral("IdProveedor"), idContacto_);
    CargarDetalles();
    Configurar(0, infCont);
    // The first role found decides the opening step. With "0|1|0" and kind 0 the employee test
    // fails, field 1 is "1" and the wizard opens on step 12; kind 1 opens on step 2 whatever the
    // fields say.
    if (CampoTextoEmpleado(infCont, 0) == QLatin1String("1") || tipo == 1) ActivarPaso(2);
    else if (CampoTextoEmpleado(infCont, 1) == QLatin1String("1") || tipo == 2) ActivarPaso(12);
    else ActivarPaso(13);
}

// Fills each box from the column with its name. A box whose column is not in the result keeps what
// it had, and when there is no row the boxes whose columns exist are filled as null, which clears
// the data of an earlier contact.
void SubEmpleadoBase::CargarCajas(std::vector<telarin::TextBox*>& cajas, const QString& tabla, const QString& clave) {
    try {
        // Table and key are the program's own names; the id is bound.
        plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
            QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(tabla, clave), {IdContactoVálido(idContacto_).value_or(0)});
        for (telarin::TextBox* t : cajas) {
            if (!t) continue;
            const int i = r.ÍndiceCampo(t->DataField());
            if (i < 0) continue;
            t->LlenarDatos(ValorMostradoEmpleado(*t, r.Fin() ? plataforma::Valor::Nulo() : r.Campo(i)), 0);
        }
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::SóloAceptar);
    }
}

// After the columns are in, everything that depends on them is worked out again: the name boxes,
// the city lists, the check digit and the foreigner's boxes. It expects idContacto_ to be set
// already.
void SubEmpleadoBase::CargarContacto() {
    CargarCajas(Txt, QStringLiteral("Contactos"), QStringLiteral("IdContacto"));
    // The store is made ready here, outside any transaction.
    if (const auto id = IdContactoVálido(idContacto_))
        for (telarin::ImagenesArreglo* i : Imágenes) i->CargarDatos(QString::number(*id));
    RevisarTipoContacto();
    FiltrarCiudadDepartamento(11);
    FiltrarCiudadDepartamento(45);
    MostrarDígito();
    MostrarDatosExtranjeros();
}

// Fills both detail grids. Without a valid contact the query is bound to 0 instead of being
// skipped, so the grids do not keep the rows shown before.
void SubEmpleadoBase::CargarDetalles() {
    const auto id = IdContactoVálido(idContacto_);
    for (int p = 0; p < 2; ++p)
        MsDetalle[std::size_t(p)]->LlenarGrid(
            QStringLiteral("SELECT * FROM %1 WHERE IdContacto = ? ORDER BY Id").arg(QString::fromUtf8(kTablaDetalleEmpleado[p])),
            {id.value_or(0)});
}

// The table row gives the whole query. For the personal references it becomes: SELECT * FROM
// EmpleadoReferencias WHERE IdEmpleado = ? AND TipoReferencia = 1 ORDER BY Id. The order by Id
// keeps the five rows of each person together, as they were inserted.
void SubEmpleadoBase::CargarGrilla(int grilla) {
    for (const DefGrilla& d : kGrillas) {
        if (d.grilla != grilla) continue;
        Grillas[grilla]->LlenarGrid(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?%3 ORDER BY Id")
                                        .arg(QString::fromUtf8(d.tabla), QString::fromUtf8(d.clave), QString::fromUtf8(d.filtro)),
                                    {IdContactoVálido(idContacto_).value_or(0)});
    }
}

// ---------------------------------------------------------------- steps

bool SubEmpleadoBase::PasoVisible(int paso) const {
    // Reads the strip's own flag, so it answers for the configuration now applied.
    return Pasos->Bandera(paso) == QLatin1String("1");
}

// Asks isVisibleTo and not isVisible, because until the dialog is shown isVisible is false for all
// its children. The result is a page number, 12 for both role steps, or -1 when no page is up.
int SubEmpleadoBase::PanelAlFrente() const {
    for (std::size_t i = 0; i < Fondo.size(); ++i)
        if (Fondo[i]->isVisibleTo(this)) return int(i);
    return -1;
}

// Moves the strip from code. When the step is already the current one the handler is called
// directly, so that the page is still prepared. If the handler refuses the step, the return is
// made here, once ActivarMenu has finished: refusing the contract when coming from step 2 leaves 2
// in volverA_, and the strip is sent back there.
void SubEmpleadoBase::ActivarPaso(int índice) {
    if (Pasos->ÍndiceActual() == índice) {
        Wizar_Click(índice, índice);
        return;
    }
    enPaso_ = true;
    Pasos->ActivarMenu(índice);
    enPaso_ = false;
    if (volverA_ >= 0) {
        const int a = volverA_;
        // Cleared before the call so that an old value cannot cause another return later.
        volverA_ = -1;
        Pasos->ActivarMenu(a);
    }
}

// The single place where a step becomes a page. It first forgets the active grid and hides the
// role panels, then loads the contract if needed, and after that changes the page; a refused
// contract therefore leaves the current page in place.
void SubEmpleadoBase::Wizar_Click(int índice, int anterior) {
    grillaActiva_ = 0;
    FondoCliente->hide();
    FondoProveedor->hide();
    // The contract is loaded once per opening, by whichever of the two steps comes first, so
    // unsaved edits are not overwritten on a later visit.
    if ((índice == 10 || índice == 11) && !contratoMostrado_) {
        setWindowTitle(TítuloPasoEmpleado(índice).toUpper());
        if (!CargarContrato()) {
            // Back to the step that was current; the strip has not moved yet.
            if (enPaso_) volverA_ = anterior;
            else QTimer::singleShot(0, this, [this, anterior] { Pasos->ActivarMenu(anterior); });
            return;
        }
    }
    // Step and page are equal except for three steps: 13 uses page 12 and 14 uses page 13, while
    // 12 is named beside 13 because both share a page. Step 15 keeps page 15.
    int página = índice;
    if (índice == 12 || índice == 13) página = 12;
    else if (índice == 14) página = 13;
    for (std::size_t i = 0; i < Fondo.size(); ++i) Fondo[i]->setVisible(int(i) == página);
    Fondo[std::size_t(página)]->raise();
    if (índice == 12 || índice == 13) MostrarPanelRol(índice);
    // The branches grid becomes active without a click, so the main bar can add the first branch
    // at once.
    if (índice == 14) {
        CargarGrilla(Sucursales);
        grillaActiva_ = Sucursales;
    }
    if (índice == 15) CargarGrilla(Cuentas);
    // Reaching the employee's page marks the contact as an employee, and Grabar then stores the
    // mark. A box that already holds "1" is not written again.
    if (índice == 2 && Txt[40]->Text().Texto().trimmed() != QLatin1String("1")) Txt[40]->setText(QStringLiteral("1"));
    if (índice == 3) {
        CargarGrilla(Familiares);
        CargarGrilla(Personales);
    }
    // Loaded on the first visit alone, unlike the references above, which are queried again at
    // each visit.
    if (índice == 5 && !estudiosMostrados_) {
        CargarGrilla(Estudios);
        CargarGrilla(Trabajos);
        estudiosMostrados_ = true;
    }
    // The page, not the step: 12 after either role step.
    páginaActual_ = página;
    QWidget* foco = nullptr;
    switch (página) {
    case 1: foco = TxtCedula; break;
    case 2: foco = Txt[0]; break;
    case 4: foco = Txt[23]; break;
    case 10: foco = TxtContrato[0]; break;
    case 11: foco = TxtContrato[17]; break;
    case 12: foco = Txt[25]; break;
    default: break;
    }
    if (foco) foco->setFocus();
}

// Both panels lie in the same place, so one must be hidden before the other is shown, and raised
// over the boxes of the card.
void SubEmpleadoBase::MostrarPanelRol(int paso) {
    QWidget* panel = paso == 12 ? FondoCliente : FondoProveedor;
    (paso == 12 ? FondoProveedor : FondoCliente)->hide();
    panel->show();
    panel->raise();
}

// Before a document is validated, the option fixes the kind, sets up the steps for a new contact
// and goes to the document step. If one has been validated, the click does no more than clear the
// flag.
void SubEmpleadoBase::OptCampo_Click(int índice) {
    grillaActiva_ = 0;
    if (!documentoValidado_ && índice >= 1 && índice <= 3) {
        tipoContacto_ = índice;
        Configurar(1, QString());
        ActivarPaso(1);
    }
    documentoValidado_ = false;
}

void SubEmpleadoBase::TxtCedula_CambioValor(const QString& número) {
    // The validation may create a row, so it is not repeated while a contact is open; this also
    // absorbs a second signal for the same number.
    if (IdContactoVálido(idContacto_)) return;  // one contact per opening
    documentoValidado_ = true;
    // Kind 0 counts as an employee, in agreement with the kind fixed further down when none was
    // chosen.
    const bool empleado = swEmpleadoInicial_ == 1 || tipoContacto_ == 1 || tipoContacto_ == 0;
    const std::optional<ContactoElegido> c = ValidarDocumentoContacto(
        número.trimmed(),
        QStringLiteral("Ya existe un contacto con este número de documento,\r Revise y modifique los datos necesarios"),
        empleado);
    // No contact came back, so the state stays as it was and the user can correct the number.
    if (!c) {
        TxtCedula->setFocus();
        return;
    }
    idContacto_ = c->id;
    // True when the contact was made in this opening. It is what makes Salir delete it if the user
    // leaves without saving.
    contactoNuevo_ = c->nuevo;
    CargarContacto();
    CargarDetalles();
    // No kind chosen: the contact is made as an employee, as its flag says.
    if (tipoContacto_ < 1 || tipoContacto_ > 3) tipoContacto_ = 1;
    // Applied after the kind is settled, because Configurar passes tipoContacto_ on to the
    // configuration.
    Configurar(0, QString());
    if (tipoContacto_ == 2 || tipoContacto_ == 3) {
        const bool cliente = tipoContacto_ == 2;
        const std::optional<bool> creado = cliente ? ValidarCliente(idContacto_) : ValidarProveedor(idContacto_);
        // The role row is noted for removal when the contact existed before. For a new contact it
        // is not noted, since Salir then deletes the contact as a whole. An empty result counts as
        // not created.
        if (creado.value_or(false) && !contactoNuevo_)
            rolCreado_ = cliente ? QStringLiteral("Clientes") : QStringLiteral("Proveedores");
        if (cliente) LlenarCamposClientesProveedor(TxtCliente, QStringLiteral("Clientes"), QStringLiteral("IdCliente"), idContacto_);
        else LlenarCamposClientesProveedor(TxtProveedor, QStringLiteral("Proveedores"), QStringLiteral("IdProveedor"), idContacto_);
        ActivarPaso(cliente ? 12 : 13);
    } else {
        ActivarPaso(2);
    }
}

// ---------------------------------------------------------------- boxes

QString SubEmpleadoBase::CampoLista(telarin::TextBox* t, int campo) const {
    // Field campo, from 0, of the list row chosen in a combo. With nothing chosen the result is
    // empty, which toInt turns into 0, so tests such as "equal to 1" simply fail.
    const QString v = t->CamposValores();
    if (v.isEmpty() || v == QLatin1String("-1")) return QString();
    return comun::Campo_MT(v, campo, QStringLiteral("|"));
}

// Sets a value from code and then runs the change handler itself, so that the dependent boxes
// follow as they do after a choice by the user.
void SubEmpleadoBase::ElegirValor(int índice, const QString& valor) {
    Txt[std::size_t(índice)]->LlenarDatos(valor, 0, 1);
    Txt_CambioValor(índice);
}

// The same for the contract's boxes. For box 5 this also narrows the list of shifts and resets the
// chosen one.
void SubEmpleadoBase::ElegirValorContrato(int índice, const QString& valor) {
    TxtContrato[std::size_t(índice)]->LlenarDatos(valor, 0, 1);
    TxtContrato_CambioValor(índice);
}

// Sends a change to whatever depends on that box. A box with no test here has no dependents; 26
// and 61 have two, and the digit is worked out before the name boxes are arranged.
void SubEmpleadoBase::Txt_CambioValor(int índice) {
    if (índice == 61) {
        // Type 1 is the legal entity. RevisarTipoContacto hides boxes 56 and 58 for it, so they
        // are emptied here; otherwise a name no longer visible would be saved.
        if (Txt[61]->Text().Texto().trimmed() == QLatin1String("1")) {
            Txt[56]->setText(QString());
            Txt[58]->setText(QString());
        }
        CalcularDigito();
    }
    if (índice == 7) {
        // Box 8 is bound to the same column as box 7 and receives the same date; its own format
        // decides how it is shown.
        Txt[8]->LlenarDatos(Txt[7]->Text(), 0);
        if (variante_ == Variante::PorHoras) {
            const QDate nacido = FechaDeCaja(Txt[7]);
            int años = 0;
            if (nacido.isValid()) {
                const QDate hoy = QDate::currentDate();
                // One year is taken off while this year's birthday is still ahead. Adding days to
                // the 1st of the month avoids an invalid date for someone born on 29 February: for
                // 2000-02-29, on 2018-02-28 the birthday falls on 2018-03-01, still ahead, and the
                // result is 17; the next day it is 18.
                años = hoy.year() - nacido.year() - (QDate(hoy.year(), nacido.month(), 1).addDays(nacido.day() - 1) > hoy ? 1 : 0);
            }
            // An empty or unreadable date leaves the age at 0 and shows the message as well. It is
            // a notice: the date stays in the box and the save is not stopped.
            if (años < 18)
                plataforma::MsgBox(QStringLiteral("La persona aun no tienen la mayoria de edad"), plataforma::Información,
                                   QStringLiteral("Validar Edad"));
        }
    }
    if (índice == 11) FiltrarCiudadDepartamento(11);
    if (índice == 25 || índice == 26) CalcularDigito();
    if (índice == 26 || índice == 61) RevisarTipoContacto();
    if (índice == 45) FiltrarCiudadDepartamento(45);
    if (índice == 68) MostrarDatosExtranjeros();
}

// A legal entity uses boxes 27 and 57 for its registered and trade names, each two columns wide,
// 4960 twips, and boxes 56 and 58 are hidden. A person uses all four, 2400 twips each. Nothing is
// emptied here, so it can also run after a load.
void SubEmpleadoBase::RevisarTipoContacto() {
    const bool jurídica = Txt[61]->Text().Texto().trimmed() == QLatin1String("1");
    Lbl[0]->setText(jurídica ? QStringLiteral("Razón social") : QStringLiteral("Nombres"));
    Lbl[1]->setText(jurídica ? QStringLiteral("Nombre comercial") : QStringLiteral("Apellidos"));
    for (int i : {27, 57}) {
        const QRect r = Txt[std::size_t(i)]->geometry();
        Txt[std::size_t(i)]->setGeometry(r.x(), r.y(), PxX(jurídica ? AnchoEmpleado(2) : AnchoEmpleado(1)), r.height());
    }
    Txt[57]->show();
    for (int i : {56, 58}) Txt[std::size_t(i)]->setVisible(!jurídica);
    Txt[57]->move(PxX(XEmpleado(jurídica ? 2 : 2)), Txt[57]->y());
}

// Shows or hides the digit without computing it. It is used after a load, where the stored number
// and digit must stay as they are; CalcularDigito is the one that rewrites them.
void SubEmpleadoBase::MostrarDígito() {
    const bool visible = CampoLista(Txt[26], 3).toInt() == 1;
    Txt[59]->setVisible(visible);
    if (LblTítulos.count(90)) LblTítulos[90]->setVisible(visible);
}

// Runs when the document, its type or the person type changes. If the type carries no digit, the
// box is emptied and hidden and the number is left as typed.
void SubEmpleadoBase::CalcularDigito() {
    if (CampoLista(Txt[26], 3).toInt() != 1) {
        Txt[59]->setVisible(false);
        if (!Txt[59]->Text().Texto().isEmpty()) Txt[59]->setText(QString());
        if (LblTítulos.count(90)) LblTítulos[90]->setVisible(false);
        return;
    }
    // The number keeps what stands before a "-": the digit is computed.
    QString número = Txt[25]->Text().Texto();
    // Typing "900123456-7" leaves "900123456" in box 25, and the digit typed after the hyphen is
    // discarded for the computed one. If setting the text signals a change, the second pass finds
    // no hyphen, so it ends there.
    if (const int guion = número.indexOf(u'-'); guion >= 0) {
        número = número.left(guion);
        Txt[25]->setText(número);
    }
    const QString dígito = DígitoDeDocumento(número);
    // Written just when it differs, so a correct digit is not set again.
    if (Txt[59]->Text().Texto() != dígito) Txt[59]->setText(dígito);
    Txt[59]->setVisible(true);
    if (LblTítulos.count(90)) LblTítulos[90]->setVisible(true);
}

// Takes the code of the department chosen in box 11 or 45 and applies it to both city boxes, since
// the two pages edit the same IdCiudad. With code 05 the filter is CodigoDepartamento='05'.
void SubEmpleadoBase::FiltrarCiudadDepartamento(int índice) {
    QString código = CampoLista(Txt[std::size_t(índice)], 2);
    // The code goes into the filter as quoted text, and a quote inside it would end that text too
    // early.
    código.remove(u'\'');
    const QString filtro = QStringLiteral("CodigoDepartamento='") + código + u'\'';
    Txt[30]->setFiltroCombo(filtro);
    Txt[12]->setFiltroCombo(filtro);
}

// Document type 8 in box 68 brings up the permit number and the two registration boxes of the
// contract. The contract's two are check boxes, so they have no separate caption to hide. The
// boxes are hidden but not emptied, and their values remain if the type changes.
void SubEmpleadoBase::MostrarDatosExtranjeros() {
    const bool extranjero = Txt[68]->Text().Texto().trimmed() == QLatin1String("8");
    Txt[72]->setVisible(extranjero);
    if (LblTítulos.count(72)) LblTítulos[72]->setVisible(extranjero);
    TxtContrato[23]->setVisible(extranjero);
    TxtContrato[24]->setVisible(extranjero);
    if (variante_ == Variante::PorHoras) {
        Txt[74]->setVisible(extranjero);
        if (LblTítulos.count(74)) LblTítulos[74]->setVisible(extranjero);
    }
}

// Joins the codes of the detail rows, in the order of their Ids: rows with 01 and 05 give "01,05"
// in box 62 or 63. The box is bound to Contactos, so the text is stored at the next save. If the
// query fails, the box keeps its text.
void SubEmpleadoBase::Resumen(int panel) {
    QStringList códigos;
    try {
        plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
            QStringLiteral("SELECT Codigo FROM %1 WHERE IdContacto = ? ORDER BY Id").arg(QString::fromUtf8(kTablaDetalleEmpleado[panel])),
            {IdContactoVálido(idContacto_).value_or(0)});
        for (; !r.Fin(); r.MoverSiguiente()) códigos << r.Campo(0).Texto();
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico);
        return;
    }
    telarin::TextBox* t = Txt[panel == 0 ? 62 : 63];
    const QString s = códigos.join(u',');
    // Setting the same text again could mark the box as changed when it is not.
    if (t->Text().Texto() != s) t->setText(s);
}

// Opens the detail frame of that index; raise() puts it over the card and the role panel, which
// share its page.
void SubEmpleadoBase::Cmd_Click(int índice) {
    if (índice < 0 || índice > 1) return;
    FrmDetalle[std::size_t(índice)]->show();
    FrmDetalle[std::size_t(índice)]->raise();
}

// ---------------------------------------------------------------- grids

void SubEmpleadoBase::Grilla_Foco(int grilla) {
    // Remembered for the main bar's add and delete buttons until the next change of step.
    grillaActiva_ = grilla;
    // A click on one of these four grids when it is empty creates its first rows, so that there is
    // something to write in. Branches and bank accounts are not created by a click.
    if ((grilla == Familiares || grilla == Personales || grilla == Estudios || grilla == Trabajos) &&
        Grillas[grilla]->CantidadRegistros() == 0)
        NuevoRegistro(grilla);
}

void SubEmpleadoBase::NuevoRegistro(int grilla) {
    const auto id = IdContactoVálido(idContacto_);
    // Without a contact there would be no owner for the row. The map is asked with count because
    // operator[] would insert a null grid for an unknown key.
    if (!id || !Grillas.count(grilla)) return;
    telarin::GridEditable* g = Grillas[grilla];
    // Taken before the insert: it tells whether a separator row is needed and gives the next
    // branch its number.
    const int filas = g->CantidadRegistros();
    try {
        auto& c = *comun::ConexiónCompartida();
        // A reference takes up to six inserts, and the transaction keeps a failure from leaving a
        // person with part of the rows.
        plataforma::EnTransacción(c, [&] {
            switch (grilla) {
            case Familiares:
            case Personales: {
                // Must agree with the TipoReferencia conditions in kGrillas.
                const int tipo = grilla == Familiares ? 0 : 1;
                const QString sql =
                    QStringLiteral("INSERT INTO EmpleadoReferencias (IdEmpleado, Item, TipoReferencia) VALUES (?, ?, ?)");
                // A row with an empty Item separates one person from the next. The first person
                // adds five rows to an empty grid; the second adds six, which makes eleven.
                if (filas > 0) c.Ejecutar(sql, {*id, QString(), tipo});
                for (const char* item : kFamilia) c.Ejecutar(sql, {*id, QString::fromUtf8(item), tipo});
                break;
            }
            case Estudios: c.Ejecutar(QStringLiteral("INSERT INTO EmpleadosEstudios (IdEmpleado) VALUES (?)"), {*id}); break;
            case Trabajos: c.Ejecutar(QStringLiteral("INSERT INTO EmpleadosTrabajos (IdEmpleado) VALUES (?)"), {*id}); break;
            case Cuentas: c.Ejecutar(QStringLiteral("INSERT INTO ContactosBancos (IdContacto) VALUES (?)"), {*id}); break;
            case Sucursales:
                // The code is the next row number padded to three digits: with no branches "00" +
                // "1" gives "001", and with eleven "00" + "12" is cut to "012".
                c.Ejecutar(QStringLiteral("INSERT INTO ContactosSucursales (IdContacto, CodigoSede) VALUES (?, ?)"),
                           {*id, (QStringLiteral("00") + QString::number(filas + 1)).right(3)});
                break;
            default: break;
            }
        });
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico);
        return;
    }
    CargarGrilla(grilla);
    // The rows come back ordered by Id, so the last one is the one just inserted.
    g->RefrescarFila(g->CantidadRegistros(), -1);
}

// ---------------------------------------------------------------- contract

plataforma::Valor ValorMostradoEmpleado(const telarin::TextBox& caja, const plataforma::Valor& valor, bool entidad) {
    // Null and a text of nothing but blanks count as empty; the number 0 does not, and is treated
    // apart for the entities.
    const bool vacío = valor.EsNulo() || (valor.tipo() == plataforma::Valor::Tipo::Texto && valor.Texto().trimmed().isEmpty());
    // An empty text is passed on in place of null or blanks when the box has a date format.
    if (vacío && telarin::EsFormatoFecha(caja.FormatoTexto())) return plataforma::Valor(QString());
    // For an entity, id 0 means that none is chosen, so the box is left blank instead of showing a
    // 0.
    if (entidad && (vacío || (valor.EsNúmero() && valor.Entero() == 0))) return plataforma::Valor(QString());
    return valor;
}

// Loads the employee's latest contract, or offers to create one. False means that there is none to
// show, because there is no contact, the user said no or the database failed; Wizar_Click then
// goes back to the former step.
bool SubEmpleadoBase::CargarContrato() {
    const auto id = IdContactoVálido(idContacto_);
    if (!id) return false;
    // Set in advance; both failing ways out below put it back to false, so the next visit to the
    // step tries again.
    contratoMostrado_ = true;
    try {
        auto& c = *comun::ConexiónCompartida();
        plataforma::Registros u =
            c.Consultar(QStringLiteral("SELECT IdContrato FROM ContratoTrabajoúltimo WHERE IdEmpleado = ?"), {*id});
        idContrato_ = u.Fin() ? QStringLiteral("0") : QString::number(u.Campo(0).Entero());
        if (!IdContactoVálido(idContrato_)) {
            if (plataforma::MsgBox(QStringLiteral("El empleado no tiene contrato ¿desea crearlo?"), plataforma::SíNo,
                                   QStringLiteral("Crear contrato")) == plataforma::Sí) {
                // The contract is inserted now, before the user saves, because the boxes need a
                // row to load from. contratoNuevo_ records it so that Salir can delete it and
                // Grabar can work out its start deduction.
                const plataforma::Valor nuevo = c.InsertarDevolviendoId(
                    QStringLiteral("INSERT INTO ContratoTrabajos (IdEmpleado, IdUsuario) VALUES (?, ?)"),
                    {*id, IdContactoVálido(comun::VariablesBaseria().IdUsuario).value_or(0)}, QStringLiteral("IdContrato"));
                idContrato_ = QString::number(nuevo.Entero());
                contratoNuevo_ = true;
            }
        }
        if (!IdContactoVálido(idContrato_)) {
            contratoMostrado_ = false;
            return false;
        }
        plataforma::Registros r = c.Consultar(QStringLiteral("SELECT * FROM ContratoTrabajos WHERE IdContrato = ?"),
                                              {idContrato_.toLongLong()});
        for (std::size_t i = 0; i < TxtContrato.size(); ++i) {
            telarin::TextBox* t = TxtContrato[i];
            if (!t) continue;
            // Boxes 8 to 12: the social-security entities, contacts.
            const bool entidad = i >= 8 && i <= 12;
            // With no row the boxes are filled as null. Otherwise each is read by its column name,
            // so the order of the columns in the table does not matter.
            t->LlenarDatos(ValorMostradoEmpleado(*t, r.Fin() ? plataforma::Valor::Nulo() : r.Campo(t->DataField()), entidad), 0);
        }
        ApuntarJornadas();
        // The loop filled box 6 before its list was narrowed to the template; it is filled again
        // with its own value under the new filter.
        TxtContrato[6]->LlenarDatos(TxtContrato[6]->Text(), 0);
        // Uses the four name boxes of the contact card. The trims keep a missing second name from
        // leaving two blanks: "Ana", "" and "Ruiz" give "Ana Ruiz".
        const QString nombre = (QStringLiteral("%1 %2").arg(Txt[27]->Text().Texto().trimmed(), Txt[56]->Text().Texto()).trimmed() +
                                u' ' + Txt[57]->Text().Texto())
                                   .trimmed() +
                               u' ' + Txt[58]->Text().Texto();
        TxtNombre->LlenarDatos(nombre, 0);
        // A contract whose IdEstado is above 0 can be seen but not edited. The flag also makes
        // Validar and Grabar pass over it.
        contratoBloqueado_ = !r.Fin() && r.Campo(QStringLiteral("IdEstado")).Entero() > 0;
        for (telarin::TextBox* t : TxtContrato)
            if (t) t->setLocked(contratoBloqueado_);
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico);
        contratoMostrado_ = false;
        return false;
    }
    return true;
}

void SubEmpleadoBase::ApuntarJornadas() {
    // The shifts of the chosen template only; the template id is a number.
    const long long plantilla = TxtContrato[5]->Text().Entero();
    // With no template chosen the id should come out as 0 rather than as missing text, which keeps
    // the condition complete.
    TxtContrato[6]->setFiltroCombo(QStringLiteral("IdPlantilla=") + QString::number(plantilla));
}

void SubEmpleadoBase::TxtContrato_CambioValor(int índice) {
    // Box 5 is the one contract box with a dependent. On a locked contract the shift must stay as
    // stored.
    if (índice != 5 || contratoBloqueado_) return;
    ApuntarJornadas();
    // A shift belongs to one template, so the previous choice is not kept after the template
    // changes.
    TxtContrato[6]->LlenarDatos(plataforma::Valor(0), 0, 1);
    TxtContrato[6]->ActivarCambios(1);
}

// ---------------------------------------------------------------- save and leave

bool SubEmpleadoBase::Validar() {
    // Shows the message, moves the focus to the box and returns false, so that a check can end
    // with "return refusar(...)".
    auto refusar = [this](const QString& texto, QWidget* foco) {
        plataforma::MsgBox(texto, plataforma::Exclamación, QStringLiteral("Contacto"));
        if (foco) foco->setFocus();
        return false;
    };
    // Both boxes edit CorreoElectronico, on the employee's page and on the card, and either may be
    // the one saved. An empty address is accepted; for the rest the test is just that it contains
    // an "@".
    for (int i : {17, 31}) {
        const QString correo = Txt[std::size_t(i)]->Text().Texto().trimmed();
        if (!correo.isEmpty() && !correo.contains(u'@'))
            return refusar(QStringLiteral("El correo electrónico no es válido: le falta la \"@\""), Txt[std::size_t(i)]);
    }
    // The two document boxes share DocNúmero, so both are checked, whichever page was used.
    for (int i : {0, 25}) {
        telarin::TextBox* t = Txt[std::size_t(i)];
        const QString número = t->Text().Texto().trimmed();
        // Four characters are the least accepted: "123" is refused and "1234" goes on to the
        // duplicate check.
        if (número.size() <= 3) return refusar(QStringLiteral("No es un documento valido intente de nuevo"), t);
        // The contact's own id is left out of the count; otherwise an unchanged number would be
        // reported as its own duplicate.
        plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
            QStringLiteral("SELECT COUNT(*) FROM Contactos WHERE DocNúmero = ? AND IdContacto <> ?"),
            {número, IdContactoVálido(idContacto_).value_or(0)});
        if (!r.Fin() && r.Campo(0).Entero() > 0)
            return refusar(QStringLiteral("Ya existe un contacto con este número de documento,\r Revise y modifique los datos "
                                          "necesarios"),
                           t);
    }
    // Applies when the chosen document type carries a check digit. Other types may have letters in
    // the number.
    if (CampoLista(Txt[26], 3).toInt() == 1 && !SóloDígitosEmpleado(Txt[25]->Text().Texto()))
        return refusar(QStringLiteral("El número del documento debe tener sólo números"), Txt[25]);
    // A contract that was not opened has empty boxes, and a locked one is not saved, so neither is
    // checked.
    if (contratoMostrado_ && !contratoBloqueado_) {
        const QString salario = TxtContrato[4]->Text().Texto().trimmed();
        // An empty salary passes, and so does a value that is already a number; a typed text must
        // be readable as an amount.
        if (!salario.isEmpty() && !TxtContrato[4]->Text().EsNúmero() && !plataforma::LeerImporteTecleado(salario))
            return refusar(QStringLiteral("El salario debe ser un número"), TxtContrato[4]);
        // Compared when both dates are present. A contract that starts and ends on the same day is
        // accepted.
        const QDate inicio = FechaDeCaja(TxtContrato[14]), fin = FechaDeCaja(TxtContrato[15]);
        if (inicio.isValid() && fin.isValid() && inicio > fin)
            return refusar(QStringLiteral("La fecha de inicio del contrato es posterior a la fecha en que termina"),
                           TxtContrato[14]);
    }
    return true;
}

namespace {
// The changed boxes of a table, each column once (a column bound to two boxes
// takes the first changed one).
void EscribirCajas(const std::vector<telarin::TextBox*>& cajas, const QString& tabla, const QString& clave, long long id) {
    // One change per column, gathered in slot order, which is the order that settles a column
    // bound to two boxes.
    std::vector<telarin::DatoGrabar> cambios;
    QStringList columnas;
    for (telarin::TextBox* t : cajas) {
        // Empty slots, boxes with no column and boxes with their initial value are passed over, so
        // the UPDATE names changed columns alone.
        if (!t || t->DataField().isEmpty() || t->CambioValorInicial() != 1) continue;
        // A column may appear once in a SET list. If boxes 0 and 25 both changed, box 0 comes
        // first in Txt and its DocNúmero is the one written.
        if (columnas.contains(t->DataField(), Qt::CaseInsensitive)) continue;
        columnas << t->DataField();
        cambios.push_back(t->DatosGrabar());
    }
    // With no columns the UPDATE would have an empty SET and be invalid.
    if (cambios.empty()) return;
    telarin::AsignacionesGrabar a = telarin::UnirDatosGrabar(cambios);
    // The id goes last because its placeholder, in the WHERE, comes after those of the SET.
    a.valores.push_back(id);
    comun::ConexiónCompartida()->Ejecutar(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(tabla, a.sql, clave), a.valores);
}
}  // namespace

// Returns true when the form may close, which includes having no contact to save. False leaves it
// open with its data, after a failed check or a database error.
bool SubEmpleadoBase::Grabar() {
    const auto id = IdContactoVálido(idContacto_);
    if (!id) return true;
    if (!Validar()) return false;
    // The grids write their pending rows before the transaction starts, so this part is not undone
    // if the rest fails.
    for (int g : {Familiares, Personales, Estudios, Trabajos}) Grillas[g]->GrabarRegistros();
    // Read before the boxes are written, for the decision on the start deduction inside the
    // transaction.
    const bool fechaCambió = contratoMostrado_ && TxtContrato[14]->CambioValorInicial() == 1;
    try {
        auto& c = *comun::ConexiónCompartida();
        plataforma::EnTransacción(c, [&] {
            EscribirCajas(Txt, QStringLiteral("Contactos"), QStringLiteral("IdContacto"), *id);
            const auto contrato = IdContactoVálido(idContrato_);
            // The id alone is not enough: the boxes must have been loaded and the contract must be
            // open to changes.
            if (contratoMostrado_ && contrato && !contratoBloqueado_) {
                EscribirCajas(TxtContrato, QStringLiteral("ContratoTrabajos"), QStringLiteral("IdContrato"), *contrato);
                // The deduction depends on the start date, so it is worked out again when the
                // contract is new or that date was touched; any other edit leaves the stored
                // novelty as it is.
                if (contratoNuevo_ || fechaCambió) {
                    // The pay-period kind and hourly switch of the chosen template;
                    // without a template there is no period to deduct from.
                    plataforma::Registros p = c.Consultar(
                        QStringLiteral("SELECT TipoNómina, SwHoras FROM NóminaPlantilla WHERE IdPlantilla = ?"),
                        {TxtContrato[5]->Text().Entero()});
                    if (!p.Fin())
                        AgregarNovedadContratoNuevo(*id, FechaDeCaja(TxtContrato[14]), *contrato, int(p.Campo(0).Entero()),
                                                    int(p.Campo(1).Entero()));
                }
            }
            // Field 3 of the configuration stands for the customer's terms and field 4 for the
            // supplier's. A role that is not active is not written, since its boxes were not
            // loaded with its data.
            if (CampoTextoEmpleado(configuración_, 3) == QLatin1String("1"))
                EscribirCambios(TxtCliente, QStringLiteral("Clientes"), QStringLiteral("IdCliente"), *id);
            if (CampoTextoEmpleado(configuración_, 4) == QLatin1String("1"))
                EscribirCambios(TxtProveedor, QStringLiteral("Proveedores"), QStringLiteral("IdProveedor"), *id);
            // Last, so that a picture the store refuses undoes the whole save.
            for (telarin::ImagenesArreglo* i : Imágenes)
                if (!i->GrabarImagenes())
                    throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::Otro,
                                                     QStringLiteral("No se pudieron grabar las imágenes del contacto"));
        });
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, QStringLiteral("Contacto"));
        return false;
    }
    // What was created in this opening now belongs to the contact for good; with the flags
    // cleared, a later Salir does not delete it.
    contactoNuevo_ = false;
    contratoNuevo_ = false;
    rolCreado_.clear();
    return true;
}

// Deletes the pictures of the series shown by this form, by contact and series name. It opens no
// transaction of its own: Salir calls it inside the one that deletes the contact.
void SubEmpleadoBase::BorrarImágenesContacto(plataforma::Conexión& c, long long id) {
    if (Imágenes.empty()) return;
    const QString T = telarin::TablaImagenes();
    // No table name means that there is no picture store, and so nothing to delete.
    if (T.isEmpty()) return;
    for (telarin::ImagenesArreglo* i : Imágenes)
        c.Ejecutar(QStringLiteral("DELETE FROM %1 WHERE IdFiltro = ? AND NombreImagen = ?").arg(T),
                   {QString::number(id), i->NombreImagen()});
}

// Leaves without saving. A contact made in this opening is deleted whole; for one that already
// existed, just the contract and the role row created here are deleted. If a deletion fails, the
// method returns before Cerrar and the form stays open.
void SubEmpleadoBase::Salir() {
    const auto id = IdContactoVálido(idContacto_);
    if (id && contactoNuevo_) {
        // The contact and the pictures stored for it in this opening go together.
        struct Fallo {};
        try {
            auto& c = *comun::ConexiónCompartida();
            plataforma::EnTransacción(c, [&] {
                BorrarImágenesContacto(c, *id);
                // Leaving the block with an exception undoes the picture deletion too, so the
                // contact does not stay behind without its pictures.
                if (!BorrarContactoCreado(idContacto_)) throw Fallo{};
            });
        } catch (const Fallo&) {
            return;  // the message is shown; the editor stays
        } catch (const plataforma::ErrorBaseDatos& e) {
            plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, QStringLiteral("Contacto"));
            return;
        }
    } else if (id && (contratoNuevo_ || !rolCreado_.isEmpty())) {
        // An existing contact: what this opening made for it goes.
        try {
            auto& c = *comun::ConexiónCompartida();
            plataforma::EnTransacción(c, [&] {
                // The novelties go before the contract because they refer to it by its id.
                if (contratoNuevo_) {
                    const long long contrato = idContrato_.toLongLong();
                    c.Ejecutar(QStringLiteral("DELETE FROM NóminaNovedades WHERE IdContrato = ?"), {contrato});
                    c.Ejecutar(QStringLiteral("DELETE FROM ContratoTrabajos WHERE IdContrato = ?"), {contrato});
                }
                // rolCreado_ is filled when the role row was inserted by this opening, so a role
                // that existed earlier is not touched.
                if (rolCreado_ == QLatin1String("Clientes"))
                    c.Ejecutar(QStringLiteral("DELETE FROM Clientes WHERE IdCliente = ?"), {*id});
                if (rolCreado_ == QLatin1String("Proveedores"))
                    c.Ejecutar(QStringLiteral("DELETE FROM Proveedores WHERE IdProveedor = ?"), {*id});
            });
        } catch (const plataforma::ErrorBaseDatos& e) {
            plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, QStringLiteral("Contacto"));
            return;
        }
    }
    contactoNuevo_ = false;
    // The opener returns this id, so "0" tells the caller that the editor was left without saving.
    idContacto_ = QStringLiteral("0");
    Cerrar();
}

// The numbers are the positions of the main bar's buttons: leave, save, delete and add. The
// shortcut keys and the openers come through here as well.
void SubEmpleadoBase::Operación(int índice) {
    switch (índice) {
    case 0: Salir(); break;
    case 1:
        if (Grabar()) {
            // Keeps the returned id in one form: an id that is not valid goes back as "0".
            if (!IdContactoVálido(idContacto_)) idContacto_ = QStringLiteral("0");
            Cerrar();
        }
        break;
    case 2:
        // count avoids the null entry that operator[] would create for a key that is not in the
        // map.
        if (Grillas.count(grillaActiva_)) Grillas[grillaActiva_]->BorrarRegistro();
        break;
    case 3:
        if (grillaActiva_ != Ninguna) NuevoRegistro(grillaActiva_);
        break;
    default: break;
    }
}

// Escape and F10 do the same as the first two buttons. True tells the key filter that the key was
// used; other keys go on to the box with the focus.
bool SubEmpleadoBase::Tecla(int tecla) {
    if (tecla == Qt::Key_Escape) Operación(0);
    else if (tecla == Qt::Key_F10) Operación(1);
    else return false;
    return true;
}

// Closing the window counts as leaving without saving. cerrada_ is read again after Salir because
// a failed deletion leaves it false, and the window must then stay open.
void SubEmpleadoBase::closeEvent(QCloseEvent* e) {
    if (!cerrada_) Salir();
    if (cerrada_) e->accept();
    else e->ignore();
}

// Replaces the dialog's own rejection, which would close it without the clean-up in Salir.
void SubEmpleadoBase::reject() {
    if (!cerrada_) Salir();
}

void SubEmpleadoBase::Cerrar() {
    // Set before done(), so that a close event or a rejection that follows does not run Salir a
    // second time.
    cerrada_ = true;
    swEmpleadoInicial_ = 0;
    done(0);
}

// ---------------------------------------------------------------- openers

namespace {
// Runs the editor from start to end and returns the contact's id, or "0" if it was left without
// saving. The template builds the exact variant asked for.
template <class Editor>
QString AbrirNuevoEmpleado(int índice) {
    Editor f;
    f.IniciarNuevo(índice);
    MostrarModal(f);
    // If the modal loop ended without passing through Cerrar, the exit is run here, so that what
    // was created and not saved is still removed.
    if (!f.Cerrada()) f.Operación(0);
    return f.IdContacto();
}
// The same cycle for an existing contact, with its id, the kind and the text that tells which
// roles it has.
template <class Editor>
QString AbrirModificarEmpleado(const QString& id, int índice, const QString& infCont) {
    Editor f;
    f.IniciarModificar(id, índice, infCont);
    MostrarModal(f);
    if (!f.Cerrada()) f.Operación(0);
    return f.IdContacto();
}
// Registers two openers per editor, one that takes the action as its first argument and one that
// creates directly.
template <class Editor>
void RegistrarEmpleado(const QString& nombre) {
    RegistrarAbridor(nombre, [](const QStringList& a) {
        // "Modificar", in upper or lower case, is followed by id, kind and roles; any other first
        // argument means a new contact with the kind in second place, so ("Nuevo", "2") opens a
        // new customer. value() gives an empty text for a missing argument, and a missing kind
        // then reads as 0.
        if (a.value(0).compare(QLatin1String("Modificar"), Qt::CaseInsensitive) == 0)
            return Editor::Modificar(a.value(1), a.value(2).toInt(), a.value(3));
        return Editor::Nuevo(a.value(1).toInt());
    });
    // Here there is no action word, so the kind is argument 0 and not 1.
    RegistrarAbridor(nombre + QStringLiteral(".Nuevo"), [](const QStringList& a) { return Editor::Nuevo(a.value(0).toInt()); });
}
}  // namespace

QString SubEmpleado::Nuevo(int índice) { return AbrirNuevoEmpleado<SubEmpleado>(índice); }
QString SubEmpleado::Modificar(const QString& id, int índice, const QString& infCont) {
    return AbrirModificarEmpleado<SubEmpleado>(id, índice, infCont);
}
QString SubEmpleadoXHoras::Nuevo(int índice) { return AbrirNuevoEmpleado<SubEmpleadoXHoras>(índice); }
QString SubEmpleadoXHoras::Modificar(const QString& id, int índice, const QString& infCont) {
    return AbrirModificarEmpleado<SubEmpleadoXHoras>(id, índice, infCont);
}

// Makes four names available to the openers' registry: each editor's own and the same name with
// ".Nuevo". It has to run before a caller asks for any of them.
void RegistrarSubEmpleado() {
    RegistrarEmpleado<SubEmpleado>(QStringLiteral("SubEmpleado"));
    RegistrarEmpleado<SubEmpleadoXHoras>(QStringLiteral("SubEmpleadoXHoras"));
}

}  // namespace baseria
