#pragma once
// The sales-invoice editor with beneficiaries and exchange rate, on the document
// editor frame: each line is a reference, a beneficiary (free text, offered from
// the beneficiaries already typed), a product, a value in dollars and a value in
// pesos, both stored as typed. The header keeps the customer's currency and its
// exchange rate; nothing converts one value into the other.
//
// A line is worth what every reader of the invoice counts (MontosVenta): the
// peso value is its unit price, the line takes the customer's discount rate
// and the product's VAT and consumption-tax rates, and its taxes count when the
// invoice charges them (the " I.V.A." switch). Totals: gross, line discounts,
// sub-total, VAT, net = sub-total + VAT + consumption tax − the header
// discount, the withholding = sub-total × rate when withholding applies and the
// sub-total is strictly above the concept's base, the CREE withholding =
// switch × rate × sub-total, and the consumption tax. The line's discount,
// VAT and consumption tax show in read-only columns. Saving posts the invoice (type 1).
// A new customer and a passenger are contacts created by the employee and
// contact editor ("SubEmpleado", {"Nuevo", "2"}) through the openers registry.
// Registered as "SubFacturaReferenciaBeneficiario" (arguments: id, new flag, lock flag).
#include "baseria/editores/marco_documento.h"

namespace baseria::ventas {

class SubFacturaReferenciaBeneficiario : public editores::MarcoDocumento {
public:
    explicit SubFacturaReferenciaBeneficiario(QWidget* padre = nullptr);
    static QString Modificar(const QString& id, const QString& nuevo, unsigned char bloquear);
    void Abrir(const QString& idRegistro, unsigned char nuevo, unsigned char bloquear);

    enum Total { Bruto, Descuento, SubTotal, Iva, Neto, Retención, ReteCree, Consumo };
    // Grid columns.
    enum Columna { ColReferencia, ColBeneficiario, ColProducto, ColDólares, ColPesos, ColDescuento, ColIva, ColTasaIco, ColIco };
    enum Caja { kCliente = 3, kNit = 4, kAplicarIva = 8, kAplicarRetención = 9, kTipoRetención = 10, kDescuento = 11,
                kRetención = 15, kBaseRetención = 16, kEmpresa = 18, kListaPrecio = 19, kMoneda = 21, kTRM = 22,
                kPorcentajeCree = 23, kSwCree = 24, kDescuentoCliente = 25 };

    // A new customer (the small button beside the customer box).
    void NuevoCliente();
    // A new contact as the current line's passenger (bar button 7).
    void AgregarPasajero();

protected:
    editores::ImportesLínea Importes(int fila) const override;
    void AjustarTotales(std::vector<plataforma::Decimal>& t) const override;
    // Shades the computed columns.
    void TrasRecalcular() override;
    void CambioColumna(int fila, int columna, const QString& datos) override;
    void CambioEncabezado(int índice, const plataforma::Valor& valor) override;
    std::vector<std::pair<QString, plataforma::Valor>> CamposLíneaNueva() const override;
    bool SóloLecturaForzada() override;
    void BorrarExtras(plataforma::Conexión& c) override;
    bool OperaciónPropia(int índice) override;

private:
    void InformaciónCliente(const QString& datos, int índice);
    plataforma::Decimal Número(int caja) const;
};

}  // namespace baseria::ventas
