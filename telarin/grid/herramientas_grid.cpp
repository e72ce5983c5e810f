/*
 * Shows the grid tools' dialogs and converts between numbers and the text cells display. A single
 * process-wide driver, swapped in and out by ConductorDiálogosGrid, decides whether a dialog runs
 * its own modal loop or is handed to a function. On the number side NúmeroLocal does the strict
 * reading, and the other two readers prepare a text or a prefix for it.
 */
#include "telarin/grid/herramientas_grid.h"

#include "plataforma/valor.h"

#include <QGuiApplication>

namespace telarin {

namespace {
ConductorGrid& Conductor() {
    static ConductorGrid c;
    return c;
}
}  // namespace

void MostrarDiálogoGrid(QDialog& diálogo) {
    // Works on a copy, so a driver that installs or removes another one while it runs does not
    // destroy the function being executed.
    if (ConductorGrid c = Conductor()) {
        c(diálogo);
        diálogo.hide();
        return;
    }
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        qFatal("MostrarDiálogoGrid: el diálogo %s se abrió sin conductor en la plataforma offscreen",
               qPrintable(diálogo.windowTitle()));
    diálogo.exec();
}

// Each object keeps the driver it displaced, so nested objects must be destroyed in reverse order
// of creation for the right one to come back.
ConductorDiálogosGrid::ConductorDiálogosGrid(ConductorGrid conductor) : anterior_(std::move(Conductor())) {
    Conductor() = std::move(conductor);
}

ConductorDiálogosGrid::~ConductorDiálogosGrid() { Conductor() = std::move(anterior_); }

QChar MarcaDecimal() { return plataforma::SeparadorDecimal(); }
QChar MarcaMiles() { return MarcaDecimal() == u'.' ? u',' : u'.'; }

std::optional<plataforma::Decimal> NúmeroLocal(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty()) return std::nullopt;
    const QChar dec = MarcaDecimal(), miles = MarcaMiles();
    QString limpio;
    bool dígitos = false, marca = false;
    // With a decimal comma, "1.234,5" becomes "1234.5" for Decimal::Leer. Grouping marks are
    // dropped wherever they follow a digit before the decimal mark, without checking groups of
    // three: "1.2.3" reads as 123.
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if ((c == u'-' || c == u'+') && i == 0) limpio += c;
        else if (c.isDigit()) {
            limpio += c;
            dígitos = true;
        } else if (c == miles && !marca && dígitos) continue;
        else if (c == dec && !marca) {
            marca = true;
            limpio += u'.';
        } else return std::nullopt;
    }
    if (!dígitos) return std::nullopt;
    if (limpio.startsWith(u'+')) limpio.remove(0, 1);
    return plataforma::Decimal::Leer(limpio);
}

std::optional<NúmeroMostrado> LeerNúmeroMostrado(const QString& texto) {
    QString t = texto.trimmed();
    NúmeroMostrado r;
    if (t.endsWith(u'%')) {
        r.porcentaje = true;
        t.chop(1);
    }
    // What may stand before the digits: blanks, one money sign, one sign.
    bool moneda = false, signo = false, negativo = false;
    int i = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.isSpace()) continue;
        if (c == u'$' && !moneda) moneda = true;
        else if ((c == u'-' || c == u'+') && !signo) {
            signo = true;
            negativo = c == u'-';
        } else break;
    }
    // NúmeroLocal accepts a sign of its own, so without this test "--5" would pass: the loop takes
    // the first "-" and stops at the second.
    if (i >= t.size() || !(t[i].isDigit() || t[i] == MarcaDecimal())) return std::nullopt;
    const auto n = NúmeroLocal(t.mid(i));
    if (!n) return std::nullopt;
    r.valor = negativo ? -*n : *n;
    return r;
}

plataforma::Decimal NúmeroAlInicio(const QString& texto) {
    const QString t = texto.trimmed();
    // fin bounds the run of number characters, then shorter prefixes are tried. With a decimal
    // comma, "1,2,3 m" fails as "1,2,3" and "1,2," and gives 1.2.
    int fin = 0;
    if (fin < t.size() && (t[fin] == u'-' || t[fin] == u'+')) ++fin;
    while (fin < t.size() && (t[fin].isDigit() || t[fin] == MarcaDecimal() || t[fin] == MarcaMiles())) ++fin;
    // Take the longest prefix that reads as a number.
    for (int n = fin; n > 0; --n)
        if (auto d = NúmeroLocal(t.left(n))) return *d;
    return {};
}

QString TextoNúmeroLocal(plataforma::Decimal d) {
    QString t = d.Texto();
    if (MarcaDecimal() != u'.') t.replace(u'.', MarcaDecimal());
    return t;
}

}  // namespace telarin
