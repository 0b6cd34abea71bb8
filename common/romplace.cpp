/*
 * Opens the ROM and parses the offset argument, printing the progress lines in between. The opened
 * stream is handed over in RomPlace even when the offset is bad, so the caller has it in both
 * cases.
 */
#include "romplace.h"

#include "console.h"
#include "platform.h"
#include "texts.h"

Outcome<RomPlace, PlaceProblem> openromplace(const std::string& name, const char* mode, const std::string& offset)
{
    const Outcome<std::FILE*, FileProblem> opened = openfile(name.c_str(), mode);
    if (!opened.ok()) {
        return {PlaceProblem::romunopenable, {}};
    }
    std::FILE* rom = opened.value;
    printloading(kRomFound);
    const Outcome<OffsetArgument, OffsetProblem> argument = parseoffset(offset);
    if (argument.value.hexadecimal) {
        std::fputs(kOffsetConverted, stdout);
    }
    const RomPlace place{rom, argument.value.value, argument.problem};
    return {argument.ok() ? PlaceProblem::none : PlaceProblem::offset, place};
}
