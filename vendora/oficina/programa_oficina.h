#pragma once
// vendora-oficina: the back office as a program of its own, for
// administrators. A list of document kinds; for the kind chosen, a browse grid
// of its documents (with the grid's column filters, advanced filter, totals
// and export); the editor of the chosen document, or of a new one, opens
// through the business library's public openers ("DocumentoBásico",
// "DocumentoMixto", the contact wizard) with the configuration string each
// needs, so that the user's edit right locks or frees it as everywhere else.
#include "plataforma/conexion.h"

#include <QMainWindow>
#include <QString>
#include <memory>
#include <vector>

class QApplication;
class QListWidget;
class QAction;
class QMenu;

namespace telarin {
class SuperGrid;
struct FiltroSQL;
}

namespace vendora {

// How the editor of a kind is reached.
enum class AbridorOficina { Básico, Mixto, Contacto };

struct ClaseOficina {
    const char* título;
    AbridorOficina abridor;
    short índice;          // the opener's Index
    const char* consulta;  // the SELECT of the grid (the program's own text)
    const char* clave;     // the key field, the id handed to the editor
    const char* columnas;  // the grid's column layout
    bool nuevo;            // a new document can be made from here
};

// The kinds the window lists, in order.
const std::vector<ClaseOficina>& ClasesOficina();

// The print template of a kind's documents; 0 for a kind that prints none.
int PlantillaOficina(const ClaseOficina& clase);
// The accounting document type of a kind's documents; 0 for a kind that posts none.
int TipoContableOficina(const ClaseOficina& clase);
// Why a kind that posts nothing shows no entry ("Ver asiento" says it); empty
// for the kinds that post and for those where no entry is ever looked for.
QString SinAsientoOficina(const ClaseOficina& clase);

// The sales-invoice formats a company uses, its own first (field 0 of the
// session's format list), then the electronic invoice when it invoices
// electronically and that is not already its own.
struct FormatoFacturaOficina {
    int formato;     // the editor variant (AdministraciónLib::AbrirFactura)
    QString nombre;  // as the user chooses it
};
std::vector<FormatoFacturaOficina> FormatosFacturaOficina(plataforma::Conexión& c, long long idEmpresa,
                                                          const QString& listaFormatos);
QString NombreFormatoFactura(int formato);

class VentanaOficina : public QMainWindow {
public:
    explicit VentanaOficina(QWidget* padre = nullptr);
    ~VentanaOficina() override;

    QListWidget* Clases() const { return clases_; }
    telarin::SuperGrid* Grid() const { return grid_; }
    QAction* AcciónNuevo() const { return nuevo_; }
    QAction* AcciónImprimir() const { return imprimir_; }
    QAction* AcciónAsiento() const { return asiento_; }
    // "Importar": the products' price list from a workbook (products only).
    QAction* AcciónImportar() const { return importar_; }
    int ClaseActual() const { return actual_; }

    // Shows the documents of kind i.
    void ElegirClase(int i);
    // Reads the rows of the kind again (with the advanced filter, if any).
    void Recargar();
    // The editor of the document of the grid's current row; its answer.
    QString AbrirActual();
    // The editor of the document with this id; its answer. The grid is read
    // again after the editor closes.
    QString AbrirDocumento(const QString& id);
    // Creates a new document of the kind (its header, where the editor expects
    // one) and opens it in its editor; its answer ("" when nothing was made).
    QString AbrirNuevo();
    // Prints the document of the grid's current row through its kind's print
    // template, as the point of sale prints (printer, or preview and PDF on a
    // workstation without one); false when the kind has no template or no row
    // is chosen.
    bool ImprimirActual();
    // Shows the journal entry of the current row's document in the entry
    // viewer; a document not posted yet is not posted from here (the user is
    // told). A kind that makes no entry says so (SinAsientoOficina). False when
    // the kind posts nothing and says nothing, or no row is chosen.
    bool VerAsientoActual();

    // Customer notes: "Nuevo" offers the kinds of note the company makes
    // (baseria/notas/clases_nota_cliente.h) in this menu, or opens the only one.
    QMenu* MenúNotasClientes();
    // Creates a customer note of this kind (0 the plain note, 1 the electronic
    // one) and opens it in that kind's editor; its answer.
    QString AbrirNuevaNotaCliente(int clase);

    // Sales invoices: "Nuevo" offers the formats the company uses in this
    // menu, or opens the only one.
    QMenu* MenúFacturas();
    // Creates a sales invoice and opens it in the editor of this format; its answer.
    QString AbrirNuevaFactura(int formato);
    // The products' import window; the list is read again after it.
    void ImportarProductos();

    // Configuración → "Opciones de inicio": the start-up options window, for
    // an administrator; saved options (the document formats among them) apply
    // at once. True when they were saved.
    bool AbrirOpcionesInicio();
    QAction* AcciónOpcionesInicio() const { return opciones_; }

private:
    QString NuevaFactura();
    QString NuevaNotaCliente();
    QString Abrir(const QString& id, unsigned char nuevo);
    QString NuevoEncabezado();
    QListWidget* clases_ = nullptr;
    telarin::SuperGrid* grid_ = nullptr;
    QAction* nuevo_ = nullptr;
    QAction* imprimir_ = nullptr;
    QAction* asiento_ = nullptr;
    QAction* importar_ = nullptr;
    QAction* opciones_ = nullptr;
    int actual_ = -1;
    std::unique_ptr<telarin::FiltroSQL> filtro_;
    QMenu* menúNotas_ = nullptr;
    QMenu* menúFacturas_ = nullptr;
};

// The window for the session's user; nullptr (after telling why) when the user
// is no administrator.
std::unique_ptr<VentanaOficina> AbrirVentanaOficina();

// The openers the window needs: the public openers and the dialogs the editors
// open through the registry.
void RegistrarAbridoresOficina();

int IniciarProgramaOficina(QApplication& app);

}  // namespace vendora
