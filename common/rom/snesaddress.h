// Where a byte of a ROM image stands in the SNES's address space. The
// internal header, 80 bytes from $FFB0 of the bank that holds the reset
// vector, tells the mapping:
//   LoROM    header at file offset 0x7FB0: bank o >> 15, address $8000 + o % $8000
//   HiROM    header at 0xFFB0: $C0:0000 + o, for o below 4 MiB
//   ExHiROM  header at 0x40FFB0: $C0:0000 + o below 4 MiB, $40:0000 + (o - 4 MiB) above
// with o counted after a 512-byte copier header, which a file of 512 bytes
// more than a multiple of 32 KiB has. Header fields, from the block's start:
// +0x25 map mode, +0x2C checksum complement, +0x2E checksum, +0x4C the reset
// vector (all little-endian).
#pragma once

#include "outcome.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

// The ROM's bytes at an offset, fewer past its end.
using RomReader = std::function<std::string(std::int64_t, std::size_t)>;

// The ROM's bytes through the stream, positioned for each read.
RomReader filereader(std::FILE* rom);

enum class Mapping {
    unknown, // no header scores
    lorom,
    hirom,
    exhirom,
};

// A file of 512 bytes more than a multiple of 32 KiB starts with a copier
// header of 512 bytes: what a copier device or its software put before the ROM.
inline constexpr std::int64_t kCopierHeaderBytes = 512;
constexpr std::int64_t copierheader(std::int64_t size)
{
    constexpr std::int64_t kBankBytes = 0x8000;
    return size % kBankBytes == kCopierHeaderBytes ? kCopierHeaderBytes : 0;
}

struct RomMap {
    Mapping mapping = Mapping::unknown;
    std::int64_t copier = 0; // 0 or 512
};

// Scores the header candidates as bsnes does: nothing without a reset
// vector from $8000 on; the first instruction there (+8 for the usual first
// ones, SEI, CLC, SEC, STZ, JMP, JML; +4 for REP, SEP, loads and JSR; -4 and
// -8 for ones no program starts with); +4 for a checksum and complement that
// add up to $FFFF; +2 for the candidate's own map mode; ExHiROM +4 once it
// scores at all. The highest wins, on a tie LoROM, then HiROM. `read(offset,
// length)` gives the file's bytes there, fewer past its end.
RomMap detectmapping(const RomReader& read, std::int64_t size);

// The SNES address of file offset `offset`; a failure in a copier header, past
// what the mapping reaches, or when the mapping is unknown.
Outcome<std::uint32_t> snesaddress(const RomMap& map, std::int64_t offset);

// "$BB:AAAA".
std::string addresstext(std::uint32_t address);

// "LoROM", "HiROM", "ExHiROM", "mapping unknown".
const char* mappingname(Mapping mapping);

enum class AddressProblem {
    none,
    nomapping, // the image's mapping is unknown
    unreached, // the mapping puts no ROM there: work RAM, registers
    pastend,   // the ROM ends before it
};

// The file offset of the byte that the SNES reads at `address` from an
// image of `size` bytes and mapping `map` (its copier header counted in):
//   LoROM    banks $00-$7D and $80-$FF, addresses $8000-$FFFF
//   HiROM    banks $C0-$FF and $40-$7D whole, $00-$3F and $80-$BF from $8000
//   ExHiROM  the same banks: those from $80 on the first 4 MiB, the others
//            the rest
// Banks $7E and $7F are work RAM in every mapping.
Outcome<std::int64_t, AddressProblem> fileoffset(const RomMap& map, std::uint32_t address, std::int64_t size);
