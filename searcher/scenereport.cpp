#include "scenereport.h"

#include "kestreltexts.h"
#include "texts.h"

#include <cstdio>

using namespace kestrel;

namespace {

std::string addressof(const SceneReport& report, std::int64_t offset)
{
    if (report.map.mapping == Mapping::unknown) {
        return kNoMapping;
    }
    const Outcome<std::uint32_t> address = snesaddress(report.map, offset);
    return address.ok() ? addresstext(address.value) : kNoAddress;
}

// The magpie command that reads the piece's 16 words with its colours in
// their slots: from where its colour 0 would stand.
std::string command(const SceneReport& report, const Piece& piece)
{
    const std::int64_t start = piece.offset - 2 * piece.first;
    if (start < 0) {
        return kBeforeStart;
    }
    const bool quoted = report.romname.find_first_of(" \t'\"&;|<>()$`") != std::string::npos;
    const std::string name = quoted ? "\"" + report.romname + "\"" : report.romname;
    return textf(kMagpieCommand, name.c_str(), static_cast<unsigned long long>(start));
}

std::string colourlist(const std::vector<int>& colours, const PaletteWords& row)
{
    std::string text = colours.size() == 1 ? "colour" : "colours";
    for (std::size_t k = 0; k < colours.size(); ++k) {
        text += textf("%s %d (%04X)", k == 0 ? "" : ",", colours[k],
                      static_cast<unsigned>(row[static_cast<std::size_t>(colours[k])].colour().value));
    }
    return text;
}

void printswatches(const PaletteWords& row, bool swatches)
{
    std::fputs(kRowColours, stdout);
    for (const ColourWord word : row) {
        if (swatches) {
            const Rgb colour = decode(word);
            std::printf(" \x1b[48;2;%d;%d;%dm    \x1b[0m", colour.red, colour.green, colour.blue);
        } else {
            std::printf(" %04X", static_cast<unsigned>(word.colour().value));
        }
    }
    std::fputs("\n", stdout);
}

std::vector<Piece> wholeplaces(const std::vector<Piece>& pieces, std::size_t row)
{
    std::vector<Piece> whole;
    for (const Piece& piece : pieces) {
        if (piece.row == row && piece.first == 1 && piece.last == int{kColours} - 1) {
            whole.push_back(piece);
        }
    }
    return whole;
}

std::vector<int> missingcolours(const std::vector<Piece>& chosen)
{
    std::vector<int> missing;
    for (int i = 1; i < int{kColours}; ++i) {
        bool held = false;
        for (const Piece& piece : chosen) {
            held = held || (piece.first <= i && i <= piece.last);
        }
        if (!held) {
            missing.push_back(i);
        }
    }
    return missing;
}

} // namespace

void printreport(const SceneReport& report)
{
    for (std::size_t r = 0; r < report.rows.size(); ++r) {
        const PaletteWords& row = report.rows[r];
        if (unusedrow(row)) {
            std::printf(kRowUnused, r);
            continue;
        }
        const std::vector<Piece> whole = wholeplaces(report.pieces, r);
        const std::vector<Piece> chosen = coveringpieces(report.pieces, r);
        for (const Piece& piece : whole) {
            const std::int64_t start = piece.offset - 2;
            std::printf(kRowWhole, r, static_cast<unsigned long long>(start), addressof(report, start).c_str(),
                        piece.chance, command(report, piece).c_str());
        }
        if (whole.empty() && chosen.empty()) {
            std::printf(kRowNowhere, r);
        }
        if (whole.empty() && !chosen.empty()) {
            const std::vector<int> missing = missingcolours(chosen);
            std::printf(kRowInPieces, r, int{kColours} - 1 - static_cast<int>(missing.size()), chosen.size(),
                        chosen.size() == 1 ? "" : "s");
            for (const Piece& piece : chosen) {
                std::printf(kRowPiece, piece.first, piece.last, static_cast<unsigned long long>(piece.offset),
                            addressof(report, piece.offset).c_str(), piece.chance, command(report, piece).c_str());
            }
            if (!missing.empty()) {
                std::printf(kRowMissing, colourlist(missing, row).c_str());
            }
        }
        printswatches(row, report.swatches);
    }
}

std::string reporttable(const SceneReport& report)
{
    std::string table = kTableHeader;
    for (std::size_t r = 0; r < report.rows.size(); ++r) {
        if (unusedrow(report.rows[r])) {
            table += textf(kTableLine, r, "unused", 1, 15, "", "", "", "");
            continue;
        }
        std::vector<Piece> places = wholeplaces(report.pieces, r);
        const bool whole = !places.empty();
        if (!whole) {
            places = coveringpieces(report.pieces, r);
        }
        for (const Piece& piece : places) {
            // A whole row stands where its colour 0 does, a piece where its first colour does.
            const std::int64_t offset = whole ? piece.offset - 2 : piece.offset;
            table += textf(kTableLine, r, whole ? "whole" : "piece", whole ? 0 : piece.first, piece.last,
                           textf("x%llX", static_cast<unsigned long long>(offset)).c_str(),
                           addressof(report, offset).c_str(), textf("%.3g", piece.chance).c_str(),
                           command(report, piece).c_str());
        }
        if (!whole) {
            for (const int colour : missingcolours(places)) {
                table += textf(kTableLine, r, "missing", colour, colour, "", "", "", "");
            }
        }
    }
    return table;
}
