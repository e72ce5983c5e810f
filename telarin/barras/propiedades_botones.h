#pragma once
// The two button strings of the bars.
//
// The title bar and the record tool bar describe their buttons with one text of
// three rows joined by ";": row 0 the flag of each button (a number: 0 shown,
// any other value hidden), row 1 its help text, row 2 its caption; within a row
// the fields are joined by "|", field i belonging to button i. The count of
// buttons is kept apart; fields beyond it are ignored and missing ones take
// defaults ("0" for a flag, an empty text otherwise). An empty string reads
// "-1" for every field. Example: "0|0;|Agregar cliente;X|".
//
// The button strip keeps a list of its own: one record per button, each
// "caption|width;" (the last one too), width in twips.
#include <QString>
#include <vector>

namespace telarin {

// Field `botón` of a row of the title bar's string, as the bar reads it: the
// flag as a number written as text ("0" for an empty, missing or signed field),
// the help text and the caption as they are.
QString BanderaBotón(const QString& propiedades, int botón);
QString AyudaBotón(const QString& propiedades, int botón);
QString TítuloBotón(const QString& propiedades, int botón);

// A flag as a number: the number its text begins with, 0 when none.
long long NúmeroBandera(const QString& bandera);
// Whether a flag shows its button: it reads 0.
inline bool BanderaMuestra(const QString& bandera) { return NúmeroBandera(bandera) == 0; }

struct DatosBotón {
    QString bandera;
    QString ayuda;
    QString título;
};

// The title bar's string of the given buttons, in index order.
QString ArmarPropiedadesBotones(const std::vector<DatosBotón>& botones);

// The button strip's list: number of buttons (the number of ";"), caption of
// record i, and width of record i (1200 when missing, not a number or not above
// 100).
int CantidadBotonesLista(const QString& lista);
QString TítuloBotónLista(const QString& lista, int registro);
double AnchoBotónLista(const QString& lista, int registro);

}  // namespace telarin
