#pragma once
// The boundary between an event and a control's public members. A member may
// let an error reach its caller; when the caller is an event of the user (a key,
// a click, a signal of a child), nothing above it can take the error, and an
// exception that leaves Qt's event loop ends the program. The control runs what
// the event asked for here: an error is shown through the dialog service and
// the event ends.
#include <exception>
#include <functional>

namespace telarin {

// Shows the error (critical icon, title "Orbelia").
void MostrarErrorEvento(const std::exception& error);

// Runs acción; true when it ended without an error, false after showing it.
bool ProtegerEvento(const std::function<void()>& acción);

}  // namespace telarin
