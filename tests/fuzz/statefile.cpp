/*
 * Aborts, which the fuzzer reports as a crash, as soon as the reader's result breaks a rule.
 */
#include "statefile.h"

#include "formats/screen/renderer.h"

#include <cstdlib>
#include <string>

int fuzzstatefile(const char* name, const std::uint8_t* data, std::size_t size)
{
    const Outcome<ColourMemory, MemoryProblem> read =
        readcolourmemory(name, std::string(reinterpret_cast<const char*>(data), size));
    const std::size_t rows = read.value.rows.size();
    const bool dump = read.value.maker == MemoryMaker::dump;
    // A dump may stop short, at 1 to 16 rows; any other maker must fill all 16.
    if (read.ok() && (dump ? rows == 0 || rows > 16 : rows != 16)) {
        std::abort();
    }
    // Not guarded by ok(): rows left in a refused result must pass too.
    for (const PaletteWords& row : read.value.rows) {
        for (const ColourWord word : row) {
            if (word.value != word.colour().value) {
                std::abort();
            }
        }
    }
    // The screen is optional, so it is tested before being dereferenced.
    if (read.ok() && read.value.screen && renderscreen(*read.value.screen).pixels.size() != kFramePixels) {
        std::abort();
    }
    if (!read.ok() && memorymessage(name, read).empty()) {
        std::abort();
    }
    return 0;
}
