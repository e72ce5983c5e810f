#pragma once
// What the two keyboard sale screens share: the company header, the bound
// header boxes, the totals, the command box with its search options and the
// product and invoice lists, the line grid, the focus flags, the kind binding
// and the reset. The direct-sale and the serial-goods screens derive from it.
#include "plataforma/decimal.h"
#include "vendora/ventas/negocios.h"

#include <QWidget>
#include <array>
#include <map>
#include <vector>

class QPushButton;

namespace vendora::ventas {

class PantallaVentaTeclado : public QWidget, public PantallaNegocio {
public:
    // `cajas`: how many bound header boxes; `totales`: how many totals boxes.
    PantallaVentaTeclado(int cajas, int totales, const QString& títuloBarra, QWidget* padre = nullptr);
    ~PantallaVentaTeclado() override;

    // --- PantallaNegocio ---
    void LLenarTablas(const QString& TDatos, const QString& CPrincipal, const QString& TDetalles,
                      const QString& CDetalles, int DocumentoTipo) override;
    void OpciónBuscar(int k) override;
    QWidget* Ventana() override { return this; }
    telarin::TextBox* Txt(int i) override;
    int CantidadTxt() const override { return int(txt_.size()); }
    QLabel* LblTítulo(int i) override { return i >= 0 && i < 4 ? lblTítulo_[std::size_t(i)] : nullptr; }
    int CantidadLbl() const override { return int(lbl_.size()); }
    QLabel* Lbl(int i) override { return i >= 0 && i < CantidadLbl() ? lbl_[std::size_t(i)] : nullptr; }
    int CantidadOptBuscar() const override { return 5; }
    QRadioButton* OptBuscar(int i) override { return i >= 0 && i < 5 ? opt_[std::size_t(i)] : nullptr; }
    int CantidadTotales() const override { return int(totales_.size()); }
    QLineEdit* TxtTotales(int i) override { return i >= 0 && i < CantidadTotales() ? totales_[std::size_t(i)] : nullptr; }
    QLabel* LblCódigo() override { return lblCódigo_; }
    telarin::GridEditable* MS() override { return ms_; }
    telarin::BarrT* BarrT() override { return barra_; }
    QLineEdit* TxtComandos() override { return txtComandos_; }
    telarin::ConfiguraciónRespaldo* ConexiónDatos() override { return conexiónDatos_; }
    QWidget* PtrEncabezado() override { return ptrEncabezado_; }
    QWidget* FondoBuscar() override { return fondoBuscar_; }
    QWidget* Marco() override { return marco_; }

    // --- Handlers (tests call them as the controls would) ---
    // A key of the form, by its key code (27 Esc, 113 F2, ..., 13 Enter, 38/40
    // arrows, 107 keypad "+").
    void Tecla(int KeyCode);
    // Text typed into the command box (upper-cased) and the search as typed.
    void CambioComandos(const QString& texto);
    // Enter in the command box.
    virtual void EnterComandos() = 0;
    void MsBuscarDblClick();
    void MsFacturasDblClick();
    virtual void AbrirFacturaBuscada(const QString& IdFactura);
    void PresionarEnter() override;
    void FlechaAbajo() override;

    // --- State ---
    QString IdDocumento() const { return idDocumento_; }
    int TipoDocumento() const { return tipoDocumento_; }
    int SwNuevo() const { return swNuevo_; }
    int SwEditar() const { return swEditar_; }
    int ModoBúsqueda() const { return modoBúsqueda_; }
    int SwFocoBuscar() const { return swFocoBuscar_; }
    int SwFocoFacturas() const { return swFocoFacturas_; }
    void setSwFocoBuscar(int v) { swFocoBuscar_ = v; }
    void setSwFocoFacturas(int v) { swFocoFacturas_ = v; }
    QString TablaDatos() const { return tablaDatos_; }
    QString TablaDetalles() const { return tablaDetalles_; }
    telarin::GridEditable* MsBuscar() const { return msBuscar_; }
    telarin::GridEditable* MsFacturas() const { return msFacturas_; }
    QLabel* LblBuscar() const { return lblBuscar_; }
    QPushButton* CmdBuscar() const { return cmdBuscar_; }
    // The shown totals, in the order of the totals boxes.
    plataforma::Decimal Total(int i) const;
    // Whether a grid stands in front of the other two.
    bool EnFrente(const telarin::GridEditable* g) const;

    // Reloads the line grid.
    virtual void LlenarLineas() = 0;

protected:
    // Builds the grid and the hidden boxes; subclasses call it from their constructor.
    void ConstruirGrid(const QString& columnas);
    // One bound box: its column, parent (header or hidden panel) and look.
    telarin::TextBox* Caja(int i, const char* campo, bool visible, int apariencia, bool bloqueado, short formato = 0,
                           const char* origen = "", const char* lista = "", const char* caption = "");
    QLabel* Etiqueta(const QString& texto, QWidget* padre);
    // Loads the header boxes from the document's row.
    void CargarEncabezado(const QString& tabla, const QString& campo, const QString& id);
    // Brings one of the three grids to the front.
    void AlFrente(telarin::GridEditable* g);
    void EnfocarComandos();
    // The screen without document: kind 1, id 0, both switches 0, reset and lines.
    virtual void Reiniciar();
    virtual void AgregarDesdeLista(const QString& código) = 0;
    // The current row's value of a grid column ("-1" when none).
    static QString Campo(telarin::GridEditable* g, const QString& campo);
    // The sum of a column as computed (exact), and writes of one computed cell.
    void EscribirCelda(int fila, int col, plataforma::Decimal v);
    plataforma::Decimal SumaColumna(int col) const;
    plataforma::Decimal ValorCaja(int i);
    // Shows total i (money) and keeps its exact value.
    void FijarTotal(int i, plataforma::Decimal v);

    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    virtual void Distribuir();

    telarin::BarrT* barra_ = nullptr;
    telarin::ConfiguraciónRespaldo* conexiónDatos_ = nullptr;
    QWidget* ptrEncabezado_ = nullptr;
    QWidget* ptrCamposOcultos_ = nullptr;
    QWidget* fondo1_ = nullptr;
    QWidget* fondoBuscar_ = nullptr;
    QWidget* marco_ = nullptr;
    std::array<QLabel*, 4> lblTítulo_{};
    QLabel* lblCódigo_ = nullptr;
    std::vector<QLabel*> lbl_;
    std::vector<telarin::TextBox*> txt_;
    std::vector<QLineEdit*> totales_;
    std::vector<QLabel*> lblTotales_;
    std::vector<plataforma::Decimal> valoresTotales_;
    std::array<QRadioButton*, 5> opt_{};
    QPushButton* cmdBuscar_ = nullptr;
    QPushButton* cmdSalirBuscar_ = nullptr;
    QLineEdit* txtComandos_ = nullptr;
    QLabel* lblBuscar_ = nullptr;
    telarin::GridEditable* ms_ = nullptr;
    telarin::GridEditable* msBuscar_ = nullptr;
    telarin::GridEditable* msFacturas_ = nullptr;
    std::map<int, std::map<int, plataforma::Decimal>> celdas_;  // computed cells by row and column

    QString idDocumento_ = QStringLiteral("0");
    int tipoDocumento_ = 1;
    QString tablaDatos_ = QStringLiteral("Facturas"), campoPrincipal_ = QStringLiteral("IdFactura");
    QString tablaDetalles_ = QStringLiteral("FacturasDetalles"), campoDetalles_ = QStringLiteral("IdFactura");
    int swNuevo_ = 0, swEditar_ = 0;
    int modoBúsqueda_ = 0, swModificarProductos_ = 0, swBuscarFacturas_ = 0;
    int swFocoBuscar_ = 0, swFocoFacturas_ = 0;
    QString fechaCierre_, idCierre_ = QStringLiteral("0");
    bool cambiandoComandos_ = false;
};

}  // namespace vendora::ventas
