#include "bitmap.h"

#include "console.h"
#include "platform.h"

#include <cstdint>

namespace {

constexpr char kWrongResolution[] = "wrong resolution in palette.bmp\n";
constexpr char kResolutions[] = "palette.bmp must be either 8x8 or 8x4 or 8x2 pixels large.\n";
constexpr char kBitmapUnreadable[] = "ERROR. palette.bmp couldn't be read.";

constexpr std::int64_t kDataOffsetField = 10;
constexpr int kDataOffsetBytes = 4;
constexpr std::int64_t kWidthByte = 18;
constexpr std::int64_t kHeightByte = 22;
constexpr std::int64_t kPlanesByte = 26;
constexpr std::int64_t kDepthByte = 28;
constexpr std::int64_t kCompressionByte = 30;
// The file header and the smallest information header.
constexpr std::int64_t kPlainDataStart = 54;

constexpr int kColoursPerRow = 8;
constexpr int kPixelBytes = 3;
constexpr std::int64_t kRowBytes = kColoursPerRow * kPixelBytes;
constexpr int kHeights[] = {8, 4, 2};
// The first bytes of the top row and of the lower half's first row, counted
// from the start of the pixel data, by read-mode (heights 8, 4, 2).
constexpr std::int64_t kRowStarts[3][2] = {{7 * kRowBytes, 3 * kRowBytes}, {3 * kRowBytes, kRowBytes}, {kRowBytes, 0}};

// A header byte as a signed number: 0xC8 counts as -56, a byte past the end
// of the file as -1.
int headerbyte(std::FILE* bmp, std::int64_t offset)
{
    seekto(bmp, offset);
    return static_cast<std::int8_t>(readbyte(bmp, kBitmapUnreadable));
}

} // namespace

int checkbmp(std::FILE* bmp)
{
    if (readbyte(bmp, kBitmapUnreadable) != 0x42 || readbyte(bmp, kBitmapUnreadable) != 0x4D) {
        stopprogram("palette.bmp is not a valid Windows-bitmap\n");
    }
    const int height = headerbyte(bmp, kHeightByte);
    std::printf("Bitmap-height: %ipx.\n", height);
    const int width = headerbyte(bmp, kWidthByte);
    std::printf("Bitmap-width: %ipx.\n", width);
    if ((height != kHeights[0] && height != kHeights[1] && height != kHeights[2]) || width != kColoursPerRow) {
        stopprogram(kWrongResolution, kResolutions);
    }
    const int planes = headerbyte(bmp, kPlanesByte);
    std::printf("Bitmap-layers: %i\n", planes);
    if (planes != 1) {
        stopprogram("The bitmap contains more than one layer.\nThis tool needs exactly one single layer to proceed.\n");
    }
    const int depth = headerbyte(bmp, kDepthByte);
    std::printf("Bitmap-depth: %ibits\n", depth);
    if (depth != 24) {
        stopprogram("The bitmap doesn't use 24bit-colors.\nPlease use another bitmap with 24bit-colors.\n");
    }
    if (headerbyte(bmp, kCompressionByte) != 0) {
        stopprogram("The bitmap is compressed.\nPlease use uncompressed graphics to proceed.\n");
    }
    std::fputs("Bitmap-compression: none\n", stdout);
    std::fputs("\npalette.bmp checking done.\n\n\n", stdout);
    return height == kHeights[0] ? 1 : height == kHeights[1] ? 2 : 3;
}

std::int64_t pixeldata(std::FILE* bmp, int mode)
{
    seekto(bmp, kDataOffsetField);
    std::uint32_t offset = 0;
    for (int k = 0; k < kDataOffsetBytes; ++k) {
        offset |= std::uint32_t{readbyte(bmp, kBitmapUnreadable)} << (8 * k);
    }
    const std::int64_t end = std::int64_t{offset} + kRowBytes * kHeights[mode - 1];
    const std::int64_t size = filesize(bmp);
    return offset >= kPlainDataStart && end <= size ? offset : kPlainDataStart;
}

void readbmp(std::FILE* bmp, int mode, ByteSlots& r, ByteSlots& g, ByteSlots& b)
{
    const std::int64_t start = pixeldata(bmp, mode);
    for (int half = 0; half < 2; ++half) {
        std::int64_t position = start + kRowStarts[mode - 1][half];
        for (int i = half * kColoursPerRow; i < (half + 1) * kColoursPerRow; ++i) {
            seekto(bmp, position);
            b[i] = readbyte(bmp, kBitmapUnreadable);
            g[i] = readbyte(bmp, kBitmapUnreadable);
            r[i] = readbyte(bmp, kBitmapUnreadable);
            position += kPixelBytes;
        }
    }
}
