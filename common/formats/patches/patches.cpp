#include "formats/patches/patches.h"

#include "console/filename.h"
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

std::string patchmessage(const std::string& name, const std::string& romname, std::int64_t romsize,
                         std::uint32_t romcrc, const Outcome<PatchFacts, PatchFileProblem>& read)
{
    const char* file = name.c_str();
    switch (read.problem) {
    case PatchFileProblem::notips:
        return textf(kNotIps, file);
    case PatchFileProblem::notbps:
        return textf(kNotBps, file);
    case PatchFileProblem::anotherrom:
        if (extensionof(name) == ".ips") {
            return textf(kIpsAnotherRom, file, static_cast<unsigned long long>(read.value.offset), romname.c_str(),
                         static_cast<long long>(romsize));
        }
        return textf(kBpsAnotherRom, file, static_cast<long long>(read.value.size), read.value.crc, romname.c_str(),
                     static_cast<long long>(romsize), romcrc);
    case PatchFileProblem::toolarge:
        return textf(kBpsTooLarge, file, static_cast<long long>(read.value.targetsize),
                     static_cast<long long>(kLargestPatchedRom));
    case PatchFileProblem::damaged:
    case PatchFileProblem::toofar:
    case PatchFileProblem::none:
        break;
    }
    return textf(extensionof(name) == ".ips" ? kIpsDamaged : kBpsDamaged, file);
}
