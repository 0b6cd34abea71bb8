// The converter's readers, each a fuzz target of its own: any bytes as a
// file of the format; what is read and written again reads back the same.
#pragma once

#include "formats/palettefiles.h"

#include <cstddef>
#include <cstdint>

int fuzzpalettefile(PaletteFormat format, const char* name, const std::uint8_t* data, std::size_t size);
