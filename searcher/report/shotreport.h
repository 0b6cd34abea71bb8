// kestrel's report of the places that hold the colours of a picture: on
// standard output, the surest first, and as tab-separated lines for scripts.
#pragma once

#include "colour/palette.h"
#include "findings.h"
#include "formats/picture.h"
#include "report/reportparts.h"
#include "rom/snesaddress.h"

#include <cstdint>
#include <string>
#include <vector>

// Each window: its offset (magpie's), SNES address, how many of the
// picture's colours it holds, its chance figure and the magpie command; the
// colours it holds and, of a picture of 16 colours or fewer, those it lacks;
// its 16 words. Then the few windows that together hold the most colours,
// and the colours that none holds.
std::string shotreporttext(const ShotReport& report, const RomReader& read);

// The same as a picture: the picture's colours, 16 a line, then a line for
// each window (the first kWindowsDrawn) of its 16 words, a dot on each that
// holds a colour of the picture.
inline constexpr std::size_t kWindowsDrawn = 16;
Picture shotpicture(const ShotReport& report, const RomReader& read);

// The same as tab-separated lines, a header line first:
//   rank  offset  address  chance  colours  holds  command
std::string shottable(const ShotReport& report);
