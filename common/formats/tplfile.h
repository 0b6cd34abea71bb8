// palette.tpl, the palette file of Tile Layer Pro:
//   0    "TPL"
//   3    the format of the colours: 0, 8-bit red, green, blue triplets; or
//        2, SNES colour words, low byte first
//   4    the colours, as many as the file holds
// magpie writes 772 bytes: format 0, its 16 triplets, then 720 bytes of
// note text, so that the body holds 256 triplets as the editor's own files.
#pragma once

#include "colour/colour.h"
#include "colour/palette.h"
#include "outcome.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

inline constexpr char kTplName[] = "palette.tpl";
inline constexpr std::int64_t kTplColoursStart = 4;
inline constexpr std::size_t kTplRgbSize = 3;
inline constexpr std::size_t kTplFiller = 720;

// The note whose first kTplFiller bytes fill the file.
const std::string& tplnote();

// The 772 bytes of the palette's TPL file.
std::string tplcontents(const Palette& palette);

// A TPL file of the colour words as they are (format 2), bit 15 kept: the
// 36 bytes that the web page hands weaver.
std::string tplwordcontents(const PaletteWords& words);

enum class TplFormat : std::uint8_t {
    rgb = 0,
    words = 2,
};

constexpr std::size_t tplcoloursize(TplFormat format) { return format == TplFormat::rgb ? kTplRgbSize : 2; }

// A colour of the body, from its bytes; from a colour word, bit 15 takes no
// part.
constexpr Rgb tplcolour(TplFormat format, const std::uint8_t* bytes)
{
    return format == TplFormat::rgb ? Rgb{bytes[0], bytes[1], bytes[2]}
                                    : decode(ColourWord::frombytes(bytes[0], bytes[1]));
}

enum class TplProblem {
    none,
    unreadable,    // a read failed, or the file's size cannot be told
    nomagic,       // it does not start with "TPL"
    unknownformat, // byte 3 is no format of the table above
    tooshort,      // it holds fewer colours than needed
};

// What a TPL file's first four bytes and its size tell of it.
struct TplLayout {
    int formatbyte = -1;
    TplFormat format = TplFormat::rgb;
    // The whole colours from byte 4 on.
    std::int64_t colours = 0;
    std::int64_t size = 0;
};

// From the file's first `available` (at most 4) bytes and its size, for a
// file that must hold at least `needed` colours.
Outcome<TplLayout, TplProblem> tpllayout(const std::uint8_t* start, std::size_t available, std::int64_t size,
                                         std::int64_t needed);

// The layout of the file behind `file`, which is left at byte 4.
Outcome<TplLayout, TplProblem> readtpllayout(std::FILE* file, std::int64_t needed);

// The message of a TPL file `name` that tpllayout refused; `unreadable` has
// no text here, as each tool tells a failed read in its own words.
std::string tplmessage(const Outcome<TplLayout, TplProblem>& layout, const std::string& name, std::int64_t needed);
