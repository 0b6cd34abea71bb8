// Mesen2's savestates (.mss).
#include "formats/states/states.h"

#include "console/texts.h"
#include "formats/inflate.h"
#include "formats/littleendian.h"

namespace states {

namespace {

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

} // namespace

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

} // namespace states
