#pragma once
// clsCursor: turns one of the platform's standard pointers, chosen by its index
// in a fixed list of 27 classic pointer identifiers, into a cursor object that a
// control can use as its custom pointer (the link label shows the hand with it).
#include <QCursor>
#include <QStringList>
#include <optional>

namespace telarin {

class clsCursor {
public:
    clsCursor();

    // The pointer at that index of the list (0 arrow, 1 I-beam, 2 hourglass,
    // 3 cross, 4 up arrow, 6 to 9 the sizing arrows, 10 four-way move,
    // 11 not allowed, 12 hand, 13 arrow with hourglass, 14 arrow with question
    // mark). An identifier the platform has no pointer for leaves the current
    // picture as it was (at first none). An index outside 0-26 throws
    // std::out_of_range.
    std::optional<QCursor> ShowCursor(int índice);
    std::optional<QCursor> Actual() const { return actual_; }
    // The identifiers, in list order.
    const QStringList& Identificadores() const { return ids_; }

private:
    QStringList ids_;
    std::optional<QCursor> actual_;
};

}  // namespace telarin
