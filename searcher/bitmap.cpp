/*
 * Takes the start of the bitmap in one read on construction and hands out single bytes from it,
 * seeking in the file only for those beyond. The header check and the palette both gather their
 * bytes through at(), so a failed read ends either one with an empty result. The read-mode indexes
 * tables unchecked, so it must be 1, 2 or 3.
 */
#include "bitmap.h"

#include "platform.h"

#include <cstdint>

namespace {

constexpr std::int64_t kDataOffsetField = 10;
constexpr int kDataOffsetBytes = 4;
constexpr std::int64_t kWidthByte = 18;
constexpr std::int64_t kHeightByte = 22;
constexpr std::int64_t kPlanesByte = 26;
constexpr std::int64_t kDepthByte = 28;
constexpr std::int64_t kCompressionByte = 30;
// The file header and the smallest information header.
constexpr std::int64_t kPlainDataStart = 54;

constexpr std::size_t kColoursPerRow = 8;
constexpr int kPixelBytes = 3;
constexpr std::int64_t kRowBytes = kColoursPerRow * kPixelBytes;
// The first bytes of the top row and of the lower half's first row, counted
// from the start of the pixel data, by read-mode (heights 8, 4, 2).
constexpr int kHeights[] = {8, 4, 2};
// With 8 rows stored bottom up, the top row follows seven others, at byte 168, and the lower
// half's first row follows three, at 72.
constexpr std::int64_t kRowStarts[3][2] = {{7 * kRowBytes, 3 * kRowBytes}, {3 * kRowBytes, kRowBytes}, {kRowBytes, 0}};

constexpr std::uint8_t kPastEnd = 0xFF;

} // namespace

// Members initialise in declaration order, so readable_ tests the stream only after the fread for
// heldsize_ has filled held_.
PaletteBitmap::PaletteBitmap(std::FILE* bmp)
    : bmp_(bmp), heldsize_(std::fread(held_.data(), 1, held_.size(), bmp)), readable_(std::ferror(bmp) == 0)
{
}

std::optional<std::uint8_t> PaletteBitmap::at(std::int64_t offset)
{
    if (!readable_) {
        return std::nullopt;
    }
    if (offset < static_cast<std::int64_t>(heldsize_)) {
        return held_[static_cast<std::size_t>(offset)];
    }
    // With errors ruled out above, a block that isn't full means the file ended inside it, so no
    // seek is needed.
    if (heldsize_ < kHeld) {
        return kPastEnd;
    }
    std::uint8_t byte = 0;
    if (!seekto(bmp_, offset) || !getbyte(bmp_, byte)) {
        return std::nullopt;
    }
    return byte;
}

std::int64_t PaletteBitmap::size() const
{
    return heldsize_ < kHeld ? static_cast<std::int64_t>(heldsize_) : filesize(bmp_);
}

std::optional<std::int64_t> PaletteBitmap::pixeldata(int mode)
{
    std::uint32_t offset = 0;
    for (int k = 0; k < kDataOffsetBytes; ++k) {
        const std::optional<std::uint8_t> byte = at(kDataOffsetField + k);
        if (!byte) {
            return std::nullopt;
        }
        offset |= std::uint32_t{*byte} << (8 * k);
    }
    // Summed in 64 bits, so an offset near 4 GiB can't wrap round and pass the test. In mode 2,
    // offset 54 ends at 150.
    const std::int64_t end = std::int64_t{offset} + kRowBytes * kHeights[mode - 1];
    return offset >= kPlainDataStart && end <= size() ? offset : kPlainDataStart;
}

std::optional<BitmapHeader> PaletteBitmap::header()
{
    // Height comes before width here because the values fill BitmapHeader's fields by position.
    const std::int64_t offsets[] = {0, 1, kHeightByte, kWidthByte, kPlanesByte, kDepthByte, kCompressionByte};
    int values[std::size(offsets)] = {};
    for (std::size_t k = 0; k < std::size(offsets); ++k) {
        const std::optional<std::uint8_t> byte = at(offsets[k]);
        if (!byte) {
            return std::nullopt;
        }
        values[k] = static_cast<std::int8_t>(*byte);
    }
    return BitmapHeader{values[0] == 'B' && values[1] == 'M', values[2], values[3], values[4], values[5], values[6]};
}

std::optional<Palette> PaletteBitmap::palette(int mode)
{
    const std::optional<std::int64_t> start = pixeldata(mode);
    if (!start) {
        return std::nullopt;
    }
    Palette palette{};
    for (std::size_t i = 0; i < kColours; ++i) {
        // Colour 10 in mode 2 is in half 1, third pixel: 54 + 24 + 6 puts it at byte 84.
        const std::size_t half = i / kColoursPerRow;
        const std::int64_t position =
            *start + kRowStarts[mode - 1][half] + kPixelBytes * std::int64_t(i % kColoursPerRow);
        std::uint8_t bgr[kPixelBytes] = {};
        for (int k = 0; k < kPixelBytes; ++k) {
            const std::optional<std::uint8_t> byte = this->at(position + k);
            if (!byte) {
                return std::nullopt;
            }
            bgr[k] = *byte;
        }
        palette[i] = Rgb{bgr[2], bgr[1], bgr[0]};
    }
    return palette;
}
