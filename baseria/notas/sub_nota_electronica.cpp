/*
 * Edits an electronic note: product lines, a grid of withholdings and an after-tax discount on top
 * of the document frame, with the differences between kinds of note read from clase_. A changed
 * line, header box or withholding ends in the same chain of totals: the line sums go into bruto_,
 * descuento_, impuestos_ and base_, the withholdings are worked out from those, and the net comes
 * last. Withholding rows, discounts and serials live in tables of their own and can be written
 * while the user edits, so the frame is told which rows they are and can undo them. Saving checks
 * the document being returned, then works out every line's amounts again from the stored rows and
 * writes them with the header totals in one transaction. The grid column strings fix the field
 * positions that the change handlers read, so the two must change together.
 */
#include "baseria/notas/sub_nota_electronica.h"

#include "basedatos/documentos/contabilizacion.h"
#include "baseria/abridores/registro_abridores.h"
#include "baseria/documentos/contabilidad.h"
#include "baseria/documentos/sub_autorizacion_descuento.h"
#include "baseria/documentos/sub_producto_ingresar_serial.h"
#include "baseria/notas/sub_nota.h"
#include "comun/conexion_compartida.h"
#include "comun/funciones_standar.h"
#include "comun/variables.h"
#include "plataforma/decimal_fino.h"
#include "lustrin/fuentes.h"
#include "plataforma/dialogos.h"
#include "telarin/grid/filas_editables.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>

namespace baseria::notas {

using plataforma::Decimal;
using plataforma::Valor;
using plataforma::Valores;

// The concept lookup returns IdRetencion, Retencion, Porcentaje, BaseCobro and IdClasificacion in
// that order, and CambioRetención reads them by position (2 the rate, 3 the threshold, 4 the
// classification). Reordering the list here breaks it without any error.
const char* const kColumnasRetenciones =
    "IdConcepto|Concepto retenciones|5700|0|0|2|Retenciones_FE|IdRetencion,Retencion,Porcentaje,BaseCobro,"
    "IdClasificacion||0|0|0||;"
    "BaseCobro|Base Cobro|1200|1|8|0||||0|0|0||;"
    "BaseCalculoImpuesto|Base Impuesto|1300|1|8|0||||0|0|0||;"
    "Porcentaje|%|800|1|12|0||||0|0|0||;"
    "ValorRetencion|Valor Retencion|1300|1|8|0||||0|0|0||;";

// The line grid of the electronic notes. The amount columns show what the
// line's stored values give; none of them is typed. `serial`: both product
// lists end with SwExigirSerial.
QString ColumnasNotaElectrónica(bool serial) {
    // These fields follow the three that name the product, so they start at position 3:
    // PorcentajeComisión is 5, PrecioCosto 8, IdEmpaque 9, UnidadesxEmpaque 11, IdTipoImpuesto 12
    // and, when asked for, SwExigirSerial 13. CambioColumna depends on those positions; a new
    // field belongs at the end.
    const QString productos = QStringLiteral(
        "PrecioVenta,IvaPorcentaje,PorcentajeComisión,SWFormulaSalida,LlevarSaldo,PrecioCosto,IdEmpaque,NombreEmpaque,"
        "UnidadesxEmpaque,IdTipoImpuesto") + (serial ? QStringLiteral(",SwExigirSerial") : QString());
    // The order of the columns is their index elsewhere: CambioColumna answers to 0 and 1
    // (product), 3 (package), 4 (price) and 5 (tax type), and Importes fills 6 to 11. Both product
    // lookups differ only in their first three fields, so one handler serves both.
    return QStringLiteral("IdProducto|Código|1200|2|0|2|Productos_FE|IdProducto,CódigoProducto,NombreProducto,%1||0|0|0||;"
                          "IdProducto|Descripción|5000|0|0|2|Productos_FE|IdProducto,NombreProducto,CódigoProducto,%1|Nota|0|0|0||;")
               .arg(productos) +
           QStringLiteral(
               "Cantidad|Cant.|1000|1|2|0||||0|0|0||;"
               "IdEmpaque|Medida|880|2|0|2|ProductosEmpaqueConsulta|Id,NombreEmpaque,UnidadesxEmpaque||0|0|0||;"
               "PrecioUnidad|Precio Unidad|1400|1|7|0||||0|0|0||;"
               "IdTipoImpuesto|Tipo Impuesto|900|2|0|2|Conf_ImpuestoDetalles|Id,Nombre,Porcentaje||0|0|0||;"
               "TotalImpuestos|Total Impuesto|1100|1|7|0||||0|1|0||;"
               "ValorDescuento|Descuento|1100|1|7|0||||0|1|0||;"
               "SubTotalNeto|Total|1300|1|7|0||||0|1|0||;"
               "TotalImpuestos|TotalImpuesto|1800|1|2|0||||0|1|0||;"
               "SubTotalBruto|TotalBruto|1200|1|2|0||||0|1|0||;"
               "SubTotalBaseIVA|SubTotalBaseIVA|1200|1|2|0||||0|1|0||;");
}

namespace {

// Text that cannot be read as a number counts as 0, so an empty lookup field does not stop the
// line from being filled.
Decimal DecimalDe(const QString& texto) {
    return Decimal::Leer(comun::ConvertirPunto(texto.trimmed())).value_or(Decimal());
}

// The dialogs the notes reach by name, registered here when nothing else
// registered them (tests put stand-ins in their place).
const bool registradoNotaElectrónica = [] {
    if (!ExisteAbridor(QStringLiteral("SubProductoIngresarSerial")))
        RegistrarAbridor(QStringLiteral("SubProductoIngresarSerial"), [](const QStringList& a) {
            // The five arguments are, in order, the line's Número, the product, the serial type,
            // the warehouse and 1 for read-only, as SerialesLínea passes them. An argument left
            // out arrives as an empty string.
            return SubProductoIngresarSerial::Modificar(a.value(0), a.value(1), static_cast<unsigned char>(a.value(2).toInt()),
                                                        a.value(3), a.value(4));
        });
    // Each entry sets exactly one of the two pointers: a line discount takes three arguments, a
    // discount on the whole note takes two.
    struct Descuento {
        const char* nombre;
        QString (*línea)(const QString&, const QString&, const QString&);
        QString (*global)(const QString&, const QString&);
    };
    const Descuento descuentos[] = {
        {"Desc_NDetalleProveedor", &SubAutorizacionDescuento::Desc_NDetalleProveedor, nullptr},
        {"Desc_GlobalNProveedor", nullptr, &SubAutorizacionDescuento::Desc_GlobalNProveedor},
        {"Desc_NDetalleCliente", &SubAutorizacionDescuento::Desc_NDetalleCliente, nullptr},
        {"Desc_GlobalNClientes", nullptr, &SubAutorizacionDescuento::Desc_GlobalNClientes},
    };
    for (const Descuento& d : descuentos) {
        const QString nombre = QString::fromUtf8(d.nombre);
        if (ExisteAbridor(nombre)) continue;
        // The lambda copies the function pointer itself, because the array it comes from is gone
        // once this initializer returns while the registered opener stays.
        if (d.línea)
            RegistrarAbridor(nombre, [f = d.línea](const QStringList& a) { return f(a.value(0), a.value(1), a.value(2)); });
        else
            RegistrarAbridor(nombre, [f = d.global](const QStringList& a) { return f(a.value(0), a.value(1)); });
    }
    return true;
}();

QToolButton* Botón(QWidget* padre, const QString& texto, const QString& ayuda) {
    auto* b = new QToolButton(padre);
    b->setText(texto);
    b->setToolTip(ayuda);
    b->setFont(lustrin::Fuente(QStringLiteral("Arial"), 9, true));
    return b;
}


// The rows the note writes besides its lines, as they are edited (withholdings,
// discounts, serials): discarding undoes this opening's own writes of them.
editores::DescripciónEditor ConFilasNota(editores::DescripciónEditor d, const ClaseNotaElectrónica& k) {
    const QString detalles = d.variación.detalles;
    // BorrarExtras deletes from the same three tables with the same conditions. A table of
    // dependent rows added to one of the two places is needed in the other, or discarding and
    // deleting would treat the note's rows differently.
    d.filasDocumento = {
        {QStringLiteral("RetencionesDocumentos"), QStringLiteral("%1 = ?").arg(k.claveRetención), true},
        {QStringLiteral("FacturasDescuentos"), QStringLiteral("%1 = ? OR %2 IN (SELECT Número FROM %3 WHERE IdNota = ?)")
                                                   .arg(k.claveDescuentoGlobal, k.claveDescuentoLínea, detalles)},
        {QStringLiteral("ProductosSeriales"),
         QStringLiteral("%1 IN (SELECT Número FROM %2 WHERE IdNota = ?)").arg(k.columnaSerial, detalles)}};
    return d;
}

}  // namespace

// The frame is built before clase_, so ConFilasNota still reads the whole `clase` before it is
// moved into the member. From here on only clase_ may be used.
SubNotaElectrónica::SubNotaElectrónica(editores::DescripciónEditor d, ClaseNotaElectrónica clase, QWidget* padre)
    : MarcoDocumento(ConFilasNota(std::move(d), clase), padre), clase_(std::move(clase)) {
    const double ancho = Descripción().ancho, alto = Descripción().alto;
    // The company's name over the header, the code at the right.
    LblEmpresa = new QLabel(this);
    LblEmpresa->setFont(lustrin::Fuente(QStringLiteral("Arial"), 12, true));
    UbicarTwips(LblEmpresa, 240, 440, 8000, 420);
    UbicarTwips(LblCódigo, ancho - 2440, 440, 2200, 420);
    auto* títuloCódigo = new QLabel(clase_.rótuloCódigo, this);
    títuloCódigo->setFont(lustrin::Fuente(QStringLiteral("Arial"), 10, true));
    títuloCódigo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    UbicarTwips(títuloCódigo, ancho - 4440, 440, 1960, 420);
    // The lines under the header, the withholdings under the lines, the totals at the foot.
    const double arribaLíneas = 2720, arribaRetenciones = alto - 3400;
    // Positions are measured up from the foot of the form: the withholding block begins 3400 twips
    // above it and the lines take what is left from 2720 down, less a gap of 100. A taller form
    // therefore gives all its extra height to the lines.
    UbicarTwips(MS, 240, arribaLíneas, ancho - 480, arribaRetenciones - arribaLíneas - 100);
    // The line panel over the lower right of the lines: code and description stay in sight.
    if (FondoLínea)
        FondoLínea->move(MS->geometry().right() - FondoLínea->width() - 20, MS->geometry().bottom() - FondoLínea->height() - 24);

    auto* rótulo = new QLabel(QStringLiteral("Retenciones"), this);
    rótulo->setFont(lustrin::Fuente(QStringLiteral("Arial"), 8, true));
    UbicarTwips(rótulo, 240, arribaRetenciones + 40, 2000, 240);
    Cmd = {Botón(this, QStringLiteral("+"), QStringLiteral("Agregar retención")),
           Botón(this, QStringLiteral("−"), QStringLiteral("Borrar retención"))};
    // The two buttons sit flush with the right edge of the withholding grid, which starts at 240
    // and is 11100 wide and so ends at 11340.
    UbicarTwips(Cmd[0], 11340 - 690, arribaRetenciones, 330, 300);
    UbicarTwips(Cmd[1], 11340 - 340, arribaRetenciones, 330, 300);
    // Whatever writes withholding rows runs inside AnotarEscrituras, so that the frame knows those
    // writes as this opening's own and discarding can undo them. A new button or event that
    // touches these rows needs the same wrapping.
    QObject::connect(Cmd[0], &QToolButton::clicked, this, [this] { AnotarEscrituras([this] { NuevaRetención(); }); });
    QObject::connect(Cmd[1], &QToolButton::clicked, this, [this] { AnotarEscrituras([this] { BorrarRetención(); }); });
    MsRetenciones = new telarin::GridEditable(this);
    UbicarTwips(MsRetenciones, 240, arribaRetenciones + 320, 11100, alto - 800 - arribaRetenciones - 400);
    MsRetenciones->setConexionTabla(QStringLiteral("RetencionesDocumentos"));
    MsRetenciones->setNuevo_Ultimo(1);
    MsRetenciones->GuardarPropiedades(QString::fromUtf8(kColumnasRetenciones));
    QObject::connect(MsRetenciones, &telarin::GridEditable::NuevoRegistro, this, [this] { AnotarEscrituras([this] { NuevaRetención(); }); });
    QObject::connect(MsRetenciones, &telarin::GridEditable::CambioColumna, this,
                     [this](int fila, int columna, const QString& datos) {
                         AnotarEscrituras([&] { CambioRetención(fila, columna, datos); });
                     });

    // The after-tax discount's link is its box's caption.
    if (clase_.cajaDescuento >= 0) {
        // The link exists only for a kind of note that has the discount box, which is what lets
        // DescuentoGlobal index Txt with cajaDescuento directly.
        const QRect caja = Txt[std::size_t(clase_.cajaDescuento)]->geometry();
        XlkDescuento = new QLabel(QStringLiteral("<a href=\"d\">Descuento</a>"), this);
        XlkDescuento->setFont(lustrin::Fuente(QStringLiteral("Arial"), 8, true));
        XlkDescuento->setGeometry(caja.x(), caja.y() - 18, caja.width(), 16);
        QObject::connect(XlkDescuento, &QLabel::linkActivated, this, [this] { AnotarEscrituras([this] { DescuentoGlobal(); }); });
    }
}

// The withholdings are loaded before the frame opens the note, so totals worked out during the
// opening already add up this note's rows and not those of the one shown before. abierta_ stays
// false meanwhile, which keeps AjustarTotales from rewriting the stored withholdings just because
// a note was opened.
void SubNotaElectrónica::Abrir(const QString& idRegistro, unsigned char nuevo, unsigned char bloquear) {
    abierta_ = false;
    MsRetenciones->LlenarGrid(QStringLiteral("SELECT * FROM RetencionesDocumentos WHERE %1 = ? ORDER BY Id").arg(clase_.claveRetención),
                              {idRegistro.trimmed().toLongLong()});
    MarcoDocumento::Abrir(idRegistro, nuevo, bloquear);
    // The name can only be read now, once the frame has loaded the header boxes.
    if (clase_.cajaEmpresa >= 0) LblEmpresa->setText(Txt[std::size_t(clase_.cajaEmpresa)]->DevolverValorImpreso().Texto());
    // What the frame's lock does not reach: the withholding grid and its buttons.
    const bool bloqueada = SoloLectura();
    MsRetenciones->setLockGrid(bloqueada ? 1 : 0);
    for (QToolButton* b : Cmd) b->setVisible(!bloqueada);
    abierta_ = true;
    // Runs with abierta_ already true, so a total recalculated from here on does update the
    // withholdings of an editable note.
    TrasAbrir();
}

// A lookup's value is its fields joined by bars, so "12|Name" gives "12". An index out of range,
// such as the -1 of a box this kind of note lacks, gives an empty string, which the callers turn
// into 0 with toLongLong.
QString SubNotaElectrónica::Clave(int caja) const {
    if (caja < 0 || std::size_t(caja) >= Txt.size()) return QString();
    return Txt[std::size_t(caja)]->Text().TextoInvariante().section(u'|', 0, 0).trimmed();
}

// A box this kind of note does not have counts as 0, so NetoPagar can subtract the discount
// without asking whether there is one.
Decimal SubNotaElectrónica::Número(int caja) const {
    if (caja < 0 || std::size_t(caja) >= Txt.size()) return Decimal();
    return Txt[std::size_t(caja)]->Text().Decimal();
}

// Without a VAT box the key is empty and the note counts as one without VAT.
bool SubNotaElectrónica::ConIva() const { return Clave(clase_.cajaFacturarIva) == QLatin1String("1"); }

// Shows a computed value in its header box without marking it for saving
// (saving writes the totals itself).
void SubNotaElectrónica::LlenarCaja(int caja, const Valor& v) const {
    // An index of -1 stands for a box the kind lacks; the value is then simply not shown, and
    // callers need no check of their own.
    if (caja < 0 || std::size_t(caja) >= Txt.size()) return;
    Txt[std::size_t(caja)]->LlenarDatos(v, 0);
}

// --- Amounts ---

basedatos::ImportesNota SubNotaElectrónica::Montos(int f) const {
    auto campo = [&](const char* c) { return CampoLínea(f, QString::fromUtf8(c)).Decimal(); };
    // The price is read as DecimalFino and not as Decimal like the other fields, since it may
    // carry more decimal places. EscribirExtras makes the same call on the stored rows, so both
    // must pass the same fields in the same order for the saved amounts to equal those shown.
    return basedatos::ImportesLíneaNota(ClaseDeNota(Descripción().variación),
                                        plataforma::DecimalFino::DesdeValor(CampoLínea(f, QStringLiteral("PrecioUnidad"))),
                                        campo("Cantidad"),
                                        campo("Descuento"), campo("ValorDescuento"), campo("IvaPorcentaje"),
                                        campo("ICO_Porcentaje"), campo("PorcentajeImpuestoVariable"), ConIva());
}

// Gives the frame one line's cells by column index. For 2 units at 55 with 10 of discount and 19 %
// VAT, the gross is 110, the base 100 and the tax 19, so the cells are 6: 19, 7: 10, 8: 119, 9:
// 19, 10: 110, 11: 100. The base is what gets summed over the lines; the second total stays 0
// because the net is no sum of lines and AjustarTotales sets it.
editores::ImportesLínea SubNotaElectrónica::Importes(int f) const {
    const basedatos::ImportesNota m = Montos(f);
    // The line's taxes: its VAT, its consumption tax and its healthy-food tax.
    const Decimal impuestos = m.impuesto + m.consumo + m.saludable;
    editores::ImportesLínea l;
    l.celdas = {{6, impuestos}, {7, m.descuento}, {8, m.base + impuestos}, {9, impuestos}, {10, m.bruto}, {11, m.base}};
    l.totales = {m.base, Decimal()};
    return l;
}

// Finishes the totals after the frame has summed the lines. The order matters: the four sums are
// stored first because the withholdings are worked out from impuestos_ and base_, the withholdings
// are then added up, and only then is neto_ right to be copied into the frame's total.
void SubNotaElectrónica::AjustarTotales(std::vector<Decimal>& t) const {
    Decimal bruto, descuento, impuestos;
    for (int f = 0; f < MS->CantidadRegistros(); ++f) {
        const basedatos::ImportesNota m = Montos(f);
        bruto += m.bruto;
        descuento += m.descuento;
        impuestos += m.impuesto + m.consumo + m.saludable;
    }
    bruto_ = bruto, descuento_ = descuento, impuestos_ = impuestos, base_ = t[SubTotal];
    LlenarCaja(clase_.cajaBruto, Valor(bruto));
    LlenarCaja(clase_.cajaDescuentoÍtems, Valor(descuento));
    LlenarCaja(clase_.cajaImpuestos, Valor(impuestos));
    LlenarCaja(clase_.cajaBase, Valor(base_));
    // Recalculating writes to the database, so it is skipped while the note is still opening, when
    // it is read-only and once it is closed; the stored withholdings are then added up as they
    // are.
    if (abierta_ && !SoloLectura() && !Cerrada()) RecalcularRetenciones();
    // The frame's hook is const but the net has to be refreshed in the same pass, hence the cast.
    const_cast<SubNotaElectrónica*>(this)->TotalesRetenciones();
    t[TotalNeto] = neto_;
}

// The document rule: see the header.
void SubNotaElectrónica::RecalcularRetenciones() const {
    // A row still being typed is stored first, since the query below reads the table and not the
    // grid. If it cannot be stored, nothing is recalculated and the previous amounts stay.
    if (!MsRetenciones->GrabarRegistros()) return;
    try {
        auto c = comun::ConexiónCompartida();
        plataforma::EnTransacción(*c, [&] {
            plataforma::Registros r = c->Consultar(
                QStringLiteral("SELECT Id, IdConcepto, BaseCobro, Porcentaje FROM RetencionesDocumentos WHERE %1 = ?")
                    .arg(clase_.claveRetención),
                {IdRegistro().toLongLong()});
            // The new amounts are gathered first and written once the reading is over, so the rows
            // are not changed while the query is still being walked.
            std::vector<std::pair<Valor, std::pair<Decimal, Decimal>>> cambios;
            for (; !r.Fin(); r.MoverSiguiente()) {
                // Concept 9 is worked out on the note's taxes, the others on its base.
                const Decimal x = r.Campo(1).Entero() == 9 ? impuestos_ : base_;
                // The threshold is compared with the note's base whichever amount the rate applies
                // to, and reaching it is enough: with a BaseCobro of 1000, a base of 1000
                // withholds and one of 999 gives 0. A row under its threshold stays in the note
                // with a value of 0.
                const Decimal valor =
                    base_ >= r.Campo(2).Decimal() ? plataforma::DecimalFino::DesdeValor(r.Campo(3)).Aplicar(x) : Decimal();
                cambios.push_back({r.Campo(0), {x, valor}});
            }
            for (const auto& [id, v] : cambios)
                c->Ejecutar(QStringLiteral("UPDATE RetencionesDocumentos SET BaseCalculoImpuesto = ?, ValorRetencion = ? WHERE Id = ?"),
                            {v.first, v.second, id});
        });
    } catch (const plataforma::ErrorBaseDatos& e) {
        // The previous values stay.
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, Descripción().título);
        return;
    }
    // The rows were updated in the table, not through the grid, so the grid has to be refreshed
    // before TotalesRetenciones adds up what it holds.
    MsRetenciones->RefrescarFila(0, -1);
}

// Adds up the rows the grid holds, without a query, and passes the result on to the net. With no
// rows loaded, or no ValorRetencion column, the total is 0.
void SubNotaElectrónica::TotalesRetenciones() {
    Decimal total;
    if (telarin::FilasEditables* r = MsRetenciones->Registros()) {
        const int valor = r->ÍndiceCampo(QStringLiteral("ValorRetencion"));
        for (int f = 0; valor >= 0 && f < r->CantidadRegistros(); ++f) total += r->ValorEn(f, valor).Decimal();
    }
    retenciones_ = total;
    LlenarCaja(clase_.cajaRetención, Valor(total));
    NetoPagar();
}

void SubNotaElectrónica::NetoPagar() {
    // With a base of 1000, an after-tax discount of 50, taxes of 190 and withholdings of 25, the
    // net is 1140, or 1115 for a kind with netoMenosRetenciones. The discount is read from its
    // box, so that box must be filled before this is called.
    neto_ = base_ - Número(clase_.cajaDescuento) + impuestos_ - (clase_.netoMenosRetenciones ? retenciones_ : Decimal());
    if (TxtTotales.size() > std::size_t(TotalNeto)) TxtTotales[TotalNeto]->LlenarDatos(Valor(neto_), 0);
}

// --- Withholding rows ---

void SubNotaElectrónica::NuevaRetención() {
    // Called outside a recording, the method starts one and calls itself again inside it; called
    // from the button or the grid's event it is already inside one and goes on. Either way the
    // insert is recorded once.
    if (!Anotando()) return AnotarEscrituras([&] { NuevaRetención(); });
    if (SoloLectura() || Cerrada() || !MsRetenciones->GrabarRegistros()) return;
    try {
        // The row is inserted with only its note and its user; concept, threshold, rate and value
        // come later, through CambioRetención.
        comun::ConexiónCompartida()->InsertarDevolviendoId(
            QStringLiteral("INSERT INTO RetencionesDocumentos (%1, IdUsuario) VALUES (?, ?)").arg(clase_.claveRetención),
            {IdRegistro().toLongLong(), comun::VariablesBaseria().IdUsuario.toLongLong()}, QStringLiteral("Id"));
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, Descripción().título);
        return;
    }
    // Rows count from 0 and the grid is ordered by Id, so the count before the refresh is the
    // index of the new row: with 3 rows, the new one is row 3.
    MsRetenciones->RefrescarFila(MsRetenciones->CantidadRegistros(), -1);
}

void SubNotaElectrónica::BorrarRetención() {
    if (!Anotando()) return AnotarEscrituras([&] { BorrarRetención(); });
    if (SoloLectura() || MsRetenciones->CantidadRegistros() == 0) return;
    txtDummis->setFocus();
    MsRetenciones->BorrarRegistro();
    // The other rows do not depend on the deleted one, so adding them up again is enough and
    // nothing is recalculated.
    TotalesRetenciones();
}

// The row rule: see the header.
void SubNotaElectrónica::CambioRetención(int fila, int columna, const QString& datos) {
    (void)fila;
    // Fills a row after one of its cells changed, and stores it. Choosing a concept (column 0)
    // brings its threshold, rate and base, overwriting what the row had; a change in another
    // column keeps what the row holds, typed values included, and only works the value out again.
    if (SoloLectura()) return;
    Decimal umbral, base;
    plataforma::DecimalFino porcentaje;
    if (columna == 0) {
        const QStringList v = datos.split(u'|');
        // A key of -1 or a row with too few fields means that no concept was chosen, and the
        // withholding keeps what it had.
        if (v.size() < 5 || v[0].trimmed() == QLatin1String("-1")) return;
        umbral = DecimalDe(v[3]);
        porcentaje = plataforma::DecimalFino::DesdeValor(Valor(v[2]));
        // A concept of classification 5 is taken on the note's taxes, any other on its base, both
        // as last left by AjustarTotales.
        base = v[4].trimmed().toInt() == 5 ? impuestos_ : base_;
        MsRetenciones->Save_Fields(QStringLiteral("BaseCobro"), Valor(umbral));
        MsRetenciones->Save_Fields(QStringLiteral("BaseCalculoImpuesto"), Valor(base));
        MsRetenciones->Save_Fields(QStringLiteral("Porcentaje"), porcentaje.ComoValor());
    } else {
        umbral = DecimalDe(MsRetenciones->Fields(QStringLiteral("BaseCobro")));
        base = DecimalDe(MsRetenciones->Fields(QStringLiteral("BaseCalculoImpuesto")));
        porcentaje = plataforma::DecimalFino::DesdeValor(Valor(MsRetenciones->Fields(QStringLiteral("Porcentaje"))));
    }
    // Here the row's own base is compared, and it has to be above the threshold: with a threshold
    // of 1000, a base of 1001 withholds and one of 1000 gives 0.
    MsRetenciones->Save_Fields(QStringLiteral("ValorRetencion"), Valor(base > umbral ? porcentaje.Aplicar(base) : Decimal()));
    // The total is taken from the grid's rows, so a row that could not be stored stops here and
    // the net stays as it was.
    if (!MsRetenciones->GrabarRegistros()) return;
    MsRetenciones->RefrescarFila(MsRetenciones->RegistroActual().toInt(), columna);
    TotalesRetenciones();
}

// --- Lines ---

std::vector<std::pair<QString, Valor>> SubNotaElectrónica::CamposLíneaNueva() const {
    // A new line takes the company of the session, not the one in the note's header box.
    return {{QStringLiteral("IdEmpresa"), Valor(comun::VariablesBaseria().IdEmpresa)}};
}

// A package chosen on a line prices it by the rule of a product picked: the
// line of the document the note names in that package, as stored; with none
// (no document, or the document holds the product in another package), the
// package as that document's editor would price it: the company's list price
// of the package (a customer note), the package's cost (a supplier note).
void SubNotaElectrónica::PonerPrecioEmpaque(int f, long long empaque) {
    plataforma::Conexión& c = *comun::ConexiónCompartida();
    const basedatos::ClaseNota clase = ClaseDeNota(Descripción().variación);
    const long long producto = CampoLínea(f, QStringLiteral("IdProducto")).Entero();
    // No document box, or an empty one, gives 0, which stands for a note tied to no document.
    const long long documento = clase_.cajaDocumento >= 0 ? Clave(clase_.cajaDocumento).toLongLong() : 0;
    std::optional<basedatos::PrecioLíneaNota> p = basedatos::PrecioNotaDeDocumento(c, clase, documento, producto, empaque);
    if (!p) {
        // The cost matters only to a supplier note, which is priced by it; a customer note takes
        // the company's list price, so its cost is passed as 0.
        const Decimal costo = clase == basedatos::ClaseNota::Proveedor
                                  ? DecimalDe(comun::PrecioCompraProducto(Valor(producto), 0, int(empaque)))
                                  : Decimal();
        // The document is passed as 0 on purpose: it has already been searched and does not hold
        // the product in this package. Naming it again could bring back the price of the product's
        // line in another package.
        p = PrecioProductoNota(c, clase, 0, producto, clase_.cajaEmpresa >= 0 ? Clave(clase_.cajaEmpresa).toLongLong() : 0,
                               empaque, costo);
    }
    // Rates, price and discounts come from one source and are replaced together, so the line never
    // mixes the price of one package with the discount of another. The fields are only set here;
    // storing the row is left to the caller's side.
    MS->Save_Fields(QStringLiteral("IvaPorcentaje"), Valor(p->iva));
    MS->Save_Fields(QStringLiteral("ICO_Porcentaje"), Valor(p->consumo));
    MS->Save_Fields(QStringLiteral("PorcentajeImpuestoVariable"), Valor(p->saludable));
    MS->Save_Fields(QStringLiteral("PrecioUnidad"), p->precio.ComoValor());
    MS->Save_Fields(QStringLiteral("Descuento"), Valor(p->descuento));
    MS->Save_Fields(QStringLiteral("ValorDescuento"), Valor(p->valorDescuento));
}

// Completes a line after one of its cells changed; `datos` carries the chosen lookup row, its
// fields joined by bars. Quantity (column 2) has no branch because no other stored field follows
// from it.
void SubNotaElectrónica::CambioColumna(int fila, int columna, const QString& datos) {
    (void)fila;
    const int f = MS->RegistroActual().toInt();
    const QStringList v = datos.split(u'|');
    const bool ivaIncluido = comun::VariablesBaseria().SWIvaIncluido.trimmed() == QLatin1String("1");
    // A price that includes VAT is kept without it.
    // A supplier note's keeps eight places, as the purchase line's.
    // It keeps eight places, as the purchase line's.
    auto guardarPrecio = [&](Decimal precio, bool incluyeIva) {
        // Only VAT is taken out, at the rate the line holds at that moment: when the company's
        // prices include it, a typed 11900 at 19 % is kept as 10000. A price that does not include
        // it is kept as typed.
        if (incluyeIva && ivaIncluido) {
            MS->Save_Fields(QStringLiteral("PrecioUnidad"),
                            basedatos::PrecioSinImpuesto(precio, CampoLínea(f, QStringLiteral("IvaPorcentaje")).Decimal()).ComoValor());
            return;
        }
        MS->Save_Fields(QStringLiteral("PrecioUnidad"), Valor(precio));
    };
    // Thirteen fields reach up to IdTipoImpuesto, the last one both kinds of list have. The serial
    // flag is a fourteenth that only some lists carry, so it is read with value(13), which gives
    // an empty string when it is absent.
    if ((columna == 0 || columna == 1) && v.size() >= 13 && v[0].trimmed() != QLatin1String("-1")) {
        const long long producto = v[0].trimmed().toLongLong();
        // The line of the document the note names, as it was sold or bought;
        // with none, the product as that document's editor would take it.
        const basedatos::PrecioLíneaNota p = PrecioProductoNota(
            *comun::ConexiónCompartida(), ClaseDeNota(Descripción().variación),
            clase_.cajaDocumento >= 0 ? Clave(clase_.cajaDocumento).toLongLong() : 0, producto,
            clase_.cajaEmpresa >= 0 ? Clave(clase_.cajaEmpresa).toLongLong() : 0, v[9].trimmed().toLongLong(), DecimalDe(v[8]));
        // Price and VAT come from the document's line or the pricing rule, not from the sale price
        // and VAT in the lookup's positions 3 and 4; only commission, cost, package and tax type
        // are taken from the lookup.
        MS->Save_Fields(QStringLiteral("IvaPorcentaje"), Valor(p.iva));
        MS->Save_Fields(QStringLiteral("ICO_Porcentaje"), Valor(p.consumo));
        MS->Save_Fields(QStringLiteral("PorcentajeImpuestoVariable"), Valor(p.saludable));
        MS->Save_Fields(QStringLiteral("PrecioUnidad"), p.precio.ComoValor());
        MS->Save_Fields(QStringLiteral("Descuento"), Valor(p.descuento));
        MS->Save_Fields(QStringLiteral("ValorDescuento"), Valor(p.valorDescuento));
        MS->Save_Fields(QStringLiteral("PorcentajeComisión"), Valor(DecimalDe(v[5])));
        MS->Save_Fields(QStringLiteral("PrecioCompra"), Valor(DecimalDe(v[8])));
        MS->Save_Fields(QStringLiteral("IdEmpaque"), Valor(v[9].trimmed().toLongLong()));
        MS->Save_Fields(QStringLiteral("UnidadesxEmpaque"), Valor(DecimalDe(v[11])));
        MS->Save_Fields(QStringLiteral("IdTipoImpuesto"), Valor(v[12].trimmed().toLongLong()));
        // The row must be stored before serials are asked for, because SerialesLínea identifies
        // the line by its Número and writes the quantity straight into the table.
        if (!MS->GrabarRegistros()) return;
        // A product sold by serial asks for them at once (where the note's kind does).
        if (clase_.serialesAlElegir && v.value(13).trimmed() == QLatin1String("1")) SerialesLínea();
        MS->RefrescarFila(f, columna - 1);
    } else if (columna == 3 && v.size() >= 3 && v[0].trimmed() != QLatin1String("-1")) {
        // The package lookup gives Id, NombreEmpaque and UnidadesxEmpaque, so position 2 is the
        // number of units.
        MS->Save_Fields(QStringLiteral("UnidadesxEmpaque"), Valor(DecimalDe(v[2])));
        PonerPrecioEmpaque(f, v[0].trimmed().toLongLong());
    } else if (columna == 4) {
        // The row already holds the price just typed; it is read back and replaced by the price
        // without VAT.
        guardarPrecio(CampoLínea(f, QStringLiteral("PrecioUnidad")).Decimal(), true);
    } else if (columna == 5 && v.size() >= 3) {
        // The new rate applies to the price as the line keeps it; the price itself is not
        // converted again.
        MS->Save_Fields(QStringLiteral("IvaPorcentaje"), Valor(DecimalDe(v[2])));
    }
}

// Serial rows point at the line by its Número, so deleting a line that has some would leave them
// pointing at nothing. If the count itself fails, the line is kept, since it is then unknown
// whether it has serials.
bool SubNotaElectrónica::PuedeBorrarLínea(int fila) {
    const Valor número = CampoLínea(fila, QStringLiteral("Número"));
    try {
        plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
            QStringLiteral("SELECT COUNT(*) FROM ProductosSeriales WHERE %1 = ?").arg(clase_.columnaSerial), {número});
        if (r.Campo(0).Entero() == 0) return true;
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, Descripción().título);
        return false;
    }
    plataforma::MsgBox(QStringLiteral("El Producto tiene asosciado uno o mas seriales y por eso no es posible borrarlo"),
                       plataforma::Crítico, QStringLiteral("Orbelia"));
    return false;
}

void SubNotaElectrónica::DescuentoLínea() {
    // The line is stored first because the dialog receives its Número and works on the stored row.
    if (SoloLectura() || MS->CantidadRegistros() == 0 || !MS->GrabarRegistros()) return;
    const int f = MS->RegistroActual().toInt();
    auto campo = [&](const char* c) { return CampoLínea(f, QString::fromUtf8(c)).Decimal(); };
    // Discounts and rates go in as 0 because only price × quantity is wanted: the dialog needs the
    // amount before any discount, or a second discount would be worked out on the already reduced
    // line.
    const Decimal bruto = basedatos::ImportesLíneaNota(ClaseDeNota(Descripción().variación),
                                                       plataforma::DecimalFino::DesdeValor(CampoLínea(f, QStringLiteral("PrecioUnidad"))),
                                                       campo("Cantidad"), Decimal(), Decimal(), Decimal(), Decimal(), Decimal(),
                                                       false)
                              .bruto;
    const std::optional<QString> r =
        AbrirPorNombre(clase_.descuentoLínea, {CampoLínea(f, QStringLiteral("Número")).TextoInvariante(),
                                               CampoLínea(f, QStringLiteral("IdProducto")).TextoInvariante(), bruto.Texto()});
    // No answer at all means that nothing is registered under that name, which is different from a
    // cancelled dialog, whose answer is -1.
    if (!r) {
        plataforma::MsgBox(QStringLiteral("Función no disponible"), plataforma::Información, Descripción().título);
        return;
    }
    const std::optional<Decimal> d = Decimal::Leer(r->trimmed());
    // A cancelled dialog, or an answer that is no amount, leaves the line as it was.
    if (r->trimmed() == QLatin1String("-1") || !d || *d < Decimal()) return;
    // The answer is an amount, not a rate, and goes to ValorDescuento; the fraction in Descuento
    // is left as it is. An answer of 0 is accepted and removes the amount.
    MS->Save_Fields(QStringLiteral("ValorDescuento"), Valor(*d));
    if (!MS->GrabarRegistros()) return;
    MS->RefrescarFila(f, 6);
    Recalcular();
}

void SubNotaElectrónica::DescuentoGlobal() {
    if (!Anotando()) return AnotarEscrituras([&] { DescuentoGlobal(); });
    if (SoloLectura()) {
        plataforma::MsgBox(QStringLiteral("El documento ya esta registrado y no se puede agregar un desceunto"),
                           plataforma::Crítico, QStringLiteral("Agregar descuento"));
        return;
    }
    // The dialog gets the note's base, already less the line discounts and before taxes, as
    // AjustarTotales last left it.
    const std::optional<QString> r = AbrirPorNombre(clase_.descuentoGlobal, {IdRegistro(), base_.Texto()});
    if (!r) {
        plataforma::MsgBox(QStringLiteral("Función no disponible"), plataforma::Información, Descripción().título);
        return;
    }
    const std::optional<Decimal> d = Decimal::Leer(r->trimmed());
    // Cancelling, text that is no number and a negative amount leave the box alone; 0 passes and
    // clears the discount.
    if (r->trimmed() == QLatin1String("-1") || !d || *d < Decimal()) return;
    // Written with the header on saving (or put back on discarding).
    Txt[std::size_t(clase_.cajaDescuento)]->LlenarDatos(Valor(*d), 0, 1);
    // Only the net changes: a discount after tax alters neither the base nor the taxes, so lines
    // and withholdings need no recalculation.
    NetoPagar();
}

// The serial numbers of the current line: their count becomes its quantity. A
// locked note shows them read-only and changes nothing.
void SubNotaElectrónica::SerialesLínea() {
    if (MS->CantidadRegistros() == 0) return;
    const int f = MS->RegistroActual().toInt();
    const long long producto = CampoLínea(f, QStringLiteral("IdProducto")).Entero();
    if (producto <= 0) {
        plataforma::MsgBox(QStringLiteral("No se puede agregar seriales a registro con productos en blanco."),
                           plataforma::Crítico, QStringLiteral("Orbelia"));
        return;
    }
    // A locked note is not stored, only shown; an editable one must have its line in the table
    // before serials can hang from it.
    if (!SoloLectura() && !MS->GrabarRegistros()) return;
    const QString número = CampoLínea(f, QStringLiteral("Número")).TextoInvariante();
    // Only serial type 4 works with a warehouse, the line's own; for the others 0 is passed.
    const std::optional<QString> r = AbrirPorNombre(
        QStringLiteral("SubProductoIngresarSerial"),
        {número, QString::number(producto), QString::number(clase_.tipoSerial),
         QString::number(clase_.tipoSerial == 4 ? CampoLínea(f, QStringLiteral("IdBodega")).Entero() : 0),
         QString::number(SoloLectura() ? 1 : 0)});
    if (!r) {
        plataforma::MsgBox(QStringLiteral("Función no disponible"), plataforma::Información, Descripción().título);
        return;
    }
    bool ok = false;
    const long long cantidad = r->trimmed().toLongLong(&ok);
    // No number, or none: the line keeps its quantity.
    if (SoloLectura() || !ok || cantidad <= 0) return;
    try {
        // The quantity goes straight into the table, so the grid is refreshed afterwards to show
        // it. Totals are not recalculated here: OperaciónPropia does that after the call.
        comun::ConexiónCompartida()->Ejecutar(
            QStringLiteral("UPDATE %1 SET Cantidad = ? WHERE Número = ?").arg(Descripción().variación.detalles),
            {cantidad, número.toLongLong()});
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, Descripción().título);
        return;
    }
    MS->RefrescarFila(f, 0);
}

// Answers the commands this editor adds and returns true for those it handled; false leaves the
// command to the frame. Index 6 is the line discount for every kind, while the serial and
// accounting commands have the index that clase_ gives them.
bool SubNotaElectrónica::OperaciónPropia(int índice) {
    if (índice == 6) {
        DescuentoLínea();
        return true;
    }
    if (índice == clase_.comandoSeriales) {
        SerialesLínea();
        // The serials may have changed the line's quantity in the table, so the totals are worked
        // out again. DescuentoLínea does this for itself.
        Recalcular();
        return true;
    }
    if (índice == clase_.comandoContable) {
        VerDocumentoContable(IdRegistro(), QString::number(Descripción().variación.tipoContable), PuedeContabilizar());
        return true;
    }
    return false;
}

// --- Header ---

void SubNotaElectrónica::CambioEncabezado(int índice, const Valor& valor) {
    // The invoice or purchase picked is refused while another opening edits it.
    if (índice == clase_.cajaDocumento && clase_.cajaDocumento >= 0) {
        const QString línea = OrigenEnEdición(Clave(índice).toLongLong(), {clase_.cajaDocumento, clase_.detallesOrigen,
                                                                           clase_.claveOrigen, clase_.nombreOrigen});
        if (!línea.isEmpty()) {
            plataforma::MsgBox(línea, plataforma::Exclamación, Descripción().título);
            // The box goes back to 0, no document, and is marked for saving, so the refused
            // document cannot be stored with the note.
            Txt[std::size_t(índice)]->LlenarDatos(Valor(0), 0, 1);
        }
    }
    const std::vector<int>& partes = Descripción().cajasParte;
    if (std::find(partes.begin(), partes.end(), índice) != partes.end()) {
        // Only a chosen party, with a key above 0, fills the rest of the header; clearing the box
        // leaves the other boxes as they are.
        const long long id = valor.TextoInvariante().section(u'|', 0, 0).trimmed().toLongLong();
        if (id > 0) {
            try {
                ParteElegida(id);
            } catch (const plataforma::ErrorBaseDatos&) {
                // A party that cannot be read fully keeps what was filled so far.
            }
        }
    }
    // Any header change recalculates, because several boxes enter the amounts, among them the VAT
    // switch, which changes the tax of every line.
    Recalcular();
}

// --- Saving and leaving ---

void SubNotaElectrónica::RevisarAntesDeGrabar(plataforma::Conexión& c) {
    // A kind of note with no document box has nothing to return against, so neither check applies.
    if (clase_.cajaDocumento < 0) return;
    // The check made when the document was picked is repeated, as somebody may have opened that
    // document since. Throwing here stops the save with the reason as its message.
    const QString enEdición = OrigenEnEdición(Clave(clase_.cajaDocumento).toLongLong(),
                                              {clase_.cajaDocumento, clase_.detallesOrigen, clase_.claveOrigen,
                                               clase_.nombreOrigen});
    if (!enEdición.isEmpty()) throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::Otro, enEdición);
    // The limit is checked on the connection of the save, against the lines as they are stored by
    // then and with no line in edition passed.
    RevisarTopeDevolución(c, Descripción().variación, Descripción().cajas[std::size_t(clase_.cajaDocumento)].campo,
                          Clave(clase_.cajaDocumento).toLongLong(), IdRegistro().toLongLong(),
                          {clase_.cajaDocumento, clase_.detallesOrigen, clase_.claveOrigen, clase_.nombreOrigen});
}

// Saving: what the withholding grid holds, each line's amounts as shown, and
// the header's totals, in the save's transaction.
void SubNotaElectrónica::EscribirExtras(plataforma::Conexión& c) {
    // A withholding still being typed must reach the table before the sum further down reads it.
    // If it cannot be stored the whole save fails, rather than leaving a header total that misses
    // it.
    if (!MsRetenciones->GrabarRegistros())
        throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::Otro, QStringLiteral("No se pudieron grabar las retenciones."));
    const editores::FilaVariación& v = Descripción().variación;
    const long long id = IdRegistro().toLongLong();
    Decimal bruto, descuento, base, impuestos;
    // The lines are read from the table and not from the grid, so what is written follows from the
    // stored values whatever the screen shows.
    const plataforma::Registros líneas = c.Consultar(
        QStringLiteral("SELECT Número, PrecioUnidad, Cantidad, Descuento, ValorDescuento, IvaPorcentaje, ICO_Porcentaje, "
                       "PorcentajeImpuestoVariable FROM %1 WHERE IdNota = ?")
            .arg(v.detalles),
        {id});
    // Fields left null or empty count as 0, so a line that never had a discount or a consumption
    // tax is still worked out.
    auto d = [](const Valor& x) { return x.EsNulo() || x.EsVacío() ? Decimal() : x.Decimal(); };
    for (const auto& fila : líneas.Filas()) {
        const basedatos::ImportesNota m =
            basedatos::ImportesLíneaNota(ClaseDeNota(v), plataforma::DecimalFino::DesdeValor(fila[1]), d(fila[2]), d(fila[3]), d(fila[4]), d(fila[5]),
                                         d(fila[6]), d(fila[7]), ConIva());
        const Decimal impuestosLínea = m.impuesto + m.consumo + m.saludable;
        bruto += m.bruto, descuento += m.descuento, base += m.base, impuestos += impuestosLínea;
        // SubTotalBaseIVA and SubTotal both take the base, and SubTotalNeto adds the line's taxes:
        // a base of 100 with 19 of tax stores 100, 100 and 119. The values must stay in the order
        // of the columns in the statement.
        c.Ejecutar(QStringLiteral("UPDATE %1 SET SubTotalBruto = ?, TotalImpuestos = ?, SubTotalBaseIVA = ?, SubTotal = ?, "
                                  "SubTotalNeto = ? WHERE Número = ?")
                       .arg(v.detalles),
                   {m.bruto, impuestosLínea, m.base, m.base, m.base + impuestosLínea, fila[0]});
    }
    const Decimal retenciones =
        c.Consultar(QStringLiteral("SELECT COALESCE(SUM(ValorRetencion), 0) FROM RetencionesDocumentos WHERE %1 = ?")
                        .arg(clase_.claveRetención),
                    {id})
            .Campo(0)
            .Decimal();
    QString retención;
    Valores valores{bruto, descuento, impuestos, base};
    // Each column the kind keeps its withholdings in receives the same total. Two columns A and B
    // add ", A = ?, B = ?" to the statement and the total twice to the values; with none, the
    // statement ends at the base.
    for (const QString& columna : clase_.columnasRetención) {
        retención += QStringLiteral(", %1 = ?").arg(columna);
        valores.push_back(retenciones);
    }
    // The id goes in last because its placeholder is the one in the WHERE, after however many
    // withholding columns were added.
    valores.push_back(id);
    c.Ejecutar(QStringLiteral("UPDATE %1 SET SubTotalBruto = ?, Des_Antes_Impuestos = ?, ValorImpuesto = ?, "
                              "SubTotalBaseImpuestos = ?%2 WHERE IdNota = ?")
                   .arg(v.encabezado, retención),
               valores);
}

// Rows that hang from the lines go while the lines still say which they are.
void SubNotaElectrónica::BorrarExtras(plataforma::Conexión& c) {
    // A withholding row still in edition is dropped first, so that the grid does not later try to
    // store a row whose note is gone.
    if (MsRetenciones->Registros()) MsRetenciones->Registros()->CancelarCambios();
    const long long id = IdRegistro().toLongLong();
    const QString detalles = Descripción().variación.detalles;
    c.Ejecutar(QStringLiteral("DELETE FROM RetencionesDocumentos WHERE %1 = ?").arg(clase_.claveRetención), {id});
    // The id is bound twice, once for the discount on the whole note and once for those of its
    // lines, which are found through the lines' Número.
    c.Ejecutar(QStringLiteral("DELETE FROM FacturasDescuentos WHERE %1 = ? OR %2 IN (SELECT Número FROM %3 WHERE IdNota = ?)")
                   .arg(clase_.claveDescuentoGlobal, clase_.claveDescuentoLínea, detalles),
               {id, id});
    c.Ejecutar(QStringLiteral("DELETE FROM ProductosSeriales WHERE %1 IN (SELECT Número FROM %2 WHERE IdNota = ?)")
                   .arg(clase_.columnaSerial, detalles),
               {id});
}

}  // namespace baseria::notas
