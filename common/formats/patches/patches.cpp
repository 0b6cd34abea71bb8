#include "formats/patches/patches.h"

#include "console/filename.h"
#include "console/messages.h"
#include "console/texts.h"
#include "formats/patches/patchparts.h"

void patches::putbyte(std::string& target, std::size_t at, char byte)
{
    if (target.size() <= at) {
        target.resize(at + 1, '\0');
    }
    target[at] = byte;
}

Outcome<PatchKind> patchkindofname(const std::string& name)
{
    const std::string extension = extensionof(name);
    if (extension == ".ips") {
        return {Unexplained::none, PatchKind::ips};
    }
    return {extension == ".bps" ? Unexplained::none : Unexplained::failed, PatchKind::bps};
}

Outcome<PatchFacts, PatchFileProblem> applypatch(PatchKind kind, const std::string& patch, const std::string& rom)
{
    return kind == PatchKind::ips ? patches::applyips(patch, rom) : patches::applybps(patch, rom);
}

Outcome<std::string, PatchFileProblem> makepatch(PatchKind kind, const std::string& source, const std::string& target,
                                                 const std::string& metadata)
{
    if (kind == PatchKind::ips) {
        return patches::makeips(source, target);
    }
    return {PatchFileProblem::none, patches::makebps(source, target, metadata)};
}

namespace {

// What fills a message of a refused patch, after the file's name. A
// damaged patch and one made for another ROM are told of by their kind: the
// table's texts are a BPS's, an IPS's are kIpsDamaged and kIpsAnotherRom.
enum class PatchFields {
    name,
    damaged,
    anotherrom, // the ROM it was made for and the ROM given
    targetsize, // the size of its target and the largest
};
constexpr Message<PatchFileProblem, PatchFields> kPatchMessages[] = {
    {PatchFileProblem::notips, kNotIps, PatchFields::name},
    {PatchFileProblem::notbps, kNotBps, PatchFields::name},
    {PatchFileProblem::damaged, kBpsDamaged, PatchFields::damaged},
    {PatchFileProblem::anotherrom, kBpsAnotherRom, PatchFields::anotherrom},
    // A change that no IPS reaches is refused when the patch is written.
    {PatchFileProblem::toofar, kBpsDamaged, PatchFields::damaged},
    {PatchFileProblem::toolarge, kBpsTooLarge, PatchFields::targetsize},
};
static_assert(messagetable(kPatchMessages, PatchFileProblem::toolarge));

} // namespace

std::string patchmessage(const std::string& name, const std::string& romname, std::int64_t romsize,
                         std::uint32_t romcrc, const Outcome<PatchFacts, PatchFileProblem>& read)
{
    const char* file = name.c_str();
    const bool ips = extensionof(name) == ".ips";
    const auto& message = messageof(kPatchMessages, read.problem);
    switch (message.fields) {
    case PatchFields::name:
        return textf(message.text, file);
    case PatchFields::anotherrom:
        if (ips) {
            return textf(kIpsAnotherRom, file, static_cast<unsigned long long>(read.value.offset), romname.c_str(),
                         static_cast<long long>(romsize));
        }
        return textf(message.text, file, static_cast<long long>(read.value.size), read.value.crc, romname.c_str(),
                     static_cast<long long>(romsize), romcrc);
    case PatchFields::targetsize:
        return textf(message.text, file, static_cast<long long>(read.value.targetsize),
                     static_cast<long long>(kLargestPatchedRom));
    case PatchFields::damaged:
        break;
    }
    return textf(ips ? kIpsDamaged : message.text, file);
}
