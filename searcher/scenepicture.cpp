/*
 * Turns a report into a picture in two stages: first each row becomes a group of labelled lines of
 * cells, then the groups are painted one beneath the other with the key below. The row's own
 * colours come from the report, while a place's cells are read from the ROM through the reader
 * passed in, by way of romwords and romcells. Nothing is painted until all lines are known, as the
 * picture's height depends on their number.
 */
#include "scenepicture.h"

#include "kestreltexts.h"
#include "texts.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

using namespace kestrel;

namespace {

// The picture's measures in pixels: a cell for each colour, a gap after
// each, a label before each line.
constexpr int kCell = 10;
// The outline takes one pixel on each side of a cell, so with a gap of 2 the outlines of
// neighbours touch without covering each other.
constexpr int kGap = 2;
constexpr int kMargin = 4;
constexpr int kLabelWidth = 52;
constexpr int kRowGap = 6;
constexpr int kDot = 4;
constexpr int kLine = kCell + kGap;
// A line of the key, and how far its text reaches (a comma's tail).
constexpr int kKeyLine = kTextHeight + 3;
constexpr int kTextBelow = kTextHeight + 2;
// With 16 cells this is 4 + 52 + 16 * 12 - 2 + 4 = 250; the gap after the last cell is taken off,
// as the margin follows it.
constexpr int kWidth = kMargin + kLabelWidth + int{kColours} * kLine - kGap + kMargin;
constexpr Rgb kBackground{48, 48, 48};
// Around each cell, so that a colour like the background shows.
constexpr Rgb kOutline{112, 112, 112};
constexpr Rgb kText{224, 224, 224};
constexpr Rgb kDark{0, 0, 0};
constexpr Rgb kLight{255, 255, 255};
// A dot on a colour brighter than this is dark, on a darker one light.
constexpr int kBrightness = 3 * 128;

// A place's line: the 16 words from where its colour 0 would stand, the
// cells of its colours marked.
PictureLine placeline(const Piece& piece, const RomReader& read)
{
    // A piece that begins with colour 5 at offset 0x100 gives 0x100 - 10 = 0xF6. Near the ROM's
    // start the result can be negative, which the label must catch before the cast to unsigned.
    const std::int64_t start = piece.offset - 2 * piece.first;
    PictureLine line;
    line.label = start < 0 ? kPictureBeforeStart : textf(kPicturePlace, static_cast<unsigned long long>(start));
    line.cells = romcells(romwords(start, read));
    for (std::size_t i = 0; i < kColours; ++i) {
        line.marked[i] = piece.first <= int(i) && int(i) <= piece.last;
    }
    return line;
}

// The lines of one row: its colours, then its places.
std::vector<PictureLine> rowlines(const SceneReport& report, std::size_t row, const RomReader& read)
{
    const RowFinding& finding = report.findings[row];
    // Whole places go in front, so the cut to kPlacesDrawn drops pieces first: of 3 whole places
    // and 7 pieces, the 3 and the first 5 pieces stay.
    std::vector<Piece> places = finding.whole;
    places.insert(places.end(), finding.pieces.begin(), finding.pieces.end());
    places.resize(std::min(places.size(), kPlacesDrawn));
    PictureLine colours;
    colours.label = textf(kPictureRow, row);
    for (std::size_t i = 0; i < kColours; ++i) {
        colours.cells[i] = decode(report.rows[row][i]);
        // Marked from the shortened list, so that each dot here has a line beneath it that shows
        // the same colour marked; a colour held only by a place that was cut gets no dot.
        colours.marked[i] = std::any_of(places.begin(), places.end(), [i](const Piece& piece) {
            return piece.first <= int(i) && int(i) <= piece.last;
        });
    }
    std::vector<PictureLine> lines{colours};
    for (const Piece& piece : places) {
        lines.push_back(placeline(piece, read));
    }
    return lines;
}

// Here y is the top of the cells; their outline begins one pixel higher. An empty cell is passed
// over, outline and all, so the background shows in its place.
void drawline(Picture& picture, const PictureLine& line, int y)
{
    picture.write(kMargin, y + (kCell - kTextHeight) / 2, line.label, kText);
    for (std::size_t i = 0; i < kColours; ++i) {
        if (!line.cells[i]) {
            continue;
        }
        const Rgb colour = *line.cells[i];
        const int x = kMargin + kLabelWidth + static_cast<int>(i) * kLine;
        // The outline is a full square of 12 by 12 that the cell then covers but for its border,
        // so it has to be painted first.
        picture.fill(x - 1, y - 1, kCell + 2, kCell + 2, kOutline);
        picture.fill(x, y, kCell, kCell, colour);
        if (line.marked[i]) {
            // The three channels are simply added: pure green, 0 + 255 + 0, stays under 384 and
            // gets a light dot, while yellow, 255 + 255 + 0 = 510, gets a dark one.
            const bool bright = colour.red + colour.green + colour.blue > kBrightness;
            picture.fill(x + (kCell - kDot) / 2, y + (kCell - kDot) / 2, kDot, kDot, bright ? kDark : kLight);
        }
    }
}

// "1, 3-8, 10": the numbers, runs of them as first and last.
std::string numberruns(const std::vector<std::size_t>& numbers)
{
    // Needs the numbers in rising order, as scenepicture collects them. From 1, 3, 4, 5 the first
    // pass adds "1"; the next begins at 3, moves last on to 5 and adds ", 3-5". Then k jumps past
    // the run.
    std::string text;
    for (std::size_t k = 0; k < numbers.size();) {
        std::size_t last = k;
        while (last + 1 < numbers.size() && numbers[last + 1] == numbers[last] + 1) {
            ++last;
        }
        text += (text.empty() ? "" : ", ") + std::to_string(numbers[k]) +
                (last > k ? "-" + std::to_string(numbers[last]) : "");
        k = last + 1;
    }
    return text;
}

} // namespace

// Rows and findings are read by the same index, so there must be a finding for each row. Unused
// rows give no group, only their numbers in an extra last line of the key.
Picture scenepicture(const SceneReport& report, const RomReader& read)
{
    std::vector<std::vector<PictureLine>> rows;
    std::vector<std::size_t> unused;
    for (std::size_t r = 0; r < report.rows.size(); ++r) {
        if (report.findings[r].unused) {
            unused.push_back(r);
        } else {
            rows.push_back(rowlines(report, r, read));
        }
    }
    std::vector<std::string> key(std::begin(kRowsKey), std::end(kRowsKey));
    if (!unused.empty()) {
        key.push_back(textf(kUnusedRows, numberruns(unused).c_str()));
    }
    return drawlines(rows, key);
}

// The first loop adds up the same steps that the painting loops take later; a change to the
// spacing in one must be made in the other, or the key and the lower edge no longer fit.
Picture drawlines(const std::vector<std::vector<PictureLine>>& groups, const std::vector<std::string>& key)
{
    int height = kMargin;
    for (const std::vector<PictureLine>& lines : groups) {
        height += static_cast<int>(lines.size()) * kLine + kRowGap;
    }
    const int keytop = height;
    // Without a key the gaps after the last line are taken back: one group of two lines gives 4 +
    // 24 + 6 = 34, less 8 is 26, just below the second row of cells. With a key, its last line
    // counts only as far as its text reaches.
    const int bottom = key.empty() ? height - kRowGap - kGap
                                   : keytop + static_cast<int>(key.size()) * kKeyLine - kKeyLine + kTextBelow;
    Picture picture(kWidth, bottom + kMargin, kBackground);
    int y = kMargin;
    for (const std::vector<PictureLine>& lines : groups) {
        for (const PictureLine& line : lines) {
            drawline(picture, line, y);
            y += kLine;
        }
        y += kRowGap;
    }
    for (std::size_t k = 0; k < key.size(); ++k) {
        picture.write(kMargin, keytop + static_cast<int>(k) * kKeyLine, key[k], kText);
    }
    return picture;
}

// Reads only the part that lies in the ROM: for a start of -6 it asks for the bytes from 0 on,
// words 0 to 2 stay empty and word 3 comes from the first two bytes. The start must not lie more
// than kPaletteBytes before the ROM, or the length would be negative before its cast.
RomWords romwords(std::int64_t start, const RomReader& read)
{
    RomWords words{};
    const std::int64_t from = std::max<std::int64_t>(start, 0);
    const std::string bytes = read(from, static_cast<std::size_t>(start + std::int64_t{kPaletteBytes} - from));
    for (std::size_t i = 0; i < kColours; ++i) {
        const std::int64_t at = start + 2 * static_cast<std::int64_t>(i) - from;
        // Both bytes of a word must be there, so a word cut in half by the ROM's end stays empty.
        if (at >= 0 && at + 1 < static_cast<std::int64_t>(bytes.size())) {
            const auto byte = [&bytes](std::int64_t k) {
                return static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(k)]);
            };
            words[i] = ColourWord::frombytes(byte(at), byte(at + 1));
        }
    }
    return words;
}

std::array<std::optional<Rgb>, kColours> romcells(const RomWords& words)
{
    std::array<std::optional<Rgb>, kColours> cells{};
    for (std::size_t i = 0; i < kColours; ++i) {
        if (words[i]) {
            cells[i] = decode(*words[i]);
        }
    }
    return cells;
}
