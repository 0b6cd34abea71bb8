/*
 * Turns palettes into byte layouts built in memory: a bitmap, little-endian SNES colour words, or
 * a TPL file. The builders share no state and return their bytes, which writefile then puts on
 * disk. Colours from randompalette survive snesword without loss, since that drops only the three
 * low bits of each channel.
 */
#include "paletteimage.h"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace {

constexpr int kWidth = 8;
constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoSize = 40;
constexpr std::uint8_t kGrey = 0x80;

// Stores the low 16 bits, low byte first whatever the host's byte order; the vector must already
// reach past at + 1.
void put16(Bytes& bytes, std::size_t at, std::uint32_t value)
{
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void put32(Bytes& bytes, std::size_t at, std::uint32_t value)
{
    put16(bytes, at, value & 0xFFFF);
    put16(bytes, at + 2, value >> 16);
}

} // namespace

Bytes palettebitmap(const Palette& palette, int height, std::uint32_t infosize, std::uint32_t tablecolours)
{
    // 24 is a multiple of 4, so the rows need none of the padding that BMP otherwise demands.
    const std::uint32_t rowbytes = kWidth * 3;
    const std::uint32_t pixelbytes = rowbytes * static_cast<std::uint32_t>(height);
    const std::uint32_t datastart = kFileHeaderSize + infosize + 4 * tablecolours;
    // Grey goes in everywhere first, so the picture rows not written below stay grey. With the
    // defaults the size is 54 + 48 = 102 bytes.
    Bytes bytes(datastart + pixelbytes, kGrey);
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(bytes, 2, datastart + pixelbytes);
    put32(bytes, 6, 0);
    put32(bytes, 10, datastart);
    put32(bytes, 14, infosize);
    put32(bytes, 18, kWidth);
    put32(bytes, 22, static_cast<std::uint32_t>(height));
    put16(bytes, 26, 1);
    put16(bytes, 28, 24);
    put32(bytes, 30, 0);
    put32(bytes, 34, pixelbytes);
    put32(bytes, 38, 2835);
    put32(bytes, 42, 2835);
    put32(bytes, 46, tablecolours);
    put32(bytes, 50, 0);
    // Runs only for headers longer than 40 bytes; with 108 it fills offsets 54 to 121.
    for (std::uint32_t k = kFileHeaderSize + kInfoSize; k < kFileHeaderSize + infosize; ++k) {
        bytes[k] = static_cast<std::uint8_t>(k * 7 + 3);
    }
    for (std::uint32_t entry = 0; entry < tablecolours; ++entry) {
        const std::size_t at = kFileHeaderSize + infosize + 4 * entry;
        bytes[at] = bytes[at + 1] = bytes[at + 2] = static_cast<std::uint8_t>(entry * 16);
        bytes[at + 3] = 0;
    }
    // Rows are stored bottom-up; picture row y starts 24 * (height - 1 - y) bytes into the pixels.
    for (int half = 0; half < 2; ++half) {
        // For height 8 this gives rows 0 and 4, stored 168 and 72 bytes into the pixels.
        const int y = half * height / 2;
        const std::size_t row = datastart + rowbytes * static_cast<std::uint32_t>(height - 1 - y);
        for (int x = 0; x < kWidth; ++x) {
            const Rgb& colour = palette[static_cast<std::size_t>(half * kWidth + x)];
            bytes[row + 3 * static_cast<std::size_t>(x)] = colour.blue;
            bytes[row + 3 * static_cast<std::size_t>(x) + 1] = colour.green;
            bytes[row + 3 * static_cast<std::size_t>(x) + 2] = colour.red;
        }
    }
    return bytes;
}

std::uint16_t snesword(const Rgb& colour)
{
    // For example {248, 176, 48} becomes 31 | 22 << 5 | 6 << 10 = 0x1ADF, which snesbytes stores
    // as DF 1A.
    return static_cast<std::uint16_t>((colour.red >> 3) | (colour.green >> 3) << 5 | (colour.blue >> 3) << 10);
}

Bytes snesbytes(const Palette& palette)
{
    Bytes bytes;
    for (const Rgb& colour : palette) {
        const std::uint16_t word = snesword(colour);
        bytes.push_back(static_cast<std::uint8_t>(word));
        bytes.push_back(static_cast<std::uint8_t>(word >> 8));
    }
    return bytes;
}

Palette randompalette(std::uint32_t seed)
{
    std::mt19937 random(seed);
    Palette palette{};
    for (Rgb& colour : palette) {
        // Braces evaluate left to right, so the draws go red, green, blue and a seed repeats its
        // palette; the highest channel value is 248.
        colour = {static_cast<std::uint8_t>(random() % 32 * 8), static_cast<std::uint8_t>(random() % 32 * 8),
                  static_cast<std::uint8_t>(random() % 32 * 8)};
    }
    return palette;
}

Bytes tplbytes(const std::vector<Rgb>& colours, std::size_t size)
{
    Bytes tpl = {'T', 'P', 'L', 0};
    for (const Rgb& colour : colours) {
        tpl.insert(tpl.end(), {colour.red, colour.green, colour.blue});
    }
    // Pads with 'f', but cuts colours off if size is below 4 + 3 per colour; 772 holds 256.
    tpl.resize(size, 'f');
    return tpl;
}

void writefile(const std::string& path, const Bytes& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open is caught here too, since writing to an unopened stream marks it failed.
    if (!file) {
        throw std::runtime_error("cannot write " + path);
    }
}

Bytes readfile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot read " + path);
    }
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
