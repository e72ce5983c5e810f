/*
 * Edits one sales quote inside the shared document frame. A description object names the tables,
 * header boxes, grid columns and totals, and the class overrides the frame's hooks. Choosing a
 * product or typing a price goes through CambioColumna, which stores tax rates and a price without
 * tax in the current line; Importes derives the amounts from those stored fields and
 * AjustarTotales completes the net. A product sold as a set takes another path, which rewrites the
 * lines in the database and reloads the grid. Positions in the description must agree with the
 * indexes used in the methods.
 */
#include "baseria/ventas/sub_cotizacion.h"

#include "basedatos/documentos/contabilizacion.h"
#include "baseria/abridores/registro_abridores.h"
#include "baseria/ventas/cotizaciones_funciones.h"
#include "baseria/ventas/sub_factura.h"
#include "comun/conexion_compartida.h"
#include "comun/funciones_standar.h"
#include "comun/variables.h"
#include "lustrin/fuentes.h"
#include "plataforma/dialogos.h"
#include "telarin/barras/barrt.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QLabel>
#include <QToolButton>

namespace baseria::ventas {

using editores::DescripciónEditor;
using editores::ImportesLínea;
using plataforma::Decimal;
using plataforma::Valor;
using EditorCotización = SubCotización;

namespace {

constexpr double kAnchoCotización = 11200, kAltoCotización = 8040;
// Rows of the header, in twips.
constexpr double F1Cotización = 1260, F2Cotización = 1840;

DescripciónEditor DescripciónCotización() {
    DescripciónEditor d;
    // editor, header, details, key, code box, first locked box, last button hidden (1 to 4: save, new,
    // delete line, note), no line panel, no date check, no posting, no renumbering.
    d.variación = {"SubCotización", "Cotizaciones", "CotizacionesDetalles", "IdCotización", EditorCotización::kCódigo, 0, 4, false,
                   false, 0, ""};
    d.título = QStringLiteral("COTIZACIÓN");
    d.botones = QStringLiteral("0|0|0|0|0;Salir|Grabar los cambios y salir|Agregar detalle de la compra|"
                               "Borrar detalle de la compra|Agregar observación ;|||||");
    d.iconos = {IconoBarra::Salir, IconoBarra::Grabar, IconoBarra::Agregar, IconoBarra::BorrarDetalle, IconoBarra::Buscar};
    d.ancho = kAnchoCotización;
    d.alto = kAltoCotización;
    const double fuera = -4000;
    // The position in this list is the Caja value that addresses the box: Código is 0, the two
    // IdCliente boxes 3 and 4, IdEmpresa 11. A box inserted here needs its enumerator at the same
    // place, or Txt[...] reads its neighbour. Boxes at x = -4000 lie outside the form but still
    // hold their field; Importes reads AplicarIva that way.
    d.cajas = {
        CajaVenta("Código", "", fuera, fuera, 1200, 0, 0, "", "", true),
        CajaVenta("Fecha", "Fecha", 240, F1Cotización, 1500, 26),
        CajaVenta("FechaVencimiento", "Fecha vence", 1860, F1Cotización, 1500, 26),
        CajaVenta("IdCliente", "Cliente", 3480, F1Cotización, 4300, 0, 2, "ClientesConsulta",
                  "IdCliente,Empresa,Dirección,Teléfono1,DíasFactura,AplicaRetención,IdRetención"),
        CajaVenta("IdCliente", "NIT O C.C.", 8260, F1Cotización, 2000, 0, 2, "ClientesConsulta",
                  "IdCliente,DocNúmero,Dirección,Teléfono1,DíasFactura,AplicaRetención,IdRetención"),
        CajaVenta("DirecciónCliente", "Dirección", 240, F2Cotización, 3600),
        CajaVenta("TeléfonoCliente", "Teléfono", 3960, F2Cotización, 1800),
        CajaVenta("IdVendedor", "Asesor", 5880, F2Cotización, 2500, 0, 2, "Empleados", "IdEmpleado,NombreEmpleado"),
        CajaVenta("AplicarIva", "Factura I.V.A.", fuera, fuera, 1800, 0, 1),
        CajaVenta("Referencia", "Referencia", 8500, F2Cotización, 2460),
        CajaVenta("Numeración", "", fuera, fuera, 1600, 0, 0, "", "", true),
        // The company's name over the header: shown, never typed (a quote keeps
        // the company its number belongs to).
        CajaVenta("IdEmpresa", "", 240, 300, 6000, 0, 2, "EmpresasContables", "IdEmpresa,Nombre", true),
    };
    d.txtEmpresa = EditorCotización::kEmpresa;
    d.cajasParte = {EditorCotización::kCliente, EditorCotización::kNit};
    d.parte = editores::InformaciónCliente(EditorCotización::kDirección, EditorCotización::kTeléfono);
    d.notaPregunta = QStringLiteral("Ingrese la observación del producto");
    d.notaTítulo = QStringLiteral("Compras");
    // Columns count from 0: product 0, quantity 1, price 2, VAT rate 3, computed amounts 4, 5, 6
    // and 8, consumption-tax rate 7. Importes and CambioColumna use these numbers. CambioColumna
    // also depends on the order of the product list's fields: PrecioVenta is part 2, IvaPorcentaje
    // part 3 and SWFormulaSalida part 5.
    d.columnas = QStringLiteral(
        "IdProducto|Descripción|2600|0|0|2|Productos|IdProducto,NombreProducto,PrecioVenta,IvaPorcentaje,"
        "PorcentajeComisión,SWFormulaSalida|Nota|0|0|0||;"
        "Cantidad|Cant|700|1|2|0||||0|0|0||;"
        "PrecioUnidad|Precio Unidad|1400|1|7|0||||0|0|0||;"
        "IvaPorcentaje|I.V.A.|700|1|12|0||||0|0|0||;"
        "%|Total|1300|1|7|0||||0|1|0||;"
        "%|TotalIva|1100|1|2|3||||0|1|0||;"
        "%|Total con impuestos|1300|1|6|0||||0|1|0||;"
        "ICO_Porcentaje|I.C.O.|600|1|12|0||||0|0|0||;"
        "%|Valor ICO|1000|1|2|0||||0|1|0||;");
    d.totales = {QStringLiteral("Bruto"), QStringLiteral("IVA"), QStringLiteral("Neto"), QStringLiteral("I.C.O.")};
    d.formatoTotales = 7;
    return d;
}

// The constant exists for the effect of its initializer, which registers the opener during static
// initialization. A missing argument reads as an empty string, so a missing lock flag becomes 0.
const bool registradoCotización = [] {
    RegistrarAbridor(QStringLiteral("SubCotización"), [](const QStringList& a) {
        return SubCotización::Modificar(a.value(0), a.value(1), static_cast<unsigned char>(a.value(2).toInt()));
    });
    return true;
}();

Decimal DecimalDeCotización(const QString& texto) {
    return Decimal::Leer(comun::ConvertirPunto(texto.trimmed())).value_or(Decimal());
}

QString LíneasSqlCotización() {
    return QStringLiteral("SELECT * FROM CotizacionesDetalles WHERE IdCotización = ? ORDER BY Número");
}

}  // namespace

SubCotización::SubCotización(QWidget* padre) : MarcoDocumento(DescripciónCotización(), padre) {
    Txt[kEmpresa]->setOcultarBorde(1);
    Txt[kEmpresa]->setFont(lustrin::Fuente(QStringLiteral("Arial"), 12, true));
    auto* título = new QLabel(QStringLiteral("COTIZACIÓN No"), this);
    título->setFont(lustrin::Fuente(QStringLiteral("Arial"), 9, true));
    título->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    UbicarTwips(título, kAnchoCotización - 4340, 440, 4100, 280);
    UbicarTwips(LblCódigo, kAnchoCotización - 4340, 700, 4100, 420);
    Cmd = new QToolButton(this);
    Cmd->setObjectName(QStringLiteral("Cmd"));
    Cmd->setText(QStringLiteral("+"));
    Cmd->setToolTip(QStringLiteral("Crear un nuevo cliente"));
    // 3480 + 4300 is the right edge of the customer box. The button runs from 7820 to 8150 and so
    // fits before the tax-id box at 8260; moving or widening the customer box means changing these
    // numbers too.
    UbicarTwips(Cmd, 3480 + 4300 + 40, F1Cotización + 255, 330, 300);
    QObject::connect(Cmd, &QToolButton::clicked, this, [this] { NuevoCliente(); });
}

// Only "1", after trimming, asks for a new quote; an empty string or other text passes 0.
QString SubCotización::Modificar(const QString& id, const QString& nuevo, unsigned char bloquear) {
    return editores::Modificar<SubCotización>(id, nuevo.trimmed() == QLatin1String("1") ? 1 : 0, bloquear);
}

void SubCotización::Abrir(const QString& idRegistro, unsigned char nuevo, unsigned char bloquear) {
    MarcoDocumento::Abrir(idRegistro, nuevo, bloquear);
    Cmd->setVisible(!SoloLectura());
}

ImportesLínea SubCotización::Importes(int f) const {
    auto campo = [&](const char* c) { return CampoLínea(f, QString::fromUtf8(c)).Decimal(); };
    // The price keeps eight places (its tax taken out): the gross is computed
    // exactly, then every amount to the cent, as a sales line's.
    const basedatos::ImportesVenta m = basedatos::ImportesLíneaVenta(
        plataforma::DecimalFino::DesdeValor(CampoLínea(f, QStringLiteral("PrecioUnidad"))), campo("Cantidad"), Decimal(),
        Decimal(), campo("IvaPorcentaje"), campo("ICO_Porcentaje"), Txt[kAplicarIva]->Text().Entero() == 1);
    ImportesLínea l;
    // The keys are grid columns. With the VAT box at 1, 2 units at 10000 with a VAT rate of 0.19
    // and no consumption tax give 20000, 3800 and, in column 6, 23800. The net slot of the totals
    // stays empty because AjustarTotales derives it.
    l.celdas = {{4, m.bruto}, {5, m.iva}, {6, m.bruto + m.iva + m.consumo}, {8, m.consumo}};
    l.totales = {m.bruto, m.iva, Decimal(), m.consumo};
    return l;
}

// The net is built from the finished totals, not from the lines: 150000 gross, 19000 VAT and 4000
// consumption tax give 173000.
void SubCotización::AjustarTotales(std::vector<Decimal>& t) const { t[Neto] = t[Bruto] + t[Iva] + t[Consumo]; }

void SubCotización::TrasRecalcular() { SombrearColumnasCalculadas(*MS); }

void SubCotización::CambioColumna(int fila, int columna, const QString& datos) {
    (void)fila;
    const int f = MS->RegistroActual().toInt();
    if (columna == 0) {
        const QStringList p = datos.split(u'|');
        // Six parts are required because part 5 is read below. An empty id or -1 means no product,
        // and the line keeps its values.
        if (p.size() < 6 || p[0].trimmed().isEmpty() || p[0].trimmed() == QLatin1String("-1")) return;
        bool ok = false;
        const long long producto = p[0].trimmed().toLongLong(&ok);
        if (!ok) return;
        // Once the set has been expanded the chosen line is gone from the table, so nothing more
        // may be saved to it. If the expansion answers false, the line is priced below like an
        // ordinary product's.
        if (p[5].trimmed().toInt() != 0 && LlenarSubDetalleCotización(producto)) return;
        const Decimal iva = DecimalDeCotización(p[3]);
        const Decimal consumo = ConsumoProducto(producto);
        MS->Save_Fields(QStringLiteral("IvaPorcentaje"), Valor(iva));
        MS->Save_Fields(QStringLiteral("ICO_Porcentaje"), Valor(consumo));
        MS->Save_Fields(QStringLiteral("PrecioUnidad"),
                        PrecioFinoLíneaCotización(DecimalDeCotización(p[2]), TasaImpuestoVenta(iva, consumo)));
    } else if (columna == 2 && PreciosConIva()) {
        // The typed price includes the line's tax: the line keeps it without.
        const Decimal tasa = TasaImpuestoVenta(CampoLínea(f, QStringLiteral("IvaPorcentaje")).Decimal(),
                                               CampoLínea(f, QStringLiteral("ICO_Porcentaje")).Decimal());
        // Dividing by 1 + rate turns a typed 11900 at 0.19 into 10000. A price that does not
        // divide evenly keeps eight places: 10000 becomes 8403.36134454. Unlike a product's own
        // price, a typed one is not rounded to whole units first.
        MS->Save_Fields(QStringLiteral("PrecioUnidad"),
                        plataforma::DecimalFino::Cociente(CampoLínea(f, QStringLiteral("PrecioUnidad")).Decimal(), Decimal(1) + tasa)
                            .ComoValor());
    }
}

// Works in three stages: read and check the components, swap the lines in one transaction, reload
// the grid. Each false return comes before the swap is committed, and CambioColumna relies on that
// to go on pricing the original line. A locked editor or an empty grid answers false without a
// message.
bool SubCotización::LlenarSubDetalleCotización(long long producto) {
    if (SoloLectura() || MS->CantidadRegistros() == 0) return false;
    struct Componente {
        long long id;
        Decimal cantidad;
        Valor precio;  // without its tax, eight places
        Decimal iva, consumo;
    };
    std::vector<Componente> componentes;
    auto c = comun::ConexiónCompartida();
    // The components are read before anything changes: a product without them keeps its line.
    try {
        // The LEFT JOIN keeps a component that has no row in Productos, and COALESCE then gives it
        // zero for price and rates. The order by d.Id is the order in which the new lines are
        // inserted.
        plataforma::Registros r = c->Consultar(
            QStringLiteral("SELECT d.IdProducto, d.Cantidad, COALESCE(p.PrecioVenta, 0), COALESCE(p.IvaPorcentaje, 0), "
                           "COALESCE(p.ICO, 0) "
                           "FROM ProductoDetalle d LEFT JOIN Productos p ON p.IdProducto = d.IdProducto "
                           "WHERE d.IdProductoDetalle = ? ORDER BY d.Id"),
            {producto});
        for (; !r.Fin(); r.MoverSiguiente()) {
            const Decimal precio = r.Campo(2).Decimal();
            const Decimal iva = r.Campo(3).Decimal();
            const Decimal consumo = r.Campo(4).Decimal() > Decimal() ? r.Campo(4).Decimal() : Decimal();
            const Valor sinImpuesto =
                PreciosConIva() ? plataforma::DecimalFino::Cociente(precio, Decimal(1) + TasaImpuestoVenta(iva, consumo)).ComoValor()
                                : Valor(precio);
            componentes.push_back({r.Campo(0).Entero(), r.Campo(1).Decimal(), sinImpuesto, iva, consumo});
        }
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, Descripción().título);
        return false;
    }
    if (componentes.empty()) {
        plataforma::MsgBox(QStringLiteral("El producto no tiene una lista de productos para descargar"), plataforma::Información,
                           QStringLiteral("Actualizar productos"));
        return false;
    }
    // A set that lists itself is refused before anything is written. A component that is itself a
    // set goes in as one plain line; its own components are not looked up here.
    for (const Componente& k : componentes)
        if (k.id == producto) {
            plataforma::MsgBox(QStringLiteral("El producto figura en su propia lista de productos: no se puede descargar"),
                               plataforma::Exclamación, QStringLiteral("Actualizar productos"));
            return false;
        }
    // The line in edit must be stored first, because the DELETE below works on the table and finds
    // the line by its Número.
    if (!MS->GrabarRegistros()) return false;
    const long long número = CampoLínea(MS->RegistroActual().toInt(), QStringLiteral("Número")).Entero();
    const long long id = IdRegistro().toLongLong();
    try {
        // The delete and the inserts stand or fall together, so an error on one component leaves
        // the original line in the table.
        plataforma::EnTransacción(*c, [&] {
            c->Ejecutar(QStringLiteral("DELETE FROM CotizacionesDetalles WHERE Número = ? AND IdCotización = ?"), {número, id});
            for (const Componente& k : componentes)
                c->InsertarDevolviendoId(
                    QStringLiteral("INSERT INTO CotizacionesDetalles (IdCotización, IdUsuario, IdProducto, Cantidad, PrecioUnidad, "
                                   "IvaPorcentaje, ICO_Porcentaje) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    {id, comun::VariablesBaseria().IdUsuario.toLongLong(), k.id, k.cantidad, k.precio, k.iva, k.consumo},
                    QStringLiteral("Número"));
        });
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, Descripción().título);
        return false;
    }
    // The lines were changed by direct SQL, so the grid's own rows are stale and have to be read
    // again.
    MS->LlenarGrid(LíneasSqlCotización(), {id});
    if (MS->CantidadRegistros() > 0) MS->RefrescarFila(MS->CantidadRegistros() - 1, -1);
    return true;
}

void SubCotización::CambioEncabezado(int índice, const Valor& valor) {
    (void)índice, (void)valor;
    // The frame fills the other customer box, the address and the telephone;
    // the VAT switch changes every line.
    Recalcular();
}

void SubCotización::NuevoCliente() {
    if (SoloLectura()) return;
    const long long id = NuevoClienteCotización();
    if (id == 0) return;
    Txt[kCliente]->LlenarDatos(Valor(id), 0, 1);
    // Emitting the signal by hand makes its listeners treat the new customer like one picked from
    // the list. It carries the id alone, without the other list fields.
    emit Txt[kCliente]->CambioValor(Valor(QString::number(id)));
}

}  // namespace baseria::ventas
