// kestrel ROM SHOT [PART]: the places that hold the colours of a screenshot
// or of a part of it, in any order.
#pragma once

#include "look/simdpaths.h"

#include <string>

int searchpicture(const std::string& romname, const std::string& name, const std::string& bytes,
                  const std::string* partname, SimdPath path);
