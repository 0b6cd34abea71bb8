/*
 * Opens a ROM as a stream, takes its size and detects its mapping, and words what went wrong.
 * openmappedrom goes through openrom, romsize and detectmapping in that order and stops at the
 * first failure, while romopener keeps the name so that further streams can be opened later.
 */
#include "modes/romfile.h"

#include "console/messages.h"
#include "console/platform.h"
#include "kestreltexts.h"

#include <limits>

using namespace kestrel;

namespace {

enum class RomFields {
    none,
    name,
};
constexpr Message<RomProblem, RomFields> kRomMessages[] = {
    {RomProblem::missing, kRomMissing, RomFields::none},
    {RomProblem::unreadable, kRomUnreadable, RomFields::none},
    {RomProblem::toolarge, kRomTooLarge, RomFields::none},
    {RomProblem::empty, kRomEmpty, RomFields::name},
};
static_assert(messagetable(kRomMessages, RomProblem::empty));

} // namespace

std::string rommessage(const std::string& name, RomProblem problem)
{
    const auto& message = messageof(kRomMessages, problem);
    return message.fields == RomFields::name ? textf(message.text, name.c_str()) : message.text;
}

Outcome<std::FILE*, RomProblem> openrom(const std::string& name)
{
    const Outcome<std::FILE*, FileProblem> rom = openfile(name.c_str(), "rb");
    return {rom.ok() ? RomProblem::none : RomProblem::missing, rom.value};
}

Outcome<std::int32_t, RomProblem> romsize(std::FILE* rom)
{
    const Outcome<std::int64_t> size = filesize(rom);
    if (!size.ok()) {
        return {RomProblem::unreadable, 0};
    }
    // Checked before the cast, which would change a larger number: 2147483647 bytes still pass,
    // one more is toolarge.
    if (size.value > std::numeric_limits<std::int32_t>::max()) {
        return {RomProblem::toolarge, 0};
    }
    return {RomProblem::none, static_cast<std::int32_t>(size.value)};
}

Outcome<MappedRom, RomProblem> openmappedrom(const std::string& name)
{
    MappedRom rom;
    const Outcome<std::FILE*, RomProblem> file = openrom(name);
    if (!file.ok()) {
        return {file.problem, rom};
    }
    rom.file = file.value;
    const Outcome<std::int32_t, RomProblem> size = romsize(rom.file);
    // A size of 0 is no failure of romsize, so it is told apart here as empty. At this return rom
    // holds the stream, but neither size nor map has been filled in.
    if (!size.ok() || size.value == 0) {
        return {size.ok() ? RomProblem::empty : size.problem, rom};
    }
    rom.size = size.value;
    rom.map = detectmapping(filereader(rom.file), rom.size);
    return {RomProblem::none, rom};
}

RomOpener romopener(const std::string& name)
{
    // The name is captured by copy, so the opener can outlive the string it was made from.
    return [name] {
        const Outcome<std::FILE*, RomProblem> rom = openrom(name);
        return Outcome<std::FILE*>{rom.ok() ? Unexplained::none : Unexplained::failed, rom.value};
    };
}
