#include "baseria/editores/diario_edicion.h"

#include "basedatos/documentos/contabilizacion.h"
#include "basedatos/documentos/tablas_edicion.h"
#include "basedatos/documentos/valor_grabado.h"
#include "baseria/editores/marca_edicion.h"
#include "baseria/editores/variaciones.h"
#include "comun/variables.h"
#include "plataforma/catalogo.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace baseria::editores {

using plataforma::Valor;
using plataforma::Valores;

namespace {

const QString kVersión = QStringLiteral("VersionFila");

bool NuméricoEdición(const Valor& v) {
    return v.tipo() == Valor::Tipo::Entero || v.tipo() == Valor::Tipo::Decimal || v.tipo() == Valor::Tipo::Real;
}

// Two stored values are the same: both NULL, equal numbers however the engine
// gives them back, or the same text.
bool MismoValorEdición(const Valor& a, const Valor& b) {
    const bool nuloA = a.EsNulo() || a.EsVacío(), nuloB = b.EsNulo() || b.EsVacío();
    if (nuloA || nuloB) return nuloA == nuloB;
    if (NuméricoEdición(a) && NuméricoEdición(b)) return a.Decimal() == b.Decimal();
    return a.TextoInvariante() == b.TextoInvariante();
}

std::optional<long long> VersiónDe(const ImagenFila& f) {
    const Valor* v = f.Campo(kVersión);
    if (!v || v->EsNulo() || v->EsVacío()) return std::nullopt;
    return v->Entero();
}

// A text as a JSON string, as the JSON writer escapes it: the quote, the
// backslash and the control characters; everything else as it is (UTF-8).
void EscribirTextoJson(QString& salida, QStringView texto) {
    static const char16_t hex[] = u"0123456789abcdef";
    salida += u'"';
    for (const QChar ch : texto) {
        const char16_t u = ch.unicode();
        switch (u) {
        case u'"': salida += QStringLiteral("\\\""); break;
        case u'\\': salida += QStringLiteral("\\\\"); break;
        case u'\b': salida += QStringLiteral("\\b"); break;
        case u'\f': salida += QStringLiteral("\\f"); break;
        case u'\n': salida += QStringLiteral("\\n"); break;
        case u'\r': salida += QStringLiteral("\\r"); break;
        case u'\t': salida += QStringLiteral("\\t"); break;
        default:
            if (u < 0x20) {
                salida += QStringLiteral("\\u00");
                salida += QChar(hex[u >> 4]);
                salida += QChar(hex[u & 0xf]);
            } else {
                salida += ch;
            }
        }
    }
    salida += u'"';
}

Valor ValorJson(const QJsonValue& j) {
    if (!j.isArray()) return Valor::Nulo();
    const QJsonArray a = j.toArray();
    const QString t = a.at(1).toString();
    switch (static_cast<Valor::Tipo>(a.at(0).toInt())) {
    case Valor::Tipo::Texto: return Valor(t);
    case Valor::Tipo::Entero: return Valor(t.toLongLong());
    case Valor::Tipo::Decimal: {
        const std::optional<plataforma::Decimal> d = plataforma::Decimal::Leer(t);
        return d ? Valor(*d) : Valor::Nulo();
    }
    case Valor::Tipo::Real: return Valor(t.toDouble());
    case Valor::Tipo::Fecha: return Valor(QDate::fromString(t, Qt::ISODate));
    case Valor::Tipo::FechaHora: return Valor(QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    case Valor::Tipo::Hora: return Valor(QTime::fromString(t, QStringLiteral("HH:mm:ss")));
    case Valor::Tipo::Binario: return Valor(QByteArray::fromBase64(t.toLatin1()));
    default: return Valor::Nulo();
    }
}

// A row's image kept in the journal: {"c":[its columns],"v":[its values]},
// each value null or [its type, its invariant text]. Written directly: a
// typed cell's first write keeps its line's image, and building it through
// the JSON document classes cost more than the rest of the write.
QString ImagenJson(const QStringList& campos, const Valores& valores) {
    QString s;
    s.reserve(64 + 24 * qsizetype(campos.size() + valores.size()));
    s += QStringLiteral("{\"c\":[");
    for (qsizetype i = 0; i < campos.size(); ++i) {
        if (i > 0) s += u',';
        EscribirTextoJson(s, campos[i]);
    }
    s += QStringLiteral("],\"v\":[");
    for (std::size_t i = 0; i < valores.size(); ++i) {
        if (i > 0) s += u',';
        const Valor& v = valores[i];
        if (v.EsNulo() || v.EsVacío()) {
            s += QStringLiteral("null");
            continue;
        }
        s += u'[';
        s += QString::number(int(v.tipo()));
        s += u',';
        EscribirTextoJson(s, v.TextoInvariante());
        s += u']';
    }
    s += QStringLiteral("]}");
    return s;
}

ImagenFila ImagenDeJson(const QString& texto) {
    const QJsonObject o = QJsonDocument::fromJson(texto.toUtf8()).object();
    ImagenFila f;
    for (const QJsonValue& c : o.value(QStringLiteral("c")).toArray()) f.campos << c.toString();
    for (const QJsonValue& v : o.value(QStringLiteral("v")).toArray()) f.valores.push_back(ValorJson(v));
    return f;
}

QString Donde(const QStringList& columnasClave) {
    QStringList condiciones;
    for (const QString& k : columnasClave) condiciones << k + QStringLiteral(" = ?");
    return condiciones.join(QStringLiteral(" AND "));
}

ImagenFila ImagenDe(const plataforma::Registros& r, const plataforma::FilaRegistros& fila, const QStringList& campos) {
    ImagenFila f{campos, {}};
    f.valores.reserve(std::size_t(campos.size()));
    for (int i = 0; i < r.CantidadCampos(); ++i) f.valores.push_back(fila[std::size_t(i)]);
    return f;
}

// The statement that reads a row by its key, and the row it answered.
plataforma::Sentencia SentenciaFila(const QString& tabla, const QStringList& columnasClave, const Valores& clave) {
    return {QStringLiteral("SELECT * FROM %1 WHERE %2").arg(tabla, Donde(columnasClave)), clave};
}

std::optional<ImagenFila> FilaLeída(const plataforma::Registros& r) {
    if (r.Fin()) return std::nullopt;
    ImagenFila f{r.NombresCampos(), {}};
    for (int i = 0; i < r.CantidadCampos(); ++i) f.valores.push_back(r.Campo(i));
    return f;
}

Valores ClaveDe(const ImagenFila& f, const QStringList& columnas) {
    Valores k;
    for (const QString& col : columnas) {
        const Valor* v = f.Campo(col);
        k.push_back(v ? *v : Valor::Nulo());
    }
    return k;
}

}  // namespace

int ImagenFila::Índice(const QString& nombre) const {
    for (int i = 0; i < campos.size(); ++i)
        if (campos[i].compare(nombre, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

const Valor* ImagenFila::Campo(const QString& nombre) const {
    const int i = Índice(nombre);
    return i < 0 ? nullptr : &valores[std::size_t(i)];
}

bool MismaFila(const ImagenFila& a, const ImagenFila& b) {
    if (a.valores.size() != b.valores.size()) return false;
    const int versión = a.Índice(kVersión);
    for (std::size_t i = 0; i < a.valores.size(); ++i)
        if (int(i) != versión && !MismoValorEdición(a.valores[i], b.valores[i])) return false;
    return true;
}

std::optional<ImagenFila> LeerFilaDiario(plataforma::Conexión& c, const QString& tabla, const QStringList& columnasClave,
                                         const Valores& clave) {
    const plataforma::Sentencia s = SentenciaFila(tabla, columnasClave, clave);
    return FilaLeída(c.Consultar(s.sql, s.valores));
}

QString DiarioEdición::Llave(const QString& tabla, const Valores& clave) {
    QString k = tabla.toLower();
    for (const Valor& v : clave) k += QChar(0x1f) + v.TextoInvariante();
    return k;
}

void DiarioEdición::Empezar(const QString& documento, const QString& claveDocumento, long long id) {
    documento_ = documento;
    claveDocumento_ = claveDocumento;
    id_ = id;
    filas_.clear();
    previas_.clear();
    imágenes_.clear();
    encabezadoPrevio_.reset();
}

void DiarioEdición::TomarGrabado(plataforma::Conexión& c) {
    if (documento_.isEmpty() || id_ <= 0) return;
    // Inside the write's transaction when there is one; a hook's snapshot
    // runs before its writes, outside any. Asked at every write: a write whose
    // transaction rolled back took its snapshot back with it.
    basedatos::AsegurarValorGrabado(c, documento_, id_);
}

std::optional<plataforma::Sentencia> DiarioEdición::PreguntaGrabado() const {
    if (documento_.isEmpty() || id_ <= 0) return std::nullopt;
    return basedatos::PreguntaValorGrabado(documento_, id_);
}

void DiarioEdición::TomarSiFalta(plataforma::Conexión& c, const plataforma::Registros& respuesta) {
    // Taken already (the answer has its row): nothing more to ask.
    if (respuesta.Fin()) TomarGrabado(c);
}

std::optional<ImagenFila> DiarioEdición::LeerEncabezado(plataforma::Conexión& c) const {
    if (documento_.isEmpty() || id_ <= 0) return std::nullopt;
    return LeerFilaDiario(c, documento_, {claveDocumento_}, {Valor(id_)});
}

void DiarioEdición::AntesDeFila(plataforma::Conexión& c, const QString& tabla, const QStringList& columnasClave,
                                const Valores& clave, bool conEncabezado) {
    if (documento_.isEmpty()) return;
    // The row, the header's row and whether the saved figures are taken, in one trip.
    std::vector<plataforma::Sentencia> s{SentenciaFila(tabla, columnasClave, clave)};
    const bool encabezado = conEncabezado && id_ > 0;
    if (encabezado) s.push_back(SentenciaFila(documento_, {claveDocumento_}, {Valor(id_)}));
    const std::optional<plataforma::Sentencia> pregunta = PreguntaGrabado();
    if (pregunta) s.push_back(*pregunta);
    const std::vector<plataforma::Registros> r = c.ConsultarEnUnViaje(s);
    if (pregunta) TomarSiFalta(c, r.back());
    previas_[Llave(tabla, clave)] = FilaLeída(r[0]);
    if (encabezado) encabezadoPrevio_ = FilaLeída(r[1]);
    else encabezadoPrevio_.reset();
}

void DiarioEdición::TrasFila(plataforma::Conexión& c, const QString& tabla, const QStringList& columnasClave,
                             const Valores& clave) {
    if (documento_.isEmpty()) return;
    const QString llave = Llave(tabla, clave);
    auto p = previas_.find(llave);
    if (p == previas_.end()) return;  // the row before the write is unknown
    const std::optional<ImagenFila> antes = p->second;
    previas_.erase(p);
    // The header's row, which the line's write may have changed (its totals),
    // read in the row's trip.
    const bool conEncabezado = encabezadoPrevio_ && id_ > 0 && tabla.compare(documento_, Qt::CaseInsensitive) != 0;
    std::vector<plataforma::Sentencia> s{SentenciaFila(tabla, columnasClave, clave)};
    if (conEncabezado) s.push_back(SentenciaFila(documento_, {claveDocumento_}, {Valor(id_)}));
    const std::vector<plataforma::Registros> r = c.ConsultarEnUnViaje(s);
    // Both journal rows in one trip.
    std::vector<Escritura> escrituras;
    if (std::optional<Escritura> e = Anotación(tabla, columnasClave, clave, antes, FilaLeída(r[0])))
        escrituras.push_back(std::move(*e));
    if (conEncabezado)
        if (std::optional<Escritura> e = Anotación(documento_, {claveDocumento_}, {Valor(id_)}, encabezadoPrevio_, FilaLeída(r[1])))
            escrituras.push_back(std::move(*e));
    Escribir(c, escrituras);
    encabezadoPrevio_.reset();
}

void DiarioEdición::TrasInsertar(plataforma::Conexión& c, const QString& tabla, const QStringList& columnasClave,
                                 const Valores& clave) {
    if (documento_.isEmpty()) return;
    Registrar(c, tabla, columnasClave, clave, std::nullopt, LeerFilaDiario(c, tabla, columnasClave, clave));
}

std::vector<FotoTabla> DiarioEdición::Fotografiar(plataforma::Conexión& c, const std::vector<TablaDiario>& tablas,
                                                  const std::optional<plataforma::Sentencia>& pregunta,
                                                  std::optional<plataforma::Registros>* respuesta) const {
    // Every table in one trip.
    std::vector<plataforma::Sentencia> sentencias;
    for (const TablaDiario& t : tablas) {
        if (!t.versionada || t.entera)
            sentencias.push_back({QStringLiteral("SELECT * FROM %1 WHERE %2").arg(t.tabla, t.condición), t.valores});
        else
            // The key's columns, then the version: read by index.
            sentencias.push_back({QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4")
                                      .arg(t.clave.join(QStringLiteral(", ")), kVersión, t.tabla, t.condición),
                                  t.valores});
    }
    if (pregunta) sentencias.push_back(*pregunta);
    const std::vector<plataforma::Registros> leídas = c.ConsultarEnUnViaje(sentencias);
    if (pregunta && respuesta) *respuesta = leídas.back();
    std::vector<FotoTabla> fotos;
    fotos.reserve(tablas.size());
    for (std::size_t i = 0; i < tablas.size(); ++i) fotos.push_back(Foto(tablas[i], leídas[i]));
    return fotos;
}

FotoTabla DiarioEdición::Foto(const TablaDiario& t, const plataforma::Registros& r) {
    FotoTabla foto;
    if (!t.versionada || t.entera) {
        const QStringList campos = r.NombresCampos();
        for (const auto& fila : r.Filas()) {
            ImagenFila f = ImagenDe(r, fila, campos);
            QString llave = Llave(t.tabla, ClaveDe(f, t.clave));
            if (t.versionada) foto.versiones.emplace(llave, FotoTabla::Versión{ClaveDe(f, t.clave), VersiónDe(f)});
            foto.filas.emplace(std::move(llave), std::move(f));
        }
        return foto;
    }
    const int n = int(t.clave.size());
    for (const auto& fila : r.Filas()) {
        FotoTabla::Versión v;
        v.clave.reserve(std::size_t(n));
        for (int i = 0; i < n; ++i) v.clave.push_back(fila[std::size_t(i)]);
        const Valor& versión = fila[std::size_t(n)];
        if (!versión.EsNulo() && !versión.EsVacío()) v.versión = versión.Entero();
        QString llave = Llave(t.tabla, v.clave);
        foto.versiones.emplace(std::move(llave), std::move(v));
    }
    return foto;
}

void DiarioEdición::Guardar(const QString& llave, ImagenFila fila, int índiceVersión) {
    if (índiceVersión == -2) índiceVersión = fila.Índice(kVersión);
    std::optional<long long> versión;
    if (índiceVersión >= 0 && std::size_t(índiceVersión) < fila.valores.size()) {
        const Valor& v = fila.valores[std::size_t(índiceVersión)];
        if (!v.EsNulo() && !v.EsVacío()) versión = v.Entero();
    }
    imágenes_.insert_or_assign(llave, ImagenGuardada{versión, std::move(fila)});
}

std::vector<FotoTabla> DiarioEdición::Antes(plataforma::Conexión& c, const std::vector<TablaDiario>& tablas) {
    const std::optional<plataforma::Sentencia> pregunta = PreguntaGrabado();
    std::optional<plataforma::Registros> respuesta;
    std::vector<FotoTabla> fotos = Fotografiar(c, tablas, pregunta, &respuesta);
    if (pregunta && respuesta) TomarSiFalta(c, *respuesta);
    else TomarGrabado(c);
    for (std::size_t i = 0; i < tablas.size(); ++i) {
        const TablaDiario& t = tablas[i];
        const FotoTabla& foto = fotos[i];
        // Read whole: the rows as they are now are their images.
        if (t.versionada && t.entera) {
            for (const auto& [llave, fila] : foto.filas) Guardar(llave, fila);
            continue;
        }
        if (t.versionada) {
            // The images of the rows whose version moved (or that were never
            // read) are read again: whole, when most are.
            std::vector<const FotoTabla::Versión*> viejas;
            for (const auto& [llave, v] : foto.versiones) {
                auto i = imágenes_.find(llave);
                if (i == imágenes_.end() || i->second.versión != v.versión) viejas.push_back(&v);
            }
            if (viejas.size() > 8) {
                const plataforma::Registros r =
                    c.Consultar(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(t.tabla, t.condición), t.valores);
                const QStringList campos = r.NombresCampos();
                // The key's and the version's columns, found once for every row.
                const ImagenFila nombres{campos, {}};
                std::vector<int> índicesClave;
                for (const QString& k : t.clave) índicesClave.push_back(nombres.Índice(k));
                const int índiceVersión = nombres.Índice(kVersión);
                for (const auto& fila : r.Filas()) {
                    ImagenFila f = ImagenDe(r, fila, campos);
                    Valores clave;
                    for (int k : índicesClave) clave.push_back(k < 0 ? Valor::Nulo() : f.valores[std::size_t(k)]);
                    Guardar(Llave(t.tabla, clave), std::move(f), índiceVersión);
                }
            } else {
                for (const FotoTabla::Versión* v : viejas) {
                    const QString llave = Llave(t.tabla, v->clave);
                    if (std::optional<ImagenFila> f = LeerFilaDiario(c, t.tabla, t.clave, v->clave))
                        Guardar(llave, std::move(*f));
                    else
                        imágenes_.erase(llave);
                }
            }
        }
    }
    return fotos;
}

std::vector<FotoTabla> DiarioEdición::Después(plataforma::Conexión& c, const std::vector<TablaDiario>& tablas) const {
    return Fotografiar(c, tablas);
}

void DiarioEdición::Anotar(plataforma::Conexión& c, const std::vector<TablaDiario>& tablas,
                           const std::vector<FotoTabla>& antes, const std::vector<FotoTabla>& después) {
    if (documento_.isEmpty()) return;
    const std::size_t n = std::min({tablas.size(), antes.size(), después.size()});
    // The rows of the versioned tables read whole now (after): those whose
    // version moved and that are still there, and those that came; all in
    // one trip (a table read whole has them in its photo already).
    std::vector<std::map<QString, std::optional<ImagenFila>>> leídas(n);
    {
        std::vector<plataforma::Sentencia> sentencias;
        std::vector<std::pair<std::size_t, QString>> destinos;
        for (std::size_t i = 0; i < n; ++i) {
            const TablaDiario& t = tablas[i];
            if (!t.versionada || t.entera) continue;
            for (const auto& [llave, v] : después[i].versiones) {
                const auto a = antes[i].versiones.find(llave);
                if (a != antes[i].versiones.end() && (a->second.versión == v.versión || !imágenes_.count(llave))) continue;
                sentencias.push_back(SentenciaFila(t.tabla, t.clave, v.clave));
                destinos.emplace_back(i, llave);
            }
        }
        if (!sentencias.empty()) {
            const std::vector<plataforma::Registros> r = c.ConsultarEnUnViaje(sentencias);
            for (std::size_t k = 0; k < destinos.size(); ++k) leídas[destinos[k].first][destinos[k].second] = FilaLeída(r[k]);
        }
    }
    std::vector<Escritura> escrituras;
    auto registrar = [&](const QString& tabla, const QStringList& columnasClave, const Valores& clave,
                         const std::optional<ImagenFila>& antes, const std::optional<ImagenFila>& después) {
        if (std::optional<Escritura> e = Anotación(tabla, columnasClave, clave, antes, después)) escrituras.push_back(std::move(*e));
    };
    for (std::size_t i = 0; i < n; ++i) {
        const TablaDiario& t = tablas[i];
        if (t.versionada) {
            // A row whose version moved, or that came or went: read whole now
            // (after), its image before from the one kept.
            auto imagen = [&](const QString& llave) -> std::optional<ImagenFila> {
                auto k = imágenes_.find(llave);
                if (k == imágenes_.end()) return std::nullopt;
                return k->second.fila;
            };
            auto ahoraDe = [&](const QString& llave) -> std::optional<ImagenFila> {
                if (t.entera) {
                    const auto f = después[i].filas.find(llave);
                    if (f == después[i].filas.end()) return std::nullopt;
                    return f->second;
                }
                const auto f = leídas[i].find(llave);
                if (f == leídas[i].end()) return std::nullopt;
                return f->second;
            };
            for (const auto& [llave, v] : antes[i].versiones) {
                auto d = después[i].versiones.find(llave);
                if (d != después[i].versiones.end() && d->second.versión == v.versión) continue;
                const std::optional<ImagenFila> previa = imagen(llave);
                if (!previa) continue;  // unknown before: it cannot be put back
                std::optional<ImagenFila> ahora;
                if (d != después[i].versiones.end()) ahora = ahoraDe(llave);
                registrar(t.tabla, t.clave, v.clave, previa, ahora);
                if (ahora) Guardar(llave, std::move(*ahora));
                else imágenes_.erase(llave);
            }
            for (const auto& [llave, v] : después[i].versiones) {
                if (antes[i].versiones.count(llave)) continue;
                std::optional<ImagenFila> ahora = ahoraDe(llave);
                if (!ahora) continue;
                registrar(t.tabla, t.clave, v.clave, std::nullopt, ahora);
                Guardar(llave, std::move(*ahora));
            }
            continue;
        }
        for (const auto& [llave, fila] : antes[i].filas) {
            auto d = después[i].filas.find(llave);
            if (d == después[i].filas.end()) {
                registrar(t.tabla, t.clave, ClaveDe(fila, t.clave), fila, std::nullopt);
                continue;
            }
            // Written: in a table without versions, a value moved.
            if (!MismaFila(fila, d->second)) registrar(t.tabla, t.clave, ClaveDe(fila, t.clave), fila, d->second);
        }
        for (const auto& [llave, fila] : después[i].filas)
            if (!antes[i].filas.count(llave)) registrar(t.tabla, t.clave, ClaveDe(fila, t.clave), std::nullopt, fila);
    }
    Escribir(c, escrituras);
}

void DiarioEdición::Registrar(plataforma::Conexión& c, const QString& tabla, const QStringList& columnasClave,
                              const Valores& clave, const std::optional<ImagenFila>& antes,
                              const std::optional<ImagenFila>& después) {
    std::vector<Escritura> e;
    if (std::optional<Escritura> x = Anotación(tabla, columnasClave, clave, antes, después)) e.push_back(std::move(*x));
    Escribir(c, e);
}

std::optional<DiarioEdición::Escritura> DiarioEdición::Anotación(const QString& tabla, const QStringList& columnasClave,
                                                                 const Valores& clave, const std::optional<ImagenFila>& antes,
                                                                 const std::optional<ImagenFila>& después) {
    const QString llave = Llave(tabla, clave);
    auto it = filas_.find(llave);
    if (it == filas_.end()) {
        if (!antes && !después) return std::nullopt;
        if (antes && después && MismaFila(*antes, *después)) return std::nullopt;  // nothing changed
        Entrada e;
        e.antes = antes;
        e.borrada = !después;
        e.versión = después ? VersiónDe(*después) : std::nullopt;
        const QString clavesJson = ImagenJson(columnasClave, clave);
        Escritura w;
        w.sentencia = {QStringLiteral("INSERT INTO DiarioEdicion (Documento, IdDocumento, Tabla, Clave, Antes, Borrada, "
                                      "Version, Ajena) VALUES (?, ?, ?, ?, ?, ?, ?, 0)"),
                       {documento_, id_, tabla, clavesJson,
                        antes ? Valor(ImagenJson(antes->campos, antes->valores)) : Valor::Nulo(), e.borrada ? 1 : 0,
                        e.versión ? Valor(*e.versión) : Valor::Nulo()}};
        w.nueva = llave;
        filas_.emplace(llave, std::move(e));
        return w;
    }
    Entrada& e = it->second;
    // Another writer's work since this opening's last write to the row: its
    // version moved, or the row came back or went.
    if (!e.ajena) {
        if (e.borrada) {
            e.ajena = antes.has_value();
        } else if (!antes) {
            e.ajena = true;
        } else {
            const std::optional<long long> v = VersiónDe(*antes);
            e.ajena = v && e.versión && *v != *e.versión;
        }
    }
    e.borrada = !después;
    e.versión = después ? VersiónDe(*después) : std::nullopt;
    // Nothing of this opening is left in the row: its own insert deleted again,
    // or the row back at what it was.
    const bool vuelta = !e.ajena && ((!e.antes && !después) || (e.antes && después && MismaFila(*e.antes, *después)));
    if (vuelta) {
        Escritura w{{QStringLiteral("DELETE FROM DiarioEdicion WHERE Id = ?"), {e.idDiario}}, {}};
        filas_.erase(it);
        return w;
    }
    return Escritura{{QStringLiteral("UPDATE DiarioEdicion SET Borrada = ?, Version = ?, Ajena = ? WHERE Id = ?"),
                      {e.borrada ? 1 : 0, e.versión ? Valor(*e.versión) : Valor::Nulo(), e.ajena ? 1 : 0, e.idDiario}},
                     {}};
}

void DiarioEdición::Escribir(plataforma::Conexión& c, const std::vector<Escritura>& escrituras) {
    if (escrituras.empty()) return;
    try {
        // SQLite reads a new row's id by its own means, cheaper than RETURNING:
        // there the statements go one by one; a server gets them in one trip.
        if (c.motor() == plataforma::Motor::SQLite || escrituras.size() == 1) {
            for (const Escritura& w : escrituras) {
                if (w.nueva.isEmpty()) {
                    c.Ejecutar(w.sentencia.sql, w.sentencia.valores);
                    continue;
                }
                const long long id = c.InsertarDevolviendoId(w.sentencia.sql, w.sentencia.valores, QStringLiteral("Id")).Entero();
                if (auto f = filas_.find(w.nueva); f != filas_.end()) f->second.idDiario = id;
            }
            return;
        }
        std::vector<plataforma::Sentencia> sentencias;
        for (const Escritura& w : escrituras) {
            sentencias.push_back(w.sentencia);
            if (!w.nueva.isEmpty()) sentencias.back().sql += QStringLiteral(" RETURNING Id");
        }
        const std::vector<plataforma::Registros> r = c.ConsultarEnUnViaje(sentencias);
        for (std::size_t i = 0; i < escrituras.size(); ++i)
            if (!escrituras[i].nueva.isEmpty())
                if (auto f = filas_.find(escrituras[i].nueva); f != filas_.end()) f->second.idDiario = r[i].Campo(0).Entero();
    } catch (...) {
        // A row whose journal row was not written is not this opening's entry.
        for (const Escritura& w : escrituras)
            if (!w.nueva.isEmpty())
                if (auto f = filas_.find(w.nueva); f != filas_.end() && f->second.idDiario == 0) filas_.erase(f);
        throw;
    }
}

void DiarioEdición::Olvidar(plataforma::Conexión& c) {
    if (!documento_.isEmpty()) {
        c.Ejecutar(QStringLiteral("DELETE FROM DiarioEdicion WHERE Documento = ? AND IdDocumento = ?"), {documento_, id_});
        basedatos::SoltarValorGrabado(c, documento_, id_);
    }
    Vaciar();
}

bool DiarioEdición::HayDiario(plataforma::Conexión& c, const QString& documento, long long id) {
    return !c.Consultar(QStringLiteral("SELECT Id FROM DiarioEdicion WHERE Documento = ? AND IdDocumento = ?"), {documento, id})
                .Fin();
}

DiarioEdición::Deshecho DiarioEdición::Deshacer(plataforma::Conexión& c, const QString& documento, long long id) {
    struct Paso {
        QString tabla;
        QStringList columnasClave;
        Valores clave;
        std::optional<ImagenFila> antes;
        bool borrada = false;
        bool propia = false;  // the row is still as this journal's last write left it
        bool presente = false;
        std::optional<long long> versión;  // after the journal's last write
    };
    std::vector<Paso> pasos;
    for (plataforma::Registros r = c.Consultar(QStringLiteral("SELECT Tabla, Clave, Antes, Borrada, Version, Ajena FROM "
                                                              "DiarioEdicion WHERE Documento = ? AND IdDocumento = ? "
                                                              "ORDER BY Id DESC"),
                                               {documento, id});
         !r.Fin(); r.MoverSiguiente()) {
        Paso p;
        p.tabla = r.Campo(0).Texto();
        const ImagenFila k = ImagenDeJson(r.Campo(1).Texto());
        p.columnasClave = k.campos;
        p.clave = k.valores;
        if (!r.Campo(2).EsNulo() && !r.Campo(2).Texto().isEmpty()) p.antes = ImagenDeJson(r.Campo(2).Texto());
        p.borrada = r.Campo(3).Entero() != 0;
        if (!r.Campo(4).EsNulo() && !r.Campo(4).EsVacío()) p.versión = r.Campo(4).Entero();
        p.propia = r.Campo(5).Entero() == 0;
        pasos.push_back(std::move(p));
    }
    // Every row is judged before any is put back: putting back a line moves
    // its header's version (the totals' triggers).
    for (Paso& p : pasos) {
        const std::optional<ImagenFila> actual = LeerFilaDiario(c, p.tabla, p.columnasClave, p.clave);
        p.presente = actual.has_value();
        if (!actual) continue;
        const std::optional<long long> ahora = VersiónDe(*actual);
        // A table without versions: no other writer can be told; the mark keeps
        // other editors away.
        if (p.versión && ahora && *p.versión != *ahora) p.propia = false;
        if (p.borrada) p.propia = false;  // deleted by this opening, and there again
    }
    Deshecho d;
    auto conservada = [&](const Paso& p) {
        d.ajenas = true;
        d.conservadas.emplace_back(p.tabla, p.clave);
    };
    for (const Paso& p : pasos) {
        const QString donde = Donde(p.columnasClave);
        if (p.borrada) {
            if (p.presente) {
                conservada(p);
                continue;
            }
            if (!p.antes) continue;  // its own insert, deleted again
            QStringList marcas;
            for (int i = 0; i < p.antes->campos.size(); ++i) marcas << QStringLiteral("?");
            c.Ejecutar(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(p.tabla, p.antes->campos.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                       p.antes->valores);
        } else if (!p.presente) {
            // Deleted meanwhile by another writer: its own insert is gone either way.
            if (p.antes) conservada(p);
            continue;
        } else if (!p.propia) {
            conservada(p);
            continue;
        } else if (!p.antes) {
            c.Ejecutar(QStringLiteral("DELETE FROM %1 WHERE %2").arg(p.tabla, donde), p.clave);
        } else {
            // Every column, its version included: the row is again the one
            // the last save left.
            QStringList asignaciones;
            Valores valores;
            for (int i = 0; i < p.antes->campos.size(); ++i) {
                const QString& campo = p.antes->campos[i];
                if (std::any_of(p.columnasClave.begin(), p.columnasClave.end(),
                                [&](const QString& k) { return k.compare(campo, Qt::CaseInsensitive) == 0; }))
                    continue;
                asignaciones << campo + QStringLiteral(" = ?");
                valores.push_back(p.antes->valores[std::size_t(i)]);
            }
            if (asignaciones.isEmpty()) continue;
            for (const Valor& k : p.clave) valores.push_back(k);
            c.Ejecutar(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(p.tabla, asignaciones.join(QStringLiteral(", ")), donde),
                       valores);
        }
        ++d.deshechas;
        d.devueltas.emplace_back(p.tabla, p.clave);
    }
    c.Ejecutar(QStringLiteral("DELETE FROM DiarioEdicion WHERE Documento = ? AND IdDocumento = ?"), {documento, id});
    // The rows are the last save's again, or kept as another writer left them:
    // readers read them from now on.
    basedatos::SoltarValorGrabado(c, documento, id);
    return d;
}

namespace {

std::map<QString, RecuentoGuardado>& RecuentosGuardados() {
    static std::map<QString, RecuentoGuardado> m;
    return m;
}

// The document type a header table's documents are posted as; 0: none.
short TipoContableDeEncabezado(const QString& encabezado) {
    for (const FilaVariación& v : VariacionesMarco())
        if (v.tipoContable != 0 && v.encabezado.compare(encabezado, Qt::CaseInsensitive) == 0) return v.tipoContable;
    return 0;
}

// A journal's header table as the schema spells it, with its key column; none
// for a name that is no versioned table of the schema (only those are
// journalled), which is then never written into a statement.
std::optional<std::pair<QString, QString>> EncabezadoBarrido(plataforma::Conexión& c, const QString& documento) {
    for (const QString& tabla : basedatos::TablasConVersión()) {
        if (tabla.compare(documento, Qt::CaseInsensitive) != 0) continue;
        for (const plataforma::ColumnaCatálogo& col : plataforma::ColumnasEnCatálogo(c, tabla))
            if (col.clave) return std::pair{tabla, col.nombre};
        return std::nullopt;
    }
    return std::nullopt;
}

// Puts back the journal of a document whose mark the caller holds, in a
// transaction of its own under the lock of its header row: the journal
// undone, and when a row another writer wrote since was kept, its stored totals
// counted again by the rule registered for its header table and its entry,
// when it has one, posted again. Answers whether any row was put back.
bool DevolverDiario(plataforma::Conexión& c, const QString& documento, const std::pair<QString, QString>& encabezado,
                    long long id) {
    bool devuelto = false;
    plataforma::EnTransacción(c, [&] {
        if (c.motor() == plataforma::Motor::PostgreSQL)
            c.Consultar(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ? FOR UPDATE").arg(encabezado.second, encabezado.first),
                        {id});
        const DiarioEdición::Deshecho d = DiarioEdición::Deshacer(c, documento, id);
        devuelto = d.deshechas > 0;
        if (!devuelto || !d.ajenas) return;
        const auto recuento = RecuentosGuardados().find(encabezado.first.toLower());
        if (recuento != RecuentosGuardados().end()) recuento->second(c, id);
        const short tipo = TipoContableDeEncabezado(encabezado.first);
        const QString procedimiento = tipo != 0 ? basedatos::ProcedimientoDeTipo(tipo) : QString();
        if (!procedimiento.isEmpty() &&
            !c.Consultar(QStringLiteral("SELECT 1 FROM AsientosContables WHERE TipoDocumento = ? AND IdRegistro = ?"),
                         {tipo, id})
                 .Fin())
            c.Ejecutar(procedimiento + QStringLiteral(" ?"), {QString::number(id)});
    });
    return devuelto;
}

[[maybe_unused]] const bool kBarridoInstalado = (basedatos::InstalarBarridoEdiciones(&BarrerDiariosMuertos), true);

}  // namespace

void RegistrarRecuentoGuardado(const QString& encabezado, RecuentoGuardado recuento) {
    RecuentosGuardados()[encabezado.toLower()] = recuento;
}

bool DevolverDiarioConMarca(plataforma::Conexión& c, const QString& encabezado, long long id) {
    if (!DiarioEdición::HayDiario(c, encabezado, id) && !basedatos::HayValorGrabado(c, encabezado, id)) return false;
    const std::optional<std::pair<QString, QString>> tabla = EncabezadoBarrido(c, encabezado);
    return tabla && DevolverDiario(c, encabezado, *tabla, id);
}

int BarrerDiariosMuertos(plataforma::Conexión& c) {
    (void)kBarridoInstalado;
    // Inside a caller's transaction each step runs in a savepoint of its own:
    // a failure never leaves that transaction unusable.
    std::vector<std::pair<QString, long long>> documentos;
    const auto listar = [&] {
        for (plataforma::Registros r =
                 c.Consultar(QStringLiteral("SELECT DISTINCT Documento, IdDocumento FROM DiarioEdicion ORDER BY 1, 2"));
             !r.Fin(); r.MoverSiguiente())
            documentos.emplace_back(r.Campo(0).Texto(), r.Campo(1).Entero());
        // Saved figures left standing apart by an opening that died with
        // nothing in its journal (its rows came back to the save).
        for (auto& d : basedatos::DocumentosConValorGrabado(c))
            if (std::none_of(documentos.begin(), documentos.end(), [&](const auto& x) {
                    return x.second == d.second && x.first.compare(d.first, Qt::CaseInsensitive) == 0;
                }))
                documentos.push_back(std::move(d));
    };
    try {
        if (c.NivelTransacción() > 0) plataforma::EnTransacción(c, listar);
        else listar();
    } catch (const plataforma::ErrorBaseDatos&) {
        return 0;
    }
    if (documentos.empty()) return 0;
    // The mark is taken on the caller's connection, which outlives it.
    const std::shared_ptr<plataforma::Conexión> conexión(std::shared_ptr<void>(), &c);
    int barridos = 0;
    for (const auto& [documento, id] : documentos) {
        // A document without an id has no mark to tell a live opening by.
        if (id <= 0) continue;
        try {
            const std::optional<std::pair<QString, QString>> encabezado = EncabezadoBarrido(c, documento);
            if (!encabezado) continue;
            // Held by a live opening: the journal is that opening's own.
            const MarcaEdición marca(conexión, encabezado->first, id, comun::VariablesBaseria().UsuarioNombre);
            if (!marca.Tomada()) continue;
            if (DevolverDiario(c, documento, *encabezado, id)) ++barridos;
        } catch (const plataforma::ErrorBaseDatos&) {
            // Left for the next sweep, or for the document's next opening.
        }
    }
    return barridos;
}

}  // namespace baseria::editores
