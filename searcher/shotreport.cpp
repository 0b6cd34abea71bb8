/*
 * Turns a finished ShotReport into printed text, a plain-text table and a picture, without
 * searching anything itself. What links the three is that a window's `held` stores indices into
 * `report.colours`, not colour words, so both lists must stay in the order they were filled in.
 * The printed text and the picture fetch each window's words again through the RomReader, while
 * the table is made from the report alone. The printed text ends with a summary that puts each
 * colour of the picture in one of three groups: held in slots 1-15, found only as a slot 0, or
 * missing.
 */
#include "shotreport.h"

#include "kestreltexts.h"
#include "scenereport.h"
#include "texts.h"

#include <algorithm>
#include <cstdio>
#include <optional>

using namespace kestrel;

namespace {

// A picture of no more colours than a row has lists those a window lacks.
constexpr std::size_t kListedLacking = kColours;
// The colours that no window holds, listed up to this many.
constexpr std::size_t kListedMissing = 8;

// Padded to four digits, so 0x1F reads 001F and the words line up in lists.
std::string hexword(std::uint16_t word) { return textf("%04X", static_cast<unsigned>(word)); }

void printwords(const char* label, const std::vector<std::uint16_t>& words)
{
    std::fputs(label, stdout);
    for (const std::uint16_t word : words) {
        std::printf(" %s", hexword(word).c_str());
    }
    std::fputs("\n", stdout);
}

// "a", "a and b", "a, b and c"; of more than kListedMissing names "a, b, ...,
// h and 3 more".
std::string listed(const std::vector<std::string>& names)
{
    // With 11 names shown is 8: all eight are joined by commas, since " and " is kept for a list
    // shown whole, and kShotMore gets 3. No names give an empty text.
    const std::size_t shown = std::min(names.size(), kListedMissing);
    std::string text;
    for (std::size_t k = 0; k < shown; ++k) {
        text += (k == 0 ? "" : k + 1 == shown && shown == names.size() ? " and " : ", ") + names[k];
    }
    return shown < names.size() ? text + textf(kShotMore, names.size() - shown) : text;
}

// The window's 16 words, those past the ROM's end 0.
PaletteWords windowwords(const RomWords& words)
{
    PaletteWords found{};
    for (std::size_t i = 0; i < kColours; ++i) {
        found[i] = words[i].value_or(ColourWord{});
    }
    return found;
}

std::string offsettext(const Window& window) { return textf("x%llX", static_cast<unsigned long long>(window.offset)); }

} // namespace

void printshotreport(const ShotReport& report, const RomReader& read)
{
    // Without windows there is nothing to cover, so the summary below is skipped as well.
    if (report.windows.empty()) {
        std::fputs(kShotNowhere, stdout);
        return;
    }
    const std::size_t colours = report.colours.size();
    for (std::size_t k = 0; k < report.windows.size(); ++k) {
        const Window& window = report.windows[k];
        std::printf(kShotWindow, k + 1, static_cast<unsigned long long>(window.offset),
                    placeaddress(report.map, window.offset).c_str(), window.held.size(), colours, window.chance,
                    magpiecommand(report.romname, window.offset).c_str());
        std::vector<std::uint16_t> held;
        std::vector<std::uint16_t> lacking;
        for (std::size_t c = 0; c < colours; ++c) {
            // The binary search needs `held` in ascending order; an unsorted one would put held
            // colours among the lacking.
            const bool holds = std::binary_search(window.held.begin(), window.held.end(), c);
            (holds ? held : lacking).push_back(report.colours[c]);
        }
        printwords(kShotHolds, held);
        // A picture of 17 colours or more gets no list of lacking ones here; the summary at the
        // end still names what no window holds.
        if (colours <= kListedLacking && !lacking.empty()) {
            printwords(kShotLacks, lacking);
        }
        printswatches(windowwords(romwords(window.offset, read)), report.swatches);
    }
    const std::vector<Window> covering = coveringwindows(report.windows);
    std::vector<bool> held(colours, false);
    std::vector<std::string> places;
    std::vector<std::optional<ColourWord>> slotzeros; // of each covering window
    for (const Window& window : covering) {
        places.push_back(offsettext(window));
        // Pushed in step with `places`, so that an index into one names the same window in the
        // other. The word is empty where the ROM has none at that offset.
        slotzeros.push_back(romwords(window.offset, read)[0]);
        for (const std::size_t c : window.held) {
            held[c] = true;
        }
    }
    // Of the colours in no slot 1-15, those in slot 0 of one of the windows:
    // colour 0, which a screen shows as its backdrop.
    std::vector<std::string> zeros;
    std::vector<std::string> missing;
    for (std::size_t c = 0; c < colours; ++c) {
        if (held[c]) {
            continue;
        }
        // The first covering window with the colour in slot 0 is the one named, even if others
        // have it too.
        const auto slotzero = std::find_if(slotzeros.begin(), slotzeros.end(), [&](const auto& word) {
            return word && word->colour().value == report.colours[c];
        });
        if (slotzero != slotzeros.end()) {
            zeros.push_back(textf(kShotColourZero, hexword(report.colours[c]).c_str(),
                                  places[static_cast<std::size_t>(slotzero - slotzeros.begin())].c_str()));
        } else {
            missing.push_back(hexword(report.colours[c]));
        }
    }
    const char* verb = places.size() == 1 ? "holds" : "hold";
    if (zeros.empty() && missing.empty()) {
        std::printf(kShotAllCovered, listed(places).c_str(), verb, colours);
        return;
    }
    // Each colour not held is in exactly one of the two lists, so the subtraction cannot wrap: of
    // 20 colours with 1 in zeros and 3 in missing, 16 are held.
    std::printf(kShotCovered, listed(places).c_str(), verb, colours - zeros.size() - missing.size(), colours);
    if (!zeros.empty()) {
        std::printf(kShotZeros, listed(zeros).c_str());
    }
    if (missing.empty()) {
        std::fputs("\n", stdout);
        return;
    }
    std::printf(kShotMissing, listed(missing).c_str(), missing.size() == 1 ? "is" : "are");
}

std::string shottable(const ShotReport& report)
{
    std::string table = kShotTableHeader;
    for (std::size_t k = 0; k < report.windows.size(); ++k) {
        const Window& window = report.windows[k];
        std::string holds;
        for (const std::size_t c : window.held) {
            holds += (holds.empty() ? "" : " ") + hexword(report.colours[c]);
        }
        // The chance comes before the count here, the other way round from kShotWindow; the
        // arguments must follow their own format's order.
        table += textf(kShotTableLine, k + 1, static_cast<unsigned long long>(window.offset),
                       placeaddress(report.map, window.offset).c_str(), window.chance, window.held.size(),
                       holds.c_str(), magpiecommand(report.romname, window.offset).c_str());
    }
    return table;
}

Picture shotpicture(const ShotReport& report, const RomReader& read)
{
    std::vector<PictureLine> colours;
    for (std::size_t c = 0; c < report.colours.size(); ++c) {
        // Starts a new line every kColours cells, so 20 colours make a line of 16 and one of 4,
        // the second with an empty label. As c = 0 starts one too, back() below always has a line.
        if (c % kColours == 0) {
            colours.emplace_back();
            colours.back().label = c == 0 ? kPictureColours : "";
        }
        colours.back().cells[c % kColours] = decode(ColourWord{report.colours[c]});
    }
    std::vector<PictureLine> windows;
    for (std::size_t k = 0; k < report.windows.size() && k < kWindowsDrawn; ++k) {
        const Window& window = report.windows[k];
        PictureLine line;
        line.label = offsettext(window);
        const RomWords words = romwords(window.offset, read);
        line.cells = romcells(words);
        // Starts at 1 because `held` covers slots 1-15 only: a colour that matches in slot 0 is
        // not marked. Slots without a word stay unmarked too.
        for (std::size_t i = 1; i < kColours; ++i) {
            line.marked[i] = words[i] && std::any_of(window.held.begin(), window.held.end(), [&](std::size_t c) {
                                 return report.colours[c] == words[i]->colour().value;
                             });
        }
        windows.push_back(line);
    }
    return drawlines({colours, windows});
}
