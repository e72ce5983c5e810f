/*
 * Encodes text to the single bytes a PDF string holds and finds the width of each such byte in a
 * font. The two sides meet in the byte value: CodificarCp1252 writes it, and LeerAfm stores widths
 * under it, going from glyph name to byte for the Latin fonts. The usual order is a name from
 * FuentesEstandar, its file from BuscarAfm, then the widths from LeerAfm. The lookup tables are
 * built at first use and then only read; the cache of fonts already read grows under a mutex.
 */
#include "telarin/pdf/metricas_pdf.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <mutex>

namespace telarin::pdf {

namespace {

// Unicode of the bytes 0x80 to 0x9F of Windows-1252 (0 where unused).
constexpr char16_t kAlto[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Glyph names of WinAnsiEncoding from 0x20 to 0xFF ("" where unused).
const char* const kNombres[224] = {
    "space", "exclam", "quotedbl", "numbersign", "dollar", "percent", "ampersand", "quotesingle",
    "parenleft", "parenright", "asterisk", "plus", "comma", "hyphen", "period", "slash",
    "zero", "one", "two", "three", "four", "five", "six", "seven",
    "eight", "nine", "colon", "semicolon", "less", "equal", "greater", "question",
    "at", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O",
    "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "bracketleft", "backslash", "bracketright", "asciicircum", "underscore",
    "grave", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o",
    "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
    "braceleft", "bar", "braceright", "asciitilde", "",
    "Euro", "", "quotesinglbase", "florin", "quotedblbase", "ellipsis", "dagger", "daggerdbl",
    "circumflex", "perthousand", "Scaron", "guilsinglleft", "OE", "", "Zcaron", "",
    "", "quoteleft", "quoteright", "quotedblleft", "quotedblright", "bullet", "endash", "emdash",
    "tilde", "trademark", "scaron", "guilsinglright", "oe", "", "zcaron", "Ydieresis",
    "space", "exclamdown", "cent", "sterling", "currency", "yen", "brokenbar", "section",
    "dieresis", "copyright", "ordfeminine", "guillemotleft", "logicalnot", "hyphen", "registered", "macron",
    "degree", "plusminus", "twosuperior", "threesuperior", "acute", "mu", "paragraph", "periodcentered",
    "cedilla", "onesuperior", "ordmasculine", "guillemotright", "onequarter", "onehalf", "threequarters",
    "questiondown",
    "Agrave", "Aacute", "Acircumflex", "Atilde", "Adieresis", "Aring", "AE", "Ccedilla",
    "Egrave", "Eacute", "Ecircumflex", "Edieresis", "Igrave", "Iacute", "Icircumflex", "Idieresis",
    "Eth", "Ntilde", "Ograve", "Oacute", "Ocircumflex", "Otilde", "Odieresis", "multiply",
    "Oslash", "Ugrave", "Uacute", "Ucircumflex", "Udieresis", "Yacute", "Thorn", "germandbls",
    "agrave", "aacute", "acircumflex", "atilde", "adieresis", "aring", "ae", "ccedilla",
    "egrave", "eacute", "ecircumflex", "edieresis", "igrave", "iacute", "icircumflex", "idieresis",
    "eth", "ntilde", "ograve", "oacute", "ocircumflex", "otilde", "odieresis", "divide",
    "oslash", "ugrave", "uacute", "ucircumflex", "udieresis", "yacute", "thorn", "ydieresis"};

// Ties a standard font name to the base name of the metric file that can stand in for it.
struct Par {
    const char* estándar;
    const char* urw;
};
// FuentesEstandar gives the names out in this order, on which the resource numbers depend, so
// entries must not be moved.
constexpr Par kFuentes[14] = {
    {"Helvetica", "NimbusSans-Regular"},       {"Helvetica-Bold", "NimbusSans-Bold"},
    {"Helvetica-Oblique", "NimbusSans-Italic"}, {"Helvetica-BoldOblique", "NimbusSans-BoldItalic"},
    {"Courier", "NimbusMonoPS-Regular"},       {"Courier-Bold", "NimbusMonoPS-Bold"},
    {"Courier-Oblique", "NimbusMonoPS-Italic"}, {"Courier-BoldOblique", "NimbusMonoPS-BoldItalic"},
    {"Times-Roman", "NimbusRoman-Regular"},    {"Times-Bold", "NimbusRoman-Bold"},
    {"Times-Italic", "NimbusRoman-Italic"},    {"Times-BoldItalic", "NimbusRoman-BoldItalic"},
    {"Symbol", "StandardSymbolsPS"},           {"ZapfDingbats", "D050000L"}};

// Byte of each glyph name of WinAnsiEncoding (the first code wins for the
// two names used twice, space and hyphen).
const QHash<QByteArray, int>& CódigosPorNombre() {
    // Being a local static, the table is built once, at the first call, even when several threads
    // arrive together.
    static const QHash<QByteArray, int> tabla = [] {
        QHash<QByteArray, int> t;
        // The index is the byte less 0x20: "A" stands at 33 and is stored as 65. Codes without a
        // glyph have an empty name and are left out.
        for (int i = 0; i < 224; ++i)
            if (*kNombres[i] && !t.contains(kNombres[i])) t.insert(kNombres[i], i + 0x20);
        return t;
    }();
    return tabla;
}

}  // namespace

// Outside 0x80 to 0x9F the byte and the Unicode value are the same: 0xE9 gives U+00E9, while 0x80
// goes through the table and gives U+20AC.
char16_t UnicodeDeCp1252(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0) return kAlto[byte - 0x80];
    return byte;
}

// Goes through the UTF-16 units and writes one byte for each character, either directly, through
// the reversed table, or as "?".
QByteArray CodificarCp1252(const QString& texto, int* fuera) {
    static const QHash<char16_t, char> altos = [] {
        QHash<char16_t, char> t;
        // The reverse of kAlto. Its zeros must be skipped, or U+0000 would be entered as the code
        // of an unused byte.
        for (int i = 0; i < 32; ++i)
            if (kAlto[i]) t.insert(kAlto[i], char(0x80 + i));
        return t;
    }();
    QByteArray salida;
    salida.reserve(texto.size());
    int malos = 0;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t c = texto.at(i).unicode();
        // These ranges keep their value as a byte. The control characters U+0080 to U+009F are
        // kept out on purpose: U+0080 written as 0x80 would show as the euro sign, so they become
        // "?".
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            salida.append(char(c));
        } else if (auto it = altos.constFind(c); it != altos.cend()) {
            salida.append(*it);
        } else {
            // A surrogate pair is one character of the text: one "?".
            if (QChar::isHighSurrogate(c) && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate()) ++i;
            salida.append('?');
            ++malos;
        }
    }
    // The count is added, not assigned: a caller can total several texts in one variable, which it
    // must set to 0 first.
    if (fuera) *fuera += malos;
    return salida;
}

const QStringList& FuentesEstandar() {
    static const QStringList lista = [] {
        QStringList l;
        for (const auto& f : kFuentes) l << QString::fromLatin1(f.estándar);
        return l;
    }();
    return lista;
}

// The name must match exactly, letter case included.
QString ArchivoUrw(const QString& estándar) {
    for (const auto& f : kFuentes)
        if (estándar == QLatin1String(f.estándar)) return QString::fromLatin1(f.urw);
    return {};
}

QString CarpetaMetricasPredeterminada() { return QStringLiteral("/usr/share/fonts/type1/urw-base35"); }

QString BuscarAfm(const QString& carpeta, const QString& estándar) {
    // An empty path would make QDir look in the current directory.
    if (carpeta.isEmpty()) return {};
    const QDir dir(carpeta);
    // A folder that does not exist gives an empty list, and so an empty result.
    const QStringList archivos = dir.entryList(QDir::Files);
    const QString urw = ArchivoUrw(estándar);
    // The standard name is tried first, so "Helvetica.afm" wins over "NimbusSans-Regular.afm" when
    // the folder has both. An unknown font has no second name, which the check below skips.
    for (const QString& nombre : {estándar, urw}) {
        if (nombre.isEmpty()) continue;
        // The 4 is the length of ".afm". Comparing lengths keeps "Helvetica-Bold.afm" from being
        // taken for "Helvetica", since it has the same start and the same end.
        for (const QString& a : archivos)
            if (a.size() == nombre.size() + 4 && a.startsWith(nombre) && a.endsWith(QLatin1String(".afm"), Qt::CaseInsensitive))
                return dir.filePath(a);
    }
    return {};
}

std::shared_ptr<const MetricasFuente> LeerAfm(const QString& ruta, const QString& estándar, QString* error) {
    // The files do not change while the program runs: each is read once.
    static std::mutex cerrojo;
    static QHash<QString, std::shared_ptr<const MetricasFuente>> leídas;
    // The font's name belongs to the key because it is stored in the result and decides how glyphs
    // are matched; the same file read for another name is another entry.
    const QString clave = ruta + QLatin1Char('|') + estándar;
    {
        // The lock covers the lookup alone, not the reading of the file. Two threads may thus read
        // the same file at once; the later insert replaces the earlier entry, and the earlier
        // result lives on through its shared pointer.
        std::lock_guard<std::mutex> l(cerrojo);
        if (auto it = leídas.constFind(clave); it != leídas.cend()) return *it;
    }
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("No se puede leer el archivo de métricas %1: %2").arg(ruta, archivo.errorString());
        return nullptr;
    }
    auto m = std::make_shared<MetricasFuente>();
    m->nombre = estándar;
    // Chooses the matching below: by the code in the file for these two fonts, by glyph name for
    // the others.
    m->codificaciónPropia = estándar == QLatin1String("Symbol") || estándar == QLatin1String("ZapfDingbats");
    const auto& códigos = CódigosPorNombre();
    bool enMétricas = false;
    int glifos = 0;
    // Two phases: the header lines, up to StartCharMetrics, give the underline values, and the
    // lines after it give the glyphs. Reading stops at EndCharMetrics, so sections after it, such
    // as kerning, are not looked at.
    while (!archivo.atEnd()) {
        const QByteArray línea = archivo.readLine().trimmed();
        if (!enMétricas) {
            if (línea.startsWith("StartCharMetrics")) enMétricas = true;
            else if (línea.startsWith("UnderlinePosition")) m->posiciónSubrayado = línea.mid(17).trimmed().toDouble();
            else if (línea.startsWith("UnderlineThickness")) m->grosorSubrayado = línea.mid(18).trimmed().toDouble();
            continue;
        }
        if (línea.startsWith("EndCharMetrics")) break;
        // C code ; WX width ; N name ; ...
        int código = -1000, ancho = -1;
        QByteArray nombre;
        // A line "C 65 ; WX 667 ; N A ;" gives código 65, ancho 667 and nombre "A". Each key is
        // tested with its blank, so "C " does not match a longer key that starts with the same
        // letter.
        for (const QByteArray& campo : línea.split(';')) {
            const QByteArray c = campo.trimmed();
            if (c.startsWith("C ")) código = c.mid(2).trimmed().toInt();
            else if (c.startsWith("WX ")) ancho = int(c.mid(3).trimmed().toDouble());
            else if (c.startsWith("N ")) nombre = c.mid(2).trimmed();
        }
        // A line without a WX field, such as a blank one, leaves ancho at -1 and gives no glyph. A
        // width of 0 is accepted.
        if (ancho < 0) continue;
        if (m->codificaciónPropia) {
            // AFM files give -1 to a glyph without a code; the range test drops it and keeps the
            // index inside the array. The comma puts both the width and the count under the
            // condition.
            if (código >= 0 && código < 256) m->ancho[código] = ancho, ++glifos;
            continue;
        }
        // "Aacute" is stored under 0xC1 whatever code its line carries. Glyphs with names outside
        // WinAnsiEncoding are passed over and not counted.
        if (auto it = códigos.constFind(nombre); it != códigos.cend()) {
            m->ancho[*it] = ancho;
            ++glifos;
        }
    }
    // CódigosPorNombre keeps only the first byte of a repeated name, so without this step 0xA0 and
    // 0xAD would have width 0. The symbol fonts are left out because their codes have other
    // meanings.
    if (!m->codificaciónPropia && glifos) {
        // The no-break space and the soft hyphen share the glyphs of 0x20 and 0x2D.
        m->ancho[0xA0] = m->ancho[0x20];
        m->ancho[0xAD] = m->ancho[0x2D];
    }
    // A file that opens but yields no glyph counts as a failure, so a non-null result holds at
    // least one width entry.
    if (glifos == 0) {
        if (error) *error = QStringLiteral("El archivo %1 no tiene métricas de caracteres").arg(ruta);
        return nullptr;
    }
    // Only a complete result gets here. Failures are not remembered, so a later call tries the
    // file again.
    std::lock_guard<std::mutex> l(cerrojo);
    leídas.insert(clave, m);
    return m;
}

}  // namespace telarin::pdf
