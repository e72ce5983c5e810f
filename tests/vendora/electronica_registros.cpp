// The records of an electronic invoice built from row sets, without a database:
// the formatter, the separator check, the customer substitution and every
// record rule, checked also by the layer's block checker.
#include "vendora/electronica/dfacture_basicos.h"

#include "plataforma/decimal.h"
#include "plataforma/factura_electronica.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace vendora::electronica;
using plataforma::Decimal;
using plataforma::Registros;
using plataforma::Valor;
using plataforma::Valores;

namespace {

// Rows are positional: the value at index i belongs to nombres[i], so a fixture row must follow
// the order of its name list exactly.
Registros Filas(const QStringList& nombres, std::vector<Valores> filas) { return Registros(nombres, std::move(filas)); }
// Has column names but no rows. It drives the branch a record takes when its query found nothing,
// which differs per record: "-1", a bare record name, a derived record or a refusal.
Registros Ninguna(const QStringList& nombres = {"X"}) { return Filas(nombres, {}); }
// Dereferences the parse result at once, so the literal must be a number Decimal::Leer accepts,
// written with a decimal point.
Decimal D(const char* t) { return *Decimal::Leer(QString::fromLatin1(t)); }

// Column order for Cliente(): 22 names, matched one to one by the 22 values there. Adding or
// moving a name means changing both places together.
const QStringList kCliente{"Empresa", "IdTipoPersona", "SegundoNombre", "Apellidos", "DocNúmero", "IdTipoDocumento",
                           "CorreoElectronico", "Teléfono1", "Notificar", "ActividadEconomica", "NombreComercial",
                           "NombreContacto", "Nota", "DigitoVerificacion", "telefax", "Cont_1", "Cont_2", "Cont_3",
                           "Cont_4", "IdEstablecimiento", "MatriculaMercantil", "prefijoFacturacion"};

// One customer row in which the company name and the notification answer can vary. The fixed
// 900123, 7, M-1, FE and 31 come back in the 01E record expected below, so changing them breaks
// that check.
Registros Cliente(const QString& empresa, const QString& notificar = "SI") {
    Valores v{empresa, 1, "Ana", "Ruiz", "900123", 31, "ana@x.co", "300", notificar, "5611", "ANA SAS", "",
              Valor::Nulo(), "7", "", "", "", "", "", "", "M-1", "FE"};
    return Filas(kCliente, {v});
}

// The 48 column names of an invoice line, spelled and cased as the record code looks them up.
// Línea() fills them by position, so a name inserted here shifts its counts.
QStringList Línea03Nombres() {
    return {"Número", "IdTipoImpuesto", "CantEmpaque", "CantReal", "CantRealUniMedid", "CantUnidades", "Cod_Fabircante",
            "Cod_Ident_Pais", "CódigoProducto", "Cod_Tip_Precio", "Descripcion", "DescripcionTecnica", "EstandarCodigo",
            "EstandarCodigoId", "estandarCodigoIdentificador", "estandarCodigoProducto", "estandarOrganizacion",
            "estandarSubcodigoProducto", "mandatorioNumeroIdentificacion", "mandatorioNumeroIdentificacionDV",
            "mandatorioTipoIdentificacion", "marca", "modelo", "muestraGratis", "NombreFabricante", "Nota",
            "precioReferencia", "precioTotal", "precioTotalSinImpuestos", "PrecioVentaUnitario", "secuencia",
            "Seriales", "subCodigoFabricante", "subcodigoProducto", "tipoAIU", "unidadMedida", "informacionAdicional",
            "Ext_1", "Ext_2", "Ext_3", "Ext_Valor", "SubTotalParaImpuestos", "CodigoImpuesto", "IvaPorcentaje",
            "unidadMedidaImpuestos", "unidadMedidaTributo", "ValorIva", "valorTributoUnidad"};
}

// Builds one line row of 48 values. The arguments cover what the tests vary: line number, tax type
// (0 means no tax), the two descriptions and the note. Prices and tax figures are the same for
// each line.
Valores Línea(long long número, int tipoImpuesto, const QString& descripción, const QString& técnica,
              const QString& nota) {
    // These are the first 12 values, up to DescripcionTecnica. The loop after it pads to 25 so
    // that the note lands at index 25, where Nota stands in Línea03Nombres().
    Valores v{número, tipoImpuesto, 1, D("2"), D("2"), D("2"), "", "", "P01", "", descripción, técnica};
    while (v.size() < 25) v.push_back(QString());
    v.push_back(nota);                                                  // Nota
    v.push_back(QString());                                             // precioReferencia
    v.push_back(D("1980.5"));                                           // precioTotal
    v.push_back(D("1664.29"));                                          // precioTotalSinImpuestos
    v.push_back(Valor(0));                                              // PrecioVentaUnitario
    v.push_back(0);                                                     // secuencia
    v.push_back(QString());                                             // Seriales
    for (int i = 0; i < 9; ++i) v.push_back(QString());                 // ... Ext_Valor
    // The last seven values, from SubTotalParaImpuestos to valorTributoUnidad, at indexes 41 to
    // 47. The figures agree: 19 % of 1664.29 is 316.21, and 1664.29 + 316.21 gives the 1980.5 used
    // as precioTotal.
    for (const Valor& x : Valores{D("1664.29"), "01", D("19"), "", "94", D("316.21"), ""}) v.push_back(x);
    return v;
}

// Index 0 is the record name, so field n of a record sits at index n. A closing bar adds one empty
// entry at the end, which counts in size().
QStringList Campos(const QString& r) { return r.split('|'); }

}  // namespace

// Type 0 is an amount with two decimals, accepting comma or point; type 1 a date with time,
// midnight if none is given; type 2 a date alone. Text that doesn't parse, such as "abc" or 31
// February, comes back unchanged, and so does a value of the unknown type 9.
TEST(ElectronicaFormato, NumerosYFechas) {
    struct Caso {
        const char* entrada;
        int tipo;
        const char* salida;
    } casos[] = {
        {"1980,5", 0, "1980.50"}, {"1980.5", 0, "1980.50"}, {"0", 0, "0.00"},       {"", 0, ""},
        {"abc", 0, "abc"},        {"-3,456", 0, "-3.46"},   {"1.980,5", 0, "1.980,5"},  // grouping is no number
        {"01/03/2026 14:05:09", 1, "2026-03-01 14:05:09"},  {"01/03/2026", 1, "2026-03-01 00:00:00"},
        {"2026-03-31", 2, "2026-03-31"},                     {"31/02/2026", 2, "31/02/2026"},
        {"7,5", 9, "7,5"},
    };
    for (const Caso& c : casos) EXPECT_EQ(FormatoValor(QString::fromUtf8(c.entrada), c.tipo), c.salida) << c.entrada;
    // The second argument is the field index as text: field 2, "316,2", becomes "316.20" and the
    // rest of the record stays as it was.
    EXPECT_EQ(FormatoCampoElectrónico("02H|01|316,2|||||", "2", 0), "02H|01|316.20|||||");
    // "02H|01" ends at index 1, so index 5 is out of range and must throw; the next check does the
    // same for an index that isn't a number.
    EXPECT_THROW(FormatoCampoElectrónico("02H|01", "5", 0), ErrorFacturaElectrónica);
    EXPECT_THROW(FormatoCampoElectrónico("02H|01", "x", 0), ErrorFacturaElectrónica);
}

// A value holding a separator stops the invoice, naming record and field; line
// breaks become blanks; every other character passes.
TEST(ElectronicaFormato, SeparadoresEnLosValores) {
    struct Caso {
        const char* valor;
        const char* resultado;  // nullptr: refused
    } casos[] = {
        {"ANA | PEREZ", nullptr}, {"50% OFF", nullptr}, {"A$$B", nullptr}, {"fin¬", nullptr},
        {"A$B", "A$B"},           {"Línea\r\ndos\nres", "Línea dos res"}, {"O'Brien & Cía.", "O'Brien & Cía."},
    };
    for (const Caso& c : casos) {
        const QString v = QString::fromUtf8(c.valor);
        if (!c.resultado) {
            // A try block is used instead of EXPECT_THROW because the message matters too: it has
            // to name the field and the record. Reaching ADD_FAILURE means the value was let
            // through.
            try {
                Registro01(Cliente(v));
                ADD_FAILURE() << c.valor;
            } catch (const ErrorFacturaElectrónica& e) {
                EXPECT_TRUE(e.mensaje.contains("campo 1 del registro 01")) << e.mensaje.toStdString();
            }
        } else {
            // The pair \r\n must give a single blank, not two, and a lone "$" passes because only
            // the double one separates records.
            EXPECT_EQ(Campos(Registro01(Cliente(v))).value(1), QString::fromUtf8(c.resultado));
        }
    }
    // The notes record and the line records are checked the same way.
    Registros fe = Filas({"Observaciones", "Vendedor", "IdVendedor"}, {{"Mesa|3", "", 0}});
    // The seller id is 0, which the notes block accepts, so the bar in "Mesa|3" is what causes the
    // throw. An empty id would throw for its own reason.
    EXPECT_THROW(BloqueNotasDe(fe), ErrorFacturaElectrónica);
}

// Separators nest: "%%" between groups, "%" between records of a group, "|" between fields. The
// text is split in that order, since splitting on "%" first would cut the group marks apart.
TEST(ElectronicaPartes, RegistrosYSustitucion) {
    const QString p = BloquePartes(Cliente("ANA SAS"), Ninguna({"Codigo"}), Ninguna());
    const QStringList grupos = p.split("%%");
    ASSERT_EQ(grupos.size(), 4);  // no tax details: "%%" between "01A" and "01E"
    const QStringList r = grupos[0].split('%');
    EXPECT_EQ(Campos(r[0]).size(), 21);
    // The date, the message and 1235467 appear nowhere in the customer row; 01A carries them as
    // fixed values.
    EXPECT_EQ(r[1], "01A|0|ana@x.co|2019-07-31 13:01:01|Mensaje programadito||1235467|||||");
    EXPECT_EQ(grupos[1].toStdString(), "01E||ANA SAS|900123|7|M-1|FE|31%01F|O-13|04|||||");
    // Two code rows give two 01B records, and 01E now follows them after a single "%". The group
    // break seen above exists only when there are no such rows.
    const QString con = BloquePartes(Cliente("ANA"), Filas({"Codigo"}, {{"O-13"}, {"O-15"}}), Ninguna());
    EXPECT_TRUE(con.contains("%01B|O-13||||%01B|O-15||||%01E|")) << con.toStdString();
    // A missing customer doesn't throw: the record is written with -1, unlike the header record,
    // which refuses an empty row set.
    EXPECT_EQ(Registro01(Ninguna()), "01|-1|");
    // Substitution needs both conditions: the answer is exactly "NO", in capitals, and the option
    // reads as the number 1, so "1.0" counts. An empty or non-numeric option means no substitution
    // rather than an error.
    struct Caso {
        const char* notificar;
        const char* opción;
        bool sustituir;
    } casos[] = {{"NO", "1", true},   {"NO", "1.0", true}, {"no", "1", false}, {"NO", "", false},
                 {"NO", "si", false}, {"NO", "2", false},  {"SI", "1", false}};
    for (const Caso& c : casos) EXPECT_EQ(SustituirCliente(c.notificar, c.opción), c.sustituir) << c.notificar << c.opción;
}

TEST(ElectronicaEncabezado, PagosRemisionYNotas) {
    const QStringList nombres{"Codigo", "Prefijo1", "Fecha", "FechaVence", "Moneda", "Propina", "Descuento", "SubTotal",
                              "NetoFactura", "CantidadDecimales", "FechaFinPeriodoFacturacion",
                              "FechaInicioPeriodoFacturacion", "FechaPagoImpuestos", "CargosAplicados", "TipoOperacion",
                              "TotalAnticipos", "totalBaseImponible", "totalBrutoConImpuesto", "totalCargosAplicados",
                              "totalProductos"};
    Registros fe = Filas(nombres, {{"12", "FE", QDate(2026, 3, 1), QDate(2026, 3, 31), "COP", D("0"), D("1980.5"),
                                    D("10000"), D("11900"), "2", "", "", "", 0, "10", 0, D("10000"), D("11900"), 0, 1}});
    // After the fixed "02|01" the fields follow the column order. Dates gain a midnight time and
    // amounts two decimals, even when given as the integer 0, while the decimals count "2" and the
    // product count 1 stay as they are.
    EXPECT_EQ(RegistroEncabezadoDe(fe),
              "02|01|12|FE|2026-03-01 00:00:00|2026-03-31 00:00:00|COP|0.00|1980.50|10000.00|11900.00|2||||0.00|10|"
              "0.00|10000.00|11900.00|0.00|1|");
    EXPECT_THROW(RegistroEncabezadoDe(Ninguna(nombres)), ErrorFacturaElectrónica);

    const QStringList f{"CódigoRemisión", "IdCliente", "FechaFactura", "FechaVencimiento"};
    Registros factura = Filas(f, {{"", 20, QDate(2026, 3, 1), QDate(2026, 3, 31)}});
    // Without payment rows the record is derived from the invoice: its due date, the codes 1 and
    // 2, and the days between the two dates, 1 to 31 March = 30.
    EXPECT_EQ(RegistroFormaPagoDe(Ninguna(), factura), "02J||||2026-03-31|1|2|||30||||||");
    EXPECT_EQ(Registro02KDe(factura), "02K|");
    // 02K writes its date as day-month-year, unlike the other records, and a missing due date
    // doesn't stop it.
    EXPECT_EQ(Registro02KDe(Filas(f, {{"R-7", 20, QDate(2026, 3, 1), QDate()}})), "02K|20|01-03-2026|R-7|||||||||");
    // The derived payment needs the due date to count days, so a null one throws.
    EXPECT_THROW(RegistroFormaPagoDe(Ninguna(), Filas(f, {{"", 20, QDate(2026, 3, 1), Valor::Nulo()}})),
                 ErrorFacturaElectrónica);
    const QStringList fp{"CodigoBanco", "CodigoCanalPago", "CodigoReferencia", "FechaVence", "IdMedioPago",
                         "IdFormaPago", "NombreBanco", "NumeroDeReferencia", "NumeroDias", "NumeroTranferencia"};
    // Given payment rows, one 02J is written per row, joined by "%". Due date and days come from
    // the row, not from the invoice: 2026-04-02 and 0 in the first.
    EXPECT_EQ(RegistroFormaPagoDe(Filas(fp, {{"", "", "", QDate(2026, 4, 2), 10, 1, "", "", 0, ""},
                                             {"07", "", "", QDate(2026, 4, 2), 48, 2, "BANCO", "", 30, "T1"}}),
                                  factura),
              "02J||||2026-04-02|10|1|||0||||||%02J|07|||2026-04-02|48|2|BANCO||30|T1|||||");

    const QStringList n{"Observaciones", "Vendedor", "IdVendedor"};
    // Id 0 means no seller: the name "Ana" is left out, yet both 02I records are still written,
    // empty. An empty id, checked last, is refused.
    EXPECT_EQ(BloqueNotasDe(Filas(n, {{"", "Ana", 0}})), "02L|%%02M|%%02I||%02I||");
    EXPECT_EQ(BloqueNotasDe(Filas(n, {{"Mesa 3", "Ana Ruiz", 31}})), "02L|%%02M|%%02I|Mesa 3%02I|Vendedor: Ana Ruiz");
    EXPECT_THROW(BloqueNotasDe(Filas(n, {{"", "Ana", ""}})), ErrorFacturaElectrónica);
}

TEST(ElectronicaImpuestos, GruposDeImpuestosYRetenciones) {
    // With nothing to report the group separator must still be there, so the later groups keep
    // their place.
    EXPECT_EQ(BloqueImpuestosDe(Ninguna(), Ninguna(), Ninguna(), Ninguna()), "%%");
    const QStringList g{"BaseImpuesto", "CodigoImpuesto", "PorcentajeImpuesto", "UnidadMedida", "UnidadMedidaTributo",
                        "TotalImpuestos", "ValorTributoUnidad"};
    const QStringList h{"CodigoImpuesto", "TotalImpuestos"};
    // Arguments are taxes, withholdings, then the totals of each. Code "05" has a total of 0 and
    // shows up in neither 02G nor 02H. The text "19" is printed as given, while the decimal 2.5
    // becomes "2.50".
    const QString b = BloqueImpuestosDe(Filas(g, {{D("10000"), "01", "19", "", "", D("1900"), 0}}),
                                        Filas(g, {{D("10000"), "06", D("2.5"), "", "", D("250"), 0},
                                                  {D("10000"), "05", D("15"), "", "", D("0"), 0}}),
                                        Filas(h, {{"01", D("1900")}}), Filas(h, {{"06", D("250")}, {"05", D("0")}}));
    EXPECT_EQ(b, "02G|10000.00|01||19|||1900.00|0.00|||||%02G|10000.00|06||2.50|||250.00|0.00|||||%%"
                 "02H|01|1900.00||||%02H|06|250.00||||");
    // A total row with a null code or a null amount stops the invoice; null isn't treated like the
    // zero that is skipped above.
    EXPECT_THROW(BloqueImpuestosDe(Ninguna(), Ninguna(), Filas(h, {{Valor::Nulo(), D("5")}}), Ninguna()),
                 ErrorFacturaElectrónica);
    EXPECT_THROW(BloqueImpuestosDe(Ninguna(), Ninguna(), Filas(h, {{"01", Valor::Nulo()}}), Ninguna()),
                 ErrorFacturaElectrónica);
}

// Four lines cover the combinations of discount and tax as well as the description and note rules.
// Discounts are matched to a line by IdDetalle and serials by IdFacturaDetalle, both against
// Número.
TEST(ElectronicaLineas, DescripcionNotaSerialesYGrupos) {
    const QStringList n = Línea03Nombres();
    const QString d25(25, 'D');
    Registros líneas = Filas(n, {Línea(1, 0, "", "TORNILLO", "x"),          // short technical text, no tax
                                 Línea(2, 1, d25, "", "y"),                 // long description
                                 Línea(3, 1, "ARROZ", "", "z"),             // short description
                                 Línea(4, 0, "CAFE", "", QString(21, 'N'))});  // long note
    Registros descuentos = Filas({"IdDetalle", "Codigo", "Descripcion", "Indicador", "ValorDescuento", "ValorBase",
                                  "Porcentaje", "Secuencia"},
                                 {{3, "00", "Descuento", "false", D("100"), D("1000"), D("10"), "9"},
                                  {4, "00", "Descuento", "false", D("50"), D("500"), D("10"), "9"}});
    Registros seriales = Filas({"IdFacturaDetalle", "Email_1"}, {{1, "3571"}, {1, "3572"}, {2, "X9"}});
    // U+00AC (¬) separates the lines of the invoice, and "$$" the records belonging to one line:
    // 03 first, then 03A if discounted, then 03C and 03D if taxed.
    const QStringList grupos = BloqueDetalleDe(líneas, descuentos, seriales).split(QChar(0x00AC));
    ASSERT_EQ(grupos.size(), 4);
    const QStringList l1 = grupos[0].split("$$");
    ASSERT_EQ(l1.size(), 1);  // no discount, no tax
    QStringList c = Campos(l1[0]);
    ASSERT_EQ(c.size(), 41);
    // Descripcion is empty, so the technical text stands in, and being short it gets the product
    // code appended.
    EXPECT_EQ(c[9], "TORNILLO Código:P01");
    EXPECT_EQ(c[24], "TORNILLO Código:P01 x");  // 21 characters
    EXPECT_EQ(c[26], "1980.50");
    EXPECT_EQ(c[28], "0.00");
    // The row holds 0 in secuencia, but the record must carry 1 for the first line.
    EXPECT_EQ(c[29], "1");
    EXPECT_EQ(c[30], "IMEI: 3571,3572");
    const QStringList l2 = grupos[1].split("$$");
    ASSERT_EQ(l2.size(), 3);  // tax, no discount
    EXPECT_EQ(Campos(l2[0])[24], d25 + " y");
    EXPECT_EQ(Campos(l2[0])[30], "IMEI: X9");
    EXPECT_EQ(l2[1], "03C|1664.29|01||19||94|316.21||||||");
    EXPECT_EQ(l2[2], "03D|01|316.21|||||");
    const QStringList l3 = grupos[2].split("$$");
    ASSERT_EQ(l3.size(), 4);  // discount and tax
    EXPECT_EQ(Campos(l3[0])[24], "ARROZ Código:P01");
    // A line without serials leaves the field empty, with no "IMEI: " prefix.
    EXPECT_EQ(Campos(l3[0])[30], "");
    EXPECT_EQ(l3[1], "03A|00|Descuento|false|100.00|1000.00|10.00|3|||||");
    const QStringList l4 = grupos[3].split("$$");
    ASSERT_EQ(l4.size(), 2);  // discount, no tax
    // The 21-character note stands alone here, without description or code.
    EXPECT_EQ(Campos(l4[0])[24], QString(21, 'N'));
    // Without lines the block is empty, even though discount and serial rows exist.
    EXPECT_EQ(BloqueDetalleDe(Ninguna(n), descuentos, seriales), QString());
    EXPECT_EQ(SerialesDe(seriales, 9), QString());
}

// Feeds the built blocks to the checker, which returns an empty string when it accepts them and
// otherwise a text naming the record at fault.
TEST(ElectronicaBloques, LosBloquesConstruidosPasanLaRevision) {
    const QStringList n{"Observaciones", "Vendedor", "IdVendedor"};
    const QStringList f{"CódigoRemisión", "IdCliente", "FechaFactura", "FechaVencimiento"};
    Registros factura = Filas(f, {{"R-1", 20, QDate(2026, 3, 1), QDate(2026, 3, 31)}});
    const QStringList nombres{"Codigo", "Prefijo1", "Fecha", "FechaVence", "Moneda", "Propina", "Descuento", "SubTotal",
                              "NetoFactura", "CantidadDecimales", "FechaFinPeriodoFacturacion",
                              "FechaInicioPeriodoFacturacion", "FechaPagoImpuestos", "CargosAplicados", "TipoOperacion",
                              "TotalAnticipos", "totalBaseImponible", "totalBrutoConImpuesto", "totalCargosAplicados",
                              "totalProductos"};
    Valores cab{"12", "", QDate(2026, 3, 1), QDate(2026, 3, 31), "COP", 0, 0, 0, 0, "2", "", "", "", 0, "10", 0, 0, 0, 0, 1};
    // Ten blocks in the order the checker expects, including the empty one; the position tells it
    // which records to look for.
    QStringList b{BloquePartes(Cliente("ANA"), Ninguna({"Codigo"}), Ninguna()),
                  RegistroEncabezadoDe(Filas(nombres, {cab})),
                  BloqueDescuentosDe(Ninguna()),
                  "02D|%%02E|",
                  "",
                  BloqueImpuestosDe(Ninguna(), Ninguna(), Ninguna(), Ninguna()),
                  BloquePagoDe(Ninguna(), factura),
                  BloqueNotasDe(Filas(n, {{"Hola", "Ana", 3}})),
                  "04|",
                  BloqueDetalleDe(Filas(Línea03Nombres(), {Línea(1, 1, "A", "", "")}), Ninguna({"IdDetalle"}),
                                  Ninguna({"IdFacturaDetalle"}))};
    // The address rows are missing here ("-1"): the checker finds it.
    EXPECT_TRUE(plataforma::RevisarBloquesFactura(b).contains("01C"));
    QStringList dir{"Acuidadode"};
    // Keeps the first two groups, 01 with 01A and 01E with 01F, and puts filled-out 01C and 01D
    // records, 30 bars each, in place of the "-1" ones. Nothing else changes, so the empty result
    // shows the addresses were the sole complaint.
    b[0] = b[0].section("%%", 0, 1) + "%%" + "01C" + QString(30, '|') + "%%" + "01D" + QString(30, '|');
    EXPECT_EQ(plataforma::RevisarBloquesFactura(b), QString());
}
