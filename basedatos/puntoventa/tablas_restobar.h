#pragma once
// The restaurant screen's views: the day's payments, one row per receipt line.
#include "basedatos/esquema.h"

#include <vector>

namespace basedatos {
std::vector<Vista> VistasRestobar();
}
