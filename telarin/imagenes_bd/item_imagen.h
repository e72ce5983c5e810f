#pragma once
// One stored picture on a form: shows the picture of a row of the document
// store's Imagenes table and lets the user replace it from a file, a scanner or
// the clipboard, copy it, and open it enlarged in the zoom window. Changes only
// mark the item; the host decides when to save (GrabarImagen).
//
// A failed load (no picture, a damaged file, a picture over the limits, an empty
// clipboard, a scanner that is absent or busy) leaves the picture and the changed
// mark as they were and says why; the item announces a change (CambioValor) only
// after a picture was loaded.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QWidget>

class QMenu;
class QAction;

namespace telarin {

class ItemImagen : public QWidget {
    Q_OBJECT
public:
    explicit ItemImagen(QWidget* padre = nullptr);

    // Binds the item to a row and shows its picture: from the stamped copy in the
    // images folder when it is current, else from the store. `Versión` is the
    // row's version when the caller read it (else it is looked up). Unlocks.
    void MostrarImagen(const QString& IdReg, const QString& IdFiltro_a, const QString& Formulario_a,
                       const QString& NombreImagen_a, const QString& FechaValidación, const QString& HoraAux,
                       const QString& Versión = QString());
    // Saves the picture when it was changed: inserts the row when the item has
    // none. False after a message when nothing could be stored.
    bool GrabarImagen();
    void OcultarHerramientas() {}
    void Locked(unsigned char valor) { BloquearImagen(valor); }
    QString IdReg() const { return id_; }
    int ValirdarCambios() const { return cambiado_; }
    void Modificarregistro(const QString& IdRegistroAux) { id_ = IdRegistroAux; }
    void AgregarImagenArchivo();
    void CopiarImagen();
    void PegarImagen();
    void AgregarImagenDispositivo();
    void Nombre_Imagen(const QString& NombreImagenAux) { nombre_ = NombreImagenAux; }
    void Nombre_Formulario(const QString& NombreFormulario) { formulario_ = NombreFormulario; }
    void Código_Filtro(const QString& CódigoAux) { filtro_ = CódigoAux; }
    void LimpiarImagen();
    void ImagenDesdeArchivo(const QString& NombreArchivo);
    void BloquearImagen(unsigned char Locked_m);
    // Opens the zoom window on the picture; a picture taken there replaces this one.
    void AmpliarImagen();

    // Position of the picture in a series (Img_Index of a row it inserts).
    void Índice(int índice) { índice_ = índice; }
    const QImage& Imagen() const { return imagen_; }
    unsigned char EstadoBloqueo() const { return bloqueo_; }
    bool Resaltado() const { return resaltado_; }
    QMenu* Menú() const { return menú_; }
    // The context menu at a point of the item (or the locked message).
    void PedirMenú(QPoint global);

signals:
    void CambioValor();
    void MouseOver();
    void Click();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    // Takes new picture bytes after checking them; false after a message.
    bool Tomar(const QByteArray& bytes, bool conMensaje);
    void MensajeBloqueada();

    QString id_, filtro_, formulario_, nombre_;
    int índice_ = 0;
    unsigned char bloqueo_ = 0;
    unsigned char cambiado_ = 0;
    bool resaltado_ = false;
    bool presionado_ = false;
    QImage imagen_;
    QByteArray bytes_;  // the picture file to store when changed
    QMenu* menú_ = nullptr;
    QAction* escanear_ = nullptr;
};

}  // namespace telarin
