#pragma once
// TítulosColumnas: the header cell of one grid column. It shows the column's
// title, lets the user filter the column (through a filter glyph that opens
// the column filter or state pop-up, or through an embedded check box),
// toggles a sort direction on double click, offers a separator strip at its
// right edge for dragging the column width, and carries the column's
// definition for the grid that owns it.
//
// Its filter is kept in parts (FiltroColumna: column, operator, bound values);
// the grid joins the cells' filters with UnirFiltros and binds the values.
// Valor is that filter's condition with "?" for each value (Filtro().valores);
// Filtro().Texto() is the readable form for captions.
#include "lustrin/colores.h"
#include "lustrin/propiedades.h"
#include "telarin/titulos/filtro_columna.h"
#include "telarin/titulos/titulos_columnas_eventos.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <vector>

class QLabel;

namespace telarin {

class CheckBox;

class TítulosColumnas : public TitulosColumnasEventos {
    // No Q_OBJECT: the events are declared by TitulosColumnasEventos.
public:
    enum Estilos : int { Título = 0, TítuloTexto = 1, TítuloCombo = 2, ComboBox = 3, CheckBox = 4, Estado = 5 };
    enum TipoLlenado : int {
        AutoLlenado = 0, Días = 1, Meses = 2, Años = 3, SI_NO = 4, EstadoDocumento = 5,
        EstadoContratos = 6, Selección = 7, SinValores = 8, Empresas = 9,
    };
    enum AlineacionHorizontal : int { Izquierda = 0, Derecha = 1, Centro = 2 };

    explicit TítulosColumnas(QWidget* padre = nullptr);
    ~TítulosColumnas() override;

    // --- Properties ---
    int LlenadoDatos() const { return llenadoDatos_; }
    void setLlenadoDatos(int v);
    int Appearance() const { return appearance_; }
    void setAppearance(int v);
    QString Caption() const { return caption_; }
    void setCaption(const QString& v);
    // The field name; the number 0 while unset.
    QVariant Campo() const { return campo_; }
    void setCampo(const QVariant& v);
    QVariant ValorCampo() const { return valorCampo_; }
    void setValorCampo(const QVariant& v);
    // The filter's condition with "?" for its values ("Año = ?"); "*" when there
    // is none. setValor takes only "*" or empty, which clear the filter.
    QVariant Valor() const { return valor_; }
    void setValor(const QVariant& v);
    int AlineacionColumna() const { return alineacionColumna_; }
    void setAlineacionColumna(int v);
    unsigned char FormatoColumna() const { return formatoColumna_; }
    void setFormatoColumna(unsigned char v);
    unsigned char ValidaLista() const { return validaLista_; }
    void setValidaLista(unsigned char v);
    unsigned char OcultarColumna() const { return ocultarColumna_; }
    void setOcultarColumna(unsigned char v);
    unsigned char AparienciaTexto() const { return aparienciaTexto_; }
    void setAparienciaTexto(unsigned char v);
    QString RowSource() const { return rowSource_; }
    void setRowSource(const QString& v);
    QString CampoRelación() const { return campoRelación_; }
    void setCampoRelación(const QString& v);
    QString ListFields() const { return listFields_; }
    void setListFields(const QString& v);
    QString CampoAux() const { return campoAux_; }
    void setCampoAux(const QString& v);
    unsigned char LockColuma() const { return lockColuma_; }
    void setLockColuma(unsigned char v);
    short Caracteres_Buscar() const { return caracteresBuscar_; }
    void setCaracteres_Buscar(short v);
    unsigned char PasarFila() const { return pasarFila_; }
    void setPasarFila(unsigned char v);
    unsigned char OcultarSeparador() const { return ocultarSeparador_; }
    void setOcultarSeparador(unsigned char v);
    QString CamposConsultas() const { return camposConsultas_; }
    void setCamposConsultas(const QString& v);
    unsigned char FunciónSubTotal() const { return funciónSubTotal_; }
    void setFunciónSubTotal(unsigned char v);
    QString FiltroCombo() const { return filtroCombo_; }
    void setFiltroCombo(const QString& v);
    unsigned char LockEdición() const { return lockEdición_; }
    void setLockEdición(unsigned char v);
    QVariant OperadorFiltro() const { return operadorFiltro_; }
    void setOperadorFiltro(const QVariant& v) { operadorFiltro_ = v; }
    QString FiltroInforme() const { return filtroInforme_; }
    void setFiltroInforme(const QString& v) { filtroInforme_ = v; }

    // --- Methods ---
    void LimpiarFiltro();
    void OcultarImagen();
    QVariant SeparadorOcultar();
    QVariant RestablecerControl();
    QVariant ActualizarPropiedades(short idPropiedad, const QString& valorPropiedad);
    QVariant LlenarCombos(const QString& tabla, const QString& nombreCampo);

    // The filter in parts, for the grid's query.
    const FiltroColumna& Filtro() const { return filtro_; }
    // The sort the last double click asked for: the field and whether descending.
    QString CampoOrden() const { return CampoTexto(); }
    bool OrdenDescendente() const { return sentidoOrden_ == 1; }

    // --- Persistence ---
    void LeerPropiedades(const lustrin::ConjuntoPropiedades& p);
    void EscribirPropiedades(lustrin::ConjuntoPropiedades& p) const;
    // Reads the theme: fonts and colours of section "TemasPrograma". Loading
    // saved properties ends with it; cells built in code call it once set up.
    void AplicarTema();

    // --- User actions (the mouse handlers call them; hosts and tests may too) ---
    // The click on the filter glyph: opens the pop-up of the appearance.
    void AbrirFiltro();
    // The click on the embedded check box.
    void AplicarCheck();
    // A double click on the surface (sobreMarca: on the sort mark itself).
    void AlternarOrden(bool sobreMarca = false);
    // Hover on, and one tick of the hover watch.
    void ActivarResalte();
    void TickResalte();
    // Whether the pointer (screen pixels) lies outside the cell.
    bool CursorFuera(const QPoint& punto) const;

    // --- Drawing state, for hosts and tests ---
    struct Trazo {
        QString texto;
        QPoint posición;
        QColor color;
    };
    int EstadoDibujo() const { return estadoDibujo_; }
    // What the last drawing of the title wrote, line by line.
    const std::vector<Trazo>& ÚltimoDibujo() const;
    QColor ColorTitulo() const { return colorTitulo_; }
    QColor ColorLink() const { return colorLink_; }
    QLabel* ImagenFiltro() const { return imgTítulo_; }
    QLabel* MarcaOrden() const { return lblOrdenar_; }
    QWidget* Separador() const { return mov_; }
    telarin::CheckBox* Casilla() const { return chk_; }
    bool ResalteActivo() const { return timer1_.isActive(); }
    const QString& TablaFiltro() const { return tablaFiltro_; }

    // The text of the field name, "0" while unset.
    QString CampoTexto() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    // Events of the cell's parts; an error of what they start is shown, not
    // thrown into the event loop.
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    bool FiltrarEventos(QObject* objeto, QEvent* evento);
    void DibujarTítulo(int estado);
    void AplicarDiseño();
    // The height of the appearance: 270 twips for the list box, 400 for the others.
    void AjustarAlto();
    void AplicarLlenado();
    bool CampoSinFijar() const;
    void FijarFiltro(const FiltroColumna& f);
    void QuitarFiltro();
    FiltroColumna FiltroSegúnElección() const;
    void Marcar(const char* nombre) { emit PropiedadCambiada(QString::fromUtf8(nombre)); }
    void PintarImagenFiltro(const QColor& color);
    void PintarLínea(const QColor& color);
    void EventoRatón(bool bajando, QMouseEvent* e);

    // Properties.
    int llenadoDatos_ = AutoLlenado;
    int appearance_ = Título;
    QString caption_;
    QVariant campo_;
    QVariant valorCampo_ = QStringLiteral("*");
    QVariant valor_;
    int alineacionColumna_ = 0;
    unsigned char formatoColumna_ = 0, validaLista_ = 0, ocultarColumna_ = 0, aparienciaTexto_ = 0;
    QString rowSource_, campoRelación_, listFields_, campoAux_, camposConsultas_, filtroCombo_;
    unsigned char lockColuma_ = 0, pasarFila_ = 0, ocultarSeparador_ = 0, funciónSubTotal_ = 0, lockEdición_ = 0;
    short caracteresBuscar_ = 4;
    QVariant operadorFiltro_;
    QString filtroInforme_;

    // State.
    FiltroColumna filtro_;
    int estadoDibujo_ = 0;
    int sentidoOrden_ = 0;
    QString tablaFiltro_;
    QColor colorTitulo_, colorLink_, colorTexto_;
    QColor colorLínea_ = Qt::white;
    bool arrastrando_ = false;
    int anchoInicial_ = 0;
    bool separadorOculto_ = false;
    bool filtroAbierto_ = false;
    bool marcoVisible_ = false;
    bool dobleClic_ = false;
    // The title is drawn when it is painted or read, once for all the
    // settings made since the last drawing.
    mutable std::vector<Trazo> trazos_;
    mutable QImage superficie_;
    mutable bool porDibujar_ = false;
    void Dibujar() const;

    // Inner parts.
    QWidget* mov_ = nullptr;
    QWidget* linea_ = nullptr;  // the separator mark inside the strip
    telarin::CheckBox* chk_ = nullptr;
    QLabel* lblOrdenar_ = nullptr;
    QLabel* imgTítulo_ = nullptr;
    QTimer timer1_;
};

}  // namespace telarin
