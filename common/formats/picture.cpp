#include "formats/picture.h"

#include "formats/littleendian.h"

#include <algorithm>
#include <iterator>
#include <cstddef>
#include <climits>
#include <cstdlib>
#include <cstring>

// In the web page, which has no zlib, the writer's own compressor.
#ifndef __EMSCRIPTEN__
#include <zlib.h>

namespace {

// The PNG writer's compressor, replaced by zlib's, which at its fastest
// level takes a fraction of the writer's own time (its other levels, and
// its run-length strategy, took longer). Returns the compressed data in
// memory that the writer frees, or null when zlib fails.
unsigned char* zlibcompress(unsigned char* data, int length, int* compressedlength, int /*level*/)
{
    uLongf room = compressBound(static_cast<uLong>(length));
    auto* compressed = static_cast<unsigned char*>(std::malloc(room));
    if (compressed == nullptr || compress2(compressed, &room, data, static_cast<uLong>(length), Z_BEST_SPEED) != Z_OK) {
        std::free(compressed);
        return nullptr;
    }
    *compressedlength = static_cast<int>(room);
    return compressed;
}

} // namespace

#define STBIW_ZLIB_COMPRESS zlibcompress
#endif

namespace {

// Of the largest picture read, its pixels at 16 bits a channel, and room.
constexpr std::size_t kLargestAllocation = std::size_t{256} << 20;

void* pictureallocate(std::size_t size) { return size > kLargestAllocation ? nullptr : std::malloc(size); }

void* picturereallocate(void* memory, std::size_t size)
{
    return size > kLargestAllocation ? nullptr : std::realloc(memory, size);
}

} // namespace

// The writer of PNG files and the font: from headers that carry their code.
// The files are written by the tools' own file layer, never by the writer.
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_easy_font.h>
#include <stb_image_write.h>
// The reader: PNG, BMP and GIF (its first frame) only, from memory, no larger than the largest
// picture read in either direction: it refuses a larger one, from its
// header and again where it decodes, before it allocates its pixels.
#define STBI_NO_STDIO
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_BMP
#define STBI_ONLY_GIF
#define STBI_MAX_DIMENSIONS kLargestSide
// It sizes a buffer by what a chunk says it holds before it reads the
// chunk: no allocation of it may exceed what the largest picture needs.
#define STBI_MALLOC pictureallocate
#define STBI_REALLOC picturereallocate
#define STBI_FREE std::free
#include <stb_image.h>

namespace {

constexpr int kChannels = 3;

// The font's quads: four vertices of x, y and z as floats and a colour of
// four bytes each.
struct FontVertex {
    float x;
    float y;
    float z;
    unsigned char colour[4];
};
constexpr std::size_t kQuadVertices = 4;
// No character of the font takes more quads.
constexpr std::size_t kMostQuadsPerCharacter = 11;

void appendbytes(void* context, void* data, int size)
{
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

} // namespace

Picture::Picture(int width, int height, Rgb background)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height * kChannels)
{
    fill(0, 0, width, height, background);
}

void Picture::fill(int x, int y, int width, int height, Rgb colour)
{
    const int left = std::max(x, 0);
    const int right = std::min(x + width, width_);
    const int top = std::max(y, 0);
    const int bottom = std::min(y + height, height_);
    if (left >= right || top >= bottom) {
        return;
    }
    // The first line's pixels one by one, the others copies of it.
    const std::size_t length = static_cast<std::size_t>(right - left) * kChannels;
    std::uint8_t* const first = pixels_.data() + (static_cast<std::size_t>(top) * width_ + left) * kChannels;
    for (std::size_t at = 0; at < length; at += kChannels) {
        first[at] = colour.red;
        first[at + 1] = colour.green;
        first[at + 2] = colour.blue;
    }
    for (int row = top + 1; row < bottom; ++row) {
        std::memcpy(first + static_cast<std::size_t>(row - top) * width_ * kChannels, first, length);
    }
}

void Picture::write(int x, int y, const std::string& text, Rgb colour)
{
    std::vector<char> line(text.begin(), text.end());
    line.push_back('\0');
    std::vector<FontVertex> vertices(text.size() * kMostQuadsPerCharacter * kQuadVertices);
    const int quads = stb_easy_font_print(static_cast<float>(x), static_cast<float>(y), line.data(), nullptr,
                                          vertices.data(), static_cast<int>(vertices.size() * sizeof(FontVertex)));
    // Each quad is a rectangle: its first vertex the top left, its third the
    // bottom right.
    for (int q = 0; q < quads; ++q) {
        const FontVertex& topleft = vertices[static_cast<std::size_t>(q) * kQuadVertices];
        const FontVertex& bottomright = vertices[static_cast<std::size_t>(q) * kQuadVertices + 2];
        const int left = static_cast<int>(topleft.x);
        const int top = static_cast<int>(topleft.y);
        fill(left, top, static_cast<int>(bottomright.x) - left, static_cast<int>(bottomright.y) - top, colour);
    }
}

std::string Picture::png() const
{
    // Each line of pixels as its difference from the line above ("up"): the
    // pictures are of cells many lines high, whose lines are alike. Trying
    // every filter on every line, as the writer would, takes far longer.
    constexpr int kFilterUp = 2;
    stbi_write_force_png_filter = kFilterUp;
    std::string bytes;
    stbi_write_png_to_func(appendbytes, &bytes, width_, height_, kChannels, pixels_.data(), width_ * kChannels);
    return bytes;
}

namespace {

// Whether the header of a PNG or BMP file gives a width or height larger
// than the largest read (which the reader refuses as it refuses a damaged
// file): a PNG's IHDR chunk comes first, its width and height big-endian
// from byte 16 on; a BMP's width and height are little-endian from byte 18
// on, the height negative for a picture top-down.
bool headerlarger(const std::string& bytes)
{
    constexpr char kPngSignature[] = "\x89PNG\r\n\x1A\n";
    constexpr std::size_t kPngSize = 16;
    constexpr std::size_t kBmpSize = 18;
    const auto byte = [&bytes](std::size_t at) { return std::uint32_t{static_cast<std::uint8_t>(bytes[at])}; };
    const auto larger = [](std::int64_t side) { return side > kLargestSide || side < -std::int64_t{kLargestSide}; };
    if (bytes.size() >= kPngSize + 8 && bytes.compare(0, 8, kPngSignature) == 0) {
        const auto big = [&byte](std::size_t at) {
            return std::int64_t{byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3)};
        };
        return larger(big(kPngSize)) || larger(big(kPngSize + 4));
    }
    if (bytes.size() >= kBmpSize + 8 && bytes.compare(0, 2, "BM") == 0) {
        const auto little = [&bytes](std::size_t at) {
            return std::int64_t{static_cast<std::int32_t>(getlittle(bytes, at, 4))};
        };
        return larger(little(kBmpSize)) || larger(little(kBmpSize + 4));
    }
    return false;
}

// Whether a BMP file of uncompressed pixels ends before its last line: the
// reader takes missing bytes for black. The pixels start where byte 10 says,
// each line padded to 4 bytes; the bits a pixel at 28, the compression at 30
// (0 none, 3 and 6 masks of the channels).
bool bitmapcutshort(const std::string& bytes)
{
    constexpr std::size_t kHeader = 54;
    constexpr std::uint32_t kUncompressed[] = {0, 3, 6};
    if (bytes.size() < kHeader || bytes.compare(0, 2, "BM") != 0 ||
        std::find(std::begin(kUncompressed), std::end(kUncompressed), getlittle(bytes, 30, 4)) ==
            std::end(kUncompressed)) {
        return false;
    }
    const std::int64_t width = static_cast<std::int32_t>(getlittle(bytes, 18, 4));
    const std::int64_t height = static_cast<std::int32_t>(getlittle(bytes, 22, 4));
    const std::int64_t bits = getlittle(bytes, 28, 2);
    const std::int64_t line = (width * bits + 31) / 32 * 4;
    return std::int64_t{getlittle(bytes, 10, 4)} + line * std::abs(height) > static_cast<std::int64_t>(bytes.size());
}

} // namespace

Rgb Pixels::colour(int x, int y) const
{
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4;
    return {rgba[at], rgba[at + 1], rgba[at + 2]};
}

bool Pixels::transparent(int x, int y) const
{
    return rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4 + 3] == 0;
}

Outcome<Pixels, PictureProblem> readpicture(const std::string& bytes)
{
    constexpr int kRgba = 4;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(std::min<std::size_t>(bytes.size(), INT_MAX));
    Pixels pixels;
    int channels = 0;
    if (headerlarger(bytes)) {
        return {PictureProblem::toolarge, {}};
    }
    if (bitmapcutshort(bytes)) {
        return {PictureProblem::notpicture, {}};
    }
    if (stbi_info_from_memory(data, length, &pixels.width, &pixels.height, &channels) == 0) {
        return {PictureProblem::notpicture, {}};
    }
    if (stbi_is_16_bit_from_memory(data, length) != 0) {
        return {PictureProblem::sixteenbit, {}};
    }
    stbi_uc* decoded = stbi_load_from_memory(data, length, &pixels.width, &pixels.height, &channels, kRgba);
    if (decoded == nullptr) {
        return {PictureProblem::notpicture, {}};
    }
    // A BMP may say it is 0 pixels wide, and is read as such.
    if (pixels.width < 1 || pixels.height < 1) {
        stbi_image_free(decoded);
        return {PictureProblem::notpicture, {}};
    }
    pixels.rgba.assign(decoded, decoded + static_cast<std::size_t>(pixels.width) * pixels.height * kRgba);
    stbi_image_free(decoded);
    return {PictureProblem::none, pixels};
}
