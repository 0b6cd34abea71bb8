// The readers of IPS and BPS patches, given to weaver as PATCH: any input is
// read or refused, and a patch read, written again by weaver's writer, reads
// back as the same ROM. A BPS gets its footer of CRC32s made right, so that
// its actions are read.
#include "formats/littleendian.h"
#include "formats/patches/patches.h"

#include <cstdlib>
#include <string>

namespace {

const std::string kRom = [] {
    std::string rom(256, '\0');
    for (std::size_t k = 0; k < rom.size(); ++k) {
        rom[k] = static_cast<char>(k * 37 + 11);
    }
    return rom;
}();

void roundtrip(PatchKind kind, const std::string& patch)
{
    const Outcome<PatchFacts, PatchFileProblem> read = applypatch(kind, patch, kRom);
    if (!read.ok() || read.value.target.size() < kRom.size()) {
        return;
    }
    const Outcome<std::string, PatchFileProblem> made = makepatch(kind, kRom, read.value.target);
    if (made.ok() && applypatch(kind, made.value, kRom).value.target != read.value.target) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    roundtrip(PatchKind::ips, input);
    // The input stands for the BPS up to its CRC32s: the source's is this
    // ROM's, the target's taken from the input's last 4 bytes, the patch's
    // its own.
    if (size >= 4) {
        std::string patch = input.substr(0, size - 4);
        putlittle(patch, crc32of(kRom), 4);
        patch += input.substr(size - 4);
        putlittle(patch, crc32of(patch), 4);
        roundtrip(PatchKind::bps, patch);
    }
    return 0;
}
