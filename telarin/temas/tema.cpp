/*
 * Holds the colour keys and ready-made themes, converts colours to and from settings text, and
 * reads and writes the theme's settings. LeerAjusteTema and GuardarAjusteTema fix the application
 * and section, so callers pass just a key. LeerColorTema builds on them and on LeerTextoColor,
 * while FuenteGridSegúnTema weighs a grid's own font value against the theme's by their date
 * stamps. The two tables share one position order: colour i of a theme belongs to key i of
 * kClaves.
 */
#include "telarin/temas/tema.h"

#include "lustrin/colores.h"
#include "plataforma/configuracion.h"
#include "telarin/formato/fechas.h"
#include "telarin/nucleo/sesion.h"


namespace telarin {

namespace {

constexpr ColorTema S(int n) { return ColorSistema(n); }
constexpr ColorTema C(int r, int g, int b) { return ColorRGB(r, g, b); }

// Reordering these rows means reordering every row of kTemas too. The third value serves just when
// a key gives no colour and is independent of the themes: "Fondo" falls back to system colour 15,
// whereas the initial theme makes it white.
const std::array<ClaveColor, CantidadColoresTema> kClaves = {{
    {u"Fondo", u"Fondo de los formularios", S(15)},
    {u"ColorLetraTítulos", u"Letra de títulos", S(13)},
    {u"ColorFondoMenú", u"Fondo del menú", S(13)},
    {u"ColorLetraMenú", u"Letra del menú", S(13)},
    {u"ColorLetraMenúActivo", u"Letra del menú activo", S(13)},
    {u"FondoTitulosGrid", u"Fondo títulos del grid", S(1)},
    {u"LetraTitulosGrid", u"Letra titulos del grid", S(5)},
    {u"ColorGrid", u"Color del grid", C(230, 230, 230)},
    {u"GridBackcolor", u"Fondo del grid", C(255, 255, 255)},
    {u"BackColorSel", u"Color de la selección", S(24)},
    {u"GridForeColor", u"Color letra grid", S(13)},
    {u"GridBackColorBkg", u"Color fondo KBG", C(255, 255, 255)},
    {u"ColorLetraLink", u"Filtros activos", S(13)},
    {u"IntercaladoFilas", u"Fondo de filas intercaladas", S(13)},
    {u"TítulosSubFormularios", u"Títulos sub formularios", C(192, 192, 192)},
    {u"EtiquetasCampos", u"Etiquetas de los campos", S(13)},
    {u"FondoBuscador", u"Fondo del búscador", S(15)},
    {u"LetraBuscador", u"Letra del búscador", C(255, 255, 255)},
}};

using Columna = std::array<ColorTema, CantidadColoresTema>;
// One row per theme, in the order of NombresTemasPredefinidos; TemaInicial is a position here, so
// a row inserted before "Blanco" would shift it. Within a row the position picks the key: the
// fifth value of "Ejecutivo", C(0, 128, 192), is its "ColorLetraMenúActivo".
const std::array<Columna, CantidadTemasPredefinidos> kTemas = {{
    // Clasico
    {S(15), S(13), S(15), S(12), C(255, 255, 255), S(13), C(255, 255, 255), C(240, 240, 240), C(255, 255, 255),
     C(255, 254, 198), S(13), C(255, 255, 255), C(255, 128, 128), S(15), C(192, 192, 192), S(13), S(15),
     C(255, 255, 255)},
    // Ejecutivo
    {C(224, 224, 224), S(1), C(192, 192, 192), C(192, 192, 192), C(0, 128, 192), S(19), C(0, 128, 192),
     C(240, 240, 240), C(255, 255, 255), C(255, 254, 198), S(13), C(255, 255, 255), C(255, 128, 128), S(15),
     C(224, 224, 224), C(192, 192, 192), C(192, 192, 192), C(0, 128, 192)},
    // Blanco
    {C(255, 255, 255), C(128, 128, 128), S(15), S(12), C(255, 255, 255), C(0, 128, 255), C(255, 255, 255),
     C(240, 240, 240), C(255, 255, 255), C(255, 254, 198), C(0, 128, 255), C(255, 255, 255), C(255, 128, 128),
     S(15), C(192, 192, 192), C(0, 128, 255), S(15), C(255, 255, 255)},
    // Primavera
    {C(255, 255, 255), C(128, 128, 128), C(224, 224, 224), S(12), C(255, 255, 255), C(55, 233, 35),
     C(255, 255, 255), C(240, 240, 240), C(255, 255, 255), C(255, 254, 198), C(70, 102, 153), C(255, 255, 255),
     C(255, 128, 128), S(15), C(224, 224, 224), C(70, 102, 153), C(224, 224, 224), C(255, 255, 255)},
    // Rojo
    {S(15), S(13), S(15), S(12), C(255, 255, 255), C(255, 128, 128), C(255, 255, 255), C(240, 240, 240),
     C(255, 255, 255), C(255, 254, 198), S(13), C(255, 255, 255), C(0, 128, 255), S(15), C(192, 192, 192), S(13),
     S(15), C(255, 255, 255)},
    // Naranja
    {C(224, 224, 224), C(128, 128, 128), C(224, 224, 224), S(12), C(255, 255, 255), C(255, 128, 0),
     C(255, 255, 255), C(240, 240, 240), C(255, 255, 255), C(255, 254, 198), C(70, 102, 153), C(255, 255, 255),
     S(19), S(15), C(224, 224, 224), C(70, 102, 153), C(224, 224, 224), C(255, 255, 255)},
}};

}  // namespace

// The signed cast gives system colours their negative form: index 15 is 0x8000000F, or 2147483663
// unsigned, and is written "-2147483633".
QString TextoColor(ColorTema color) { return QString::number(std::int32_t(color)); }

std::optional<ColorTema> LeerTextoColor(const QString& texto) {
    bool ok = false;
    long long n = texto.trimmed().toLongLong(&ok);
    // The range spans both the signed and the unsigned 32-bit forms. The cast below wraps modulo
    // 2^32, so "-2147483633" and "2147483663" both read as 0x8000000F.
    if (!ok || n < -2147483648LL || n > 4294967295LL) return std::nullopt;
    return ColorTema(std::uint32_t(n));
}

QColor ColorQt(ColorTema color) { return lustrin::ColorQt(color); }

QString SecciónTemas() { return QStringLiteral("TemasPrograma"); }

const std::array<ClaveColor, CantidadColoresTema>& ClavesColoresTema() { return kClaves; }

QStringList NombresTemasPredefinidos() {
    return {QStringLiteral("Clasico"), QStringLiteral("Ejecutivo"), QStringLiteral("Blanco"),
            QStringLiteral("Primavera"), QStringLiteral("Rojo"), QStringLiteral("Naranja")};
}

const std::array<ColorTema, CantidadColoresTema>& ColoresTemaPredefinido(int tema) {
    // An unknown number yields the initial theme, so the index below stays within the table.
    if (tema < 0 || tema >= CantidadTemasPredefinidos) tema = TemaInicial;
    return kTemas[std::size_t(tema)];
}

QString TipoLetraInicial() { return QStringLiteral("Arial"); }

QString LeerAjusteTema(const QString& clave, const QString& defecto) {
    return plataforma::LeerAjuste(AplicaciónControles(), SecciónTemas(), clave, defecto);
}

void GuardarAjusteTema(const QString& clave, const QString& valor) {
    plataforma::GuardarAjuste(AplicaciónControles(), SecciónTemas(), clave, valor);
}

ColorTema LeerColorTema(const QString& clave, ColorTema defecto) {
    const QString texto = LeerAjusteTema(clave);
    // A null text means there is no stored value. An empty one also ends in the default, because
    // LeerTextoColor finds no number in it.
    if (texto.isNull()) return defecto;
    return LeerTextoColor(texto).value_or(defecto);
}

QString FuenteGridSegúnTema(const QString& ajustesGrid, const QString& clave, const QString& claveFecha,
                            const QString& defectoGrid, const QString& defectoTema) {
    static const QString kSección = QStringLiteral("Configuraciones");
    static const QDateTime kSinFecha(QDate(2014, 1, 1), QTime(0, 0));
    const QString propio = plataforma::LeerAjuste(ajustesGrid, kSección, clave, defectoGrid);
    const QString delTema = LeerAjusteTema(clave, defectoTema);
    // Equal values need neither stamps nor a write. A grid without a value of its own takes part
    // with defectoGrid.
    if (propio == delTema) return propio;
    // A stamp that LeerFecha cannot turn into a date counts as kSinFecha, so a side with a later,
    // readable stamp beats it.
    auto sello = [](const QString& texto) { return LeerFecha(texto).value_or(kSinFecha); };
    const QDateTime selloPropio = sello(plataforma::LeerAjuste(ajustesGrid, kSección, claveFecha));
    const QDateTime selloTema = sello(LeerAjusteTema(claveFecha));
    // Strictly older, so a tie goes to the theme: with no stamp on either side both are 01/01/2014
    // and the theme's value is taken.
    if (selloTema < selloPropio) return propio;
    // Only the value is copied, not the stamp. While neither value changes, later calls find them
    // equal and return before comparing dates.
    plataforma::GuardarAjuste(ajustesGrid, kSección, clave, delTema);
    return delTema;
}

}  // namespace telarin
