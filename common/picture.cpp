#include "picture.h"

#include <algorithm>
#include <cstddef>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <zlib.h>

namespace {

// The writer's own compressor takes many times as long as zlib's: its
// compressed data, in memory that the writer frees, from zlib at its fastest
// level (others took longer, runs only too). Null when zlib fails.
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

// The writer of PNG files and the font: from headers that carry their code.
// The files are written by the tools' own file layer, never by the writer.
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBIW_ZLIB_COMPRESS zlibcompress
#include <stb_easy_font.h>
#include <stb_image_write.h>
// The reader: PNG and BMP only, from memory. A picture's size is read from
// its header first, and a larger one than the largest read is refused
// before any of its pixels are decoded.
#define STBI_NO_STDIO
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_BMP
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

Rgb Picture::pixel(int x, int y) const
{
    const std::size_t at = (static_cast<std::size_t>(y) * width_ + x) * kChannels;
    return {pixels_[at], pixels_[at + 1], pixels_[at + 2]};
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
    if (stbi_info_from_memory(data, length, &pixels.width, &pixels.height, &channels) == 0) {
        return {PictureProblem::notpicture, {}};
    }
    if (stbi_is_16_bit_from_memory(data, length) != 0) {
        return {PictureProblem::sixteenbit, {}};
    }
    if (pixels.width > kLargestSide || pixels.height > kLargestSide) {
        return {PictureProblem::toolarge, {}};
    }
    stbi_uc* decoded = stbi_load_from_memory(data, length, &pixels.width, &pixels.height, &channels, kRgba);
    if (decoded == nullptr) {
        return {PictureProblem::notpicture, {}};
    }
    pixels.rgba.assign(decoded, decoded + static_cast<std::size_t>(pixels.width) * pixels.height * kRgba);
    stbi_image_free(decoded);
    return {PictureProblem::none, pixels};
}
