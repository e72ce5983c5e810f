/*
 * Supplies the service that invoices are submitted through: functions taken from a shared library,
 * or a local implementation that checks the record blocks and answers by itself.
 * ServicioFacturaElectrónicaConfigurado chooses on each call: an installed service first, then the
 * library named in the settings, then the local one if a setting allows it. The local service
 * remembers accepted numbers in memory, so its EnviarArchivo and EstadoDocumento succeed only
 * after Enviar on the same object accepted that number. Its answers go to a file as one line,
 * which LeerLíneaRespuesta and CampoRespuesta take apart. The mutex covers the choice of a
 * service, not the calls made on it.
 */
#include "plataforma/factura_electronica.h"

#include "plataforma/configuracion.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QMutex>
#include <QSaveFile>

#include <map>
#include <set>

namespace plataforma {

namespace {

// Field counts of every record tag; two counts where the bare tag is allowed too.
const std::map<QString, std::set<int>>& Campos() {
    // The counts are the pieces left by splitting at "|", the tag included, and so is the empty
    // piece after a closing bar: "02C|" counts as 2.
    static const std::map<QString, std::set<int>> c{
        {"01", {21}},   {"01A", {12}},  {"01B", {6}},   {"01E", {8}},   {"01F", {8}},  {"01C", {31}},
        {"01D", {31}},  {"02", {23}},   {"02A", {2}},   {"02B", {2}},   {"02C", {2, 13}}, {"02G", {14}},
        {"02H", {7}},   {"02J", {16}},  {"02K", {2, 13}}, {"02N", {2}}, {"02L", {2}},  {"02M", {2}},
        {"02I", {2, 3}}, {"03", {41}},  {"03A", {13}},  {"03C", {14}},  {"03D", {8}},
    };
    return c;
}

// The tags each of the ten blocks may hold; an empty set means fixed text.
const std::vector<std::set<QString>>& TagsBloques() {
    static const std::vector<std::set<QString>> t{
        {"01", "01A", "01B", "01E", "01F", "01C", "01D"}, {"02"}, {"02A", "02B", "02C"}, {}, {}, {"02G", "02H"},
        {"02J", "02K", "02N"}, {"02L", "02M", "02I"}, {}, {"03", "03A", "03C", "03D"}};
    return t;
}

// Runs parallel to TagsBloques: an entry is read only where the tag set there is empty (indexes 3,
// 4 and 8), so both lists must keep the same order.
const QStringList kFijos{QString(), QString(), QString(), QStringLiteral("02D|%%02E|"), QString(),
                         QString(), QString(), QString(), QStringLiteral("04|"), QString()};

QString Ahora() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// A message goes into one field of one line.
QString UnCampo(QString s) {
    // A bar would shift the fields after it, and a line break would end the line that
    // LeerLíneaRespuesta reads.
    return s.replace(QLatin1Char('|'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '))
        .replace(QLatin1Char('\r'), QLatin1Char(' '));
}

// Split at the bars, the code is field 1, the identifier field 3, the time field 4 and the message
// field 6. The four-argument arg fills all places in one pass, so a "%1" inside a message stays as
// it is.
QString Línea(const QString& código, const QString& identificador, const QString& mensaje) {
    return QStringLiteral("01|%1||%2|%3||%4||").arg(código, identificador, Ahora(), UnCampo(mensaje));
}

// Guards the two pointers below and the cached library inside
// ServicioFacturaElectrónicaConfigurado.
QMutex gMutex;
std::shared_ptr<ServicioFacturaElectrónica> gFijado;
std::shared_ptr<ServicioFacturaElectrónica> gLocal;

// A service in a shared library: every text goes as UTF-8, every integer as int.
class ServicioLibrería : public ServicioFacturaElectrónica {
public:
    using FEnviar = int (*)(const char*, const char*, const char*, const char*, const char*, const char*, const char*,
                            const char*, const char*, const char*, const char*, const char*, const char*, const char*, int);
    using FArchivo = int (*)(const char*, const char*, const char*, const char*, const char*, const char*, const char*,
                             const char*, const char*, const char*, int);
    using FEstado = int (*)(const char*, const char*, const char*, const char*, int);
    using FCarpeta = void (*)(const char*);

    // Held next to the pointers resolved from it; they are valid only while the library stays
    // loaded, and nothing here unloads it.
    std::unique_ptr<QLibrary> lib;
    FEnviar enviar = nullptr;
    FArchivo archivo = nullptr;
    FEstado estado = nullptr;
    FCarpeta carpeta = nullptr;

    // The UTF-8 buffer lives only until the call returns.
    void CarpetaRespuesta(const QString& c) override { carpeta(c.toUtf8().constData()); }
    int Enviar(const QStringList& t, int n) override {
        // The vector keeps the bytes alive during the call, as each QByteArray converts to a bare
        // pointer. Its size must match the number of texts in the function's signature.
        std::vector<QByteArray> b = Textos(t, 14);
        return enviar(b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], n);
    }
    int EnviarArchivo(const QStringList& t, int n) override {
        std::vector<QByteArray> b = Textos(t, 10);
        return archivo(b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], n);
    }
    int EstadoDocumento(const QStringList& t, int n) override {
        std::vector<QByteArray> b = Textos(t, 4);
        return estado(b[0], b[1], b[2], b[3], n);
    }

private:
    static std::vector<QByteArray> Textos(const QStringList& t, int n) {
        std::vector<QByteArray> b;
        // value() gives an empty text past the end, so a short list still fills every argument and
        // surplus texts are dropped.
        for (int i = 0; i < n; ++i) b.push_back(t.value(i).toUtf8());
        return b;
    }
};

}  // namespace

QString RevisarBloquesFactura(const QStringList& bloques) {
    if (bloques.size() != 10) return QStringLiteral("Se esperaban 10 bloques de registros");
    for (int b = 0; b < 10; ++b) {
        const QString& texto = bloques[b];
        const std::set<QString>& tags = TagsBloques()[b];
        if (tags.empty()) {
            // Messages number the blocks by their place in Enviar's texts, where three others come
            // first: index 0 is block 4, index 9 is block 13.
            if (texto != kFijos[b]) return QStringLiteral("El bloque %1 no tiene su texto fijo").arg(b + 4);
            continue;
        }
        QStringList registros;
        if (b == 9) {
            // The last block is cut twice, into groups at U+00AC and then into records at "$$";
            // the other blocks separate records with "%".
            for (const QString& grupo : texto.split(QChar(0x00AC)))
                registros += grupo.split(QStringLiteral("$$"));
        } else {
            registros = texto.split(QLatin1Char('%'));
        }
        // Stays false for a block made only of separators, such as "%%", which then counts as
        // empty. Of the tagged blocks, only index 5 may be so.
        bool alguno = false;
        for (const QString& r : registros) {
            if (r.isEmpty()) continue;
            alguno = true;
            const QStringList campos = r.split(QLatin1Char('|'));
            const QString tag = campos.first();
            if (!tags.count(tag))
                return QStringLiteral("El bloque %1 no admite el registro \"%2\"").arg(b + 4).arg(tag.left(8));
            // at() throws for an unknown tag, so a tag added to TagsBloques needs its counts in
            // Campos as well.
            const auto& cuentas = Campos().at(tag);
            if (!cuentas.count(static_cast<int>(campos.size())))
                return QStringLiteral("El registro %1 del bloque %2 tiene %3 campos").arg(tag).arg(b + 4).arg(campos.size());
            // The short forms are bare: "02C|", "02K|" and the empty notes record "02I||".
            const bool bareMal = ((tag == QLatin1String("02C") || tag == QLatin1String("02K")) && campos.size() == 2 &&
                                  !campos[1].isEmpty()) ||
                                 (tag == QLatin1String("02I") && campos.size() == 3 &&
                                  !(campos[1].isEmpty() && campos[2].isEmpty()));
            // The count alone would let these through: "02C|x" also splits into two fields, but
            // the bare form requires the second to be empty.
            if (bareMal)
                return QStringLiteral("El registro %1 del bloque %2 tiene %3 campos").arg(tag).arg(b + 4).arg(campos.size());
        }
        // An invoice without lines is no invoice the service takes.
        if (!alguno && b != 5) return QStringLiteral("El bloque %1 está vacío").arg(b + 4);
    }
    return {};
}

QStringList LeerLíneaRespuesta(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return {};
    // Reads at most 64 KB, so a longer line is cut there. The line end comes along and is removed
    // below, be it LF or CR LF.
    QString línea = QString::fromUtf8(f.readLine(64 * 1024));
    while (línea.endsWith(QLatin1Char('\n')) || línea.endsWith(QLatin1Char('\r'))) línea.chop(1);
    // Splitting an empty text would give one empty field, which a caller could not tell from an
    // answer.
    if (línea.isEmpty()) return {};
    return línea.split(QLatin1Char('|'));
}

QString CampoRespuesta(const QString& línea, int n) {
    const QStringList c = línea.split(QLatin1Char('|'));
    // Tests the line itself because an empty one still splits into one field. Fields count from 0
    // and n must not be negative: in "01|200||", field 1 is "200" and field 9 gives "-1".
    if (línea.isEmpty() || n >= c.size()) return QStringLiteral("-1");
    return c[n];
}

void ServicioLocalFacturaElectrónica::Responder(const QString& línea) const {
    // QSaveFile replaces the old file only on commit, so a reader finds the previous answer or the
    // complete new one. If opening fails, the previous answer stays.
    QSaveFile f(QDir(carpeta_).filePath(QString::fromLatin1(kArchivoRespuesta)));
    if (!f.open(QIODevice::WriteOnly)) return;
    f.write(línea.toUtf8() + "\r\n");
    f.commit();
}

int ServicioLocalFacturaElectrónica::Enviar(const QStringList& t, int) {
    // The fixed indexes below rely on all 14 texts being there.
    if (t.size() != 14) {
        Responder(Línea(QStringLiteral("400"), {}, QStringLiteral("Argumentos incompletos")));
        return 0;
    }
    if (t[1].isEmpty() || t[2].isEmpty()) {
        Responder(Línea(QStringLiteral("401"), {}, QStringLiteral("Credenciales no válidas")));
        return 0;
    }
    const QStringList bloques = t.mid(3, 10);
    const QString error = RevisarBloquesFactura(bloques);
    if (!error.isEmpty()) {
        Responder(Línea(QStringLiteral("400"), {}, error));
        return 0;
    }
    const QStringList encabezado = bloques[1].split(QLatin1Char('|'));
    // The number is field 3 followed by field 2: "02|x|123|FE|..." gives "FE123". EnviarArchivo
    // and EstadoDocumento look up their text 3 in this same form.
    const QString número = encabezado.value(3) + encabezado.value(2);
    if (aceptados_.contains(número)) {
        Responder(Línea(QStringLiteral("409"), {}, QStringLiteral("Documento emitido previamente")));
        return 0;
    }
    // Equal blocks give an equal identifier. The separator character keeps the block borders in
    // the hash, so text moved from one block to the next changes it.
    const QString id = QString::fromLatin1(
        QCryptographicHash::hash(bloques.join(QChar(0x1E)).toUtf8(), QCryptographicHash::Sha384).toHex());
    // Recorded only once every check has passed, so a rejected invoice can be corrected and sent
    // again under its number.
    aceptados_.insert(número, id);
    Responder(Línea(QStringLiteral("200"), id, QStringLiteral("Documento aceptado")));
    return 1;
}

int ServicioLocalFacturaElectrónica::EnviarArchivo(const QStringList& t, int) {
    QFile f(t.value(9));
    // Only the five-byte signature is read; a file that cannot be opened counts as no PDF.
    const bool pdf = f.open(QIODevice::ReadOnly) && f.read(5) == "%PDF-";
    const bool conocido = aceptados_.contains(t.value(3));
    const bool correo = t.value(8).contains(QLatin1Char('@'));
    if (pdf && conocido && correo) {
        Responder(Línea(QStringLiteral("200"), aceptados_.value(t.value(3)), QStringLiteral("Archivo recibido")));
        return 1;
    }
    // When several checks fail, the message names the first of them: file, then document, then
    // e-mail.
    Responder(Línea(QStringLiteral("400"), {},
                    !pdf ? QStringLiteral("El archivo no es un PDF")
                         : (!conocido ? QStringLiteral("Documento no encontrado") : QStringLiteral("Correo no válido"))));
    return 0;
}

int ServicioLocalFacturaElectrónica::EstadoDocumento(const QStringList& t, int) {
    const QString id = aceptados_.value(t.value(3));
    // Same layout as Línea, but field 6 carries the identifier or "-1" in place of a message.
    Responder(QStringLiteral("01|%1||%2|%3||%4||")
                  .arg(id.isEmpty() ? QStringLiteral("404") : QStringLiteral("200"), id, Ahora(),
                       id.isEmpty() ? QStringLiteral("-1") : id));
    return id.isEmpty() ? 0 : 1;
}

std::shared_ptr<ServicioFacturaElectrónica> CargarLibreríaFacturaElectrónica(const QString& ruta, QString* error) {
    auto s = std::make_shared<ServicioLibrería>();
    s->lib = std::make_unique<QLibrary>(ruta);
    if (!s->lib->load()) {
        if (error) *error = QStringLiteral("No se pudo cargar la librería de facturación electrónica: ") + s->lib->errorString();
        return nullptr;
    }
    // resolve() finds a function by its exported name alone and cannot check its parameters, so
    // the library must match the signatures declared above.
    s->enviar = reinterpret_cast<ServicioLibrería::FEnviar>(s->lib->resolve("Enviar"));
    s->archivo = reinterpret_cast<ServicioLibrería::FArchivo>(s->lib->resolve("EnviarArchivo"));
    s->estado = reinterpret_cast<ServicioLibrería::FEstado>(s->lib->resolve("EstadoDocumento"));
    s->carpeta = reinterpret_cast<ServicioLibrería::FCarpeta>(s->lib->resolve("CarpetaRespuesta"));
    // All four are required, since the service's methods call them without testing for null.
    if (!s->enviar || !s->archivo || !s->estado || !s->carpeta) {
        if (error) *error = QStringLiteral("La librería de facturación electrónica no tiene las funciones esperadas");
        return nullptr;
    }
    return s;
}

std::shared_ptr<ServicioFacturaElectrónica> ServicioFacturaElectrónicaConfigurado(QString* error) {
    QMutexLocker l(&gMutex);
    if (gFijado) return gFijado;
    const QString ruta = LeerAjuste(QStringLiteral("Vendora"), QStringLiteral("FacturaElectronica"),
                                    QStringLiteral("LibreriaFacturaElectronica"))
                             .trimmed();
    if (!ruta.isEmpty()) {
        static QString cargada;
        static std::shared_ptr<ServicioFacturaElectrónica> librería;
        // Loads again when the setting names another path. A failed load leaves cargada empty, so
        // the next call tries once more.
        if (!librería || cargada != ruta) {
            librería = CargarLibreríaFacturaElectrónica(ruta, error);
            cargada = librería ? ruta : QString();
        }
        // A library that is named but fails to load gives null; the local service never takes its
        // place.
        return librería;
    }
    // The stand-in accepts every sound invoice without sending it anywhere: taken
    // for the real service it would mark invoices sent that the tax service never
    // saw, so it answers only where a test setting asks for it.
    if (LeerAjuste(QStringLiteral("Vendora"), QStringLiteral("FacturaElectronica"), QStringLiteral("ServicioLocalDePrueba"))
            .trimmed() != QLatin1String("1")) {
        if (error) *error = QString::fromUtf8(kSinLibreríaFacturaElectrónica);
        return nullptr;
    }
    // Created once and kept, so that accepted numbers outlast a single call and repeats are
    // recognised.
    if (!gLocal) gLocal = std::make_shared<ServicioLocalFacturaElectrónica>();
    return gLocal;
}

void FijarServicioFacturaElectrónica(std::shared_ptr<ServicioFacturaElectrónica> servicio) {
    QMutexLocker l(&gMutex);
    // Callers that already hold the earlier service keep it alive through their own pointer.
    gFijado = std::move(servicio);
}

}  // namespace plataforma
