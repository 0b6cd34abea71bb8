/*
 * Turns a place in the ROM, given as a byte offset, into what the reports show of it: its words,
 * its SNES address and a command line to take it out. A row's colours become text here too. The
 * functions keep no state; the ROM is read through the reader passed in. An offset may be
 * negative, as a palette's colour 0 may fall before the ROM's start, and romwords and
 * magpiecommand each handle that.
 */
#include "report/reportparts.h"

#include "console/texts.h"
#include "kestreltexts.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

using namespace kestrel;

RomWords romwords(std::int64_t start, const RomReader& read)
{
    RomWords words{};
    // With start -4 the read begins at 0 and is four bytes shorter; words 0 and 1 then get at -4
    // and -2 and stay empty, and word 2 is read from byte 0. A start below -kPaletteBytes must not
    // be passed, as the length would be negative before the cast.
    const std::int64_t from = std::max<std::int64_t>(start, 0);
    const std::string bytes = read(from, static_cast<std::size_t>(start + std::int64_t{kPaletteBytes} - from));
    for (std::size_t i = 0; i < kColours; ++i) {
        const std::int64_t at = start + 2 * static_cast<std::int64_t>(i) - from;
        // Both bytes of a word must have been read: a ROM that ends halfway through a word leaves
        // it empty.
        if (at >= 0 && at + 1 < static_cast<std::int64_t>(bytes.size())) {
            const auto byte = [&bytes](std::int64_t k) {
                return static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(k)]);
            };
            words[i] = ColourWord::frombytes(byte(at), byte(at + 1));
        }
    }
    return words;
}

std::string hexword(std::uint16_t word) { return textf("%04X", static_cast<unsigned>(word)); }

std::string placeaddress(const RomMap& map, std::int64_t offset)
{
    if (map.mapping == Mapping::unknown) {
        return kNoMapping;
    }
    const Outcome<std::uint32_t> address = snesaddress(map, offset);
    return address.ok() ? addresstext(address.value) : kNoAddress;
}

std::string shellword(const std::string& text)
{
#if defined(_WIN32)
    // The command processor's: in double quotes where it would take a
    // character for its own (file names hold no double quote).
    const bool plain = text.find_first_of(" \t&|<>^()%!,;=") == std::string::npos;
    return plain ? text : "\"" + text + "\"";
#else
    // A POSIX shell's: in single quotes, each single quote as '\'', unless
    // every character is one that no shell takes for its own.
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return std::isalnum(byte) != 0 || byte >= 0x80 || std::strchr("_-./:@%+,=", c) != nullptr;
    });
    // Empty text passes all_of, yet it needs the quotes: without them the shell would see no
    // argument at all.
    if (plain && !text.empty()) {
        return text;
    }
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? "'\\''" : std::string(1, c);
    }
    return quoted + "'";
#endif
}

std::string magpiecommand(const std::string& romname, std::int64_t start)
{
    if (start < 0) {
        return kBeforeStart;
    }
    return textf(kMagpieCommand, shellword(romname).c_str(), static_cast<unsigned long long>(start));
}

std::string colourstext(const PaletteWords& row, bool swatches)
{
    std::string text;
    if (!swatches) {
        text += kRowColours;
        for (const ColourWord word : row) {
            text += textf(" %04X", static_cast<unsigned>(word.colour().value));
        }
        text += "\n";
        return text;
    }
    // Two lines of 8, each colour a swatch and its word: within 80 columns.
    constexpr std::size_t kPerLine = kColours / 2;
    for (std::size_t first = 0; first < kColours; first += kPerLine) {
        text += textf(kSwatchLine, textf("%zu-%zu", first, first + kPerLine - 1).c_str());
        for (std::size_t i = first; i < first + kPerLine; ++i) {
            const Rgb colour = decode(row[i]);
            text += textf(kSwatch, colour.red, colour.green, colour.blue, static_cast<unsigned>(row[i].colour().value));
        }
        text += "\n";
    }
    return text;
}
