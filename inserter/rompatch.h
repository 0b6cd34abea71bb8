// Writing the palette into the ROM image in place, all or nothing.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// Writes `bytes` at `offset` of the ROM `name`, open for update as `rom`, and
// closes `rom`; an offset at or past the end grows the file, a gap reading
// as zero bytes. When the ROM's size cannot be told, or a write or the close
// fails, the ROM keeps (or gets back) its old length and bytes, and the
// result is false.
bool patchrom(std::FILE* rom, const std::string& name, std::int64_t offset, const std::string& bytes);
