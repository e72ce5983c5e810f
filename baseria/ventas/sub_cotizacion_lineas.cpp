/*
 * Edits a sales quote as a four-step wizard with two lists of lines: the frame's grid MS, over
 * CotizacionesDetalles, and a second grid, MsOtros, over CotizacionesDetallesOtros. The frame
 * knows the first list, so this class itself loads, locks, computes, saves and deletes the second.
 * Recalcular ties them together: Importes gives the amounts of the first list's lines,
 * AjustarTotales adds the second list, and TrasRecalcular writes that list's computed cells. Lines
 * of the second list reach the database while they are edited, which is why its operations run
 * inside AnotarEscrituras.
 */
#include "baseria/ventas/sub_cotizacion_lineas.h"

#include "basedatos/documentos/contabilizacion.h"
#include "basedatos/tesoreria/valor_notas.h"
#include "baseria/abridores/registro_abridores.h"
#include "baseria/ventas/cotizaciones_funciones.h"
#include "baseria/ventas/sub_factura.h"
#include "comun/conexion_compartida.h"
#include "comun/funciones_standar.h"
#include "comun/variables.h"
#include "lustrin/fuentes.h"
#include "plataforma/decimal_fino.h"
#include "plataforma/dialogos.h"
#include "telarin/barras/barrt.h"
#include "telarin/grid/filas_editables.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace baseria::ventas {

using editores::CajaDocumento;
using editores::DescripciónEditor;
using editores::ImportesLínea;
using plataforma::Decimal;
using plataforma::Valor;
using plataforma::Valores;
using EditorCotizaciónLíneas = SubCotizaciónLineas;

namespace {

// Sizes in twips from which the layout below is derived: the pages are 15000 - 2540 = 12460 wide,
// and the totals row lies at 900 + 6900 + 160 = 7960, just under the lists.
constexpr double kAnchoCotizaciónLíneas = 15000, kAltoCotizaciónLíneas = 9765;
// The pages' size (the frame lays them right of the steps).
constexpr double kAnchoPáginaCotizaciónLíneas = kAnchoCotizaciónLíneas - 2540, kAltoPáginaCotizaciónLíneas = kAltoCotizaciónLíneas - 620;
// The lists' place on their pages, and the row of their totals.
constexpr double kArribaGridCotizaciónLíneas = 900, kAltoGridCotizaciónLíneas = 6900, kFilaTotalesCotizaciónLíneas = kArribaGridCotizaciónLíneas + kAltoGridCotizaciónLíneas + 160;

// Both lists share these columns: product 0, quantity 1, price 2, then the computed total 3, VAT 4
// and total with VAT 5. The VAT rate has no column and lives only as a field of the line.
// QString::arg replaces %1 and %2 and leaves the "%|" markers alone, because no digit follows
// their percent sign.
QString ColumnasCotizaciónLíneas(const char* cantidad, double anchoDescripción) {
    return QStringLiteral(
               "IdProducto|Descripción|%1|0|0|2|Productos|IdProducto,NombreProducto,PrecioVenta,IvaPorcentaje,"
               "PorcentajeComisión,SWFormulaSalida|Nota|0|0|0||ListaVentas=1;"
               "Cantidad|Cant|700|1|%2|0||||0|0|0||;"
               "PrecioUnidad|Precio Unidad|1400|1|7|0||||0|0|0||;"
               "%|Total|1400|1|7|0||||0|1|0||;"
               "%|1|3000|1|2|3||||0|1|0||;"
               "%|22|1400|1|6|0||||0|1|0||;")
        .arg(anchoDescripción)
        .arg(QString::fromUtf8(cantidad));
}

CajaDocumento EnPáginaCotizaciónLíneas(CajaDocumento k, int página) {
    k.página = página;
    return k;
}

CajaDocumento TotalCotizaciónLíneas(int página, double x, double y, double ancho) {
    CajaDocumento k;
    k.página = página, k.x = x, k.y = y, k.ancho = ancho;
    return k;
}

DescripciónEditor DescripciónCotizaciónLíneas() {
    DescripciónEditor d;
    // editor, header, details, key, code box, first locked box, last button hidden (1: save), no
    // line panel, no date check, no posting, no renumbering.
    d.variación = {"SubCotizaciónLineas", "Cotizaciones", "CotizacionesDetalles", "IdCotización", EditorCotizaciónLíneas::kCódigo, 0, 1,
                   false, false, 0, ""};
    d.título = QStringLiteral("COTIZACIÓN");
    d.botones = QStringLiteral("0|0;Salir|Grabar los cambios y salir;||");
    d.iconos = {IconoBarra::Salir, IconoBarra::Grabar};
    d.ancho = kAnchoCotizaciónLíneas;
    d.alto = kAltoCotizaciónLíneas;
    d.pasos = {QStringLiteral("Información cliente"), QStringLiteral("Detalles "), QStringLiteral("Electrodomesticos"),
               QStringLiteral("Revisión y Aprobación")};
    const double fuera = -4000;
    const char* const clientes = "IdCliente,Empresa,Dirección,Teléfono1,DíasFactura,AplicaRetención,IdRetención";
    const char* const clientesNit = "IdCliente,DocNúmero,Dirección,Teléfono1,DíasFactura,AplicaRetención,IdRetención";
    constexpr double F1 = 480, F2 = 1060, F3 = 1640, F4 = 2220, F5 = 2800;
    // Txt[...] finds a box by its position in this list, so the order must match the index
    // constants such as kCliente or kDescuento. Five boxes are bound to IdCliente: name and tax id
    // can be chosen from, while city, mobile and e-mail are locked and refilled by
    // CambioEncabezado. AplicarIva sits off the form but still decides whether VAT is charged.
    d.cajas = {
        CajaVenta("Código", "", fuera, fuera, 1200, 0, 0, "", "", true),
        EnPáginaCotizaciónLíneas(CajaVenta("Fecha", "Fecha", 120, F1, 1500, 26), 0),
        EnPáginaCotizaciónLíneas(CajaVenta("FechaVencimiento", "Fecha vence ", 1740, F1, 1500, 26), 0),
        EnPáginaCotizaciónLíneas(CajaVenta("IdCliente", "Cliente", 3360, F1, 4700, 0, 2, "ClientesConsulta", clientes), 0),
        EnPáginaCotizaciónLíneas(CajaVenta("IdCliente", "NIT O C.C.", 8560, F1, 2200, 0, 2, "ClientesConsulta", clientesNit), 0),
        EnPáginaCotizaciónLíneas(CajaVenta("DirecciónCliente", "Dirección", 120, F3, 6000), 0),
        EnPáginaCotizaciónLíneas(CajaVenta("TeléfonoCliente", "Teléfono", 120, F2, 1900), 0),
        EnPáginaCotizaciónLíneas(CajaVenta("IdVendedor", "Asesor", 6240, F3, 3000, 0, 2, "Empleados", "IdEmpleado,NombreEmpleado"), 0),
        CajaVenta("AplicarIva", "Factura I.V.A.", fuera, fuera, 1800, 0, 1),
        EnPáginaCotizaciónLíneas(CajaVenta("Descuento", "Descuento", 9360, F3, 1400, 12), 0),
        CajaVenta("Numeración", "", fuera, fuera, 1600, 0, 0, "", "", true),
        // The company's name at the top of the first page: shown, never typed.
        EnPáginaCotizaciónLíneas(CajaVenta("IdEmpresa", "", 5000, -180, 5800, 0, 2, "EmpresasContables", "IdEmpresa,Nombre", true), 0),
        EnPáginaCotizaciónLíneas(CajaVenta("Linea", "Línea del producto", 120, F4, 5000, 0, 2, "PuntoVentaListaDepartamentos",
                           "Id,Departamento,Observacion"),
                 0),
        EnPáginaCotizaciónLíneas(CajaVenta("Observación", "Observación", 120, 2400, 10020), 3),
        // The customer's city, mobile and e-mail: shown through their lists, never typed.
        EnPáginaCotizaciónLíneas(CajaVenta("IdCliente", "Ciudad", 8040, F2, 2720, 0, 2, "ClientesConsulta", "IdCliente,Ciudad", true), 0),
        EnPáginaCotizaciónLíneas(CajaVenta("IdCliente", "Celular", 2140, F2, 1900, 0, 2, "ClientesConsulta", "IdCliente,Teléfono2", true), 0),
        EnPáginaCotizaciónLíneas(CajaVenta("IdCliente", "E mail", 4160, F2, 3760, 0, 2, "ClientesConsulta", "IdCliente,CorreoElectronico", true),
                 0),
        EnPáginaCotizaciónLíneas(CajaVenta("Descripción", "Descripción de la línea", 120, F5, 10695), 0),
    };
    d.txtEmpresa = EditorCotizaciónLíneas::kEmpresa;
    d.cajasParte = {EditorCotizaciónLíneas::kCliente, EditorCotizaciónLíneas::kNit};
    d.parte = editores::InformaciónCliente(EditorCotizaciónLíneas::kDirección, EditorCotizaciónLíneas::kTeléfono);
    d.notaPregunta = QStringLiteral("Ingrese la observación ");
    d.notaTítulo = QStringLiteral("Cotización");
    d.páginaGrid = 1;
    d.gridX = 120, d.gridY = kArribaGridCotizaciónLíneas, d.gridAncho = kAnchoPáginaCotizaciónLíneas - 240, d.gridAlto = kAltoGridCotizaciónLíneas;
    d.columnas = ColumnasCotizaciónLíneas("3", 7300);
    // Eleven totals in the order AjustarTotales indexes them: five for the quoted products, three
    // for the other items and three for the summary. The repeated captions are told apart by
    // position alone.
    d.totales = {QStringLiteral("Bruto"),       QStringLiteral("IVA"),       QStringLiteral("Sub Total"),
                 QStringLiteral("Descuento"),   QStringLiteral("Neto"),      QStringLiteral("Bruto"),
                 QStringLiteral("IVA"),         QStringLiteral("Sub Total"), QStringLiteral("Total línea"),
                 QStringLiteral("Total Electrodomesticos"), QStringLiteral("Valor total de la cotización")};
    d.formatoTotales = 7;
    const double w = 1900, derecha = kAnchoPáginaCotizaciónLíneas - 120;
    // One place per total, in the same order: five on page 1, three on page 2, three on page 3.
    // The first two rows are aligned to the right: derecha is 12340 and a step is 1960, so the
    // five boxes start at 2540 and the last one ends at 12280. The summary boxes start at 120,
    // 3580 and 7040.
    for (int i = 0; i < 5; ++i) d.lugaresTotales.push_back(TotalCotizaciónLíneas(1, derecha - (5 - i) * (w + 60), kFilaTotalesCotizaciónLíneas, w));
    for (int i = 0; i < 3; ++i) d.lugaresTotales.push_back(TotalCotizaciónLíneas(2, derecha - (3 - i) * (w + 60), kFilaTotalesCotizaciónLíneas, w));
    for (int i = 0; i < 3; ++i) d.lugaresTotales.push_back(TotalCotizaciónLíneas(3, 120 + i * 3460, 600, 3300));
    // The other items' lines are written as they are edited: discarding undoes
    // this opening's own writes of them.
    d.filasDocumento = {{QStringLiteral("CotizacionesDetallesOtros"), QStringLiteral("IdCotización = ?")}};
    return d;
}

const bool registradoCotizaciónLíneas = [] {
    RegistrarAbridor(QStringLiteral("SubCotizaciónLineas"), [](const QStringList& a) {
        return SubCotizaciónLineas::Modificar(a.value(0), a.value(1), static_cast<unsigned char>(a.value(2).toInt()));
    });
    return true;
}();

// Text that does not read as a number gives a zero Decimal, not an error, so an empty price or
// rate in the product list is stored as zero.
Decimal DecimalDeCotizaciónLíneas(const QString& texto) {
    return Decimal::Leer(comun::ConvertirPunto(texto.trimmed())).value_or(Decimal());
}

QString SqlOtrosCotizaciónLíneas() {
    return QStringLiteral("SELECT * FROM CotizacionesDetallesOtros WHERE IdCotización = ? ORDER BY Número");
}

QLabel* TítuloCotizaciónLíneas(QWidget* padre, const QString& texto, double x, double y, double ancho) {
    auto* l = new QLabel(texto, padre);
    l->setFont(lustrin::Fuente(QStringLiteral("Arial"), 11, true));
    UbicarTwips(l, x, y, ancho, 300);
    return l;
}

}  // namespace

SubCotizaciónLineas::SubCotizaciónLineas(QWidget* padre) : MarcoDocumento(DescripciónCotizaciónLíneas(), padre) {
    TítuloCotizaciónLíneas(Fondo[0], QStringLiteral("Información del cliente"), 120, 40, 4600);
    TítuloCotizaciónLíneas(Fondo[1], QStringLiteral("Detalle de la cotización"), 120, 40, 6000);
    TítuloCotizaciónLíneas(Fondo[2], QStringLiteral("Electrodomesticos"), 120, 40, 6000);
    TítuloCotizaciónLíneas(Fondo[3], QStringLiteral("Reumen"), 120, 40, 6000);
    Txt[kEmpresa]->setOcultarBorde(1);
    Txt[kEmpresa]->setFont(lustrin::Fuente(QStringLiteral("Arial"), 11, true));
    Txt[kDescripción]->setMultiLine(true);
    // The box gets its height here, 240 twips below the 2800 given in the description. That row is
    // written out again, so moving the box means changing both places; the same holds for the 2400
    // of Observación.
    UbicarTwips(Txt[kDescripción], 120, 2800 + 240, 10695, 1620);
    Txt[kObservación]->setMultiLine(true);
    UbicarTwips(Txt[kObservación], 120, 2400 + 240, 10020, 1740);
    // The code under the steps, in sight on every page.
    auto* rótulo = new QLabel(QStringLiteral("COTIZACIÓN No"), this);
    rótulo->setFont(lustrin::Fuente(QStringLiteral("Arial"), 9, true));
    UbicarTwips(rótulo, 80, kAltoCotizaciónLíneas - 1300, 2300, 280);
    LblCódigo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    LblCódigo->setFont(lustrin::Fuente(QStringLiteral("Arial"), 14, true));
    UbicarTwips(LblCódigo, 80, kAltoCotizaciónLíneas - 1020, 2300, 380);
    // raise puts both labels above their sibling widgets, so the pages and steps cannot cover the
    // quote's number.
    rótulo->raise();
    LblCódigo->raise();

    Cmd = new QToolButton(Fondo[0]);
    Cmd->setObjectName(QStringLiteral("Cmd"));
    Cmd->setText(QStringLiteral("+"));
    Cmd->setToolTip(QStringLiteral("Crear un nuevo cliente"));
    UbicarTwips(Cmd, 3360 + 4700 + 60, 480 + 255, 330, 300);
    QObject::connect(Cmd, &QToolButton::clicked, this, [this] { NuevoCliente(); });

    MS->setAltoCuadricula(660);
    BtrDetalle = BarraCotización(Fondo[1], QString(), QStringLiteral("0|0|0;|Borrar item de la cotización|Agregar observación;|||"),
                                 {IconoBarra::Agregar, IconoBarra::BorrarDetalle, IconoBarra::Buscar});
    BtrDetalle->setObjectName(QStringLiteral("BtrDetalle"));
    UbicarTwips(BtrDetalle, 120, 380, kAnchoPáginaCotizaciónLíneas - 240, 480);
    // The click is wrapped in AnotarEscrituras so that the lines it writes are recorded and can be
    // undone when the quote is discarded.
    QObject::connect(BtrDetalle, &telarin::BarrT::Operacion, this, [this](int i) { AnotarEscrituras([&] { OperaciónDetalle(i); }); });

    MsOtros = new telarin::GridEditable(Fondo[2]);
    MsOtros->setObjectName(QStringLiteral("MsOtros"));
    UbicarTwips(MsOtros, 120, kArribaGridCotizaciónLíneas, kAnchoPáginaCotizaciónLíneas - 240, kAltoGridCotizaciónLíneas);
    MsOtros->setConexionTabla(QStringLiteral("CotizacionesDetallesOtros"));
    MsOtros->setNuevo_Ultimo(1);
    MsOtros->GuardarPropiedades(ColumnasCotizaciónLíneas("2", 7340));
    BtrOtros = BarraCotización(Fondo[2], QString(),
                               QStringLiteral("0|0|0|0;|Borrar Registro|Agregar observación|Agregar Obsequio;||||"),
                               {IconoBarra::Agregar, IconoBarra::BorrarDetalle, IconoBarra::Buscar, IconoBarra::Producto});
    BtrOtros->setObjectName(QStringLiteral("BtrOtros"));
    UbicarTwips(BtrOtros, 120, 380, kAnchoPáginaCotizaciónLíneas - 240, 480);
    QObject::connect(BtrOtros, &telarin::BarrT::Operacion, this, [this](int i) { AnotarEscrituras([&] { OperaciónOtros(i); }); });

    QObject::connect(MsOtros, &telarin::GridEditable::NuevoRegistro, this, [this] { AnotarEscrituras([this] { NuevaLíneaOtros(); }); });
    // Recomputes only when the last row is reported: with three rows, updates of rows 0 and 1 are
    // passed over and row 2 triggers the work.
    QObject::connect(MsOtros, &telarin::GridEditable::ActualizarCelda, this, [this](int fila) {
        if (fila + 1 >= MsOtros->CantidadRegistros()) Recalcular();
    });
    QObject::connect(MsOtros, &telarin::GridEditable::FinalizoLlenado, this, [this] { Recalcular(); });
    QObject::connect(MsOtros, &telarin::GridEditable::CambioColumna, this, [this](int, int columna, const QString& datos) {
        if (SoloLectura()) return;
        // The stored price and rate must be corrected first, because Recalcular reads them back
        // from the line.
        AnotarEscrituras([&] {
            CambioColumnaOtros(columna, datos);
            Recalcular();
        });
    });
}

QString SubCotizaciónLineas::Modificar(const QString& id, const QString& nuevo, unsigned char bloquear) {
    return editores::Modificar<SubCotizaciónLineas>(id, nuevo.trimmed() == QLatin1String("1") ? 1 : 0, bloquear);
}

void SubCotizaciónLineas::Abrir(const QString& idRegistro, unsigned char nuevo, unsigned char bloquear) {
    MarcoDocumento::Abrir(idRegistro, nuevo, bloquear);
    // The frame opens first, since IdRegistro and SoloLectura depend on it. The second grid is
    // this class's own, so its lines are loaded and its lock set here.
    MsOtros->LlenarGrid(SqlOtrosCotizaciónLíneas(), {IdRegistro().toLongLong()});
    const bool bloqueada = SoloLectura();
    MsOtros->setLockGrid(bloqueada ? 1 : 0);
    BtrDetalle->setVisible(!bloqueada);
    BtrOtros->setVisible(!bloqueada);
    Cmd->setVisible(!bloqueada);
    // Brings the lines just loaded into the totals, which the frame's own opening could not yet
    // count.
    Recalcular();
}

namespace {
// A line's total and VAT as a sales line's: the eight-place price times the
// quantity to the cent, then its VAT to the cent when the quote charges it.
std::pair<Decimal, Decimal> ImportesCotizaciónLíneas(const Valor& precio, Decimal cantidad, Decimal iva, bool conIva) {
    // The consumption-tax argument is zero, so this editor counts VAT alone. Example: 10000 times
    // 2 at a rate of 0.19 gives 20000 and 3800.
    const basedatos::ImportesVenta m = basedatos::ImportesLíneaVenta(plataforma::DecimalFino::DesdeValor(precio), cantidad, Decimal(),
                                                                      Decimal(), iva, Decimal(), conIva);
    return {m.bruto, m.iva};
}
}  // namespace

std::pair<Decimal, Decimal> SubCotizaciónLineas::ImportesOtros(int f) const {
    const telarin::FilasEditables* r = MsOtros->Registros();
    auto campo = [&](const char* nombre) {
        // Without a record set, or with an unknown field name, the index is -1 and the field reads
        // as an empty Valor; r is then not dereferenced.
        const int i = r ? r->ÍndiceCampo(QString::fromUtf8(nombre)) : -1;
        return i < 0 ? Valor() : r->ValorEn(f, i);
    };
    return ImportesCotizaciónLíneas(campo("PrecioUnidad"), campo("Cantidad").Decimal(), campo("IvaPorcentaje").Decimal(),
                                    Txt[kAplicarIva]->Text().Entero() == 1);
}

ImportesLínea SubCotizaciónLineas::Importes(int f) const {
    const auto [total, iva] = ImportesCotizaciónLíneas(
        CampoLínea(f, QStringLiteral("PrecioUnidad")), CampoLínea(f, QStringLiteral("Cantidad")).Decimal(),
        CampoLínea(f, QStringLiteral("IvaPorcentaje")).Decimal(), Txt[kAplicarIva]->Text().Entero() == 1);
    ImportesLínea l;
    l.celdas = {{3, total}, {4, iva}, {5, total + iva}};
    // Only the first two totals are sums over these lines; the other nine are filled in by
    // AjustarTotales.
    l.totales = {total, iva};
    return l;
}

// The order matters, as later totals use earlier ones. Example: gross 100000 and VAT 19000 make a
// subtotal of 119000; a discount of 0.10 takes 11900 and leaves 107100. Other items of 50000 plus
// 9500 add 59500, for a quote total of 166600. The discount is a fraction and is taken from the
// amount with VAT.
void SubCotizaciónLineas::AjustarTotales(std::vector<Decimal>& t) const {
    t[SubTotal] = t[Bruto] + t[Iva];
    // The discount applies to the quoted products only.
    t[Descuento] = t[SubTotal] * Txt[kDescuento]->Text().Decimal();
    t[Neto] = t[SubTotal] - t[Descuento];
    // Both sums start from zero because the loop adds to them. A second grid that is not yet
    // created or loaded counts as having no rows.
    t[BrutoOtros] = t[IvaOtros] = Decimal();
    const int filas = MsOtros && MsOtros->Registros() ? MsOtros->Registros()->CantidadRegistros() : 0;
    for (int f = 0; f < filas; ++f) {
        const auto [total, iva] = ImportesOtros(f);
        t[BrutoOtros] += total;
        t[IvaOtros] += iva;
    }
    t[SubTotalOtros] = t[BrutoOtros] + t[IvaOtros];
    t[TotalLínea] = t[Neto];
    t[TotalOtros] = t[SubTotalOtros];
    t[ValorTotal] = t[TotalLínea] + t[TotalOtros];
}

void SubCotizaciónLineas::TrasRecalcular() {
    const int filas = MsOtros && MsOtros->Registros() ? MsOtros->Registros()->CantidadRegistros() : 0;
    for (int f = 0; f < filas; ++f) {
        const auto [total, iva] = ImportesOtros(f);
        for (const auto& [columna, valor] : std::map<int, Decimal>{{3, total}, {4, iva}, {5, total + iva}}) {
            // A cell the grid does not hold raises out_of_range; it is skipped so that the
            // remaining cells are still written. The decimal point is changed to the platform's
            // separator, so 1234.5 is shown as 1234,5 where that is a comma.
            try {
                MsOtros->GrabarCelda(f, columna, valor.Texto().replace(u'.', plataforma::SeparadorDecimal()));
            } catch (const std::out_of_range&) {
            }
        }
    }
}

// A product chosen on a line brings its VAT rate and its price; a typed price
// that includes VAT is kept without, to eight places.
void SubCotizaciónLineas::CambioColumna(int fila, int columna, const QString& datos) {
    (void)fila;
    const int f = MS->RegistroActual().toInt();
    if (columna == 0) {
        const QStringList p = datos.split(u'|');
        // Part 3 is the last one read, so four parts are enough. An empty id or -1 means no
        // product and changes nothing.
        if (p.size() < 4 || p[0].trimmed().isEmpty() || p[0].trimmed() == QLatin1String("-1")) return;
        const Decimal iva = DecimalDeCotizaciónLíneas(p[3]);
        MS->Save_Fields(QStringLiteral("IvaPorcentaje"), Valor(iva));
        // The product's price is rounded to whole units before its VAT is taken out. With prices
        // that include VAT, 11900.40 at 0.19 is rounded to 11900 and stored as 10000.
        MS->Save_Fields(QStringLiteral("PrecioUnidad"), PrecioFinoLíneaCotización(DecimalDeCotizaciónLíneas(p[2]), iva));
    } else if (columna == 2 && PreciosConIva()) {
        const Decimal iva = CampoLínea(f, QStringLiteral("IvaPorcentaje")).Decimal();
        // A typed price loses its VAT without being rounded first. The rate is the one already
        // stored in the line, so it must have been saved before the price is typed.
        MS->Save_Fields(QStringLiteral("PrecioUnidad"),
                        basedatos::PrecioSinImpuesto(CampoLínea(f, QStringLiteral("PrecioUnidad")).Decimal(), iva).ComoValor());
    }
}

// Applies the rules of CambioColumna to the second grid's current line. Here the fields come back
// from the grid as text, so price and rate are parsed again before the VAT is taken out.
void SubCotizaciónLineas::CambioColumnaOtros(int columna, const QString& datos) {
    if (columna == 0) {
        const QStringList p = datos.split(u'|');
        if (p.size() < 4 || p[0].trimmed().isEmpty() || p[0].trimmed() == QLatin1String("-1")) return;
        const Decimal iva = DecimalDeCotizaciónLíneas(p[3]);
        MsOtros->Save_Fields(QStringLiteral("IvaPorcentaje"), Valor(iva));
        MsOtros->Save_Fields(QStringLiteral("PrecioUnidad"), PrecioFinoLíneaCotización(DecimalDeCotizaciónLíneas(p[2]), iva));
    } else if (columna == 2 && PreciosConIva()) {
        const Decimal precio = DecimalDeCotizaciónLíneas(MsOtros->Fields(QStringLiteral("PrecioUnidad")));
        const Decimal iva = DecimalDeCotizaciónLíneas(MsOtros->Fields(QStringLiteral("IvaPorcentaje")));
        MsOtros->Save_Fields(QStringLiteral("PrecioUnidad"), basedatos::PrecioSinImpuesto(precio, iva).ComoValor());
    }
}

void SubCotizaciónLineas::CambioEncabezado(int índice, const Valor& valor) {
    if (índice == kCliente || índice == kNit) {
        // The city, mobile and e-mail show through their own lists.
        const QString id = valor.TextoInvariante().section(u'|', 0, 0).trimmed();
        // The first part of the value is the id, whether a whole list row arrives or the bare id
        // that NuevoCliente sends. Text that is no number, zero or a negative id leaves the three
        // boxes as they were.
        bool ok = false;
        const long long cliente = id.toLongLong(&ok);
        if (ok && cliente > 0)
            for (int k : {kCiudad, kCelular, kCorreo}) Txt[std::size_t(k)]->LlenarDatos(Valor(cliente), 0);
    }
    if (índice == kLínea) {
        // The department's observation describes the quoted line.
        const QStringList campos = valor.TextoInvariante().split(u'|');
        // Part 2 is Observacion in the list's fields Id, Departamento, Observacion. A value with
        // fewer parts leaves the description untouched.
        if (campos.size() >= 3) Txt[kDescripción]->LlenarDatos(Valor(campos[2]), 0, 1);
    }
    // Runs whichever box changed, because the VAT switch and the discount both alter the totals.
    Recalcular();
}

void SubCotizaciónLineas::OperaciónDetalle(int índice) {
    // Called outside a recording, the method calls itself once inside AnotarEscrituras; there
    // Anotando is true and the work goes on. Callers therefore need not open a recording
    // themselves.
    if (!Anotando()) return AnotarEscrituras([&] { OperaciónDetalle(índice); });
    if (SoloLectura()) return;
    switch (índice) {
    // The bar's buttons 0, 1 and 2 map to the frame's operations 2, 3 and 4: new line, delete line
    // and note.
    case 0: Operación(2); return;
    case 1:
        txtDummis->setFocus();
        Operación(3);
        return;
    case 2:
        txtDummis->setFocus();
        Operación(4);
        return;
    default: return;
    }
}

void SubCotizaciónLineas::OperaciónOtros(int índice) {
    if (!Anotando()) return AnotarEscrituras([&] { OperaciónOtros(índice); });
    if (SoloLectura() || Cerrada()) return;
    switch (índice) {
    case 0: NuevaLíneaOtros(); return;
    case 1:
        // The focus leaves the grid before its line is deleted, so no cell keeps it while the row
        // goes away.
        txtDummis->setFocus();
        if (MsOtros->CantidadRegistros() == 0) return;
        MsOtros->BorrarRegistro();
        Recalcular();
        return;
    case 2: {
        txtDummis->setFocus();
        if (MsOtros->CantidadRegistros() == 0) return;
        const QString actual = MsOtros->Fields(QStringLiteral("Nota"));
        // A field text of -1 is shown as an empty note. Accepting an empty text stores null, while
        // cancelling returns no value and changes nothing.
        const std::optional<QString> nota = plataforma::InputBox(QStringLiteral("Ingrese la observación"), QStringLiteral("Observación"),
                                                                 actual == QLatin1String("-1") ? QString() : actual);
        if (!nota) return;  // cancelled: the note stays as it was
        const int fila = MsOtros->RegistroActual().toInt();
        MsOtros->Save_Fields(QStringLiteral("Nota"), nota->isEmpty() ? Valor::Nulo() : Valor(*nota));
        if (!MsOtros->GrabarRegistros()) return;
        MsOtros->RefrescarFila(fila, 1);
        return;
    }
    case 3: {
        txtDummis->setFocus();
        const std::optional<QString> nombre =
            plataforma::InputBox(QStringLiteral("Ingrese el nombre del obsequio"), QStringLiteral("Obsequio"));
        if (!nombre) return;  // cancelled: no gift
        // Stays 0 when the options row does not exist. NuevaLíneaOtros takes 0 as a given product,
        // so the gift line is still created, with the typed name as its note; after a database
        // error no line is added.
        long long especial = 0;
        try {
            plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
                QStringLiteral("SELECT ProductoEspecial FROM OpcionesIniciales WHERE Id = 0"));
            if (!r.Fin()) especial = r.Campo(0).Entero();
        } catch (const plataforma::ErrorBaseDatos& e) {
            plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, Descripción().título);
            return;
        }
        NuevaLíneaOtros(*nombre, especial);
        return;
    }
    default: return;
    }
}

void SubCotizaciónLineas::NuevaLíneaOtros(const QString& nota, long long producto) {
    if (!Anotando()) return AnotarEscrituras([&] { NuevaLíneaOtros(nota, producto); });
    if (SoloLectura() || Cerrada() || MsOtros->LockGrid() != 0) return;
    // The line in edit is stored before another is added; if that fails, the user stays on it and
    // nothing is inserted.
    if (!MsOtros->GrabarRegistros()) return;
    QString columnas = QStringLiteral("IdCotización, IdUsuario"), marcas = QStringLiteral("?, ?");
    Valores valores{IdRegistro().toLongLong(), comun::VariablesBaseria().IdUsuario.toLongLong()};
    // A negative product makes a blank line holding just the quote and the user. From 0 upwards
    // the product and note are added, and the columns, the question marks and the values must grow
    // together in the same order.
    if (producto >= 0) {
        columnas += QStringLiteral(", IdProducto, Nota");
        marcas += QStringLiteral(", ?, ?");
        valores.push_back(producto);
        valores.push_back(nota);
    }
    try {
        comun::ConexiónCompartida()->InsertarDevolviendoId(
            QStringLiteral("INSERT INTO CotizacionesDetallesOtros (%1) VALUES (%2)").arg(columnas, marcas), valores,
            QStringLiteral("Número"));
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, Descripción().título);
        return;
    }
    // The row count is the index just past the last row, where the inserted line belongs: with
    // rows 0 to 2 in the grid, row 3 is refreshed.
    MsOtros->RefrescarFila(MsOtros->CantidadRegistros(), -1);
    Recalcular();
}

void SubCotizaciónLineas::NuevoCliente() {
    if (SoloLectura()) return;
    const long long id = NuevoClienteContacto();
    if (id == 0) return;
    Txt[kCliente]->LlenarDatos(Valor(id), 0, 1);
    // Sends the bare id to the signal's listeners, as if the customer had been picked from the
    // list.
    emit Txt[kCliente]->CambioValor(Valor(QString::number(id)));
}

// Returns nothing, so a line that cannot be stored is reported by throwing, which keeps the caller
// from carrying on with the save as if the second list were complete.
void SubCotizaciónLineas::RevisarAntesDeGrabar(plataforma::Conexión& c) {
    (void)c;
    // The other items' line being edited is written with the quote.
    if (!MsOtros->GrabarRegistros())
        throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::Otro,
                                         QStringLiteral("No se pudo grabar la línea en edición de los electrodomésticos"));
}

void SubCotizaciónLineas::BorrarExtras(plataforma::Conexión& c) {
    // Pending edits are dropped before the delete; otherwise a later save of the grid could still
    // try to write a line of the deleted quote. The statement uses the caller's connection, so it
    // takes part in a transaction open on it.
    if (MsOtros->Registros()) MsOtros->Registros()->CancelarCambios();
    c.Ejecutar(QStringLiteral("DELETE FROM CotizacionesDetallesOtros WHERE IdCotización = ?"), {IdRegistro().toLongLong()});
}

}  // namespace baseria::ventas
