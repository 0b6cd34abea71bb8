// kestrel ROM: every place where the palette of palette.bmp is stored,
// logged in pallog.log as the scan goes.
#pragma once

#include "look/simdpaths.h"

#include <string>

int searchbitmap(const std::string& romname, SimdPath path);
