/*
 * Common behaviour of the note editors on the document frame: pricing a chosen product, turning
 * line fields into amounts, working out the withholding and holding a note to the document it
 * returns. A grid change reaches CambioColumna, which fills or converts the line and has
 * RevisarLíneaTecleada judge it; a header change reaches CambioEncabezado, which ends in
 * Recalcular. The typed line and the whole note at saving both go through RevisarTopeDevolución,
 * so one rule serves both. origen_ names the box that ties the note to a document; a negative
 * cajaDocumento turns those checks off.
 */
#include "baseria/notas/sub_nota.h"

#include "basedatos/documentos/contabilizacion.h"
#include "baseria/editores/edicion_ajena.h"
#include "comun/conexion_compartida.h"
#include "comun/funciones_standar.h"
#include "comun/variables.h"
#include "plataforma/dialogos.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QEvent>
#include <map>

namespace baseria::notas {

using editores::ImportesLínea;
using plataforma::Decimal;
using plataforma::Valor;

namespace {

// A price in ten-thousandths times 100 may pass the 64-bit range, so the division is done in this
// wider type.
__extension__ typedef __int128 Int128;

// Text that does not read as a number becomes zero instead of an error.
Decimal DecimalDeNota(const QString& texto) {
    return Decimal::Leer(comun::ConvertirPunto(texto.trimmed())).value_or(Decimal());
}

}  // namespace

// Example: 1190 at 0.19 gives p = 11,900,000 and r = 11,900; p·100 / r is 100,000 cents, that is
// 1000.00.
Decimal PrecioSinIvaAlCentavo(Decimal precio, Decimal iva) {
    // precio / (1 + iva) in cents: p·100 / r with both in ten-thousandths.
    const Int128 p = precio.Unidades();
    const Int128 r = Decimal::Factor + iva.Unidades();
    // At a rate of -100 % or lower the divisor would be zero or negative, so the price goes back
    // as it came.
    if (r <= 0) return precio;
    const bool negativo = p < 0;
    const Int128 n = (negativo ? -p : p) * 100;
    Int128 q = n / r;
    const Int128 resto = n % r;
    // Rounds half to even on the absolute value: at rate 0, 0.015 leaves q = 1 with an exact half
    // and goes up to 0.02, while 0.005 leaves q = 0 and stays 0.00.
    if (resto * 2 > r || (resto * 2 == r && q % 2 == 1)) ++q;
    const auto centavos = static_cast<std::int64_t>(negativo ? -q : q);
    return Decimal::DesdeUnidades(centavos * (Decimal::Factor / 100));
}

bool DobleClic::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseButtonDblClick) {
        f_();
        // Consumes the double click, so the watched object does not handle it as well.
        return true;
    }
    return QObject::eventFilter(o, e);
}

// Keeps the first four characters and replaces the rest with the code in eight digits: "NC01" and
// code "123" give "NC0100000123". A code longer than eight characters loses its leading ones; a
// numbering shorter than four comes back unchanged.
QString NumeraciónConCódigo(const QString& numeración, const QString& código) {
    if (código.isEmpty() || numeración.size() < 4) return numeración;
    return numeración.left(4) + (QStringLiteral("000000000000") + código).right(8);
}

SubNota::SubNota(editores::DescripciónEditor d, OrigenNota origen, QWidget* padre)
    : MarcoDocumento(std::move(d), padre), origen_(std::move(origen)) {}

// While abriendo_ is set, TrasRecalcular fills the withholding without marking a change. The flag
// drops before TrasAbrir, so what that step triggers counts as an ordinary edit.
void SubNota::Abrir(const QString& idRegistro, unsigned char nuevo, unsigned char bloquear) {
    abriendo_ = true;
    MarcoDocumento::Abrir(idRegistro, nuevo, bloquear);
    abriendo_ = false;
    TrasAbrir();
}

// The box text may be "id|name|..."; the part before the first bar is the key. An index outside
// the boxes gives an empty string, which callers turn into 0 with toLongLong.
QString SubNota::Clave(int caja) const {
    if (caja < 0 || std::size_t(caja) >= Txt.size()) return QString();
    return Txt[std::size_t(caja)]->Text().TextoInvariante().section(u'|', 0, 0).trimmed();
}

// Skips a value already shown, so that it does not count as a change; a null box is still filled
// even if both texts are empty. Unlike Clave it does not check the index, which must be a valid
// box.
void SubNota::Poner(int caja, const Valor& valor) {
    telarin::TextBox* t = Txt[std::size_t(caja)];
    if (t->Text().TextoInvariante() == valor.TextoInvariante() && !t->Text().EsNulo()) return;
    t->LlenarDatos(valor, 0, 1);
}

// A header table other than NotasDebito is taken as the supplier's, so a third kind of note would
// have to be told apart here.
basedatos::ClaseNota ClaseDeNota(const editores::FilaVariación& v) {
    return v.encabezado == QLatin1String("NotasDebito") ? basedatos::ClaseNota::Cliente : basedatos::ClaseNota::Proveedor;
}

Decimal ConsumoLíneaNota(plataforma::Conexión& c, basedatos::ClaseNota clase, long long documento, long long producto) {
    const bool deCliente = clase == basedatos::ClaseNota::Cliente;
    if (documento > 0) {
        plataforma::Registros r =
            c.Consultar(deCliente ? QStringLiteral("SELECT ICO_Porcentaje FROM FacturasDetalles WHERE IdFactura = ? AND "
                                                   "IdProducto = ? ORDER BY Número LIMIT 1")
                                  : QStringLiteral("SELECT ICO FROM ComprasDetalles WHERE IdCompra = ? AND IdProducto = ? "
                                                   "ORDER BY Número LIMIT 1"),
                        {documento, producto});
        // A line found in the document settles the rate, with an empty field meaning zero; the
        // product's own rate is read only when the document has no line of it.
        if (!r.Fin()) return r.Campo(0).EsNulo() || r.Campo(0).EsVacío() ? Decimal() : r.Campo(0).Decimal();
    }
    plataforma::Registros r = c.Consultar(QStringLiteral("SELECT ICO FROM Productos WHERE IdProducto = ?"), {producto});
    return r.Fin() || r.Campo(0).EsNulo() || r.Campo(0).EsVacío() ? Decimal() : r.Campo(0).Decimal();
}

// Tries the document's own line first. Without one, a supplier note starts from costo and ignores
// empresa and empaque, while a customer note looks up the sale price and ignores costo.
basedatos::PrecioLíneaNota PrecioProductoNota(plataforma::Conexión& c, basedatos::ClaseNota clase, long long documento,
                                              long long producto, long long empresa, long long empaque, Decimal costo) {
    if (const auto línea = basedatos::PrecioNotaDeDocumento(c, clase, documento, producto)) return *línea;
    if (clase == basedatos::ClaseNota::Proveedor) return basedatos::PrecioNotaDeProducto(c, clase, producto, costo, false);
    const Decimal precio = DecimalDeNota(comun::PrecioVentaProducto(Valor(producto), 1, int(empaque), int(empresa)));
    return basedatos::PrecioNotaDeProducto(c, clase, producto, precio,
                                           comun::VariablesBaseria().SWIvaIncluido.trimmed() == QLatin1String("1"));
}

// The cell numbers are grid columns, while the totals follow the order of the frame's totals list.
// The price is read as DecimalFino because it is kept to eight places, and the fields are taken
// from the row as it stands, typed or stored.
ImportesLínea SubNota::Importes(int f) const {
    // The line's base and taxes to the cent, as the note's worth and its posting take them.
    auto campo = [&](const char* c) { return CampoLínea(f, QString::fromUtf8(c)).Decimal(); };
    const basedatos::ImportesNota m =
        basedatos::ImportesLíneaNota(Clase(), plataforma::DecimalFino::DesdeValor(CampoLínea(f, QStringLiteral("PrecioUnidad"))),
                                     campo("Cantidad"), campo("Descuento"),
                                     campo("ValorDescuento"), campo("IvaPorcentaje"), campo("ICO_Porcentaje"),
                                     campo("PorcentajeImpuestoVariable"), Txt[kFacturarIva]->Text().Entero() == 1);
    ImportesLínea l;
    l.celdas = {{4, m.base}, {5, m.impuesto}, {7, m.consumo}};
    // The editor that shows the healthy-food tax (the supplier note's) has its value in column 9.
    if (Descripción().totales.size() > Saludable) l.celdas[9] = m.saludable;
    l.totales = {m.base, m.impuesto, Decimal(), m.consumo, m.saludable};
    return l;
}

void SubNota::AjustarTotales(std::vector<Decimal>& t) const {
    // The withholding is not subtracted: 100,000 of base with 19,000 of VAT and no other tax gives
    // 119,000 whatever is withheld. The healthy-food tax is added only where the editor has that
    // total, as the index would otherwise be past the end.
    t[Neto] = t[Bruto] + t[Iva] + t[Consumo];
    if (t.size() > Saludable) t[Neto] += t[Saludable];
}

// The rate contained in a typed price. On a customer line a consumption tax above zero takes the
// place of VAT instead of adding to it: 0.08 with VAT at 0.19 answers 0.08.
Decimal SubNota::TasaPrecio(int f) const {
    const Decimal iva = CampoLínea(f, QStringLiteral("IvaPorcentaje")).Decimal();
    if (Clase() == basedatos::ClaseNota::Proveedor) return iva;
    const Decimal consumo = CampoLínea(f, QStringLiteral("ICO_Porcentaje")).Decimal();
    return consumo > Decimal() ? consumo : iva;
}

void SubNota::TrasRecalcular() {
    // A read-only note keeps the withholding it was stored with.
    if (SoloLectura()) return;
    // The concept's rate keeps its places beyond four (9.66 per thousand is
    // 0.00966); the withholding is to the cent, as the note's worth takes it.
    Decimal retención;
    // Starts at zero, so clearing the box also clears the amount. On a base of 1,000,000 the rate
    // 0.00966 withholds 9,660.00; rounded to four places it would be 0.0097 and withhold 9,700.00.
    if (Txt[kAplicarRetención]->Text().Entero() == 1)
        retención = plataforma::DecimalFino::DesdeValor(
                        Valor(comun::Campo_MT(Txt[kTipoRetención]->CamposValores(), 2, QStringLiteral("|")).trimmed()))
                        .Aplicar(Totales()[Bruto], 2);
    // The opening shows the withholding as the note's rates give it without
    // counting it as a change (saving writes it all the same).
    if (Txt[kRetención]->Text().Decimal() != retención) Txt[kRetención]->LlenarDatos(Valor(retención), 0, abriendo_ ? 0 : 1);
}

void SubNota::CambioColumna(int fila, int columna, const QString& datos) {
    const int f = MS->RegistroActual().toInt();
    if (columna == 0) {
        const QStringList campos = datos.split(u'|');
        // The choice arrives as fields split by bars, of which 0 (product), 2 (cost) and 4
        // (commission) are used here. A short list or -1 means no product, and the line is left
        // untouched and unchecked.
        if (campos.size() < 5 || campos[0].trimmed() == QLatin1String("-1")) return;
        // The line of the document the note names, as it was sold or bought;
        // with none, the product as that document's editor would take it.
        const long long documento = origen_.cajaDocumento >= 0 ? Clave(origen_.cajaDocumento).toLongLong() : 0;
        const basedatos::PrecioLíneaNota p =
            PrecioProductoNota(*comun::ConexiónCompartida(), Clase(), documento, campos[0].trimmed().toLongLong(),
                               Clave(kEmpresa).toLongLong(), 0, DecimalDeNota(campos[2]));
        MS->Save_Fields(QStringLiteral("IvaPorcentaje"), Valor(p.iva));
        MS->Save_Fields(QStringLiteral("ICO_Porcentaje"), Valor(p.consumo));
        MS->Save_Fields(QStringLiteral("PorcentajeImpuestoVariable"), Valor(p.saludable));
        MS->Save_Fields(QStringLiteral("PrecioUnidad"), p.precio.ComoValor());
        MS->Save_Fields(QStringLiteral("Descuento"), Valor(p.descuento));
        MS->Save_Fields(QStringLiteral("ValorDescuento"), Valor(p.valorDescuento));
        MS->Save_Fields(QStringLiteral("PorcentajeComisión"), Valor(DecimalDeNota(campos[4])));
        ProductoElegido(campos);
    } else if (columna == 1) {
        // The typed price includes the line's tax: the line keeps it without,
        // to eight places, as the purchase line's.
        const Decimal tecleado = CampoLínea(f, QStringLiteral("PrecioUnidad")).Decimal();
        // Example: 1190 typed on a line with VAT at 0.19 is kept as 1000. The rate comes from the
        // line itself, so the product's rates must already be in it.
        MS->Save_Fields(QStringLiteral("PrecioUnidad"), basedatos::PrecioSinImpuesto(tecleado, TasaPrecio(f)).ComoValor());
    }
    // Runs after the price has lost its tax, because the document's lines it is compared with are
    // also without tax. Changes in later columns are not judged here but at saving.
    if (columna <= 2) RevisarLíneaTecleada(fila, columna);
}

// Answers false when the line was refused and rolled back, true when it passes or the note names
// no document.
bool SubNota::RevisarLíneaTecleada(int fila, int columna) {
    if (origen_.cajaDocumento < 0) return true;
    const long long documento = Clave(origen_.cajaDocumento).toLongLong();
    if (documento == 0) return true;
    const int f = MS->RegistroActual().toInt();
    LíneaEnEdición l;
    // The number lets the check leave out the stored version of this same line, which would
    // otherwise count twice.
    l.número = CampoLínea(f, Descripción().variación.númeroLíneas).Entero();
    l.producto = CampoLínea(f, QStringLiteral("IdProducto")).Entero();
    l.cantidad = CampoLínea(f, QStringLiteral("Cantidad")).Decimal();
    l.precio = CampoLínea(f, QStringLiteral("PrecioUnidad")).Decimal();
    l.descuento = CampoLínea(f, QStringLiteral("Descuento")).Decimal();
    l.valorDescuento = CampoLínea(f, QStringLiteral("ValorDescuento")).Decimal();
    try {
        RevisarTopeDevolución(*comun::ConexiónCompartida(), Descripción().variación,
                              Descripción().cajas[std::size_t(origen_.cajaDocumento)].campo, documento,
                              IdRegistro().toLongLong(), origen_, &l);
        return true;
    } catch (const plataforma::ErrorBaseDatos& e) {
        // The refused cell goes back to what the line holds before it is
        // written; what else was typed on the line stays. A product refused
        // takes back what its choice filled in (tax rates, price) too.
        if (telarin::FilasEditables* r = MS->Registros()) {
            // A refused product names no field here, so nothing is set aside and the whole line
            // returns to its earlier state.
            const int rehusado = r->ÍndiceCampo(columna == 1   ? QStringLiteral("PrecioUnidad")
                                                : columna == 2 ? QStringLiteral("Cantidad")
                                                               : QString());
            std::vector<std::pair<int, Valor>> tecleados;
            if (rehusado >= 0)
                for (int i = 0; i < r->CantidadCampos(); ++i)
                    if (i != rehusado) tecleados.push_back({i, r->Campo(i)});
            // Cancelling drops every pending cell of the row, which is why the others were copied
            // first and are put back afterwards where they differ.
            r->CancelarCambios();
            for (const auto& [i, v] : tecleados)
                if (!(r->Campo(i) == v)) r->FijarCampo(i, v);
        }
        MS->RefrescarFila(fila, columna - 1);
        plataforma::MsgBox(e.Mensaje(), plataforma::Exclamación, Descripción().título);
        return false;
    }
}

// Answers an empty string when no other opening edits the document, else the text to show. Without
// a document, or with a lines table not named "...Detalles", there is nothing to look up.
QString OrigenEnEdición(long long documento, const OrigenNota& origen) {
    if (documento <= 0 || !origen.detallesOrigen.endsWith(QLatin1String("Detalles"))) return {};
    const QString tabla = origen.detallesOrigen.chopped(8);  // FacturasDetalles: Facturas
    return editores::EdiciónAjena(comun::ConexiónCompartida(), tabla, documento,
                                  editores::NombreDocumentoEnEdición(tabla));
}

void SubNota::CambioEncabezado(int índice, const Valor& valor) {
    // The invoice or purchase picked is refused while another opening edits it.
    if (índice == origen_.cajaDocumento && origen_.cajaDocumento >= 0) {
        const QString línea = OrigenEnEdición(Clave(índice).toLongLong(), origen_);
        if (!línea.isEmpty()) {
            plataforma::MsgBox(línea, plataforma::Exclamación, Descripción().título);
            // Back to 0, which the checks read as no document; the rest of the method still runs
            // and recalculates.
            Txt[std::size_t(índice)]->LlenarDatos(Valor(0), 0, 1);
        }
    }
    if (índice == kParte || índice == kNit) {
        const QStringList campos = valor.TextoInvariante().split(u'|');
        if (!campos.isEmpty() && campos[0].trimmed() != QLatin1String("-1") && !campos[0].trimmed().isEmpty()) {
            try {
                ParteElegida(campos);
            } catch (const std::exception&) {
                // A party that cannot be read fully keeps what was filled so far.
            }
        }
    }
    // A change in either direction drops the chosen concept, so the rate of an earlier choice
    // cannot carry over.
    if (índice == kAplicarRetención) Txt[kTipoRetención]->LlenarDatos(Valor(0), 0, 1);
    Recalcular();
}

// New lines take the session's company, not the one in the note's own box.
std::vector<std::pair<QString, Valor>> SubNota::CamposLíneaNueva() const {
    return {{QStringLiteral("IdEmpresa"), Valor(comun::VariablesBaseria().IdEmpresa)}};
}

void SubNota::RevisarAntesDeGrabar(plataforma::Conexión& c) {
    if (origen_.cajaDocumento < 0) return;
    // Asked again at saving, since another opening may have started editing the document after it
    // was picked.
    const QString enEdición = OrigenEnEdición(Clave(origen_.cajaDocumento).toLongLong(), origen_);
    if (!enEdición.isEmpty()) throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::Otro, enEdición);
    // No typed line is passed, so this judges the rows as read through c: edits still pending in
    // the grid do not count until they are written.
    RevisarTopeDevolución(c, Descripción().variación, Descripción().cajas[std::size_t(origen_.cajaDocumento)].campo,
                          Clave(origen_.cajaDocumento).toLongLong(), IdRegistro().toLongLong(), origen_);
}

// A note tied to a document returns at most what the document holds: every
// product's quantity and the whole amount (the lines' bases), over all the
// document's notes that are not void, this one as it is now.
void RevisarTopeDevolución(plataforma::Conexión& c, const editores::FilaVariación& v, const QString& columnaDocumento,
                           long long documento, long long id, const OrigenNota& origen, const LíneaEnEdición* línea) {
    if (documento == 0) return;
    std::map<long long, Decimal> tiene, devuelve;
    Decimal importeTiene, importeDevuelve;
    auto d = [](const Valor& x) { return x.EsNulo() || x.EsVacío() ? Decimal() : x.Decimal(); };
    auto sumar1 = [](long long producto, Decimal cantidad, Decimal precio, Decimal descuento, Decimal valorDescuento,
                     std::map<long long, Decimal>& cantidades, Decimal& importe) {
        // Each step is rounded to the cent before adding: 3 at 333.3333 is 999.9999, so 1000.00; a
        // discount of 0.10 takes 100.00 and leaves 900.00.
        const Decimal bruto = (precio * cantidad).Redondear(2);
        importe += bruto - (bruto * descuento).Redondear(2) - valorDescuento.Redondear(2);
        // A line without product counts towards the amount but not towards a quantity.
        if (producto != 0) cantidades[producto] += cantidad;
    };
    auto sumar = [&](plataforma::Registros r, std::map<long long, Decimal>& cantidades, Decimal& importe) {
        for (; !r.Fin(); r.MoverSiguiente())
            sumar1(r.Campo(0).EsNulo() ? 0 : r.Campo(0).Entero(), d(r.Campo(1)), d(r.Campo(2)), d(r.Campo(3)), d(r.Campo(4)),
                   cantidades, importe);
    };
    sumar(c.Consultar(QStringLiteral("SELECT IdProducto, Cantidad, PrecioUnidad, Descuento, ValorDescuento FROM %1 WHERE %2 = ?")
                          .arg(origen.detallesOrigen, origen.claveOrigen),
                      {documento}),
          tiene, importeTiene);
    // The other notes on the same document; this one is left out by its id and void ones do not
    // use up the quota.
    sumar(c.Consultar(QStringLiteral("SELECT d.IdProducto, d.Cantidad, d.PrecioUnidad, d.Descuento, d.ValorDescuento FROM %1 d "
                                     "JOIN %2 n ON n.IdNota = d.IdNota WHERE n.%3 = ? AND n.IdNota <> ? AND "
                                     "COALESCE(n.SwAnulado, 0) = 0")
                          .arg(v.detalles, v.encabezado, columnaDocumento),
                      {documento, id}),
          devuelve, importeDevuelve);
    // This note's stored lines, except the one being typed. With no typed line the excluded number
    // is 0, so lines must not be numbered 0 or they would escape the count.
    sumar(c.Consultar(QStringLiteral("SELECT IdProducto, Cantidad, PrecioUnidad, Descuento, ValorDescuento FROM %1 WHERE "
                                     "IdNota = ? AND %2 <> ?")
                          .arg(v.detalles, v.númeroLíneas),
                      {id, línea ? línea->número : 0LL}),
          devuelve, importeDevuelve);
    // The typed line enters with its values on screen in place of the stored ones.
    if (línea)
        sumar1(línea->producto, línea->cantidad, línea->precio, línea->descuento, línea->valorDescuento, devuelve,
               importeDevuelve);
    for (const auto& [producto, cantidad] : devuelve) {
        if (línea && producto != línea->producto) continue;  // the line typed is the one judged
        // A product the document does not hold has 0 available, so a positive quantity of it is
        // refused. With 10 sold and 4 returned by another note, 6 here passes and 7 is refused, as
        // 11 exceeds 10.
        const Decimal disponible = tiene.count(producto) ? tiene[producto] : Decimal();
        if (cantidad <= disponible) continue;
        plataforma::Registros r =
            c.Consultar(QStringLiteral("SELECT NombreProducto FROM Productos WHERE IdProducto = ?"), {producto});
        const QString nombre = r.Fin() ? QString::number(producto) : r.Campo(0).Texto();
        throw plataforma::ErrorBaseDatos(
            plataforma::CategoríaError::Otro,
            QStringLiteral("Las notas de %1 devuelven %2 de «%3» y %1 sólo tiene %4.")
                .arg(origen.nombreOrigen, cantidad.Texto(), nombre, disponible.Texto()));
    }
    // Catches what quantities miss, such as a raised price: 10 sold at 1000 and returned at 1100
    // make 11,000 against 10,000. It takes in the whole note even when one line is being typed.
    if (importeDevuelve > importeTiene)
        throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::Otro,
                                         QStringLiteral("Las notas de %1 suman %2 y %1 sólo vale %3.")
                                             .arg(origen.nombreOrigen, importeDevuelve.Fijo(2), importeTiene.Fijo(2)));
}

// Passes on to EscribirTotales, the method an editor overrides to write its own totals, as the
// wizard does.
void SubNota::EscribirExtras(plataforma::Conexión& c) { EscribirTotales(c); }

}  // namespace baseria::notas
