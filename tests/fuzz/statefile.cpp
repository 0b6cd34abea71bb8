/*
 * Runs a colour-memory reader on an input held in memory and aborts, which the fuzzer reports as a
 * crash, when the result breaks a rule.
 */
#include "statefile.h"

#include <cstdlib>
#include <string>

int fuzzstatefile(const char* name, const std::uint8_t* data, std::size_t size)
{
    const Outcome<ColourMemory, MemoryProblem> read =
        readcolourmemory(name, std::string(reinterpret_cast<const char*>(data), size));
    const std::size_t words = read.value.words.size();
    const bool dump = read.value.maker == MemoryMaker::dump;
    // 48 words pass for a dump, 40 do not; 0 needs its own test because 0 % 16 is 0.
    if (read.ok() && (dump ? words == 0 || words > 256 || words % 16 != 0 : words != 256)) {
        std::abort();
    }
    for (const ColourWord word : read.value.words) {
        if (word.value != word.colour().value) {
            std::abort();
        }
    }
    if (!read.ok() && memorymessage(name, read).empty()) {
        std::abort();
    }
    return 0;
}
