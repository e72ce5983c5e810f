#pragma once
// The stored pictures of one record on a form: a single picture (ArreloImagen 0)
// or a numbered series laid side by side in a strip the user browses (1), each
// an ItemImagen bound to its row of the store's Imagenes table. In a series a
// command bar shows while the pointer is over the control: add a position,
// delete the last one, previous, the position ("1 de 3"), next.
//
// How an editor uses it:
//   auto* fotos = new ImagenesArreglo(página);
//   fotos->Configurar("ImagenProducto", "Productos", 1, "Imagenes del producto");
//   fotos->CargarDatos(idDelRegistro);   // once, after the editor's own fields
//   fotos->GrabarImagenes();             // when the editor saves its record
//   fotos->BloquearImagen(1);            // a record that may not change
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class QFrame;
class QLabel;
class QLineEdit;
class QTimer;
class QToolButton;

namespace telarin {

class ItemImagen;

class ImagenesArreglo : public QWidget {
    Q_OBJECT
public:
    explicit ImagenesArreglo(QWidget* padre = nullptr);

    // The four design settings at once.
    void Configurar(const QString& nombreImagen, const QString& formulario, unsigned char arreglo,
                    const QString& título);

    // Loads the record's picture or series (the control must be fresh or reloaded).
    void CargarDatos(const QString& IdFiltro);
    // Saves every changed picture, in position order. False when one could not be saved.
    bool GrabarImagenes();
    void BloquearImagen(unsigned char Locked_m);
    void LimpiarIamgen();
    void ImagenDesdeArchivo(const QString& NombreArchivo);

    QString NombreImagen() const { return nombreImagen_; }
    void NombreImagen(const QString& v) { nombreImagen_ = v; }
    QString Formulario() const { return formulario_; }
    void Formulario(const QString& v) { formulario_ = v; }
    unsigned char ArreloImagen() const { return arreglo_; }
    void ArreloImagen(unsigned char v);
    QString Título() const;
    void Título(const QString& v);

    // The commands of the bar.
    void Agregar();
    void Borrar();
    void Anterior() { MoverSelección(false); }
    void Siguiente() { MoverSelección(true); }

    int CantidadItems() const { return int(items_.size()); }
    ItemImagen* Item(int k) const { return k >= 0 && k < CantidadItems() ? items_[k] : nullptr; }
    int Seleccionado() const { return seleccionado_; }
    int CantidadRegistros() const { return registros_; }
    int PrimeroVisible() const { return primeroVisible_; }
    int PorPágina() const { return porPágina_; }
    QString TextoPosición() const;
    bool BarraVisible() const;
    QWidget* Barra() const { return barra_; }
    QWidget* Tira() const { return tira_; }
    // Where the pointer is, in screen pixels (tests put their own).
    std::function<QPoint()> posiciónCursor;

signals:
    void CambioValor();

protected:
    void resizeEvent(QResizeEvent*) override;
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;

private:
    ItemImagen* NuevoItem(int k);
    void MostrarItem(int k, const QString& id, const QString& fc, const QString& hora, const QString& versión);
    void DescargarItems();
    void OrganizarSerie();
    void MoverSelección(bool adelante);
    void Seleccionar(int k);
    void MostrarPosición();
    void Sobre();
    void RevisarSalida();
    void Acomodar();

    QString nombreImagen_, formulario_, filtro_;
    unsigned char arreglo_ = 0;
    int seleccionado_ = 0, registros_ = 0, primeroVisible_ = 0, porPágina_ = 1;
    bool sobre_ = false;
    std::vector<ItemImagen*> items_;
    QLabel* título_ = nullptr;
    QWidget* fondo_ = nullptr;
    QWidget* tira_ = nullptr;
    QWidget* barra_ = nullptr;
    QLineEdit* registrosTexto_ = nullptr;
    QToolButton* botones_[4] = {};
    QTimer* reloj_ = nullptr;
};

}  // namespace telarin
