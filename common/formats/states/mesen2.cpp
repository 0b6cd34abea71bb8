// Mesen2's savestates (.mss).
#include "formats/states/states.h"

#include "console/texts.h"
#include "formats/inflate.h"
#include "formats/littleendian.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

namespace states {

namespace {

// Walks a Mesen2 savestate from its header to its palette and, where the records hold one, its
// screen. readmesen steps through the header with Fields, notes where the packed frame and the
// name lie, and hands the records, inflated first if flagged so, to readmssrecords. mssrecords
// indexes them by key as offsets, so the index only makes sense beside the string it was built
// from. The frame is inflated last, and only if there is a screen to hold it. A broken layout or a
// missing palette refuses the state; a missing screen or frame is just left out.
constexpr std::uint32_t kMssHashedFormat = 3;
constexpr std::uint32_t kMssNewestFormat = 4;
constexpr std::size_t kMssHashField = 40;
constexpr std::uint32_t kSnesConsole = 0;
// This limit and the next are held against lengths read from the file before anything is inflated:
// a packed frame may be exactly 2 MiB, while compressed records must stay below 10 MiB both packed
// and unpacked.
constexpr std::size_t kLargestFrame = std::size_t{2} << 20;
constexpr std::size_t kLargestRecords = std::size_t{10} << 20;
constexpr char kCgramKey[] = "ppu.cgram";

// Bytes taken one field after another; once a field runs past the end,
// every later one does too.
class Fields {
public:
    explicit Fields(const std::string& bytes, std::size_t at = 0) : bytes_(bytes), at_(at) {}

    // A short read returns 0, which a real field may hold too, so past() has to be asked. With 10
    // bytes and the position at 8, the position becomes 11 and has() stays false from then on; one
    // past() after several reads therefore covers them all.
    std::uint32_t little32()
    {
        if (!has(4)) {
            at_ = bytes_.size() + 1;
            return 0;
        }
        at_ += 4;
        return getlittle(bytes_, at_ - 4, 4);
    }
    // Skips `length` bytes; false when they run past the end.
    bool skip(std::size_t length)
    {
        if (!has(length)) {
            at_ = bytes_.size() + 1;
            return false;
        }
        at_ += length;
        return true;
    }
    // The position is tested first because the subtraction is unsigned and would wrap after a
    // failed read. Comparing what is left, not position plus length, keeps a huge length from
    // overflowing.
    bool has(std::size_t length) const { return at_ <= bytes_.size() && bytes_.size() - at_ >= length; }
    // A position equal to the size is a legal end of the data, hence the failure mark one beyond
    // it.
    bool past() const { return at_ > bytes_.size(); }
    std::size_t at() const { return at_; }
    std::uint8_t byte()
    {
        if (!has(1)) {
            at_ = bytes_.size() + 1;
            return 0;
        }
        return static_cast<std::uint8_t>(bytes_[at_++]);
    }

private:
    // Held by reference: the string has to outlive the reader.
    const std::string& bytes_;
    std::size_t at_;
};

// Accepts 256 x 239 at 2 bytes a pixel, 122368 bytes, or twice that each way, 489472 bytes. The
// product is only formed for these known dimensions, so it cannot overflow 32 bits.
bool framefits(std::uint32_t size, std::uint32_t width, std::uint32_t height)
{
    const bool known = (width == kScreenWidth && height == kOverscanHeight) ||
                       (width == 2 * kScreenWidth && height == 2 * kOverscanHeight);
    return known && size == width * height * 2;
}

// The records of a state: each a key ending in a zero byte, the value's
// length (4 bytes) and the value; by key, where each value lies and how
// long it is. None where the records do not hold together.
using Records = std::map<std::string, std::pair<std::size_t, std::size_t>, std::less<>>;

std::optional<Records> mssrecords(const std::string& records)
{
    Records found;
    std::size_t at = 0;
    std::size_t count = 0;
    while (at < records.size()) {
        // A record traced: "ppu.cgram" at 0 has its zero byte at 9, its length in bytes 10 to 13
        // and its value from 14 on; with 512 bytes of value the next key starts at 526.
        const std::size_t end = records.find('\0', at);
        if (end == std::string::npos || end == at) {
            return std::nullopt;
        }
        // Only printable ASCII without the space passes, so a walk that has slipped into binary
        // data is likely to stop here.
        for (std::size_t k = at; k < end; ++k) {
            const auto c = static_cast<unsigned char>(records[k]);
            if (c <= 0x20 || c >= 0x7F) {
                return std::nullopt;
            }
        }
        if (records.size() - end - 1 < 4) {
            return std::nullopt;
        }
        const std::uint32_t size = getlittle(records, end + 1, 4);
        const std::size_t value = end + 5;
        // The check above leaves at least 4 bytes after the zero byte, so `value` is at most the
        // size and this cannot wrap.
        if (records.size() - value < size) {
            return std::nullopt;
        }
        // C++17 evaluates the right side of the assignment below first, so count() looks before
        // found[key] adds the key. The marker length then fails the readers' tests: value() gives
        // 0, bytes() gives null, and readmssrecords refuses a doubled palette.
        const std::string key = records.substr(at, end - at);
        // A key twice is marked by a length that no value has.
        found[key] = found.count(key) == 0 ? std::make_pair(value, std::size_t{size}) : std::make_pair(value, ~std::size_t{0});
        // The loop ends only when a value closes exactly at the end; trailing bytes are taken for
        // another record.
        at = value + size;
        ++count;
    }
    if (count == 0) {
        return std::nullopt;
    }
    return found;
}

// The values of a state's records, read as the PPU's fields: little-endian,
// of the length each key has; 0 for a key the state lacks.
class PpuValues {
public:
    // Keeps references to both, so neither may go away or change while values are read.
    PpuValues(const std::string& records, const Records& keys) : records_(records), keys_(keys) {}

    int value(const std::string& key) const
    {
        const auto found = keys_.find("ppu." + key);
        // A value longer than 4 bytes reads as 0 too, so a caller cannot tell it from a stored 0.
        if (found == keys_.end() || found->second.second == 0 || found->second.second > 4) {
            return 0;
        }
        return static_cast<int>(getlittle(records_, found->second.first, found->second.second));
    }
    bool on(const std::string& key) const { return value(key) != 0; }
    // The bytes of `key`, where it has `length` of them.
    const char* bytes(const std::string& key, std::size_t length) const
    {
        // The result points into the records and is no copy; the exact length match lets mssscreen
        // copy the whole memory without another check.
        const auto found = keys_.find("ppu." + key);
        return found == keys_.end() || found->second.second != length ? nullptr : records_.data() + found->second.first;
    }

private:
    const std::string& records_;
    const Records& keys_;
};

// The screen state of Mesen2's PPU (formats.md 10.3): video RAM and the
// object table as the console holds them, the registers a field each, its
// addresses word addresses.
std::optional<ScreenState> mssscreen(const PpuValues& ppu)
{
    const char* vram = ppu.bytes("vram", 65536);
    const char* oam = ppu.bytes("oamRam", 544);
    // Both memories are required, whereas a register field that is absent merely reads as 0.
    if (vram == nullptr || oam == nullptr) {
        return std::nullopt;
    }
    ScreenState screen;
    std::copy(vram, vram + screen.vram.size(), screen.vram.begin());
    std::copy(oam, oam + screen.oam.size(), screen.oam.begin());
    PpuRegisters& registers = screen.registers;
    registers.inidisp = static_cast<std::uint8_t>((ppu.on("forcedBlank") ? 0x80 : 0) | (ppu.value("screenBrightness") & 0xF));
    // The register holds one less than the offset's count of 0x1000 steps: 0x1000 gives 0, 0x2000
    // gives 1, 0x4000 gives 3. An absent offset would give -1, which max() lifts to 0.
    const int nameselect = std::max((ppu.value("oamAddressOffset") >> 12) - 1, 0);
    registers.obsel = static_cast<std::uint8_t>((ppu.value("oamMode") & 7) << 5 | (nameselect & 3) << 3 |
                                                (ppu.value("oamBaseAddress") >> 13 & 7));
    if (ppu.on("enableOamPriority")) {
        // Address 20 gives sprite 10; the mask keeps the result within the 128 sprites.
        registers.firstsprite = static_cast<std::uint8_t>(ppu.value("oamRamAddress") >> 1 & 127);
    }
    registers.bgmode = static_cast<std::uint8_t>((ppu.value("bgMode") & 7) | (ppu.on("mode1Bg3Priority") ? 8 : 0));
    // The upper four bits hold the size less one: size 4 with layers 0 and 1 enabled gives 0x33.
    // An absent size counts as 1.
    registers.mosaic = static_cast<std::uint8_t>((std::max(ppu.value("mosaicSize"), 1) - 1) << 4 |
                                                 (ppu.value("mosaicEnabled") & 0xF));
    for (int bg = 0; bg < 4; ++bg) {
        const auto b = static_cast<std::size_t>(bg);
        const std::string layer = "layers[" + std::to_string(bg) + "].";
        // Sets bits 4 to 7, a bit for each layer, so it has to follow the assignment of bgmode
        // above, which would wipe them.
        setbit(registers.bgmode, 4 + bg, ppu.on(layer + "largeTiles"));
        // A map at word address 0x5800 gives 0x58; the mask leaves the two low bits free for the
        // size flags, so doubled both ways it gives 0x5B.
        registers.bgsc[b] = static_cast<std::uint8_t>((ppu.value(layer + "tilemapAddress") >> 8 & 0x7C) |
                                                      (ppu.on(layer + "doubleWidth") ? 1 : 0) |
                                                      (ppu.on(layer + "doubleHeight") ? 2 : 0));
        // Two layers share a byte, the even one in the low four bits, hence the OR: tiles at
        // 0x2000 for layer 0 and 0x5000 for layer 1 make 0x52.
        registers.bgnba[b / 2] = static_cast<std::uint8_t>(
            registers.bgnba[b / 2] | (ppu.value(layer + "chrAddress") >> 12 & 0xF) << (4 * (bg & 1)));
        registers.hofs[b] = static_cast<std::uint16_t>(ppu.value(layer + "hscroll"));
        registers.vofs[b] = static_cast<std::uint16_t>(ppu.value(layer + "vscroll"));
    }
    const int repeat = (ppu.on("mode7.largeMap") ? 2 : 0) | (ppu.on("mode7.fillWithTile0") ? 1 : 0);
    registers.m7sel =
        m7selof(repeat, ppu.on("mode7.verticalMirroring"), ppu.on("mode7.horizontalMirroring"));
    for (std::size_t k = 0; k < registers.matrix.size(); ++k) {
        registers.matrix[k] = static_cast<std::int16_t>(ppu.value("mode7.matrix[" + std::to_string(k) + "]"));
    }
    registers.m7x = static_cast<std::int16_t>(ppu.value("mode7.centerX"));
    registers.m7y = static_cast<std::int16_t>(ppu.value("mode7.centerY"));
    registers.m7hofs = static_cast<std::int16_t>(ppu.value("mode7.hscroll"));
    registers.m7vofs = static_cast<std::int16_t>(ppu.value("mode7.vscroll"));
    constexpr int kWindowLayers = 6;
    // Layers 0 to 3 are the backgrounds, 4 the sprites and 5 the colour window, which has select
    // and logic bits but none in TMW and TSW.
    for (int layer = 0; layer < kWindowLayers; ++layer) {
        const std::string l = "[" + std::to_string(layer) + "]";
        setwindows(registers, layer, ppu.on("window[0].activeLayers" + l), ppu.on("window[0].invertedLayers" + l),
                   ppu.on("window[1].activeLayers" + l), ppu.on("window[1].invertedLayers" + l));
        setwindowlogic(registers, layer, ppu.value("maskLogic" + l));
        if (layer < 5) {
            setbit(registers.tmw, layer, ppu.on("windowMaskMain" + l));
            setbit(registers.tsw, layer, ppu.on("windowMaskSub" + l));
        }
    }
    registers.wh = {static_cast<std::uint8_t>(ppu.value("window[0].left")),
                    static_cast<std::uint8_t>(ppu.value("window[0].right")),
                    static_cast<std::uint8_t>(ppu.value("window[1].left")),
                    static_cast<std::uint8_t>(ppu.value("window[1].right"))};
    registers.tm = static_cast<std::uint8_t>(ppu.value("mainScreenLayers") & 0x1F);
    registers.ts = static_cast<std::uint8_t>(ppu.value("subScreenLayers") & 0x1F);
    registers.cgwsel = cgwselof(ppu.value("colorMathClipMode"), ppu.value("colorMathPreventMode"),
                                ppu.on("colorMathAddSubscreen"), ppu.on("directColorMode"));
    // Six layer bits, then halving in bit 6 and subtraction in bit 7: layers 0x21 with both give
    // 0xE1.
    registers.cgadsub = static_cast<std::uint8_t>((ppu.value("colorMathEnabled") & 0x3F) |
                                                  (ppu.on("colorMathHalveResult") ? 0x40 : 0) |
                                                  (ppu.on("colorMathSubtractMode") ? 0x80 : 0));
    registers.fixedcolour = static_cast<std::uint16_t>(ppu.value("fixedColor") & 0x7FFF);
    registers.setini = static_cast<std::uint8_t>((ppu.on("extBgEnabled") ? 0x40 : 0) | (ppu.on("hiResMode") ? 8 : 0) |
                                                 (ppu.on("overscanMode") ? 4 : 0) | (ppu.on("objInterlace") ? 2 : 0) |
                                                 (ppu.on("screenInterlace") ? 1 : 0));
    return screen;
}

// The colour memory among the records, "ppu.cgram" exactly once and of 512
// bytes, or why there is none; and the screen state where the records hold it.
Read readmssrecords(const std::string& records)
{
    const std::optional<Records> keys = mssrecords(records);
    if (!keys) {
        return refused(MemoryProblem::mssrecords);
    }
    const auto cgram = keys->find(kCgramKey);
    if (cgram == keys->end() || cgram->second.second != kCgramBytes) {
        return refused(MemoryProblem::mssnocgram);
    }
    Read read = accepted(MemoryMaker::mesen, littlewords(records, cgram->second.first, kCgramWords), {});
    // Filled in after the colours are accepted, so a state without its video RAM or object table
    // still yields a palette.
    read.value.screen = mssscreen(PpuValues(records, *keys));
    return read;
}

// The frame that the state shows: 256 x 239 words, the picture's 224 rows
// from its 8th on (formats.md 10.3); none of a frame of another size.
std::optional<StateFrame> mssframe(const std::string& packed, std::uint32_t size, std::uint32_t width, std::uint32_t height)
{
    // A doubled frame passes framefits but stops here; such a state keeps its screen without a
    // picture.
    if (width != kScreenWidth || height != kOverscanHeight) {
        return std::nullopt;
    }
    const Outcome<std::string, InflateProblem> frame = inflatestream(packed, Wrapping::zlib, size);
    // The full size is demanded because the loop below counts on every row being there.
    if (!frame.ok() || frame.value.size() != size) {
        return std::nullopt;
    }
    StateFrame picture;
    picture.reserve(kFramePixels);
    for (std::size_t k = 0; k < kFramePixels; ++k) {
        // The picture is as wide as the frame, so `k` runs on from row to row once the top rows,
        // 512 bytes each, are skipped.
        picture.push_back(static_cast<std::uint16_t>(getlittle(frame.value, 2 * (kOverscanTop * kScreenWidth + k), 2)));
    }
    return picture;
}

} // namespace

Read readmesen(const std::string& bytes)
{
    // The first 3 bytes are stepped over unread. A shorter input counts as past the end from the
    // outset.
    Fields fields(bytes, 3);
    fields.little32(); // the emulator's version: any
    const std::uint32_t format = fields.little32();
    if (fields.past()) {
        return cutshort(kMakerMesen, bytes.size());
    }
    if (format != kMssHashedFormat && format != kMssNewestFormat) {
        return refused(MemoryProblem::mssformat, format);
    }
    // The skip's result can be dropped: if it fails, the console read below fails too and past()
    // reports it.
    if (format == kMssHashedFormat) {
        fields.skip(kMssHashField);
    }
    const std::uint32_t console = fields.little32();
    if (fields.past()) {
        return cutshort(kMakerMesen, bytes.size());
    }
    if (console != kSnesConsole) {
        return refused(MemoryProblem::mssconsole, console);
    }
    const std::uint32_t framesize = fields.little32();
    const std::uint32_t width = fields.little32();
    const std::uint32_t height = fields.little32();
    fields.little32(); // the scale
    const std::uint32_t compressedframe = fields.little32();
    const std::size_t frame = fields.at();
    // skip() moves the position, so it comes last, once the length has passed its limit.
    if (fields.past() || !framefits(framesize, width, height) || compressedframe > kLargestFrame ||
        !fields.skip(compressedframe)) {
        return refused(MemoryProblem::msslayout);
    }
    const std::uint32_t namelength = fields.little32();
    const std::size_t name = fields.at();
    if (fields.past() || !fields.skip(namelength)) {
        return refused(MemoryProblem::msslayout);
    }
    const std::uint8_t compressed = fields.byte();
    if (fields.past() || compressed > 1) {
        return refused(MemoryProblem::msslayout);
    }
    Read read;
    if (compressed == 0) {
        // Plain records carry no total length: the whole rest of the file is taken, and mssrecords
        // refuses it unless it divides into whole records.
        read = readmssrecords(bytes.substr(fields.at()));
    } else {
        const std::uint32_t size = fields.little32();
        const std::uint32_t packed = fields.little32();
        // The packed records must end exactly where the file does.
        if (fields.past() || size >= kLargestRecords || packed >= kLargestRecords || !fields.has(packed) ||
            fields.at() + packed != bytes.size()) {
            return refused(MemoryProblem::msslayout);
        }
        // The declared size serves as the limit for inflating and then as the exact length
        // expected.
        const Outcome<std::string, InflateProblem> records =
            inflatestream(bytes.substr(fields.at(), packed), Wrapping::zlib, size);
        if (!records.ok() || records.value.size() != size) {
            return refused(MemoryProblem::mssinflate);
        }
        read = readmssrecords(records.value);
    }
    if (read.value.screen) {
        read.value.screen->frame = mssframe(bytes.substr(frame, compressedframe), framesize, width, height);
    }
    // Reached after a refusal by readmssrecords too, so a detail or game name does not mean that
    // the state was accepted.
    read.value.detail = textf(kMssDetail, static_cast<long long>(format));
    read.value.game = fieldtext(bytes, name, std::min<std::size_t>(namelength, kLongestGameName));
    return read;
}

} // namespace states
