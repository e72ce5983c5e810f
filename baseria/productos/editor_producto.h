#pragma once
// What the product editors share, on the document editor frame: the product
// row is created by the editor itself (its key from the insert), in the list
// that `Parametro` names (0 sales, 1 supplies, 2 purchases and expenses); the
// components grid is the frame's lines grid (ProductoDetalle, Tipo 0) and the
// editor's other grids (prices, sizes, preparation modes) are kept here with
// what they held at the opening, so that leaving a new product removes every
// row its opening created and discarding an existing one puts them back; the
// chain of classification, category, sub-category, auxiliary account and
// account code narrows each list by the row chosen in the one above; the
// product code stores "'" as "-" and is unique in the catalogue; amounts and
// quantities, in the boxes and in the grids, are never negative. The pictures
// page holds the product's picture series: saved with the product, removed
// with a new product that is left, put back when changes are discarded.
#include "baseria/editores/marco_documento.h"

#include <memory>

namespace telarin {
class ImagenesArreglo;
}

namespace baseria::productos {

// The boxes of the chain, by their index in Txt (-1: the editor lacks it).
struct RolesProducto {
    int nombre = 0;
    int código = 1;
    int clasificación = 2;
    int categoría = 3;
    int subCategoría = 4;
    int auxiliar = 7;
    int cuenta = 5;
};

// One of the editor's grids besides the lines grid: its rows are those of
// `tabla` whose `columnaProducto` is the product (and `condición`, fixed SQL).
struct GridProducto {
    telarin::GridEditable* grid = nullptr;
    QString tabla;
    QString columnaProducto = QStringLiteral("IdProducto");
    QString clave = QStringLiteral("Id");
    QString condición;
    // Numeric columns that may not hold a value below 0.
    QStringList noNegativas;
    QString consulta() const;
};

// A box of a product editor on wizard page `página`, placed in twips.
editores::CajaDocumento CajaProducto(const char* campo, const char* rótulo, int página, double x, double y, double ancho,
                                     short formato = 0, int apariencia = 0, const char* origen = "",
                                     const char* campos = "");

class EditorProducto : public editores::MarcoDocumento {
public:
    EditorProducto(editores::DescripciónEditor descripción, RolesProducto roles, QWidget* padre = nullptr);

    // Creates the product (nuevo 1) in the list `parámetro` names and opens it,
    // or opens product `id`. False when nothing could be opened (a refused list,
    // a failed insert: the message was shown and no row remains).
    bool AbrirProducto(const QString& id, unsigned char nuevo, unsigned char parámetro);
    // Opens record `id` that exists (nuevo 1: it was created for this opening,
    // and leaving removes it), loading the other grids and the picture series.
    void AbrirRegistro(const QString& id, unsigned char nuevo, unsigned char bloquear);

    // Inserts a product row listed in sales (0), supplies (1) or purchases (2)
    // for the logged-in user; its id, or 0 when refused or failed (message shown).
    static long long CrearProducto(unsigned char parámetro);

    // The product code as stored and looked up: "'" becomes "-".
    static QString NormalizarCódigo(const QString& código);
    // Why `código` (normalised) cannot be the code of product `idProducto`:
    // another product has it. Empty when it is free, or empty itself.
    static QString CódigoOcupado(plataforma::Conexión& c, const QString& código, long long idProducto);

    // The code proposed for a product made on the spot: one past the highest
    // code of the catalogue written in digits only, with at least four digits
    // ("0001" for a catalogue without one). Bar codes (eight digits or more) are
    // not counted: the next number after one is no code anybody would type.
    static QString SiguienteCódigoLibre(plataforma::Conexión& c);

    // Adds a row to one of the other grids (the product's id alone) and puts
    // the cursor on its first column; deletes the current row of one (asks).
    void NuevaFila(GridProducto& g);
    void BorrarFila(GridProducto& g);

    const RolesProducto& Roles() const { return roles_; }

    // The product's picture series (on the pictures page); null when the editor has none.
    telarin::ImagenesArreglo* Img = nullptr;

protected:
    // Puts the picture series on `página`, filling it under a title; the
    // series is stored under the picture name and form given.
    void PáginaImágenes(QWidget* página, const QString& título, const QString& nombreImagen = QStringLiteral("ImagenProducto"),
                        const QString& formulario = QStringLiteral("Productos"));

    // Registers another grid of the editor (loaded at the opening, cleared on leaving a new product).
    GridProducto& AgregarGrid(GridProducto g);
    std::vector<std::unique_ptr<GridProducto>>& Grids() { return grids_; }

    // Boxes that hold amounts, rates or quantities: never below 0.
    std::vector<int> cajasNoNegativas;
    // The components must be products listed as supplies (a dish's recipe).
    bool recetaSóloInsumos = false;
    // The record is a product with components (ProductoDetalle); false for an
    // editor on another record that only shares the grids and the pictures.
    bool componentesProducto = true;

    void CambioEncabezado(int índice, const plataforma::Valor& valor) override;
    void CambioColumna(int fila, int columna, const QString& datos) override;
    void RevisarAntesDeGrabar(plataforma::Conexión& c) override;
    void EscribirExtras(plataforma::Conexión& c) override;
    void BorrarExtras(plataforma::Conexión& c) override;
    bool ExtrasCambiaron(plataforma::Conexión& c) const override;
    void DescartarExtras(plataforma::Conexión& c) override;

    // The lists narrowed to the groups of the product as loaded.
    void FiltrarListasCargadas();

private:
    void Cadena(int índice, const plataforma::Valor& valor);
    QString Clave(int caja) const;

    RolesProducto roles_;
    std::vector<std::unique_ptr<GridProducto>> grids_;
    struct Instantánea {
        QStringList campos;
        std::vector<plataforma::Valores> filas;
    };
    Instantánea fotosAntes_;
    QString tablaFotos_;
    // The stored pictures of the product (every column), and their table ("" without a store).
    Instantánea LeerFotos(plataforma::Conexión& c) const;
    QString TablaFotos() const;
};

// Opens a product editor of type T modally: its Modificar.
template <class T>
QString ModificarProducto(const QString& id, unsigned char nuevo, unsigned char parámetro) {
    T f;
    if (!f.AbrirProducto(id, nuevo, parámetro)) return QStringLiteral("0");
    MostrarModal(f);
    return f.Resultado();
}

}  // namespace baseria::productos
