// palette.tpl, the palette file of Tile Layer Pro. As magpie writes it, 772
// bytes:
//   0    "TPL"
//   3    the format of the colours: 0, 8-bit red, green, blue triplets
//   4    16 triplets, red, green, blue of colours 0-15
//   52   720 bytes of note text, so that the body holds 256 triplets
#pragma once

#include "colour.h"
#include "palette.h"

#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr char kTplName[] = "palette.tpl";
inline constexpr std::int64_t kTplColoursStart = 4;
inline constexpr std::size_t kTplRgbSize = 3;
inline constexpr std::size_t kTplFiller = 720;
inline constexpr std::size_t kTplFileSize = kTplColoursStart + 256 * kTplRgbSize;

// The note whose first kTplFiller bytes fill the file: ISO-8859-1 text with no
// control characters.
const std::string& tplnote();

// The 772 bytes of the palette's TPL file.
std::string tplcontents(const Palette& palette);

// A colour of the body, from its triplet.
constexpr Rgb tplcolour(const std::uint8_t* triplet) { return {triplet[0], triplet[1], triplet[2]}; }
