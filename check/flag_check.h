// tovi check's reading of the levels that show a country's flag (flag = "FR"): the level names
// that country, by ISO's short or common name among its answers (a level that asks which
// country flies the flag) or in its question or hints (one that asks about the country), and
// names no other country instead: a swapped flag is caught.
#pragma once

#include "content/diagnostics.h"
#include "content/pack.h"

namespace check {

void CheckFlags(const content::Pack& pack, content::Diagnostics& diagnostics);

}  // namespace check
