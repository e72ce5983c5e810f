#pragma once
// The production order of a garment, kept as a deal (Negocios): the customer,
// the product to make with its quantity, price, dates and campaign, and the
// incentive rules of the workers (page "Información Cliente"); the pictures of
// the design ("Diseño"); the tasks the making takes, each with its standard
// minutes, whose sum is shown under the list ("Lista de tareas"); and the
// sizes with their PLU codes ("Tallas y PLU"). Task and size rows are written
// as they are added; leaving a new order removes the order with every task,
// size and picture of its opening, and discarding the changes of an existing
// one puts them back. A locked order locks its boxes, grids and pictures and
// hides the save and row commands.
// Registered as "SubProduccionProducto" (arguments: deal id, new flag as text,
// lock flag). An existing order answers its id however it is left.
#include "baseria/productos/editor_producto.h"

class QToolButton;

namespace baseria::productos {

class SubProduccionProducto : public EditorProducto {
public:
    explicit SubProduccionProducto(QWidget* padre = nullptr);
    static QString Modificar(const QString& id, const QString& nuevo, unsigned char bloquear);

    // The opening without the modal loop; `nuevo` counts when it reads as the number 1.
    void AbrirProducción(const QString& id, const QString& nuevo, unsigned char bloquear);

    // New customer (0) and new product (1), through the editors that make them.
    void Cmd_Click(int índice);

    telarin::GridEditable* MsServicios = nullptr;  // the tasks: the frame's lines grid
    telarin::GridEditable* MsTallas = nullptr;
    QToolButton* Cmd[2] = {nullptr, nullptr};

    // The boxes by their number.
    enum Caja {
        kCódigo = 0, kFecha = 1, kFechaInicio = 2, kCliente = 3, kNit = 4, kDirección = 5, kTeléfono = 6,
        kObservación = 7, kAsesor = 8, kEmpresa = 9, kNumeración = 10, kReferencia = 11, kProducto = 12, kPrecio = 13,
        kCantidad = 14, kCiclo = 15, kCampaña = 16, kTipoCampaña = 17, kFechaFin = 18, kBaseIncentivo = 19,
        kValorIncentivo = 20, kValorIncentivo2 = 21, kAjusteIncentivos = 22
    };
    // The pages.
    enum Página { kPáginaCliente = 0, kPáginaDiseño = 1, kPáginaTareas = 2, kPáginaTallas = 3 };

protected:
    editores::ImportesLínea Importes(int fila) const override;
    std::vector<std::pair<QString, plataforma::Valor>> CamposLíneaNueva() const override;
    void CambioColumna(int fila, int columna, const QString& datos) override;
    bool OperaciónPropia(int índice) override;
    void RevisarAntesDeGrabar(plataforma::Conexión& c) override;

private:
    GridProducto* tallas_ = nullptr;
    unsigned char nuevaOrden_ = 0;
};

}  // namespace baseria::productos
