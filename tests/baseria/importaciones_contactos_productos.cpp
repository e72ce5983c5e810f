// Spreadsheet imports of contacts and product prices, on both engines, from
// workbooks written here: the rows each creates, updates, skips and lists, the
// payroll entity codes of an employee's contract, and the window driven as a
// user drives it (file, sheet, import, report saved).
#include "basedatos/contabilidad_fixture.h"
#include "basedatos/contactos/tablas_contactos.h"
#include "baseria/formularios/modal.h"
#include "baseria/herramientas/herramientas_lib.h"
#include "baseria/importaciones/funciones_importacion.h"
#include "baseria/importaciones/importaciones.h"
#include "baseria/importaciones/sub_importar_clientes.h"
#include "baseria/importaciones/sub_importar_productos.h"
#include "telarin/botones/boton2014.h"
#include "telarin/progreso/progressbar.h"
#include "telarin/textbox/textbox.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <xlsxwriter.h>

namespace {

using namespace baseria::importaciones;
using plataforma::Decimal;
using plataforma::Valor;
using pruebas_contabilidad::ConDocumentos;

// Dereferences the result of Decimal::Leer unchecked, so the literal passed must be a readable
// number. It is written with a point whatever decimal mark the settings hold: D("1500.5") is the
// expected value under both notations in the price test.
Decimal D(const char* t) { return *Decimal::Leer(QString::fromUtf8(t)); }

// A cell: text, or a number cell of the workbook when `número` is set.
struct Celda {
    // Counted from 1, so column A is 1. Libro subtracts one, because libxlsxwriter counts rows and
    // columns from zero.
    int columna;
    QString texto;
    bool número = false;
    double valor = 0;
};
Celda T(int columna, const char* texto) { return {columna, QString::fromUtf8(texto)}; }
Celda N(int columna, double valor) { return {columna, QString(), true, valor}; }

// Writes a workbook with the headings row and the given data rows (from row 2).
QString Libro(const QTemporaryDir& carpeta, const QString& hoja, const std::vector<std::vector<Celda>>& filas) {
    // The file takes the sheet's name, so two calls with the same sheet name inside one test write
    // the same path and the later workbook replaces the earlier one.
    const QString ruta = carpeta.filePath(hoja + QStringLiteral(".xlsx"));
    lxw_workbook* libro = workbook_new(QFile::encodeName(ruta).constData());
    lxw_worksheet* h = workbook_add_worksheet(libro, hoja.toUtf8().constData());
    worksheet_write_string(h, 0, 0, "Documento", nullptr);
    // filas[0] lands on sheet row 2, below the heading, so entry i is row i + 2. The checks on
    // report lines further down depend on this shift: filas[4] is listed, if at all, as row 6.
    for (std::size_t r = 0; r < filas.size(); ++r)
        for (const Celda& c : filas[r]) {
            // A number cell and a text cell with the same digits take different paths in the
            // importers, so the kind has to survive into the file. An empty text with no format
            // makes libxlsxwriter write no cell at all, so T(1, "") gives the same sheet as
            // leaving the cell out.
            if (c.número) worksheet_write_number(h, lxw_row_t(r + 1), lxw_col_t(c.columna - 1), c.valor, nullptr);
            else worksheet_write_string(h, lxw_row_t(r + 1), lxw_col_t(c.columna - 1), c.texto.toUtf8().constData(), nullptr);
        }
    // Closing is what actually writes the .xlsx and frees the workbook, so it must come before
    // anyone opens the returned path; a write error also surfaces here.
    EXPECT_EQ(workbook_close(libro), LXW_NO_ERROR);
    return ruta;
}

baseria::HojaLibro Leer(const QString& ruta, const QString& hoja) { return baseria::LibroXlsx::Abrir(ruta).LeerHoja(hoja); }

class Importaciones : public ConDocumentos {
protected:
    void SetUp() override {
        ConDocumentos::SetUp();
        // The connection can be null after the base set-up, and the deletions below would then
        // dereference it.
        if (!c_) return;
        // The tests count these tables whole, for instance exactly one row in Negocios after three
        // employees, so rows left from before would break the counts.
        for (const char* t : {"ContratoTrabajos", "Negocios", "ContratosCargosEmpleos"})
            c_->Ejecutar(QStringLiteral("DELETE FROM ") + QString::fromUtf8(t));
    }
    // googletest builds a new fixture object for each test, so each gets its own directory,
    // removed together with its workbooks and reports when the fixture is destroyed.
    QTemporaryDir carpeta_;
};

// An employee row as a payroll export gives it: document with its check digit,
// the contract's dates, cost centre, salary, job title and entities.
std::vector<Celda> Empleado(const char* documento, const char* nombre, const char* inicio = "20260115") {
    // Tests overwrite cells of this row by position in the vector, which is not the column:
    // positions 14, 15, 16 and 17 hold columns 31, 32, 33 and 35. Inserting or reordering a cell
    // here shifts those edits to the wrong column without any compile error.
    return {T(1, documento), T(3, "c"), T(4, nombre), T(5, "Ana María"), T(6, "O'Neill"), T(8, "Cra 7 # 12-30"),
            T(10, "Medellín"), T(12, "(604) 555-1234-99"), T(15, "ana@correo.co"), T(23, inicio), T(24, "20271231"),
            T(25, "CC01 Cocina caliente"), T(27, "1800000,50"), T(29, "Cocinero"), T(31, "ARL/0.522 %"),
            T(32, "EPS001 NUEVA EPS"), T(33, "AFP PORVENIR S.A."), T(35, "CCF COMFAMA")};
}

// Employees: a new contact with its contract and the entities' codes; the
// same document again (in the file or in a second run) is skipped and
// listed; a row with no document number or an unreadable contract date is
// listed and writes nothing; a number cell "1.0E+9" is the document 1000000000.
TEST_P(Importaciones, EmpleadosConContratoYFilasListadas) {
    // These become sheet rows 2 to 7. Rows 2, 6 and 7 are created; row 3 repeats row 2's document
    // once its check digit is split off, row 4 has no document and row 5 has month 13. That gives
    // the 3 created and 3 skipped expected below.
    std::vector<std::vector<Celda>> filas = {
        Empleado("900123456-7", "Cocina Central"),
        Empleado("900123456", "Repetido en el archivo"),
        {T(1, ""), T(4, "Sin documento")},
        Empleado("71234567", "Fecha mala", "2026-13-45"),
        Empleado("", "Número en celda"),
        Empleado("52111222", "Sin entidades"),
    };
    // Empleado can only build text cells, so the document of sheet row 6 is swapped afterwards for
    // a real number cell.
    filas[4][0] = N(1, 1.0e9);
    // Unknown entities: listed, and their contract fields left empty.
    filas[5][14] = T(31, "ARL/1.044");
    // Position 16, the pension fund, is left alone, so this row raises exactly three notices: ARL,
    // health and family fund.
    filas[5][15] = T(32, "X ccf comfama");
    filas[5][17] = T(35, "COMFAMA");
    const baseria::HojaLibro hoja = Leer(Libro(carpeta_, QStringLiteral("Nómina"), filas), QStringLiteral("Nómina"));
    // Six data rows under the heading end at row 7. The assertion stops the test here, since every
    // later count assumes that all six rows were read.
    ASSERT_EQ(ÚltimaFilaContactos(hoja), 7);
    // A second workstation holds its own connection: the import is seen from it.
    auto otra = pruebas_contabilidad::OtraConexión(*c_);

    const InformeImportación informe = ImportarContactos(*c_, hoja, kEmpleados);
    EXPECT_EQ(informe.filas, 6);
    EXPECT_EQ(informe.creadas, 3);
    EXPECT_EQ(informe.contratos, 3);
    EXPECT_EQ(informe.omitidas, 3);
    // Row number and reason are joined into one string so that a pattern anchored at the start,
    // such as "^5 Fecha de contrato", checks both at once.
    QStringList listadas;
    for (const auto& r : informe.renglones) listadas << QStringLiteral("%1 %2").arg(r.fila).arg(r.motivo);
    EXPECT_TRUE(listadas.filter(QStringLiteral("3 Ya existe un contacto con el documento 900123456")).size() == 1) << listadas.join('\n').toStdString();
    EXPECT_EQ(listadas.filter(QRegularExpression(QStringLiteral("^4 Sin número de documento"))).size(), 1);
    EXPECT_EQ(listadas.filter(QRegularExpression(QStringLiteral("^5 Fecha de contrato"))).size(), 1);
    // Being listed is not the same as being skipped: row 7 appears three times for its unknown
    // entities and still counts among the three created contacts and contracts.
    EXPECT_EQ(listadas.filter(QRegularExpression(QStringLiteral("^7 (ARL|Salud|Caja) no reconocida"))).size(), 3);

    // Read through the second connection and not through c_, so the rows have to be visible
    // outside the connection that wrote them. The search uses the bare number 900123456, without
    // the "-7" of the cell.
    plataforma::Registros k = otra->Consultar(
        QStringLiteral("SELECT c.DigitoVerificacion, c.IdTipoDocumento, c.PrimerApellido, c.Teléfono1, c.SWEmpleado, "
                       "t.FechaContrato, t.Fecha_Termina_Contrato, t.SalarioBase, t.IdRiegoARL, t.IdSalud, t.IdPension, "
                       "t.IdCajaCompensacion, t.IdCargo, t.CentroCostos FROM Contactos c JOIN ContratoTrabajos t "
                       "ON t.IdEmpleado = c.IdContacto WHERE c.DocNúmero = ?"),
        {QStringLiteral("900123456")});
    ASSERT_FALSE(k.Fin());
    EXPECT_EQ(k.Campo(0).Texto(), "7");
    EXPECT_EQ(k.Campo(1).Entero(), 0);
    EXPECT_EQ(k.Campo(2).Texto(), "O'Neill");
    // The parentheses are dropped and the rest is cut to ten characters: "(604) 555-1234-99"
    // becomes "604 555-1234-99" and then "604 555-12".
    EXPECT_EQ(k.Campo(3).Texto(), "604 555-12");
    EXPECT_EQ(k.Campo(4).Entero(), 1);
    EXPECT_EQ(k.Campo(5).Fecha(), QDate(2026, 1, 15));
    EXPECT_EQ(k.Campo(6).Fecha(), QDate(2027, 12, 31));
    // The cell is the text "1800000,50"; its comma is read as the decimal mark and the cents are
    // stored in the contract, although the hourly value checked below leaves them out.
    EXPECT_EQ(k.Campo(7).Decimal(), D("1800000.50"));
    EXPECT_EQ(k.Campo(8).Entero(), 0);
    EXPECT_EQ(k.Campo(9).Entero(), 53);
    EXPECT_EQ(k.Campo(10).Entero(), 45);
    EXPECT_EQ(k.Campo(11).Entero(), 41);
    // The job title made for the row: the salary's whole pesos over 240 hours.
    EXPECT_EQ(Uno(QStringLiteral("SELECT ValorHoraPagada FROM ContratosCargosEmpleos WHERE Id = ?"), {k.Campo(12).Entero()}).Decimal(),
              Decimal(1800000) / Decimal(240));
    // The contract keeps the cost centre's id in a text field, hence the conversion to a number.
    // From the cell "CC01 Cocina caliente" the leading code is dropped and the remainder becomes
    // the business name.
    EXPECT_EQ(Uno(QStringLiteral("SELECT NombreNegocio FROM Negocios WHERE IdNegocio = ?"), {k.Campo(13).Texto().toLongLong()}).Texto(),
              "Cocina caliente");
    // One cost centre and one job title for three employees who share them.
    EXPECT_EQ(Contar(QStringLiteral("Negocios")), 1);
    EXPECT_EQ(Contar(QStringLiteral("ContratosCargosEmpleos")), 1);
    EXPECT_EQ(Contar(QStringLiteral("Contactos"), QStringLiteral("DocNúmero = '1000000000'")), 1);
    EXPECT_TRUE(Uno(QStringLiteral("SELECT t.IdSalud FROM ContratoTrabajos t JOIN Contactos c ON c.IdContacto = t.IdEmpleado "
                                   "WHERE c.DocNúmero = '52111222'"))
                    .EsNulo());
    // The unreadable contract date must refuse the contact too; otherwise an employee would remain
    // without a contract and a corrected sheet would then skip the document as already existing.
    EXPECT_EQ(Contar(QStringLiteral("Contactos"), QStringLiteral("Empresa = 'Fecha mala'")), 0);

    // The same sheet again creates nothing.
    const InformeImportación segunda = ImportarContactos(*c_, hoja, kEmpleados);
    // The rows created by the first run are now found by their document, so a repeated import adds
    // neither contacts nor second contracts for the same people.
    EXPECT_EQ(segunda.creadas, 0);
    EXPECT_EQ(segunda.contratos, 0);
    EXPECT_EQ(Contar(QStringLiteral("ContratoTrabajos")), 3);
}

// Customers and suppliers get their role row and no contract; an empty row 2
// ends the sheet at once.
TEST_P(Importaciones, ClientesYProveedoresSinContrato) {
    const std::vector<std::vector<Celda>> filas = {{T(1, "800555111"), T(3, "N"), T(4, "Distribuidora L'Étoile")},
                                                   {T(1, "'1017222333"), T(3, "ce"), T(5, "Juan")},
                                                   {},
                                                   {T(1, "999")}};
    const baseria::HojaLibro hoja = Leer(Libro(carpeta_, QStringLiteral("Terceros"), filas), QStringLiteral("Terceros"));
    // The empty entry is sheet row 4 and ends the reading at row 3, so document 999 in row 5 is
    // never imported even though it is filled in.
    EXPECT_EQ(ÚltimaFilaContactos(hoja), 3);
    const struct {
        int rol;
        const char* tabla;
    } casos[] = {{kClientes, "Clientes"}, {kProveedores, "Proveedores"}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.tabla);
        // Both roles import the same sheet. Without emptying the contacts between passes, the
        // second role would find the documents of the first already there and create nothing.
        c_->Ejecutar(QStringLiteral("DELETE FROM Contactos"));
        c_->Ejecutar(QStringLiteral("DELETE FROM Clientes"));
        c_->Ejecutar(QStringLiteral("DELETE FROM Proveedores"));
        const InformeImportación informe = ImportarContactos(*c_, hoja, k.rol);
        EXPECT_EQ(informe.creadas, 2);
        EXPECT_EQ(Contar(QString::fromUtf8(k.tabla)), 2);
        EXPECT_EQ(Contar(QStringLiteral("ContratoTrabajos")), 0);
        // Two conversions in one check: the apostrophe in front of the document in the cell is
        // removed, which is why the search finds it, and the lower-case "ce" gives type 3.
        EXPECT_EQ(Uno(QStringLiteral("SELECT IdTipoDocumento FROM Contactos WHERE DocNúmero = '1017222333'")).Entero(), 3);
        EXPECT_EQ(Uno(QStringLiteral("SELECT Empresa FROM Contactos WHERE DocNúmero = '800555111'")).Texto(),
                  "Distribuidora L'Étoile");
    }
}

// The codes of the payroll entities, as tables of cells.
TEST(FuncionesImportación, CódigosDeEntidades) {
    // Each notice is kept as title, colon and text, in the order raised, so the first, the last
    // and the number of notices can all be checked at the end.
    QStringList avisos;
    const AvisoImportación aviso = [&](const QString& t, const QString& x) { avisos << t + u':' + x; };
    EXPECT_EQ(convertirCaja(QStringLiteral("CCF COMFAMA"), "X", 2, aviso), "41");
    // The name is matched together with its prefix and in its exact case: "COMFAMA" alone and "ccf
    // comfama" both return an empty code and raise one notice each, while "CCF COMFAMA" gives 41.
    EXPECT_EQ(convertirCaja(QStringLiteral("COMFAMA"), "Ana", 3, aviso), "");
    EXPECT_EQ(convertirCaja(QStringLiteral("ccf comfama"), "Ana", 4, aviso), "");
    EXPECT_EQ(convertirPension(QStringLiteral("AFP COLFONDOS"), aviso), "43");
    EXPECT_EQ(convertirSalud(QStringLiteral("E CAPITAL SALUD EPS  SAS"), "X", 2, aviso), "121");
    EXPECT_EQ(convertirSalud(QStringLiteral("E MEDIMAS EPS SAS"), "X", 2, aviso), "55");
    const struct {
        const char* celda;
        const char* código;
    } riesgos[] = {{"ARL/0.522 %", "0"}, {"ARL/1044", "1"}, {"X/6960 alto", "4"}, {"ARL/1.044", ""}, {"ARL/1,044", ""}, {"1044", ""}};
    // The rate is looked for after a slash, whatever stands before it: "X/6960 alto" gives 4.
    // "1044" without a slash is not recognised, and neither is "ARL/1.044" nor "ARL/1,044",
    // although "ARL/1044" gives 1.
    for (const auto& r : riesgos) EXPECT_EQ(convertirARL(QString::fromUtf8(r.celda), aviso), QString::fromUtf8(r.código)) << r.celda;
    EXPECT_EQ(avisos.first(), "Caja: - Ana - IdRegistro:3");
    EXPECT_EQ(avisos.last(), "ARL:-1");
    // Two notices from the family funds and three from the unrecognised ARL cells; the recognised
    // entities, pension and health included, raise none.
    EXPECT_EQ(avisos.size(), 5);
}

TEST(FuncionesImportación, DocumentosTiposYFechas) {
    const struct {
        const char* celda;
        const char* documento;
    } documentos[] = {{"71234567", "71234567"}, {"'71234567", "71234567"}, {"1.0E+9", "1000000000"}, {"900123456.0", "900123456"},
                      {"0", ""}, {"", ""}, {"ABC", ""}, {"12.5", ""}, {"-5", ""}};
    // A number is accepted in the forms a spreadsheet may give it, as long as it is whole and
    // above zero: "900123456.0" loses its empty fraction, while "12.5", "-5" and "0" come back
    // empty, the same answer as for a blank cell.
    for (const auto& d : documentos) EXPECT_EQ(NúmeroDocumento(QString::fromUtf8(d.celda)), QString::fromUtf8(d.documento)) << d.celda;
    const struct {
        const char* celda;
        const char* código;
    } tipos[] = {{"c", "0"}, {"n", "1"}, {"CE", "3"}, {"nu", "10"}, {"NO", "12"}, {"x", "0"}, {"", "0"}, {"13", "13"}};
    // Letters match in either case, a code already given as a number passes through, and an
    // unknown or empty type falls back to 0, the same code as "c", without being refused.
    for (const auto& t : tipos) EXPECT_EQ(CódigoTipoDocumento(QString::fromUtf8(t.celda)), QString::fromUtf8(t.código)) << t.celda;
    EXPECT_EQ(FechaCelda(QStringLiteral("20261001")), QDate(2026, 10, 1));
    EXPECT_EQ(FechaCelda(QStringLiteral("01/10/2026")), QDate(2026, 10, 1));
    // A date cell stored as a spreadsheet serial, the count of days in which 46023 is 1 January
    // 2026; 273 days later is 1 October.
    EXPECT_EQ(FechaCelda(QStringLiteral("46296")), QDate(2026, 10, 1));
    // Month 13 must give an invalid date and not roll over into January of the next year, because
    // the importer refuses the row on that result.
    EXPECT_FALSE(FechaCelda(QStringLiteral("20261301")).isValid());
    EXPECT_FALSE(FechaCelda(QString()).isValid());
}

// Prices and sub-categories: found by name, else by code (three characters
// gain a leading zero, blanks go); an empty price or sub-category keeps the
// stored one; a new sub-category is made once; unknown products are listed.
TEST_P(Importaciones, PreciosPorNombreOCódigo) {
    c_->Ejecutar(QStringLiteral("INSERT INTO ConfproductosSubCategorías (IdSubCategoría, IdCategoria, SubCategoría) VALUES (7, 3, 'Bebidas')"));
    const struct {
        long long id;
        const char* nombre;
        const char* código;
    } productos[] = {{1, "Pollo a l'orange", "P-1"}, {2, "Gaseosa", "0123"}, {3, "Cerveza", "AB12"}, {4, "Limonada", "12"}};
    // All four products start at price 1000 and sub-category 7, so any other value read afterwards
    // was written by the import.
    for (const auto& p : productos)
        c_->Ejecutar(QStringLiteral("INSERT INTO Productos (IdProducto, NombreProducto, CódigoProducto, PrecioVenta, IdSubCategoría) "
                                    "VALUES (?, ?, ?, 1000, 7)"),
                     {p.id, QString::fromUtf8(p.nombre), QString::fromUtf8(p.código)});
    // Rows 2 to 5 each update one product: the first by name, the others by code after their names
    // fail. The number 123 gains a zero and finds "0123", and "AB 12" loses its blank and finds
    // "AB12". The empty entry is row 8, so the price 1 for "Gaseosa" in row 9 is never reached.
    const std::vector<std::vector<Celda>> filas = {
        {T(1, "Pollo a l'orange"), T(5, "1500,5"), T(13, "Platos fuertes")},
        {T(1, "Gaseosa 350"), N(2, 123), T(5, "2500"), N(13, 7)},
        {T(1, "Otra"), T(2, "AB 12"), T(13, "Platos fuertes")},
        {T(1, "Limonada grande"), T(2, "12"), T(5, "3000")},
        {T(3, "solo C")},
        {T(1, "Limonada"), T(5, "caro")},
        {},
        {T(1, "Gaseosa"), T(5, "1")},
    };
    const baseria::HojaLibro hoja = Leer(Libro(carpeta_, QStringLiteral("Precios"), filas), QStringLiteral("Precios"));
    EXPECT_EQ(ÚltimaFilaProductos(hoja), 7);
    const InformeImportación informe = ImportarListaProductos(*c_, hoja);
    SCOPED_TRACE(informe.Texto().toStdString());
    EXPECT_EQ(informe.filas, 6);
    EXPECT_EQ(informe.actualizadas, 4);     // "Limonada grande" is found by its code 12, taken as it is
    EXPECT_EQ(informe.sinCoincidencia, 1);  // the row with only C
    EXPECT_EQ(informe.omitidas, 1);         // the price that is no number
    auto precio = [&](long long id) { return Uno(QStringLiteral("SELECT PrecioVenta FROM Productos WHERE IdProducto = ?"), {id}).Decimal(); };
    auto sub = [&](long long id) { return Uno(QStringLiteral("SELECT IdSubCategoría FROM Productos WHERE IdProducto = ?"), {id}).Entero(); };
    const long long platos = Uno(QStringLiteral("SELECT IdSubCategoría FROM ConfproductosSubCategorías WHERE SubCategoría = 'Platos fuertes'")).Entero();
    // Two rows name "Platos fuertes"; the first creates it and the second must reuse it.
    EXPECT_EQ(Contar(QStringLiteral("ConfproductosSubCategorías"), QStringLiteral("SubCategoría = 'Platos fuertes'")), 1);
    EXPECT_EQ(precio(1), D("1500.5"));
    EXPECT_EQ(sub(1), platos);
    EXPECT_EQ(precio(2), D("2500"));
    // The sub-category cell of this row is the number 7, and the product ends with the stored id
    // 7, not with a new sub-category named "7".
    EXPECT_EQ(sub(2), 7);
    EXPECT_EQ(precio(3), D("1000")) << "an empty price keeps the stored one";
    EXPECT_EQ(sub(3), platos);
    // Row 7 names this same product with the price "caro"; the 3000 set earlier by row 5 must
    // survive that refusal.
    EXPECT_EQ(precio(4), D("3000"));
    // The new sub-category lands in category 3, the one to which the products' previous
    // sub-category 7 belongs.
    EXPECT_EQ(Uno(QStringLiteral("SELECT IdCategoria FROM ConfproductosSubCategorías WHERE IdSubCategoría = ?"), {platos}).Entero(), 3);
}

// A price typed into a text cell is read in the workstation's notation, its
// grouping mark included ("1.500" where "." groups thousands is 1500); one
// beyond the largest amount is refused and listed; a number cell is read as
// the file writes it. In both notations.
TEST_P(Importaciones, PreciosEnLaNotaciónDelEquipo) {
    struct Caso {
        Celda precio;
        const char* guardado;  // nullptr: refused, listed, the stored 1000 kept
        const char* motivo = "";
    };
    // The mark is the decimal one, and the other of the two then groups thousands. With a decimal
    // comma, "1.500" is 1500 but "1.5" is refused, because a group needs three digits; with a
    // decimal point the same "1.500" is 1.5. Number cells do not depend on the mark, so 1500.5
    // stays 1500.5 under the comma.
    const struct {
        char16_t marca;
        std::vector<Caso> casos;
    } notaciones[] = {
        {u',',
         {{T(5, "1.500"), "1500"},
          {T(5, "12.500"), "12500"},
          {T(5, "1.500,5"), "1500.5"},
          {T(5, "1500"), "1500"},
          {T(5, "1,5"), "1.5"},
          {T(5, "$ 1.500.000"), "1500000"},
          {T(5, "1.5"), nullptr, "no es un número válido"},
          {T(5, "2.000.000.000"), nullptr, "pasa del máximo"},
          {N(5, 1500.5), "1500.5"},
          {N(5, 1e12), nullptr, "pasa del máximo"},
          {T(5, "-5"), nullptr, "negativo"}}},
        {u'.',
         {{T(5, "1,500"), "1500"},
          {T(5, "1.5"), "1.5"},
          {T(5, "1,500.25"), "1500.25"},
          {T(5, "1.500"), "1.5"},
          {N(5, 2500), "2500"}}},
    };
    for (const auto& n : notaciones) {
        SCOPED_TRACE(QString(QChar(n.marca)).toStdString());
        plataforma::FijarSeparadorDecimal(QChar(n.marca));
        // The second notation inserts products with the same ids, starting again at 1.
        c_->Ejecutar(QStringLiteral("DELETE FROM Productos"));
        std::vector<std::vector<Celda>> filas;
        for (std::size_t i = 0; i < n.casos.size(); ++i) {
            // Case i becomes product i + 1, called "Plato i + 1", and is priced by sheet row i +
            // 2, so each result can be traced to its case by position alone.
            c_->Ejecutar(QStringLiteral("INSERT INTO Productos (IdProducto, NombreProducto, CódigoProducto, PrecioVenta) "
                                        "VALUES (?, ?, ?, 1000)"),
                         {qint64(i + 1), QStringLiteral("Plato %1").arg(i + 1), QStringLiteral("C%1").arg(i + 1)});
            std::string nombre = "Plato " + std::to_string(i + 1);
            filas.push_back({T(1, nombre.c_str()), n.casos[i].precio});
        }
        const baseria::HojaLibro hoja = Leer(Libro(carpeta_, QStringLiteral("Precios"), filas), QStringLiteral("Precios"));
        const InformeImportación informe = ImportarListaProductos(*c_, hoja);
        SCOPED_TRACE(informe.Texto().toStdString());
        int aceptados = 0, rehusados = 0;
        for (std::size_t i = 0; i < n.casos.size(); ++i) {
            const Caso& k = n.casos[i];
            SCOPED_TRACE(i + 2);
            const Decimal guardado = Uno(QStringLiteral("SELECT PrecioVenta FROM Productos WHERE IdProducto = ?"), {qint64(i + 1)}).Decimal();
            QStringList líneas;
            // Only the report lines of this case's row are gathered, so a refusal attributed to
            // the wrong row fails here even if the totals agree.
            for (const auto& r : informe.renglones)
                if (r.fila == int(i) + 2) líneas << r.motivo;
            if (k.guardado) {
                ++aceptados;
                EXPECT_EQ(guardado, D(k.guardado));
                EXPECT_TRUE(líneas.isEmpty());
            } else {
                ++rehusados;
                EXPECT_EQ(guardado, D("1000"));
                // Must stop the test when it fails, since the next check reads the first element.
                ASSERT_EQ(líneas.size(), 1);
                EXPECT_TRUE(líneas[0].contains(QString::fromUtf8(k.motivo))) << líneas[0].toStdString();
            }
        }
        EXPECT_EQ(informe.actualizadas, aceptados);
        EXPECT_EQ(informe.omitidas, rehusados);
    }
    // Leaves the decimal comma set, the notation in which the other tests write cells such as
    // "1500,5" and "1800000,50".
    plataforma::FijarSeparadorDecimal(u',');
}

// Contacts take the card's bounds: some part of the name written, none longer
// than the card holds; a contract's dates lie between 1900 and 2100 and it does
// not end before it starts. A refused row writes nothing and is listed; the
// bounds themselves are accepted and read back as written on either engine.
TEST_P(Importaciones, ContactosYContratosDentroDeLosLímitesDeLaFicha) {
    // The first is the longest name the card accepts and the second is well beyond it. T copies
    // the characters into a QString, so passing c_str() of these strings is enough.
    const std::string largo(basedatos::LargoNombreContacto, 'a'), demasiado(300, 'b');
    struct Caso {
        const char* documento;
        std::vector<Celda> celdas;  // replaces the employee row's cells of the same column
        const char* motivo;         // nullptr: written
    } casos[] = {
        {"1001", {T(4, largo.c_str())}, nullptr},
        {"1002", {T(4, demasiado.c_str())}, "no puede pasar de 100 caracteres (tiene 300)"},
        {"1003", {T(4, ""), T(5, ""), T(6, ""), T(7, "")}, "Sin nombre"},
        {"1004", {T(6, demasiado.c_str())}, "no puede pasar de 100"},
        {"1005", {T(23, "99991231")}, "entre 01/01/1900 y 31/12/2100"},
        {"1006", {T(23, "00010101")}, "entre 01/01/1900 y 31/12/2100"},
        {"1007", {T(23, "31/12/9999")}, "entre 01/01/1900 y 31/12/2100"},
        {"1008", {T(23, "18991231")}, "entre 01/01/1900 y 31/12/2100"},
        {"1009", {T(24, "99991231")}, "Fecha de terminación"},
        {"1010", {T(23, "19000101"), T(24, "21001231")}, nullptr},
        {"1011", {T(23, "20260301"), T(24, "20260201")}, "anterior"},
        {"1012", {T(27, "1.800.000")}, nullptr},
        {"1013", {T(27, "1.800")}, nullptr},
    };
    std::vector<std::vector<Celda>> filas;
    for (const Caso& k : casos) {
        std::vector<Celda> fila = Empleado(k.documento, "Nombre");
        for (const Celda& nueva : k.celdas) {
            bool puesta = false;
            // A cell of the case replaces the employee's cell in the same column; one whose column
            // the employee row lacks is appended. Case 1003 uses both ways, blanking columns 4, 5
            // and 6 and adding an empty column 7, so that no part of the name is left.
            for (Celda& c : fila)
                if (c.columna == nueva.columna) c = nueva, puesta = true;
            if (!puesta) fila.push_back(nueva);
        }
        filas.push_back(fila);
    }
    const baseria::HojaLibro hoja = Leer(Libro(carpeta_, QStringLiteral("Nómina"), filas), QStringLiteral("Nómina"));
    const InformeImportación informe = ImportarContactos(*c_, hoja, kEmpleados);
    SCOPED_TRACE(informe.Texto().toStdString());
    int escritos = 0;
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        const Caso& k = casos[i];
        SCOPED_TRACE(k.documento);
        QStringList líneas;
        // Notices about unknown entities do not refuse a row, so they are left out; what remains
        // for the row is its refusal, or nothing if it was written.
        for (const auto& r : informe.renglones)
            if (r.fila == int(i) + 2 && !r.motivo.contains(QStringLiteral("no reconocida"))) líneas << r.motivo;
        const long long contactos = Contar(QStringLiteral("Contactos"), QStringLiteral("DocNúmero = ?"), {QString::fromLatin1(k.documento)});
        if (k.motivo) {
            EXPECT_EQ(contactos, 0);
            ASSERT_EQ(líneas.size(), 1);
            EXPECT_TRUE(líneas[0].contains(QString::fromUtf8(k.motivo))) << líneas[0].toStdString();
        } else {
            ++escritos;
            EXPECT_EQ(contactos, 1);
            EXPECT_TRUE(líneas.isEmpty()) << líneas.join('\n').toStdString();
        }
    }
    EXPECT_EQ(informe.creadas, escritos);
    EXPECT_EQ(informe.contratos, escritos);
    // Four cases carry no reason (1001, 1010, 1012 and 1013), so of the thirteen rows nine must be
    // counted as skipped. Deriving the totals from the table keeps them right when a case is
    // added.
    EXPECT_EQ(informe.omitidas, int(std::size(casos)) - escritos);
    auto contrato = [&](const char* documento) {
        return c_->Consultar(QStringLiteral("SELECT t.FechaContrato, t.Fecha_Termina_Contrato, t.SalarioBase FROM ContratoTrabajos t "
                                            "JOIN Contactos c ON c.IdContacto = t.IdEmpleado WHERE c.DocNúmero = ?"),
                             {QString::fromLatin1(documento)});
    };
    plataforma::Registros r = contrato("1010");
    ASSERT_FALSE(r.Fin());
    EXPECT_EQ(r.Campo(0).Fecha(), QDate(1900, 1, 1));
    EXPECT_EQ(r.Campo(1).Fecha(), QDate(2100, 12, 31));
    plataforma::Registros s = contrato("1012");
    ASSERT_FALSE(s.Fin());
    EXPECT_EQ(s.Campo(2).Decimal(), D("1800000"));
    plataforma::Registros m = contrato("1013");
    ASSERT_FALSE(m.Fin());
    EXPECT_EQ(m.Campo(2).Decimal(), D("1800")) << "the grouping mark of the settings groups thousands";
    // Reading the stored length back shows that a name exactly at the bound was kept whole and not
    // cut by the database.
    EXPECT_EQ(Uno(QStringLiteral("SELECT Empresa FROM Contactos WHERE DocNúmero = '1001'")).Texto().size(),
              basedatos::LargoNombreContacto);
}

// The window as a user drives it: the workbook picked, its sheets listed, the
// role chosen, the import run with its progress, the report shown and saved;
// a file that is no workbook gives a message and no sheet.
TEST_P(Importaciones, VentanaDeContactosConInforme) {
    const QString ruta = Libro(carpeta_, QStringLiteral("Clientes"),
                               {{T(1, "800555111"), T(4, "Café Central")}, {T(1, ""), T(4, "Sin documento")}, {T(1, "800555111")}});
    QFile basura(carpeta_.filePath(QStringLiteral("no_es_libro.xlsx")));
    ASSERT_TRUE(basura.open(QIODevice::WriteOnly));
    basura.write("esto no es un libro");
    basura.close();
    const QString informe = carpeta_.filePath(QStringLiteral("informe.txt"));
    // Set from inside the window's handler. Without the check on it at the end, the test could
    // pass with no window ever opened, since none of the handler's checks would have run.
    bool visto = false;
    // The conductor must exist before ImportarClientes is called below: that call opens the dialog
    // which this function receives and drives.
    baseria::ConductorModal conductor([&](QDialog& d) {
        auto* f = dynamic_cast<SubImportarClientes*>(&d);
        ASSERT_NE(f, nullptr);
        visto = true;
        f->show();
        // The path is queued before AbrirArchivo, which takes it as the user's answer to the file
        // dialog. The bad file goes first, so the single sheet counted later also shows that its
        // failure left the window usable.
        diálogos_->archivos.push_back(basura.fileName());
        f->AbrirArchivo();
        EXPECT_EQ(f->CmbHojas->count(), 0);
        EXPECT_FALSE(diálogos_->mensajes.empty());
        diálogos_->archivos.push_back(ruta);
        f->AbrirArchivo();
        ASSERT_EQ(f->CmbHojas->count(), 1);
        EXPECT_EQ(f->CmbHojas->currentText(), "Clientes");
        // The engine's name is part of the file name, so the run on one engine does not overwrite
        // the picture taken on the other.
        EXPECT_TRUE(f->grab().save(QDir(QCoreApplication::applicationDirPath())
                                       .filePath(QStringLiteral("importar_contactos_%1.png").arg(pruebas::NombreMotor(GetParam())))));
        f->Opt[1]->click();
        EXPECT_EQ(f->TipoContacto, kClientes);
        // Forgets the message about the unreadable file, so the summary looked for after the
        // import can only come from the import itself.
        diálogos_->Limpiar();
        // While it runs: the panel with its row caption and progress bar.
        bool durante = false;
        int intentos = 0;
        // Looks at the window from the event loop and posts itself again until the row caption
        // appears, giving up at the twentieth miss. ImportarDatos does not return until it has
        // finished, so this can see the caption only if the import lets events through while it
        // works.
        std::function<void()> mirar = [&] {
            if (f->LblRegistros->text().startsWith(QStringLiteral("Importando registro"))) {
                durante = true;
                EXPECT_FALSE(f->Pgr->isHidden());
                EXPECT_GT(f->Pgr->Value(), 0);
                EXPECT_TRUE(f->grab().save(QDir(QCoreApplication::applicationDirPath())
                                               .filePath(QStringLiteral("importar_contactos_avance_%1.png").arg(pruebas::NombreMotor(GetParam())))));
            } else if (++intentos < 20) {
                QTimer::singleShot(0, f, mirar);
            }
        };
        // Has to be queued before ImportarDatos; queued afterwards, it would run when there is no
        // progress left to see.
        QTimer::singleShot(0, f, mirar);
        f->ImportarDatos();
        EXPECT_TRUE(durante);
        // Row 2 is created; row 3 has no document and row 4 repeats the document of row 2, which
        // makes the two skipped.
        EXPECT_EQ(f->Informe().creadas, 1);
        EXPECT_EQ(f->Informe().omitidas, 2);
        EXPECT_TRUE(diálogos_->Mostró(f->Informe().Resumen()));
        EXPECT_FALSE(f->PtrAvance->isHidden());
        EXPECT_TRUE(f->TxtInforme->toPlainText().contains(QStringLiteral("Fila 3: Sin número de documento")));
        const QImage imagen = f->grab().toImage();
        EXPECT_TRUE(imagen.save(QDir(QCoreApplication::applicationDirPath())
                                    .filePath(QStringLiteral("importar_contactos_informe_%1.png").arg(pruebas::NombreMotor(GetParam())))));
        // The report covers the guide: no guide cell shows through the panel.
        EXPECT_EQ(imagen.pixelColor(f->PtrAvance->geometry().topLeft() + QPoint(4, 4)), QColor(Qt::white));
        diálogos_->archivos.push_back(informe);
        EXPECT_TRUE(f->GuardarInforme());
        emit f->Cmd[4]->Click();
    });
    baseria::HerramientasLib().ImportarClientes();
    EXPECT_TRUE(visto);
    // The saved file is read from disk after the window's call has returned, so the check covers
    // what was really written and not the text still shown in the panel.
    QFile leído(informe);
    ASSERT_TRUE(leído.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(leído.readAll());
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Creados: 1. Actualizados: 0. Omitidos: 2. Sin coincidencia: 0.")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Fila 4: Ya existe un contacto con el documento 800555111")));
    EXPECT_EQ(Contar(QStringLiteral("Clientes")), 1);
}

// A cancelled import stops after the rows already written, each whole; the
// product window shows its progress while it runs.
TEST_P(Importaciones, CancelarDejaFilasEnterasYVentanaDeProductos) {
    std::vector<std::vector<Celda>> filas;
    for (int i = 0; i < 50; ++i) filas.push_back({N(1, 1000 + i), T(4, "Proveedor")});
    const baseria::HojaLibro hoja = Leer(Libro(carpeta_, QStringLiteral("Muchos"), filas), QStringLiteral("Muchos"));
    // The callback is asked with the sheet row before that row is written. It first says no at row
    // 12, so rows 2 to 11 are in, which makes the ten contacts of the fifty.
    const InformeImportación informe = ImportarContactos(*c_, hoja, kProveedores, [](int fila, int) { return fila <= 11; });
    EXPECT_TRUE(informe.cancelada);
    EXPECT_EQ(informe.creadas, 10);
    EXPECT_EQ(Contar(QStringLiteral("Contactos"), QStringLiteral("Empresa = 'Proveedor'")), 10);
    // As many role rows as contacts: the cancellation falls between rows and leaves no supplier
    // half written.
    EXPECT_EQ(Contar(QStringLiteral("Proveedores")), 10);

    const QString ruta = Libro(carpeta_, QStringLiteral("Lista"), {{T(1, "Nada"), T(5, "10")}});
    bool visto = false;
    baseria::ConductorModal conductor([&](QDialog& d) {
        auto* f = dynamic_cast<SubImportarProductos*>(&d);
        ASSERT_NE(f, nullptr);
        visto = true;
        f->show();
        diálogos_->archivos.push_back(ruta);
        f->AbrirArchivo();
        f->ImportarDatos();
        // No product is called "Nada", so the row counts as unmatched; the import must not create
        // a product from it.
        EXPECT_EQ(f->Informe().sinCoincidencia, 1);
        EXPECT_TRUE(f->grab().save(QDir(QCoreApplication::applicationDirPath())
                                       .filePath(QStringLiteral("importar_productos_informe_%1.png").arg(pruebas::NombreMotor(GetParam())))));
        f->Operación(0);
    });
    baseria::HerramientasLib().ImportarProductos();
    EXPECT_TRUE(visto);
}

// Parameterised tests run only once they are instantiated, which happens here for the fixture. The
// two tests of plain conversion functions use TEST, need no database and are not repeated per
// engine.
DOCUMENTOS_EN_AMBOS_MOTORES(Importaciones);

}  // namespace
