#include "report/shotreport.h"

#include "console/texts.h"
#include "kestreltexts.h"
#include "report/reportpicture.h"

#include <algorithm>
#include <cstdio>
#include <optional>

using namespace kestrel;

namespace {

// A picture of no more colours than a row has lists those a window lacks.
constexpr std::size_t kListedLacking = kColours;
// The colours that no window holds, listed up to this many.
constexpr std::size_t kListedMissing = 8;
constexpr int kSlots = int{kColours} - 1;
constexpr std::size_t kFewestColours = 3;

// The words after the label, and the colour 0 among them where there is one.
std::string wordstext(const char* label, const std::vector<std::uint16_t>& words, std::optional<std::uint16_t> zero)
{
    std::string text;
    text += label;
    for (const std::uint16_t word : words) {
        text += textf(" %s", hexword(word).c_str());
    }
    if (zero) {
        text += textf(kShotZeroHeld, hexword(*zero).c_str());
    }
    text += "\n";
    return text;
}

// "a", "a and b", "a, b and c"; of more than kListedMissing names "a, b, ...,
// h and 3 more".
std::string listed(const std::vector<std::string>& names)
{
    const std::size_t shown = std::min(names.size(), kListedMissing);
    std::string text;
    for (std::size_t k = 0; k < shown; ++k) {
        text += (k == 0 ? "" : k + 1 == shown && shown == names.size() ? kListAnd : kListComma) + names[k];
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

std::string offsettext(const Window& window)
{
    return textf(kOffsetText, static_cast<unsigned long long>(window.offset));
}

// Black and white by their names, other words as they are.
std::string colourname(std::uint16_t word)
{
    constexpr std::uint16_t kBlack = 0x0000;
    constexpr std::uint16_t kWhite = 0x7FFF;
    return word == kBlack ? kBlackName : word == kWhite ? kWhiteName : hexword(word);
}

// Why no window holds the colours: too few of them are rare enough to place
// one, or they are not stored as they are.
std::string nowheretext(const ShotReport& report)
{
    std::string text;
    std::vector<std::string> common;
    std::vector<std::string> others;
    for (std::size_t c = 0; c < report.colours.size(); ++c) {
        (report.common[c] ? common : others).push_back(colourname(report.colours[c]));
    }
    if (others.size() >= kFewestColours || common.empty()) {
        text += textf(kShotNowhere, kFewestColours);
        return text;
    }
    const std::string rest = others.empty() ? "" : textf(kShotTooFewOthers, listed(others).c_str());
    text += textf(kShotTooCommon, kFewestColours, listed(common).c_str(), common.size() == 1 ? kIs : kAre, rest.c_str());
    return text;
}

// A word that a window offered, or a row of its table, holds: where and in
// which slot.
struct StoredWord {
    std::uint16_t word;
    int slot;
    std::int64_t window;
};

// The words in slot 0 of each window offered, then those of every row of
// their tables, row by row, slot by slot.
std::vector<StoredWord> storedwords(const std::vector<Window>& windows, const RomReader& read)
{
    std::vector<StoredWord> stored;
    for (const Window& window : windows) {
        if (const std::optional<ColourWord> word = romwords(window.offset, read)[0]) {
            stored.push_back({word->colour().value, 0, window.offset});
        }
    }
    for (const Window& window : windows) {
        for (int r = 0; window.row && r < window.row->rows; ++r) {
            const TableRow row = window.row->rowat(r);
            const RomWords words = romwords(row.window, read);
            for (int slot = row.kind == TableKind::rows ? 0 : 1; slot < int{kColours}; ++slot) {
                if (const auto& word = words[static_cast<std::size_t>(slot)]) {
                    stored.push_back({word->colour().value, slot, row.window});
                }
            }
        }
    }
    return stored;
}

} // namespace

std::string shotreporttext(const ShotReport& report, const RomReader& read)
{
    std::string text;
    if (report.windows.empty()) {
        return nowheretext(report);
    }
    const std::size_t colours = report.colours.size();
    std::vector<bool> heldanywhere(colours, false);
    for (const Window& window : report.windows) {
        for (const std::size_t c : window.held) {
            heldanywhere[c] = true;
        }
    }
    for (std::size_t k = 0; k < report.windows.size(); ++k) {
        const Window& window = report.windows[k];
        text += textf(kShotWindow, k + 1, static_cast<unsigned long long>(window.offset),
                    placeaddress(report.map, window.offset).c_str(), window.held.size(), colours, window.chance,
                    magpiecommand(report.romname, window.offset).c_str());
        const RomWords words = romwords(window.offset, read);
        // Its colour 0, where that is one of the picture's that no window
        // holds in its slots 1-15.
        std::optional<std::uint16_t> zero;
        std::vector<std::uint16_t> held;
        std::vector<std::uint16_t> lacking;
        for (std::size_t c = 0; c < colours; ++c) {
            const bool holds = std::binary_search(window.held.begin(), window.held.end(), c);
            if (!heldanywhere[c] && words[0] && words[0]->colour().value == report.colours[c]) {
                zero = report.colours[c];
            } else {
                (holds ? held : lacking).push_back(report.colours[c]);
            }
        }
        text += wordstext(kShotHolds, held, zero);
        if (colours <= kListedLacking && !lacking.empty()) {
            text += wordstext(kShotLacks, lacking, std::nullopt);
        }
        if (window.row && window.row->rows > 0) {
            text += textf(kShotInTable, window.row->kind == TableKind::rows ? kTableOfRows : kTableOfRecords,
                        static_cast<unsigned long long>(window.row->first));
        } else if (window.held.size() < std::size_t{kSlots}) {
            // The slots of the colours it holds, the fill among them.
            int first = kSlots + 1;
            int last = 0;
            for (int slot = 1; slot <= kSlots; ++slot) {
                const auto& word = words[static_cast<std::size_t>(slot)];
                if (word && std::any_of(window.held.begin(), window.held.end(),
                                        [&](std::size_t c) { return report.colours[c] == word->colour().value; })) {
                    first = std::min(first, slot);
                    last = slot;
                }
            }
            text += textf(window.row ? kShotNoTable : kShotSlotsGuessed, first, last);
        }
        text += colourstext(windowwords(words), report.swatches);
    }
    std::vector<bool> held(colours, false);
    std::vector<std::string> places;
    for (const Window& window : report.covering) {
        places.push_back(offsettext(window));
        for (const std::size_t c : window.held) {
            held[c] = true;
        }
    }
    // Of the colours in no slot 1-15 of the few, where the windows offered
    // hold them: in slot 0 (colour 0, which a screen shows as its backdrop),
    // or in a row of their tables. Only those that none of these holds are
    // in no table.
    const std::vector<StoredWord> stored = storedwords(report.windows, read);
    std::vector<std::string> zeros;
    std::vector<std::string> missing;
    for (std::size_t c = 0; c < colours; ++c) {
        if (held[c]) {
            continue;
        }
        const auto place = std::find_if(stored.begin(), stored.end(),
                                        [&](const StoredWord& word) { return word.word == report.colours[c]; });
        if (place != stored.end()) {
            zeros.push_back(textf(kShotColourIn, hexword(report.colours[c]).c_str(), place->slot,
                                  textf(kOffsetText, static_cast<unsigned long long>(place->window)).c_str()));
        } else {
            missing.push_back(hexword(report.colours[c]));
        }
    }
    const char* verb = places.size() == 1 ? kHolds : kHold;
    if (zeros.empty() && missing.empty()) {
        text += textf(kShotAllCovered, listed(places).c_str(), verb, colours);
        return text;
    }
    text += textf(kShotCovered, listed(places).c_str(), verb, colours - zeros.size() - missing.size(), colours);
    if (!zeros.empty()) {
        text += textf(kShotZeros, listed(zeros).c_str());
    }
    if (missing.empty()) {
        text += "\n";
        return text;
    }
    text += textf(kShotMissing, listed(missing).c_str(), missing.size() == 1 ? kIs : kAre);
    return text;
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
        for (std::size_t i = 1; i < kColours; ++i) {
            line.marked[i] = words[i] && std::any_of(window.held.begin(), window.held.end(), [&](std::size_t c) {
                                 return !report.common[c] && report.colours[c] == words[i]->colour().value;
                             });
        }
        windows.push_back(line);
    }
    return drawlines({colours, windows}, {kShotKey});
}
