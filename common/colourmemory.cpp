/*
 * Extracts SNES colour words from raw dumps and from Mesen2, snes9x and RetroArch save states.
 * memoryfileofname picks the kind of file from the extension, readcolourmemory passes the bytes to
 * that kind's reader, and memorymessage words a refusal. The readers unwrap containers from the
 * outside in, check sizes before they read, and stop at the first mismatch with a MemoryProblem.
 * RetroArch states, once unwrapped, go through the same gunzipped and readsnes9xstream as snes9x
 * files. A dump may hold 16 to 256 words; a save state yields 256.
 */
#include "colourmemory.h"

#include "filename.h"
#include "inflate.h"
#include "littleendian.h"
#include "palette.h"
#include "texts.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

namespace {

using Read = Outcome<ColourMemory, MemoryProblem>;

constexpr std::size_t kCgramWords = 256;
constexpr std::size_t kCgramBytes = 2 * kCgramWords;
constexpr std::size_t kRowBytes = kPaletteBytes;

// `number` is the offending value that some messages quote: a dump's size, or a format, console or
// version number. Other refusals leave it 0.
Read refused(MemoryProblem problem, long long number = 0)
{
    ColourMemory memory;
    memory.number = number;
    return {problem, memory};
}

// Words low byte first, bit 15 cleared.
std::vector<ColourWord> littlewords(const std::string& bytes, std::size_t at, std::size_t count)
{
    // The bytes FF FF and FF 7F both give 0x7FFF. Callers make sure beforehand that 2 * count
    // bytes lie from `at` on.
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

// --- dumps

Read readdump(const std::string& bytes)
{
    // Whole rows of 16 colours are required: 32 bytes give 16 words, 512 give 256, and 48 are
    // refused. Emptiness needs its own test because 0 is a multiple of 32 too.
    if (bytes.empty() || bytes.size() > kCgramBytes || bytes.size() % kRowBytes != 0) {
        return refused(MemoryProblem::dumpsize, static_cast<long long>(bytes.size()));
    }
    return {MemoryProblem::none, {littlewords(bytes, 0, bytes.size() / 2), 0, 0}};
}

// --- Mesen2

constexpr char kMssMagicBytes[] = "MSS";
constexpr std::uint32_t kMssHashedFormat = 3;
constexpr std::uint32_t kMssNewestFormat = 4;
constexpr std::size_t kMssHashField = 40;
constexpr std::uint32_t kSnesConsole = 0;
constexpr std::size_t kLargestFrame = std::size_t{2} << 20;
constexpr std::size_t kLargestRecords = std::size_t{10} << 20;
constexpr char kCgramKey[] = "ppu.cgram";

// Bytes taken one field after another; once a field runs past the end,
// every later one does too.
class Fields {
public:
    // Keeps a reference, so the string must outlive this object.
    explicit Fields(const std::string& bytes, std::size_t at = 0) : bytes_(bytes), at_(at) {}

    std::uint32_t little32()
    {
        if (!has(4)) {
            // One beyond the size marks the reader as past the end, and no later step brings it
            // back. The 0 returned looks like a real 0, so callers must ask past() before they
            // trust a value.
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
    // Subtracts only once at_ is known to be within the string, so the difference can't wrap, and
    // no sum of at_ and a huge length is formed. At the exact end a length of 0 still fits.
    bool has(std::size_t length) const { return at_ <= bytes_.size() && bytes_.size() - at_ >= length; }
    // Standing exactly at the end does not count as past it.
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
    // The two known sizes need 122368 and 489472 bytes, two a pixel. `known` is tested first, so
    // the 32-bit product is formed only from those small numbers and can't overflow.
    const bool known = (width == 256 && height == 239) || (width == 512 && height == 478);
    return known && size == width * height * 2;
}

// The records from `at` on: the value of "ppu.cgram", exactly one of 512
// bytes, or why there is none.
Read readmssrecords(const std::string& records)
{
    // Each record is a name, a zero byte, a 4-byte little-endian size and then the value. The walk
    // goes on to the end even after the colours are found, so damage in a later record still
    // refuses the file.
    std::size_t at = 0;
    std::size_t found = 0;
    std::size_t cgram = 0;
    std::size_t count = 0;
    while (at < records.size()) {
        const std::size_t end = records.find('\0', at);
        // A name without its zero byte, or an empty name, is malformed.
        if (end == std::string::npos || end == at) {
            return refused(MemoryProblem::mssrecords);
        }
        for (std::size_t k = at; k < end; ++k) {
            const auto c = static_cast<unsigned char>(records[k]);
            // Names may hold printable ASCII without the space, 0x21 to 0x7E.
            if (c <= 0x20 || c >= 0x7F) {
                return refused(MemoryProblem::mssrecords);
            }
        }
        if (records.size() - end - 1 < 4) {
            return refused(MemoryProblem::mssrecords);
        }
        const std::uint32_t size = getlittle(records, end + 1, 4);
        // Skips the zero byte and the four size bytes. The check above guarantees that `value` is
        // at most the size of the string, so the subtraction below can't wrap.
        const std::size_t value = end + 5;
        if (records.size() - value < size) {
            return refused(MemoryProblem::mssrecords);
        }
        if (records.compare(at, end - at, kCgramKey) == 0) {
            // A value of the wrong size counts as 2, so `found` ends at 1 for exactly one record
            // of 512 bytes. Two good records, or a single one of another size, give 2 and are
            // refused.
            found += size == kCgramBytes ? 1 : 2;
            cgram = value;
        }
        at = value + size;
        ++count;
    }
    // Happens when there are no bytes at all, and is reported as bad records rather than as
    // missing colours.
    if (count == 0) {
        return refused(MemoryProblem::mssrecords);
    }
    if (found != 1) {
        return refused(MemoryProblem::mssnocgram);
    }
    return {MemoryProblem::none, {littlewords(records, cgram, kCgramWords), 0, 0}};
}

Read readmesen(const std::string& bytes)
{
    if (!startswith(bytes, kMssMagicBytes, 3)) {
        return refused(MemoryProblem::mssmagic);
    }
    Fields fields(bytes, 3);
    fields.little32(); // the emulator's version: any
    const std::uint32_t format = fields.little32();
    // One test covers both reads above, as a reader that has run past the end stays there.
    if (fields.past()) {
        return refused(MemoryProblem::msslayout);
    }
    if (format != kMssHashedFormat && format != kMssNewestFormat) {
        return refused(MemoryProblem::mssformat, format);
    }
    if (format == kMssHashedFormat) {
        // Format 3 has 40 more bytes here; format 4 goes straight on to the console.
        fields.skip(kMssHashField);
    }
    const std::uint32_t console = fields.little32();
    // Must come before the console is compared: a read past the end returns 0, which equals
    // kSnesConsole.
    if (fields.past()) {
        return refused(MemoryProblem::msslayout);
    }
    if (console != kSnesConsole) {
        return refused(MemoryProblem::mssconsole, console);
    }
    const std::uint32_t framesize = fields.little32();
    const std::uint32_t width = fields.little32();
    const std::uint32_t height = fields.little32();
    fields.little32(); // the scale
    const std::uint32_t compressedframe = fields.little32();
    // The skip stands last because it moves the reader, and it runs only when the sizes are
    // acceptable. A packed frame of exactly 2 MiB still passes.
    if (fields.past() || !framefits(framesize, width, height) || compressedframe > kLargestFrame ||
        !fields.skip(compressedframe)) {
        return refused(MemoryProblem::msslayout);
    }
    const std::uint32_t namelength = fields.little32();
    if (fields.past() || !fields.skip(namelength)) {
        return refused(MemoryProblem::msslayout);
    }
    // 0 means that the records follow as they are up to the end of the file, 1 that they are a
    // zlib stream preceded by its two sizes.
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
        // Both sizes must be below 10 MiB, and the packed records must end exactly with the file:
        // trailing bytes are refused.
        if (fields.past() || size >= kLargestRecords || packed >= kLargestRecords || !fields.has(packed) ||
            fields.at() + packed != bytes.size()) {
            return refused(MemoryProblem::msslayout);
        }
        const Outcome<std::string, InflateProblem> records =
            inflatestream(bytes.substr(fields.at(), packed), Wrapping::zlib, size);
        // A stream that inflates without error but to another length than the file states is
        // refused too.
        if (!records.ok() || records.value.size() != size) {
            return refused(MemoryProblem::mssinflate);
        }
        read = readmssrecords(records.value);
    }
    // Set for a refusal by readmssrecords as well, so a version here does not mean that the words
    // were read.
    read.value.version = static_cast<int>(format);
    return read;
}

// --- snes9x

constexpr char kGzipMagic[] = "\x1F\x8B";
constexpr char kS9xMagicBytes[] = "#!s9xsnp:";
constexpr char kS9xOldMagic[] = "#!snes9x:";
// Nine bytes of magic, four version digits and a newline.
constexpr std::size_t kS9xHeader = 14;
constexpr int kS9xOldest = 6;
constexpr int kS9xNewest = 14;
// From version 11 on the PPU block holds one more byte before the colours.
constexpr int kS9xSavedByte = 11;
// Three bytes of name, a colon, six bytes of length and another colon.
constexpr std::size_t kBlockHeader = 11;

struct Block {
    std::string name;
    // Position of the block's first data byte, after its header.
    std::size_t at;
    std::size_t length;
};

// Reads three bytes without a length check, so the caller must first know that a whole block
// header is there.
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
        // The length test has to stay first, as the others index into the header.
        if (bytes.size() - at < kBlockHeader || !isblockname(bytes, at) || bytes[at + 3] != ':' ||
            bytes[at + 10] != ':') {
            return {Unexplained::failed, {}};
        }
        std::size_t length = 0;
        // A length is either six decimal digits, at most 999999, or two dashes and four bytes with
        // the most significant first: 00 01 00 00 is 65536.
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
        // A whole header was found, so `data` is at most the file's size and the subtraction can't
        // wrap.
        if (bytes.size() - data < length) {
            return {Unexplained::failed, {}};
        }
        blocks.push_back({bytes.substr(at, 3), data, length});
        // Moves on by at least the 11 header bytes, so the loop ends, and it never passes the end,
        // so leaving the loop means the blocks fill the file exactly.
        at = data + length;
    }
    if (blocks.empty() || blocks.front().name != "NAM") {
        return {Unexplained::failed, {}};
    }
    return {Unexplained::none, blocks};
}

Read readsnes9xstream(const std::string& bytes)
{
    // Tested before the current magic so that old states get their own message instead of the one
    // for an unknown file.
    if (startswith(bytes, kS9xOldMagic, 9)) {
        return refused(MemoryProblem::s9xold);
    }
    if (!startswith(bytes, kS9xMagicBytes, 9) || bytes.size() < kS9xHeader || bytes[kS9xHeader - 1] != '\n') {
        return refused(MemoryProblem::s9xmagic);
    }
    int version = 0;
    // The four digits are decimal with leading zeros: "0011" gives 11.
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
    // The PPU block's length and the place of the colours in it both depend on the version: 2649
    // bytes with colours at 63 up to version 10, 2652 with colours at 64 from version 11.
    const std::size_t ppulength = version < kS9xSavedByte ? 2649 : 2652;
    const std::size_t colours = version < kS9xSavedByte ? 63 : 64;
    std::size_t ppus = 0;
    std::size_t ppu = 0;
    for (const Block& block : blocks.value) {
        if (block.name == "PPU") {
            // As with Mesen2's records, a wrong length counts as 2, so 1 means exactly one block
            // of the right length.
            ppus += block.length == ppulength ? 1 : 2;
            ppu = block.at;
        }
        // These two blocks are not read, but one of another length refuses the state. Their
        // absence is accepted.
        const bool sized =
            (block.name != "VRA" || block.length == 65536) && (block.name != "RAM" || block.length == 131072);
        if (!sized) {
            return refused(MemoryProblem::s9xblocks);
        }
    }
    if (ppus != 1) {
        return refused(MemoryProblem::s9xppu);
    }
    ColourMemory memory;
    memory.version = version;
    for (std::size_t i = 0; i < kCgramWords; ++i) {
        // Here the high byte comes first, the reverse of dumps and Mesen2 states. The block's
        // length was checked above, so 512 bytes from `colours` on lie within it.
        const auto high = static_cast<std::uint8_t>(bytes[ppu + colours + 2 * i]);
        const auto low = static_cast<std::uint8_t>(bytes[ppu + colours + 2 * i + 1]);
        // A set bit 15 refuses the whole state, whereas littlewords simply clears it.
        if ((high & 0x80) != 0) {
            return refused(MemoryProblem::s9xbit15);
        }
        memory.words.push_back(ColourWord::frombytes(low, high));
    }
    return {MemoryProblem::none, memory};
}

// A gzip member is read through; other bytes are the stream as they stand.
Outcome<std::string, MemoryProblem> gunzipped(const std::string& bytes)
{
    if (!startswith(bytes, kGzipMagic, 2)) {
        return {MemoryProblem::none, bytes};
    }
    const Outcome<std::string, InflateProblem> stream = inflatestream(bytes, Wrapping::gzip, kLargestState);
    // The value is passed on after a failure too, so callers must look at the problem first.
    return {stream.ok() ? MemoryProblem::none : MemoryProblem::s9xinflate, stream.value};
}

Read readsnes9x(const std::string& bytes)
{
    const Outcome<std::string, MemoryProblem> stream = gunzipped(bytes);
    if (!stream.ok()) {
        return refused(stream.problem);
    }
    return readsnes9xstream(stream.value);
}

// --- RetroArch

constexpr char kRzipMagic[] = "#RZIPv\x01#";
// Eight bytes of magic, four of chunk size and eight of total size.
constexpr std::size_t kRzipHeader = 20;
constexpr char kRastateMagic[] = "RASTATE\x01";
constexpr std::size_t kRastateBlockHeader = 8;
constexpr std::size_t kRastateAlign = 8;

Outcome<std::string, MemoryProblem> unrzipped(const std::string& bytes)
{
    if (!startswith(bytes, kRzipMagic, 8)) {
        return {MemoryProblem::none, bytes};
    }
    if (bytes.size() < kRzipHeader) {
        return {MemoryProblem::rzip, {}};
    }
    const std::uint32_t chunk = getlittle(bytes, 8, 4);
    // The upper half is widened to 64 bits before the shift, since shifting a 32-bit value by 32
    // is undefined.
    const std::uint64_t total = getlittle(bytes, 12, 4) | std::uint64_t{getlittle(bytes, 16, 4)} << 32;
    if (total > kLargestState || chunk == 0) {
        return {MemoryProblem::rzip, {}};
    }
    std::string out;
    std::size_t at = kRzipHeader;
    // Each chunk is a 4-byte packed length followed by a zlib stream of that many bytes.
    while (at < bytes.size()) {
        if (bytes.size() - at < 4) {
            return {MemoryProblem::rzip, {}};
        }
        const std::uint32_t length = getlittle(bytes, at, 4);
        at += 4;
        if (bytes.size() - at < length) {
            return {MemoryProblem::rzip, {}};
        }
        // The chunk size comes from the file and can be close to 4 GiB, so the limit passed on is
        // capped at kLargestState.
        const Outcome<std::string, InflateProblem> piece =
            inflatestream(bytes.substr(at, length), Wrapping::zlib, std::min<std::size_t>(chunk, kLargestState));
        // Checked before each piece is appended, so `out` never grows beyond the stated total,
        // itself at most kLargestState.
        if (!piece.ok() || out.size() + piece.value.size() > total) {
            return {MemoryProblem::rzip, {}};
        }
        out += piece.value;
        at += length;
    }
    // Catches files that end between two chunks, before the total is reached.
    if (out.size() != total) {
        return {MemoryProblem::rzip, {}};
    }
    return {MemoryProblem::none, out};
}

Outcome<std::string, MemoryProblem> unrastated(const std::string& bytes)
{
    if (!startswith(bytes, kRastateMagic, 8)) {
        return {MemoryProblem::none, bytes};
    }
    std::size_t at = 8;
    // `at` never exceeds the size, so the difference can't wrap. The first "MEM " block wins, and
    // what follows it is not looked at.
    while (bytes.size() - at >= kRastateBlockHeader) {
        const std::string tag = bytes.substr(at, 4);
        const std::size_t length = getlittle(bytes, at + 4, 4);
        const std::size_t data = at + kRastateBlockHeader;
        // An end block or a length that runs past the file leads to the refusal below, as no "MEM
        // " block was found by then.
        if (tag == "END " || bytes.size() - data < length) {
            break;
        }
        if (tag == "MEM ") {
            return {MemoryProblem::none, bytes.substr(data, length)};
        }
        // Rounds up to a multiple of 8: 13 becomes 16, and 16 stays 16.
        const std::size_t padded = (length + kRastateAlign - 1) / kRastateAlign * kRastateAlign;
        // The padding may be cut off at the end of the file; the minimum then puts `at` exactly at
        // the end.
        at = data + std::min(padded, bytes.size() - data);
    }
    return {MemoryProblem::rastate, {}};
}

Read readretroarch(const std::string& bytes)
{
    // The wrappers are removed in this order: RZIP, RASTATE, gzip. Each step returns bytes without
    // its magic unchanged, so a file may have any of them or none. After a failure the later steps
    // are skipped, which keeps the first problem for the message.
    Outcome<std::string, MemoryProblem> stream = unrzipped(bytes);
    if (stream.ok()) {
        stream = unrastated(stream.value);
    }
    if (stream.ok()) {
        stream = gunzipped(stream.value);
    }
    if (!stream.ok()) {
        return refused(stream.problem);
    }
    return readsnes9xstream(stream.value);
}

} // namespace

Outcome<MemoryFile> memoryfileofname(const std::string& name)
{
    const std::string extension = extensionof(name);
    if (extension == ".bin" || extension == ".dmp") {
        return {Unexplained::none, MemoryFile::dump};
    }
    if (extension == ".mss") {
        return {Unexplained::none, MemoryFile::mesen};
    }
    // Matches .000 to .009; the size is tested first, so the indexing stays within the extension.
    const bool slot = extension.size() == 4 && extension[1] == '0' && extension[2] == '0' &&
                      std::isdigit(static_cast<unsigned char>(extension[3]));
    if (slot || extension == ".frz" || extension == ".oops") {
        return {Unexplained::none, MemoryFile::snes9x};
    }
    if (extension == ".state") {
        return {Unexplained::none, MemoryFile::retroarch};
    }
    return {Unexplained::failed, {}};
}

Outcome<ColourMemory, MemoryProblem> readcolourmemory(MemoryFile kind, const std::string& bytes)
{
    switch (kind) {
    case MemoryFile::dump:
        return readdump(bytes);
    case MemoryFile::mesen:
        return readmesen(bytes);
    case MemoryFile::snes9x:
        return readsnes9x(bytes);
    // RetroArch states are read after the switch, so that each path returns a value.
    case MemoryFile::retroarch:
        break;
    }
    return readretroarch(bytes);
}

std::string memorymessage(const std::string& name, MemoryProblem problem, long long number)
{
    const char* file = name.c_str();
    switch (problem) {
    case MemoryProblem::dumpsize:
        return textf(kDumpSize, file, number);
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
    case MemoryProblem::s9xinflate:
        return textf(kStateInflate, file);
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
    // `none` ends up with the RASTATE text as well, so the message means something only for a read
    // that was refused.
    case MemoryProblem::none:
        break;
    }
    return textf(kRastate, file);
}
