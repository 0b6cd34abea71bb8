// IPS patches (their layout in patches.h).
#include "formats/patches/patchparts.h"

#include <algorithm>

namespace patches {

namespace {

constexpr char kIpsMagic[] = "PATCH";
constexpr std::size_t kIpsMagicLength = 5;
constexpr char kIpsEnd[] = "EOF";
constexpr std::uint32_t kIpsEndOffset = 0x454F46;
constexpr std::uint64_t kIpsReach = std::uint64_t{1} << 24;
constexpr std::size_t kLongestRecord = 0xFFFF;

std::uint32_t big(const std::string& bytes, std::size_t at, std::size_t width)
{
    std::uint32_t value = 0;
    for (std::size_t k = 0; k < width; ++k) {
        value = value << 8 | static_cast<std::uint8_t>(bytes[at + k]);
    }
    return value;
}

void putbig(std::string& bytes, std::uint32_t value, int width)
{
    for (int k = width - 1; k >= 0; --k) {
        bytes += static_cast<char>(value >> (8 * k));
    }
}

// A record of `length` bytes at `offset` just written: a loose end where its
// first or its last byte is what `rom` holds there.
void countlooseends(PatchFacts& facts, const std::string& rom, std::size_t offset, std::size_t length)
{
    const auto kept = [&](std::size_t at) { return at < rom.size() && facts.target[at] == rom[at]; };
    facts.looseends += kept(offset) || kept(offset + length - 1) ? 1 : 0;
}

} // namespace

Applied applyips(const std::string& patch, const std::string& rom)
{
    if (patch.compare(0, kIpsMagicLength, kIpsMagic) != 0) {
        return refused(PatchFileProblem::notips);
    }
    PatchFacts facts;
    facts.target = rom;
    std::size_t at = kIpsMagicLength;
    for (;;) {
        if (patch.size() - at < 3) {
            return refused(PatchFileProblem::damaged);
        }
        const std::uint32_t offset = big(patch, at, 3);
        at += 3;
        if (offset == kIpsEndOffset) {
            break;
        }
        // Records lie within the ROM, or grow it from its end on.
        if (offset > facts.target.size()) {
            facts.offset = offset;
            return refused(PatchFileProblem::anotherrom, facts);
        }
        if (patch.size() - at < 2) {
            return refused(PatchFileProblem::damaged);
        }
        const std::uint32_t length = big(patch, at, 2);
        at += 2;
        if (length > 0) {
            if (patch.size() - at < length) {
                return refused(PatchFileProblem::damaged);
            }
            for (std::size_t k = 0; k < length; ++k) {
                putbyte(facts.target, offset + k, patch[at + k]);
            }
            countlooseends(facts, rom, offset, length);
            at += length;
            continue;
        }
        // A run of one byte: its count, then the byte.
        if (patch.size() - at < 3 || big(patch, at, 2) == 0) {
            return refused(PatchFileProblem::damaged);
        }
        const std::uint32_t count = big(patch, at, 2);
        for (std::size_t k = 0; k < count; ++k) {
            putbyte(facts.target, offset + k, patch[at + 2]);
        }
        countlooseends(facts, rom, offset, count);
        at += 3;
    }
    // After "EOF": nothing, or the length to cut the file to.
    if (patch.size() - at == 3) {
        facts.target.resize(big(patch, at, 3), '\0');
    } else if (patch.size() != at) {
        return refused(PatchFileProblem::damaged);
    }
    return {PatchFileProblem::none, facts};
}

Outcome<std::string, PatchFileProblem> makeips(const std::string& source, const std::string& target)
{
    const auto differs = [&](std::size_t k) { return k >= source.size() || target[k] != source[k]; };
    std::string patch = kIpsMagic;
    for (std::size_t k = 0; k < target.size();) {
        if (!differs(k)) {
            ++k;
            continue;
        }
        // A record at the end marker's offset would read as the end: it
        // starts a byte earlier.
        const std::size_t start = k == kIpsEndOffset ? k - 1 : k;
        std::size_t end = k;
        while (end < target.size() && differs(end) && end - start < kLongestRecord) {
            ++end;
        }
        if (end > kIpsReach) {
            return {PatchFileProblem::toofar, {}};
        }
        putbig(patch, static_cast<std::uint32_t>(start), 3);
        putbig(patch, static_cast<std::uint32_t>(end - start), 2);
        patch.append(target, start, end - start);
        k = end;
    }
    return {PatchFileProblem::none, patch + kIpsEnd};
}

} // namespace patches
