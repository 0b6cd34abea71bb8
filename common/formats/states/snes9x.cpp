// snes9x's freeze files, its libretro core's states among them.
#include "formats/states/states.h"

#include "console/filename.h"
#include "console/texts.h"
#include "formats/littleendian.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace states {

namespace {

constexpr std::size_t kS9xHeader = 14;
constexpr int kS9xOldest = 6;
constexpr int kS9xNewest = 14;
// From version 11 on the PPU block holds one more byte before the colours.
constexpr int kS9xSavedByte = 11;
constexpr std::size_t kBlockHeader = 11;

struct Block {
    std::string name;
    std::size_t at;
    std::size_t length;
};

bool isblockname(const std::string& bytes, std::size_t at)
{
    for (std::size_t k = at; k < at + 3; ++k) {
        const auto c = static_cast<unsigned char>(bytes[k]);
        if (!std::isupper(c) && !std::isdigit(c)) {
            return false;
        }
    }
    return true;
}

// The blocks from the header on, up to the end; a failure when one is
// malformed or they do not end exactly with the file.
Outcome<std::vector<Block>> s9xblocks(const std::string& bytes)
{
    std::vector<Block> blocks;
    std::size_t at = kS9xHeader;
    while (at < bytes.size()) {
        if (bytes.size() - at < kBlockHeader || !isblockname(bytes, at) || bytes[at + 3] != ':' ||
            bytes[at + 10] != ':') {
            return {Unexplained::failed, {}};
        }
        std::size_t length = 0;
        if (bytes[at + 4] == '-') {
            if (bytes[at + 5] != '-') {
                return {Unexplained::failed, {}};
            }
            for (std::size_t k = at + 6; k < at + 10; ++k) {
                length = length << 8 | static_cast<std::uint8_t>(bytes[k]);
            }
        } else {
            for (std::size_t k = at + 4; k < at + 10; ++k) {
                if (!std::isdigit(static_cast<unsigned char>(bytes[k]))) {
                    return {Unexplained::failed, {}};
                }
                length = length * 10 + static_cast<std::size_t>(bytes[k] - '0');
            }
        }
        const std::size_t data = at + kBlockHeader;
        if (bytes.size() - data < length) {
            return {Unexplained::failed, {}};
        }
        blocks.push_back({bytes.substr(at, 3), data, length});
        at = data + length;
    }
    if (blocks.empty() || blocks.front().name != "NAM") {
        return {Unexplained::failed, {}};
    }
    return {Unexplained::none, blocks};
}

// The file name in a NAM block, the path left off: snes9x 1.62 and later
// write "Removed" there, the libretro core "MemoryROM"; neither names a file.
std::string s9xgame(const std::string& bytes, const Block& name)
{
    const std::string path = fieldtext(bytes, name.at, std::min(name.length, kLongestGameName));
    const std::string file = basename(path);
    return file.find('.') == std::string::npos ? std::string() : file;
}

} // namespace

namespace {

constexpr std::size_t kVramBytes = 65536;
constexpr std::size_t kFillRamRegisters = 0x2140; // FIL holds $0000-$7FFF: register $21xx at FIL + 0x21xx

// The screen state of a freeze file (formats.md 10.2): video RAM the block
// "VRA"; the object table and the scroll, BG by BG, in the block "PPU" (from
// version 11 on one byte later past its byte 63); the registers as the game
// last wrote them in "FIL", snes9x's copy of every $21xx write. None without
// those blocks.
std::optional<ScreenState> s9xscreen(const std::string& bytes, const std::vector<Block>& blocks, std::size_t ppu,
                                     int version)
{
    const auto block = [&blocks](const char* name, std::size_t shortest) -> const Block* {
        for (const Block& b : blocks) {
            if (b.name == name && b.length >= shortest) {
                return &b;
            }
        }
        return nullptr;
    };
    const Block* vram = block("VRA", kVramBytes);
    const Block* fill = block("FIL", kFillRamRegisters);
    if (vram == nullptr || fill == nullptr) {
        return std::nullopt;
    }
    const auto field = [version](std::size_t offset) {
        return version < kS9xSavedByte && offset >= 63 ? offset - 1 : offset;
    };
    const auto byte = [&bytes](std::size_t at) { return static_cast<std::uint8_t>(bytes[at]); };
    const auto bigword = [&byte](std::size_t at) { return static_cast<std::uint16_t>(byte(at) << 8 | byte(at + 1)); };
    ScreenState screen;
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(vram->at), kVramBytes, screen.vram.begin());
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(ppu + field(2003)), screen.oam.size(), screen.oam.begin());
    const auto reg = [&byte, fill](std::size_t address) { return byte(fill->at + address); };
    PpuRegisters& registers = screen.registers;
    registers.inidisp = reg(0x2100);
    registers.obsel = reg(0x2101);
    registers.bgmode = reg(0x2105);
    for (std::size_t bg = 0; bg < 4; ++bg) {
        registers.bgsc[bg] = reg(0x2107 + bg);
        registers.hofs[bg] = bigword(ppu + 16 + 11 * bg);
        registers.vofs[bg] = bigword(ppu + 18 + 11 * bg);
    }
    registers.bgnba = {reg(0x210B), reg(0x210C)};
    registers.mosaic = reg(0x2106);
    registers.m7sel = reg(0x211A);
    registers.wsel = {reg(0x2123), reg(0x2124), reg(0x2125)};
    registers.wbglog = reg(0x212A);
    registers.wobjlog = reg(0x212B);
    registers.tm = reg(0x212C);
    registers.ts = reg(0x212D);
    registers.tmw = reg(0x212E);
    registers.tsw = reg(0x212F);
    registers.cgwsel = reg(0x2130);
    registers.cgadsub = reg(0x2131);
    registers.setini = reg(0x2133);
    // What the game writes twice, and the windows' edges, from the block
    // "PPU": the matrix, centre and scroll of mode 7, WH0-WH3, COLDATA.
    for (std::size_t k = 0; k < registers.matrix.size(); ++k) {
        registers.matrix[k] = static_cast<std::int16_t>(bigword(ppu + field(2573 + 2 * k)));
    }
    registers.m7x = static_cast<std::int16_t>(bigword(ppu + field(2581)));
    registers.m7y = static_cast<std::int16_t>(bigword(ppu + field(2583)));
    registers.m7hofs = static_cast<std::int16_t>(bigword(ppu + field(2585)));
    registers.m7vofs = static_cast<std::int16_t>(bigword(ppu + field(2587)));
    for (std::size_t k = 0; k < registers.wh.size(); ++k) {
        registers.wh[k] = byte(ppu + field(2595 + k));
    }
    registers.fixedcolour =
        colourofchannels(byte(ppu + field(2637)), byte(ppu + field(2638)), byte(ppu + field(2639)));
    registers.firstsprite = byte(ppu + field(2547));
    // The screenshot that the standalone snes9x keeps: width and height
    // (2 bytes each), whether interlaced, then 512 x 478 pixels of 3 bytes,
    // 5 bits a channel, the picture's first.
    constexpr std::size_t kShotHeader = 5;
    const Block* shot = block("SHO", kShotHeader + 3 * kFramePixels);
    if (shot != nullptr && bigword(shot->at) == 256 && bigword(shot->at + 2) == 224) {
        StateFrame frame;
        for (std::size_t k = 0; k < kFramePixels; ++k) {
            const std::size_t at = shot->at + kShotHeader + 3 * k;
            frame.push_back(colourofchannels(byte(at), byte(at + 1), byte(at + 2)));
        }
        screen.frame = frame;
    }
    return screen;
}

} // namespace

Read readsnes9x(const std::string& bytes)
{
    if (startswith(bytes, kS9xOldSignature)) {
        return refused(MemoryProblem::s9xold);
    }
    if (bytes.size() < kS9xHeader || bytes[kS9xHeader - 1] != '\n') {
        return refused(MemoryProblem::s9xmagic);
    }
    int version = 0;
    for (std::size_t k = 9; k < 13; ++k) {
        if (!std::isdigit(static_cast<unsigned char>(bytes[k]))) {
            return refused(MemoryProblem::s9xmagic);
        }
        version = version * 10 + (bytes[k] - '0');
    }
    if (version < kS9xOldest || version > kS9xNewest) {
        return refused(MemoryProblem::s9xversion, version);
    }
    const Outcome<std::vector<Block>> blocks = s9xblocks(bytes);
    if (!blocks.ok()) {
        return refused(MemoryProblem::s9xblocks);
    }
    const std::size_t ppulength = version < kS9xSavedByte ? 2649 : 2652;
    const std::size_t colours = version < kS9xSavedByte ? 63 : 64;
    std::size_t ppus = 0;
    std::size_t ppu = 0;
    for (const Block& block : blocks.value) {
        if (block.name == "PPU") {
            ppus += block.length == ppulength ? 1 : 2;
            ppu = block.at;
        }
        const bool sized =
            (block.name != "VRA" || block.length == 65536) && (block.name != "RAM" || block.length == 131072);
        if (!sized) {
            return refused(MemoryProblem::s9xblocks);
        }
    }
    if (ppus != 1) {
        return refused(MemoryProblem::s9xppu);
    }
    std::vector<ColourWord> words;
    for (std::size_t i = 0; i < kCgramWords; ++i) {
        const auto high = static_cast<std::uint8_t>(bytes[ppu + colours + 2 * i]);
        const auto low = static_cast<std::uint8_t>(bytes[ppu + colours + 2 * i + 1]);
        if ((high & 0x80) != 0) {
            return refused(MemoryProblem::s9xbit15);
        }
        words.push_back(ColourWord::frombytes(low, high));
    }
    Read read = accepted(MemoryMaker::snes9x, words, textf(kVersionDetail, std::to_string(version).c_str()));
    read.value.game = s9xgame(bytes, blocks.value.front());
    read.value.screen = s9xscreen(bytes, blocks.value, ppu, version);
    return read;
}

} // namespace states
