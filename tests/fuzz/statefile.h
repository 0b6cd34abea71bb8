// The body of the fuzz targets of the colour-memory readers: a state that
// validates holds 256 colour words, none with bit 15 set, and every refusal
// has its message.
#pragma once

#include "colourmemory.h"

#include <cstddef>
#include <cstdint>

int fuzzstatefile(MemoryFile kind, const std::uint8_t* data, std::size_t size);
