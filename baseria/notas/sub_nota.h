#pragma once
// What the customer note editor and the supplier note editor share on the
// document editor frame. Both keep a header with the party, the note's company
// and numbering, the VAT switch and a withholding, and lines of product, unit
// price, quantity and VAT rate:
//  - a line's amounts are those its posting takes (ImportesLíneaNota): its
//    base is price × quantity less the line's discount (a fraction kept in the
//    line's Descuento, 0 unless typed in the line panel), its VAT and its
//    consumption tax (ICO_Porcentaje, "Valor ICO") as the invoice or the
//    purchase it returns charged them, and a supplier note's line its
//    healthy-food tax (PorcentajeImpuestoVariable) as its purchase line;
//  - a new line's consumption-tax rate is that of the product's line in the
//    invoice or purchase the note is tied to, else the product's;
//  - the totals are gross, VAT, consumption tax (and a supplier note's
//    healthy-food tax) and their sum; the withholding box holds the
//    gross × the chosen concept's rate while "Aplicar retención" is ticked,
//    else 0, with no base threshold and no rounding;
//  - a product's price and a typed price include the line's tax (a customer
//    note's line: its consumption tax when it bears one, else its VAT; a
//    supplier note's: its VAT): the line keeps the price without it (a
//    product's price rounded to cents, half to even);
//  - ticking or unticking "Aplicar retención" clears the concept;
//  - a note tied to an invoice or a purchase (the document box not 0) never
//    returns more of a product, nor more in amount, than that document holds,
//    counting every note of the document that is not void: a line typed past
//    it is refused where it was typed (the line goes back as it was stored),
//    and saving refuses it again and writes nothing.
// The frame renumbers the note when its company changes, checks the date
// against the closed month, posts on saving and keeps the rules of leaving.
#include "basedatos/tesoreria/valor_notas.h"
#include "baseria/editores/marco_documento.h"

#include <functional>

namespace baseria::notas {

// Half to the even cent of precio / (1 + iva), computed exactly.
plataforma::Decimal PrecioSinIvaAlCentavo(plataforma::Decimal precio, plataforma::Decimal iva);

// Where a note departs from the other kind: its document box and the document
// it returns against.
struct OrigenNota {
    int cajaDocumento = -1;     // header box of the invoice or purchase id
    QString detallesOrigen;     // lines of that document
    QString claveOrigen;        // their column naming the document
    QString nombreOrigen;       // "la factura", "la compra" (messages)
};

// The kind of a note by its header table (NotasDebito: a customer note).
basedatos::ClaseNota ClaseDeNota(const editores::FilaVariación& v);

// The consumption-tax rate of a new line of `producto`: the rate of the
// product's first line in the invoice (FacturasDetalles.ICO_Porcentaje) or the
// purchase (ComprasDetalles.ICO) the note is tied to (`documento` above 0),
// else the product's own (Productos.ICO).
plataforma::Decimal ConsumoLíneaNota(plataforma::Conexión& c, basedatos::ClaseNota clase, long long documento,
                                     long long producto);

// What a note's new line of `producto` takes when the product is picked: the
// line of the invoice or purchase the note names (`documento` above 0), as
// stored; else the product as the invoice editor (a customer note: the price
// of the company's first list, tax taken out when the company's prices include
// it) or the purchase editor (a supplier note: `costo`, the product's cost as
// the lookup shows it) of that company would take it
// (basedatos::PrecioNotaDeDocumento, PrecioNotaDeProducto). The till's return
// takes its line the same way.
basedatos::PrecioLíneaNota PrecioProductoNota(plataforma::Conexión& c, basedatos::ClaseNota clase, long long documento,
                                              long long producto, long long empresa, long long empaque,
                                              plataforma::Decimal costo);

// A line as the user is typing it, not yet written.
struct LíneaEnEdición {
    long long número = 0;  // its stored Número; 0 for a line not yet written
    long long producto = 0;
    plataforma::Decimal cantidad, precio, descuento, valorDescuento;
};

// A note tied to a document (`documento` above 0; 0: not tied, not checked)
// never returns more of a product, nor more in amount (the lines' bases), than
// that document holds, counting every note of the document that is not void
// and note `id` as it is stored now, with `línea` (when given) in place of its
// stored row. Throws plataforma::ErrorBaseDatos with the reason.
// `columnaDocumento` is the note header's column naming the document.
void RevisarTopeDevolución(plataforma::Conexión& c, const editores::FilaVariación& v, const QString& columnaDocumento,
                           long long documento, long long id, const OrigenNota& origen,
                           const LíneaEnEdición* línea = nullptr);

// The line that refuses a note tied to `documento` (above 0; 0: not tied)
// while another opening edits that invoice or purchase: its stored lines may
// hold typing nobody saved, and a note corrects what was saved. Empty when
// nobody else edits it.
QString OrigenEnEdición(long long documento, const OrigenNota& origen);

// Calls back on a double click of the object it watches.
class DobleClic : public QObject {
public:
    DobleClic(QObject* padre, std::function<void()> f) : QObject(padre), f_(std::move(f)) {}
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    std::function<void()> f_;
};

// A typed code as the number of the stored numbering: the prefix and the
// company digits stay, the code's last eight characters become the number.
QString NumeraciónConCódigo(const QString& numeración, const QString& código);

class SubNota : public editores::MarcoDocumento {
public:
    // Header boxes both kinds place at the same index.
    enum Caja : int {
        kCódigo = 0, kFecha = 1, kParte = 3, kNit = 4, kDirección = 5, kTeléfono = 6, kVendedor = 7, kFacturarIva = 8,
        kRetención = 9, kIvaRetención = 10, kElaborado = 11, kNumeración = 12, kEmpresa = 13, kTipoRetención = 14,
        kAplicarRetención = 15
    };
    // Saludable: only the supplier note shows it.
    enum Total { Bruto, Iva, Neto, Consumo, Saludable };

    void Abrir(const QString& idRegistro, unsigned char nuevo, unsigned char bloquear);

protected:
    SubNota(editores::DescripciónEditor d, OrigenNota origen, QWidget* padre);

    // The party's lookup row was chosen (fields as its list gives them).
    virtual void ParteElegida(const QStringList& campos) = 0;
    // A product was chosen on a line, after its price and rates were written.
    virtual void ProductoElegido(const QStringList& campos) { (void)campos; }
    // After the frame opened the note.
    virtual void TrasAbrir() {}
    // The header boxes' values the save writes besides the bound ones.
    virtual void EscribirTotales(plataforma::Conexión& c) = 0;

    editores::ImportesLínea Importes(int fila) const override;
    void AjustarTotales(std::vector<plataforma::Decimal>& t) const override;
    void TrasRecalcular() override;
    void CambioColumna(int fila, int columna, const QString& datos) override;
    void CambioEncabezado(int índice, const plataforma::Valor& valor) override;
    std::vector<std::pair<QString, plataforma::Valor>> CamposLíneaNueva() const override;
    void RevisarAntesDeGrabar(plataforma::Conexión& c) override;
    void EscribirExtras(plataforma::Conexión& c) override;

    // The key of a box (field 0 of a lookup's value).
    QString Clave(int caja) const;
    // Loads a box by code and marks it for saving, unless it already holds the value.
    void Poner(int caja, const plataforma::Valor& valor);
    basedatos::ClaseNota Clase() const { return ClaseDeNota(Descripción().variación); }
    // The rate a price including tax is taken out of on line `fila`.
    plataforma::Decimal TasaPrecio(int fila) const;
    // Refuses, where it was typed, a line that returns more than the document
    // it is tied to has left: says why and puts the line back as stored.
    bool RevisarLíneaTecleada(int fila, int columna);

    OrigenNota origen_;

private:
    bool abriendo_ = false;
};

}  // namespace baseria::notas
