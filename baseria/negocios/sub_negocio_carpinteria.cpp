#include "baseria/negocios/sub_negocio_carpinteria.h"

#include "basedatos/documentos/contabilizacion.h"
#include "basedatos/documentos/documentos_saldados.h"
#include "basedatos/tesoreria/borradores.h"
#include "baseria/abridores/registro_abridores.h"
#include "baseria/documentos/contabilidad.h"
#include "baseria/documentos/documentos_encabezados.h"
#include "baseria/editores/diario_edicion.h"
#include "baseria/formularios/sub_orden_produccion_descripcion.h"
#include "baseria/negocios/negocios_funciones.h"
#include "baseria/ventas/cotizaciones_funciones.h"
#include "baseria/ventas/sub_factura.h"
#include "comun/conexion_compartida.h"
#include "comun/funciones_standar.h"
#include "comun/variables.h"
#include "lustrin/fuentes.h"
#include "plataforma/dialogos.h"
#include "telarin/barras/barrt.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/imagenes_bd/item_archivo.h"
#include "telarin/textbox/textbox.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <limits>
#include <tuple>

namespace baseria::negocios {

using editores::CajaDocumento;
using editores::DescripciónEditor;
using editores::ImportesLínea;
using plataforma::Decimal;
using plataforma::Valor;
using ventas::CajaVenta;
using EditorCarpintería = SubNegocioCarpinteria;

namespace {

constexpr double kAnchoCarpintería = 13200, kAltoCarpintería = 9400;
constexpr double kAnchoPáginaCarpintería = kAnchoCarpintería - 2540, kAltoPáginaCarpintería = kAltoCarpintería - 620;
// Page 0's rows, twips from the page's top.
constexpr double kFilaClienteCarpintería = 360, kFilaDirecciónCarpintería = 940, kFilaFechasCarpintería = 1520, kTítuloCotizaciónCarpintería = 2160,
                 kFilaCotizaciónCarpintería = 2460, kFilaObservaciónCarpintería = 3100;
// The left column, under the steps: the invoice, the company and the code.
constexpr double kIzquierdaCarpintería = 80, kAnchoIzquierdaCarpintería = 2300, kTítuloFacturaCarpintería = 3400;

const QString kProductosCarpintería = QStringLiteral(
    "|2|Productos|IdProducto,NombreProducto,PrecioVenta,IvaPorcentaje,PorcentajeComisión,SWFormulaSalida|Nota|1|0|0||ListaVentas=1;");

ventas::BloqueCliente BloqueClienteCarpintería() {
    ventas::BloqueCliente b{EditorCarpintería::kCliente, EditorCarpintería::kNit, EditorCarpintería::kDirección, EditorCarpintería::kTeléfono, 120, kFilaClienteCarpintería};
    b.página = EditorCarpintería::PáginaCliente;
    return b;
}

CajaDocumento EnPáginaCarpintería(CajaDocumento k, int página) {
    k.página = página;
    return k;
}

CajaDocumento LugarCarpintería(int página, double x, double y, double ancho = 2000) {
    CajaDocumento k;
    k.página = página, k.x = x, k.y = y, k.ancho = ancho;
    return k;
}

DescripciónEditor DescripciónCarpintería() {
    DescripciónEditor d;
    // editor, header, details, key, code box, first locked box, button hidden by the lock (1: save).
    d.variación = {"SubNegocioCarpinteria", "Negocios", "FacturasDetalles", "IdNegocio", EditorCarpintería::kCódigo, 0, 1,
                   false, false, 0, ""};
    // The deal's lines are its invoice's.
    d.variación.claveLíneas = QStringLiteral("IdFactura");
    d.título = QStringLiteral("NEGOCIO MUEBLES");
    d.botones = QStringLiteral("0|0;Salir|Grabar los cambios y salir;||");
    d.iconos = {IconoBarra::Salir, IconoBarra::Grabar};
    d.ancho = kAnchoCarpintería;
    d.alto = kAltoCarpintería;
    d.pasos = {QStringLiteral("Información Cliente"), QStringLiteral("Detalles "), QStringLiteral("Aprobación"),
               QStringLiteral("Orden de trabajo"), QStringLiteral("Diseño")};
    const double fuera = -4000;
    const int p0 = EditorCarpintería::PáginaCliente, p2 = EditorCarpintería::PáginaAprobación;
    d.cajas = {
        CajaVenta("Código", "", fuera, fuera, 1200, 0, 0, "", "", true),
        EnPáginaCarpintería(CajaVenta("Fecha", "Fecha", 120, kFilaFechasCarpintería, 1500, 26), p0),
        EnPáginaCarpintería(CajaVenta("FechaEntrega", "Fecha entrega ", 1740, kFilaFechasCarpintería, 1500, 26), p0),
        CajaDocumento(),  // the customer block
        CajaDocumento(),
        EnPáginaCarpintería(CajaVenta("DirecciónCliente", "Dirección", 120, kFilaDirecciónCarpintería, 5200), p0),
        EnPáginaCarpintería(CajaVenta("TeléfonoCliente", "Teléfono", 5440, kFilaDirecciónCarpintería, 2200), p0),
        EnPáginaCarpintería(CajaVenta("IdCotización", "Código", 120, kFilaCotizaciónCarpintería, 1800, 0, 2, "Cotizaciones", "IdCotización,Código"), p0),
        EnPáginaCarpintería(CajaVenta("Observación", "Observación", 120, kFilaObservaciónCarpintería, 10300), p0),
        EnPáginaCarpintería(CajaVenta("IdAsesor", "Asesor", 3360, kFilaFechasCarpintería, 4280, 0, 2, "Empleados", "IdEmpleado,NombreEmpleado"), p0),
        CajaVenta("IdFacturaVenta", "Código", kIzquierdaCarpintería, kTítuloFacturaCarpintería + 300, kAnchoIzquierdaCarpintería, 0, 2, "Facturas",
                  "IdFactura,CódigoFactura", true),
        CajaVenta("Numeración", "", fuera, fuera, 1600, 0, 0, "", "", true),
        CajaVenta("IdEmpresa", "", kIzquierdaCarpintería, kTítuloFacturaCarpintería + 2740, kAnchoIzquierdaCarpintería, 0, 2, "EmpresasContables", "IdEmpresa,Nombre"),
        EnPáginaCarpintería(CajaVenta("Observación", "Observación", 120, 1740, 10300), p2),
        EnPáginaCarpintería(CajaVenta("Adelanto", "Abono inicial", 120, 1000, 2200, 6), p2),
    };
    d.txtEmpresa = EditorCarpintería::kEmpresa;
    ventas::CajasCliente(d, BloqueClienteCarpintería());
    d.páginaGrid = EditorCarpintería::PáginaDetalles;
    d.gridX = 10, d.gridY = 400, d.gridAncho = kAnchoPáginaCarpintería - 120, d.gridAlto = kAltoPáginaCarpintería - 1500;
    d.columnas = QStringLiteral("IdProducto|Descripción|4000|0|0") + kProductosCarpintería +
                 QStringLiteral("Cantidad|Cant|500|1|2|0||||0|0|0||;"
                                "Descuento|Desc|600|1|11|0||||0|0|0||;"
                                "PrecioUnidad|Precio Unidad|1300|1|7|0||||0|0|0||;"
                                "%|Total|1300|1|7|0||||0|1|0||;"
                                "%|SUBTOTAL|3000|1|2|3||||0|1|0||;"
                                "%|TOTAL|1400|1|6|0||||0|1|1||;"
                                "%|DESCUENTO|1200|1|2|0||||0|1|0||;");
    d.totales = {QStringLiteral("Neto"),      QStringLiteral("Total"),     QStringLiteral("Descuento"),
                 QStringLiteral("Neto"),      QStringLiteral("Sub Total"), QStringLiteral("Descuento"),
                 QStringLiteral("Neto"),      QStringLiteral("Saldo")};
    d.formatoTotales = 7;
    const int p1 = EditorCarpintería::PáginaDetalles;
    const double filaTotales = kAltoPáginaCarpintería - 1000;
    d.lugaresTotales = {LugarCarpintería(p0, 6900, kFilaCotizaciónCarpintería, 1800),
                        LugarCarpintería(p1, kAnchoPáginaCarpintería - 6600, filaTotales), LugarCarpintería(p1, kAnchoPáginaCarpintería - 4400, filaTotales),
                        LugarCarpintería(p1, kAnchoPáginaCarpintería - 2200, filaTotales),
                        LugarCarpintería(p2, 120, 400, 2200), LugarCarpintería(p2, 2440, 400, 2200), LugarCarpintería(p2, 4760, 400, 2200),
                        LugarCarpintería(p2, 2440, 1000, 2200)};
    return d;
}

const bool registradoCarpintería = [] {
    // A deal's header carries no version, but a dead opening's typing in its
    // lines (its invoice's) is put back by any sweep.
    editores::RegistrarEncabezadoDiario(QStringLiteral("Negocios"));
    RegistrarAbridor(QStringLiteral("SubNegocioCarpinteria"), [](const QStringList& a) {
        return SubNegocioCarpinteria::Modificar(a.value(0), a.value(1), static_cast<unsigned char>(a.value(2).toInt()));
    });
    return true;
}();

Decimal DecimalDeCarpintería(const QString& texto) { return Decimal::Leer(comun::ConvertirPunto(texto.trimmed())).value_or(Decimal()); }

// A refusal inside a transaction, after its message was shown.
struct CanceladoCarpintería {};

// Posts a document the deal writes (its invoice, its initial receipt) in the
// caller's transaction, as the document's own editor posts it at its save, so
// that what the customer owes is in the books from then on: one dated in a
// closed month is refused and nothing of the save is written. One already
// posted in a month closed since keeps its entry: the deal's later saves (its
// notes, its stages) do not rewrite a closed month's books. `primera`: the
// document takes its number in this very transaction (numbering it may have
// posted it already), so a closed month refuses it whatever entry it has.
void ContabilizarDocumentoNegocio(plataforma::Conexión& c, int tipo, long long id, bool primera = false) {
    const basedatos::ProcedimientoContable* p = basedatos::ProcedimientoContableDeTipo(tipo);
    const QString fecha = tipo == 1 ? QStringLiteral("FechaFactura") : QStringLiteral("FechaPago");
    plataforma::Registros f = c.Consultar(QStringLiteral("SELECT %1, IdEmpresa FROM %2 WHERE %3 = ?")
                                              .arg(fecha, QString::fromUtf8(p->tabla), QString::fromUtf8(p->llave)),
                                          {id});
    if (f.Fin()) return;
    const QString empresa = QString::number(f.Campo(1).EsNulo() || f.Campo(1).EsVacío() ? 0 : f.Campo(1).Entero());
    if (ValidarFecha(f.Campo(0).Fecha().toString(QStringLiteral("dd/MM/yyyy")), empresa) == QLatin1String("-1")) {
        if (!primera &&
            !c.Consultar(QStringLiteral("SELECT 1 FROM AsientosContables WHERE TipoDocumento = ? AND IdRegistro = ?"),
                         {tipo, id})
                 .Fin())
            return;
        throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::Otro,
                                         QStringLiteral("No se puede contabilizar un documento con fecha anterior a un cierre contable"));
    }
    c.Ejecutar(basedatos::ProcedimientoDeTipo(tipo) + QStringLiteral(" ?"), {QString::number(id)});
}

}  // namespace

SubNegocioCarpinteria::SubNegocioCarpinteria(QWidget* padre) : MarcoDocumento(DescripciónCarpintería(), padre) {
    QWidget* cliente = Fondo[PáginaCliente];
    TítuloBloque(cliente, QStringLiteral("Información del cliente"), 120, 40, 6000);
    TítuloBloque(cliente, QStringLiteral("Información de la cotización"), 120, kTítuloCotizaciónCarpintería, 6000);
    TxtCot = {CajaMostrada(cliente, QStringLiteral("Fecha"), 2040, kFilaCotizaciónCarpintería, 1500, 26),
              CajaMostrada(cliente, QStringLiteral("Total"), 3660, kFilaCotizaciónCarpintería, 1800, 7),
              CajaMostrada(cliente, QStringLiteral("Descuento"), 5580, kFilaCotizaciónCarpintería, 1200, 12)};
    Txt[kObservación]->setMultiLine(true);
    UbicarTwips(Txt[kObservación], 120, kFilaObservaciónCarpintería + 240, 10300, 1020);
    Txt[kFecha]->setAlignment(telarin::TextBox::Centro);
    Txt[kFechaEntrega]->setAlignment(telarin::TextBox::Centro);
    Cmd0 = ventas::BotónNuevoCliente(*this, BloqueClienteCarpintería());
    Cmd0->setObjectName(QStringLiteral("Cmd0"));

    // The left column: the invoice, the company and the deal's code.
    auto* títuloFactura = new QLabel(QStringLiteral("Información sobre la facturación"), this);
    títuloFactura->setFont(lustrin::Fuente(QStringLiteral("Arial"), 8, true));
    títuloFactura->setWordWrap(true);
    UbicarTwips(títuloFactura, kIzquierdaCarpintería, kTítuloFacturaCarpintería - 200, kAnchoIzquierdaCarpintería, 480);
    TxtFac = {CajaMostrada(this, QStringLiteral("Fecha"), kIzquierdaCarpintería, kTítuloFacturaCarpintería + 880, kAnchoIzquierdaCarpintería, 26),
              CajaMostrada(this, QStringLiteral("Valor"), kIzquierdaCarpintería, kTítuloFacturaCarpintería + 1460, kAnchoIzquierdaCarpintería, 7),
              CajaMostrada(this, QStringLiteral("Pagado"), kIzquierdaCarpintería, kTítuloFacturaCarpintería + 2040, kAnchoIzquierdaCarpintería, 7)};
    Txt[kEmpresa]->setOcultarBorde(1);
    auto* rótulo = new QLabel(QStringLiteral("NEGOCIO No"), this);
    rótulo->setFont(lustrin::Fuente(QStringLiteral("Arial"), 9, true));
    UbicarTwips(rótulo, kIzquierdaCarpintería, kAltoCarpintería - 1300, kAnchoIzquierdaCarpintería, 280);
    LblCódigo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    LblCódigo->setFont(lustrin::Fuente(QStringLiteral("Arial"), 14, true));
    UbicarTwips(LblCódigo, kIzquierdaCarpintería, kAltoCarpintería - 1020, kAnchoIzquierdaCarpintería, 380);

    QWidget* detalles = Fondo[PáginaDetalles];
    TítuloBloque(detalles, QStringLiteral("DETALLE DE LA NEGOCIACIÓN"), 120, 60, 6000);
    MS->setAltoCuadricula(660);

    QWidget* aprobación = Fondo[PáginaAprobación];
    TítuloBloque(aprobación, QStringLiteral("Reumen"), 120, 60, 6000);
    Txt[kObservaciónAprobación]->setMultiLine(true);
    UbicarTwips(Txt[kObservaciónAprobación], 120, 1740 + 240, 10300, 1740);
    Cmd1 = new QPushButton(QStringLiteral("Crear pago inicial"), aprobación);
    Cmd1->setObjectName(QStringLiteral("Cmd1"));
    UbicarTwips(Cmd1, 4760, 1000 + 220, 2200, 380);
    QObject::connect(Cmd1, &QPushButton::clicked, this, [this] { CrearReciboCaja(); });

    QWidget* orden = Fondo[PáginaOrden];
    TítuloBloque(orden, QStringLiteral("ORDEN DE TRABAJO"), 120, 60, 6000);
    BtrOtros = ventas::BarraCotización(orden, QString(), QStringLiteral("0;Agregar item a la compra;"), {IconoBarra::Agregar});
    BtrOtros->setObjectName(QStringLiteral("BtrOtros"));
    UbicarTwips(BtrOtros, 10, 380, kAnchoPáginaCarpintería - 120, 480);
    QObject::connect(BtrOtros, &telarin::BarrT::Operacion, this, [this](int i) {
        if (i == 0) NotaProducción();
    });
    MsOtros = new telarin::GridEditable(orden);
    MsOtros->setObjectName(QStringLiteral("MsOtros"));
    MsOtros->setConexionTabla(QStringLiteral("FacturasDetalles"));
    MsOtros->GuardarPropiedades(QStringLiteral("IdProducto|Descripción|4000|0|0") + QString(kProductosCarpintería).replace(
                                    QStringLiteral("|Nota|1|0|0||ListaVentas=1;"), QStringLiteral("|Nota|1|1|0||ListaVentas=1;")) +
                                QStringLiteral("Beneficiario|Observación|4800|0|0|0||||0|0|0||;"));
    MsOtros->setAltoCuadricula(660);
    MsOtros->setLockGrid(1);
    UbicarTwips(MsOtros, 10, 900, kAnchoPáginaCarpintería - 120, kAltoPáginaCarpintería - 1000);

    Pdf = new telarin::ItemArchivo(Fondo[PáginaDiseño]);
    Pdf->setObjectName(QStringLiteral("Pdf"));
    Pdf->NombreDocumento(QStringLiteral("DiseñoCocina"));
    Pdf->ModificarDocumento(QStringLiteral("1"));
}

QString SubNegocioCarpinteria::Modificar(const QString& id, const QString& nuevo, unsigned char bloquear) {
    return editores::Modificar<SubNegocioCarpinteria>(id, nuevo.trimmed() == QLatin1String("1") ? 1 : 0, bloquear);
}

void SubNegocioCarpinteria::Abrir(const QString& idRegistro, unsigned char nuevo, unsigned char bloquear) {
    abriendo_ = true;
    nuevo_ = nuevo == 1;
    facturaCreada_ = 0;
    aplicarIva_ = false;
    totalCotización_ = descuentoCotización_ = Decimal();
    for (telarin::TextBox* t : TxtCot) t->LlenarDatos(Valor(), 0);
    for (telarin::TextBox* t : TxtFac) t->LlenarDatos(Valor(), 0);
    Txt[kCotización]->setFiltroCombo(QString());
    pagoPendiente_ = false;
    pagoEscrito_ = 0;
    líneasRetenidas_.clear();
    líneasAbiertas_.reset();
    MarcoDocumento::Abrir(idRegistro, nuevo, bloquear);
    LlenarCotización();
    LlenarFactura();
    FiltrarCotizaciones(Txt[kCotización], Txt[kCliente]->Text());
    // Without an invoice there is nothing the lines could belong to.
    if (IdLíneas() < 0) MS->setLockGrid(1);
    RevisarFacturaRetenida();
    Pdf->setGeometry(Fondo[PáginaDiseño]->rect());
    Cmd0->setVisible(!SoloLectura());
    Cmd1->setVisible(!SoloLectura());
    BtrOtros->setVisible(!SoloLectura());
    abriendo_ = false;
    Recalcular();
}

long long SubNegocioCarpinteria::IdLíneas() const {
    // Leaving a new deal removes only the lines of the invoice it created.
    if (sinLíneasAjenas_) return -1;
    const long long factura = IdDe(Txt[kFactura]->Text());
    return factura > 0 ? factura : -1;
}

std::vector<std::pair<QString, long long>> SubNegocioCarpinteria::DocumentosUnidos(plataforma::Conexión& c) {
    plataforma::Registros r =
        c.Consultar(QStringLiteral("SELECT COALESCE(IdFacturaVenta, 0) FROM Negocios WHERE IdNegocio = ?"), {IdRegistro().toLongLong()});
    const long long factura = r.Fin() ? 0 : r.Campo(0).Entero();
    if (factura <= 0) return {};
    return {{QStringLiteral("Facturas"), factura}};
}

ImportesLínea SubNegocioCarpinteria::Importes(int f) const {
    const Decimal bruto = CampoLínea(f, QStringLiteral("PrecioUnidad")).Decimal() * CampoLínea(f, QStringLiteral("Cantidad")).Decimal();
    const Decimal descuento = CampoLínea(f, QStringLiteral("Descuento")).Decimal() * bruto;
    const Decimal iva = aplicarIva_ ? CampoLínea(f, QStringLiteral("IvaPorcentaje")).Decimal() * (bruto - descuento) : Decimal();
    ImportesLínea l;
    l.celdas = {{4, bruto}, {5, iva}, {6, bruto + iva}, {7, descuento}};
    l.totales.assign(8, Decimal());
    l.totales[Total] = bruto + iva;
    l.totales[Descuento] = descuento;
    return l;
}

void SubNegocioCarpinteria::AjustarTotales(std::vector<Decimal>& t) const {
    t[NetoCotización] = totalCotización_ - descuentoCotización_ * totalCotización_;
    t[Neto] = t[Total] - t[Descuento];
    t[SubTotalAprobación] = t[Total];
    t[DescuentoAprobación] = t[Descuento];
    t[NetoAprobación] = t[Neto];
    t[Saldo] = t[Neto] - Txt[kAdelanto]->Text().Decimal();
}

void SubNegocioCarpinteria::CambioColumna(int fila, int columna, const QString& datos) {
    (void)fila;
    const int f = MS->RegistroActual().toInt();
    if (columna == 0) {
        const QStringList p = datos.split(u'|');
        if (p.size() < 4 || IdDe(Valor(p[0])) <= 0) return;
        const Decimal iva = DecimalDeCarpintería(p[3]);
        MS->Save_Fields(QStringLiteral("PrecioUnidad"), Valor(ventas::PrecioLíneaCotización(DecimalDeCarpintería(p[2]), iva)));
        MS->Save_Fields(QStringLiteral("IvaPorcentaje"), Valor(iva));
    } else if (columna == 3 && ventas::PreciosConIva()) {
        // A typed price includes VAT: the line keeps it without.
        const Decimal iva = CampoLínea(f, QStringLiteral("IvaPorcentaje")).Decimal();
        MS->Save_Fields(QStringLiteral("PrecioUnidad"),
                        Valor(CampoLínea(f, QStringLiteral("PrecioUnidad")).Decimal() / (Decimal(1) + iva)));
    }
}

void SubNegocioCarpinteria::CambioEncabezado(int índice, const Valor& valor) {
    switch (índice) {
    case kCliente:
    case kNit: FiltrarCotizaciones(Txt[kCotización], valor); break;
    case kCotización: LlenarCotización(); break;
    // Both observation boxes show the one column: the last typed is the one kept.
    case kObservación: Txt[kObservaciónAprobación]->LlenarDatos(Txt[kObservación]->Text(), 0, 1); break;
    case kObservaciónAprobación: Txt[kObservación]->LlenarDatos(Txt[kObservaciónAprobación]->Text(), 0, 1); break;
    default: break;
    }
    Recalcular();
}

void SubNegocioCarpinteria::LlenarCotización() {
    if (const auto c = MostrarCotización(QStringLiteral("SELECT Fecha, Total, Descuento_Porcentaje_PieCotizacion "
                                                        "FROM CotizacionesConsulta WHERE IdCotización = ?"),
                                         IdDe(Txt[kCotización]->Text()), TxtCot))
        std::tie(totalCotización_, descuentoCotización_) = *c;
}

void SubNegocioCarpinteria::LlenarFactura() {
    if (const std::optional<FacturaNegocio> f = MostrarFactura(IdDe(Txt[kFactura]->Text()), TxtFac)) aplicarIva_ = f->aplicarIva;
}

void SubNegocioCarpinteria::CambioPágina(int índice) {
    if (abriendo_) return;
    if (índice > PáginaCliente && nuevo_ && facturaCreada_ == 0 && !SoloLectura() && !Cerrada()) CrearFactura();
    switch (índice) {
    case PáginaDetalles:
    case PáginaAprobación:
        if (IdLíneas() > 0) RecargarLíneas();
        break;
    case PáginaOrden: MsOtros->LlenarGrid(
            QStringLiteral("SELECT * FROM FacturasDetalles WHERE IdFactura = ? ORDER BY Número"), {IdLíneas()});
        break;
    case PáginaDiseño: Pdf->MostrarArchivo(IdRegistro()); break;
    default: break;
    }
}

// The deal's invoice, once per opening of a new deal: a draft for the deal's
// customer and company with the adviser as its seller and the delivery date as
// its due date, charging VAT as the quote does, with the quote's lines and
// discount. All of it or nothing.
void SubNegocioCarpinteria::CrearFactura() {
    if (!MS->GrabarRegistros()) return;
    auto c = comun::ConexiónCompartida();
    const long long cotización = IdDe(Txt[kCotización]->Text());
    long long empresa = IdDe(Txt[kEmpresa]->Text());
    if (empresa <= 0) empresa = comun::VariablesBaseria().IdEmpresa;
    long long factura = 0;
    try {
        plataforma::EnTransacción(*c, [&] {
            factura = NuevaFacturaVenta(Estación{*c, comun::VariablesBaseria()}, QString::number(empresa),
                                        QString::number(IdDe(Txt[kCliente]->Text())), QStringLiteral("0"), QStringLiteral("0"), 0,
                                        0, 0)
                          .toLongLong();
            if (factura <= 0) throw CanceladoCarpintería{};
            // It stays a draft (borradores.h) until the deal's save keeps it.
            const long long asesor = IdDe(Txt[kAsesor]->Text());
            if (asesor > 0) c->Ejecutar(QStringLiteral("UPDATE Facturas SET IdVendedor = ? WHERE IdFactura = ?"), {asesor, factura});
            const QDate entrega = Txt[kFechaEntrega]->Text().Fecha();
            if (entrega.isValid())
                c->Ejecutar(QStringLiteral("UPDATE Facturas SET FechaVencimiento = ? WHERE IdFactura = ?"), {entrega, factura});
            if (cotización > 0) {
                c->Ejecutar(QStringLiteral("UPDATE Facturas SET AplicarIva = (SELECT COALESCE(AplicarIva, 0) FROM Cotizaciones "
                                           "WHERE IdCotización = ?) WHERE IdFactura = ? AND EXISTS (SELECT 1 FROM Cotizaciones "
                                           "WHERE IdCotización = ?)"),
                            {cotización, factura, cotización});
                if (!ventas::CrearDetalleFactura_de_Cotizacion(QString::number(cotización), descuentoCotización_.Texto(),
                                                               QString::number(factura)))
                    throw CanceladoCarpintería{};
            }
        });
    } catch (const CanceladoCarpintería&) {
        return;
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, Descripción().título);
        return;
    }
    facturaCreada_ = factura;
    // The invoice is this deal's from now on: no other opening edits it.
    TomarMarcaUnida(QStringLiteral("Facturas"), factura);
    Txt[kFactura]->LlenarDatos(Valor(factura), 0, 1);
    MS->setLockGrid(SoloLectura() ? 1 : 0);
    LlenarFactura();
    RecargarLíneas();
}

long long SubNegocioCarpinteria::IdPagoGuardado() const {
    plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
        QStringLiteral("SELECT COALESCE(IdPago, 0) FROM Negocios WHERE IdNegocio = ?"), {IdRegistro().toLongLong()});
    return r.Fin() ? 0 : r.Campo(0).Entero();
}

void SubNegocioCarpinteria::CrearReciboCaja() {
    if (SoloLectura() || Cerrada()) return;
    if (pagoPendiente_) {
        plataforma::MsgBox(QStringLiteral("El recibo de pago inicial se creará al grabar el negocio"), plataforma::Información,
                           QStringLiteral("Adelanto"));
        return;
    }
    try {
        if (IdPagoGuardado() != 0) {
            plataforma::MsgBox(QStringLiteral("Ya se creo el recibo de pago inicial"), plataforma::Información,
                               QStringLiteral("Adelanto"));
            return;
        }
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, Descripción().título);
        return;
    }
    const Decimal adelanto = Txt[kAdelanto]->Text().Decimal();
    if (adelanto <= Decimal()) {
        plataforma::MsgBox(QStringLiteral("Escriba el valor del abono inicial: debe ser mayor que 0."), plataforma::Crítico,
                           QStringLiteral("Adelanto"));
        return;
    }
    // What the invoice owes now; the save reads it again under the invoice's lock.
    try {
        plataforma::Registros d = comun::ConexiónCompartida()->Consultar(
            QStringLiteral("SELECT Debe FROM FacturasConsulta WHERE IdFactura = ?"), {IdDe(Txt[kFactura]->Text())});
        const Decimal debe = d.Fin() || d.Campo(0).EsNulo() ? Decimal() : d.Campo(0).Decimal();
        if (adelanto > debe) {
            plataforma::MsgBox(QStringLiteral("El abono inicial (%1) es mayor que el saldo de la factura (%2).")
                                   .arg(adelanto.Texto(), debe.Texto()),
                               plataforma::Crítico, Descripción().título);
            return;
        }
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, Descripción().título);
        return;
    }
    // The receipt pays the invoice, which is kept only by the deal's save: it
    // is written and posted there, in the same transaction.
    pagoPendiente_ = true;
    plataforma::MsgBox(QStringLiteral("El recibo de pago inicial se creará al grabar el negocio"), plataforma::Información,
                       QStringLiteral("Pago inicial"));
}

// The receipt of the initial payment asked for, in the save's transaction after
// the invoice was kept, numbered and posted: for the "Abono inicial" as it now
// stands, never more than the invoice owes (read under the invoice's lock),
// posted at once; a closed month refuses it and the whole save.
void SubNegocioCarpinteria::EscribirPagoInicial(plataforma::Conexión& c, long long factura) {
    const comun::VariablesSesión& s = comun::VariablesBaseria();
    const Decimal adelanto = Txt[kAdelanto]->Text().Decimal();
    if (adelanto <= Decimal())
        throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::Otro,
                                         QStringLiteral("Escriba el valor del abono inicial: debe ser mayor que 0."));
    if (c.motor() == plataforma::Motor::PostgreSQL)
        c.Consultar(QStringLiteral("SELECT IdFactura FROM Facturas WHERE IdFactura = ? FOR UPDATE"), {factura});
    plataforma::Registros d = c.Consultar(QStringLiteral("SELECT Debe FROM FacturasConsulta WHERE IdFactura = ?"), {factura});
    const Decimal debe = d.Fin() || d.Campo(0).EsNulo() ? Decimal() : d.Campo(0).Decimal();
    if (adelanto > debe)
        throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::Otro,
                                         QStringLiteral("El abono inicial (%1) es mayor que el saldo de la factura (%2).")
                                             .arg(adelanto.Texto(), debe.Texto()));
    long long empresa = IdDe(Txt[kEmpresa]->Text());
    if (empresa <= 0) empresa = s.IdEmpresa;
    const long long pago = NuevoReciboEncabezado(Estación{c, s}, QString::number(IdDe(Txt[kCliente]->Text())), s.IdCuenta,
                                                 QString::number(empresa), QStringLiteral("0"), QStringLiteral("0"))
                               .toLongLong();
    if (pago <= 0)
        throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::Otro,
                                         QStringLiteral("No se pudo crear el recibo de pago inicial"));
    plataforma::Registros r = c.Consultar(QStringLiteral("SELECT CódigoFactura FROM Facturas WHERE IdFactura = ?"), {factura});
    const QString código = r.Fin() || r.Campo(0).EsNulo() ? QStringLiteral("0") : r.Campo(0).Texto();
    c.Ejecutar(QStringLiteral("INSERT INTO Reciboscajadetalle (IdPago, Debe, Valor, Concepto, Retención, IdFactura, "
                              "Descuento) VALUES (?, ?, ?, ?, 0, ?, 0)"),
               {pago, adelanto, adelanto, QStringLiteral("Abono a la remisión # ") + código, factura});
    c.Ejecutar(QStringLiteral("UPDATE RecibosCaja SET Observación = ? WHERE IdPago = ?"),
               {QStringLiteral("Resta ") + TxtTotales[Saldo]->DevolverValorImpreso().Texto(), pago});
    c.Ejecutar(QStringLiteral("UPDATE Negocios SET IdPago = ? WHERE IdNegocio = ?"), {pago, IdRegistro().toLongLong()});
    ContabilizarDocumentoNegocio(c, 3, pago, true);
    pagoEscrito_ = pago;
}

void SubNegocioCarpinteria::NotaProducción() {
    if (SoloLectura() || Cerrada() || MsOtros->CantidadRegistros() == 0) return;
    const int fila = MsOtros->RegistroActual().toInt();
    bool ok = false;
    const long long producto = MsOtros->Fields(QStringLiteral("IdProducto")).toLongLong(&ok);
    if (!ok || producto <= 0) return;
    // The components dialog takes a short id.
    if (producto > std::numeric_limits<short>::max()) {
        plataforma::MsgBox(QStringLiteral("El producto %1 no admite notas de producción por componentes").arg(producto),
                           plataforma::Información, Descripción().título);
        return;
    }
    SubOrdenProduccionDescripcion diálogo;
    const QString nota = diálogo.ObservacionesOT(static_cast<short>(producto));
    // Nothing saved in the dialog (or no components): the note stays as it was.
    if (nota.isEmpty()) return;
    MsOtros->Save_Fields(QStringLiteral("Beneficiario"), Valor(nota));
    if (!MsOtros->GrabarRegistros()) return;
    MsOtros->RefrescarFila(fila, 0);
}

void SubNegocioCarpinteria::NuevoCliente() { ventas::NuevoClienteEn(*this, kCliente); }

bool SubNegocioCarpinteria::PuedeSalir() {
    sinLíneasAjenas_ = false;
    if (!nuevo_) return true;
    try {
        if (IdPagoGuardado() == 0) return true;
    } catch (const plataforma::ErrorBaseDatos& e) {
        // Without the server the frame leaves with its own line.
        if (e.Categoría() == plataforma::CategoríaError::ServidorInaccesible &&
            comun::ConexiónCompartida()->motor() == plataforma::Motor::PostgreSQL)
            return true;
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, Descripción().título);
        return false;
    }
    plataforma::MsgBox(QStringLiteral("El negocio ya tiene el recibo de pago inicial: grabe el negocio para salir"),
                       plataforma::Información, Descripción().título);
    return false;
}

bool SubNegocioCarpinteria::PuedeBorrarLínea(int fila) {
    (void)fila;
    if (líneasRetenidas_.isEmpty()) return true;
    plataforma::MsgBox(líneasRetenidas_, plataforma::Información, Descripción().título);
    return false;
}

bool SubNegocioCarpinteria::ExtrasCambiaron(plataforma::Conexión& c) const {
    (void)c;
    return pagoPendiente_;
}

void SubNegocioCarpinteria::DescartarExtras(plataforma::Conexión& c) {
    (void)c;
    pagoPendiente_ = false;
}

editores::MarcoDocumento::Confirmación SubNegocioCarpinteria::ConfirmarGrabar() {
    // The design document goes to the picture store first; a failure keeps the deal open.
    return Pdf->GrabarArchivo_Campo() ? Confirmación::Seguir : Confirmación::Quedarse;
}

// The deal's save: the draft invoice of this opening is kept, takes its legal
// number and is posted; an invoice saved before is posted again with the
// lines as they stand, unless something holds it (a closed month or cash day,
// a receipt, a note): then its lines must be as this opening found them (the
// save is refused whole otherwise) and it keeps its entry. Then the initial
// payment asked for is written and posted.
void SubNegocioCarpinteria::EscribirExtras(plataforma::Conexión& c) {
    pagoEscrito_ = 0;
    const long long factura = facturaCreada_ > 0 ? facturaCreada_ : IdDe(Txt[kFactura]->Text());
    bool retenida = false;
    if (factura > 0 && facturaCreada_ <= 0) {
        if (c.motor() == plataforma::Motor::PostgreSQL)
            c.Consultar(QStringLiteral("SELECT IdFactura FROM Facturas WHERE IdFactura = ? FOR UPDATE"), {factura});
        const QString motivo = basedatos::DocumentoRetenido(c, basedatos::ClaseDocumento::FacturaVenta, factura);
        if (!motivo.isEmpty()) {
            // Unknown lines at the opening count as changed.
            if (!líneasAbiertas_ || LeerLíneasFactura(c, factura) != *líneasAbiertas_) {
                RetenerLíneas(motivo);
                throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::Otro, motivo);
            }
            retenida = true;
        }
    }
    if (facturaCreada_ > 0) basedatos::MarcarGrabado(c, QStringLiteral("Facturas"), QStringLiteral("IdFactura"), facturaCreada_);
    const bool numeradaAhora = NumerarFacturaCreada(c);
    if (factura > 0) {
        plataforma::Registros r = c.Consultar(
            QStringLiteral("SELECT COALESCE(Numeración, ''), COALESCE(IdEstado, 0) FROM Facturas WHERE IdFactura = ?"), {factura});
        const QString numeración = r.Fin() ? QString() : r.Campo(0).TextoInvariante().trimmed();
        const bool contable = !r.Fin() && r.Campo(1).Entero() != 2 && !numeración.isEmpty() && numeración != QLatin1String("*");
        // A held invoice whose lines are as they were keeps the entry it has.
        const bool conAsiento =
            retenida && !c.Consultar(QStringLiteral("SELECT 1 FROM AsientosContables WHERE TipoDocumento = 1 AND IdRegistro = ?"),
                                     {factura})
                             .Fin();
        if (contable && !conAsiento) ContabilizarDocumentoNegocio(c, 1, factura, numeradaAhora);
    }
    if (pagoPendiente_) EscribirPagoInicial(c, factura);
}

bool SubNegocioCarpinteria::NumerarFacturaCreada(plataforma::Conexión& c) {
    if (facturaCreada_ <= 0) return false;
    plataforma::Registros r =
        c.Consultar(QStringLiteral("SELECT Numeración FROM Facturas WHERE IdFactura = ?"), {facturaCreada_});
    if (r.Fin() || r.Campo(0).TextoInvariante().trimmed() != QLatin1String("*")) return false;
    c.LlamarProcedimiento(QStringLiteral("FacturaGenerarCodigo"),
                          {{"@IdEmpresa", Valor(0)}, {"@IdFactura", Valor(facturaCreada_)}, {"@IdResolucion", Valor(0)}});
    return true;
}

// After the save: the receipt it wrote is shown, as its editor shows it.
void SubNegocioCarpinteria::TrasGrabar() {
    pagoPendiente_ = false;
    if (pagoEscrito_ <= 0) return;
    plataforma::MsgBox(QStringLiteral("El recibo de pago inicial se creo correctamente"), plataforma::Información,
                       QStringLiteral("Pago inicial"));
    if (!AbrirPorNombre(QStringLiteral("SubRecibo"), {QString::number(pagoEscrito_), QStringLiteral("0"), QStringLiteral("0")}))
        plataforma::MsgBox(QStringLiteral("Función no disponible"), plataforma::Información);
}

QStringList SubNegocioCarpinteria::LeerLíneasFactura(plataforma::Conexión& c, long long factura) const {
    plataforma::Registros r =
        c.Consultar(QStringLiteral("SELECT * FROM FacturasDetalles WHERE IdFactura = ? ORDER BY Número"), {factura});
    const QStringList campos = r.NombresCampos();
    QStringList líneas;
    for (; !r.Fin(); r.MoverSiguiente()) {
        QStringList valores;
        for (int i = 0; i < campos.size(); ++i) {
            if (campos[i].compare(QLatin1String("Beneficiario"), Qt::CaseInsensitive) == 0 ||
                campos[i].compare(QLatin1String("VersionFila"), Qt::CaseInsensitive) == 0)
                continue;
            const Valor v = r.Campo(i);
            valores << (v.EsNulo() ? QStringLiteral("<nulo>") : v.TextoInvariante());
        }
        líneas << valores.join(u'|');
    }
    return líneas;
}

void SubNegocioCarpinteria::RevisarFacturaRetenida() {
    const long long factura = IdDe(Txt[kFactura]->Text());
    if (nuevo_ || factura <= 0) return;
    try {
        auto c = comun::ConexiónCompartida();
        líneasAbiertas_ = LeerLíneasFactura(*c, factura);
        const QString motivo = basedatos::DocumentoRetenido(*c, basedatos::ClaseDocumento::FacturaVenta, factura);
        if (!motivo.isEmpty()) RetenerLíneas(motivo);
    } catch (const plataforma::ErrorBaseDatos&) {
        // Unknown: the save asks again under the invoice's lock.
        líneasAbiertas_.reset();
    }
}

// The lines are the invoice's: locked, with the line saying why under the
// form. The deal's own boxes, notes and stages stay as they are.
void SubNegocioCarpinteria::RetenerLíneas(const QString& motivo) {
    líneasRetenidas_ = motivo;
    MS->setLockGrid(1);
    MostrarMotivo(QStringLiteral("Detalles de solo lectura. %1").arg(motivo));
}

// Leaving a new deal: its draft invoice goes (its lines go with the frame's).
void SubNegocioCarpinteria::BorrarExtras(plataforma::Conexión& c) {
    if (facturaCreada_ <= 0) {
        sinLíneasAjenas_ = true;
        return;
    }
    c.Ejecutar(QStringLiteral("DELETE FROM Facturas WHERE IdFactura = ? AND Numeración = '*'"), {facturaCreada_});
}

}  // namespace baseria::negocios
