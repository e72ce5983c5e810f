#pragma once
// PDF file writer: a host sets options, names the output file, begins the
// document, draws text, cells, lines, shapes, links and JPEG pictures page by
// page, and ends the document. The file is PDF 1.3 with the fourteen standard
// fonts referenced (not embedded) in WinAnsiEncoding; widths come from AFM
// metric files.
//
// Positions, lengths and margins are in the user unit (points, millimetres,
// centimetres or inches), y measured down from the top of the page; every
// computation keeps that one unit and turns it into points only when it is
// written. The document is built in memory and written at PDFEndDoc through
// a temporary file that replaces the target only when complete.
#include "telarin/pdf/lector_jpeg.h"
#include "telarin/pdf/metricas_pdf.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QPointF>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace telarin {

class zqvPDF {
public:
    // A colour: three numbers (red, green, blue, 0 to 255), a number
    // (red + 256 × green + 65536 × blue) or "#RRGGBB".
    using Color = std::variant<std::array<double, 3>, qint64, QString>;
    static constexpr int kUnidadPunto = 0, kUnidadMm = 1, kUnidadCm = 2, kUnidadPulgada = 3;

    zqvPDF();
    ~zqvPDF();
    zqvPDF(const zqvPDF&) = delete;
    zqvPDF& operator=(const zqvPDF&) = delete;

    void PDFInit();

    // Settings.
    void PDFPathConfiguration(const QString& carpeta);  // metric folder; loaded at once
    void PDFSetViewerPreferences(int preferencias);
    void PDFWatermark(const QString& texto);
    void PDFSetZoomMode(int modo);
    int PDFGetZoomMode() const { return zoom_.value_or(0); }
    void PDFUseThumbs(bool v) { miniaturas_ = v; }
    void PDFUseOutlines(bool v) { marcadores_ = v; }
    void PDFSetLayoutMode(int modo);
    int PDFGetLayoutMode() const { return diseño_.value_or(0); }
    void PDFSetUnit(int unidad);
    QString PDFGetUnit() const;
    double ScaleFactor() const { return k_; }
    void PDFOrientation(int orientación);
    void PDFFormatPage(int formato);
    void PDFFormatPage(double ancho, double alto);  // points
    // The page being drawn; after PDFEndDoc, the pages written.
    int PDFPageNumber() const { return páginas_.empty() ? 0 : int(páginas_.size()); }
    int PDFNbPage() const { return páginas_.empty() ? -1 : int(páginas_.size()); }
    void PDFProducer(const QString& v) { productor_ = v; }
    void PDFSubject(const QString& v) { asunto_ = v; }
    void PDFKeywords(const QString& v) { claves_ = v; }
    void PDFCreator(const QString& v) { creador_ = v; }
    void PDFAuthor(const QString& v) { autor_ = v; }
    void PDFTitle(const QString& v) { título_ = v; }
    void PDFFileName(const QString& nombre) { archivo_ = nombre; }
    QString PDFGetFileName() const { return archivo_; }
    void PDFConfirm(bool v) { confirmar_ = v; }
    void PDFView(bool v) { ver_ = v; }
    // Page contents compressed with Flate (on by default); off, they stay
    // readable text in the file.
    void PDFCompress(bool v) { comprimir_ = v; }
    void PDFPageHeight(double puntos) { formato_.alto = puntos; }
    double PDFGetPageHeight() const { return formato_.alto; }
    void PDFPageWidth(double puntos) { formato_.ancho = puntos; }
    double PDFGetPageWidth() const { return formato_.ancho; }
    QChar PDFGetOrientation() const { return formato_.orientación; }
    void PDFSetLeftMargin(double v) { margenIzq_ = Entero(v); }
    double PDFGetLeftMargin() const { return margenIzq_; }
    void PDFSetRightMargin(double v) { margenDer_ = Entero(v); }
    double PDFGetRightMargin() const { return margenDer_; }
    void PDFSetTopMargin(double v) { margenSup_ = Entero(v); }
    double PDFGetTopMargin() const { return margenSup_; }
    void PDFSetBottomMargin(double v) { margenInf_ = Entero(v); }
    double PDFGetBottomMargin() const { return margenInf_; }
    void PDFSetCellMargin(double puntos) { margenCelda_ = Entero(puntos); }
    double PDFGetCellMargin() const { return margenCelda_; }
    // left, top, right, bottom; a negative right or bottom takes left or top.
    // Answers the four margins as stored.
    struct Márgenes {
        double izquierdo, superior, derecho, inferior;
    };
    Márgenes PDFSetMargins(double izq, double sup, double der = -1, double inf = -1);
    // The current position, to the nearest whole user unit.
    int PDFGetX() const { return Entero(x_); }
    int PDFGetY() const { return Entero(y_); }

    // Graphics.
    void PDFSetLineStyle(int estilo);
    // Until a width is set, lines are 0.2 mm thick whatever the unit.
    void PDFSetLineWidth(double ancho) { grosor_ = ancho; }
    double PDFGetLineWidth() const { return grosor_.value_or(kGrosorPredeterminadoPt / k_); }
    void PDFSetDrawMode(int modo);
    bool PDFSetTextColor(const Color& c);
    bool PDFSetLineColor(const Color& c);
    bool PDFSetDrawColor(const Color& c);
    QString PDFGetTextColor() const { return colorTexto_; }
    QString PDFGetLineColor() const { return colorLínea_; }
    QString PDFGetDrawColor() const { return colorRelleno_; }
    void PDFDrawLine(double x1, double y1, double x2, double y2);
    void PDFDrawLineHor(double x, double y, double w);
    void PDFDrawLineVer(double x, double y, double h);
    void PDFDrawRectangle(double x, double y, double w, double h, const QString& enlace = {});
    // A height of 0 draws a circle; answers the height drawn.
    double PDFDrawEllipse(double x, double y, double w, double h = 0, const QString& enlace = {});
    void PDFDrawPolygon(const std::vector<double>& puntos);

    // Text.
    void PDFSetFont(int fuente, int tamaño, int estilo = 0);
    QString PDFGetFontName() const { return fuenteActual_; }
    int PDFGetFontSize() const { return tamaño_; }
    void PDFSetAlignement(int alineación);
    QString PDFGetAlignement() const;
    void PDFSetBorder(int borde);
    QString PDFGetBorder() const { return borde_; }
    void PDFSetFill(bool v) { relleno_ = v; }
    void PDFSetRotation(double grados) { rotación_ = grados; }
    double PDFTextHeight() const { return tamaño_ / k_; }  // font size in user units
    // Text with its baseline at (x, y); 0 takes the current position. Unrotated
    // text measures x from the left margin, rotated text from the page edge.
    // Answers the (x, y) used.
    QPointF PDFTextOut(const QString& texto, double x = 0, double y = 0);
    // A box w wide whose text is broken into lines h high.
    void PDFCell(const QString& texto, double x, double y, double w, double h);

    // Links and pictures.
    // Underlined text that opens `enlace` (the text itself when empty);
    // answers the target recorded.
    QString PDFLink(double x, double y, const QString& texto, const QString& enlace = {});
    // A JPEG picture with its top-left corner at (x, y); a size of 0 comes from
    // the picture. Answers the size placed, nothing after a message.
    std::optional<QSizeF> PDFImage(const QString& archivo, double x, double y, double w = 0, double h = 0,
                                   const QString& enlace = {});
    double PDFImageWidth(const QString& archivo);
    double PDFImageHeight(const QString& archivo);

    // Document.
    bool PDFBeginDoc();
    void PDFEndPage();
    void PDFNewPage();
    bool PDFEndDoc();
    void PDFSetBookmark(const QString& título, int nivel, double y = -1);

    // Metrics. The fonts are the metric files of the folder: the standard
    // fonts by their own or their metric-compatible file name, any other by
    // its file name less ".afm". A font without metrics measures 0 with a
    // message, once per font.
    double PDFGetStringWidth(const QString& texto, const QString& fuente = {}, int tamaño = -1) const;
    bool PDFLoadAfm(const QString& carpeta);
    QString MetricFolder() const { return carpetaMétricas_; }

    // What went wrong last (empty after success), and the warnings of the
    // last document (characters outside Windows-1252).
    QString UltimoError() const { return error_; }
    QStringList Avisos() const;
    int CaracteresSustituidos() const { return sustituidos_; }

    // Number written with `decimales` decimals, "." as decimal sign, no
    // grouping, whatever the locale; ties of the exact binary value to even.
    static QByteArray FormatDecimal(double v, int decimales);
    // Creation-date text "D:YYYYMMDDHHmmSS+HH'mm'" of a local time.
    static QByteArray FechaPdf(const QDateTime& cuando);

private:
    struct Formato {
        double ancho = 595.28, alto = 841.89;
        QChar orientación = QLatin1Char('p');
    };
    struct Enlace {
        double x1, y1, x2, y2;  // points
        QString destino;
    };
    struct Página {
        Formato formato;
        QByteArray contenido;
        std::vector<Enlace> enlaces;
        bool comprimida = false;
    };
    struct Marcador {
        QString título;
        int nivel;
        double y;  // points from the bottom
        int página;
    };

    static int Entero(double v);
    static constexpr double kGrosorPredeterminadoPt = 0.2 * 72.0 / 25.4;
    double GrosorPuntos() const { return grosor_ ? *grosor_ * k_ : kGrosorPredeterminadoPt; }
    bool LeerImagen(const QString& archivo, pdf::ImagenJpeg& im);
    void Error(const QString& asunto, const QString& texto) const;
    bool FijarColor(const QString& asunto, const Color& c, const char* sufijo, QString& destino);
    void Línea(const QByteArray& l);
    QByteArray X(double v) const { return FormatDecimal(v * k_, 2); }
    QByteArray Y(double v) const { return FormatDecimal(formato_.alto - v * k_, 2); }
    QByteArray N(double puntos) const { return FormatDecimal(puntos, 2); }
    QByteArray ColoresDeModo() const;
    QByteArray Operador(bool rectángulo) const;
    QByteArray Texto(const QString& texto);  // encoded and escaped
    int NúmeroFuente() const;
    const pdf::MetricasFuente* Métricas(const QString& fuente) const;
    double AnchoPuntos(const QByteArray& codificado, const pdf::MetricasFuente* m, int tamaño) const;
    void EnlaceRect(double x, double y, double w, double h, const QString& destino);
    void LíneaCelda(const QString& texto, double x, double y, double w, double h, const QString& borde, bool última);
    void AbrirPágina();
    void Compactar(Página& p) const;
    void CerrarPágina();
    void MarcaDeAgua();
    bool Escribir(const QByteArray& archivo);
    void MostrarArchivo();

    // Settings.
    double k_ = 72.0 / 2.54;
    Formato formato_;  // the entry in use
    int margenIzq_ = 1, margenSup_ = 1, margenDer_ = 1, margenInf_ = 1, margenCelda_ = 3;
    double x_ = 1, y_ = 1;
    QString carpetaMétricas_;
    std::array<std::shared_ptr<const pdf::MetricasFuente>, 14> métricas_{};
    QHash<QString, std::shared_ptr<const pdf::MetricasFuente>> otrasMétricas_;  // the folder's other fonts
    mutable QSet<QString> sinMétricasAvisadas_;
    QString productor_, autor_, creador_, claves_, asunto_, título_, archivo_;
    std::optional<int> zoom_, diseño_, preferencias_;
    bool miniaturas_ = false, marcadores_ = false, confirmar_ = false, ver_ = false, comprimir_ = true;
    QString marcaAgua_;
    bool conMarcaAgua_ = false;

    // Graphics state.
    std::optional<double> grosor_;
    QString estiloLínea_, modo_;
    QString colorLínea_ = QStringLiteral("0 G"), colorRelleno_ = QStringLiteral("0 g"),
            colorTexto_ = QStringLiteral("0 g");

    // Text state.
    QString fuenteActual_;
    int tamaño_ = 0;
    bool cursiva_ = false, negrita_ = false, subrayar_ = false;
    QString alineación_, borde_;
    bool relleno_ = false;
    double rotación_ = 0;

    // Document.
    bool abierto_ = false, siguientePreparada_ = false;
    std::vector<Página> páginas_;
    std::vector<pdf::ImagenJpeg> imágenes_;
    std::vector<Marcador> marcadoresLista_;
    std::array<bool, 14> fuentesUsadas_{};
    QDateTime creación_;
    int sustituidos_ = 0;
    mutable QString error_;
};

}  // namespace telarin
