// The print-template control on the demo database: merge, name checks, printing
// to recording printers, PDF and export, and the template store.
#include "basedatos/impresion/tablas_impresion.h"
#include "comun/conexion_compartida.h"
#include "plataforma/contenedor_documento.h"
#include "plataforma/dialogos.h"
#include "plataforma/paginador.h"
#include "soporte/demo_compartida.h"
#include "telarin/informes/complementos.h"
#include "telarin/informes/impresion_diseno.h"
#include "telarin/informes/llenar_datos_combinados.h"
#include "telarin/informes/plantillas.h"

#include <QCoreApplication>
#include <QDir>
#include <QPdfDocument>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextTable>
#include <gtest/gtest.h>

using namespace telarin;
using plataforma::Valor;
using pruebas::MotorPrueba;

namespace {

// Drops every whitespace character, because text read back from a PDF can break words and lines in
// other places than the template does. Strip both sides of a comparison or write the expected text
// without blanks, as in "BANDEJAPAISA".
QString SinBlancos(QString s) { return s.remove(QRegularExpression(QStringLiteral("\\s"))); }

// A template over the demo invoices that uses every merge rule at once.
QString XmlPrueba(const QString& título, const QString& orientación = QStringLiteral("vertical")) {
    // The title carries the merge settings rather than a caption, so callers pass strings such as
    // kAjustes. It is escaped because it goes into the XML as it is. Both values go in through one
    // arg call, which fills the placeholders in a single pass, so a percent sign and digit inside
    // the settings would not be taken for a placeholder.
    return QStringLiteral(R"(<documento version="1">
 <titulo>%1</titulo>
 <pagina tamano="A4" orientacion="%2"/>
 <parte id="1"><p><t>Mesa </t><campo tipo="7" datos="MERGEFIELD|IdMesa|0|0|0|0|0|0|0|0|">«IdMesa»</campo></p></parte>
 <parte id="4"><p><campo tipo="7" datos="MERGEFIELD|IdMesa|0|0|0|0|0|0|0|0|">«PIE»</campo></p></parte>
 <parte id="16">
  <p><t>Fecha </t><campo tipo="7" datos="MERGEFIELD|FechaFactura|26|0|0|0|0|0|0|0|">«F»</campo></p>
  <p><t>Marca </t><campo tipo="7" datos="MERGEFIELD|IdMesa|19|0|0|0|0|0|3|0|">«M»</campo><t>.</t></p>
  <p><t>Oculto </t><campo tipo="7" datos="MERGEFIELD|Cantidad|0|1|11|0|0|0|0|1|">«Cant»</campo><t>.</t></p>
  <p><t>Visible </t><campo tipo="7" datos="MERGEFIELD|Cantidad|0|1|11|0|0|0|0|0|">«Titulo»</campo></p>
  <p><t>Total </t><campo tipo="7" datos="MERGEFIELD|TotalFactura|1|0|0|0|0|0|0|0|">«T»</campo></p>
  <tabla id="11" columnas="3">
   <fila><celda><p>#</p></celda><celda><p>Producto</p></celda><celda><p>Cantidad</p></celda></fila>
   <fila><celda><p>x</p></celda><celda><p>x</p></celda><celda><p>x</p></celda></fila>
  </tabla>
 </parte>
</documento>)")
        .arg(título.toHtmlEscaped(), orientación);
}

// Records end in ";" and their fields are split by "|". Record 0 names the main source and its key
// column. Record 11 belongs to the table with id 11: source, key, the columns in cell order, then
// the column to sort by. The "#" column receives the row number, and the final 1 goes with the
// descending order that the detail test expects.
const QString kAjustes = QString::fromUtf8(
    "0|impresiónfacturas|idfactura;11|impresiónfacturasdetalles|idfactura|0|#¦0¦,nombreproducto¦0¦,cantidad¦1¦,|"
    "nombreproducto|1;");

// gtest builds a new fixture for each test, so impresoras_ starts without jobs. Within one test
// the jobs pile up, which is why tests clear trabajos before they count again.
class Impresion : public pruebas::ConDemoCompartida {
protected:
    // Turns the XML into a document and stores it in container form as a new Impresión row. The id
    // must be free; the tests here use 900 and up.
    void GuardarPlantilla(int id, const QString& xml, int dobleCara = 0) {
        plataforma::DocumentoTexto d;
        QString e;
        // An ASSERT in a helper leaves only the helper. The calling test goes on without the row,
        // so a broken template shows up here first and then again at its VistaPrevia.
        ASSERT_TRUE(plataforma::XmlADocumento(xml, d, &e)) << e.toStdString();
        c_->Ejecutar("INSERT INTO Impresión (IdImpresión, NombreImpresión, DocumentoTexto, SwDobleCara) VALUES (?, ?, ?, ?)",
                     {id, "Prueba/con:barras", plataforma::GuardarContenedor(d), dobleCara});
    }
    // Takes out the mark that stands in for an empty field, so that a field merged to nothing can
    // be checked as plain text such as "Marca .".
    static QString Cuerpo(ImpresiónDiseño& v) { return v.Txt().Cuerpo()->toPlainText().remove(plataforma::MarcaCampoVacío); }

    ImpresorasDePrueba impresoras_;
};

// Takes each bundled template through preview and print with demo records. Most amounts are read
// from the print views at run time, so the expected text follows the demo data instead of
// repeating it.
TEST_P(Impresion, LasPlantillasIncluidasSeLlenanConLosDatosDemo) {
    // An amount of the print views as the templates print it (format 6, whole pesos).
    auto pesos = [&](const char* sql) {
        // Rounding to 0 decimals comes before the division, because dividing the units by Factor
        // alone would cut the fraction off instead of rounding it.
        QString cifras = QString::number(c_->Consultar(QString::fromUtf8(sql)).Campo(0).Decimal().Redondear(0).Unidades() /
                                         plataforma::Decimal::Factor);
        // Works from the right so that the positions still to come do not shift. 1234567 has 7
        // digits: a dot at 4 gives 1234.567, then one at 1 gives 1.234.567. For 180000 the next
        // position is 0 and the loop ends, so no dot leads the number.
        for (int i = cifras.size() - 3; i > 0; i -= 3) cifras.insert(i, u'.');
        return QStringLiteral("$ ") + cifras;
    };
    // The same figure is expected on templates 45, 49 and 67, so the closing, the sales by product
    // and the sales by department have to agree on it.
    const QString ventas = pesos("SELECT TotalVentas FROM ImpresiónCierresCaja WHERE IdCierre = 1");
    // registro is the key in the template's own main source, so "1" is an invoice for template 23
    // and a cash closing for template 45. archivo is used only when page images are kept.
    struct Caso {
        int plantilla;
        QString registro;
        QStringList textos;
        QString archivo;
    };
    for (const Caso& caso : std::vector<Caso>{
             {23, "1", {"BANDEJA PAISA", "LIMONADA NATURAL", "POSTRE DE NATAS", "RESTAURANTE EL FOGÓN", "Cajero"},
              "factura_23.png"},
             {53, "3", {"PRECUENTA", "AJIACO SANTAFEREÑO", "GASEOSA 400 ML", "no es una factura",
                       // The taxes are on paper, so the lines and the total add up.
                       "Impuestos " + pesos("SELECT ValorImpuesto FROM ImpresiónFacturas WHERE IdFactura = 3"),
                       "TOTAL " + pesos("SELECT TotalFactura FROM ImpresiónFacturas WHERE IdFactura = 3")},
              "precuenta_53.png"},
             {45, "1", {"CIERRE DE CAJA No. 1", "CHURRASCO 350 G", "CERVEZA NACIONAL", ventas,
                        pesos("SELECT TotalCaja FROM ImpresiónCierresCaja WHERE IdCierre = 1")},
              "cierre_45.png"},
             {1, "1", {"FACTURA DE VENTA", "No. 1001", "Ventas de contado", "101", "BANDEJA PAISA",
                   pesos("SELECT TotalPagar FROM ImpresiónFacturas WHERE IdFactura = 1")},
              "factura_carta_1.png"},
             {2, "1", {"RECIBO DE CAJA No. 0001", "Cliente general", "Anticipo evento 20 personas", "$ 180.000"},
              "recibo_2.png"},
             {4, "2", {"LIQUIDACIÓN DOMICILIOS", "Luis Alberto Gómez Ruiz", "1001", "1002",
                  pesos("SELECT TotalRecibo FROM ImpresiónRecibosCaja WHERE IdPago = 2")},
              "liquidacion_4.png"},
             {6, "1", {"COMPROBANTE DE EGRESO", "0001", "DISTRIBUIDORA DE CARNES LA MONTAÑA", "$ 366.250"},
              "egreso_6.png"},
             {10, "1", {"NOTA CRÉDITO", "1002", "Devolución de dos cervezas", "CERVEZA NACIONAL", "$ 12.000"},
              "nota_cliente_10.png"},
             {32, "1", {"COTIZACIÓN", "CT0000000001", "Marta Díaz Peña", "POSTRE DE NATAS", "$ 970.000"},
              "cotizacion_32.png"},
             {49, "1", {"VENTAS X PRODUCTOS No. 1", "BANDEJA PAISA", "CHURRASCO 350 G", ventas},
              "totales_productos_49.png"},
             {63, "1", {"SALIDA DE PRODUCTOS No. 1", "Botellas rotas", "CERVEZA NACIONAL", "$ 9.000"},
              "salida_63.png"},
             {64, "1", {"INGRESO DE PRODUCTOS No. 1", "GASEOSA 400 ML", "CERVEZA NACIONAL", "$ 196.800"},
              "ingreso_64.png"},
             {67, "1", {"VENTAS X DEPARTAMENTO No. 1", "PLATOS FUERTES", "BEBIDAS", "POSTRES", ventas},
              "totales_departamentos_67.png"},
             {75, "1", {"APERTURA DE CAJA No. 1", "Cajero", "$ 200.000", "DOSCIENTOS MIL"}, "apertura_75.png"},
         }) {
        SCOPED_TRACE(caso.plantilla);
        // A new control for each case, so that no text or state of the previous template can
        // satisfy the checks.
        ImpresiónDiseño v;
        ASSERT_TRUE(v.VistaPrevia(caso.plantilla, caso.registro, "14/03/2026")) << v.ÚltimoError().toStdString();
        const QString texto = v.Txt().TextoPlano();
        for (const QString& t : caso.textos) EXPECT_TRUE(texto.contains(t)) << t.toStdString() << "\n" << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("«"))) << texto.toStdString();  // no label left unfilled
        // Page images are kept on one engine only. Both engines would otherwise write the same
        // file names.
        impresoras_->guardarImágenes = GetParam() == MotorPrueba::SQLite;
        ASSERT_TRUE(v.ImprimirxDispositivo("Caja"));
        ASSERT_EQ(impresoras_->trabajos.size(), 1u);
        if (impresoras_->guardarImágenes) {
            const QImage página = impresoras_->trabajos[0].imágenes.at(0);
            // QImage::save does not create folders, so the folder has to exist first.
            QDir().mkpath(QCoreApplication::applicationDirPath() + "/imagenes");
            página.save(QCoreApplication::applicationDirPath() + "/imagenes/" + caso.archivo);
            // Dark text reaches the page's top rows (the company's name, under the
            // logo's frame where the template has one) and well below them (the lines).
            int oscurosArriba = 0, oscurosAbajo = 0;
            // Looks at every second column, so the thresholds below count about half of the dark
            // pixels. The conditional picks which counter to increment: on a page 1000 pixels
            // high, rows 0 to 199 go to oscurosArriba and the rest to oscurosAbajo.
            for (int y = 0; y < página.height(); ++y)
                for (int x = 0; x < página.width(); x += 2)
                    if (qGray(página.pixel(x, y)) < 100) (y < página.height() / 5 ? oscurosArriba : oscurosAbajo)++;
            EXPECT_GT(oscurosArriba, 50);
            EXPECT_GT(oscurosAbajo, 500);
        }
        // Without this the next case would find two jobs and fail its count of one.
        impresoras_->trabajos.clear();
    }
    EXPECT_TRUE(diálogos_->mensajes.empty());

    // A cash day without sales still closes and opens on paper, with its base and zero sales.
    c_->Ejecutar("INSERT INTO CierreDiarioCaja (IdCierre, Fecha, IdUsuario, IdEstado, SaldoInicial) VALUES (7, ?, 2, 0, ?)",
                 {QDate(2026, 3, 15), plataforma::Decimal::DesdeUnidades(500000000LL)});
    // These four templates are the ones keyed by a cash closing in the table above. Each must
    // preview record 7 although no sale belongs to it.
    for (int plantilla : {45, 49, 67, 75}) {
        SCOPED_TRACE(plantilla);
        ImpresiónDiseño v;
        ASSERT_TRUE(v.VistaPrevia(plantilla, "7")) << v.ÚltimoError().toStdString();
        const QString texto = v.Txt().TextoPlano();
        EXPECT_TRUE(texto.contains("No. 7")) << texto.toStdString();
        // Closing 1 does print this product, so finding it here would mean that lines of another
        // day had slipped in.
        EXPECT_FALSE(texto.contains("BANDEJA PAISA"));
        if (plantilla == 45) {
            // The opening balance was inserted as 500000000 units. At 10000 units to the peso that
            // is 50000, printed as "$ 50.000".
            EXPECT_TRUE(texto.contains("$ 50.000")) << texto.toStdString();
        }
        if (plantilla == 49) {
            EXPECT_TRUE(texto.contains("Facturas: 0")) << texto.toStdString();
        }
    }
    EXPECT_TRUE(diálogos_->mensajes.empty());
}

// Checks the merge rules one by one on invoice 1, then merges an invoice without lines in the same
// control.
TEST_P(Impresion, LlenaCamposFormatosYDetalleOrdenado) {
    GuardarPlantilla(900, XmlPrueba(kAjustes));
    ImpresiónDiseño v;
    ASSERT_TRUE(v.VistaPrevia(900, "1")) << v.ÚltimoError().toStdString();
    const QString cuerpo = Cuerpo(v);
    EXPECT_TRUE(cuerpo.contains("Fecha 14/03/2026")) << cuerpo.toStdString();
    EXPECT_TRUE(cuerpo.contains("Marca X.")) << cuerpo.toStdString();     // code 19: the table is 3
    EXPECT_TRUE(cuerpo.contains("Oculto .")) << cuerpo.toStdString();     // hidden heading field
    // This field and the hidden one above have the same data except for the last value: 1 blanks
    // the field, 0 leaves its label standing.
    EXPECT_TRUE(cuerpo.contains("Visible «Titulo»")) << cuerpo.toStdString();
    // The invoice's total before the tip with "##,##0": its lines and their consumption tax.
    const plataforma::Decimal total =
        c_->Consultar("SELECT NetoAntesPropina FROM FacturasConsulta WHERE IdFactura = 1").Campo(0).Decimal();
    // Guards the check that follows: with a total of zero, "Total 0" could match without proving
    // anything about the amount.
    EXPECT_GT(total, plataforma::Decimal());
    // Same grouping as in the bundled template test, but without the "$ " sign, since this field
    // uses another format.
    QString cifras = QString::number(total.Redondear(0).Unidades() / plataforma::Decimal::Factor);
    for (int i = cifras.size() - 3; i > 0; i -= 3) cifras.insert(i, u'.');
    EXPECT_TRUE(cuerpo.contains("Total " + cifras))
        << cuerpo.toStdString();
    // The header field is merged with the same IdMesa that made the mark print: its value 3 equals
    // the 3 in that field's data.
    EXPECT_EQ(v.Txt().Parte(plataforma::partes::Encabezado)->toPlainText(), "Mesa 3");
    // The footer's field names IdMesa too, yet it keeps its label: the preview leaves this part
    // unmerged.
    EXPECT_EQ(v.Txt().Parte(plataforma::partes::Pie)->toPlainText(), QString::fromUtf8("«PIE»"));
    // One row per line, numbered, ordered by product name descending.
    QTextTable* t = v.Txt().Tabla(11);
    ASSERT_NE(t, nullptr);
    // The heading row plus three invoice lines. The template's sample row of "x" cells is used up
    // by the merge and does not remain as an extra row.
    ASSERT_EQ(t->rows(), 4);
    const QStringList esperado{"1", "POSTRE DE NATAS", "1", "2", "LIMONADA NATURAL", "2", "3", "BANDEJA PAISA", "2"};
    QStringList visto;
    for (int r = 1; r < 4; ++r)
        for (int c = 0; c < 3; ++c) {
            // A table cell has no call that returns its text, so a cursor selects from its first
            // to its last position and the selection is read.
            QTextCursor cur = t->cellAt(r, c).firstCursorPosition();
            cur.setPosition(t->cellAt(r, c).lastCursorPosition().position(), QTextCursor::KeepAnchor);
            visto << cur.selectedText();
        }
    EXPECT_EQ(visto, esperado);

    // An invoice without lines leaves the detail table as the template has it.
    c_->Ejecutar("INSERT INTO Facturas (IdFactura, IdEmpresa, IdMesa) VALUES (50, 0, 9)");
    // Uses the same control again on purpose. Two rows instead of four show that the second
    // preview starts from the stored template and not from the table already filled for invoice 1.
    ASSERT_TRUE(v.VistaPrevia(900, "50"));
    EXPECT_EQ(v.Txt().Tabla(11)->rows(), 2);
    EXPECT_TRUE(Cuerpo(v).contains("Marca ."));  // table 9 is not 3
    EXPECT_TRUE(diálogos_->mensajes.empty());
}

// Adds 500 lines to the three that invoice 1 already has and checks that the detail table holds
// them all and spreads over several pages.
TEST_P(Impresion, QuinientosRenglonesPaginanConEncabezadoRepetido) {
    for (int i = 0; i < 500; ++i)
        c_->Ejecutar("INSERT INTO FacturasDetalles (IdFactura, IdProducto, Cantidad) VALUES (1, ?, ?)", {1 + i % 9, i + 1});
    GuardarPlantilla(901, XmlPrueba(kAjustes));
    ImpresiónDiseño v;
    ASSERT_TRUE(v.VistaPrevia(901, "1"));
    // One heading row, the 3 demo lines and the 500 added ones.
    EXPECT_EQ(v.Txt().Tabla(11)->rows(), 504);
    // One copy with an empty printer name, which means the current printer.
    ASSERT_TRUE(v.ImprimirxDispositivo("1|"));
    ASSERT_EQ(impresoras_->trabajos.size(), 1u);
    EXPECT_GT(impresoras_->trabajos[0].páginas, 5);
}

// Every page of a long invoice says which invoice it is: the pages after the
// first repeat its number and date in their header, on letter and roll paper.
TEST_P(Impresion, LasPaginasDeUnaFacturaLargaRepitenNumeroYFecha) {
    // Enough lines to push both templates onto a second page. The product ids cycle from 1 to 9.
    for (int i = 0; i < 90; ++i)
        c_->Ejecutar("INSERT INTO FacturasDetalles (IdFactura, IdProducto, Cantidad, PrecioUnidad) VALUES (1, ?, 1, 1000)",
                     {1 + i % 9});
    const plataforma::Registros f =
        c_->Consultar("SELECT CódigoFactura, FechaFactura FROM Facturas WHERE IdFactura = 1");
    const QString código = f.Campo(0).Texto(), fecha = f.Campo(1).Fecha().toString(QStringLiteral("dd/MM/yyyy"));
    QTemporaryDir dir;
    for (int plantilla : {1, 23}) {
        SCOPED_TRACE(plantilla);
        ImpresiónDiseño v;
        ASSERT_TRUE(v.VistaPrevia(plantilla, "1")) << v.ÚltimoError().toStdString();
        const QString pdf = dir.filePath(QStringLiteral("larga_%1.pdf").arg(plantilla));
        // The return value is the path written, and it is empty when nothing was written, so
        // comparing it with the request covers both.
        ASSERT_EQ(v.CrearPDFAutomatico(pdf), pdf);
        QPdfDocument leído;
        ASSERT_EQ(leído.load(pdf), QPdfDocument::Error::None);
        // With a single page the loop below would pass without ever looking at a repeated header.
        ASSERT_GE(leído.pageCount(), 2);
        for (int página = 0; página < leído.pageCount(); ++página) {
            SCOPED_TRACE(página + 1);
            const QString texto = SinBlancos(leído.getAllText(página).text());
            EXPECT_TRUE(texto.contains(SinBlancos(código))) << texto.toStdString();
            EXPECT_TRUE(texto.contains(fecha)) << texto.toStdString();
        }
        if (plantilla == 1 && GetParam() == MotorPrueba::SQLite) {
            QDir().mkpath(QCoreApplication::applicationDirPath() + "/imagenes");
            // Page indexes count from 0, so 1 is the second page.
            leído.render(1, QSize(612, 792)).save(QCoreApplication::applicationDirPath() + "/imagenes/factura_carta_pagina_2.png");
        }
    }
}

// Each case spoils one part of the settings and leaves the rest valid. The preview must fail with
// one message that names the culprit, and the control must then refuse to print or export.
TEST_P(Impresion, UnaPlantillaQueNombraLoQueNoExisteNoImprimeYLoNombra) {
    struct Caso {
        const char* nombre;
        QString ajustes;
        QString nombrado;
    };
    const std::vector<Caso> casos{
        {"fuente", "0|noexiste|idfactura;", "noexiste"},
        {"llave", "0|impresiónfacturas|clave;", "clave"},
        {"inyección en la fuente", "0|impresiónfacturas where 1=1 --|idfactura;", "impresiónfacturas where 1=1 --"},
        {"columna del detalle", QString::fromUtf8("0|impresiónfacturas|idfactura;11|impresiónfacturasdetalles|idfactura|0|"
                                                  "precio from facturas --¦0¦,|-1|0;"),
         "precio from facturas --"},
        {"campo de orden", QString::fromUtf8("0|impresiónfacturas|idfactura;11|impresiónfacturasdetalles|idfactura|0|"
                                             "cantidad¦0¦,|cantidad desc, 1|0;"),
         "cantidad desc, 1"},
        {"registro que no existe", "0|impresiónfacturas|idfactura;", "777"},
    };
    // Every case stores its own template row, so the six cases take ids 910 to 915.
    int id = 910;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        GuardarPlantilla(id, XmlPrueba(caso.ajustes));
        ImpresiónDiseño v;
        // Messages accumulate between cases, and the count of one below is meant for this case
        // alone.
        diálogos_->Limpiar();
        // In the last case nombrado is also the record asked for. The others use invoice 1, which
        // exists, so only the bad name can make them fail.
        EXPECT_FALSE(v.VistaPrevia(id, caso.nombrado == "777" ? "777" : "1"));
        EXPECT_TRUE(v.ÚltimoError().contains(caso.nombrado)) << v.ÚltimoError().toStdString();
        ASSERT_EQ(diálogos_->mensajes.size(), 1u);
        EXPECT_EQ(diálogos_->mensajes[0].título, "Error en los campos");
        EXPECT_FALSE(v.ImprimirxDispositivo("Caja"));
        EXPECT_TRUE(v.CrearPDFAutomatico(QDir::temp().filePath("no.pdf")).isEmpty());
        ++id;
    }
    EXPECT_TRUE(impresoras_->trabajos.empty());
    // The SQL fragments in the settings above must not run as statements: the three demo invoices
    // are still there.
    EXPECT_EQ(c_->Consultar("SELECT count(*) FROM Facturas").Campo(0).Entero(), 3);
    // A field naming no column of the main source.
    GuardarPlantilla(930, QStringLiteral(R"(<documento version="1"><titulo>0|impresiónfacturas|idfactura;</titulo>
      <parte id="16"><p><campo tipo="7" datos="MERGEFIELD|NoHay|0|0|0|0|0|0|0|0|">x</campo></p></parte></documento>)"));
    // Here the source and key are valid and the unknown name sits in a merge field of the body. It
    // stops the preview just the same, and the quick print after it.
    ImpresiónDiseño v;
    EXPECT_FALSE(v.VistaPrevia(930, "1"));
    EXPECT_TRUE(v.ÚltimoError().contains("NoHay"));
    EXPECT_FALSE(v.ImpresiónRápida());
}

TEST_P(Impresion, ImprimeCopiasDispositivoDobleCaraYOrientacion) {
    // The landscape page comes from the XML, and the 1 stored in SwDobleCara turns on two-sided
    // printing. Both are expected on every job below without being set on the control.
    GuardarPlantilla(940, XmlPrueba(kAjustes, "horizontal"), 1);
    ImpresiónDiseño v;
    ASSERT_TRUE(v.VistaPrevia(940, "1"));
    int descargas = 0;
    v.Unload.Conectar([&](int) { ++descargas; });
    struct Caso {
        const char* nombre;
        QString dispositivo;
        bool ok;
        std::size_t trabajos;
        QString impresora;
    };
    // The order of the cases matters. "3|" names no printer and prints on Cocina because the case
    // before chose it, and the refused ones expect Caja to remain from "0|caja". That case also
    // shows that zero copies print one and that case is ignored in names. A partial name such as
    // "Coc" does not match.
    for (const Caso& caso : std::vector<Caso>{
             {"nombre solo", "Cocina", true, 1, "Cocina"},
             {"copias sin nombre", "3|", true, 3, "Cocina"},
             {"cero copias", "0|caja", true, 1, "Caja"},
             {"no instalada", "Bodega", false, 0, "Caja"},
             {"prefijo de otra", "2|Coc", false, 0, "Caja"},
             {"copias negativas", "-2|Caja", false, 0, "Caja"},
         }) {
        SCOPED_TRACE(caso.nombre);
        impresoras_->trabajos.clear();
        EXPECT_EQ(v.ImprimirxDispositivo(caso.dispositivo), caso.ok);
        ASSERT_EQ(impresoras_->trabajos.size(), caso.trabajos);
        EXPECT_EQ(ImpresoraActual(), caso.impresora);
        // The refused cases have no jobs, so the loop does not run for them.
        for (const auto& t : impresoras_->trabajos) {
            EXPECT_EQ(t.trabajo.impresora, caso.impresora);
            EXPECT_EQ(t.trabajo.orientación, QPageLayout::Landscape);
            EXPECT_EQ(t.trabajo.dobleCara, DobleCara::BordeLargo);
        }
    }
    // Unload fires once for each successful call and not once for each copy: three cases print,
    // with five jobs among them.
    EXPECT_EQ(descargas, 3);
    v.setDobleCaraBordeCorto(true);
    impresoras_->trabajos.clear();
    ASSERT_TRUE(v.ImprimirxDispositivo("Caja"));
    EXPECT_EQ(impresoras_->trabajos.at(0).trabajo.dobleCara, DobleCara::BordeCorto);

    // The print dialog: its Cancel prints nothing, its printer and copies apply.
    impresoras_->trabajos.clear();
    // No choice has been queued for the dialog, which the recording printers treat as Cancel.
    EXPECT_FALSE(v.ImprimirArchivo());
    EXPECT_TRUE(impresoras_->trabajos.empty());
    impresoras_->elecciones.push_back(EleccionImpresora{"Cocina", 2});
    EXPECT_TRUE(v.ImprimirArchivo());
    ASSERT_EQ(impresoras_->trabajos.size(), 2u);
    EXPECT_EQ(impresoras_->trabajos[1].trabajo.impresora, "Cocina");
    // Jobs sent through the dialog are one-sided here, even though the template and the control
    // ask for two sides.
    EXPECT_EQ(impresoras_->trabajos[1].trabajo.dobleCara, DobleCara::No);
    // The cancelled dialog and the accepted one. Printing by device name shows none.
    EXPECT_EQ(impresoras_->diálogosMostrados, 2);

    // A printer that fails is reported.
    impresoras_->fallar = true;
    diálogos_->Limpiar();
    EXPECT_FALSE(v.ImprimirxDispositivo("Caja"));
    EXPECT_EQ(diálogos_->mensajes.size(), 1u);
    impresoras_->fallar = false;
    // With no printers installed the call fails before a name can match, and the error says so
    // instead of blaming "Caja".
    impresoras_->instaladas.clear();
    EXPECT_FALSE(v.ImprimirxDispositivo("Caja"));
    EXPECT_TRUE(v.ÚltimoError().contains("ninguna impresora"));
}

TEST_P(Impresion, EscribePDFYExportaSegunLaExtension) {
    QTemporaryDir dir;
    ImpresiónDiseño v;
    ASSERT_TRUE(v.VistaPrevia(23, "1"));
    const QString pdf = dir.filePath("Factura_1.pdf");
    EXPECT_EQ(v.CrearPDFAutomatico(pdf), pdf);
    QPdfDocument leído;
    ASSERT_EQ(leído.load(pdf), QPdfDocument::Error::None);
    const QString texto = SinBlancos(leído.getAllText(0).text());
    EXPECT_TRUE(texto.contains("BANDEJAPAISA")) << texto.toStdString();
    EXPECT_TRUE(texto.contains(SinBlancos(QString::fromUtf8("RESTAURANTE EL FOGÓN"))));

    struct Caso {
        const char* archivo;
        bool escrito;
        const char* contiene;
    };
    // The extension alone picks the format. For an unsupported one the call returns an empty path,
    // creates no file and shows a single message.
    for (const Caso& caso : std::vector<Caso>{{"f.txt", true, "BANDEJA PAISA"},
                                              {"f.html", true, "<html>"},
                                              {"f.rtf", false, ""},
                                              {"f.docx", false, ""},
                                              {"f.doc", false, ""},
                                              {"f.css", false, ""}}) {
        SCOPED_TRACE(caso.archivo);
        diálogos_->Limpiar();
        const QString ruta = dir.filePath(caso.archivo);
        EXPECT_EQ(v.CrearPDFAutomatico(ruta).isEmpty(), !caso.escrito);
        EXPECT_EQ(QFile::exists(ruta), caso.escrito);
        if (caso.escrito) {
            QFile f(ruta);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(caso.contiene));
        } else {
            ASSERT_EQ(diálogos_->mensajes.size(), 1u);
            EXPECT_EQ(diálogos_->mensajes[0].texto, "Formato no soportado");
        }
    }
    // The save dialog: cancelled writes nothing; a name without extension becomes a PDF.
    EXPECT_TRUE(v.CreateArchivo("*").isEmpty());
    // Queued file names answer the save dialog in turn. With the queue empty, as in the call
    // above, the dialog counts as cancelled.
    diálogos_->archivos.push_back(dir.filePath("elegido"));
    // The result is a document name and not the path written. The path, with the added extension,
    // is read from RutaExportada.
    EXPECT_EQ(v.CreateArchivo("*"), QString::fromUtf8("Factura punto de venta_"));
    EXPECT_EQ(v.RutaExportada(), dir.filePath("elegido.pdf"));
    EXPECT_TRUE(QFile::exists(dir.filePath("elegido.pdf")));
    // The leading "../" shrinks to one underscore, and the other "/", the ":" and the "*" become
    // one each.
    EXPECT_EQ(NombreArchivoSeguro("../a/b:c*"), "_a_b_c_");

    // The save dialog opens in the user's documents folder on the document's
    // kind and number, whatever name the caller gave.
    struct Registra : plataforma::DiálogosGuionados {
        QStringList sugeridas;
        // The carpeta argument holds the whole suggested path, file name included. It is noted and
        // passed on to the scripted dialog, which has no answers queued and so cancels.
        QString GuardarArchivo(const QString& t, const QString& carpeta, const QString& f) override {
            sugeridas << carpeta;
            return DiálogosGuionados::GuardarArchivo(t, carpeta, f);
        }
    };
    auto registra = std::make_shared<Registra>();
    // Takes the place of the fixture's dialogs, so from here on requests reach registra and no
    // longer diálogos_.
    plataforma::InstalarDiálogos(registra);
    const QDir documentos(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    // nombre is what the caller passes to CreateArchivo. One row gives "Factura" and the other
    // "*", and neither appears as given in the suggestion: it is built from the template's name
    // and the invoice code, or from the closing's kind and number.
    struct Sugerida {
        int plantilla;
        const char* registro;
        const char* nombre;
        QString archivo;
    } sugeridas[] = {
        {23, "1", "Factura",
         QStringLiteral("%1 %2.pdf").arg(c_->Consultar("SELECT NombreImpresión FROM Impresión WHERE IdImpresión = 23").Campo(0).Texto(),
                                         c_->Consultar("SELECT CódigoFactura FROM Facturas WHERE IdFactura = 1").Campo(0).Texto())},
        {45, "1", "*", QStringLiteral("Cierre de caja 1.pdf")},
    };
    for (const Sugerida& k : sugeridas) {
        SCOPED_TRACE(k.plantilla);
        ImpresiónDiseño w;
        ASSERT_TRUE(w.VistaPrevia(k.plantilla, k.registro));
        registra->sugeridas.clear();
        EXPECT_TRUE(w.CreateArchivo(k.nombre).isEmpty());  // cancelled
        ASSERT_EQ(registra->sugeridas.size(), 1);
        EXPECT_EQ(registra->sugeridas[0], documentos.filePath(k.archivo));
    }
}

// Follows one template row through load, save and a conflict between two stations, then covers the
// loads and inserts that must fail. The EstadoPlantilla filled by a load has to be handed to the
// later save.
TEST_P(Impresion, AlmacenDePlantillas) {
    // A row never loaded gets the blank document, stored once.
    c_->Ejecutar("INSERT INTO Impresión (IdImpresión, NombreImpresión) VALUES (960, 'Nueva')");
    plataforma::DocumentoTexto d;
    EstadoPlantilla e;
    ASSERT_EQ(CargarDocumentoImpresión(960, d, e), ResultadoCarga::Cargada);
    // The blank document holds a single space, which is why the texts below end in one: the cursor
    // starts at position 0 and "Hola" goes in before it.
    EXPECT_EQ(d.Cuerpo()->toPlainText(), " ");
    EXPECT_FALSE(c_->Consultar("SELECT DocumentoTexto FROM Impresión WHERE IdImpresión = 960").Campo(0).EsNulo());

    // Save and load again; a second station's save is not overwritten.
    QTextCursor(d.Cuerpo()).insertText("Hola");
    QString error;
    ASSERT_TRUE(GrabarDocumentoImpresión(d, e, &error)) << error.toStdString();
    plataforma::DocumentoTexto otra;
    EstadoPlantilla eOtra;
    ASSERT_EQ(CargarDocumentoImpresión(960, otra, eOtra), ResultadoCarga::Cargada);
    EXPECT_EQ(otra.Cuerpo()->toPlainText(), "Hola ");
    QTextCursor(otra.Cuerpo()).insertText("Otra ");
    ASSERT_TRUE(GrabarDocumentoImpresión(otra, eOtra));
    // otra was loaded after the first save and stored later, so e describes a version that is no
    // longer in the row. The save is refused and the other station's text stays.
    EXPECT_FALSE(GrabarDocumentoImpresión(d, e, &error));
    EXPECT_TRUE(error.contains("otra estación"));

    // Nothing loaded, a missing row, a damaged document.
    EstadoPlantilla vacío;
    // A default state belongs to no loaded row, so there is nowhere to save, however good the
    // document is.
    EXPECT_FALSE(GrabarDocumentoImpresión(d, vacío));
    EXPECT_EQ(CargarDocumentoImpresión(961, d, e), ResultadoCarga::NoExiste);
    EXPECT_FALSE(GrabarDocumentoImpresión(d, e));
    // The length is given because the data contains a zero byte, where a plain C string would end.
    c_->Ejecutar("INSERT INTO Impresión (IdImpresión, DocumentoTexto) VALUES (962, ?)", {QByteArray("basura\x00\x81", 8)});
    EXPECT_EQ(CargarDocumentoImpresión(962, d, e), ResultadoCarga::Dañada);
    ImpresiónDiseño v;
    EXPECT_FALSE(v.VistaPrevia(962, "1"));
    EXPECT_FALSE(v.ImprimirxDispositivo("Caja"));
    EXPECT_TRUE(impresoras_->trabajos.empty());

    // New rows take the database's id; a refused insert answers 0.
    const int id = CrearRegistroImpresión("Mi plantilla 'con comillas'", 1, 5);
    EXPECT_GT(id, 0);
    EXPECT_EQ(c_->Consultar("SELECT NombreImpresión FROM Impresión WHERE IdImpresión = ?", {id}).Campo(0).Texto(),
              "Mi plantilla 'con comillas'");
    // Without a shared connection the insert cannot succeed. This step comes last because the
    // template functions take no connection of their own and depend on the shared one.
    comun::FijarConexiónCompartida(nullptr);
    EXPECT_EQ(CrearRegistroImpresión("x", 0, 0), 0);
}

// gtest does not run TEST_P cases that are never instantiated. Each test above runs once for each
// engine and reads the current one with GetParam.
INSTANCIAR_EN_AMBOS_MOTORES(Ambos, Impresion);

}  // namespace
