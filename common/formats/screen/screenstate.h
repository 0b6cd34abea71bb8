// What the console draws its picture from, as a savestate keeps it: video
// RAM (64 KiB, word w low byte first at 2w), the object table (544 bytes:
// 4 bytes an object, X's low 8 bits, Y, tile, attributes vhoopppN; then 2
// bits an object, bit 0 X's bit 8, bit 1 the large size), the colour memory
// (256 words) and the PPU's registers, each as the byte the game wrote.
#pragma once

#include <array>
#include <cstdint>

struct PpuRegisters {
    std::uint8_t inidisp = 0;            // $2100: bit 7 forced blank, bits 0-3 brightness
    std::uint8_t obsel = 0;              // $2101: bits 5-7 sizes, 3-4 name select, 0-2 name base
    std::uint8_t bgmode = 0;             // $2105: bits 0-2 mode, 3 BG3 priority, 4-7 16x16 tiles of BG1-4
    std::array<std::uint8_t, 4> bgsc{};  // $2107-$210A: bits 2-6 map base (1 K-word steps), 0-1 size
    std::array<std::uint8_t, 2> bgnba{}; // $210B-$210C: a nibble a BG, tile base in 4 K-word steps
    std::array<std::uint16_t, 4> hofs{};
    std::array<std::uint16_t, 4> vofs{};
    std::uint8_t tm = 0;          // $212C: bits 0-4 BG1-4 and objects on the main screen
    std::uint8_t firstsprite = 0; // the object that the priority rotation starts with
    // What is not drawn yet, read where a state's reader has it (0 elsewhere):
    std::uint8_t mosaic = 0;  // $2106: bits 4-7 size - 1, bits 0-3 BG1-4 enabled
    std::uint8_t tmw = 0;     // $212E: windows on the main screen
    std::uint8_t cgwsel = 0;  // $2130: bits 4-5 where colour math is prevented (3: always)
    std::uint8_t cgadsub = 0; // $2131: bits 0-5 the layers with colour math
    std::uint8_t setini = 0;  // $2133: bit 3 pseudo-hires, bit 0 interlace
};

struct ScreenState {
    std::array<std::uint8_t, 65536> vram{};
    std::array<std::uint8_t, 544> oam{};
    std::array<std::uint16_t, 256> cgram{};
    PpuRegisters registers;
};
