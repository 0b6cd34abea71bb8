// The colour-memory reader of retroarch savestates: a state that validates holds
// 256 colour words, none with bit 15 set.
#include "colourmemory.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Outcome<ColourMemory, MemoryProblem> read =
        readcolourmemory(MemoryFile::retroarch, std::string(reinterpret_cast<const char*>(data), size));
    if (read.ok() && read.value.words.size() != 256) {
        std::abort();
    }
    for (const ColourWord word : read.value.words) {
        if (word.value != word.colour().value) {
            std::abort();
        }
    }
    (void)memorymessage("state", read.problem, read.value.number);
    return 0;
}
