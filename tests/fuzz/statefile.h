// The body of the fuzz targets of the colour-memory readers, each with a
// file name of its kind: a state that validates holds 256 colour words, a
// dump whole rows, none with bit 15 set, every refusal has its message, and
// a state's screen is redrawn whole whatever its registers hold.
#pragma once

#include "formats/colourmemory.h"

#include <cstddef>
#include <cstdint>

int fuzzstatefile(const char* name, const std::uint8_t* data, std::size_t size);
