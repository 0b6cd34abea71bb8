// kestrel ROM COLOURS: every row of a colour memory (a savestate or a CGRAM
// dump) or of a palette file, found whole or in pieces.
#pragma once

#include "modes/searchinput.h"
#include "look/simdpaths.h"

#include <string>

int searchcolours(const std::string& romname, const std::string& name, const SearchInput& input, SimdPath path);
