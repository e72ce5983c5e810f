#include "basedatos/documentos/valor_grabado.h"
#include "basedatos/tesoreria/grabados_proveedores.h"

#include <vector>

namespace basedatos {

namespace {

std::vector<ClaseGrabada>& ClasesRegistradas() {
    static std::vector<ClaseGrabada> clases;
    return clases;
}

// The kinds registered when the first reader asks.
void RegistrarClasesPropias();

const ClaseGrabada* ClaseDe(const QString& encabezado) {
    static const bool propias = (RegistrarClasesPropias(), true);
    (void)propias;
    for (const ClaseGrabada& k : ClasesRegistradas())
        if (k.encabezado.compare(encabezado, Qt::CaseInsensitive) == 0) return &k;
    return nullptr;
}

}  // namespace

Tabla TablaEdicionesGrabadas() {
    using namespace tipos;
    return {QStringLiteral("EdicionesGrabadas"),
            {
                {"Id", Id},
                {"Documento", Texto},  // the header table, as its kind spells it
                {"IdDocumento", Entero},
                {"Desde", FechaHora, Ahora},
            },
            {{{"Documento", "IdDocumento"}, true}}};
}

void RegistrarClaseGrabada(const ClaseGrabada& clase) {
    for (ClaseGrabada& k : ClasesRegistradas())
        if (k.encabezado.compare(clase.encabezado, Qt::CaseInsensitive) == 0) {
            k = clase;
            return;
        }
    ClasesRegistradas().push_back(clase);
}

namespace {
const QString kLeerValorGrabado = QStringLiteral("SELECT 1 FROM EdicionesGrabadas WHERE Documento = ? AND IdDocumento = ?");
}  // namespace

bool HayValorGrabado(plataforma::Conexión& c, const QString& encabezado, long long id) {
    const ClaseGrabada* k = ClaseDe(encabezado);
    if (!k) return false;
    return !c.Consultar(kLeerValorGrabado, {k->encabezado, id}).Fin();
}

std::optional<plataforma::Sentencia> LecturaValorGrabado(const QString& encabezado, long long id) {
    const ClaseGrabada* k = ClaseDe(encabezado);
    if (!k || id <= 0) return std::nullopt;
    return plataforma::Sentencia{kLeerValorGrabado, {k->encabezado, id}, {}};
}

void AsegurarValorGrabadoLeído(plataforma::Conexión& c, const QString& encabezado, long long id,
                               const plataforma::Registros& leído) {
    if (!leído.Fin() || !ClaseDe(encabezado) || id <= 0) return;
    plataforma::EnTransacción(c, [&] { TomarValorGrabado(c, encabezado, id); });
}

bool TomarValorGrabado(plataforma::Conexión& c, const QString& encabezado, long long id) {
    const ClaseGrabada* k = ClaseDe(encabezado);
    if (!k || id <= 0 || HayValorGrabado(c, encabezado, id)) return false;
    c.Ejecutar(QStringLiteral("INSERT INTO EdicionesGrabadas (Documento, IdDocumento) VALUES (?, ?)"), {k->encabezado, id});
    if (k->tomar) k->tomar(c, id);
    return true;
}

void AsegurarValorGrabado(plataforma::Conexión& c, const QString& encabezado, long long id) {
    if (!ClaseDe(encabezado) || id <= 0 || HayValorGrabado(c, encabezado, id)) return;
    plataforma::EnTransacción(c, [&] { TomarValorGrabado(c, encabezado, id); });
}

namespace {
void Soltar(plataforma::Conexión& c, const ClaseGrabada& k, long long id) {
    c.Ejecutar(QStringLiteral("DELETE FROM EdicionesGrabadas WHERE Documento = ? AND IdDocumento = ?"), {k.encabezado, id});
    if (k.soltar) k.soltar(c, id);
}
}  // namespace

void SoltarValorGrabado(plataforma::Conexión& c, const QString& encabezado, long long id) {
    const ClaseGrabada* k = ClaseDe(encabezado);
    if (!k || !HayValorGrabado(c, encabezado, id)) return;
    Soltar(c, *k, id);
}

void SoltarValorGrabadoLeído(plataforma::Conexión& c, const QString& encabezado, long long id,
                             const plataforma::Registros& leído) {
    const ClaseGrabada* k = ClaseDe(encabezado);
    if (!k || leído.Fin()) return;
    Soltar(c, *k, id);
}

plataforma::Sentencia LecturaDocumentosConValorGrabado() {
    return {QStringLiteral("SELECT Documento, IdDocumento FROM EdicionesGrabadas ORDER BY Documento, IdDocumento"), {}, {}};
}

std::vector<std::pair<QString, long long>> DocumentosConValorGrabado(plataforma::Registros leídos) {
    std::vector<std::pair<QString, long long>> documentos;
    for (; !leídos.Fin(); leídos.MoverSiguiente()) documentos.emplace_back(leídos.Campo(0).Texto(), leídos.Campo(1).Entero());
    return documentos;
}

std::vector<std::pair<QString, long long>> DocumentosConValorGrabado(plataforma::Conexión& c) {
    const plataforma::Sentencia s = LecturaDocumentosConValorGrabado();
    return DocumentosConValorGrabado(c.Consultar(s.sql, s.valores));
}

QString SinValorGrabado(const QString& encabezado, const QString& columnaId) {
    return QStringLiteral("NOT ") + ConValorGrabado(encabezado, columnaId);
}

QString ConValorGrabado(const QString& encabezado, const QString& columnaId) {
    return QStringLiteral("EXISTS (SELECT 1 FROM EdicionesGrabadas eg WHERE eg.Documento = '%1' AND eg.IdDocumento = %2)")
        .arg(encabezado, columnaId);
}

namespace {

// The customer side's kinds (invoices, receipts, customer notes) are defined
// with their readers; other sides add theirs here.
void RegistrarClasesPropias() {
    for (const ClaseGrabada& k : ClasesGrabadasClientes()) RegistrarClaseGrabada(k);
    for (const ClaseGrabada& k : ClasesGrabadasProveedores()) RegistrarClaseGrabada(k);
}

}  // namespace

}  // namespace basedatos
