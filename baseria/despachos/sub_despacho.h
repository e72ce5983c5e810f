#pragma once
// The dispatch editors (delivery notes of goods to a customer), six layouts of
// one document on the document editor frame: header in Despachos, lines in
// DespachosDetalles, key IdDespacho. None posts to accounting or checks its
// date against the closed month. Each is registered in the openers registry
// under its class name (arguments: id, new flag, lock flag), the names the
// dispatch opener chooses by the company's dispatch format.
//
//  - SubDespacho: the default layout. A line is valued at its price times the
//    quantity carried less the returns (whole and damaged), reduced to its base
//    when both VAT switches of the header are on, less its discount rate; VAT
//    on what is left. Totals: gross, discounts, sub-total, VAT, withholding
//    (shown only, strictly above its base) and the total. Changing the company
//    renumbers the dispatch "DM" for it.
//  - SubDespacho_Código: the same by product code, with the quantity loaded and
//    dispatched (the quantity carried is their sum).
//  - SubDespacho_Basico: a customer order: product, price, quantity and total.
//  - SubDespacho_Moviles: mobile sales by route; a line is valued at its price
//    with VAT times what was not returned.
//  - SubDespacho_ReferenciaTalla: garments by reference and size; the price
//    comes by product and size, less the customer's price-list rate, in the
//    customer's currency; the reference's third character names the colour.
//  - SubDespacho_Empaque: goods by package, with a tax type per line and an
//    authorised discount amount (command 6).
//
// Returns plus damages never exceed the quantity carried: a return typed above
// it is brought down to what the line carries, and a quantity that would fall
// below the returns is refused; both with a message.
#include "baseria/editores/marco_documento.h"

namespace baseria::despachos {

// What the dispatch layouts share beyond the frame.
class MarcoDespacho : public editores::MarcoDocumento {
public:
    using MarcoDocumento::MarcoDocumento;

protected:
    // A header box as a number (0 when empty), and a check box.
    plataforma::Decimal Caja(int índice) const;
    bool Marcada(int índice) const;
    // A stored field of a line as a number, 0 when empty.
    plataforma::Decimal Dato(int fila, const QString& campo) const;
    // The field a grid column is bound to ("%" for a computed one).
    QString CampoColumna(int columna) const;
    // The current line's key.
    long long NúmeroLínea(int fila) const;
    // A quantity typed into `campo` that is no number: says so and puts back
    // what the line stored. True when the quantity is a number.
    bool CantidadEsNúmero(int fila, const QString& campo, const QString& datos);
    // After `campo` of the line changed: true when returns plus damages stay
    // within the quantity carried. A return (whole or damaged) above it is
    // brought down to what is left of the quantity; a quantity (or its parts)
    // below them is put back as stored. Either way with the message.
    bool DevolucionesDentro(int fila, const QString& campo);
    // The product look-up found nothing ("-1"): the message, true.
    bool SinProducto(const QString& datos) const;
    // A price with VAT made its base when the workstation's prices include VAT.
    static plataforma::Decimal SinIvaIncluido(plataforma::Decimal precio, plataforma::Decimal iva);
    static bool IvaIncluido();
    // The price list of the customer in box `cajaCliente` (0 without one).
    int ListaPrecioCliente(int cajaCliente) const;
    // The caption over the code at the top right.
    void RótuloCódigo();
};

class SubDespacho : public MarcoDespacho {
public:
    explicit SubDespacho(QWidget* padre = nullptr);
    static QString Modificar(const QString& id, const QString& nuevo, unsigned char bloquear);

    enum Total { Bruto, Desc, SubTotal, Iva, Retención, ValorTotal };

protected:
    // A layout of the same header and amounts; `primeraCalculada` is its first
    // computed grid column (total, VAT, discount, before VAT follow).
    SubDespacho(editores::DescripciónEditor d, int primeraCalculada, QWidget* padre);
    editores::ImportesLínea Importes(int fila) const override;
    void AjustarTotales(std::vector<plataforma::Decimal>& t) const override;
    void CambioColumna(int fila, int columna, const QString& datos) override;
    void CambioEncabezado(int índice, const plataforma::Valor& valor) override;
    // Prices the line with the product of the look-up's fields (0 id, 3 VAT
    // rate, 5 commission); `costo` goes to PrecioCompra.
    void PonerProducto(const QStringList& campos, const plataforma::Decimal& costo);

private:
    void ClienteElegido(const QStringList& campos);
    int primeraCalculada_;
};

class SubDespacho_Código : public SubDespacho {
public:
    explicit SubDespacho_Código(QWidget* padre = nullptr);
    static QString Modificar(const QString& id, const QString& nuevo, unsigned char bloquear);

protected:
    void CambioColumna(int fila, int columna, const QString& datos) override;
};

class SubDespacho_Basico : public MarcoDespacho {
public:
    explicit SubDespacho_Basico(QWidget* padre = nullptr);
    static QString Modificar(const QString& id, const QString& nuevo, unsigned char bloquear);

protected:
    editores::ImportesLínea Importes(int fila) const override;
    void CambioColumna(int fila, int columna, const QString& datos) override;
    void CambioEncabezado(int índice, const plataforma::Valor& valor) override;
};

class SubDespacho_Moviles : public MarcoDespacho {
public:
    explicit SubDespacho_Moviles(QWidget* padre = nullptr);
    static QString Modificar(const QString& id, const QString& nuevo, unsigned char bloquear);
    // The first company's numbering while another is chosen ("" or ten
    // characters, "|" and the company's two digits).
    QString MemoriaEmpresa() const { return memoria_; }

protected:
    editores::ImportesLínea Importes(int fila) const override;
    void CambioColumna(int fila, int columna, const QString& datos) override;
    void CambioEncabezado(int índice, const plataforma::Valor& valor) override;

private:
    QString memoria_;
};

// The customer fill of the layouts by size and by package: seller, price list
// and its rate, currency and its exchange rate.
class MarcoDespachoCliente : public MarcoDespacho {
public:
    using MarcoDespacho::MarcoDespacho;

protected:
    void CambioEncabezado(int índice, const plataforma::Valor& valor) override;
};

class SubDespacho_ReferenciaTalla : public MarcoDespachoCliente {
public:
    explicit SubDespacho_ReferenciaTalla(QWidget* padre = nullptr);
    static QString Modificar(const QString& id, const QString& nuevo, unsigned char bloquear);

    enum Total { Bruto, Desc, SubTotal, Iva, Total };

protected:
    editores::ImportesLínea Importes(int fila) const override;
    void AjustarTotales(std::vector<plataforma::Decimal>& t) const override;
    void CambioColumna(int fila, int columna, const QString& datos) override;

private:
    // The size's price, less the price list's rate, in the customer's currency.
    plataforma::Decimal PrecioTalla(const plataforma::Valor& producto, const QString& talla,
                                    plataforma::Decimal* peso = nullptr) const;
};

class SubDespacho_Empaque : public MarcoDespachoCliente {
public:
    explicit SubDespacho_Empaque(QWidget* padre = nullptr);
    static QString Modificar(const QString& id, const QString& nuevo, unsigned char bloquear);

    enum Total { Bruto, Desc, SubTotal, Iva, Total };

protected:
    editores::ImportesLínea Importes(int fila) const override;
    void AjustarTotales(std::vector<plataforma::Decimal>& t) const override;
    void CambioColumna(int fila, int columna, const QString& datos) override;
    bool OperaciónPropia(int índice) override;
    void BorrarExtras(plataforma::Conexión& c) override;

private:
    void DescuentoLínea();
    std::vector<long long> líneasConDescuento_;  // discount rows this opening authorised
};

// Creates the header of a new dispatch of the company, numbered "DM" for it
// (the company's next number, read under a lock), dated today and carrying the
// user, in one transaction; answers its id. Throws ErrorBaseDatos and writes
// nothing when it fails.
long long NuevoDespacho(plataforma::Conexión& c, long long idEmpresa, long long idUsuario, int cifras);

// The command "new dispatch": creates the header with the session's company and
// user and opens it in the dispatch editor of the format `configuración` names
// (its new flag set to 1). "0" after a message when it could not be created.
QString AbrirNuevoDespacho(const QString& configuración);

}  // namespace baseria::despachos
