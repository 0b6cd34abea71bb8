/*
 * Reads a small Windows bitmap through one accessor and turns two of its pixel rows into a
 * 16-colour palette. The constructor fills a buffer from the start of the file; later byte reads
 * are answered from it and go back to the file only for offsets beyond a full buffer. check()
 * judges the header and picks the read-mode by height, which palette() then needs to place the
 * pixel data and its two rows. The FILE is borrowed: it has to stay open for as long as the object
 * is used.
 */
#include "modes/bitmap.h"

#include "console/platform.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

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

// How the read-mode lays out the rows: the bitmap's height and the first
// bytes of its top row and of its lower half's first row, counted from the
// start of the pixel data (stored bottom row first).
struct RowLayout {
    int height;
    std::int64_t toprow;
    std::int64_t lowerhalf;
};

constexpr RowLayout rowlayout(ReadMode mode)
{
    switch (mode) {
    case ReadMode::height8:
        // Rows are stored bottom first, so the top row of 8 is stored row 7, at byte 168, and the
        // fifth row from the top is stored row 3, at byte 72.
        return {8, 7 * kRowBytes, 3 * kRowBytes};
    case ReadMode::height4:
        return {4, 3 * kRowBytes, kRowBytes};
    case ReadMode::height2:
        break;
    }
    return {2, kRowBytes, 0};
}

constexpr ReadMode kReadModes[] = {ReadMode::height8, ReadMode::height4, ReadMode::height2};

// Taken as a signed byte this is -1, which no header check accepts, so a file cut short inside its
// header fails at the first missing field.
constexpr std::uint8_t kPastEnd = 0xFF;

} // namespace

// Members are initialised in the order of their declaration, so heldsize_ must stay declared
// before readable_: ferror has to be asked after the fread.
PaletteBitmap::PaletteBitmap(std::FILE* bmp)
    : bmp_(bmp), heldsize_(std::fread(held_.data(), 1, held_.size(), bmp)), readable_(std::ferror(bmp) == 0)
{
}

Outcome<std::uint8_t> PaletteBitmap::at(std::int64_t offset)
{
    if (!readable_) {
        return {Unexplained::failed, 0};
    }
    if (offset < static_cast<std::int64_t>(heldsize_)) {
        return {Unexplained::none, held_[static_cast<std::size_t>(offset)]};
    }
    // A buffer that was not filled holds the whole file, so the offset lies past its end. A file
    // of exactly 4096 bytes fills it and goes on to the seek.
    if (heldsize_ < kHeld) {
        return {Unexplained::none, kPastEnd};
    }
    if (!seekto(bmp_, offset).ok()) {
        return {Unexplained::failed, 0};
    }
    return getbyte(bmp_);
}

Outcome<std::int64_t> PaletteBitmap::size() const
{
    if (heldsize_ < kHeld) {
        return {Unexplained::none, static_cast<std::int64_t>(heldsize_)};
    }
    return filesize(bmp_);
}

Outcome<std::int64_t> PaletteBitmap::pixeldata(ReadMode mode)
{
    std::uint32_t offset = 0;
    for (int k = 0; k < kDataOffsetBytes; ++k) {
        const Outcome<std::uint8_t> byte = at(kDataOffsetField + k);
        if (!byte.ok()) {
            return {Unexplained::failed, 0};
        }
        // Lowest byte first: 36 00 00 00 in hexadecimal gives 54. The byte is widened to unsigned
        // before the shift, so the fourth one cannot run into a sign bit.
        offset |= std::uint32_t{byte.value} << (8 * k);
    }
    // Summed in 64 bits, as an offset near the 32-bit limit would otherwise wrap and seem to fit.
    // For height 8 and offset 54 the end is 54 + 192 = 246.
    const std::int64_t end = std::int64_t{offset} + kRowBytes * rowlayout(mode).height;
    const Outcome<std::int64_t> size = this->size();
    return {Unexplained::none, offset >= kPlainDataStart && size.ok() && end <= size.value ? offset : kPlainDataStart};
}

Outcome<BitmapCheck, BitmapProblem> PaletteBitmap::check()
{
    // Height comes before width to match the member order of BitmapHeader, which is filled from
    // these values by position.
    const std::int64_t offsets[] = {0, 1, kHeightByte, kWidthByte, kPlanesByte, kDepthByte, kCompressionByte};
    int values[std::size(offsets)] = {};
    for (std::size_t k = 0; k < std::size(offsets); ++k) {
        const Outcome<std::uint8_t> byte = at(offsets[k]);
        if (!byte.ok()) {
            return {BitmapProblem::unreadable, {}};
        }
        values[k] = static_cast<std::int8_t>(byte.value);
    }
    BitmapCheck check{{values[0] == 'B' && values[1] == 'M', values[2], values[3], values[4], values[5], values[6]},
                      ReadMode::height8};
    const BitmapHeader& header = check.header;
    if (!header.signature) {
        return {BitmapProblem::nosignature, check};
    }
    const ReadMode* mode = std::find_if(std::begin(kReadModes), std::end(kReadModes),
                                        [&header](ReadMode m) { return rowlayout(m).height == header.height; });
    if (mode == std::end(kReadModes) || header.width != kBitmapWidth) {
        return {BitmapProblem::wrongresolution, check};
    }
    check.mode = *mode;
    if (header.planes != kBitmapPlanes) {
        return {BitmapProblem::layers, check};
    }
    if (header.depth != kBitmapDepth) {
        return {BitmapProblem::depth, check};
    }
    return {header.compression != 0 ? BitmapProblem::compressed : BitmapProblem::none, check};
}

Outcome<Palette> PaletteBitmap::palette(ReadMode mode)
{
    const Outcome<std::int64_t> start = pixeldata(mode);
    if (!start.ok()) {
        return {Unexplained::failed, {}};
    }
    const RowLayout layout = rowlayout(mode);
    Palette palette{};
    for (std::size_t i = 0; i < kColours; ++i) {
        const std::int64_t row = i < kColoursPerRow ? layout.toprow : layout.lowerhalf;
        // Colour 10 of a bitmap 8 high lies in the lower half's first row, at 72 + 3 * 2 = 78
        // bytes into the pixel data.
        const std::int64_t position = start.value + row + kPixelBytes * std::int64_t(i % kColoursPerRow);
        std::uint8_t bgr[kPixelBytes] = {};
        for (int k = 0; k < kPixelBytes; ++k) {
            const Outcome<std::uint8_t> byte = at(position + k);
            if (!byte.ok()) {
                return {Unexplained::failed, {}};
            }
            bgr[k] = byte.value;
        }
        palette[i] = Rgb{bgr[2], bgr[1], bgr[0]};
    }
    return {Unexplained::none, palette};
}
