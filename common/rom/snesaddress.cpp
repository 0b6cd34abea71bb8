/*
 * Finds out how a ROM image is mapped and converts between file offsets and SNES addresses.
 * detectmapping scores each possible header place through a RomReader and yields a RomMap, which
 * snesaddress and fileoffset then use in opposite directions. Both count the copier header in the
 * file offset, so it is taken off before the mapping is applied and added again afterwards.
 */
#include "rom/snesaddress.h"

#include "console/platform.h"
#include "console/texts.h"
#include "formats/littleendian.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::int64_t kBankSize = 0x8000;
constexpr std::int64_t kHiRomReach = std::int64_t{4} << 20;
// Above 4 MiB an ExHiROM address equals its offset, so the reach ends where bank $7E, work RAM,
// would begin.
constexpr std::int64_t kExHiRomReach = 0x7E0000;
// The offsets below count from the start of this block: for LoROM the reset vector is at 0x7FB0 +
// 0x4C = 0x7FFC.
constexpr std::size_t kHeaderBlock = 0x50;
constexpr std::size_t kMapMode = 0x25;
constexpr std::size_t kComplement = 0x2C;
constexpr std::size_t kChecksum = 0x2E;
constexpr std::size_t kReset = 0x4C;
constexpr int kExHiRomBonus = 4;

struct Candidate {
    Mapping mapping;
    std::int64_t block;
    int mapmode; // the map mode of its own, bit 4 (fast ROM) aside; -1 for none
};

// The order settles ties, as detectmapping keeps the earlier of two equal scores. The -1 can never
// equal a masked map mode byte.
constexpr Candidate kCandidates[] = {
    {Mapping::lorom, 0x7FB0, 0x20},
    {Mapping::hirom, 0xFFB0, 0x21},
    {Mapping::exhirom, 0x40FFB0, -1},
};

int opcodescore(std::uint8_t opcode)
{
    switch (opcode) {
    case 0x78:
    case 0x18:
    case 0x38:
    case 0x9C:
    case 0x4C:
    case 0x5C:
        return 8;
    case 0xC2:
    case 0xE2:
    case 0xAD:
    case 0xAE:
    case 0xAC:
    case 0xAF:
    case 0xA9:
    case 0xA2:
    case 0xA0:
    case 0x20:
    case 0x22:
        return 4;
    case 0x40:
    case 0x60:
    case 0x6B:
    case 0xCD:
    case 0xEC:
    case 0xCC:
        return -4;
    case 0x00:
    case 0x02:
    case 0xDB:
    case 0x42:
    case 0xFF:
        return -8;
    default:
        return 0;
    }
}

int score(const RomReader& read, std::int64_t copier, const Candidate& candidate)
{
    const std::string block = read(copier + candidate.block, kHeaderBlock);
    // A file too short for this header place is no error; the candidate just scores nothing.
    if (block.size() < kHeaderBlock) {
        return 0;
    }
    const std::uint32_t reset = getlittle(block, kReset, 2);
    if (reset < kBankSize) {
        return 0;
    }
    // Finds the reset code in the same 32 KiB of the file as the header. A vector of 0x8123 leads
    // to 0x0123 for LoROM, 0x8123 for HiROM and 0x408123 for ExHiROM, each after the copier
    // header.
    const std::string first = read(copier + ((candidate.block & ~(kBankSize - 1)) | (reset & (kBankSize - 1))), 1);
    int points = first.empty() ? 0 : opcodescore(static_cast<std::uint8_t>(first[0]));
    // For example 0x1234 and 0xEDCB add up to 0xFFFF.
    if ((getlittle(block, kChecksum, 2) + getlittle(block, kComplement, 2)) == 0xFFFF) {
        points += 4;
    }
    // Clearing bit 4 lets 0x30 count as 0x20 and 0x31 as 0x21. The cast keeps bytes from 0x80 on
    // from turning negative where char is signed.
    if ((static_cast<std::uint8_t>(block[kMapMode]) & ~0x10) == candidate.mapmode) {
        points += 2;
    }
    // Cut off at 0 before the bonus, so that an unlikely first opcode cannot be lifted by it: -8 +
    // 4 gives 0, and ExHiROM then gets nothing extra.
    points = std::max(points, 0);
    if (candidate.mapping == Mapping::exhirom && points > 0) {
        points += kExHiRomBonus;
    }
    return points;
}

} // namespace

RomReader filereader(std::FILE* rom)
{
    // The reader keeps only the pointer: the stream must stay open as long as the reader is used,
    // and each read moves its position. A failed seek gives an empty string.
    return [rom](std::int64_t offset, std::size_t length) {
        std::string bytes(length, '\0');
        const std::size_t got = seekto(rom, offset).ok() ? std::fread(bytes.data(), 1, length, rom) : 0;
        bytes.resize(got);
        return bytes;
    };
}

RomMap detectmapping(const RomReader& read, std::int64_t size)
{
    RomMap map;
    map.copier = copierheader(size);
    int best = 0;
    for (const Candidate& candidate : kCandidates) {
        const int points = score(read, map.copier, candidate);
        // Strictly greater: with all scores at 0 the mapping stays unknown.
        if (points > best) {
            best = points;
            map.mapping = candidate.mapping;
        }
    }
    return map;
}

Outcome<std::uint32_t> snesaddress(const RomMap& map, std::int64_t offset)
{
    const std::int64_t o = offset - map.copier;
    if (o < 0) {
        return {Unexplained::failed, 0};
    }
    switch (map.mapping) {
    case Mapping::lorom:
        if (o < kHiRomReach) {
            // Banks $00-$7D, then the upper mirrors $FE-$FF of the last two.
            std::uint32_t bank = static_cast<std::uint32_t>(o / kBankSize);
            // Banks $7E and $7F are work RAM, so 0x3F0000, bank 0x7E by division, becomes
            // $FE:8000. Further down, 0x8123 is simply $01:8123.
            bank = bank <= 0x7D ? bank : bank | 0x80;
            return {Unexplained::none, bank << 16 | 0x8000 | static_cast<std::uint32_t>(o % kBankSize)};
        }
        break;
    case Mapping::hirom:
        if (o < kHiRomReach) {
            return {Unexplained::none, 0xC00000 | static_cast<std::uint32_t>(o)};
        }
        break;
    case Mapping::exhirom:
        if (o < kHiRomReach) {
            return {Unexplained::none, 0xC00000 + static_cast<std::uint32_t>(o)};
        }
        if (o < kExHiRomReach) {
            // The offset is already the address: 0x400000 is $40:0000.
            return {Unexplained::none, static_cast<std::uint32_t>(o)};
        }
        break;
    case Mapping::unknown:
        break;
    }
    return {Unexplained::failed, 0};
}

std::string addresstext(std::uint32_t address)
{
    char text[16];
    std::snprintf(text, sizeof text, "$%02X:%04X", static_cast<unsigned>(address >> 16),
                  static_cast<unsigned>(address & 0xFFFF));
    return text;
}

Outcome<std::int64_t, AddressProblem> fileoffset(const RomMap& map, std::uint32_t address, std::int64_t size)
{
    constexpr std::uint32_t kWorkRam = 0x7E;
    constexpr std::uint32_t kUpperHalf = 0x8000;
    constexpr std::uint32_t kWholeBanks = 0x40; // banks $40-$7D and $C0-$FF hold ROM from $0000 on
    const std::uint32_t bank = address >> 16;
    const std::uint32_t within = address & 0xFFFF;
    if (map.mapping == Mapping::unknown) {
        return {AddressProblem::nomapping, 0};
    }
    // Bit 7 is what separates work RAM from the ROM banks $FE and $FF, which pass.
    if ((bank & 0x7F) >= kWorkRam && bank < 0x80) {
        return {AddressProblem::unreached, 0};
    }
    const bool whole = (bank & 0x7F) >= kWholeBanks;
    std::int64_t o = 0;
    switch (map.mapping) {
    case Mapping::lorom:
        if (within < kUpperHalf) {
            return {AddressProblem::unreached, 0};
        }
        // LoROM banks hold 32 KiB each and bit 7 only mirrors: $C2:A343 gives 0x42 << 15 | 0x2343
        // = 0x212343.
        o = std::int64_t{bank & 0x7F} << 15 | (within & (kUpperHalf - 1));
        break;
    case Mapping::hirom:
    case Mapping::exhirom:
        if (!whole && within < kUpperHalf) {
            return {AddressProblem::unreached, 0};
        }
        // Six bank bits cover 4 MiB, so $C2:A343 and $42:A343 both give 0x02A343; ExHiROM moves
        // the second to 0x42A343 below.
        o = std::int64_t{bank & 0x3F} << 16 | within;
        // ExHiROM: banks below $80 hold the ROM's second 4 MiB.
        if (map.mapping == Mapping::exhirom && bank < 0x80) {
            o += kHiRomReach;
        }
        break;
    case Mapping::unknown:
        break;
    }
    const std::int64_t offset = o + map.copier;
    // Both sides include the copier header. With pastend the offset is still returned.
    return {offset < size ? AddressProblem::none : AddressProblem::pastend, offset};
}

const char* mappingname(Mapping mapping)
{
    switch (mapping) {
    case Mapping::lorom:
        return kLoRom;
    case Mapping::hirom:
        return kHiRom;
    case Mapping::exhirom:
        return kExHiRom;
    case Mapping::unknown:
        break;
    }
    return kNoMapping;
}
