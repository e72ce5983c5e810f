/*
 * Reads and builds the two texts that describe bar buttons. In the three-row text the property is
 * the row and the button the column, while in the strip's list each button is a row of its own, so
 * the index arguments swap places between the two groups of readers. All the readers split with
 * the same two separators, and numbers get a fallback when they cannot be read.
 */
#include "telarin/barras/propiedades_botones.h"

#include "comun/funciones_standar.h"
#include "plataforma/valor.h"

#include <QStringList>

namespace telarin {

namespace {
const QString kRegistro = QStringLiteral(";");
const QString kCampoPropBotones = QStringLiteral("|");
}  // namespace

// The fourth argument is 0 for the numeric fields and 1 for the texts. From "0|1;Ayuda|;A|B",
// button 1 has flag "1", an empty help text and caption "B".
QString BanderaBotón(const QString& propiedades, int botón) {
    return comun::DevolverCampoMatrixD(propiedades, 0, botón, 0, kRegistro, kCampoPropBotones);
}

QString AyudaBotón(const QString& propiedades, int botón) {
    return comun::DevolverCampoMatrixD(propiedades, 1, botón, 1, kRegistro, kCampoPropBotones);
}

QString TítuloBotón(const QString& propiedades, int botón) {
    return comun::DevolverCampoMatrixD(propiedades, 2, botón, 1, kRegistro, kCampoPropBotones);
}

long long NúmeroBandera(const QString& bandera) {
    // The leading whole number, sign included; anything else reads 0.
    const QString t = bandera.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) ++i;
    const qsizetype inicioDígitos = i;
    while (i < t.size() && t[i].isDigit()) ++i;
    // No digit after the optional sign, as in "", "-" or "abc". "-1x" goes on and reads -1.
    if (i == inicioDígitos) return 0;
    bool ok = false;
    const long long n = t.left(i).toLongLong(&ok);
    // A number too large for long long also reads 0, which BanderaMuestra takes as shown.
    return ok ? n : 0;
}

// Separators inside the texts are not escaped, so a ";" or "|" in one would shift the fields after
// it. No ";" closes the last row, and an empty vector gives ";;".
QString ArmarPropiedadesBotones(const std::vector<DatosBotón>& botones) {
    QStringList banderas, ayudas, títulos;
    for (const DatosBotón& b : botones) {
        banderas << b.bandera;
        ayudas << b.ayuda;
        títulos << b.título;
    }
    return banderas.join(kCampoPropBotones) + kRegistro + ayudas.join(kCampoPropBotones) + kRegistro + títulos.join(kCampoPropBotones);
}

int CantidadBotonesLista(const QString& lista) { return comun::DevolverElementosMatrix(lista, kRegistro); }

QString TítuloBotónLista(const QString& lista, int registro) {
    return comun::DevolverCampoMatrixD(lista, registro, 0, 1, kRegistro, kCampoPropBotones);
}

double AnchoBotónLista(const QString& lista, int registro) {
    const QString campo = comun::DevolverCampoMatrixD(lista, registro, 1, 0, kRegistro, kCampoPropBotones);
    const double ancho = plataforma::Valor(comun::ConvertirPunto(campo)).Doble();
    // The limit is strict: 100 gives 1200, 101 stays 101.
    return ancho > 100 ? ancho : 1200;
}

}  // namespace telarin
