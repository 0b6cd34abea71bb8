#include "formats/colourmemory.h"

#include "console/filename.h"
#include "formats/inflate.h"
#include "formats/littleendian.h"
#include "colour/palette.h"
#include "console/texts.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <utility>

namespace {

using Read = Outcome<ColourMemory, MemoryProblem>;

constexpr std::size_t kCgramWords = 256;
constexpr std::size_t kCgramBytes = 2 * kCgramWords;
constexpr std::size_t kRowBytes = kPaletteBytes;

Read refused(MemoryProblem problem, long long number = 0, std::string detail = {})
{
    ColourMemory memory;
    memory.number = number;
    memory.detail = std::move(detail);
    return {problem, memory};
}

// A state of the kind `kind` ("bsnes-mercury or higan v094") that ends
// before its layout does: it has `bytes` of the `needed` (0: not known).
Read cutshort(const char* kind, std::size_t bytes, std::size_t needed = 0)
{
    Read read = refused(MemoryProblem::cutshort, static_cast<long long>(bytes), kind);
    read.value.needed = static_cast<long long>(needed);
    return read;
}

Read accepted(MemoryMaker maker, std::vector<ColourWord> words, std::string detail)
{
    ColourMemory memory;
    memory.words = std::move(words);
    memory.maker = maker;
    memory.detail = std::move(detail);
    return {MemoryProblem::none, memory};
}

// Words low byte first, bit 15 cleared.
std::vector<ColourWord> littlewords(const std::string& bytes, std::size_t at, std::size_t count)
{
    std::vector<ColourWord> words;
    for (std::size_t i = 0; i < count; ++i) {
        words.push_back(ColourWord{static_cast<std::uint16_t>(getlittle(bytes, at + 2 * i, 2))}.colour());
    }
    return words;
}

bool startswith(const std::string& bytes, const char* start, std::size_t length)
{
    return bytes.size() >= length && bytes.compare(0, length, start, length) == 0;
}

// The text of a field padded with zero bytes, its printable characters only.
std::string fieldtext(const std::string& bytes, std::size_t at, std::size_t length)
{
    std::string text;
    for (std::size_t k = at; k < at + length && k < bytes.size() && bytes[k] != '\0'; ++k) {
        const auto c = static_cast<unsigned char>(bytes[k]);
        text += std::isprint(c) != 0 ? static_cast<char>(c) : '?';
    }
    return text;
}

// --- dumps

Read readdump(const std::string& bytes)
{
    if (bytes.empty() || bytes.size() > kCgramBytes || bytes.size() % kRowBytes != 0) {
        return refused(MemoryProblem::dumpsize, static_cast<long long>(bytes.size()));
    }
    return accepted(MemoryMaker::dump, littlewords(bytes, 0, bytes.size() / 2), {});
}

// --- Mesen2

constexpr char kMssSignature[] = "MSS";
constexpr std::uint32_t kMssHashedFormat = 3;
constexpr std::uint32_t kMssNewestFormat = 4;
constexpr std::size_t kMssHashField = 40;
constexpr std::uint32_t kSnesConsole = 0;
constexpr std::size_t kLargestFrame = std::size_t{2} << 20;
constexpr std::size_t kLargestRecords = std::size_t{10} << 20;
constexpr std::size_t kLongestGameName = 1024;
constexpr char kCgramKey[] = "ppu.cgram";

// Bytes taken one field after another; once a field runs past the end,
// every later one does too.
class Fields {
public:
    explicit Fields(const std::string& bytes, std::size_t at = 0) : bytes_(bytes), at_(at) {}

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
    bool has(std::size_t length) const { return at_ <= bytes_.size() && bytes_.size() - at_ >= length; }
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
    const std::string& bytes_;
    std::size_t at_;
};

bool framefits(std::uint32_t size, std::uint32_t width, std::uint32_t height)
{
    const bool known = (width == 256 && height == 239) || (width == 512 && height == 478);
    return known && size == width * height * 2;
}

// The value of "ppu.cgram" among the records, exactly one of 512 bytes, or
// why there is none.
Read readmssrecords(const std::string& records)
{
    std::size_t at = 0;
    std::size_t found = 0;
    std::size_t cgram = 0;
    std::size_t count = 0;
    while (at < records.size()) {
        const std::size_t end = records.find('\0', at);
        if (end == std::string::npos || end == at) {
            return refused(MemoryProblem::mssrecords);
        }
        for (std::size_t k = at; k < end; ++k) {
            const auto c = static_cast<unsigned char>(records[k]);
            if (c <= 0x20 || c >= 0x7F) {
                return refused(MemoryProblem::mssrecords);
            }
        }
        if (records.size() - end - 1 < 4) {
            return refused(MemoryProblem::mssrecords);
        }
        const std::uint32_t size = getlittle(records, end + 1, 4);
        const std::size_t value = end + 5;
        if (records.size() - value < size) {
            return refused(MemoryProblem::mssrecords);
        }
        if (records.compare(at, end - at, kCgramKey) == 0) {
            found += size == kCgramBytes ? 1 : 2;
            cgram = value;
        }
        at = value + size;
        ++count;
    }
    if (count == 0) {
        return refused(MemoryProblem::mssrecords);
    }
    if (found != 1) {
        return refused(MemoryProblem::mssnocgram);
    }
    return accepted(MemoryMaker::mesen, littlewords(records, cgram, kCgramWords), {});
}

Read readmesen(const std::string& bytes)
{
    Fields fields(bytes, 3);
    fields.little32(); // the emulator's version: any
    const std::uint32_t format = fields.little32();
    if (fields.past()) {
        return cutshort(kMakerMesen, bytes.size());
    }
    if (format != kMssHashedFormat && format != kMssNewestFormat) {
        return refused(MemoryProblem::mssformat, format);
    }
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
        read = readmssrecords(bytes.substr(fields.at()));
    } else {
        const std::uint32_t size = fields.little32();
        const std::uint32_t packed = fields.little32();
        if (fields.past() || size >= kLargestRecords || packed >= kLargestRecords || !fields.has(packed) ||
            fields.at() + packed != bytes.size()) {
            return refused(MemoryProblem::msslayout);
        }
        const Outcome<std::string, InflateProblem> records =
            inflatestream(bytes.substr(fields.at(), packed), Wrapping::zlib, size);
        if (!records.ok() || records.value.size() != size) {
            return refused(MemoryProblem::mssinflate);
        }
        read = readmssrecords(records.value);
    }
    read.value.detail = textf(kMssDetail, static_cast<long long>(format));
    read.value.game = fieldtext(bytes, name, std::min<std::size_t>(namelength, kLongestGameName));
    return read;
}

// --- snes9x

constexpr char kS9xSignature[] = "#!s9xsnp:";
constexpr char kS9xOldSignature[] = "#!snes9x:";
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

Read readsnes9x(const std::string& bytes)
{
    if (startswith(bytes, kS9xOldSignature, 9)) {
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
    return read;
}

// --- the bsnes family

constexpr char kBstSignature[] = "BST1";
constexpr std::uint32_t kMercuryVersion = 27;
constexpr std::size_t kMercuryHash = 8;
constexpr std::size_t kHashDigits = 64;
constexpr std::size_t kMercuryProfile = 584;
constexpr std::size_t kProfileLength = 16;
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
        const bool versions =
            !layout.ppuversions || (colours + kCgramBytes + kPpuVersionsLength <= bytes.size() &&
                                    bytes.compare(colours + kCgramBytes, kPpuVersionsLength, kPpuVersions,
                                                  kPpuVersionsLength) == 0);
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
    };
    constexpr Profile kProfiles[] = {
        {"Accuracy", 207938, 284280, true},
        {"Balanced", 207938, 349816, true},
        {"Performance", 211919, 288261, false},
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
    return accepted(maker, littlewords(bytes, colours.value.second, kCgramWords), textf(kProfileDetail, known->name));
}

// bsnes v115 and later, and bsnes-hd: each version's layouts, the first
// that holds. Two layouts of bsnes' own share the version text "115".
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
            layouts.push_back({kCpuClock, v.ppuclock, fast ? v.fastcolours : v.accuratecolours, false,
                               fast ? 0 : kVramMaskBefore});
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
    return accepted(makers[colours.value.first], littlewords(bytes, colours.value.second, kCgramWords),
                    textf(kBsnesDetail, version.c_str(), fast ? kFastPpu : kAccuratePpu));
}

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

// --- bsnes-plus

constexpr char kBsnesPlusSignature[] = "BSTC";
Read readbsnesplus(const std::string& bytes)
{
    constexpr std::uint32_t kVersion = 15;
    constexpr std::size_t kProfile = 12;
    // Work RAM, audio RAM, video RAM (of the default size) and OAM come first.
    constexpr std::size_t kColours = 540 + 131072 + 65536 + 65536 + 544;
    if (bytes.size() < 8) {
        return cutshort(kMakerBsnesPlus, bytes.size(), kColours + kCgramBytes);
    }
    const std::uint32_t version = getlittle(bytes, 4, 4);
    if (version != kVersion) {
        return refused(MemoryProblem::bsnesplus, version);
    }
    if (bytes.size() < kColours + kCgramBytes) {
        return cutshort(kMakerBsnesPlus, bytes.size(), kColours + kCgramBytes);
    }
    return accepted(MemoryMaker::bsnesplus, littlewords(bytes, kColours, kCgramWords),
                    textf(kProfileDetail, fieldtext(bytes, kProfile, kProfileLength).c_str()));
}

// --- ZSNES

constexpr char kZstSignature[] = "ZSNES Save State File V";
constexpr std::size_t kZstSignatureLength = 23;
Read readzsnes(const std::string& bytes)
{
    constexpr const char* kVersions[] = {"143", "0.6"};
    constexpr std::size_t kVersionLength = 3;
    constexpr std::size_t kBrightness = 78;
    constexpr std::size_t kForcedBlank = 80;
    constexpr std::size_t kCgramAddress = 177;
    constexpr std::size_t kColours = 1560;
    constexpr std::size_t kShortest = 3091 + 131072 + 65536;
    constexpr unsigned kBrightest = 15;
    constexpr unsigned kBlanked = 0x80;
    constexpr unsigned kLastCgramAddress = 0x1FF;
    const std::string version = fieldtext(bytes, kZstSignatureLength, kVersionLength);
    if (std::none_of(std::begin(kVersions), std::end(kVersions), [&](const char* v) { return version == v; })) {
        return refused(MemoryProblem::zsnes, 0, textf(kZstVersion, version.c_str()));
    }
    if (bytes.size() < kShortest) {
        return cutshort(kMakerZsnes, bytes.size(), kShortest);
    }
    const unsigned brightness = static_cast<std::uint8_t>(bytes[kBrightness]);
    const unsigned blank = static_cast<std::uint8_t>(bytes[kForcedBlank]);
    const unsigned address = getlittle(bytes, kCgramAddress, 2);
    if (brightness > kBrightest) {
        return refused(MemoryProblem::zsnes, 0, textf(kZstBrightness, brightness));
    }
    if (blank != 0 && blank != kBlanked) {
        return refused(MemoryProblem::zsnes, 0, textf(kZstBlank, blank));
    }
    if (address > kLastCgramAddress) {
        return refused(MemoryProblem::zsnes, 0, textf(kZstAddress, address));
    }
    return accepted(MemoryMaker::zsnes, littlewords(bytes, kColours, kCgramWords),
                    textf(kZstDetail, version.c_str()));
}

// --- the wrappings

constexpr char kGzipSignature[] = "\x1F\x8B";
constexpr char kRzipSignature[] = "#RZIPv\x01#";
constexpr std::size_t kRzipHeader = 20;
constexpr char kRastateSignature[] = "RASTATE\x01";
constexpr std::size_t kRastateBlockHeader = 8;
constexpr std::size_t kRastateAlign = 8;
constexpr char kBstFileSignature[] = "\x00\x00\x22\x5A";
constexpr char kBsaSignature[] = "BSA1";

using Unwrapped = Outcome<std::string, MemoryProblem>;

Unwrapped gunzipped(const std::string& bytes)
{
    const Outcome<std::string, InflateProblem> stream = inflatestream(bytes, Wrapping::gzip, kLargestState);
    return {stream.ok() ? MemoryProblem::none : MemoryProblem::inflate, stream.value};
}

Unwrapped unrzipped(const std::string& bytes)
{
    if (bytes.size() < kRzipHeader) {
        return {MemoryProblem::rzip, {}};
    }
    const std::uint32_t chunk = getlittle(bytes, 8, 4);
    const std::uint64_t total = getlittle(bytes, 12, 4) | std::uint64_t{getlittle(bytes, 16, 4)} << 32;
    if (total > kLargestState || chunk == 0) {
        return {MemoryProblem::rzip, {}};
    }
    std::string out;
    std::size_t at = kRzipHeader;
    while (at < bytes.size()) {
        if (bytes.size() - at < 4) {
            return {MemoryProblem::rzip, {}};
        }
        const std::uint32_t length = getlittle(bytes, at, 4);
        at += 4;
        if (bytes.size() - at < length) {
            return {MemoryProblem::rzip, {}};
        }
        const Outcome<std::string, InflateProblem> piece =
            inflatestream(bytes.substr(at, length), Wrapping::zlib, std::min<std::size_t>(chunk, kLargestState));
        if (!piece.ok() || out.size() + piece.value.size() > total) {
            return {MemoryProblem::rzip, {}};
        }
        out += piece.value;
        at += length;
    }
    if (out.size() != total) {
        return {MemoryProblem::rzip, {}};
    }
    return {MemoryProblem::none, out};
}

Unwrapped unrastated(const std::string& bytes)
{
    std::size_t at = 8;
    while (bytes.size() - at >= kRastateBlockHeader) {
        const std::string tag = bytes.substr(at, 4);
        const std::size_t length = getlittle(bytes, at + 4, 4);
        const std::size_t data = at + kRastateBlockHeader;
        if (tag == "END ") {
            break;
        }
        if (bytes.size() - data < length) {
            return {MemoryProblem::rastatecut, {}};
        }
        if (tag == "MEM ") {
            return {MemoryProblem::none, bytes.substr(data, length)};
        }
        const std::size_t padded = (length + kRastateAlign - 1) / kRastateAlign * kRastateAlign;
        at = data + std::min(padded, bytes.size() - data);
    }
    return {MemoryProblem::rastate, {}};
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

// --- names

bool digitsfrom(const std::string& text, std::size_t at)
{
    return at < text.size() && std::all_of(text.begin() + static_cast<std::ptrdiff_t>(at), text.end(),
                                            [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

std::string lowercase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool isretroarchname(const std::string& name)
{
    const std::string file = lowercase(basename(name));
    const std::size_t dot = file.rfind(".state");
    if (dot == std::string::npos || dot == 0) {
        return false;
    }
    const std::size_t after = dot + std::strlen(".state");
    return after == file.size() || file.compare(after, std::string::npos, ".auto") == 0 || digitsfrom(file, after);
}

bool issnes9xname(const std::string& name)
{
    const std::string extension = extensionof(name);
    const bool slot = extension.size() == 4 && extension[1] == '0' && extension[2] == '0' &&
                      std::isdigit(static_cast<unsigned char>(extension[3]));
    return slot || extension == ".frz" || extension == ".oops";
}

bool iszsnesname(const std::string& name)
{
    const std::string extension = extensionof(name);
    const bool numbered = extension.size() == 4 && extension[1] == 'z' &&
                          ((extension[2] == 's' && extension[3] >= '1' && extension[3] <= '9') ||
                           (extension[2] >= '1' && extension[2] <= '9' && std::isdigit(extension[3]) != 0));
    return extension == ".zst" || numbered;
}

} // namespace

bool isstatename(const std::string& name)
{
    const std::string extension = extensionof(name);
    return extension == ".mss" || extension == ".bst" || extension == ".bsa" || issnes9xname(name) ||
           iszsnesname(name) || isretroarchname(name);
}

bool looksasstate(const std::string& bytes)
{
    constexpr const char* kMagics[] = {kMssSignature,      kS9xSignature,   kS9xOldSignature,  kBstSignature, kBsnesPlusSignature,
                                       kZstSignature,      kGzipSignature,  kRzipSignature,    kRastateSignature, kBsaSignature};
    return startswith(bytes, kBstFileSignature, 4) ||
           std::any_of(std::begin(kMagics), std::end(kMagics),
                       [&bytes](const char* magic) { return startswith(bytes, magic, std::strlen(magic)); });
}

Outcome<ColourMemory, MemoryProblem> readcolourmemory(const std::string& name, const std::string& bytes)
{
    // The wrappings, outermost first: a state wrapped in RetroArch's blocks
    // and compressed, bsnes' own file or a gzip member.
    std::string state = bytes;
    bool retroarch = isretroarchname(name);
    bool wrapped = false;
    for (;;) {
        Unwrapped inner;
        if (startswith(state, kRzipSignature, 8)) {
            inner = unrzipped(state);
            retroarch = true;
        } else if (startswith(state, kRastateSignature, 8)) {
            inner = unrastated(state);
            retroarch = true;
        } else if (startswith(state, kBstFileSignature, 4)) {
            inner = unrunlength(state);
        } else if (startswith(state, kGzipSignature, 2)) {
            inner = gunzipped(state);
        } else {
            break;
        }
        if (!inner.ok()) {
            return refused(inner.problem);
        }
        state = std::move(inner.value);
        wrapped = true;
    }
    Read read;
    if (startswith(state, kMssSignature, 3)) {
        read = readmesen(state);
    } else if (startswith(state, kS9xSignature, 9) || startswith(state, kS9xOldSignature, 9)) {
        read = readsnes9x(state);
    } else if (startswith(state, kBstSignature, 4)) {
        read = readbst(state);
    } else if (startswith(state, kBsnesPlusSignature, 4)) {
        read = readbsnesplus(state);
    } else if (startswith(state, kZstSignature, kZstSignatureLength)) {
        read = readzsnes(state);
    } else if (startswith(state, kBsaSignature, 4)) {
        read = refused(MemoryProblem::bsa);
    } else if (extensionof(name) == ".mss" && !wrapped) {
        read = refused(MemoryProblem::mssmagic);
    } else if (issnes9xname(name) && !wrapped) {
        read = refused(MemoryProblem::s9xmagic);
    } else if (wrapped || isstatename(name)) {
        read = refused(MemoryProblem::nostate);
    } else {
        read = readdump(state);
    }
    read.value.retroarch = retroarch && read.value.maker != MemoryMaker::dump;
    return read;
}

std::string memorykind(const ColourMemory& memory)
{
    constexpr const char* kMakers[] = {"",      kMakerMesen,   kMakerSnes9x,    kMakerMercury, kMakerHigan,
                                       kMakerBsnes, kMakerBsnesHd, kMakerBsnesPlus, kMakerZsnes};
    const char* maker = kMakers[static_cast<std::size_t>(memory.maker)];
    if (memory.maker == MemoryMaker::dump) {
        return {};
    }
    return textf(memory.retroarch ? kRetroArchStateKind : kStateKind, maker, memory.detail.c_str());
}

std::string memorymessage(const std::string& name, const Outcome<ColourMemory, MemoryProblem>& read)
{
    const char* file = name.c_str();
    const long long number = read.value.number;
    const char* detail = read.value.detail.c_str();
    switch (read.problem) {
    case MemoryProblem::dumpsize:
        return textf(kDumpSize, file, number);
    case MemoryProblem::nostate:
        return textf(kNoStateKind, file);
    case MemoryProblem::inflate:
        return textf(kStateInflate, file);
    case MemoryProblem::mssmagic:
        return textf(kMssMagic, file);
    case MemoryProblem::mssformat:
        return textf(kMssFormat, file, number);
    case MemoryProblem::mssconsole:
        return textf(kMssConsole, file, number);
    case MemoryProblem::msslayout:
        return textf(kMssLayout, file);
    case MemoryProblem::mssinflate:
        return textf(kMssInflate, file);
    case MemoryProblem::mssrecords:
        return textf(kMssRecords, file);
    case MemoryProblem::mssnocgram:
        return textf(kMssNoCgram, file);
    case MemoryProblem::s9xmagic:
        return textf(kS9xMagic, file);
    case MemoryProblem::s9xold:
        return textf(kS9xOld, file);
    case MemoryProblem::s9xversion:
        return textf(kS9xVersion, file, number);
    case MemoryProblem::s9xblocks:
        return textf(kS9xBlocks, file);
    case MemoryProblem::s9xppu:
        return textf(kS9xPpu, file);
    case MemoryProblem::s9xbit15:
        return textf(kS9xBit15, file);
    case MemoryProblem::rzip:
        return textf(kRzip, file);
    case MemoryProblem::rastate:
        return textf(kRastate, file);
    case MemoryProblem::rastatecut:
        return textf(kRastateCut, file);
    case MemoryProblem::bstrle:
        return textf(kBstRle, file);
    case MemoryProblem::bstversion:
        return textf(kBstVersion, file, detail);
    case MemoryProblem::bstprofile:
        return textf(kBstProfile, file, detail);
    case MemoryProblem::bstsize:
        return textf(kBstSize, file);
    case MemoryProblem::bstcgram:
        return textf(kBstCgram, file);
    case MemoryProblem::bsnesplus:
        return textf(kBsnesPlus, file, number);
    case MemoryProblem::bsa:
        return textf(kBsa, file);
    case MemoryProblem::cutshort:
        return read.value.needed > 0 ? textf(kStateCutShort, file, number, detail, read.value.needed)
                                     : textf(kStateCutShortUnknown, file, number, detail);
    case MemoryProblem::zsnes:
    case MemoryProblem::none:
        break;
    }
    return textf(kZsnes, file, detail);
}
