/*
 * Splits a bar-separated string into identifiers once, at construction, and then turns an index
 * into a Qt shape through the number stored at that position, so reordering the list changes what
 * every index means. ShowCursor builds and remembers the cursor object but applies it to no
 * widget.
 */
#include "telarin/pintores/clscursor.h"

#include <stdexcept>

namespace telarin {

clsCursor::clsCursor()
    : ids_(QStringLiteral("32512|32513|32514|32515|32516|32631|32642|32643|32644|32645|32646|32648|32649|32650|"
                          "32651|32652|32653|32654|32655|32656|32657|32658|32659|32660|32661|32662|32663")
               .split(u'|')) {}

std::optional<QCursor> clsCursor::ShowCursor(int índice) {
    if (índice < 0 || índice >= ids_.size()) throw std::out_of_range("clsCursor: índice fuera de la lista");
    std::optional<Qt::CursorShape> forma;
    switch (ids_[índice].toInt()) {
    case 32512: forma = Qt::ArrowCursor; break;
    case 32513: forma = Qt::IBeamCursor; break;
    case 32514: forma = Qt::WaitCursor; break;
    case 32515: forma = Qt::CrossCursor; break;
    case 32516: forma = Qt::UpArrowCursor; break;
    case 32642: forma = Qt::SizeFDiagCursor; break;
    case 32643: forma = Qt::SizeBDiagCursor; break;
    case 32644: forma = Qt::SizeHorCursor; break;
    case 32645: forma = Qt::SizeVerCursor; break;
    case 32646: forma = Qt::SizeAllCursor; break;
    case 32648: forma = Qt::ForbiddenCursor; break;
    case 32649: forma = Qt::PointingHandCursor; break;
    case 32650: forma = Qt::BusyCursor; break;
    case 32651: forma = Qt::WhatsThisCursor; break;
    default: break;  // pen and panning pointers: none on this platform
    }
    // Identifiers without a case, such as 32631 at index 5, leave forma empty, so the call returns
    // the cursor of the last index that did match.
    if (forma) actual_ = QCursor(*forma);
    return actual_;
}

}  // namespace telarin
