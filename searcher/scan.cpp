#include "scan.h"

#include "platform.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t kWindow = 2 * kColours;
// Bytes that a window needs after its first one.
constexpr std::size_t kReach = kWindow - 1;
constexpr std::uint8_t kPastEnd = 0xFF;
constexpr std::size_t kAlign = 64;
// Bit 7 of a high byte is bit 15 of its word: set on both sides of a
// comparison, it never counts.
constexpr std::uint8_t kBit15 = 0x80;

// The first key comes from 16 slices of 4 KiB spread over the ROM. A key
// that matches more than one byte in 64 of a block (four times the share of
// a byte in random data) is chosen again from the block's last 64 KiB.
constexpr std::size_t kSlices = 16;
constexpr std::size_t kSliceBytes = 4096;
constexpr std::size_t kCrowded = 64;
constexpr std::size_t kRecount = std::size_t{1} << 16;

constexpr std::int32_t kPercent = 100;
constexpr std::int32_t kMarkStep = 5;
constexpr std::int32_t kInnerMarks = 19;

// The progress bar gets a mark at every 5 % of the ROM (in whole hundredths,
// so a ROM under 100 bytes gets none of these) and one at its last window.
// Returned as the offsets of the windows that the marks precede, ascending.
std::vector<std::int32_t> markoffsets(std::int32_t size)
{
    std::vector<std::int32_t> marks;
    const std::int32_t hundredth = size / kPercent;
    if (hundredth > 0) {
        for (std::int32_t k = 1; k <= kInnerMarks; ++k) {
            marks.push_back(hundredth * kMarkStep * k - 1);
        }
    }
    if (size > 0) {
        marks.push_back(size - 1);
    }
    return marks;
}

// The byte counts of slices spread evenly over the ROM, which choose the
// first key; the ROM is left at its start.
std::optional<ByteCounts> samplecounts(std::FILE* rom, std::int32_t size)
{
    ByteCounter counter;
    std::array<std::uint8_t, kSliceBytes> slice{};
    const std::size_t length = std::min(static_cast<std::size_t>(size), kSliceBytes);
    for (std::size_t k = 0; k < kSlices && length > 0; ++k) {
        const std::size_t offset = (static_cast<std::size_t>(size) - length) * k / (kSlices - 1);
        const std::size_t got =
            seekto(rom, static_cast<std::int64_t>(offset)) ? std::fread(slice.data(), 1, length, rom) : 0;
        if (got != length) {
            return std::nullopt;
        }
        counter.add(slice.data(), length);
    }
    if (!seekto(rom, 0)) {
        return std::nullopt;
    }
    return counter.counts();
}

} // namespace

void ByteCounter::add(const std::uint8_t* bytes, std::size_t length)
{
    std::size_t k = 0;
    for (; k + kTables <= length; k += kTables) {
        for (std::size_t t = 0; t < kTables; ++t) {
            ++tables_[t][bytes[k + t]];
        }
    }
    for (; k < length; ++k) {
        ++tables_[0][bytes[k]];
    }
}

ByteCounts ByteCounter::counts() const
{
    ByteCounts counts{};
    for (std::size_t value = 0; value < counts.size(); ++value) {
        for (const auto& table : tables_) {
            counts[value] += table[value];
        }
    }
    return counts;
}

ByteCounts countbytes(const std::uint8_t* bytes, std::size_t length)
{
    ByteCounter counter;
    counter.add(bytes, length);
    return counter.counts();
}

int keycolour(const ByteCounts& counts, const PaletteWords& palette)
{
    // Fewer places first; on a tie (a sample that holds none of them) a byte
    // of padding last, as ROMs hold long runs of it.
    const auto rank = [&](int colour) {
        const std::uint8_t low = palette[static_cast<std::size_t>(colour)].low();
        return std::pair{counts[low], low == 0x00 || low == 0xFF};
    };
    int key = 1;
    for (int i = 2; i < int{kColours}; ++i) {
        if (rank(i) < rank(key)) {
            key = i;
        }
    }
    return key;
}

namespace {

// The palette's bytes as the windows are compared with them: colour i's low
// byte at 2i, its high byte with bit 15 set at 2i + 1.
using WindowBytes = std::array<std::uint8_t, 2 * kColours>;

WindowBytes windowbytes(const PaletteWords& palette)
{
    WindowBytes bytes{};
    for (std::size_t i = 0; i < kColours; ++i) {
        bytes[2 * i] = palette[i].low();
        bytes[2 * i + 1] = palette[i].high() | kBit15;
    }
    return bytes;
}

// Colour 0 only moves the reading on.
bool windowmatches(const std::uint8_t* window, const WindowBytes& palette)
{
    for (std::size_t k = 2; k < palette.size(); k += 2) {
        if (window[k] != palette[k] || (window[k + 1] | kBit15) != palette[k + 1]) {
            return false;
        }
    }
    return true;
}

// The ROM's bytes from a window's offset on, read block by block through the
// stream. Past the end of the ROM they are 0xFF, the value such a byte reads
// as. New bytes are read to an aligned place, as copies from the page cache
// are much faster into aligned memory; the bytes that the next windows still
// need are moved to just before it.
class RomBlocks {
public:
    RomBlocks(std::FILE* rom, std::size_t block)
        : rom_(rom), block_(block), storage_(new std::uint8_t[kAlign + block + kWindow + kAlign]), readat_(aligned()),
          data_(readat_)
    {
    }

    // Keeps the bytes from offset p on and reads up to a block more. False
    // when a read fails with an error.
    bool advance(std::int32_t p)
    {
        const std::size_t kept = filled_ - static_cast<std::size_t>(p - base_);
        std::memmove(readat_ - kept, at(p), kept);
        data_ = readat_ - kept;
        base_ = p;
        filled_ = kept;
        while (filled_ < kept + block_ && !atend_) {
            const std::size_t got = std::fread(data_ + filled_, 1, kept + block_ - filled_, rom_);
            filled_ += got;
            if (got == 0) {
                if (std::ferror(rom_) != 0) {
                    return false;
                }
                atend_ = true;
            }
        }
        if (atend_) {
            // Enough for every window that starts before the end.
            std::fill(data_ + filled_, data_ + filled_ + kWindow, kPastEnd);
            filled_ += kWindow;
        }
        return true;
    }

    const std::uint8_t* at(std::int32_t offset) const { return data_ + (offset - base_); }
    std::int32_t offset(const std::uint8_t* at) const { return base_ + static_cast<std::int32_t>(at - data_); }
    std::size_t size() const { return filled_; }
    // One past the last offset whose window lies wholly in the bytes held.
    std::int64_t endofwholewindows() const { return std::int64_t{base_} + static_cast<std::int64_t>(filled_ - kReach); }

private:
    std::uint8_t* aligned()
    {
        const auto address = reinterpret_cast<std::uintptr_t>(storage_.get()) + kAlign;
        return storage_.get() + kAlign + (kAlign - address % kAlign) % kAlign;
    }

    std::FILE* rom_;
    std::size_t block_;
    std::unique_ptr<std::uint8_t[]> storage_;
    std::uint8_t* const readat_;
    std::uint8_t* data_;
    std::int32_t base_ = 0;
    std::size_t filled_ = 0;
    bool atend_ = false;
};

} // namespace

Outcome<Done, ScanProblem> scanrom(std::FILE* rom, std::int32_t size, const PaletteWords& palette,
                                   const std::function<bool()>& progress,
                                   const std::function<bool(std::int32_t)>& found, std::size_t block)
{
    const std::optional<ByteCounts> sample = samplecounts(rom, size);
    if (!sample) {
        return {ScanProblem::unreadable, {}};
    }
    int key = keycolour(*sample, palette);
    const WindowBytes compared = windowbytes(palette);
    const std::vector<std::int32_t> marks = markoffsets(size);
    std::size_t nextmark = 0;
    // A small ROM needs no larger buffer than itself.
    RomBlocks bytes(rom, std::min(block, static_cast<std::size_t>(size) + 1));

    std::int32_t p = 0;
    while (p < size) {
        if (!bytes.advance(p)) {
            return {ScanProblem::unreadable, {}};
        }
        const std::size_t keyoffset = 2 * static_cast<std::size_t>(key);
        const std::uint8_t keybyte = compared[keyoffset];
        const std::uint8_t keyhigh = compared[keyoffset + 1];
        const std::int32_t first = p;
        const auto end = static_cast<std::int32_t>(std::min<std::int64_t>(size, bytes.endofwholewindows()));
        std::size_t hits = 0;
        while (p < end) {
            if (nextmark < marks.size() && marks[nextmark] == p) {
                if (!progress()) {
                    return {ScanProblem::stopped, {}};
                }
                ++nextmark;
            }
            // Windows before the next mark whose key byte is the palette's.
            const std::int32_t stop = nextmark < marks.size() ? std::min(end, marks[nextmark]) : end;
            const std::uint8_t* window = bytes.at(p);
            const std::uint8_t* const last = bytes.at(stop);
            while (window < last) {
                const auto* hit = static_cast<const std::uint8_t*>(
                    std::memchr(window + keyoffset, keybyte, static_cast<std::size_t>(last - window)));
                if (hit == nullptr) {
                    break;
                }
                ++hits;
                window = hit - keyoffset;
                // Most windows whose key low byte agrees fail at its high byte:
                // that test alone comes before the comparison of the window.
                if ((hit[1] | kBit15) == keyhigh && windowmatches(window, compared) && !found(bytes.offset(window))) {
                    return {ScanProblem::stopped, {}};
                }
                ++window;
            }
            p = stop;
        }
        // A key that turned out frequent here is chosen again from the end
        // of this block.
        const auto scanned = static_cast<std::size_t>(end - first);
        if (hits > scanned / kCrowded) {
            const std::size_t counted = std::min(scanned, kRecount);
            key = keycolour(countbytes(bytes.at(end) - counted, counted), palette);
        }
    }
    return {ScanProblem::none, {}};
}
