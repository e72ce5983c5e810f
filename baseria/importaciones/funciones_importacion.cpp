/*
 * Converts the names in an imported payroll row into the codes stored with a contract. Cost
 * centres and job titles go through the database, where a missing name is inserted and its new id
 * answered. The four social-security conversions cut the name or rate out of the cell and search a
 * fixed table, reporting a miss through the caller's notice function. A cost centre's id is an
 * input of ConvertirCargo, so the centre has to be converted before the job title that refers to
 * it.
 */
#include "baseria/importaciones/funciones_importacion.h"

#include "comun/funciones_standar.h"
#include "comun/variables.h"
#include "plataforma/decimal.h"
#include "plataforma/dialogos.h"

#include <utility>

namespace baseria::importaciones {

using plataforma::Decimal;
using plataforma::Valor;

namespace {

using Tabla = std::initializer_list<std::pair<const char*, const char*>>;

const Tabla kCajas = {{"COMFAMA", "41"},
                      {"COMFACOR", "144"},
                      {"COMPENSAR", "62"},
                      {"COMFENALC", "157"},
                      {"COMFENALCO QUINDIO", "159"},
                      {"COMFENALCO VALLE", "57"},
                      {"COMFAMILIAR DEL ATLANTICO", "147"},
                      {"COMFAMILIAR RISARALDA", "151"},
                      {"COMFENALCO SANTANDER", "160"},
                      {"CONFA", "152"}};

const Tabla kPensiones = {{"COLPENSIONES", "44"},
                          {"PORVENIR S.A.", "45"},
                          {"PROTECCION S.A.", "46"},
                          {"COLFONDOS", "43"},
                          {"PENSION SIN COTIZACION", "86"}};

const Tabla kRiesgos = {{"0.522", "0"}, {"1044", "1"}, {"2436", "2"}, {"4350", "3"}, {"6960", "4"}};

// Several spellings may share one code, as "EPS MALLAMA" and "EPS MALLAMAS" do with 100. The code
// "0" is a non-empty text, so "AIC" counts as found and raises no notice. Inner blanks are part of
// a key: "CAPITAL SALUD EPS  SAS" matches only with its two blanks.
const Tabla kSalud = {{"EPS SURA", "48"},
                      {"NUEVA EPS", "53"},
                      {"EPS SANITAS", "56"},
                      {"SALUD TOTAL", "49"},
                      {"FAMISANAR", "115"},
                      {"COOMEVA EPS", "51"},
                      {"EPS MALLAMA", "100"},
                      {"MEDIMAS EPS", "55"},
                      {"MEDIMAS EPS SAS", "55"},
                      {"SAVIA SALUD", "61"},
                      {"COMPENSAR EPS", "62"},
                      {"COOPERATIVA DE SALUD Y DESARR", "0"},
                      {"AIC", "0"},
                      {"EPS ECOOPSOS SAS", "113"},
                      {"FOSYGA", "117"},
                      {"AMBUQ", "103"},
                      {"CAPITAL SALUD EPS  SAS", "121"},
                      {"CAJACOPI EPS", "104"},
                      {"EPS EMSSANAR", "97"},
                      {"ASOCIACION MUTUAL SER EMPRESA SOLIDA", "114"},
                      {"S.O.S. SERV.OCCIDENTAL DE SALUD", "58"},
                      {"ASOCIACION MUTUAL LA ESPERANZA ASMET", "89"},
                      {"COOP DE SALUD COMUNITARIA COMPARTA", "109"},
                      {"COMFHUILA", "105"},
                      {"EPS MALLAMAS", "100"},
                      {"COOPERATIVA DE SALUD Y DESARROLLO IN", "95"}};

QString Buscar(const Tabla& tabla, const QString& nombre) {
    // The comparison is exact, case included, and the first match wins. An empty answer means not
    // found, so no entry may carry an empty code.
    for (const auto& [n, código] : tabla)
        if (nombre == QString::fromUtf8(n)) return QString::fromUtf8(código);
    return {};
}

// The cell without its first blank-separated word (the entity's code), trimmed.
QString SinPrimeraPalabra(const QString& celda) {
    const QString t = celda.trimmed();
    const int blanco = t.indexOf(u' ');
    // "41 COMFAMA" gives "COMFAMA". A cell of a single word has no name after the code and gives
    // an empty text, which no table holds, so the caller raises its notice.
    return blanco < 0 ? QString() : t.mid(blanco + 1).trimmed();
}

}  // namespace

void AvisoEnCaja(const QString& título, const QString& texto) { plataforma::MsgBox(texto, plataforma::Crítico, título); }

QString ConvertirCentroCostos(plataforma::Conexión& c, const QString& nombre, const QString& referencia) {
    // The trim serves this test only; the search and the insert both use the name as given, so a
    // centre created here is found again by the same spelling.
    if (nombre.trimmed().isEmpty()) return {};
    // With duplicate names the lowest id is chosen, so repeated imports settle on the same centre.
    plataforma::Registros r =
        c.Consultar(QStringLiteral("SELECT IdNegocio FROM Negocios WHERE NombreNegocio = ? ORDER BY IdNegocio"), {nombre});
    if (!r.Fin() && r.Campo(0).Entero() != 0) return r.Campo(0).TextoInvariante();
    return c
        .InsertarDevolviendoId(QStringLiteral("INSERT INTO Negocios (IdUsuario, NombreNegocio, Referencia) VALUES (?, ?, ?)"),
                               {comun::VariablesBaseria().IdUsuario.toLongLong(), nombre, referencia},
                               QStringLiteral("IdNegocio"))
        .TextoInvariante();
}

QString ConvertirCargo(plataforma::Conexión& c, const QString& cargo, const QString& horasBase, const QString& salario,
                       const QString& idCentroCosto) {
    if (cargo.trimmed().isEmpty()) return {};
    plataforma::Registros r = c.Consultar(QStringLiteral("SELECT Id FROM ContratosCargosEmpleos WHERE Cargo = ? ORDER BY Id"), {cargo});
    // An existing title returns before the hours and salary are read, so its stored hourly value
    // stays as it was and a bad salary cannot reject the row.
    if (!r.Fin() && r.Campo(0).Entero() != 0) return r.Campo(0).TextoInvariante();
    // The hourly value: the salary's whole pesos over the base hours, exact.
    Decimal horaPagada;
    // Only the part before the first point counts: "1200000.50" with "240" base hours gives
    // 1200000 / 240 = 5000.
    const QString pesos = salario.trimmed().section(u'.', 0, 0);
    if (!pesos.isEmpty()) {
        const std::optional<Decimal> s = Decimal::Leer(pesos);
        const std::optional<Decimal> h = Decimal::Leer(comun::ConvertirPunto(horasBase.trimmed()));
        // Thrown ahead of the insert, so a rejected row leaves no half-made job title behind.
        if (!s) throw FilaRechazada(QStringLiteral("El salario \"%1\" no es un número").arg(salario));
        // Unreadable or zero hours skip the division, and horaPagada keeps its default value.
        if (h && *h != Decimal()) horaPagada = *s / *h;
    }
    // COALESCE covers the empty table, whose first id is then 1; with a highest id of 7 the new
    // title gets 8.
    const long long id = c.Consultar(QStringLiteral("SELECT COALESCE(MAX(Id), 0) FROM ContratosCargosEmpleos")).Campo(0).Entero() + 1;
    // A blank cost centre, which is what ConvertirCentroCostos answers for a blank name, is stored
    // as null; converting it to a number would store 0 instead. Unreadable hours are stored as the
    // default Decimal.
    c.Ejecutar(QStringLiteral("INSERT INTO ContratosCargosEmpleos (Id, Cargo, HorasBase, ValorHoraPagada, IBC_Por, IdCentroCosto) "
                              "VALUES (?, ?, ?, ?, 1, ?)"),
               {id, cargo, Decimal::Leer(comun::ConvertirPunto(horasBase.trimmed())).value_or(Decimal()), horaPagada,
                idCentroCosto.trimmed().isEmpty() ? Valor::Nulo() : Valor(idCentroCosto.toLongLong())});
    return QString::number(id);
}

QString convertirCaja(const QString& celda, const QString& nombreMostrado, int fila, const AvisoImportación& aviso) {
    const QString nombre = SinPrimeraPalabra(celda);
    const QString código = Buscar(kCajas, nombre);
    // The notice adds the employee's shown name and the row number, so the unmatched cell can be
    // found in the source.
    if (código.isEmpty()) aviso(QStringLiteral("Caja"), nombre + QStringLiteral(" - ") + nombreMostrado + QStringLiteral(" - IdRegistro:") + QString::number(fila));
    return código;
}

QString convertirPension(const QString& celda, const AvisoImportación& aviso) {
    const QString nombre = SinPrimeraPalabra(celda);
    const QString código = Buscar(kPensiones, nombre);
    if (código.isEmpty()) aviso(QStringLiteral("Pension"), nombre);
    return código;
}

QString convertirSalud(const QString& celda, const QString& nombreMostrado, int fila, const AvisoImportación& aviso) {
    const QString nombre = SinPrimeraPalabra(celda);
    // A cell "X1 NUEVA EPS" is searched as "NUEVA EPS" and gives "53".
    const QString código = Buscar(kSalud, nombre);
    if (código.isEmpty()) aviso(QStringLiteral("Salud"), nombre + QStringLiteral(" - ") + nombreMostrado + QStringLiteral(" - IdRegistro:") + QString::number(fila));
    return código;
}

QString convertirARL(const QString& celda, const AvisoImportación& aviso) {
    const int barra = celda.indexOf(u'/');
    // "ARL/0.522 %" gives the rate "0.522" and so the code "0". Without a slash the rate becomes
    // "-1", a key the table lacks, and the notice shows that value. A blank right after the slash
    // leaves the rate empty, which is not found either.
    const QString tasa = barra < 0 ? QStringLiteral("-1") : celda.mid(barra + 1).section(u' ', 0, 0);
    // Rates are compared as text, not as numbers: "0.522" matches but "0.5220" does not.
    const QString código = Buscar(kRiesgos, tasa);
    if (código.isEmpty()) aviso(QStringLiteral("ARL"), tasa);
    return código;
}

}  // namespace baseria::importaciones
