#include "telarin/pdf/zqvpdf.h"

#include "plataforma/dialogos.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QTimeZone>
#include <QUrl>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <mutex>

namespace telarin {

using pdf::MetricasFuente;

namespace {

const QString kProducto = QStringLiteral("zqvPDF 1.0");

// k of each unit code: points, millimetres, centimetres, inches.
constexpr double kFactores[4] = {1.0, 72.0 / 25.4, 72.0 / 2.54, 72.0};

QByteArray Num(qint64 v) { return QByteArray::number(v); }

// A text string of the file: UTF-16 with its byte-order mark, as hex, so that
// any character (accents included) reaches the document information and the
// bookmarks unchanged and nothing in it needs escaping.
QByteArray TextoUnicode(const QString& s) {
    QByteArray b = "<FEFF";
    for (QChar c : s) b += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return b + '>';
}

QByteArray Escapar(const QByteArray& b) {
    QByteArray r;
    r.reserve(b.size() + 8);
    for (char c : b) {
        if (c == '\\' || c == '(' || c == ')') r += '\\';
        if (c == '\r') r += "\\r";
        else if (c == '\n') r += "\\n";
        else r += c;
    }
    return r;
}

// Shortest plain text of a size in points (612, 595.28).
QByteArray Corto(double v) {
    QByteArray b = zqvPDF::FormatDecimal(v, 4);
    while (b.endsWith('0')) b.chop(1);
    if (b.endsWith('.')) b.chop(1);
    return b;
}

}  // namespace

zqvPDF::zqvPDF() { PDFInit(); }
zqvPDF::~zqvPDF() = default;

int zqvPDF::Entero(double v) { return int(std::nearbyint(v)); }

void zqvPDF::Error(const QString& asunto, const QString& texto) const {
    error_ = texto;
    plataforma::MsgBox(texto, plataforma::SóloAceptar + plataforma::Crítico, asunto + QStringLiteral(" - ") + kProducto);
}

QByteArray zqvPDF::FormatDecimal(double v, int decimales) {
    if (!std::isfinite(v)) v = 0;
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimales);
    QByteArray b(buf, int(r.ptr - buf));
    // "-0.00" is zero.
    if (b.startsWith('-') && b.count('0') == b.size() - 1 - (decimales > 0 ? 1 : 0)) b.remove(0, 1);
    return b;
}

QByteArray zqvPDF::FechaPdf(const QDateTime& cuando) {
    const QDateTime local = cuando.toLocalTime();
    const int desfase = local.offsetFromUtc() / 60;  // minutes east of UTC
    QByteArray f = "D:" + local.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1();
    if (desfase == 0) return f + 'Z';
    const int a = std::abs(desfase);
    f += desfase > 0 ? '+' : '-';
    f += QByteArray::number(a / 60).rightJustified(2, '0') + '\'' + QByteArray::number(a % 60).rightJustified(2, '0') + '\'';
    return f;
}

void zqvPDF::PDFInit() {
    k_ = kFactores[kUnidadCm];
    formato_ = Formato{};
    margenIzq_ = margenSup_ = margenDer_ = margenInf_ = 1;
    margenCelda_ = 3;
    x_ = margenIzq_;
    y_ = margenSup_;
    if (carpetaMétricas_.isEmpty()) {
        const QString predeterminada = pdf::CarpetaMetricasPredeterminada();
        if (!pdf::BuscarAfm(predeterminada, QStringLiteral("Helvetica")).isEmpty()) PDFLoadAfm(predeterminada);
    } else {
        PDFLoadAfm(carpetaMétricas_);
    }
    productor_.clear();
    autor_.clear();
    creador_.clear();
    claves_.clear();
    asunto_.clear();
    grosor_.reset();
    colorLínea_ = QStringLiteral("0 G");
    colorRelleno_ = colorTexto_ = QStringLiteral("0 g");
    páginas_.clear();
    imágenes_.clear();
    marcadoresLista_.clear();
    abierto_ = siguientePreparada_ = false;
}

void zqvPDF::PDFPathConfiguration(const QString& carpeta) { PDFLoadAfm(carpeta); }

void zqvPDF::PDFSetViewerPreferences(int p) { preferencias_ = p; }

void zqvPDF::PDFWatermark(const QString& texto) {
    marcaAgua_ = texto;
    conMarcaAgua_ = true;
}

void zqvPDF::PDFSetZoomMode(int modo) { zoom_ = modo; }

void zqvPDF::PDFSetLayoutMode(int modo) {
    if (modo < 0 || modo > 3) {
        Error(QStringLiteral("Layout Mode"), QStringLiteral("Layout incorrect : %1.\r\nLayout will be set to simple single page.").arg(modo));
        modo = 0;
    }
    diseño_ = modo;
}

void zqvPDF::PDFSetUnit(int unidad) {
    if (unidad < 0 || unidad > 3) {
        Error(QStringLiteral("Error in measurement unit"), QStringLiteral("Incorrect Unit of Measure : %1.\r\nUsing centimeter ").arg(unidad));
        unidad = kUnidadCm;
    }
    k_ = kFactores[unidad];
}

QString zqvPDF::PDFGetUnit() const {
    static const char* const nombres[4] = {"pt", "mm", "cm", "in"};
    for (int i = 0; i < 4; ++i)
        if (k_ == kFactores[i]) return QString::fromLatin1(nombres[i]);
    return {};
}

void zqvPDF::PDFOrientation(int o) {
    if (o != 0 && o != 1) {
        Error(QStringLiteral("Error in orientation"), QStringLiteral("Orientation set incorrectly: %1.\r\nOrientation set to portrait.").arg(o));
        o = 1;
    }
    // The sizes follow the letter: asking twice for landscape stays landscape.
    // Both become whole points (A4 is 595 x 842).
    const double corto = Entero(std::min(formato_.ancho, formato_.alto)), largo = Entero(std::max(formato_.ancho, formato_.alto));
    if (o == 0) {
        formato_.ancho = largo;
        formato_.alto = corto;
        formato_.orientación = QLatin1Char('l');
    } else {
        formato_.ancho = corto;
        formato_.alto = largo;
        formato_.orientación = QLatin1Char('p');
    }
}

void zqvPDF::PDFFormatPage(int f) {
    static constexpr double tamaños[5][2] = {{595.28, 841.89}, {841.89, 1190.55}, {420.94, 595.28}, {612, 792}, {612, 1008}};
    if (f < 0 || f > 4) {
        Error(QStringLiteral("Format Page"), QStringLiteral("Format page set incorrectly : %1.\r\nFormat page set to A4.").arg(f));
        f = 0;
    }
    formato_.ancho = tamaños[f][0];
    formato_.alto = tamaños[f][1];
    // The letter keeps its meaning: a landscape page stays landscape.
    if (formato_.orientación == QLatin1Char('l')) std::swap(formato_.ancho, formato_.alto);
}

void zqvPDF::PDFFormatPage(double ancho, double alto) {
    if (!(ancho > 0) || !(alto > 0) || ancho > 14400 || alto > 14400) {
        Error(QStringLiteral("Format Page"), QStringLiteral("Format page set incorrectly : %1 x %2.\r\nFormat page set to A4.").arg(ancho).arg(alto));
        PDFFormatPage(0);
        return;
    }
    formato_.ancho = ancho;
    formato_.alto = alto;
}

zqvPDF::Márgenes zqvPDF::PDFSetMargins(double izq, double sup, double der, double inf) {
    margenIzq_ = Entero(izq);
    margenSup_ = Entero(sup);
    margenDer_ = der < 0 ? margenIzq_ : Entero(der);
    margenInf_ = inf < 0 ? margenSup_ : Entero(inf);
    return {double(margenIzq_), double(margenSup_), double(margenDer_), double(margenInf_)};
}

QStringList zqvPDF::Avisos() const {
    QStringList a;
    if (sustituidos_)
        a << QStringLiteral("%1 caracteres fuera de Windows-1252 se escribieron como \"?\".").arg(sustituidos_);
    return a;
}

// ---- Graphics ---------------------------------------------------------------

void zqvPDF::Línea(const QByteArray& l) {
    if (páginas_.empty() || !abierto_) return;  // nothing is drawn outside a document
    QByteArray& c = páginas_.back().contenido;
    c += l;
    c += '\n';
}

void zqvPDF::PDFSetLineStyle(int estilo) {
    auto a = [&](double n) { return Entero(qint64(std::floor(k_ * n))); };
    switch (estilo) {
    case 0: estiloLínea_ = QStringLiteral("[] 0 d"); break;
    case 1: estiloLínea_ = QStringLiteral("[%1 %2 ] 0 d").arg(a(16)).arg(a(8)); break;
    case 2: estiloLínea_ = QStringLiteral("[%1 %2 %3 %4 ] 0 d").arg(a(8)).arg(a(7)).arg(a(2)).arg(a(7)); break;
    case 3:
        estiloLínea_ = QStringLiteral("[%1 %2 %3 %4 %5 %6 ] 0 d").arg(a(8)).arg(a(4)).arg(a(2)).arg(a(4)).arg(a(2)).arg(a(4));
        break;
    default:
        Error(QStringLiteral("Line Style"), QStringLiteral("Line style set incorrectly : %1.\r\nLine style set to solid.").arg(estilo));
        estiloLínea_ = QStringLiteral("[] 0 d");
    }
}

void zqvPDF::PDFSetDrawMode(int modo) {
    switch (modo) {
    case 0: modo_.clear(); break;
    case 1: modo_ = QStringLiteral("D"); break;
    case 2: modo_ = QStringLiteral("DB"); break;
    default:
        Error(QStringLiteral("Object Rectangle"), QStringLiteral("Draw Mode set incorrectly : %1.\r\nDraw mode set to normal").arg(modo));
        modo_.clear();
    }
}

bool zqvPDF::FijarColor(const QString& asunto, const zqvPDF::Color& c, const char* sufijo, QString& destino) {
    int rgb[3] = {0, 0, 0};
    if (auto l = std::get_if<std::array<double, 3>>(&c)) {
        for (int i = 0; i < 3; ++i) {
            if (!std::isfinite((*l)[i])) return false;
            rgb[i] = std::clamp(Entero((*l)[i]), 0, 255);
        }
    } else if (auto n = std::get_if<qint64>(&c)) {
        if (*n < 0 || *n > 0xFFFFFF) {
            error_ = QStringLiteral("Color fuera de rango: %1").arg(*n);
            return false;
        }
        rgb[0] = int(*n & 0xFF);
        rgb[1] = int((*n >> 8) & 0xFF);
        rgb[2] = int((*n >> 16) & 0xFF);
    } else {
        const QString& t = std::get<QString>(c);
        if (!t.startsWith(QLatin1Char('#'))) {
            Error(asunto, QStringLiteral("Invalid color set %1.\r\nSetting color to black.").arg(t));
        } else {
            const QString hex = t.mid(1);
            bool ok = hex.size() == 6;
            const uint v = hex.toUInt(&ok, 16) ;
            if (!ok || hex.size() != 6) {
                error_ = QStringLiteral("Color no válido: %1").arg(t);
                return false;
            }
            rgb[0] = int(v >> 16) & 0xFF;
            rgb[1] = int(v >> 8) & 0xFF;
            rgb[2] = int(v) & 0xFF;
        }
    }
    destino = QString::fromLatin1(FormatDecimal(rgb[0] / 255.0, 3) + ' ' + FormatDecimal(rgb[1] / 255.0, 3) + ' ' +
                                  FormatDecimal(rgb[2] / 255.0, 3) + sufijo);
    return true;
}

bool zqvPDF::PDFSetTextColor(const zqvPDF::Color& c) { return FijarColor(QStringLiteral("Text Color"), c, " rg", colorTexto_); }
bool zqvPDF::PDFSetLineColor(const zqvPDF::Color& c) { return FijarColor(QStringLiteral("Line Color"), c, " RG", colorLínea_); }
bool zqvPDF::PDFSetDrawColor(const zqvPDF::Color& c) { return FijarColor(QStringLiteral("Draw Color"), c, " rg", colorRelleno_); }

QByteArray zqvPDF::ColoresDeModo() const {
    if (modo_ == QLatin1String("D")) return colorRelleno_.toLatin1();
    if (modo_ == QLatin1String("DB")) return colorRelleno_.toLatin1() + '\n' + colorLínea_.toLatin1();
    return colorLínea_.toLatin1();
}

QByteArray zqvPDF::Operador(bool rectángulo) const {
    if (modo_ == QLatin1String("D")) return rectángulo ? "f" : "h f";
    if (modo_ == QLatin1String("DB")) return "B";
    return "s";
}

void zqvPDF::PDFDrawLine(double x1, double y1, double x2, double y2) {
    if (!estiloLínea_.isEmpty()) Línea(estiloLínea_.toLatin1());
    Línea(X(x1) + ' ' + Y(y1) + " m " + X(x2) + ' ' + Y(y2) + " l");
    Línea(colorLínea_.toLatin1());
    Línea(N(GrosorPuntos()) + " w S");
    x_ = std::max(x1, x2);
    y_ = std::max(y1, y2);
}

void zqvPDF::PDFDrawLineHor(double x, double y, double w) {
    PDFDrawLine(x, y, x + w, y);
    x_ = x + w;
    y_ = y;
}

void zqvPDF::PDFDrawLineVer(double x, double y, double h) {
    PDFDrawLine(x, y, x, y + h);
    x_ = x;
    y_ = y + h;
}

void zqvPDF::PDFDrawRectangle(double x, double y, double w, double h, const QString& enlace) {
    Línea(ColoresDeModo());
    if (!estiloLínea_.isEmpty()) Línea(estiloLínea_.toLatin1());
    Línea(N(GrosorPuntos()) + " w " + X(x) + ' ' + Y(y) + ' ' + N(w * k_) + ' ' + N(-h * k_) + " re " + Operador(true));
    if (!enlace.isEmpty()) EnlaceRect(x, y, w, h, enlace);
    x_ = x;
    y_ = y + h;
}

double zqvPDF::PDFDrawEllipse(double x, double y, double w, double h, const QString& enlace) {
    if (h == 0) h = w;
    const double xc = x + w / 2, yc = y + h / 2, a = w / 2 * 0.55, b = h / 2 * 0.55;
    Línea(ColoresDeModo());
    if (!estiloLínea_.isEmpty()) Línea(estiloLínea_.toLatin1());
    auto curva = [&](double x1, double y1, double x2, double y2, double x3, double y3) {
        Línea(X(x1) + ' ' + Y(y1) + ' ' + X(x2) + ' ' + Y(y2) + ' ' + X(x3) + ' ' + Y(y3) + " c");
    };
    Línea(X(x) + ' ' + Y(yc) + " m");
    curva(x, yc - b, xc - a, y, xc, y);
    curva(xc + a, y, x + w, yc - b, x + w, yc);
    curva(x + w, yc + b, xc + a, y + h, xc, y + h);
    curva(xc - a, y + h, x, yc + b, x, yc);
    Línea(N(GrosorPuntos()) + " w " + Operador(false));
    if (!enlace.isEmpty()) EnlaceRect(x, y, w, h, enlace);
    x_ = x;
    y_ = yc;
    return h;
}

void zqvPDF::PDFDrawPolygon(const std::vector<double>& p) {
    // Read in pairs; an unpaired last value is left out.
    const size_t pares = p.size() / 2;
    if (pares == 0) return;
    Línea(ColoresDeModo());
    if (!estiloLínea_.isEmpty()) Línea(estiloLínea_.toLatin1());
    Línea(X(p[0]) + ' ' + Y(p[1]) + " m");
    for (size_t i = 1; i < pares; ++i) Línea(X(p[2 * i]) + ' ' + Y(p[2 * i + 1]) + " l");
    Línea(X(p[0]) + ' ' + Y(p[1]) + " l");
    Línea(N(GrosorPuntos()) + " w " + Operador(false));
}

// ---- Text ---------------------------------------------------------------------

void zqvPDF::PDFSetFont(int fuente, int tamaño, int estilo) {
    static const char* const familias[5] = {"Helvetica", "Courier", "Times", "Symbol", "ZapfDingbats"};
    cursiva_ = negrita_ = false;
    QString nombre;
    if (fuente < 0 || fuente > 4) {
        Error(QStringLiteral("Font name"), QStringLiteral("Font name set incorrectly : %1.\r\nFont set to Times New Roman.").arg(fuente));
        nombre = QStringLiteral("Times-Roman");
    } else {
        const QString dígitos = QString::number(std::abs(estilo));
        cursiva_ = dígitos.contains(QLatin1Char('1'));
        negrita_ = dígitos.contains(QLatin1Char('2'));
        if (dígitos.contains(QLatin1Char('3'))) subrayar_ = true;
        const QString familia = QString::fromLatin1(familias[fuente]);
        const bool times = fuente == 2;
        if (fuente >= 3) nombre = familia;  // the symbol fonts have no styles
        else if (cursiva_ && negrita_) nombre = familia + (times ? QStringLiteral("-BoldItalic") : QStringLiteral("-BoldOblique"));
        else if (cursiva_) nombre = familia + (times ? QStringLiteral("-Italic") : QStringLiteral("-Oblique"));
        else if (negrita_) nombre = familia + QStringLiteral("-Bold");
        else nombre = times ? QStringLiteral("Times-Roman") : familia;
    }
    fuenteActual_ = nombre;
    tamaño_ = std::max(0, tamaño);
}

void zqvPDF::PDFSetAlignement(int a) {
    switch (a) {
    case 0: alineación_ = QStringLiteral("C"); break;
    case 1: alineación_ = QStringLiteral("L"); break;
    case 2: alineación_ = QStringLiteral("R"); break;
    case 3: alineación_ = QStringLiteral("FJ"); break;
    default:
        Error(QStringLiteral("Alignment"), QStringLiteral("Invalid alignment set. : %1.\r\nUsing left alignment.").arg(a));
        alineación_ = QStringLiteral("L");
    }
}

QString zqvPDF::PDFGetAlignement() const {
    if (alineación_ == QLatin1String("C")) return QStringLiteral("Center");
    if (alineación_ == QLatin1String("R")) return QStringLiteral("Right");
    return QStringLiteral("Left");
}

void zqvPDF::PDFSetBorder(int b) {
    switch (b) {
    case 0: borde_ = QStringLiteral("0"); return;
    case 1: borde_ = QStringLiteral("1"); return;
    case 2: borde_ = QStringLiteral("T"); return;
    case 3: borde_ = QStringLiteral("B"); return;
    case 4: borde_ = QStringLiteral("L"); return;
    case 5: borde_ = QStringLiteral("R"); return;
    default: break;
    }
    const QString d = QString::number(b);
    borde_.clear();
    if (d.contains(QLatin1Char('4'))) borde_ += QLatin1Char('L');
    if (d.contains(QLatin1Char('5'))) borde_ += QLatin1Char('R');
    if (d.contains(QLatin1Char('2'))) borde_ += QLatin1Char('T');
    if (d.contains(QLatin1Char('3'))) borde_ += QLatin1Char('B');
}

const MetricasFuente* zqvPDF::Métricas(const QString& fuente) const {
    const QString& nombre = fuente.isEmpty() ? fuenteActual_ : fuente;
    const int i = pdf::FuentesEstandar().indexOf(nombre);
    if (i >= 0) return métricas_[size_t(i)].get();
    const auto otra = otrasMétricas_.constFind(nombre);
    return otra == otrasMétricas_.cend() ? nullptr : otra->get();
}

int zqvPDF::NúmeroFuente() const {
    const int i = pdf::FuentesEstandar().indexOf(fuenteActual_);
    return i < 0 ? 1 : i + 1;
}

QByteArray zqvPDF::Texto(const QString& texto) {
    const MetricasFuente* m = Métricas({});
    if (m && m->codificaciónPropia) {
        QByteArray b;
        for (QChar c : texto) b += c.unicode() < 256 ? char(c.unicode()) : '?';
        return Escapar(b);
    }
    return Escapar(pdf::CodificarCp1252(texto, &sustituidos_));
}

double zqvPDF::AnchoPuntos(const QByteArray& b, const MetricasFuente* m, int tamaño) const {
    if (!m) return 0;
    qint64 suma = 0;
    for (char c : b) suma += m->ancho[uchar(c)];
    return double(suma) * tamaño / 1000.0;
}

double zqvPDF::PDFGetStringWidth(const QString& texto, const QString& fuente, int tamaño) const {
    const MetricasFuente* m = Métricas(fuente);
    if (tamaño < 0) tamaño = tamaño_ ? tamaño_ : 10;
    if (!m) {
        // A width of 0 would break no cell and misplace right-aligned text:
        // the host hears of it, once per font.
        const QString nombre = fuente.isEmpty() ? fuenteActual_ : fuente;
        if (!sinMétricasAvisadas_.contains(nombre)) {
            sinMétricasAvisadas_.insert(nombre);
            Error(QStringLiteral("Fonts"), QStringLiteral("No font metric file for \"%1\" in %2.").arg(nombre, carpetaMétricas_));
        } else {
            error_ = QStringLiteral("No font metric file for \"%1\" in %2.").arg(nombre, carpetaMétricas_);
        }
        return 0;
    }
    QByteArray b;
    if (m->codificaciónPropia)
        for (QChar c : texto) b += c.unicode() < 256 ? char(c.unicode()) : '?';
    else
        b = pdf::CodificarCp1252(texto);
    return AnchoPuntos(b, m, tamaño);
}

QPointF zqvPDF::PDFTextOut(const QString& texto, double x, double y) {
    if (x == 0) x = x_;
    if (y == 0) y = y_;
    if (tamaño_ == 0) tamaño_ = 10;
    if (fuenteActual_.isEmpty()) fuenteActual_ = QStringLiteral("Helvetica");
    const int n = NúmeroFuente();
    fuentesUsadas_[size_t(n - 1)] = true;
    const double ancho = PDFGetStringWidth(texto);  // points
    QByteArray bloque = "q " + colorTexto_.toLatin1() + "\nBT\n";
    if (rotación_ != 0) {
        const double r = rotación_ * M_PI / 180.0;
        bloque += FormatDecimal(std::cos(r), 5) + ' ' + FormatDecimal(std::sin(r), 5) + ' ' + FormatDecimal(-std::sin(r), 5) + ' ' +
                  FormatDecimal(std::cos(r), 5) + ' ' + X(x) + ' ' + Y(y) + " Tm\n";
    } else {
        // Unrotated free text measures x from the left margin.
        bloque += X(margenIzq_ + x) + ' ' + Y(y) + " Td\n";
    }
    bloque += "/F" + QByteArray::number(n) + ' ' + N(tamaño_) + " Tf\n(" + Texto(texto) + ") Tj\nET";
    if (subrayar_) {
        const MetricasFuente* m = Métricas({});
        const double pos = (m ? m->posiciónSubrayado : -100) * tamaño_ / 1000.0;
        const double grosor = (m ? m->grosorSubrayado : 50) * tamaño_ / 1000.0;
        const double r = rotación_ * M_PI / 180.0;
        if (r != 0) bloque += "\n" + FormatDecimal(std::cos(r), 5) + ' ' + FormatDecimal(std::sin(r), 5) + ' ' + FormatDecimal(-std::sin(r), 5) + ' ' +
                              FormatDecimal(std::cos(r), 5) + ' ' + X(x) + ' ' + Y(y) + " cm\n" + N(0) + ' ' + N(pos - grosor / 2) + ' ' + N(ancho) + ' ' + N(grosor) + " re f";
        else bloque += '\n' + X(margenIzq_ + x) + ' ' + N(formato_.alto - y * k_ + pos - grosor / 2) + ' ' + N(ancho) + ' ' + N(grosor) + " re f";
    }
    bloque += "\nQ";
    Línea(bloque);
    rotación_ = 0;
    subrayar_ = false;
    // The text advances by its own width in the user unit; the next line
    // starts one font size lower.
    x_ = x + ancho / k_;
    y_ = y + tamaño_ / k_;
    return {x, y};
}

namespace {

// The cells of a report are most of its content: they are written straight
// into the page, each number and text appended in place, without the
// temporary arrays of a concatenation.

// Appends `v` as FormatDecimal writes it.
void AñadirDecimalCelda(QByteArray& b, double v, int decimales) {
    if (!std::isfinite(v)) v = 0;
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimales);
    const char* inicio = buf;
    // "-0.00" is zero.
    if (*inicio == '-' && std::all_of(buf + 1, r.ptr, [](char c) { return c == '0' || c == '.'; })) ++inicio;
    b.append(inicio, qsizetype(r.ptr - inicio));
}

// Appends a setting's text (colours: plain ASCII) as toLatin1() gives it.
void AñadirLatin1Celda(QByteArray& b, const QString& t) {
    for (QChar c : t) b.append(c.unicode() < 256 ? char(c.unicode()) : '?');
}

// Appends an encoded text escaped as Escapar() escapes it.
void AñadirEscapadoCelda(QByteArray& b, const QByteArray& texto) {
    qsizetype desde = 0;  // the first byte not appended yet
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char c = texto[i];
        if (c != '\\' && c != '(' && c != ')' && c != '\r' && c != '\n') continue;
        b.append(texto.constData() + desde, i - desde);
        b.append('\\');
        b.append(c == '\r' ? 'r' : c == '\n' ? 'n' : c);
        desde = i + 1;
    }
    b.append(texto.constData() + desde, texto.size() - desde);
}

}  // namespace

void zqvPDF::LíneaCelda(const QString& texto, double x, double y, double w, double h, const QString& borde, bool última) {
    // Outside a document nothing is drawn; the position still moves.
    QByteArray fuera;
    QByteArray& s = páginas_.empty() || !abierto_ ? fuera : páginas_.back().contenido;
    auto número = [&s](double v) { AñadirDecimalCelda(s, v, 2); };
    auto punto = [&](double a, double b, const char* op) {
        número(a);
        s.append(' ');
        número(b);
        s.append(op);
    };
    const bool uno = borde == QLatin1String("1");
    const bool lados = !uno && borde != QLatin1String("0") && !borde.isEmpty();
    s.append("q ", 2);
    número(GrosorPuntos());
    s.append(" w ", 3);
    AñadirLatin1Celda(s, colorLínea_);
    s.append(' ');
    AñadirLatin1Celda(s, colorRelleno_);
    s.append('\n');
    const double xk = x * k_, yk = formato_.alto - y * k_, x2k = (x + w) * k_, y2k = formato_.alto - (y + h) * k_;
    if (uno || relleno_) {
        const char* op = relleno_ ? (uno ? "B" : "f") : "S";
        número(xk);
        s.append(' ');
        número(yk);
        s.append(' ');
        número(w * k_);
        s.append(' ');
        número(-h * k_);
        s.append(" re ", 4);
        s.append(op);
        s.append('\n');
    }
    if (lados) {
        if (borde.contains(QLatin1Char('L'), Qt::CaseInsensitive)) { punto(xk, yk, " m "); punto(xk, y2k, " l S\n"); }
        if (borde.contains(QLatin1Char('T'), Qt::CaseInsensitive)) { punto(xk, yk, " m "); punto(x2k, yk, " l S\n"); }
        if (borde.contains(QLatin1Char('R'), Qt::CaseInsensitive)) { punto(x2k, yk, " m "); punto(x2k, y2k, " l S\n"); }
        if (borde.contains(QLatin1Char('B'), Qt::CaseInsensitive)) { punto(xk, y2k, " m "); punto(x2k, y2k, " l S\n"); }
    }
    const MetricasFuente* mf = Métricas({});
    const bool propia = mf && mf->codificaciónPropia;
    const QByteArray codificado = propia ? QByteArray() : pdf::CodificarCp1252(texto, &sustituidos_);
    const double tw = propia ? PDFGetStringWidth(texto) : AnchoPuntos(codificado, mf, tamaño_);
    const double wk = w * k_;
    double dx = margenCelda_;
    double espaciado = 0;
    if (alineación_ == QLatin1String("R")) dx = wk - margenCelda_ - tw;
    else if (alineación_ == QLatin1String("C")) dx = (wk - tw) / 2;
    else if (alineación_ == QLatin1String("FJ")) {  // every line, the last too
        (void)última;
        const int blancos = int(texto.count(QLatin1Char(' ')));
        if (blancos > 0) espaciado = (wk - 2 * margenCelda_ - tw) / blancos;
    }
    // Baseline: the line's middle, lowered by 0.3 of the font size.
    const double base = formato_.alto - (0.5 * h * k_ + y * k_ + 0.3 * tamaño_);
    if (!texto.isEmpty()) {
        AñadirLatin1Celda(s, colorTexto_);
        s.append("\nBT\n", 4);
        if (espaciado != 0) {
            AñadirDecimalCelda(s, espaciado, 3);
            s.append(" Tw\n", 4);
        }
        s.append("/F", 2);
        s.append(QByteArray::number(NúmeroFuente()));
        s.append(' ');
        número(tamaño_);
        s.append(" Tf\n", 4);
        punto(x * k_ + dx, base, " Td\n(");
        if (propia) s.append(Texto(texto));
        else AñadirEscapadoCelda(s, codificado);
        s.append(") Tj\n", 5);
        if (espaciado != 0) s.append("0 Tw\n", 5);
        s.append("ET\n", 3);
        if (subrayar_) {
            const MetricasFuente* m = Métricas({});
            const double pos = (m ? m->posiciónSubrayado : -100) * tamaño_ / 1000.0;
            const double grosor = (m ? m->grosorSubrayado : 50) * tamaño_ / 1000.0;
            const double ancho = espaciado != 0 ? wk - 2 * margenCelda_ : tw;
            punto(x * k_ + dx, base + pos - grosor / 2, " ");
            punto(ancho, grosor, " re f\n");
        }
    }
    s.append("Q\n", 2);
    x_ = x + w;
    y_ = y + h;
}

void zqvPDF::PDFCell(const QString& texto, double x, double y, double w, double h) {
    if (tamaño_ == 0) tamaño_ = 10;
    if (fuenteActual_.isEmpty()) fuenteActual_ = QStringLiteral("Helvetica");
    fuentesUsadas_[size_t(NúmeroFuente() - 1)] = true;
    const MetricasFuente* m = Métricas({});
    // The break width in points: the cell less its two inner margins.
    const double límite = w * k_ - 2 * margenCelda_;
    // Borders of the first, middle and last lines.
    const bool todos = borde_ == QLatin1String("1");
    auto tiene = [&](char lado) { return borde_.contains(QLatin1Char(lado), Qt::CaseInsensitive); };
    const bool izquierda = todos || tiene('L'), derecha = todos || tiene('R');
    const bool arriba = todos || tiene('T'), abajo = todos || tiene('B');
    // Lines: broken at blanks where the text would pass the limit, inside a
    // word that alone is wider, and at every line break.
    std::vector<std::pair<QString, bool>> líneas;  // text, ends a paragraph
    auto partir = [&](const QString& p) {
        const QByteArray bytes = pdf::CodificarCp1252(p);
        qsizetype inicio = 0;
        while (true) {
            qsizetype i = inicio, blanco = -1;
            double l = 0;
            bool cortada = false;
            for (; i < p.size(); ++i) {
                if (p.at(i) == QLatin1Char(' ')) blanco = i;
                // One byte per character unless the text holds surrogate pairs.
                l += !m ? 0 : bytes.size() == p.size() ? m->ancho[uchar(bytes[i])] * tamaño_ / 1000.0
                                                       : AnchoPuntos(pdf::CodificarCp1252(QString(p.at(i))), m, tamaño_);
                if (l > límite + 1e-9) {
                    cortada = true;
                    break;
                }
            }
            if (!cortada) {
                líneas.emplace_back(p.mid(inicio), true);
                break;
            }
            if (blanco > inicio) {
                líneas.emplace_back(p.mid(inicio, blanco - inicio), false);
                inicio = blanco + 1;
            } else {
                const qsizetype fin = std::max(i, inicio + 1);  // at least one character per line
                líneas.emplace_back(p.mid(inicio, fin - inicio), false);
                inicio = fin;
            }
            if (inicio >= p.size()) {
                líneas.back().second = true;  // the cut took the paragraph's end
                break;
            }
        }
    };
    if (texto.contains(QLatin1Char('\n'))) {
        for (const QString& p : QString(texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QLatin1Char('\n')))
            partir(p);
    } else {
        partir(texto);
    }
    double yc = y;
    for (size_t i = 0; i < líneas.size(); ++i) {
        char lados[4];
        qsizetype n = 0;
        if (izquierda) lados[n++] = 'L';
        if (derecha) lados[n++] = 'R';
        if (i == 0 && arriba) lados[n++] = 'T';
        if (i + 1 == líneas.size() && abajo) lados[n++] = 'B';
        const QString b = n == 4 ? QStringLiteral("1") : n == 0 ? QStringLiteral("0") : QString::fromLatin1(lados, n);
        LíneaCelda(líneas[i].first, x, yc, w, h, b, líneas[i].second);
        yc += h;
    }
    borde_ = QStringLiteral("0");
    subrayar_ = false;
    x_ = x + w;
    y_ = yc;
}

// ---- Links and pictures ----------------------------------------------------

void zqvPDF::EnlaceRect(double x, double y, double w, double h, const QString& destino) {
    if (páginas_.empty() || !abierto_ || destino.isEmpty()) return;
    const double x1 = x * k_, y1 = formato_.alto - (y + h) * k_, x2 = (x + w) * k_, y2 = formato_.alto - y * k_;
    páginas_.back().enlaces.push_back({std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), destino});
}

QString zqvPDF::PDFLink(double x, double y, const QString& texto, const QString& enlace) {
    if (x == 0) x = x_;
    if (y == 0) y = y_;
    subrayar_ = true;
    const int tamaño = tamaño_ ? tamaño_ : 10;
    if (fuenteActual_.isEmpty()) fuenteActual_ = QStringLiteral("Helvetica");
    const double ancho = PDFGetStringWidth(texto, {}, tamaño) / k_;
    // The text lies where PDFTextOut puts it: past the left margin unless rotated.
    const double xTexto = rotación_ != 0 ? x : margenIzq_ + x;
    PDFTextOut(texto, x, y);
    // The box over the text: from the descenders to the top of the capitals,
    // around the baseline y.
    const QString destino = enlace.isEmpty() ? texto : enlace;
    EnlaceRect(xTexto, y - 0.8 * tamaño / k_, ancho, tamaño / k_, destino);
    return destino;
}

bool zqvPDF::LeerImagen(const QString& archivo, pdf::ImagenJpeg& im) {
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) {
        Error(QStringLiteral("Image File"), QStringLiteral("No se puede abrir la imagen %1: %2").arg(archivo, f.errorString()));
        return false;
    }
    QString e;
    if (!pdf::LeerJpeg(f.readAll(), im, e)) {
        Error(QStringLiteral("Image File"), QStringLiteral("%1\r\n%2\r\nCannot add image to PDF file.").arg(archivo, e));
        return false;
    }
    return true;
}

double zqvPDF::PDFImageWidth(const QString& archivo) {
    pdf::ImagenJpeg im;
    return LeerImagen(archivo, im) ? im.ancho : 0;
}

double zqvPDF::PDFImageHeight(const QString& archivo) {
    pdf::ImagenJpeg im;
    return LeerImagen(archivo, im) ? im.alto : 0;
}

std::optional<QSizeF> zqvPDF::PDFImage(const QString& archivo, double x, double y, double w, double h, const QString& enlace) {
    pdf::ImagenJpeg im;
    if (!LeerImagen(archivo, im)) return std::nullopt;
    if (!abierto_) {
        error_ = QStringLiteral("No hay documento abierto.");
        return std::nullopt;
    }
    // One pixel per point when no size is asked; one side keeps the proportion.
    if (w == 0 && h == 0) {
        w = im.ancho / k_;
        h = im.alto / k_;
    } else if (w == 0) {
        w = im.ancho * h / im.alto;
    } else if (h == 0) {
        h = im.alto * w / im.ancho;
    }
    // The same file placed again is embedded once.
    size_t i = 0;
    while (i < imágenes_.size() && imágenes_[i].datos != im.datos) ++i;
    if (i == imágenes_.size()) imágenes_.push_back(std::move(im));
    Línea("q " + N(w * k_) + " 0 0 " + N(h * k_) + ' ' + X(x) + ' ' + N(formato_.alto - (y + h) * k_) + " cm /ImgJPEG" +
          QByteArray::number(qint64(i + 1)) + " Do Q");
    EnlaceRect(x, y, w, h, enlace);
    x_ = x + w;
    y_ = y + h;
    return QSizeF(w, h);
}

// ---- Document ----------------------------------------------------------------

namespace {

// The metric files read once a process: every document used to parse the
// fourteen files again when it began. A file changed since (its time or size)
// is read anew.
std::shared_ptr<const MetricasFuente> LeerAfmGuardado(const QString& ruta, const QString& nombre, QString* error) {
    struct Guardada {
        QDateTime cambio;
        qint64 tamaño = 0;
        std::shared_ptr<const MetricasFuente> métricas;
    };
    static std::mutex candado;
    static QHash<QString, Guardada> guardadas;
    const QFileInfo archivo(ruta);
    const QDateTime cambio = archivo.lastModified();
    const qint64 tamaño = archivo.size();
    const QString clave = nombre + u'\n' + ruta;
    {
        const std::lock_guard<std::mutex> bloqueo(candado);
        const auto it = guardadas.constFind(clave);
        if (it != guardadas.cend() && it->cambio == cambio && it->tamaño == tamaño) return it->métricas;
    }
    auto métricas = pdf::LeerAfm(ruta, nombre, error);
    if (métricas) {
        const std::lock_guard<std::mutex> bloqueo(candado);
        guardadas.insert(clave, Guardada{cambio, tamaño, métricas});
    }
    return métricas;
}

}  // namespace

bool zqvPDF::PDFLoadAfm(const QString& carpeta) {
    std::array<std::shared_ptr<const MetricasFuente>, 14> nuevas{};
    QHash<QString, std::shared_ptr<const MetricasFuente>> otras;
    QSet<QString> deEstándar;  // files that serve a standard font
    int halladas = 0;
    QString e;
    for (int i = 0; i < 14; ++i) {
        const QString nombre = pdf::FuentesEstandar().at(i);
        const QString ruta = pdf::BuscarAfm(carpeta, nombre);
        if (ruta.isEmpty()) continue;
        nuevas[size_t(i)] = LeerAfmGuardado(ruta, nombre, &e);
        if (nuevas[size_t(i)]) {
            ++halladas;
            deEstándar.insert(QFileInfo(ruta).fileName());
        }
    }
    // Every other metric file is a font named as its file less ".afm"
    // ("HELV.AFM" gives "HELV").
    const QDir dir(carpeta);
    for (const QString& a : carpeta.isEmpty() ? QStringList() : dir.entryList(QDir::Files, QDir::Name)) {
        if (a.size() <= 4 || !a.endsWith(QLatin1String(".afm"), Qt::CaseInsensitive) || deEstándar.contains(a)) continue;
        const QString nombre = a.chopped(4);
        if (pdf::FuentesEstandar().contains(nombre) || otras.contains(nombre)) continue;
        if (auto m = LeerAfmGuardado(dir.filePath(a), nombre, &e)) {
            otras.insert(nombre, std::move(m));
            ++halladas;
        }
    }
    if (halladas == 0) {
        error_ = QStringLiteral("La carpeta %1 no tiene archivos de métricas de fuentes.").arg(carpeta);
        return false;
    }
    métricas_ = nuevas;
    otrasMétricas_ = std::move(otras);
    sinMétricasAvisadas_.clear();
    carpetaMétricas_ = carpeta;
    return true;
}

void zqvPDF::PDFSetBookmark(const QString& título, int nivel, double y) {
    if (y == -1) y = y_;
    const int página = std::max(1, PDFPageNumber());
    const double alto = páginas_.empty() ? formato_.alto : páginas_.back().formato.alto;
    marcadoresLista_.push_back({título, std::max(0, nivel), alto - y * k_, página});
}

void zqvPDF::Compactar(Página& p) const {
    // A page already left is compressed at once, so that a long document
    // keeps little in memory. qCompress gives a zlib stream after a
    // four-byte length.
    if (!comprimir_ || p.comprimida) return;
    QByteArray z = qCompress(p.contenido, 6);
    z.remove(0, 4);
    p.contenido = std::move(z);
    p.comprimida = true;
}

void zqvPDF::AbrirPágina() {
    if (!páginas_.empty()) Compactar(páginas_.back());
    Página p;
    p.formato = formato_;
    p.contenido.reserve(16384);
    páginas_.push_back(std::move(p));
    x_ = margenIzq_;
    y_ = margenSup_;
    MarcaDeAgua();
}

void zqvPDF::CerrarPágina() {
    // The page takes the format in use when it is closed, so that setters
    // called while drawing it still count.
    if (!páginas_.empty()) páginas_.back().formato = formato_;
}

void zqvPDF::MarcaDeAgua() {
    if (!conMarcaAgua_ || marcaAgua_.isEmpty()) return;
    // The host's font, colour and position are kept.
    const QString fuente = fuenteActual_, color = colorTexto_;
    const int tamaño = tamaño_;
    const bool cursiva = cursiva_, negrita = negrita_, subrayar = subrayar_;
    const double x = x_, y = y_, rot = rotación_;
    subrayar_ = false;
    fuenteActual_ = QStringLiteral("Helvetica-Bold");
    tamaño_ = 50;
    PDFSetTextColor(std::array<double, 3>{255, 192, 203});
    // Centred on the page, along the diagonal at 45 degrees; all in points,
    // turned into the user unit for the text call.
    const double w = PDFGetStringWidth(marcaAgua_);
    const double c = std::cos(M_PI / 4);
    const double xp = (formato_.ancho - w * c) / 2 + 0.3 * 50 * c;
    const double yp = (formato_.alto + w * c) / 2 - 0.3 * 50 * c;
    rotación_ = 45;
    PDFTextOut(marcaAgua_, xp / k_, yp / k_);
    fuenteActual_ = fuente;
    colorTexto_ = color;
    tamaño_ = tamaño;
    cursiva_ = cursiva;
    negrita_ = negrita;
    subrayar_ = subrayar;
    x_ = x;
    y_ = y;
    rotación_ = rot;
}

bool zqvPDF::PDFBeginDoc() {
    error_.clear();
    if (std::all_of(métricas_.begin(), métricas_.end(), [](const auto& m) { return !m; })) {
        Error(QStringLiteral("Fonts"), QStringLiteral("No font metric files were found in %1.").arg(carpetaMétricas_));
        return false;
    }
    páginas_.clear();
    imágenes_.clear();
    fuentesUsadas_ = {};
    sustituidos_ = 0;
    creación_ = QDateTime::currentDateTime();
    abierto_ = true;
    siguientePreparada_ = false;
    AbrirPágina();
    return true;
}

void zqvPDF::PDFEndPage() {
    if (!abierto_) return;
    CerrarPágina();
    siguientePreparada_ = true;
}

void zqvPDF::PDFNewPage() {
    if (!abierto_) return;
    if (!siguientePreparada_) CerrarPágina();
    siguientePreparada_ = false;
    AbrirPágina();
}

bool zqvPDF::PDFEndDoc() {
    if (!abierto_) {
        error_ = QStringLiteral("No hay documento abierto.");
        return false;
    }
    if (!siguientePreparada_) CerrarPágina();
    abierto_ = false;
    QByteArray f;

    std::vector<qint64> desplaz(1, 0);  // byte offset of each object, by number
    auto objeto = [&](int n) {
        if (desplaz.size() <= size_t(n)) desplaz.resize(size_t(n) + 1, 0);
        desplaz[size_t(n)] = f.size();
        f += Num(n) + " 0 obj\n";
    };
    f += "%PDF-1.3\n%\xE2\xE3\xCF\xD3\n";
    // 1: information; then each page's content stream.
    objeto(1);
    f += "<<\n/Producer " + TextoUnicode(productor_) + "\n/Author " + TextoUnicode(autor_) + "\n/CreationDate (" + FechaPdf(creación_) +
         ")\n/Creator " + TextoUnicode(creador_) + "\n/Keywords " + TextoUnicode(claves_) + "\n/Subject " + TextoUnicode(asunto_) +
         "\n/Title " + TextoUnicode(título_) + "\n>>\nendobj\n";
    int n = 1;
    std::vector<int> contenidos;
    for (Página& p : páginas_) {
        objeto(++n);
        contenidos.push_back(n);
        Compactar(p);
        if (p.comprimida) {
            f += "<< /Length " + Num(p.contenido.size()) + " /Filter /FlateDecode >>\nstream\n";
            f += p.contenido;
        } else {
            f += "<< /Length " + Num(p.contenido.size()) + " >>\nstream\n";
            f += p.contenido;
        }
        f += "\nendstream\nendobj\n";
        p.contenido = QByteArray();  // written; the memory goes
    }
    // Fonts used, each once; /F1 to /F14 keep their numbers.
    std::array<int, 14> objFuente{};
    for (size_t i = 0; i < 14; ++i) {
        if (!fuentesUsadas_[i]) continue;
        objeto(++n);
        objFuente[i] = n;
        const QString nombre = pdf::FuentesEstandar().at(qsizetype(i));
        f += "<< /Type /Font\n/Subtype /Type1\n/Name /F" + Num(qint64(i + 1)) + "\n/BaseFont /" + nombre.toLatin1();
        if (i < 12) f += "\n/Encoding /WinAnsiEncoding";
        f += "\n>>\nendobj\n";
    }
    const int árbol = ++n, recursos = ++n;
    const int primeraImagen = n + 1;
    n += int(imágenes_.size());
    const int primeraPágina = n + 1;
    n += int(páginas_.size());
    objeto(árbol);
    f += "<< /Type /Pages\n/Kids [";
    for (size_t p = 0; p < páginas_.size(); ++p) f += (p ? " " : "") + Num(qint64(primeraPágina + int(p))) + " 0 R";
    f += "]\n/Count " + Num(qint64(páginas_.size())) + "\n>>\nendobj\n";
    objeto(recursos);
    f += "<< /ProcSet [/PDF /Text /ImageB /ImageC]\n/XObject <<";
    for (size_t i = 0; i < imágenes_.size(); ++i)
        f += " /ImgJPEG" + Num(qint64(i + 1)) + ' ' + Num(qint64(primeraImagen + int(i))) + " 0 R";
    f += " >>\n/Font <<";
    for (size_t i = 0; i < 14; ++i)
        if (objFuente[i]) f += " /F" + Num(qint64(i + 1)) + ' ' + Num(objFuente[i]) + " 0 R";
    f += " >>\n>>\nendobj\n";
    for (size_t i = 0; i < imágenes_.size(); ++i) {
        const pdf::ImagenJpeg& im = imágenes_[i];
        objeto(primeraImagen + int(i));
        f += "<< /Type /XObject\n/Subtype /Image\n/Filter /DCTDecode\n/Width " + Num(im.ancho) + "\n/Height " + Num(im.alto) +
             "\n/ColorSpace /" + im.EspacioColor().toLatin1() + "\n/BitsPerComponent 8\n";
        if (im.componentes == 4 && im.adobe) f += "/Decode [1 0 1 0 1 0 1 0]\n";
        f += "/Length " + Num(im.datos.size()) + "\n>>\nstream\n";
        f += im.datos;
        f += "\nendstream\nendobj\n";
    }
    for (size_t p = 0; p < páginas_.size(); ++p) {
        const Página& pg = páginas_[p];
        objeto(primeraPágina + int(p));
        f += "<< /Type /Page\n/Parent " + Num(árbol) + " 0 R\n/MediaBox [0 0 " + Corto(pg.formato.ancho) + ' ' + Corto(pg.formato.alto) +
             "]\n/Resources " + Num(recursos) + " 0 R\n";
        if (!pg.enlaces.empty()) {
            f += "/Annots [";
            for (const Enlace& e : pg.enlaces)
                f += "<< /Type /Annot /Subtype /Link /Rect [" + Corto(e.x1) + ' ' + Corto(e.y1) + ' ' + Corto(e.x2) + ' ' + Corto(e.y2) +
                     "] /Border [0 0 0] /A << /S /URI /URI (" + Escapar(e.destino.toUtf8()) + ") >> >>\n";
            f += "]\n";
        }
        f += "/Contents " + Num(contenidos[p]) + " 0 R\n>>\nendobj\n";
    }
    // Outline: parents, siblings and children from the levels; a level that
    // jumps more than one below the previous entry hangs from that entry.
    int raíz = 0;
    const size_t m = marcadoresLista_.size();
    if (m) {
        std::vector<int> padre(m, -1), ant(m, -1), sig(m, -1), primero(m, -1), último(m, -1), cuenta(m, 0);
        std::vector<int> porNivel;  // last entry seen at each depth
        std::vector<int> nivel(m);
        int raízPrimero = -1, raízÚltimo = -1;
        for (size_t i = 0; i < m; ++i) {
            const int l = std::min(marcadoresLista_[i].nivel, int(porNivel.size()));
            nivel[i] = l;
            porNivel.resize(size_t(l));
            const int pd = l > 0 ? porNivel[size_t(l - 1)] : -1;
            padre[i] = pd;
            int& pr = pd >= 0 ? primero[size_t(pd)] : raízPrimero;
            int& ul = pd >= 0 ? último[size_t(pd)] : raízÚltimo;
            if (ul >= 0) {
                sig[size_t(ul)] = int(i);
                ant[i] = ul;
            }
            if (pr < 0) pr = int(i);
            ul = int(i);
            for (int a = pd; a >= 0; a = padre[size_t(a)]) ++cuenta[size_t(a)];
            porNivel.push_back(int(i));
        }
        const int base = n + 1;
        raíz = base + int(m);
        for (size_t i = 0; i < m; ++i) {
            const Marcador& b = marcadoresLista_[i];
            objeto(base + int(i));
            const int pág = std::clamp(b.página, 1, int(páginas_.size()));
            f += "<< /Title " + TextoUnicode(b.título) + "\n/Parent " + Num(padre[i] >= 0 ? base + padre[i] : raíz) + " 0 R\n";
            if (ant[i] >= 0) f += "/Prev " + Num(base + ant[i]) + " 0 R\n";
            if (sig[i] >= 0) f += "/Next " + Num(base + sig[i]) + " 0 R\n";
            if (primero[i] >= 0) f += "/First " + Num(base + primero[i]) + " 0 R\n/Last " + Num(base + último[i]) + " 0 R\n";
            f += "/Dest [" + Num(primeraPágina + pág - 1) + " 0 R /XYZ 0 " + N(b.y) + " null]\n/Count " + Num(cuenta[i]) + "\n>>\nendobj\n";
        }
        objeto(raíz);
        int superiores = 0;
        for (size_t i = 0; i < m; ++i) superiores += padre[i] < 0 ? 1 : 0;
        f += "<< /Type /Outlines /First " + Num(base + raízPrimero) + " 0 R\n/Last " + Num(base + raízÚltimo) + " 0 R\n/Count " +
             Num(superiores) + "\n>>\nendobj\n";
        n = raíz;
    }
    const int catálogo = ++n;
    objeto(catálogo);
    const QByteArray primera = Num(primeraPágina) + " 0 R";
    f += "<<\n/Type /Catalog\n/Pages " + Num(árbol) + " 0 R\n";
    switch (const int z = zoom_.value_or(0); z) {
    case 0: f += "/OpenAction [" + primera + " /Fit]\n"; break;
    case 1: f += "/OpenAction [" + primera + " /FitH null]\n"; break;
    case 2: f += "/OpenAction [" + primera + " /XYZ null null 1]\n"; break;
    default: f += "/OpenAction [" + primera + " /XYZ null null " + FormatDecimal(z / 100.0, 2) + "]\n";
    }
    switch (diseño_.value_or(0)) {
    case 0: f += "/PageLayout /SinglePage\n"; break;
    case 1: f += "/PageLayout /OneColumn\n"; break;
    case 2: f += "/PageLayout /TwoColumnLeft\n"; break;
    default: break;
    }
    // One page mode: the bookmarks panel wins over the thumbnails.
    // Without bookmarks there is no outline object, but the panel asked for stays.
    if (raíz) f += "/Outlines " + Num(raíz) + " 0 R\n";
    if (marcadores_) f += "/PageMode /UseOutlines\n";
    else if (miniaturas_) f += "/PageMode /UseThumbs\n";
    if (preferencias_) {
        const QString d = QString::number(*preferencias_);
        f += "/ViewerPreferences <<";
        if (d.contains('2')) f += " /HideMenubar true";
        if (d.contains('1')) f += " /HideToolbar true";
        if (d.contains('3')) f += " /HideWindowUI true";
        if (d.contains('6')) f += " /DisplayDocTitle true";
        if (d.contains('5')) f += " /CenterWindow true";
        if (d.contains('4')) f += " /FitWindow true";
        f += " >>\n";
    }
    f += ">>\nendobj\n";
    const qint64 inicioXref = f.size();
    const int tamaño = n + 1;
    f += "xref\n0 " + Num(tamaño) + "\n0000000000 65535 f\r\n";
    for (int i = 1; i < tamaño; ++i) f += Num(desplaz[size_t(i)]).rightJustified(10, '0') + " 00000 n\r\n";
    f += "trailer\n<< /Size " + Num(tamaño) + "\n/Root " + Num(catálogo) + " 0 R\n/Info 1 0 R\n>>\nstartxref\n" + Num(inicioXref) +
         "\n%%EOF\n";
    // The pages stay counted (their contents are already gone).
    for (Página& p : páginas_) std::vector<Enlace>().swap(p.enlaces);
    if (sustituidos_) qWarning("zqvPDF: %s", qPrintable(Avisos().join(QLatin1Char(' '))));
    if (!Escribir(f)) return false;
    if (confirmar_)
        plataforma::MsgBox(QStringLiteral("PDF file generated."), plataforma::SóloAceptar, QStringLiteral("Generated PDF file - ") + kProducto);
    if (ver_) MostrarArchivo();
    return true;
}

bool zqvPDF::Escribir(const QByteArray& contenido) {
    if (archivo_.isEmpty()) {
        Error(QStringLiteral("PDF file"), QStringLiteral("No output file was named."));
        return false;
    }
    // Written beside the target and renamed over it only when complete: a
    // failure leaves no damaged file and the previous one, if any, intact.
    QSaveFile archivo(archivo_);
    if (!archivo.open(QIODevice::WriteOnly) || archivo.write(contenido) != contenido.size() || !archivo.commit()) {
        Error(QStringLiteral("PDF file"), QStringLiteral("The file %1 could not be written: %2").arg(archivo_, archivo.errorString()));
        archivo.cancelWriting();
        return false;
    }
    return true;
}

void zqvPDF::MostrarArchivo() {
    // Opened by the desktop's own viewer; nothing is built into a command line.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(archivo_).absoluteFilePath()));
}

}  // namespace telarin
