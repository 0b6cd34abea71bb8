#include "statefile.h"

#include <cstdlib>
#include <string>

int fuzzstatefile(MemoryFile kind, const std::uint8_t* data, std::size_t size)
{
    const Outcome<ColourMemory, MemoryProblem> read =
        readcolourmemory(kind, std::string(reinterpret_cast<const char*>(data), size));
    if (read.ok() && read.value.words.size() != 256) {
        std::abort();
    }
    for (const ColourWord word : read.value.words) {
        if (word.value != word.colour().value) {
            std::abort();
        }
    }
    if (!read.ok() && memorymessage("state", read.problem, read.value.number).empty()) {
        std::abort();
    }
    return 0;
}
