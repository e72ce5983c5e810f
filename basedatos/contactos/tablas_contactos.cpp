#include "basedatos/contactos/tablas_contactos.h"

namespace basedatos {

namespace {

using namespace basedatos::tipos;

// The name a contact is listed by: given names then surnames (a firm keeps its
// business name in Empresa), single blanks; `fila` prefixes the columns ("NEW."
// in a trigger, "" on the table itself).
// Every run of blanks (an empty part, a part typed with blanks around it)
// becomes one: each pass halves a run, four passes mend runs of up to 16.
QString ExpresiónNombre(const QString& fila) {
    return QStringLiteral("TRIM(REPLACE(REPLACE(REPLACE(REPLACE(COALESCE(%1Empresa, '') || ' ' || COALESCE(%1Nombres, '') "
                          "|| ' ' || COALESCE(%1PrimerApellido, '') || ' ' || COALESCE(%1SegundoApellido, ''), "
                          "'  ', ' '), '  ', ' '), '  ', ' '), '  ', ' '))")
        .arg(fila);
}

// The listed name as the views give it: the stored name itself, so that a
// look-up ordered by it reads the name index in order.
const QString kNombre = QStringLiteral("c.NombreCompleto");

// The columns the stored name is made of, and the stored name itself (a write
// to it directly is put right again).
const QString kPartesNombre = QStringLiteral("Empresa, Nombres, PrimerApellido, SegundoApellido, NombreCompleto");

}  // namespace

std::vector<Tabla> TablasContactos() {
    return {
        // One person or firm. Empresa holds a person's first given name or a
        // firm's business name, Nombres the second given name, PrimerApellido the
        // first surname or a firm's trade name.
        {QStringLiteral("Contactos"),
         {
             {"IdContacto", Id},
             {"IdUsuario", Entero},
             {"DocNúmero", Texto},
             {"IdTipoDocumento", Entero},
             {"DigitoVerificacion", Texto},
             {"LugarDocumento", Texto},
             {"FechaExpedicion", Fecha},
             {"PermisoTrabajoN", Texto},
             {"IdTipoPersona", Entero},
             {"IdTipoRegimen", Entero},
             {"Empresa", Texto},
             {"Nombres", Texto},
             {"PrimerApellido", Texto},
             {"SegundoApellido", Texto},
             {"NombreContacto", Texto},
             {"CargoContacto", Texto},
             {"Dirección", Texto},
             {"Barrio", Texto},
             {"Zona", Texto},
             {"CodigoPostal", Texto},
             {"IdPais", Entero},
             {"IdDepartamento", Entero},
             {"IdCiudad", Entero},
             {"Ciudad", Texto},
             {"Teléfono1", Texto},
             {"Teléfono2", Texto},
             {"Teléfono3", Texto},
             {"Ext1", Texto},
             {"Ext2", Texto},
             {"Ext3", Texto},
             {"CorreoElectronico", Texto},
             {"paginaWeb", Texto},
             {"IdBancoCuenta", Entero},
             {"IdTipoCuenta", Entero},
             {"CuentaNúmero", Texto},
             {"NombreCuenta", Texto},
             {"IdActividadEconomica", Entero},
             {"DetallesTributarios", Texto},
             {"DetallesResponsabilidades", Texto},
             {"MatriculaMercantil", Texto},
             {"IdIdioma", Entero},
             {"SwReportar", Sw},
             {"PUC_Cliente", Texto},
             {"PUC_Proveedor", Texto},
             {"SwAseguradora", Sw},
             // Personal data of employees.
             {"EstadoCivil", Texto},
             {"TipoSangre", Texto},
             {"Sexo", Texto},
             {"FechaNacimiento", Fecha},
             {"LugarNacimiento", Texto},
             {"NivelAcademico", Texto},
             {"SWEmpleado", Sw},
             {"SWAsesor", Sw},
             {"SwMécanico", Sw},
             {"SwConductor", Sw},
             {"SwDelivery", Sw},
             {"ComisionVenta", Decimal},
             {"Referencia", Texto},
             {"CodigoEmpleado", Texto},
             {"PerfilLaboral", Texto},
             {"ObservaciónEmpleado", Texto},
             {"VigenciaPase", Fecha},
             {"FechaVencePermiso", Fecha},
             // Health insurance and a reference person (the person card).
             {"ARL", Texto},
             {"EPS", Texto},
             {"Referencia1", Texto},
             {"TeléfonoR1", Texto},
             {"RelaciónR1", Texto},
             // The listed name, kept by the engine from the name parts on every
             // insert and update (GuionesContactos). The views and the name
             // look-ups read it; its index gives them in name order, and holds the
             // address and telephone that the customer lists show next to the name,
             // so that a list filtered by a part of the name reads the index alone.
             // Exact text, as the name the views worked out of the parts was:
             // sorted and compared as written, and sorted fast on PostgreSQL
             // (citext lower-cases both sides of every comparison).
             {"NombreCompleto", TextoExacto},
         },
         {{{"DocNúmero"}}, {{"NombreCompleto", "Dirección", "Teléfono1"}}}},
        // The customer role of a contact (IdCliente = IdContacto).
        {QStringLiteral("Clientes"),
         {
             {"IdCliente", Clave},
             {"IdUsuario", Entero},
             {"NombreContacto", Texto},
             {"ValorCupo", Dinero},
             {"DíasFactura", Entero},
             {"AplicaRetención", Sw},
             {"IdRetención", Entero},
             {"IdReteICA", Entero},
             {"IdVendedor", Entero},
             {"ListaPrecio", Entero},
             {"IdMoneda", Entero},
             {"Descuento", Decimal},
             {"SWCree", Sw},
             {"IdEstablecimiento", Texto},
             {"NombreComercial", Texto},
             {"prefijoFacturacion", Texto},
         }},
        // The supplier role of a contact (IdProveedor = IdContacto).
        {QStringLiteral("Proveedores"),
         {
             {"IdProveedor", Clave},
             {"IdUsuario", Entero},
             {"ValorCupo", Dinero},
             {"DíasFactura", Entero},
             {"FacturaIva", Sw},
             {"FacturaIVAIncluido", Sw},
             {"AplicaRetención", Sw},
             {"IdRetención", Entero},
             {"IdReteICA", Entero},
         }},
        // An employee's references: blocks of labelled rows (Item) with what was
        // typed for each (Descripción); TipoReferencia 0 family, 1 personal.
        {QStringLiteral("EmpleadoReferencias"),
         {{"Id", Id}, {"IdEmpleado", Entero}, {"Item", Texto}, {"Descripción", Texto}, {"TipoReferencia", Sw}},
         {{{"IdEmpleado"}}}},
        // An employee's studies and previous jobs.
        {QStringLiteral("EmpleadosEstudios"),
         {{"Id", Id}, {"IdEmpleado", Entero}, {"Clasificación", Texto}, {"TítuloInstitución", Texto}},
         {{{"IdEmpleado"}}}},
        {QStringLiteral("EmpleadosTrabajos"),
         {{"Id", Id}, {"IdEmpleado", Entero}, {"Cargo", Texto}, {"Empresa", Texto}},
         {{{"IdEmpleado"}}}},
        // A customer's branches: one city per row, numbered "001", "002", ...
        {QStringLiteral("ContactosSucursales"),
         {{"Id", Id}, {"IdContacto", Entero}, {"IdCiudad", Entero}, {"CodigoSede", Texto}},
         {{{"IdContacto"}}}},
        // A supplier's bank accounts.
        {QStringLiteral("ContactosBancos"),
         {{"Id", Id}, {"IdContacto", Entero}, {"NombreCuenta", Texto}, {"Descripcion", Texto}, {"CuentaNumero", Texto}},
         {{{"IdContacto"}}}},
    };
}

std::vector<Vista> VistasContactos() {
    return {
        {QStringLiteral("ContactosConsulta"),
         QStringLiteral("SELECT c.IdContacto, %1 AS Nombre, TRIM(COALESCE(c.DocNúmero, '') || ' ' || %1) AS Nit_Nombre, "
                        "c.DocNúmero, c.Teléfono1, c.Dirección, c.Ciudad, c.SWEmpleado, c.SwMécanico, c.SwDelivery, c.SWAsesor, "
                        "c.IdTipoDocumento, c.CorreoElectronico FROM Contactos c")
             .arg(kNombre),
         {QStringLiteral("Nombre"), QStringLiteral("Nit_Nombre")}},
        {QStringLiteral("ClientesConsulta"),
         QStringLiteral("SELECT k.IdCliente, %1 AS Empresa, %1 AS Nombre, c.DocNúmero, c.DigitoVerificacion, "
                        "c.IdTipoDocumento, c.MatriculaMercantil, c.Dirección, c.Teléfono1, c.Teléfono2, c.Ciudad, "
                        "c.CorreoElectronico, CASE WHEN c.SwReportar = 1 THEN 'SI' ELSE 'NO' END AS Notificar, "
                        "c.PUC_Cliente, k.ValorCupo, k.DíasFactura, k.AplicaRetención, k.IdRetención, k.IdVendedor, "
                        "k.ListaPrecio, k.IdMoneda, k.Descuento, k.SWCree, k.IdEstablecimiento, k.NombreComercial, "
                        "k.prefijoFacturacion, c.IdTipoPersona, c.Nombres AS SegundoNombre, "
                        "TRIM(COALESCE(c.PrimerApellido, '') || ' ' || COALESCE(c.SegundoApellido, '')) AS Apellidos, "
                        "(SELECT a.Codigo FROM ConfActividadesComerciales a WHERE a.Id = c.IdActividadEconomica) "
                        "AS ActividadEconomica, c.NombreContacto, '' AS Nota, c.Teléfono2 AS telefax, '' AS Cont_1, "
                        "'' AS Cont_2, '' AS Cont_3, '' AS Cont_4 "
                        "FROM Clientes k JOIN Contactos c ON c.IdContacto = k.IdCliente")
             .arg(kNombre),
         {QStringLiteral("Nombre"), QStringLiteral("Notificar"), QStringLiteral("SegundoNombre"), QStringLiteral("Apellidos"),
          QStringLiteral("ActividadEconomica"), QStringLiteral("Nota"), QStringLiteral("telefax"), QStringLiteral("Cont_1"),
          QStringLiteral("Cont_2"), QStringLiteral("Cont_3"), QStringLiteral("Cont_4")}},
        {QStringLiteral("ProveedoresConsulta"),
         QStringLiteral("SELECT p.IdProveedor, %1 AS Empresa, %1 AS Nombre, c.DocNúmero, c.Dirección, c.Teléfono1, "
                        "c.Ciudad, c.NombreContacto, c.PUC_Proveedor, c.SwAseguradora, p.DíasFactura, p.FacturaIva, "
                        "p.FacturaIVAIncluido, p.AplicaRetención, p.IdRetención, p.IdReteICA "
                        "FROM Proveedores p JOIN Contactos c ON c.IdContacto = p.IdProveedor")
             .arg(kNombre),
         {QStringLiteral("Nombre")}},
        // The departments with their code, as the electronic card lists them.
        {QStringLiteral("Conf_DepartamentosConsulta"),
         QStringLiteral("SELECT Id, TRIM(COALESCE(Codigo, '') || ' ' || COALESCE(Departamento, '')) AS DepartamentoCodigo, "
                        "Codigo FROM ConfDepartamentos"),
         {QStringLiteral("DepartamentoCodigo")}},
        // The cities with their department, as the branches grid lists them.
        {QStringLiteral("Conf_CiudadesDepartamentos"),
         QStringLiteral("SELECT m.Id, TRIM(COALESCE(m.Municipio, '') || ' - ' || COALESCE(d.Departamento, '')) AS Nombre "
                        "FROM Conf_Ciudades m LEFT JOIN ConfDepartamentos d ON d.Codigo = m.CodigoDepartamento"),
         {QStringLiteral("Nombre")}},
        {QStringLiteral("Empleados"),
         QStringLiteral("SELECT c.IdContacto AS IdEmpleado, %1 AS NombreEmpleado, c.DocNúmero, c.Teléfono1, "
                        "c.SwDelivery, c.SWAsesor, c.SwMécanico, c.SwConductor FROM Contactos c WHERE c.SWEmpleado = 1")
             .arg(kNombre),
         {QStringLiteral("IdEmpleado"), QStringLiteral("NombreEmpleado")}},
    };
}

namespace {
// A login names one account: no two accounts share it, whatever its case (the
// column compares without case on both engines). A database from before the
// rule may hold a login twice: the later accounts get their id appended
// ("Mesero_12"), so the index can be made and every account stays reachable.
const QString kLoginsRepetidos = QStringLiteral(
    "UPDATE Usuarios SET Login = Login || '_' || CAST(IdUsuario AS TEXT) WHERE Login IS NOT NULL AND IdUsuario NOT IN "
    "(SELECT MIN(IdUsuario) FROM Usuarios WHERE Login IS NOT NULL GROUP BY Login)");
const QString kLoginÚnico = QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS ux_Usuarios_Login ON Usuarios (Login)");
}  // namespace

std::vector<QString> GuionesContactos(plataforma::Motor motor) {
    std::vector<QString> g = GuionesNombreContactos(motor);
    g.push_back(kLoginsRepetidos);
    g.push_back(kLoginÚnico);
    return g;
}

std::vector<QString> GuionesNombreContactos(plataforma::Motor motor) {
    const QString nombre = ExpresiónNombre(QStringLiteral("NEW."));
    if (motor == plataforma::Motor::SQLite) {
        // SQLite's triggers cannot change the row they are given: they write the
        // name to the row after it is stored. The comparison is exact (the name
        // parts compare without case, and a change of case alone must reach the
        // stored name too); the write sets a name equal to the parts', so that
        // the trigger it fires again does nothing.
        const QString distinto = QStringLiteral("NEW.NombreCompleto IS NOT %1 COLLATE BINARY").arg(nombre);
        const QString escribir = QStringLiteral("UPDATE Contactos SET NombreCompleto = %1 WHERE IdContacto = NEW.IdContacto;")
                                     .arg(nombre);
        return {
            QStringLiteral("DROP TRIGGER IF EXISTS Contactos_NombreCompleto_Alta"),
            QStringLiteral("DROP TRIGGER IF EXISTS Contactos_NombreCompleto_Cambio"),
            QStringLiteral("CREATE TRIGGER Contactos_NombreCompleto_Alta AFTER INSERT ON Contactos WHEN %1 BEGIN %2 END")
                .arg(distinto, escribir),
            QStringLiteral("CREATE TRIGGER Contactos_NombreCompleto_Cambio AFTER UPDATE OF %1 ON Contactos WHEN %2 "
                           "BEGIN %3 END")
                .arg(kPartesNombre, distinto, escribir),
            // Rows written before the triggers existed.
            QStringLiteral("UPDATE Contactos SET NombreCompleto = %1 WHERE NombreCompleto IS NOT %1 COLLATE BINARY")
                .arg(ExpresiónNombre(QString())),
        };
    }
    return {
        QStringLiteral("CREATE OR REPLACE FUNCTION ContactosNombreCompleto() RETURNS trigger LANGUAGE plpgsql AS $$\n"
                       "BEGIN\n    NEW.NombreCompleto := %1;\n    RETURN NEW;\nEND $$")
            .arg(nombre),
        QStringLiteral("DROP TRIGGER IF EXISTS Contactos_NombreCompleto ON Contactos"),
        QStringLiteral("CREATE TRIGGER Contactos_NombreCompleto BEFORE INSERT OR UPDATE OF %1 ON Contactos "
                       "FOR EACH ROW EXECUTE PROCEDURE ContactosNombreCompleto()")
            .arg(kPartesNombre),
        // Rows written before the trigger existed.
        QStringLiteral("UPDATE Contactos SET NombreCompleto = %1 WHERE NombreCompleto IS DISTINCT FROM %1")
            .arg(ExpresiónNombre(QString())),
    };
}

void CargarContactosFijos(plataforma::Conexión& c) {
    struct Fijo {
        int id;
        const char* documento;
        const char* empresa;
        const char* nombres;
        const char* apellido;
    };
    static const Fijo kFijos[] = {
        {0, "0", "Ventas de contado", "AJUSTE", "SIN LIQUIDAR"},
        {2, "2", "Cliente general", "", ""},
        {3, "3", "Cliente por defecto", "", ""},
        {69, "69", "Cliente especial", "", ""},
    };
    for (const Fijo& f : kFijos) {
        if (c.Consultar(QStringLiteral("SELECT 1 FROM Contactos WHERE IdContacto = ?"), {f.id}).Fin())
            c.Ejecutar(QStringLiteral("INSERT INTO Contactos (IdContacto, IdUsuario, DocNúmero, Empresa, Nombres, "
                                      "PrimerApellido) VALUES (?, 0, ?, ?, ?, ?)"),
                       {f.id, f.documento, f.empresa, f.nombres, f.apellido});
        if (c.Consultar(QStringLiteral("SELECT 1 FROM Clientes WHERE IdCliente = ?"), {f.id}).Fin())
            c.Ejecutar(QStringLiteral("INSERT INTO Clientes (IdCliente, IdUsuario, NombreContacto) VALUES (?, 0, ?)"),
                       {f.id, f.empresa});
    }
}

}  // namespace basedatos
