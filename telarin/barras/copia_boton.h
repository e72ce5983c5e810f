#pragma once
// A new element of an indexed list of buttons: a copy of element 0 that takes
// over all of its current properties (size, font, colours, style, pictures, help
// text and tooltip), hidden until its owner places and shows it.
#include "telarin/botones/boton2014.h"

namespace telarin {

Boton2014* CopiarBotón(const Boton2014* modelo, QWidget* padre);

}  // namespace telarin
