/*
 * Keeps an ordered list of named QVariant values and converts it to and from text, one
 * "name=type:text" line per entry. ATexto encodes and escapes each value; DesdeTexto splits the
 * lines, undoes the escapes and decodes by type name. Codificar and Decodificar must therefore
 * agree on every type name and text form. Lookups ignore the case of names and go through Buscar,
 * while Leer also converts a stored value to the type of the caller's default.
 */
#include "lustrin/propiedades.h"

#include <QBuffer>
#include <QColor>
#include <QMetaType>

namespace lustrin {

namespace {

// Escapes "\", line breaks and carriage returns so that one value is one line.
QString Escapar(const QString& t) {
    QString r;
    r.reserve(t.size());
    for (QChar c : t) {
        // The backslash needs its own escape, or a literal backslash followed by "n" would read
        // back as a line break.
        if (c == u'\\') r += QStringLiteral("\\\\");
        else if (c == u'\n') r += QStringLiteral("\\n");
        else if (c == u'\r') r += QStringLiteral("\\r");
        else if (c == u'=') r += QStringLiteral("\\e");
        else r += c;
    }
    return r;
}

// Reverses Escapar in one pass. A lone backslash at the end, or one before an unknown letter,
// fails the whole text.
std::optional<QString> Desescapar(const QString& t) {
    QString r;
    r.reserve(t.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] != u'\\') {
            r += t[i];
            continue;
        }
        if (++i >= t.size()) return std::nullopt;
        if (t[i] == u'\\') r += u'\\';
        else if (t[i] == u'n') r += u'\n';
        else if (t[i] == u'r') r += u'\r';
        else if (t[i] == u'e') r += u'=';
        else return std::nullopt;
    }
    return r;
}

// These types are written under their Qt type name, and Decodificar accepts no other type through
// that name.
bool EsSimple(int id) {
    switch (id) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::QString:
        return true;
    default:
        return false;
    }
}

// A value as "type:text"; std::nullopt for a type the text form does not know.
std::optional<QString> Codificar(const QVariant& v) {
    // An invalid value is kept as an entry of its own, so a name without a value survives the
    // round trip.
    if (!v.isValid()) return QStringLiteral("nada:");
    const int id = v.metaType().id();
    if (EsSimple(id)) {
        QString texto;
        // Seventeen significant digits are enough to restore any double exactly; 0.1 is written as
        // 0.10000000000000001.
        if (id == QMetaType::Double || id == QMetaType::Float)
            texto = QString::number(v.toDouble(), 'g', 17);
        else if (id == QMetaType::Bool)
            texto = v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        else if (id == QMetaType::Char || id == QMetaType::SChar || id == QMetaType::UChar)
            texto = QString::number(v.toInt());
        else
            texto = v.toString();
        // An int of 42 gives "int:42".
        return QString::fromLatin1(v.metaType().name()) + u':' + Escapar(texto);
    }
    switch (id) {
    case QMetaType::QFont:
        return QStringLiteral("fuente:") + Escapar(v.value<QFont>().toString());
    case QMetaType::QColor:
        // The HexArgb form keeps the alpha channel, which the plain colour name would lose.
        return QStringLiteral("color:") + v.value<QColor>().name(QColor::HexArgb);
    case QMetaType::QByteArray:
        // Base64 may end in "=" unescaped: the reader splits at the first "=" of the line, which
        // comes earlier, and Desescapar leaves it alone.
        return QStringLiteral("bytes:") + QString::fromLatin1(v.toByteArray().toBase64());
    case QMetaType::QImage: {
        const QImage imagen = v.value<QImage>();
        QByteArray png;
        // A null image is written as empty text, which Decodificar turns back into a null image.
        if (!imagen.isNull()) {
            QBuffer b(&png);
            b.open(QIODevice::WriteOnly);
            imagen.save(&b, "PNG");
        }
        return QStringLiteral("imagen:") + QString::fromLatin1(png.toBase64());
    }
    default:
        return std::nullopt;
    }
}

// Expects text already unescaped. The fixed names come first because they are not Qt type names;
// std::nullopt means an unknown type or unreadable text, unlike the invalid QVariant that "nada"
// stands for.
std::optional<QVariant> Decodificar(const QString& tipo, const QString& texto) {
    if (tipo == u"nada") return QVariant();
    if (tipo == u"fuente") {
        QFont f;
        if (!f.fromString(texto)) return std::nullopt;
        return QVariant::fromValue(f);
    }
    if (tipo == u"color") {
        QColor c = QColor::fromString(texto);
        if (!c.isValid()) return std::nullopt;
        return QVariant::fromValue(c);
    }
    if (tipo == u"bytes") return QVariant(QByteArray::fromBase64(texto.toLatin1()));
    if (tipo == u"imagen") {
        QImage imagen;
        const QByteArray png = QByteArray::fromBase64(texto.toLatin1());
        if (!png.isEmpty() && !imagen.loadFromData(png, "PNG")) return std::nullopt;
        return QVariant::fromValue(imagen);
    }
    const QMetaType mt = QMetaType::fromName(tipo.toLatin1());
    // A name that Qt knows but EsSimple does not list is refused, so text cannot ask for other
    // registered types.
    if (!mt.isValid() || !EsSimple(mt.id())) return std::nullopt;
    if (mt.id() == QMetaType::QString) return QVariant(texto);
    if (mt.id() == QMetaType::Bool) {
        if (texto == u"true") return QVariant(true);
        if (texto == u"false") return QVariant(false);
        return std::nullopt;
    }
    QVariant v(texto);
    // Small integer types do not convert from text directly: go through a wide one.
    if (mt.id() == QMetaType::Char || mt.id() == QMetaType::SChar || mt.id() == QMetaType::UChar) {
        bool ok = false;
        const int n = texto.toInt(&ok);
        if (!ok) return std::nullopt;
        v = QVariant(n);
    }
    if (!v.convert(mt)) return std::nullopt;
    return v;
}

}  // namespace

// Scans in order and gives null when there is no match. The pointer refers into entradas_, so use
// it before an entry is added or removed.
const ConjuntoPropiedades::Entrada* ConjuntoPropiedades::Buscar(const QString& nombre) const {
    for (const auto& e : entradas_)
        if (e.nombre.compare(nombre, Qt::CaseInsensitive) == 0) return &e;
    return nullptr;
}

ConjuntoPropiedades::Entrada* ConjuntoPropiedades::Buscar(const QString& nombre) {
    // Casting const away is sound because this overload runs on a non-const set.
    return const_cast<Entrada*>(std::as_const(*this).Buscar(nombre));
}

// An existing entry keeps its position and its first spelling: writing "ancho" over "Ancho"
// changes only the value.
void ConjuntoPropiedades::Escribir(const QString& nombre, const QVariant& valor) {
    if (Entrada* e = Buscar(nombre)) e->valor = valor;
    else entradas_.push_back({nombre, valor});
}

QVariant ConjuntoPropiedades::Leer(const QString& nombre, const QVariant& defecto) const {
    const Entrada* e = Buscar(nombre);
    if (!e) return defecto;
    // With no valid default there is no type to aim for, so the value goes out as stored.
    if (!defecto.isValid() || e->valor.metaType() == defecto.metaType()) return e->valor;
    QVariant v = e->valor;
    // An entry that exists but holds no value counts as absent once the caller gives a default.
    if (!v.isValid()) return defecto;
    // Small integer types are reached through int, which every numeric converts to.
    const int destino = defecto.metaType().id();
    if ((destino == QMetaType::UChar || destino == QMetaType::Char || destino == QMetaType::SChar) &&
        v.metaType().id() != QMetaType::QString) {
        bool ok = false;
        const int n = v.toInt(&ok);
        if (!ok) return defecto;
        v = QVariant(n);
    }
    // A stored int 3 read with a default of 0.0 gives 3.0; the text "abc" read with a default of 7
    // gives 7.
    if (!v.convert(defecto.metaType())) return defecto;
    return v;
}

bool ConjuntoPropiedades::Contiene(const QString& nombre) const { return Buscar(nombre) != nullptr; }

void ConjuntoPropiedades::Quitar(const QString& nombre) {
    for (auto it = entradas_.begin(); it != entradas_.end(); ++it)
        if (it->nombre.compare(nombre, Qt::CaseInsensitive) == 0) {
            entradas_.erase(it);
            return;
        }
}

QStringList ConjuntoPropiedades::Nombres() const {
    QStringList r;
    for (const auto& e : entradas_) r << e.nombre;
    return r;
}

// Entries come out in the order in which they were first written, each line ending in a line
// break.
QString ConjuntoPropiedades::ATexto() const {
    QString r;
    for (const auto& e : entradas_) {
        const auto valor = Codificar(e.valor);
        if (!valor) continue;  // a value of a type the text form cannot keep
        r += Escapar(e.nombre) + u'=' + *valor + u'\n';
    }
    return r;
}

// One malformed line rejects the whole text, so a caller never gets a partly filled set. Empty
// text gives an empty set.
std::optional<ConjuntoPropiedades> ConjuntoPropiedades::DesdeTexto(const QString& texto) {
    ConjuntoPropiedades c;
    // Splitting before unescaping is correct because line breaks inside names and values are still
    // escaped here.
    const QStringList líneas = texto.split(u'\n', Qt::SkipEmptyParts);
    for (QString línea : líneas) {
        // Accepts text with CR LF line ends; a carriage return that belongs to a value is escaped
        // and is not lost.
        if (línea.endsWith(u'\r')) línea.chop(1);
        if (línea.isEmpty()) continue;
        const qsizetype igual = línea.indexOf(u'=');
        if (igual <= 0) return std::nullopt;
        const auto nombre = Desescapar(línea.left(igual));
        const QString resto = línea.mid(igual + 1);
        // Only the first colon separates: "QString:a:b" has type QString and text "a:b".
        const qsizetype dos = resto.indexOf(u':');
        if (!nombre || dos < 0) return std::nullopt;
        const auto valorTexto = Desescapar(resto.mid(dos + 1));
        if (!valorTexto) return std::nullopt;
        const auto valor = Decodificar(resto.left(dos), *valorTexto);
        if (!valor) return std::nullopt;
        // A repeated name, in whatever case, overwrites the earlier value in place.
        c.Escribir(*nombre, *valor);
    }
    return c;
}

// Stricter than the lookups: order and the case of names count, so the same entries written in
// another order compare unequal.
bool operator==(const ConjuntoPropiedades& a, const ConjuntoPropiedades& b) {
    if (a.entradas_.size() != b.entradas_.size()) return false;
    for (size_t i = 0; i < a.entradas_.size(); ++i) {
        if (a.entradas_[i].nombre != b.entradas_[i].nombre) return false;
        if (a.entradas_[i].valor != b.entradas_[i].valor) return false;
    }
    return true;
}

}  // namespace lustrin
