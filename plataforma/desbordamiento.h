#pragma once
// The refusal of an exact decimal operation whose result does not fit the
// decimal's count (about ±922 337 203 685 477): multiplication, division,
// rounding, reading a text or a binary double throw it instead of wrapping
// round to another amount.
#include <QString>
#include <stdexcept>

namespace plataforma {

class ErrorDesbordamiento : public std::overflow_error {
public:
    ErrorDesbordamiento();
    // "El valor es demasiado grande ..." for the user.
    QString Mensaje() const;
};

}  // namespace plataforma
