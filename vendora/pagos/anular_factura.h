#pragma once
// AnularFactura ("Operaciones avanzadas"): the browser of numbered invoices. It
// lists them by day, month and year (today at opening) or by a part of their code,
// shows the lines of the current one, reprints it, voids it and sends its
// electronic document. The "Anular factura" button shows to administrators only;
// voiding (AnularActual) asks to confirm and for the reason, checks the rights
// again, refuses an invoice sent electronically or outside the open cash day,
// and voids its receipt in the same transaction.
#include "baseria/formularios/sub_formulario.h"
#include "plataforma/conexion.h"

#include <array>

namespace pagos {
// Voids a numbered invoice in the caller's transaction, as "Operaciones
// avanzadas" does: refused (ErrorBaseDatos with the cashier's message) unless
// the session user is an administrator, a reason is given, the invoice is not void, was not sent
// electronically and belongs to the session's open cash day; its receipts are
// voided with it (a receipt that also pays other invoices is refused) and the
// reason goes into its remarks. The invoice keeps its number and lines.
void AnularFacturaPagada(plataforma::Conexión& c, long long id, const QString& motivo);
}  // namespace pagos

class QComboBox;
class QLineEdit;

namespace telarin {
class Boton2014;
class GridEditable;
class SuperGrid;
}  // namespace telarin

class AnularFactura : public baseria::SubFormulario {
public:
    explicit AnularFactura(QWidget* padre = nullptr);
    static void Anular();

    void Preparar();
    void Recargar();                          // the browse by the date filters
    void AlternarFiltro(int índice);          // double click on a date cell
    void Buscar(const QString& texto);        // the code box
    void CambioFila();
    void ClickOperación(int índice);          // 0 print, 1 void, 2 send, 3 close
    bool AnularActual();                      // the voiding step
    void Operación(int índice) override;

    QString FiltroValor(int índice) const;    // "*" or the value
    void FijarFiltro(int índice, const QString& valor);
    QString IdActual() const;

    telarin::SuperGrid* MS = nullptr;
    telarin::GridEditable* MsDetalle = nullptr;
    QLineEdit* TxtComando = nullptr;
    std::array<QComboBox*, 3> Titulos{};
    std::array<telarin::Boton2014*, 4> CmdOperación{};  // print, void, send, close

protected:
    void keyReleaseEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Cargar(const QString& condición, const plataforma::Valores& valores);
};
