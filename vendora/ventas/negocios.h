#pragma once
// The logic the two keyboard sale screens share (the direct sale and the
// serial-goods sale): document kinds, binding the header boxes and tables to a
// kind, layout and theme, the reset to an empty invoice, closing a document
// (payment, then printing, by kind) and the command keys. A screen implements
// PantallaNegocio; a member it has no use for keeps the no-op of the interface,
// so that no key can fail on it.
//
// Document kinds: 1 invoice (company 0), 2 delivery note (an invoice of company
// 1), 3 quotation, 4 customer note.
#include "plataforma/conexion.h"
#include "plataforma/decimal.h"

#include <QString>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace telarin {
class BarrT;
class ConfiguraciónRespaldo;
class GridEditable;
class TextBox;
}  // namespace telarin

namespace telarin {
class FilasEditables;
}

namespace vendora::ventas {

class PantallaNegocio {
public:
    virtual ~PantallaNegocio() = default;

    // Members the keys and the kind binding call.
    virtual void LLenarTablas(const QString& TDatos, const QString& CPrincipal, const QString& TDetalles,
                              const QString& CDetalles, int DocumentoTipo) = 0;
    virtual void GrabarDocumento() {}
    virtual void PresionarEnter() {}
    virtual void FlechaArriba() {}
    virtual void FlechaAbajo() {}
    virtual void Nuevo() {}
    // The search option k was chosen (by its button or by its key).
    virtual void OpciónBuscar(int) {}

    // The controls the shared logic reaches; nullptr where a screen has none.
    virtual QWidget* Ventana() = 0;
    virtual telarin::TextBox* Txt(int i) = 0;
    virtual int CantidadTxt() const = 0;
    virtual QLabel* LblTítulo(int i) = 0;  // 0 to 3
    virtual int CantidadLbl() const { return 0; }
    virtual QLabel* Lbl(int) { return nullptr; }
    virtual int CantidadOptBuscar() const = 0;
    virtual QRadioButton* OptBuscar(int i) = 0;
    virtual int CantidadTotales() const = 0;
    virtual QLineEdit* TxtTotales(int i) = 0;
    virtual QLabel* LblCódigo() = 0;
    virtual telarin::GridEditable* MS() = 0;
    virtual telarin::BarrT* BarrT() = 0;
    virtual QLineEdit* TxtComandos() = 0;
    virtual telarin::ConfiguraciónRespaldo* ConexiónDatos() { return nullptr; }
    virtual QWidget* PtrEncabezado() { return nullptr; }
    virtual QWidget* FondoBuscar() { return nullptr; }
    virtual QWidget* Marco() { return nullptr; }
    virtual QWidget* Fondo0() { return nullptr; }
};

// What a kind binds: tables, key columns, title, the columns of boxes 0, 1, 2,
// 8 and 9, and what closing it does.
struct TipoNegocio {
    QString tablaDatos, campoPrincipal, tablaDetalles, campoDetalles, título;
    QString campos[5];
    QString empresa;        // "0"/"1" for the invoices: they are paid; empty: no payment
    int formato = 0;        // print template
    QString títuloImpresión;
    int copias = 0;
};
// Kinds 1 to 4; nothing for any other.
const TipoNegocio* TipoDeNegocio(int tipo);

// Asks the kind and the customer and creates the header: its id, or empty when
// the kind dialog was cancelled or answered outside 1 to 4, or "0" when the
// header could not be created.
QString NuevoDocumentoNegocio(PantallaNegocio& p, const QString& IdCierre);
void EnlazarDocumentoNegocio(PantallaNegocio& p, int tipo);
void OrganizarPantallaNegocio(PantallaNegocio& p);
unsigned char BúsquedaEnLista(unsigned char sw, int opción);
void LimpiarPantallaNegocio(PantallaNegocio& p);

// Pays (kinds 1 and 2) and then prints (with SwImprimir 1) the document. True
// when the document is closed: a paid invoice, or a quotation or note; false
// when the payment was cancelled or failed (nothing is printed then).
bool CerrarDocumentoNegocio(int tipo, const QString& IdDocumento, const QString& IdCliente, int SwImprimir,
                            int SWEditar, const QString& IdCierre);
// Whether an answer of the payment screen is a payment: the change it gave; ""
// (left with Esc) and "-1" (closed) are none.
bool PagoRealizado(const std::optional<QString>& respuesta);

void SeleccionarOpciónNegocio(PantallaNegocio& p, int opción);
void TeclaComandoNegocio(PantallaNegocio& p, int KeyCode, int SwNuevo, int SwEditar);

// --- Writes (each in one transaction on the shared connection) ---

// The changed header boxes of the document into its row; true when nothing
// failed (also when nothing changed).
bool GrabarEncabezadoNegocio(PantallaNegocio& p, const QString& tabla, const QString& campo, const QString& id);

// Removes a new document: for the invoice kinds an unnumbered invoice goes with
// its lines, stock exits and serial links; a numbered one is marked void and
// keeps its lines. Quotations and notes go with their lines. True when done.
bool BorrarDocumentoNuevo(int tipo, const QString& id);

// Deletes the line at `posición` (from 0) of a screen's lines after the
// cashier answers `pregunta` Yes. An invoice line goes through the line
// procedure "BorrarProducto" (with its stock exits, serial links and kitchen
// rows, refused on a paid or void invoice, its message shown); a quotation or
// note line is removed by the grid. True when deleted; the caller fills the
// lines again.
bool BorrarLíneaNegocio(telarin::GridEditable& ms, int posición, const QString& pregunta);

// Voids a saved invoice through the payments' voiding routine (an
// administrator, an invoice not sent electronically, of the open cash day; its
// receipts voided with it, the reason in its remarks); its stock exits and
// serial links go back and its journal entry is undone, its lines stay. A
// refusal is shown with its message and nothing is written. True when done.
bool AnularDocumentoNegocio(const QString& id, const QString& motivo);

// Tests interrupt the writes above at named points ("borrar.lineas",
// "anular.recibos", ...).
void FijarGanchoNegocios(std::function<void(const char*)> gancho);

// Why a line cannot take a price and quantity (a quantity of 0 or less, a
// negative price), as the cashier reads it; nothing when both are valid.
std::optional<QString> ValorLíneaInválido(const plataforma::Decimal& precio, const plataforma::Decimal& cantidad);

// A price or quantity the cashier typed, or a box or line field shown as text:
// the workstation's decimal and grouping marks (plataforma::LeerImporteTecleado),
// blanks and "$" left out; nothing when it is no number.
std::optional<plataforma::Decimal> NúmeroTecleado(const QString& texto);
// A line's field as an amount: numbers as they are, typed text read by
// NúmeroTecleado, empty or unreadable as 0.
plataforma::Decimal DecimalCampo(const telarin::FilasEditables* filas, const char* campo);

}  // namespace vendora::ventas
