#pragma once
// A stamp of an application's settings as they stand (see configuracion.h).
#include <QString>
#include <cstdint>

namespace plataforma {

// Changes at once when this process writes the application's settings, and
// within a quarter of a second when their file on disk changes (another
// program); it never comes back to an earlier value. Readers that derive values from many keys keep them while the stamp
// stays the same, instead of reading every key again.
std::uint64_t SelloAjustes(const QString& aplicación);

}  // namespace plataforma
