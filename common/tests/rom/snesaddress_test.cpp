// The mapping of ROM images to SNES addresses: headers as assemblers and
// games lay them out, with and without a copier header, and the addresses
// against the mappings' formulas.
#include "rom/snesaddress.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A ROM of `size` bytes, after a copier header of `copier` bytes, with a
// valid header at `block` for a program whose first instruction (SEI) is at
// the reset vector $8000: in the bank of the header.
std::string image(std::size_t size, std::size_t block, std::uint8_t mapmode, std::size_t copier = 0)
{
    std::string rom(size, '\0');
    rom[block + 0x25] = static_cast<char>(mapmode);
    rom[block + 0x2C] = '\x34'; // complement $1234 ^ $FFFF = $EDCB
    rom[block + 0x2D] = '\x12';
    rom[block + 0x2E] = '\xCB';
    rom[block + 0x2F] = '\xED';
    rom[block + 0x4C] = '\x00'; // reset $8000
    rom[block + 0x4D] = '\x80';
    rom[block & ~std::size_t{0x7FFF}] = '\x78';
    return std::string(copier, '\0') + rom;
}

RomMap mapof(const std::string& rom)
{
    return detectmapping(
        [&rom](std::int64_t offset, std::size_t length) {
            return offset < static_cast<std::int64_t>(rom.size()) ? rom.substr(static_cast<std::size_t>(offset), length)
                                                                  : std::string();
        },
        static_cast<std::int64_t>(rom.size()));
}

TEST(SnesAddress, TheHeaderTellsTheMapping)
{
    const struct {
        const char* name;
        std::string rom;
        Mapping mapping;
        std::int64_t copier;
    } cases[] = {
        {"LoROM", image(0x8000, 0x7FB0, 0x20), Mapping::lorom, 0},
        {"FastLoROM", image(0x20000, 0x7FB0, 0x30), Mapping::lorom, 0},
        {"LoROM with a copier header", image(0x8000, 0x7FB0, 0x20, 512), Mapping::lorom, 512},
        {"HiROM", image(0x10000, 0xFFB0, 0x21), Mapping::hirom, 0},
        {"HiROM with a copier header", image(0x20000, 0xFFB0, 0x31, 512), Mapping::hirom, 512},
        {"ExHiROM", image(0x600000, 0x40FFB0, 0x25), Mapping::exhirom, 0},
        {"no header", std::string(0x10000, '\0'), Mapping::unknown, 0},
    };
    for (const auto& c : cases) {
        const RomMap map = mapof(c.rom);
        EXPECT_EQ(map.mapping, c.mapping) << c.name;
        EXPECT_EQ(map.copier, c.copier) << c.name;
    }
}

TEST(SnesAddress, OffsetsByTheMappingsFormulas)
{
    const struct {
        Mapping mapping;
        std::int64_t copier;
        std::int64_t offset;
        bool mapped;
        std::uint32_t address;
    } cases[] = {
        {Mapping::lorom, 0, 0x0000, true, 0x008000},
        {Mapping::lorom, 0, 0x1A2E4, true, 0x03A2E4}, // bank 3, $8000 + $22E4
        {Mapping::lorom, 0, 0x3EFFFF, true, 0x7DFFFF},
        {Mapping::lorom, 0, 0x3F0000, true, 0xFE8000}, // past bank $7D: its upper mirror
        {Mapping::lorom, 0, 0x400000, false, 0},
        {Mapping::lorom, 512, 0x1000 + 512, true, 0x009000},
        {Mapping::lorom, 512, 100, false, 0}, // in the copier header
        {Mapping::hirom, 0, 0x1A2E4, true, 0xC1A2E4},
        {Mapping::hirom, 512, 0x8200, true, 0xC08000},
        {Mapping::hirom, 0, 0x400000, false, 0},
        {Mapping::exhirom, 0, 0x123456, true, 0xD23456},
        {Mapping::exhirom, 0, 0x412345, true, 0x412345},
        {Mapping::exhirom, 0, 0x7E0000, false, 0},
        {Mapping::unknown, 0, 0x1000, false, 0},
    };
    for (const auto& c : cases) {
        const Outcome<std::uint32_t> address = snesaddress({c.mapping, c.copier}, c.offset);
        EXPECT_EQ(address.ok(), c.mapped) << c.offset;
        if (c.mapped) {
            EXPECT_EQ(addresstext(address.value), addresstext(c.address)) << c.offset;
        }
    }
    EXPECT_EQ(addresstext(0x03A2E4), "$03:A2E4");
}

// Every address that the tools print leads back to its offset, and the
// mirrors of a bank to the same byte.
TEST(SnesAddress, AddressesLeadBackToTheirOffsets)
{
    const std::int64_t size = std::int64_t{8} << 20;
    for (const RomMap map : {RomMap{Mapping::lorom, 0}, RomMap{Mapping::lorom, 512}, RomMap{Mapping::hirom, 0},
                             RomMap{Mapping::hirom, 512}, RomMap{Mapping::exhirom, 0}}) {
        for (std::int64_t offset = map.copier; offset < size; offset += 0x1F3B) {
            const Outcome<std::uint32_t> address = snesaddress(map, offset);
            if (!address.ok()) {
                continue;
            }
            const Outcome<std::int64_t, AddressProblem> back = fileoffset(map, address.value, size);
            ASSERT_TRUE(back.ok()) << addresstext(address.value);
            ASSERT_EQ(back.value, offset) << addresstext(address.value);
        }
    }
    const struct {
        Mapping mapping;
        std::int64_t copier;
        std::uint32_t address;
        AddressProblem problem;
        std::int64_t offset;
    } cases[] = {
        {Mapping::lorom, 0, 0x808000, AddressProblem::none, 0},        // FastROM mirror of $00:8000
        {Mapping::lorom, 512, 0x009001, AddressProblem::none, 0x1201}, // after the copier header
        {Mapping::lorom, 0, 0x400000, AddressProblem::unreached, 0},   // below $8000
        {Mapping::lorom, 0, 0x002000, AddressProblem::unreached, 0},   // work RAM's mirror
        {Mapping::lorom, 0, 0x7E2000, AddressProblem::unreached, 0},   // work RAM
        {Mapping::lorom, 0, 0x7FFFFF, AddressProblem::unreached, 0},
        {Mapping::lorom, 0, 0x7D8000, AddressProblem::pastend, 0x3E8000}, // of a 2 MiB image
        {Mapping::hirom, 0, 0xC2A343, AddressProblem::none, 0x2A343},
        {Mapping::hirom, 512, 0xC2A343, AddressProblem::none, 0x2A543},
        {Mapping::hirom, 0, 0x42A343, AddressProblem::none, 0x2A343}, // the mirror in $40-$7D
        {Mapping::hirom, 0, 0x02A343, AddressProblem::none, 0x2A343}, // and in $00-$3F from $8000
        {Mapping::hirom, 0, 0x822343, AddressProblem::unreached, 0},  // $80-$BF below $8000
        {Mapping::hirom, 0, 0x7F0000, AddressProblem::unreached, 0},
        {Mapping::exhirom, 0, 0xC00000, AddressProblem::none, 0},
        {Mapping::exhirom, 0, 0x400000, AddressProblem::pastend, 0x400000}, // the second 4 MiB
        {Mapping::unknown, 0, 0x008000, AddressProblem::nomapping, 0},
    };
    for (const auto& c : cases) {
        const Outcome<std::int64_t, AddressProblem> offset = fileoffset({c.mapping, c.copier}, c.address, 0x200000);
        EXPECT_EQ(offset.problem, c.problem) << addresstext(c.address);
        if (offset.problem == AddressProblem::none || offset.problem == AddressProblem::pastend) {
            EXPECT_EQ(offset.value, c.offset) << addresstext(c.address);
        }
    }
}

} // namespace
