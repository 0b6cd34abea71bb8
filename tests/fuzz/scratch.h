// Fuzz targets that hand a reader a file: the input is written to a file of
// the process's own in a scratch folder, which goes when the process ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The path of a file that holds the `size` bytes of `data`.
std::string scratchfile(const std::uint8_t* data, std::size_t size);
