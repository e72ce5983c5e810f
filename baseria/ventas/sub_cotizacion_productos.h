#pragma once
// The quote of one product made of modules (a program with its licences,
// training and support hours), on the document editor frame: the quote header in
// Cotizaciones (created and numbered elsewhere) and its body as ordered text
// lines in CotizacionesDetalles. Each module takes a block of 100 positions
// starting at a multiple of 100: its name at the start, its stored description
// lines (CotizacionDescripcion) indented at the start + their own position, and
// a blank line at the start + 99. Choosing the quoted product writes the list
// again from the product's modules (ProductoDetalle, in their order) after a
// blank first line at 0, and asks first when lines typed by hand would be lost;
// a module can be added after the highest block, a free line after the highest
// position, and lines deleted (positions are never renumbered). The total is the
// price less its discount fraction. A new customer comes from the employee and
// contact editor through the openers registry. Registered as
// "SubCotizaciónProductos" (arguments: id, new flag, lock flag).
#include "baseria/editores/marco_documento.h"

class QToolButton;

namespace baseria::ventas {

class SubCotizaciónProductos : public editores::MarcoDocumento {
public:
    explicit SubCotizaciónProductos(QWidget* padre = nullptr);
    static QString Modificar(const QString& id, const QString& nuevo, unsigned char bloquear);
    void Abrir(const QString& idRegistro, unsigned char nuevo, unsigned char bloquear);

    enum Caja { kCódigo, kFecha, kVence, kCliente, kNit, kDirección, kTeléfono, kVendedor, kAplicarIva, kReferencia,
                kNumeración, kEmpresa, kProducto, kPrecio, kDescuento, kObservación, kLicencias, kCapacitación, kSoporte };

    // The line bar: 0 free line, 1 delete the line, 2 show the module picker.
    void OperaciónLíneas(int índice);
    // The picker's "Agregar": adds the picked module and hides the picker.
    void AgregarMóduloElegido();
    void NuevoCliente();
    // Adds module `módulo` after the highest block; false after a message.
    bool AgregarMódulo(long long módulo);
    // Writes the list again from the modules of `producto`; false after a message.
    bool InsertarContenido(long long producto);

    telarin::BarrT* BtrOtros = nullptr;
    QWidget* PtrAgregar = nullptr;
    telarin::TextBox* TxtModulo = nullptr;
    QToolButton* Cmd = nullptr;  // new customer

protected:
    void AjustarTotales(std::vector<plataforma::Decimal>& t) const override;
    void CambioEncabezado(int índice, const plataforma::Valor& valor) override;
    void CambioPágina(int índice) override;

private:
    void CargarLíneas();
    void ProductoElegido(const plataforma::Valor& valor);
    QString productoActual_;
};

}  // namespace baseria::ventas
