// palette.tpl as weaver reads it: the layout check, then its 16 colours.
#include "console/platform.h"
#include "formats/tplfile.h"
#include "scratch.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string name = scratchfile(data, size);
    std::FILE* tpl = openfile(name.c_str(), "rb").value;
    const Outcome<TplLayout, TplProblem> layout = readtpllayout(tpl, kColours);
    std::fclose(tpl);
    if (layout.problem == TplProblem::unreadable || static_cast<std::size_t>(layout.value.size) != size) {
        std::abort();
    }
    // A file that passes the check holds all 16 colours.
    if (layout.ok()) {
        const TplFormat format = layout.value.format;
        const std::size_t end = kTplColoursStart + tplcoloursize(format) * kColours;
        if (end > size) {
            std::abort();
        }
        for (std::size_t i = 0; i < kColours; ++i) {
            (void)tplcolour(format, data + kTplColoursStart + tplcoloursize(format) * i);
        }
    }
    return 0;
}
