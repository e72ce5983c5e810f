/*
 * Describes the lookup, contract and payroll tables behind the contact cards with the views over
 * them, and fills their first rows. The two builders touch no database: they return plain
 * descriptions for the schema to create. The two loaders take an open connection and write rows,
 * so the tables must exist before they run. What ties the halves together is spelling: the loaders
 * and the views repeat table and column names as text, so a rename has to be made in each of them.
 * Several views also read invoices, receipts, products and serials, whose tables are not described
 * here.
 */
#include "basedatos/contactos/tablas_fichas_contactos.h"

#include "basedatos/documentos/valor_grabado.h"

namespace basedatos {

namespace {

using namespace basedatos::tipos;

// A lookup table of an id written by the program and its columns of text.
Tabla Lista(const char* nombre, std::initializer_list<DefColumna> columnas) {
    // The key is Clave, not the Id type of the other tables here, so whoever inserts a row
    // supplies its number; that lets the loaders below use fixed ids. Lista("LST_Bancos",
    // {{"NombreBanco", Texto}}) gives a table with Id and NombreBanco and no index of its own.
    Tabla t(QString::fromUtf8(nombre), {{"Id", Clave}});
    // Columns are appended after Id in the order given, each converted from its short definition
    // to the form a Tabla stores.
    for (const DefColumna& c : columnas) t.columnas.push_back(ColumnaDefinida(c));
    return t;
}

}  // namespace

// Each full entry is a name, its columns and, where present, its indexes. The true on
// ContactoComplemento's index makes it unique, which is what holds a contact to one row; the other
// indexes only speed up lookups and admit several rows per key. So the rule of one novelty 23 per
// contract rests on the code that writes NóminaNovedades, not on its index.
std::vector<Tabla> TablasFichasContactos() {
    return {
        // The document of the holder of the contact's bank account (one row at most).
        {QStringLiteral("ContactoComplemento"), {{"Id", Id}, {"IdContacto", Entero}, {"Documento", Texto}},
         {{{"IdContacto"}, true}}},
        {QStringLiteral("Contacto_DetalleTributario"),
         {{"Id", Id}, {"IdContacto", Entero}, {"IdTributo", Entero}, {"Codigo", Texto}, {"Numero", Decimal}},
         {{{"IdContacto"}}}},
        {QStringLiteral("Contacto_Responsabilidades"),
         {{"Id", Id},
          {"IdContacto", Entero},
          {"IdResponsabilidadFiscal", Entero},
          {"SwResponsableIVA", Sw},
          {"Codigo", Texto},
          {"Numero", Decimal}},
         {{{"IdContacto"}}}},
        // SwEmpresa: the type belongs to a firm; SwDigito 1: the number carries a check digit.
        Lista("ConfTipoDocumento", {{"TipoDocumento", Texto}, {"SwEmpresa", Sw}, {"SwDigito", Sw}, {"Codigo", Texto}}),
        Lista("ConfTipoRegimen", {{"TipoRegimen", Texto}}),
        Lista("ConfDepartamentos", {{"Departamento", Texto}, {"Codigo", Texto}}),
        Lista("Conf_Ciudades", {{"Municipio", Texto}, {"CodigoDepartamento", Texto}, {"Codigo", Texto}}),
        Lista("LST_Bancos", {{"NombreBanco", Texto}}),
        Lista("LST_BancosTipoCuentas", {{"TipoCuenta", Texto}}),
        Lista("ConfActividadesComerciales", {{"Codigo", Texto}, {"Descripcion", Texto}}),
        Lista("Conf_TipoPersona", {{"TipoPersona", Texto}}),
        Lista("Conf_Idiomas", {{"Idioma", Texto}, {"Codigo", Texto}}),
        Lista("Conf_Paises", {{"Pais", Texto}, {"Codigo", Texto}}),
        Lista("ClientesListaPrecio", {{"NombreLista", Texto}, {"PorcentajeDescuento", Decimal}}),
        Lista("MonedasCambio", {{"Moneda", Texto}, {"Codigo", Texto}, {"ValorCambio", Decimal}, {"TasaCambio", Decimal, "1"}, {"Simbolo", Texto}}),
        Lista("Conf_DetalleTributario", {{"Descripcion", Texto}, {"Codigo", Texto}}),
        Lista("Conf_Responsabilidades", {{"Nombre", Texto}, {"Codigo", Texto}}),
        Lista("ProductosCuentaAux", {{"CuentaAux", Texto}}),
        // Employment contracts: IdEstado 0 is an active contract, above 0 a
        // closed one (shown read-only). The social-security entities are contacts
        // (or administrators of AdministradorasProteccionSocial on the hourly card).
        {QStringLiteral("ContratoTrabajos"),
         {{"IdContrato", Id},
          {"IdEmpleado", Entero},
          {"IdUsuario", Entero},
          {"IdEstado", Entero},
          {"FechaContrato", Fecha},
          {"IdEmpresa", Entero},
          {"SalarioBase", Dinero},
          {"TipoContrato", Entero},
          {"IdCargo", Entero},
          {"IdDepartamento", Entero},
          {"FechaInicio", Fecha},
          {"Fecha_Termina_Contrato", Fecha},
          {"IdPlantilla", Entero},
          {"IdRotación", Entero},
          {"SwRutect", Sw},
          {"SwMigracion", Sw},
          {"Observación", Texto},
          {"IdSalud", Entero},
          {"FechaSalud", Fecha},
          {"IdPension", Entero},
          {"FechaPensión", Fecha},
          {"IdRiesgos", Entero},
          {"FechaRiesgos", Fecha},
          {"IdCajaCompensacion", Entero},
          {"FechaCajaCompensacion", Fecha},
          {"IdFondoCesantias", Entero},
          {"IdRiegoARL", Entero},
          {"Placa", Texto},
          {"CentroCostos", Texto},
          {"RiesgosProfesionales", Texto},
          {"Salud", Texto}},
         {{{"IdEmpleado"}}}},
        // Payroll templates: TipoNómina is the pay-period kind (1 weekly, 2 ten
        // days, 3 fortnightly, 5 monthly, ...); SwHoras 1 pays by the hour. Each
        // template has its shifts, in rotation order.
        {QStringLiteral("NóminaPlantilla"),
         {{"IdPlantilla", Id}, {"Nombre", Texto}, {"TipoNómina", Entero}, {"SwHoras", Sw}}},
        {QStringLiteral("NóminaPlantillaHorarios"),
         {{"Id", Id}, {"IdPlantilla", Entero}, {"SWOrdenRotación", Entero}, {"Jornada", Texto}},
         {{{"IdPlantilla"}}}},
        // Payroll novelties of an employee's contract. IdNovedad 23: days not paid
        // because the contract started inside the pay period, one per contract
        // (IdContratoLiquidaciónInicio).
        {QStringLiteral("NóminaNovedades"),
         {{"Id", Id},
          {"IdEmpleado", Entero},
          {"IdContrato", Entero},
          {"IdContratoLiquidaciónInicio", Entero},
          {"IdNovedad", Entero},
          {"SwDescontarDía", Sw},
          {"DíasDescontados", Decimal},
          {"Descripción", Texto},
          {"Cantidad", Decimal},
          {"Fecha", Fecha}},
         {{{"IdContratoLiquidaciónInicio", "IdNovedad"}}, {{"IdEmpleado"}}}},
        Lista("ConfTiposContrato", {{"TipoContrato", Texto}}),
        Lista("ContratosCargosEmpleos", {{"Cargo", Texto}}),
        Lista("ContratosDepartamento", {{"Departamento", Texto}}),
        Lista("ConfRiegos_ARL", {{"ARL", Texto}}),
        // Social-security administrators by subsystem (EPS, AFP, ARL, CCF).
        Lista("AdministradorasProteccionSocial", {{"Administradora", Texto}, {"SubSistema", Texto}}),
    };
}

// Each view is a name, its SELECT and a list of some of its output columns, so renaming an alias
// means changing both places. The payments template gives one row per receipt line: an invoice of
// 50,000 settled by lines of 30,000 and 20,000 appears twice, each time with TotalFactura 50,000,
// so only Pagos may be added up across rows. Invoices without a receipt line don't appear, and a
// null SwAnulado or SwBorrador counts as 0.
std::vector<Vista> VistasFichasContactos() {
    // An invoice with each line (table %1) of its receipts.
    const QString pagosDía = QStringLiteral(
        "SELECT f.IdFactura, f.CódigoFactura, f.FechaFactura, f.IdCierre, f.TotalFactura + f.ValorPropina AS TotalFactura, "
        "d.Valor AS Pagos, r.CódigoRecibo, CAST(r.IdCuenta AS TEXT) AS Cuenta FROM Facturas f JOIN %1 d ON "
        "d.IdFactura = f.IdFactura JOIN RecibosCaja r ON r.IdPago = d.IdPago WHERE f.IdFactura > 0 AND "
        "COALESCE(r.SwAnulado, 0) = 0 AND COALESCE(r.SwBorrador, 0) = 0");
    // In InfVentasDíaPagos the first half takes the live lines of receipts with no saved copy and
    // the second the saved lines of the rest; dropping the SinValorGrabado condition would count a
    // receipt under edit twice. The condition is added with AND, so the template must end inside
    // its WHERE. UNION ALL is needed because two identical payments are both real.
    // ContratoTrabajoúltimo takes the highest IdContrato, whatever the dates say.
    // ProductosSubCategoría cuts the id as text: 143501 gives groups 14 and 35, while 3 gives 3
    // and an empty second group.
    return {
        {QStringLiteral("Conf_Ciudades_Consulta"),
         QStringLiteral("SELECT Id, Municipio, CodigoDepartamento, Codigo FROM Conf_Ciudades"),
         {QStringLiteral("Municipio"), QStringLiteral("CodigoDepartamento")}},
        {QStringLiteral("ConfActividadesComercialesConsulta"),
         QStringLiteral("SELECT Id, TRIM(COALESCE(Codigo, '') || ' ' || COALESCE(Descripcion, '')) AS CodigoDecripcion, "
                        "Codigo, Descripcion FROM ConfActividadesComerciales"),
         {QStringLiteral("CodigoDecripcion"), QStringLiteral("Descripcion")}},
        {QStringLiteral("Conf_DetalleTributarioConsulta"),
         QStringLiteral("SELECT Id, Descripcion, Codigo FROM Conf_DetalleTributario"), {QStringLiteral("Descripcion")}},
        {QStringLiteral("Conf_ResponsabilidadesConsulta"),
         QStringLiteral("SELECT Id, Nombre, Codigo FROM Conf_Responsabilidades"), {QStringLiteral("Nombre")}},
        // Each employee's latest contract.
        {QStringLiteral("ContratoTrabajoúltimo"),
         QStringLiteral("SELECT IdEmpleado, MAX(IdContrato) AS IdContrato FROM ContratoTrabajos GROUP BY IdEmpleado"),
         {QStringLiteral("IdEmpleado"), QStringLiteral("IdContrato")}},
        {QStringLiteral("ContratosConsulta"),
         QStringLiteral("SELECT IdContrato, IdEmpleado, IdEstado, FechaInicio, RiesgosProfesionales, Salud "
                        "FROM ContratoTrabajos"),
         {QStringLiteral("IdContrato"), QStringLiteral("IdEmpleado")}},
        // The product sub-categories with the groups of their code (two digits
        // of class, two of category), as the product card filters them.
        {QStringLiteral("ProductosSubCategoría"),
         QStringLiteral("SELECT IdSubCategoría, SubCategoría, SUBSTR(CAST(IdSubCategoría AS TEXT), 1, 2) AS Grupo01, "
                        "SUBSTR(CAST(IdSubCategoría AS TEXT), 3, 2) AS Grupo02, IdCategoria "
                        "FROM ConfproductosSubCategorías"),
         {QStringLiteral("IdSubCategoría"), QStringLiteral("SubCategoría"), QStringLiteral("Grupo01"),
          QStringLiteral("Grupo02")}},
        // The brands already given to products.
        {QStringLiteral("ProductosMarcas"),
         QStringLiteral("SELECT DISTINCT Marca FROM Productos WHERE Marca IS NOT NULL AND Marca <> ''"),
         {QStringLiteral("Marca")}},
        // Invoices of the day with what their cash receipts settled; the total is
        // what the guest was charged (the net with the tip), as the header keeps it.
        // Each receipt counts as its last save left it: one an opening edits
        // (valor_grabado.h) by its saved lines, never by what is typed in it.
        {QStringLiteral("InfVentasDíaPagos"),
         QString(pagosDía).arg(QStringLiteral("Reciboscajadetalle")) + QStringLiteral(" AND ") +
             SinValorGrabado(QStringLiteral("RecibosCaja"), QStringLiteral("d.IdPago")) + QStringLiteral(" UNION ALL ") +
             QString(pagosDía).arg(QStringLiteral("RecibosDetalleGrabado")),
         {QStringLiteral("CódigoFactura"), QStringLiteral("TotalFactura"), QStringLiteral("Pagos"),
          QStringLiteral("CódigoRecibo"), QStringLiteral("Cuenta")}},
        // Where a serial went: sales now, other movements as their tables arrive.
        {QStringLiteral("serialesHistorial"),
         QStringLiteral("SELECT s.Serial, s.IdProducto, 'Salida' AS TipoOperacion, 'Venta' AS Tabla, "
                        "f.CódigoFactura AS DocumentoNúmero, f.FechaFactura AS Fecha, COALESCE(b.NombreSalon, '') AS Bodega, "
                        "COALESCE(c.NombreCompleto, '') AS ClienteTransacción "
                        "FROM ProductosSeriales s JOIN FacturasDetalles d ON d.Número = s.IdFacturaDetalle "
                        "JOIN Facturas f ON f.IdFactura = d.IdFactura LEFT JOIN Contactos c ON c.IdContacto = f.IdCliente "
                        "LEFT JOIN PuntoVentaSalones b ON b.Id = s.IdBodega "
                        "WHERE s.IdFacturaDetalle > 0"),
         {QStringLiteral("Serial"), QStringLiteral("IdProducto"), QStringLiteral("TipoOperacion"), QStringLiteral("Tabla"),
          QStringLiteral("DocumentoNúmero"), QStringLiteral("Fecha"), QStringLiteral("Bodega"),
          QStringLiteral("ClienteTransacción")}},
    };
}

// Checks and inserts row by row, with no transaction of its own. A row whose Id is already there
// is skipped whole, so names changed by the user survive another run; for the same reason, a text
// corrected in the list below doesn't reach a database that already holds that row, and a row
// deleted there comes back.
void CargarListasContactos(plataforma::Conexión& c) {
    // One row to insert. The values follow the order of the column list, and Id must come first in
    // both, because the loop takes the first value as the key to look for.
    struct Fila {
        const char* tabla;
        const char* columnas;
        std::vector<plataforma::Valor> valores;
    };
    // Ids and codes are separate things even where they look alike: document type 13 has code 13,
    // but type 8 has code 48. Codes stay text to keep their leading zeros: city 5001 has code
    // 05001. A city points to its department by code ("05"), not by the department's Id (5). Zero
    // is a valid id, as the first price list shows.
    const std::vector<Fila> filas = {
        {"ConfTipoDocumento", "Id, TipoDocumento, SwEmpresa, SwDigito, Codigo", {13, "Cédula de ciudadanía", 0, 0, "13"}},
        {"ConfTipoDocumento", "Id, TipoDocumento, SwEmpresa, SwDigito, Codigo", {31, "NIT", 1, 1, "31"}},
        {"ConfTipoDocumento", "Id, TipoDocumento, SwEmpresa, SwDigito, Codigo", {22, "Cédula de extranjería", 0, 0, "22"}},
        {"ConfTipoDocumento", "Id, TipoDocumento, SwEmpresa, SwDigito, Codigo", {41, "Pasaporte", 0, 0, "41"}},
        {"ConfTipoDocumento", "Id, TipoDocumento, SwEmpresa, SwDigito, Codigo", {8, "Permiso por protección temporal", 0, 0, "48"}},
        {"Conf_TipoPersona", "Id, TipoPersona", {1, "Persona jurídica"}},
        {"Conf_TipoPersona", "Id, TipoPersona", {2, "Persona natural"}},
        {"ConfTipoRegimen", "Id, TipoRegimen", {1, "Responsable de IVA"}},
        {"ConfTipoRegimen", "Id, TipoRegimen", {2, "No responsable de IVA"}},
        {"ConfDepartamentos", "Id, Departamento, Codigo", {5, "Antioquia", "05"}},
        {"ConfDepartamentos", "Id, Departamento, Codigo", {11, "Bogotá D.C.", "11"}},
        {"ConfDepartamentos", "Id, Departamento, Codigo", {76, "Valle del Cauca", "76"}},
        {"Conf_Ciudades", "Id, Municipio, CodigoDepartamento, Codigo", {5001, "Medellín", "05", "05001"}},
        {"Conf_Ciudades", "Id, Municipio, CodigoDepartamento, Codigo", {5088, "Bello", "05", "05088"}},
        {"Conf_Ciudades", "Id, Municipio, CodigoDepartamento, Codigo", {11001, "Bogotá D.C.", "11", "11001"}},
        {"Conf_Ciudades", "Id, Municipio, CodigoDepartamento, Codigo", {76001, "Cali", "76", "76001"}},
        {"Conf_Idiomas", "Id, Idioma, Codigo", {1, "Español", "es"}},
        {"Conf_Paises", "Id, Pais, Codigo", {169, "Colombia", "CO"}},
        {"LST_Bancos", "Id, NombreBanco", {1, "Banco de Bogotá"}},
        {"LST_Bancos", "Id, NombreBanco", {7, "Bancolombia"}},
        {"LST_BancosTipoCuentas", "Id, TipoCuenta", {1, "Ahorros"}},
        {"LST_BancosTipoCuentas", "Id, TipoCuenta", {2, "Corriente"}},
        {"ClientesListaPrecio", "Id, NombreLista", {0, "General"}},
        {"ClientesListaPrecio", "Id, NombreLista", {1, "Mayoristas"}},
        {"MonedasCambio", "Id, Moneda, Codigo, ValorCambio", {1, "Peso colombiano", "COP", 1}},
        {"Conf_DetalleTributario", "Id, Descripcion, Codigo", {1, "IVA", "01"}},
        {"Conf_DetalleTributario", "Id, Descripcion, Codigo", {2, "INC", "04"}},
        {"Conf_DetalleTributario", "Id, Descripcion, Codigo", {3, "No aplica", "ZZ"}},
        {"Conf_Responsabilidades", "Id, Nombre, Codigo", {1, "Gran contribuyente", "O-13"}},
        {"Conf_Responsabilidades", "Id, Nombre, Codigo", {2, "Autorretenedor", "O-15"}},
        {"Conf_Responsabilidades", "Id, Nombre, Codigo", {3, "Régimen simple de tributación", "O-47"}},
        {"Conf_Responsabilidades", "Id, Nombre, Codigo", {4, "No responsable", "R-99-PN"}},
        {"ConfActividadesComerciales", "Id, Codigo, Descripcion", {5611, "5611", "Expendio a la mesa de comidas preparadas"}},
        {"ConfActividadesComerciales", "Id, Codigo, Descripcion", {4711, "4711", "Comercio al por menor en supermercados"}},
        {"ConfTiposContrato", "Id, TipoContrato", {1, "Término indefinido"}},
        {"ConfTiposContrato", "Id, TipoContrato", {2, "Término fijo"}},
        {"ConfTiposContrato", "Id, TipoContrato", {3, "Obra o labor"}},
        {"ContratosCargosEmpleos", "Id, Cargo", {1, "Mesero"}},
        {"ContratosCargosEmpleos", "Id, Cargo", {2, "Cocinero"}},
        {"ContratosCargosEmpleos", "Id, Cargo", {3, "Cajero"}},
        {"ContratosDepartamento", "Id, Departamento", {1, "Salón"}},
        {"ContratosDepartamento", "Id, Departamento", {2, "Cocina"}},
        {"ConfRiegos_ARL", "Id, ARL", {1, "Riesgo I"}},
        {"ConfRiegos_ARL", "Id, ARL", {2, "Riesgo II"}},
        {"AdministradorasProteccionSocial", "Id, Administradora, SubSistema", {1, "EPS Sanitas", "EPS"}},
        {"AdministradorasProteccionSocial", "Id, Administradora, SubSistema", {2, "Protección", "AFP"}},
        {"AdministradorasProteccionSocial", "Id, Administradora, SubSistema", {3, "ARL Sura", "ARL"}},
        {"AdministradorasProteccionSocial", "Id, Administradora, SubSistema", {4, "Comfama", "CCF"}},
        {"ProductosCuentaAux", "Id, CuentaAux", {1, "Cocina"}},
        {"ProductosCuentaAux", "Id, CuentaAux", {2, "Bar"}},
    };
    for (const Fila& f : filas) {
        const QString tabla = QString::fromUtf8(f.tabla);
        // Fin() is false when the query found a row, meaning the id is taken. A table name can't
        // be a bound parameter, so it is put into the text; it comes only from the literals above,
        // while the values are bound.
        if (!c.Consultar(QStringLiteral("SELECT 1 FROM %1 WHERE Id = ?").arg(tabla), {f.valores.front()}).Fin()) continue;
        QStringList marcas;
        // One marker per value, so five values give ?,?,?,?,? and the column list must name
        // exactly five columns.
        for (std::size_t i = 0; i < f.valores.size(); ++i) marcas << QStringLiteral("?");
        c.Ejecutar(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabla, QString::fromUtf8(f.columnas), marcas.join(u',')),
                   plataforma::Valores(f.valores.begin(), f.valores.end()));
    }
}

// Unlike the lists, the rows below are inserted without looking first, so this is meant to run
// once per database. CargarDatosDemo calls it inside its transaction, after finding no company,
// and moves the numbering of Contactos past ids 13 and 14 afterwards.
void CargarDemoFichasContactos(plataforma::Conexión& c) {
    CargarListasContactos(c);
    // The fixed values are user 1, which the caller has already created, and document type 13,
    // which the lists just loaded. The given name goes into Empresa, as for the demo's other
    // staff. NombreCompleto isn't written here: the triggers on Contactos make it from the parts.
    const QString empleado = QStringLiteral(
        "INSERT INTO Contactos (IdContacto, IdUsuario, DocNúmero, IdTipoDocumento, Empresa, PrimerApellido, Teléfono1, "
        "SWEmpleado, SwDelivery) VALUES (?, 1, ?, 13, ?, ?, ?, 1, 1)");
    c.Ejecutar(empleado, {13, "1020304050", "Andrés", "Mora", "312 555 0103"});
    c.Ejecutar(empleado, {14, "1030405060", "Camila", "Rojas", "313 555 0104"});
    // Payroll templates with their shifts.
    const QString plantilla = QStringLiteral(
        "INSERT INTO NóminaPlantilla (IdPlantilla, Nombre, TipoNómina, SwHoras) VALUES (?, ?, ?, ?)");
    // The template ids are written out because the shifts below refer to them. The last two values
    // are TipoNómina and SwHoras: this one is fortnightly and not by the hour, the third is
    // fortnightly and hourly.
    c.Ejecutar(plantilla, {1, "Quincenal salón", 3, 0});
    c.Ejecutar(plantilla, {2, "Semanal cocina", 1, 0});
    c.Ejecutar(plantilla, {3, "Por horas eventos", 3, 1});
    const QString jornada =
        QStringLiteral("INSERT INTO NóminaPlantillaHorarios (IdPlantilla, SWOrdenRotación, Jornada) VALUES (?, ?, ?)");
    // Values are template, place in the rotation and shift text. Template 1 alternates between two
    // shifts; the other two have a single one, at place 1.
    c.Ejecutar(jornada, {1, 1, "Mañana 6:00 a 14:00"});
    c.Ejecutar(jornada, {1, 2, "Tarde 14:00 a 22:00"});
    c.Ejecutar(jornada, {2, 1, "Cocina 8:00 a 17:00"});
    c.Ejecutar(jornada, {3, 1, "Evento nocturno"});
    // The sub-categories of goods that the quick product card offers.
    const QString subcategoría = QStringLiteral(
        "INSERT INTO ConfproductosSubCategorías (IdSubCategoría, SubCategoría, IdCategoria) VALUES (?, ?, 1435)");
    // The statement fixes category 1435, so an id added here should start with those four digits:
    // ProductosSubCategoría derives its groups from the id, not from IdCategoria.
    c.Ejecutar(subcategoría, {143501, "MERCANCÍA NO FABRICADA"});
    c.Ejecutar(subcategoría, {143502, "REPUESTOS Y ACCESORIOS"});
}

}  // namespace basedatos
