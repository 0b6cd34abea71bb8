// magpie and weaver read their 16 colours one at a time, each through a
// stream of its own: after colour i the file is opened afresh and positioned
// at colour i + 1, also after the last colour. None of these streams is
// closed before the process ends.
#pragma once

#include "outcome.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

enum class ColourProblem {
    none,
    // A read failed with an error, or a stream could not be positioned.
    unreadable,
    // The file could not be opened again after a colour.
    unopenable,
};

// Reads the 16 records of `size` (at most 4) bytes from `start` on, the
// first through `file`, record i from start + size x i. A byte past the end
// of the file reads as 0xFF. `colour(i, bytes)` runs after record i is read
// and before the next one is.
Outcome<Done, ColourProblem> readcolours(std::FILE* file, const std::string& name, std::int64_t start, std::size_t size,
                                         const std::function<void(std::size_t, const std::uint8_t*)>& colour);
