// The bsnes family's states ("BST1"): bsnes-mercury's and higan v094's,
// bsnes v115's and later and bsnes-hd's; bsnes' own run-length coded file
// around them; higan's file of the state manager's states, which is not read.
#include "formats/states/states.h"

#include "console/texts.h"
#include "formats/littleendian.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <utility>

namespace states {

namespace {

constexpr std::uint32_t kMercuryVersion = 27;
constexpr std::size_t kMercuryHash = 8;
constexpr std::size_t kHashDigits = 64;
constexpr std::size_t kMercuryProfile = 584;
constexpr std::size_t kBsnesVersionText = 8;
constexpr std::size_t kVersionTextLength = 16;
constexpr std::size_t kBsnesFastPpu = 537;
// The clock rates that the CPU's thread and the PPU's (which runs on the
// CPU's clock) start with: NTSC and PAL.
constexpr std::uint32_t kClockRates[] = {21477272, 21281370};

// Where a variant keeps its CPU's clock rate, its PPU's and its colours,
// each counted without the cartridge's save RAM, which lies before them.
struct BstLayout {
    std::size_t cpuclock;
    std::size_t ppuclock;
    std::size_t colours;
    // Of bsnes-mercury's accuracy and balanced PPUs: the PPUs' versions after
    // the colours. Of bsnes v115's accurate PPU: the mask of its video RAM's
    // addresses, 0x7FFF, this many bytes before the colours.
    bool ppuversions = false;
    std::size_t vrammask = 0;
};

constexpr char kPpuVersions[] = "\x01\x00\x00\x00\x03\x00\x00\x00";
constexpr std::size_t kPpuVersionsLength = 8;
constexpr std::size_t kVramMaskBefore = 72404;
constexpr std::uint32_t kVramMask = 0x7FFF;

// Of the layouts, the first to hold at the smallest save RAM size (the two
// clock rates agree, and the layout's own check holds): its index and the
// offset of its colours.
Outcome<std::pair<std::size_t, std::size_t>> bstcolours(const std::string& bytes, const std::vector<BstLayout>& layouts)
{
    const auto holds = [&bytes](const BstLayout& layout, std::size_t ram) {
        const std::size_t colours = layout.colours + ram;
        if (colours + kCgramBytes > bytes.size()) {
            return false;
        }
        const std::uint32_t cpu = getlittle(bytes, layout.cpuclock + ram, 4);
        if (std::find(std::begin(kClockRates), std::end(kClockRates), cpu) == std::end(kClockRates) ||
            getlittle(bytes, layout.ppuclock + ram, 4) != cpu) {
            return false;
        }
        const bool versions = !layout.ppuversions || (colours + kCgramBytes + kPpuVersionsLength <= bytes.size() &&
                                                      bytes.compare(colours + kCgramBytes, kPpuVersionsLength,
                                                                    kPpuVersions, kPpuVersionsLength) == 0);
        return versions && (layout.vrammask == 0 || getlittle(bytes, colours - layout.vrammask, 4) == kVramMask);
    };
    std::size_t nearest = bytes.size();
    for (const BstLayout& layout : layouts) {
        nearest = std::min(nearest, layout.colours);
    }
    for (std::size_t ram = 0; nearest + ram + kCgramBytes <= bytes.size(); ++ram) {
        for (std::size_t k = 0; k < layouts.size(); ++k) {
            if (holds(layouts[k], ram)) {
                return {Unexplained::none, {k, layouts[k].colours + ram}};
            }
        }
    }
    return {Unexplained::failed, {}};
}

bool ishex(const std::string& bytes, std::size_t at, std::size_t length)
{
    return std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                       bytes.begin() + static_cast<std::ptrdiff_t>(at + length),
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

// The PPU's registers as the bsnes family keeps them: each field of a
// register apart, addresses as byte addresses; `bits` the registers that
// the fields give bit by bit (windows, the sub screen, colour math, mode 7,
// mosaic, SETINI), rebuilt as they are read.
struct PpuFields {
    bool blank = false;
    int brightness = 0;
    int basesize = 0;
    int nameselect = 0;
    int objectbase = 0; // byte address
    int firstsprite = 0;
    int mode = 0;
    bool bg3priority = false;
    std::array<bool, 4> largetiles{};
    std::array<int, 4> mapbase{}; // byte addresses
    std::array<int, 4> mapsize{};
    std::array<int, 4> tilebase{}; // byte addresses
    std::array<int, 4> hofs{};
    std::array<int, 4> vofs{};
    std::array<bool, 5> mainscreen{}; // BG1-4, objects
    PpuRegisters bits;
};

PpuRegisters registersof(const PpuFields& fields)
{
    PpuRegisters registers = fields.bits;
    registers.inidisp = static_cast<std::uint8_t>((fields.blank ? 0x80 : 0) | (fields.brightness & 0xF));
    registers.obsel = static_cast<std::uint8_t>((fields.basesize & 7) << 5 | (fields.nameselect & 3) << 3 |
                                                (fields.objectbase >> 14 & 3));
    registers.firstsprite = static_cast<std::uint8_t>(fields.firstsprite);
    int bgmode = (fields.mode & 7) | (fields.bg3priority ? 8 : 0);
    for (std::size_t bg = 0; bg < 4; ++bg) {
        bgmode |= fields.largetiles[bg] ? 0x10 << bg : 0;
        registers.bgsc[bg] = static_cast<std::uint8_t>((fields.mapbase[bg] >> 11) << 2 | (fields.mapsize[bg] & 3));
        registers.bgnba[bg / 2] =
            static_cast<std::uint8_t>(registers.bgnba[bg / 2] | (fields.tilebase[bg] >> 13 & 0xF) << (4 * (bg & 1)));
        registers.hofs[bg] = static_cast<std::uint16_t>(fields.hofs[bg]);
        registers.vofs[bg] = static_cast<std::uint16_t>(fields.vofs[bg]);
    }
    registers.bgmode = static_cast<std::uint8_t>(bgmode);
    for (std::size_t layer = 0; layer < fields.mainscreen.size(); ++layer) {
        setbit(registers.tm, static_cast<int>(layer), fields.mainscreen[layer]);
    }
    return registers;
}

// Little-endian fields of a state, from `at` on.
struct StateBytes {
    const std::string& bytes;
    int byte(std::size_t at) const { return static_cast<std::uint8_t>(bytes[at]); }
    int word(std::size_t at) const { return static_cast<int>(getlittle(bytes, at, 2)); }
    int dword(std::size_t at) const { return static_cast<int>(getlittle(bytes, at, 4)); }
    bool on(std::size_t at) const { return bytes[at] != '\0'; }
};

// Mode 7's matrix, centre and scroll: 16-bit fields from `matrix` on (A, B,
// C, D, X, Y), the scroll at `scroll` and 2 bytes on.
void readmode7(PpuRegisters& registers, const StateBytes& state, std::size_t matrix, std::size_t scroll)
{
    for (std::size_t k = 0; k < registers.matrix.size(); ++k) {
        registers.matrix[k] = static_cast<std::int16_t>(state.word(matrix + 2 * k));
    }
    registers.m7x = static_cast<std::int16_t>(state.word(matrix + 8));
    registers.m7y = static_cast<std::int16_t>(state.word(matrix + 10));
    registers.m7hofs = static_cast<std::int16_t>(state.word(scroll));
    registers.m7vofs = static_cast<std::int16_t>(state.word(scroll + 2));
}

// The layers with colour math, a byte each of 7 from `at`: BG1-4, the
// objects of palettes 0-3 (which colour math never touches), those of 4-7
// (CGADSUB's bit 4), the backdrop (bit 5).
void readmathlayers(PpuRegisters& registers, const StateBytes& state, std::size_t at)
{
    constexpr std::size_t kMathLayers = 7;
    constexpr std::size_t kLowObjects = 4;
    for (std::size_t k = 0, bit = 0; k < kMathLayers; ++k) {
        if (k != kLowObjects) {
            setbit(registers.cgadsub, static_cast<int>(bit++), state.on(at + k));
        }
    }
}

// A layer's window fields: window 1 on and inverted, window 2 on and
// inverted, a byte each from `at`, then the logic in `logic`'s 4 bytes.
void readwindows(PpuRegisters& registers, const StateBytes& state, int layer, std::size_t at, std::size_t logic)
{
    setwindows(registers, layer, state.on(at), state.on(at + 1), state.on(at + 2), state.on(at + 3));
    setwindowlogic(registers, layer, state.dword(logic));
}

// MOSAIC from each BG's mosaic size, as Accuracy and Performance keep it:
// the size where the BG's mosaic is on, else 0.
void setmosaic(PpuRegisters& registers, const std::array<int, 4>& sizes)
{
    for (std::size_t bg = 0; bg < sizes.size(); ++bg) {
        setbit(registers.mosaic, static_cast<int>(bg), sizes[bg] != 0);
    }
    const int size = *std::max_element(sizes.begin(), sizes.end());
    registers.mosaic = static_cast<std::uint8_t>(registers.mosaic | (size & 0xF) << 4);
}

constexpr std::size_t kOamBytes = 544;

// The screen state of a profile, from where its colours stand: video RAM
// `vrambefore` bytes before them, the object table right before them, and
// `fields` after them, as `decode` reads them; none where the state ends
// before its last field.
std::optional<ScreenState> screenof(const std::string& bytes, std::size_t colours, std::size_t vrambefore,
                                    std::size_t fields, PpuFields (*decode)(const StateBytes& state, std::size_t r))
{
    if (colours < vrambefore || bytes.size() < colours + kCgramBytes + fields) {
        return std::nullopt;
    }
    const StateBytes state{bytes};
    ScreenState screen;
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(colours - vrambefore), screen.vram.size(),
                screen.vram.begin());
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(colours - kOamBytes), kOamBytes, screen.oam.begin());
    screen.registers = registersof(decode(state, colours + kCgramBytes));
    return screen;
}

// The fields after the colours (R), formats.md 10.1.3-10.1.5: Balanced's of
// native sizes; Accuracy's with 4-byte fields of odd widths and a block a
// BG; Performance's with 4-byte fields and a block of 606 bytes a BG.
PpuFields balancedfields(const StateBytes& state, std::size_t r)
{
    PpuFields fields;
    fields.blank = state.on(r + 33);
    fields.brightness = state.byte(r + 34);
    fields.basesize = state.byte(r + 35);
    fields.nameselect = state.byte(r + 36);
    fields.objectbase = state.word(r + 37);
    fields.firstsprite = state.byte(r + 44);
    fields.bg3priority = state.on(r + 50);
    fields.mode = state.byte(r + 51);
    for (std::size_t bg = 0; bg < 4; ++bg) {
        fields.largetiles[bg] = state.on(r + 46 + bg);
        fields.mapbase[bg] = state.word(r + 59 + 2 * bg);
        fields.mapsize[bg] = state.byte(r + 67 + bg);
        fields.tilebase[bg] = state.word(r + 71 + 2 * bg);
        fields.hofs[bg] = state.word(r + 84 + 2 * bg);
        fields.vofs[bg] = state.word(r + 92 + 2 * bg);
        fields.mainscreen[bg] = state.on(r + 158 + bg);
    }
    fields.mainscreen[4] = state.on(r + 162);
    PpuRegisters& bits = fields.bits;
    readmode7(bits, state, r + 109, r + 80);
    bits.m7sel = m7selof(state.byte(r + 105), state.on(r + 106), state.on(r + 107));
    // Six layers (BG1-4, objects, colour) a field: window 1 on, inverted,
    // window 2 on, inverted, the logic of a byte.
    constexpr std::size_t kLayers = 6;
    for (std::size_t k = 0; k < kLayers; ++k) {
        const int layer = static_cast<int>(k);
        setwindows(bits, layer, state.on(r + 124 + k), state.on(r + 130 + k), state.on(r + 136 + k), state.on(r + 142 + k));
        setwindowlogic(bits, layer, state.byte(r + 152 + k));
        setbit(bits.cgadsub, layer, state.on(r + 184 + k));
        if (k < 5) {
            setbit(bits.ts, layer, state.on(r + 163 + k));
            setbit(bits.tmw, layer, state.on(r + 168 + k));
            setbit(bits.tsw, layer, state.on(r + 173 + k));
        }
        if (k < 4) {
            setbit(bits.mosaic, layer, state.on(r + 53 + k));
        }
    }
    for (std::size_t k = 0; k < bits.wh.size(); ++k) {
        bits.wh[k] = static_cast<std::uint8_t>(state.byte(r + 148 + k));
    }
    bits.mosaic = static_cast<std::uint8_t>(bits.mosaic | (state.byte(r + 52) & 0xF) << 4);
    bits.cgwsel = cgwselof(state.byte(r + 178), state.byte(r + 179), state.on(r + 180), state.on(r + 181));
    setbit(bits.cgadsub, 7, state.on(r + 182));
    setbit(bits.cgadsub, 6, state.on(r + 183));
    bits.fixedcolour = static_cast<std::uint16_t>(state.word(r + 193) & 0x7FFF);
    setbit(bits.setini, 6, state.on(r + 195));
    setbit(bits.setini, 3, state.on(r + 196));
    setbit(bits.setini, 1, state.on(r + 200));
    setbit(bits.setini, 0, state.on(r + 201));
    return fields;
}

PpuFields accuracyfields(const StateBytes& state, std::size_t r)
{
    constexpr std::size_t kBackground = 87;
    constexpr std::size_t kBackgroundBytes = 112;
    PpuFields fields;
    fields.blank = state.on(r + 29);
    fields.brightness = state.dword(r + 30);
    fields.bg3priority = state.on(r + 43);
    fields.mode = state.byte(r + 44);
    for (std::size_t bg = 0; bg < 4; ++bg) {
        const std::size_t at = r + kBackground + kBackgroundBytes * bg;
        fields.tilebase[bg] = state.word(at + 4);
        fields.mapbase[bg] = state.word(at + 6);
        fields.mapsize[bg] = state.dword(at + 8);
        fields.largetiles[bg] = state.on(at + 16);
        fields.mainscreen[bg] = state.on(at + 29);
        fields.hofs[bg] = state.word(at + 31);
        fields.vofs[bg] = state.word(at + 33);
    }
    fields.mainscreen[4] = state.on(r + 2772);
    fields.basesize = state.dword(r + 2775);
    fields.nameselect = state.dword(r + 2779);
    fields.objectbase = state.word(r + 2783);
    fields.firstsprite = state.byte(r + 2785);
    PpuRegisters& bits = fields.bits;
    readmode7(bits, state, r + 63, r + 45);
    bits.m7sel = m7selof(state.dword(r + 57), state.on(r + 61), state.on(r + 62));
    setbit(bits.setini, 6, state.on(r + 79));
    setbit(bits.setini, 3, state.on(r + 80));
    setbit(bits.setini, 1, state.on(r + 2774));
    setbit(bits.setini, 0, state.on(r + 82));
    std::array<int, 4> mosaicsizes{};
    for (std::size_t bg = 0; bg < 4; ++bg) {
        const std::size_t at = r + kBackground + kBackgroundBytes * bg;
        mosaicsizes[bg] = state.dword(at + 12);
        setbit(bits.ts, static_cast<int>(bg), state.on(at + 30));
    }
    setmosaic(bits, mosaicsizes);
    setbit(bits.ts, 4, state.on(r + 2773));
    for (int layer = 0; layer < 6; ++layer) {
        const auto k = static_cast<std::size_t>(layer);
        readwindows(bits, state, layer, r + 2814 + 4 * k, r + 2842 + 4 * k);
        setbit(bits.cgadsub, layer, state.on(r + 2896 + k));
        if (layer < 5) {
            setbit(bits.tmw, layer, state.on(r + 2866 + 2 * k));
            setbit(bits.tsw, layer, state.on(r + 2866 + 2 * k + 1));
        }
    }
    for (std::size_t k = 0; k < bits.wh.size(); ++k) {
        bits.wh[k] = static_cast<std::uint8_t>(state.byte(r + 2838 + k));
    }
    bits.cgwsel = cgwselof(state.dword(r + 2876), state.dword(r + 2880), state.on(r + 2892), state.on(r + 2893));
    setbit(bits.cgadsub, 7, state.on(r + 2894));
    setbit(bits.cgadsub, 6, state.on(r + 2895));
    bits.fixedcolour = colourofchannels(state.dword(r + 2910), state.dword(r + 2906), state.dword(r + 2902));
    return fields;
}

PpuFields performancefields(const StateBytes& state, std::size_t r)
{
    constexpr std::size_t kBackgroundBytes = 606;
    PpuFields fields;
    for (std::size_t bg = 0; bg < 4; ++bg) {
        const std::size_t at = r + kBackgroundBytes * bg;
        fields.largetiles[bg] = state.on(at + 12);
        fields.mapbase[bg] = state.dword(at + 17);
        fields.mapsize[bg] = state.dword(at + 21);
        fields.tilebase[bg] = state.dword(at + 25);
        fields.hofs[bg] = state.dword(at + 29);
        fields.vofs[bg] = state.dword(at + 33);
        fields.mainscreen[bg] = state.on(at + 37);
    }
    fields.basesize = state.dword(r + 2440);
    fields.nameselect = state.dword(r + 2444);
    fields.objectbase = state.dword(r + 2448);
    fields.firstsprite = state.dword(r + 2452);
    fields.mainscreen[4] = state.on(r + 2456);
    fields.blank = state.on(r + 15058);
    fields.brightness = state.dword(r + 15059);
    fields.bg3priority = state.on(r + 15068);
    fields.mode = state.dword(r + 15069);
    PpuRegisters& bits = fields.bits;
    // Each layer's window: its 4 switches, the logic, TMW's and TSW's bit.
    constexpr std::size_t kObjectWindow = 7816;
    std::array<int, 4> mosaicsizes{};
    for (int layer = 0; layer < 5; ++layer) {
        const auto k = static_cast<std::size_t>(layer);
        const std::size_t window = layer < 4 ? r + kBackgroundBytes * k + 84 : r + kObjectWindow;
        readwindows(bits, state, layer, window, window + 4);
        setbit(bits.tmw, layer, state.on(window + 8));
        setbit(bits.tsw, layer, state.on(window + 9));
        setbit(bits.ts, layer, state.on(layer < 4 ? r + kBackgroundBytes * k + 38 : r + 2457));
        if (layer < 4) {
            mosaicsizes[k] = state.dword(r + kBackgroundBytes * k + 13);
        }
    }
    setmosaic(bits, mosaicsizes);
    constexpr std::size_t kColourWindow = 14509;
    readwindows(bits, state, 5, r + kColourWindow, r + kColourWindow + 4);
    readmathlayers(bits, state, r + 8342);
    setbit(bits.cgadsub, 7, state.on(r + 8340));
    setbit(bits.cgadsub, 6, state.on(r + 8341));
    bits.cgwsel = cgwselof(state.dword(r + kColourWindow + 8), state.dword(r + kColourWindow + 12), state.on(r + 8338),
                           state.on(r + 8339));
    bits.fixedcolour = static_cast<std::uint16_t>(state.dword(r + 8361) & 0x7FFF);
    readmode7(bits, state, r + 15094, r + 15073);
    bits.m7sel = m7selof(state.dword(r + 15088), state.on(r + 15092), state.on(r + 15093));
    for (std::size_t k = 0; k < bits.wh.size(); ++k) {
        bits.wh[k] = static_cast<std::uint8_t>(state.dword(r + 15108 + 4 * k));
    }
    setbit(bits.setini, 6, state.on(r + 15124));
    setbit(bits.setini, 3, state.on(r + 15125));
    setbit(bits.setini, 1, state.on(r + 2458));
    setbit(bits.setini, 0, state.on(r + 15127));
    return fields;
}

// Each profile's video RAM before its colours (Balanced keeps 128 KiB, its
// upper half unused) and the bytes of its fields after them.
std::optional<ScreenState> balancedscreen(const std::string& bytes, std::size_t colours)
{
    return screenof(bytes, colours, 349816 - 218200, 202, balancedfields);
}

std::optional<ScreenState> accuracyscreen(const std::string& bytes, std::size_t colours)
{
    return screenof(bytes, colours, 284280 - 218200, 2923, accuracyfields);
}

std::optional<ScreenState> performancescreen(const std::string& bytes, std::size_t colours)
{
    return screenof(bytes, colours, 288261 - 222181, 15132, performancefields);
}

// bsnes-mercury and higan v094, which differ by one byte of the CPU's state
// (mercury's), told apart by where the PPU's clock rate stands.
Read readmercury(const std::string& bytes)
{
    const std::string profile = fieldtext(bytes, kMercuryProfile, kProfileLength);
    struct Profile {
        const char* name;
        std::size_t ppuclock;
        std::size_t colours;
        bool ppuversions;
        std::optional<ScreenState> (*screen)(const std::string& bytes, std::size_t colours);
    };
    constexpr Profile kProfiles[] = {
        {"Accuracy", 207938, 284280, true, accuracyscreen},
        {"Balanced", 207938, 349816, true, balancedscreen},
        {"Performance", 211919, 288261, false, performancescreen},
    };
    constexpr std::size_t kCpuClock = 653;
    const Profile* known = nullptr;
    for (const Profile& p : kProfiles) {
        known = profile == p.name ? &p : known;
    }
    if (known == nullptr) {
        return refused(MemoryProblem::bstprofile, 0, profile);
    }
    // higan v094 lacks one byte of mercury's CPU state: all after it is one
    // byte earlier.
    const std::vector<BstLayout> layouts = {
        {kCpuClock, known->ppuclock, known->colours, known->ppuversions, 0},
        {kCpuClock, known->ppuclock - 1, known->colours - 1, known->ppuversions, 0},
    };
    const std::size_t shortest = known->colours - 1 + kCgramBytes + (known->ppuversions ? kPpuVersionsLength : 0);
    if (bytes.size() < shortest) {
        return cutshort(kMercuryKind, bytes.size(), shortest);
    }
    const auto colours = bstcolours(bytes, layouts);
    if (!colours.ok()) {
        return refused(MemoryProblem::bstcgram);
    }
    const MemoryMaker maker = colours.value.first == 0 ? MemoryMaker::bsnesmercury : MemoryMaker::higan;
    Read read =
        accepted(maker, littlewords(bytes, colours.value.second, kCgramWords), textf(kProfileDetail, known->name));
    read.value.screen = known->screen(bytes, colours.value.second);
    return read;
}

// bsnes v115 and later, and bsnes-hd: each version's layouts, the first
// that holds. Two layouts of bsnes' own share the version text "115".
// The screen state of bsnes v115.1's fast PPU (formats.md 10.4): video RAM
// right before the colours, its I/O fields right before that, and after the
// colours its 128 objects decoded, 10 bytes each (x 2, y + 1, character,
// name select, v-flip, h-flip, priority, palette, size), from which the
// object table is rebuilt; the addresses word addresses.
constexpr std::size_t kFastIoBytes = 209;
constexpr std::size_t kFastObjectBytes = 10;

std::optional<ScreenState> bsnesfastscreen(const std::string& bytes, std::size_t colours)
{
    constexpr std::size_t kVram = 65536;
    const std::size_t objects = colours + kCgramBytes;
    if (colours < kVram + kFastIoBytes || bytes.size() < objects + 128 * kFastObjectBytes) {
        return std::nullopt;
    }
    const StateBytes state{bytes};
    ScreenState screen;
    const std::size_t vram = colours - kVram;
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(vram), kVram, screen.vram.begin());
    for (std::size_t k = 0; k < 128; ++k) {
        const std::size_t at = objects + kFastObjectBytes * k;
        const int x = state.word(at);
        screen.oam[4 * k] = static_cast<std::uint8_t>(x & 0xFF);
        screen.oam[4 * k + 1] = static_cast<std::uint8_t>((state.byte(at + 2) - 1) & 0xFF);
        screen.oam[4 * k + 2] = static_cast<std::uint8_t>(state.byte(at + 3));
        // Attributes vhoopppN: v-flip at 5, h-flip at 6, priority at 7,
        // palette at 8, the name select at 4.
        screen.oam[4 * k + 3] = static_cast<std::uint8_t>(
            (state.byte(at + 4) & 1) | (state.byte(at + 8) & 7) << 1 | (state.byte(at + 7) & 3) << 4 |
            (state.on(at + 6) ? 0x40 : 0) | (state.on(at + 5) ? 0x80 : 0));
        screen.oam[512 + k / 4] = static_cast<std::uint8_t>(
            screen.oam[512 + k / 4] | ((x >> 8 & 1) | (state.on(at + 9) ? 2 : 0)) << (2 * (k % 4)));
    }
    const std::size_t io = vram - kFastIoBytes;
    PpuFields fields;
    PpuRegisters& bits = fields.bits;
    fields.blank = state.on(io);
    fields.brightness = state.byte(io + 1);
    fields.bg3priority = state.on(io + 7);
    fields.mode = state.byte(io + 8);
    setbit(bits.setini, 0, state.on(io + 20));
    setbit(bits.setini, 3, state.on(io + 22));
    setbit(bits.setini, 6, state.on(io + 23));
    bits.m7sel = m7selof(state.dword(io + 28), state.on(io + 27), state.on(io + 26));
    readmode7(bits, state, io + 32, io + 44);
    for (std::size_t k = 0; k < bits.wh.size(); ++k) {
        bits.wh[k] = static_cast<std::uint8_t>(state.byte(io + 48 + k));
    }
    // Each layer's block starts with its window: 4 switches, the logic of 4
    // bytes, TMW's bit, TSW's bit; then TM's and TS's bit.
    const std::size_t object = io + 156;
    for (int layer = 0; layer < 5; ++layer) {
        const std::size_t at = layer < 4 ? io + 52 + 26 * static_cast<std::size_t>(layer) : object;
        readwindows(bits, state, layer, at, at + 4);
        setbit(bits.tmw, layer, state.on(at + 8));
        setbit(bits.tsw, layer, state.on(at + 9));
        setbit(bits.ts, layer, state.on(at + 11));
    }
    const int mosaicsize = std::max(state.byte(io + 24), 1) - 1;
    for (std::size_t bg = 0; bg < 4; ++bg) {
        const std::size_t at = io + 52 + 26 * bg;
        fields.mainscreen[bg] = state.on(at + 10);
        setbit(bits.mosaic, static_cast<int>(bg), state.on(at + 12));
        // Word addresses here, byte addresses in the fields.
        fields.tilebase[bg] = 2 * state.word(at + 13);
        fields.mapbase[bg] = 2 * state.word(at + 15);
        fields.mapsize[bg] = state.byte(at + 17);
        fields.largetiles[bg] = state.on(at + 18);
        fields.hofs[bg] = state.word(at + 19);
        fields.vofs[bg] = state.word(at + 21);
    }
    bits.mosaic = static_cast<std::uint8_t>(bits.mosaic | mosaicsize << 4);
    fields.mainscreen[4] = state.on(object + 10);
    setbit(bits.setini, 1, state.on(object + 12));
    fields.basesize = state.byte(object + 13);
    fields.nameselect = state.byte(object + 14);
    fields.objectbase = 2 * state.word(object + 15);
    fields.firstsprite = state.byte(object + 17);
    const std::size_t colour = io + 180;
    readwindows(bits, state, 5, colour, colour + 4);
    bits.cgwsel = cgwselof(state.dword(colour + 8), state.dword(colour + 12), state.on(colour + 24), state.on(colour + 23));
    readmathlayers(bits, state, colour + 16);
    setbit(bits.cgadsub, 6, state.on(colour + 25));
    setbit(bits.cgadsub, 7, state.on(colour + 26));
    bits.fixedcolour = static_cast<std::uint16_t>(state.word(colour + 27) & 0x7FFF);
    screen.registers = registersof(fields);
    return screen;
}

Read readbsnes(const std::string& bytes)
{
    const std::size_t declared = getlittle(bytes, 4, 4);
    if (declared > bytes.size()) {
        return cutshort(kMakerBsnes, bytes.size(), declared);
    }
    if (declared != bytes.size()) {
        return refused(MemoryProblem::bstsize);
    }
    const std::string version = fieldtext(bytes, kBsnesVersionText, kVersionTextLength);
    const bool fast = bytes[kBsnesFastPpu] != '\0';
    struct Variant {
        const char* version;
        MemoryMaker maker;
        std::size_t ppuclock;
        std::size_t fastcolours;
        std::size_t accuratecolours;
    };
    constexpr Variant kVariants[] = {
        {"115", MemoryMaker::bsnes, 132066, 197869, 204508},
        {"115", MemoryMaker::bsnes, 132064, 197867, 204506},
        {"115.1", MemoryMaker::bsnes, 132068, 197871, 204510},
        {"114.2", MemoryMaker::bsneshd, 132066, 263405, 204508},
    };
    constexpr std::size_t kCpuClock = 606;
    std::vector<BstLayout> layouts;
    std::vector<MemoryMaker> makers;
    for (const Variant& v : kVariants) {
        if (version == v.version) {
            layouts.push_back(
                {kCpuClock, v.ppuclock, fast ? v.fastcolours : v.accuratecolours, false, fast ? 0 : kVramMaskBefore});
            makers.push_back(v.maker);
        }
    }
    if (layouts.empty()) {
        return refused(MemoryProblem::bstversion, 0, version);
    }
    const auto colours = bstcolours(bytes, layouts);
    if (!colours.ok()) {
        return refused(MemoryProblem::bstcgram);
    }
    Read read = accepted(makers[colours.value.first], littlewords(bytes, colours.value.second, kCgramWords),
                         textf(kBsnesDetail, version.c_str(), fast ? kFastPpu : kAccuratePpu));
    if (fast && version == "115.1") {
        read.value.screen = bsnesfastscreen(bytes, colours.value.second);
    }
    return read;
}

} // namespace

Read readbst(const std::string& bytes)
{
    constexpr std::size_t kBsnesHeader = 538;
    constexpr std::size_t kMercuryHeader = 600;
    if (bytes.size() >= kMercuryHeader && getlittle(bytes, 4, 4) == kMercuryVersion &&
        ishex(bytes, kMercuryHash, kHashDigits)) {
        return readmercury(bytes);
    }
    if (bytes.size() >= kBsnesHeader && std::isdigit(static_cast<unsigned char>(bytes[kBsnesVersionText])) != 0) {
        return readbsnes(bytes);
    }
    // Cut inside the header: mercury's version number, or bsnes' size and
    // the first digit of its version.
    if (bytes.size() >= 8 && bytes.size() < kMercuryHeader && getlittle(bytes, 4, 4) == kMercuryVersion) {
        return cutshort(kMercuryKind, bytes.size(), kMercuryHeader);
    }
    if (bytes.size() > kBsnesVersionText && bytes.size() < kBsnesHeader &&
        std::isdigit(static_cast<unsigned char>(bytes[kBsnesVersionText])) != 0) {
        return cutshort(kMakerBsnes, bytes.size(), std::max<std::size_t>(getlittle(bytes, 4, 4), kBsnesHeader));
    }
    return refused(MemoryProblem::bstversion, 0, fieldtext(bytes, kBsnesVersionText, kVersionTextLength));
}

// bsnes' own state file: the state run-length coded, bytes one at a time.
Unwrapped unrunlength(const std::string& bytes)
{
    constexpr std::size_t kHeader = 12;
    constexpr std::size_t kLengthField = 8;
    constexpr unsigned kRepeat = 128;
    constexpr std::size_t kShortestRun = 4;
    if (bytes.size() < kHeader) {
        return {MemoryProblem::bstrle, {}};
    }
    const std::size_t coded = getlittle(bytes, 4, 4);
    if (bytes.size() - kHeader < coded || coded < kLengthField) {
        return {MemoryProblem::bstrle, {}};
    }
    const std::string rle = bytes.substr(kHeader, coded);
    const std::uint64_t length = getlittle(rle, 0, 4) | std::uint64_t{getlittle(rle, 4, 4)} << 32;
    if (length > kLargestState) {
        return {MemoryProblem::bstrle, {}};
    }
    std::string out;
    std::size_t at = kLengthField;
    while (out.size() < length && at < rle.size()) {
        const unsigned control = static_cast<std::uint8_t>(rle[at++]);
        if (control < kRepeat) {
            const std::size_t literal = control + 1;
            if (rle.size() - at < literal) {
                return {MemoryProblem::bstrle, {}};
            }
            out.append(rle, at, literal);
            at += literal;
        } else {
            if (at >= rle.size()) {
                return {MemoryProblem::bstrle, {}};
            }
            out.append((control & (kRepeat - 1)) + kShortestRun, rle[at++]);
        }
    }
    if (out.size() != length) {
        return {MemoryProblem::bstrle, {}};
    }
    return {MemoryProblem::none, out};
}

Read readbsa(const std::string&) { return refused(MemoryProblem::bsa); }

} // namespace states
