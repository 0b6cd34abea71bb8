#include "report/rowsreport.h"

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
    places.resize(std::min(places.size(), kPlacesDrawn));
    PictureLine colours;
    colours.label = textf(kPictureRow, row);
    for (std::size_t i = 0; i < kColours; ++i) {
        colours.cells[i] = decode(report.rows[row][i]);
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
        while (last + 1 < numbers.size() && numbers[last + 1] == numbers[last] + 1) {
            ++last;
        }
        text += (text.empty() ? "" : kListComma) + std::to_string(numbers[k]) +
                (last > k ? kRunTo + std::to_string(numbers[last]) : "");
        k = last + 1;
    }
    return text;
}
} // namespace

// What each row colours of the screen that the state draws: "Row  9: 612
// pixels, sprites 0-3", "Row  1: 36161 pixels, BG1".
std::string onscreentext(const std::array<RowOnScreen, 16>& rows, const std::string& undrawn)
{
    std::string text = textf(kScreenDrawn, rows[0].pixels[static_cast<std::size_t>(Layer::backdrop)]);
    if (!undrawn.empty()) {
        text += textf(kScreenUndrawn, undrawn.c_str());
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const RowOnScreen& row = rows[r];
        std::vector<std::string> where;
        for (std::size_t layer = 1; layer <= 4; ++layer) {
            if (row.pixels[layer] > 0) {
                where.push_back(layername(static_cast<Layer>(layer)));
            }
        }
        const std::vector<std::size_t> objects = row.objectnumbers();
        if (!objects.empty()) {
            where.push_back(textf(objects.size() == 1 ? kScreenSprite : kScreenSprites, numberruns(objects).c_str()));
        }
        const std::size_t pixels = row.total() - (r == 0 ? row.pixels[static_cast<std::size_t>(Layer::backdrop)] : 0);
        if (pixels > 0) {
            std::string layers;
            for (std::size_t k = 0; k < where.size(); ++k) {
                layers += (k == 0 ? "" : k + 1 == where.size() ? kListAnd : kListComma) + where[k];
            }
            text += textf(kScreenRow, r, pixels, layers.c_str());
        }
    }
    return text;
}

std::string rowsreporttext(const RowsReport& report)
{
    std::string text;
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
            continue;
        }
        for (const Piece& piece : finding.whole) {
            const std::int64_t start = piece.offset - 2;
            text += textf(kRowWhole, r, static_cast<unsigned long long>(start), addressof(report, start).c_str(),
                          piece.chance, command(report, piece).c_str());
        }
        if (finding.whole.empty() && finding.pieces.empty()) {
            text += textf(nothing ? kRowNotFound : kRowNowhere, r);
        }
        if (!finding.pieces.empty()) {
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
        text += onscreentext(*report.onscreen, report.undrawn);
    }
    return text;
}

std::string rowstable(const RowsReport& report)
{
    std::string table = kTableHeader;
    for (std::size_t r = 0; r < report.rows.size(); ++r) {
        const RowFinding& finding = report.findings[r];
        if (finding.unused) {
            table += textf(kTableLine, r, kKindUnused, 1, 15, "", "", "", "");
        }
        // A whole row stands where its colour 0 does, a piece where its first colour does.
        for (const Piece& piece : finding.whole) {
            table += textf(kTableLine, r, kKindWhole, 0, piece.last, offsettext(piece.offset - 2).c_str(),
                           addressof(report, piece.offset - 2).c_str(), textf("%.3g", piece.chance).c_str(),
                           command(report, piece).c_str());
        }
        for (const Piece& piece : finding.pieces) {
            table += textf(kTableLine, r, kKindPiece, piece.first, piece.last, offsettext(piece.offset).c_str(),
                           addressof(report, piece.offset).c_str(), textf("%.3g", piece.chance).c_str(),
                           command(report, piece).c_str());
        }
        for (const int colour : finding.missing) {
            table += textf(kTableLine, r, kKindMissing, colour, colour, "", "", "", "");
        }
    }
    return table;
}

Picture rowspicture(const RowsReport& report, const RomReader& read)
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
