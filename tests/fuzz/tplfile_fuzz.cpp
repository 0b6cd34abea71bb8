// palette.tpl as weaver reads it: the layout check, then its 16 colours.
#include "platform.h"
#include "scratch.h"
#include "tplfile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string name = scratchfile(data, size);
    std::FILE* tpl = openfile(name.c_str(), "rb");
    const std::optional<TplLayout> layout = readtpllayout(tpl);
    std::fclose(tpl);
    if (!layout || static_cast<std::size_t>(layout->size) != size) {
        std::abort();
    }
    // A file that passes the check holds all 16 colours.
    if (tplproblem(*layout, name, kColours).empty()) {
        const std::size_t end = kTplColoursStart + tplcoloursize(layout->format) * kColours;
        if (end > size) {
            std::abort();
        }
        for (std::size_t i = 0; i < kColours; ++i) {
            (void)tplcolour(layout->format, data + kTplColoursStart + tplcoloursize(layout->format) * i);
        }
    }
    return 0;
}
