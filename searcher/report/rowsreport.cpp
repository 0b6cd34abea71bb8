/*
 * Reports what a search for palette rows found, as console text, as a tab-separated table and as a
 * picture. All three walk report.rows by index and look up report.findings at the same index, so
 * the two must run in parallel; where the screen was redrawn, the same index also selects the row
 * in report.onscreen, which holds 16. A finding is either unused or has whole places, pieces and
 * missing colours. Offsets of pieces are those of their first colour, and the helpers step back
 * from there to colour 0 where a whole palette's 16 words are wanted.
 */
#include "report/rowsreport.h"

#include "colour/widening.h"
#include "console/texts.h"
#include "kestreltexts.h"
#include "report/reportpicture.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

using namespace kestrel;

namespace {

std::string addressof(const RowsReport& report, std::int64_t offset) { return placeaddress(report.map, offset); }

// The magpie command that reads the piece's 16 words with its colours in
// their slots: from where its colour 0 would stand.
std::string command(const RowsReport& report, const Piece& piece)
{
    // A piece that begins with colour 8 at 0x100 gives 0x100 - 16 = 0xF0. Near the ROM's start the
    // result can be negative, for which magpiecommand returns a text in place of a command.
    return magpiecommand(report.romname, piece.offset - 2 * piece.first);
}

// "colours 1 (0000), 8 (114D)"; a run of colours that follow one another
// with one word is one entry: "colours 8-15 (0000)".
std::string colourlist(const std::vector<int>& colours, const PaletteWords& row)
{
    const auto word = [&row](int colour) { return row[static_cast<std::size_t>(colour)].colour().value; };
    std::string text = textf(kColourListStart, plural(colours.size()));
    for (std::size_t k = 0; k < colours.size();) {
        std::size_t last = k;
        // A run goes on only while the number rises by one and the word equals that of the run's
        // first colour. Colours 1, 8, 9, 10 with the words 0000, 114D, 114D, 114D give two
        // entries, 1 and 8-10.
        while (last + 1 < colours.size() && colours[last + 1] == colours[last] + 1 &&
               word(colours[last + 1]) == word(colours[k])) {
            ++last;
        }
        const std::string numbers = last == k ? std::to_string(colours[k])
                                              : std::to_string(colours[k]) + kRunTo + std::to_string(colours[last]);
        text += textf(kColourListItem, k == 0 ? "" : ",", numbers.c_str(), static_cast<unsigned>(word(colours[k])));
        k = last + 1;
    }
    return text;
}

std::string offsettext(std::int64_t offset) { return textf(kOffsetText, static_cast<unsigned long long>(offset)); }

// A place's line: the 16 words from where its colour 0 would stand, the
// cells of its colours marked.
PictureLine placeline(const Piece& piece, const RomReader& read)
{
    const std::int64_t start = piece.offset - 2 * piece.first;
    PictureLine line;
    // A negative start gets a fixed label, because the cast to unsigned would turn it into a huge
    // number.
    line.label = start < 0 ? kPictureBeforeStart : textf(kPicturePlace, static_cast<unsigned long long>(start));
    line.cells = romcells(romwords(start, read));
    for (std::size_t i = 0; i < kColours; ++i) {
        line.marked[i] = piece.first <= int(i) && int(i) <= piece.last;
    }
    return line;
}

// The lines of one row: its colours, then its places.
std::vector<PictureLine> rowlines(const RowsReport& report, std::size_t row, const RomReader& read)
{
    const RowFinding& finding = report.findings[row];
    std::vector<Piece> places = finding.whole;
    places.insert(places.end(), finding.pieces.begin(), finding.pieces.end());
    // Whole places were put in first, so the limit of kPlacesDrawn drops pieces before it drops
    // any of them.
    places.resize(std::min(places.size(), kPlacesDrawn));
    PictureLine colours;
    colours.label = textf(kPictureRow, row);
    for (std::size_t i = 0; i < kColours; ++i) {
        colours.cells[i] = decode(report.rows[row][i]);
        // Looks at the places kept above, so a dot on the row's own line means that a place drawn
        // beneath it holds that colour. A colour held only by a place past the limit gets none.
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

// "1, 3-8, 10": the numbers, runs of them as first and last.
std::string numberruns(const std::vector<std::size_t>& numbers)
{
    std::string text;
    for (std::size_t k = 0; k < numbers.size();) {
        std::size_t last = k;
        // Runs are found by comparing neighbours, so the numbers have to come in rising order: 1,
        // 3, 4, 5 gives "1, 3-5", while 4, 3 would stay two entries.
        while (last + 1 < numbers.size() && numbers[last + 1] == numbers[last] + 1) {
            ++last;
        }
        text += (text.empty() ? "" : kListComma) + std::to_string(numbers[k]) +
                (last > k ? kRunTo + std::to_string(numbers[last]) : "");
        k = last + 1;
    }
    return text;
}

// Where a row colours the screen: "BG1, BG3 and sprites 0-3"; its pixels
// apart from the backdrop's.
std::string onscreenwhere(const RowOnScreen& row)
{
    std::vector<std::string> where;
    // Index 0 is left out and sprites are not looked up in pixels here: they come from
    // objectnumbers below, which tells which of them use the row.
    for (std::size_t layer = 1; layer <= 4; ++layer) {
        if (row.pixels[layer] > 0) {
            where.push_back(layername(static_cast<Layer>(layer)));
        }
    }
    const std::vector<std::size_t> objects = row.objectnumbers();
    if (!objects.empty()) {
        where.push_back(textf(objects.size() == 1 ? kScreenSprite : kScreenSprites, numberruns(objects).c_str()));
    }
    std::string layers;
    for (std::size_t k = 0; k < where.size(); ++k) {
        // The first name has nothing before it, the last of several has kListAnd and those between
        // have kListComma. The test for the first comes first, so a single name gets no "and".
        layers += (k == 0 ? "" : k + 1 == where.size() ? kListAnd : kListComma) + where[k];
    }
    return layers;
}

std::size_t onscreenpixels(const RowOnScreen& row)
{
    // The row's count without the backdrop, used wherever the reports ask if a row is on the
    // screen at all. A row seen only as backdrop therefore counts as 0.
    return row.total() - row.pixels[static_cast<std::size_t>(Layer::backdrop)];
}

// What each row colours of the screen that the state draws: "Row  9: 612
// pixels, sprites 0-3", "Row  1: 36161 pixels, BG1".
std::string onscreentext(const RowsReport& report)
{
    // Dereferenced without a test: callers must have checked that report.onscreen holds a value.
    const std::array<RowOnScreen, 16>& rows = *report.onscreen;
    std::string text = textf(kScreenDrawn, rows[0].pixels[static_cast<std::size_t>(Layer::backdrop)]);
    if (!report.undrawn.empty()) {
        text += textf(kScreenUndrawn, report.undrawn.c_str());
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (onscreenpixels(rows[r]) > 0) {
            text += textf(kScreenRow, r, onscreenpixels(rows[r]), onscreenwhere(rows[r]).c_str());
        }
    }
    // Three cases: no value means there was no frame to compare with and adds no line, 0 says that
    // the screens agree, and any other number is the count that differs. The shot below works
    // alike.
    if (const auto& differing = report.framediffering) {
        text += *differing == 0 ? std::string(kScreenAsFrame) : textf(kScreenNotFrame, *differing);
    }
    if (const auto& shot = report.shot) {
        text += shot->differing == 0 ? textf(kScreenAsShot, shot->name.c_str())
                                     : textf(kScreenNotShot, shot->differing, shot->name.c_str());
    }
    return text;
}

// The screen at half size, each of its pixels of 2 x 2 the screen's first
// pixel of row r among them, or dimmed where none is.
Thumbnail rowonscreen(const RenderedScreen& screen, std::size_t r)
{
    constexpr int kScale = 2;
    constexpr int kDimmed = 4;
    constexpr std::size_t kRowColours = 16;
    Thumbnail thumbnail{kScreenWidth / kScale, kScreenHeight / kScale, {}};
    thumbnail.pixels.reserve(static_cast<std::size_t>(thumbnail.width * thumbnail.height));
    for (int y = 0; y < thumbnail.height; ++y) {
        for (int x = 0; x < thumbnail.width; ++x) {
            const ScreenPixel* shown = nullptr;
            const ScreenPixel& first = screen.pixels[static_cast<std::size_t>(kScale * y * kScreenWidth + kScale * x)];
            // k runs over the square of 2 x 2 from left to right, then down: k / 2 is the line and
            // k % 2 the column, so k = 2 is the lower left pixel. The loop ends at the first pixel
            // of the row, so that even a single one of the four shows.
            for (int k = 0; k < kScale * kScale && shown == nullptr; ++k) {
                const ScreenPixel& pixel =
                    screen.pixels[static_cast<std::size_t>((kScale * y + k / kScale) * kScreenWidth + kScale * x + k % kScale)];
                // A palette index holds the row in its upper part: index 147 is in row 9, as 147 /
                // 16 = 9. Pixels of direct colour are left out because their colour does not come
                // from a palette row, and the backdrop to agree with onscreenpixels.
                const bool ofrow = !pixel.direct && pixel.layer != Layer::backdrop && pixel.index / kRowColours == r;
                shown = ofrow ? &pixel : nullptr;
            }
            // Where no pixel of the four belongs to the row, the upper left one stands for the
            // square, at a quarter of its brightness.
            const Rgb colour = widened(ColourWord{(shown != nullptr ? shown : &first)->colour}, Widening::replicated);
            thumbnail.pixels.push_back(shown != nullptr ? colour
                                                        : Rgb{static_cast<std::uint8_t>(colour.red / kDimmed),
                                                              static_cast<std::uint8_t>(colour.green / kDimmed),
                                                              static_cast<std::uint8_t>(colour.blue / kDimmed)});
        }
    }
    return thumbnail;
}
} // namespace

std::string rowsreporttext(const RowsReport& report)
{
    std::string text;
    // True only if no row was found anywhere, in whole or in part. It puts the general message
    // first and also chooses the wording for each row below.
    const bool nothing = std::all_of(report.findings.begin(), report.findings.end(), [](const RowFinding& finding) {
        return finding.whole.empty() && finding.pieces.empty();
    });
    if (nothing) {
        const std::string game = report.game.empty() ? "" : textf(kStateGame, report.game.c_str());
        text += textf(kNotTheGame, report.coloursname.c_str(), report.romname.c_str(), report.romname.c_str(),
                      report.coloursname.c_str(), game.c_str());
    }
    for (std::size_t r = 0; r < report.rows.size(); ++r) {
        const RowFinding& finding = report.findings[r];
        if (finding.unused) {
            text += textf(kRowUnused, r, kShortestPiece);
            // Skips the row's colours as well, so an unused row takes up just this one message.
            continue;
        }
        for (const Piece& piece : finding.whole) {
            // The offset is that of colour 1, as the search leaves colour 0 out. Colour 0 stands
            // one word earlier: 0x202 gives 0x200.
            const std::int64_t start = piece.offset - 2;
            text += textf(kRowWhole, r, static_cast<unsigned long long>(start), addressof(report, start).c_str(),
                          piece.chance, command(report, piece).c_str());
        }
        if (finding.whole.empty() && finding.pieces.empty()) {
            text += textf(nothing ? kRowNotFound : kRowNowhere, r);
        }
        if (!finding.pieces.empty()) {
            // Colour 0 is not counted, so with 3 colours missing this says 12 of the 15.
            text += textf(kRowInPieces, r, int{kColours} - 1 - static_cast<int>(finding.missing.size()),
                          finding.pieces.size(), plural(finding.pieces.size()));
            for (const Piece& piece : finding.pieces) {
                text += textf(kRowPiece, piece.first, piece.last, static_cast<unsigned long long>(piece.offset),
                              addressof(report, piece.offset).c_str(), piece.chance, command(report, piece).c_str());
            }
            if (!finding.missing.empty()) {
                text += textf(kRowMissing, colourlist(finding.missing, report.rows[r]).c_str());
            }
        }
        text += colourstext(report.rows[r], report.swatches);
    }
    if (report.onscreen) {
        text += onscreentext(report);
    }
    return text;
}

std::string rowstable(const RowsReport& report)
{
    std::string table = kTableHeader;
    if (report.onscreen) {
        // Goes in before the header's last character, its line end, so that the new columns stay
        // on the header's line. This relies on kTableHeader ending in exactly one such character.
        table.insert(table.size() - 1, kTableScreenColumns);
    }
    for (std::size_t r = 0; r < report.rows.size(); ++r) {
        // Of a state whose screen is redrawn, each line of the row ends with
        // what the row colours of the screen.
        const std::string columns =
            report.onscreen ? textf(kTableScreenLine, onscreenpixels((*report.onscreen)[r]),
                                    onscreenwhere((*report.onscreen)[r]).c_str())
                            : std::string();
        // Puts the screen's columns before the line end, as was done for the header, so kTableLine
        // has to end in a single character too. Without a redrawn screen the columns are empty and
        // the line stays as it is.
        const auto add = [&table, &columns](std::string line) {
            line.insert(line.size() - 1, columns);
            table += line;
        };
        const RowFinding& finding = report.findings[r];
        if (finding.unused) {
            add(textf(kTableLine, r, kKindUnused, 1, 15, "", "", "", ""));
        }
        // A whole row stands where its colour 0 does, a piece where its first colour does.
        for (const Piece& piece : finding.whole) {
            // The first colour is given as 0 and not as piece.first, to match the offset, which is
            // moved back to colour 0.
            add(textf(kTableLine, r, kKindWhole, 0, piece.last, offsettext(piece.offset - 2).c_str(),
                      addressof(report, piece.offset - 2).c_str(), textf("%.3g", piece.chance).c_str(),
                      command(report, piece).c_str()));
        }
        for (const Piece& piece : finding.pieces) {
            add(textf(kTableLine, r, kKindPiece, piece.first, piece.last, offsettext(piece.offset).c_str(),
                      addressof(report, piece.offset).c_str(), textf("%.3g", piece.chance).c_str(),
                      command(report, piece).c_str()));
        }
        // Each missing colour gets a line of its own, even where several follow one another; only
        // the console text joins them into runs.
        for (const int colour : finding.missing) {
            add(textf(kTableLine, r, kKindMissing, colour, colour, "", "", "", ""));
        }
    }
    return table;
}

Picture rowspicture(const RowsReport& report, const RomReader& read, const std::optional<RenderedScreen>& screen)
{
    std::vector<std::vector<PictureLine>> rows;
    std::vector<std::optional<Thumbnail>> thumbnails;
    std::vector<std::size_t> unused;
    for (std::size_t r = 0; r < report.rows.size(); ++r) {
        if (report.findings[r].unused) {
            unused.push_back(r);
        } else {
            // Lines and thumbnail are added together, an empty thumbnail where there is none,
            // because drawlines matches them by position. Skipping unused rows makes that position
            // differ from r: with row 0 unused, row 1 is group 0.
            rows.push_back(rowlines(report, r, read));
            // Needs both the rendered screen and the counts for its rows. A row with no pixels
            // gets no thumbnail, as it would be dimmed all over.
            const bool shown = screen && report.onscreen && onscreenpixels((*report.onscreen)[r]) > 0;
            thumbnails.push_back(shown ? std::optional<Thumbnail>(rowonscreen(*screen, r)) : std::nullopt);
        }
    }
    std::vector<std::string> key(std::begin(kRowsKey), std::end(kRowsKey));
    if (!unused.empty()) {
        key.push_back(textf(kUnusedRows, numberruns(unused).c_str()));
    }
    return drawlines(rows, key, thumbnails);
}
