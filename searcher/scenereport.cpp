/*
 * Gives the findings of a search in two forms, as text printed for a reader and as a table
 * returned as one string. Both walk rows and findings by the same index and build each place's
 * address and command with the same helpers, so the two forms agree. Offsets are kept as those of
 * a place's first matched colour and moved back to colour 0 where a whole row or a command needs
 * it.
 */
#include "scenereport.h"

#include "kestreltexts.h"
#include "texts.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

using namespace kestrel;

namespace {

std::string addressof(const SceneReport& report, std::int64_t offset) { return placeaddress(report.map, offset); }

// The magpie command that reads the piece's 16 words with its colours in
// their slots: from where its colour 0 would stand.
std::string command(const SceneReport& report, const Piece& piece)
{
    // A piece that begins with colour 3 at 0x206 gives 0x200. A result below zero is passed on as
    // it is, since magpiecommand answers it with a text of its own.
    return magpiecommand(report.romname, piece.offset - 2 * piece.first);
}

// Gives, say, "colours 3 (001F), 7 (03E0)". The numbers are indices into the row, so each must be
// from 0 to 15.
std::string colourlist(const std::vector<int>& colours, const PaletteWords& row)
{
    std::string text = colours.size() == 1 ? "colour" : "colours";
    for (std::size_t k = 0; k < colours.size(); ++k) {
        text += textf("%s %d (%04X)", k == 0 ? "" : ",", colours[k],
                      static_cast<unsigned>(row[static_cast<std::size_t>(colours[k])].colour().value));
    }
    return text;
}

} // namespace

// Two different texts stand for a lack of address: one when the ROM's mapping is not known at all,
// the other when this one offset has no address in a known mapping. The result is thus fit to
// print in either case.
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
        // A char may be negative, which isalnum does not allow, hence the unsigned byte. Bytes
        // from 0x80 up, as in UTF-8 names, need no quotes.
        const auto byte = static_cast<unsigned char>(c);
        return std::isalnum(byte) != 0 || byte >= 0x80 || std::strchr("_-./:@%+,=", c) != nullptr;
    });
    // The test above holds for an empty text too; that one must still be quoted, as '' is an
    // argument and nothing at all is not.
    if (plain && !text.empty()) {
        return text;
    }
    std::string quoted = "'";
    for (const char c : text) {
        // The quote is closed, an escaped one written and a new one opened: it's.sfc becomes
        // 'it'\''s.sfc'.
        quoted += c == '\'' ? "'\\''" : std::string(1, c);
    }
    return quoted + "'";
#endif
}

std::string magpiecommand(const std::string& romname, std::int64_t start)
{
    // Tested before the cast below, which would turn a negative start into a huge offset.
    if (start < 0) {
        return kBeforeStart;
    }
    return textf(kMagpieCommand, shellword(romname).c_str(), static_cast<unsigned long long>(start));
}

void printswatches(const PaletteWords& row, bool swatches)
{
    if (!swatches) {
        std::fputs(kRowColours, stdout);
        for (const ColourWord word : row) {
            std::printf(" %04X", static_cast<unsigned>(word.colour().value));
        }
        std::fputs("\n", stdout);
        return;
    }
    // Two lines of 8, each colour a swatch and its word: within 80 columns.
    constexpr std::size_t kPerLine = kColours / 2;
    // The two passes are labelled 0-7 and 8-15.
    for (std::size_t first = 0; first < kColours; first += kPerLine) {
        std::printf(kSwatchLine, textf("%zu-%zu", first, first + kPerLine - 1).c_str());
        for (std::size_t i = first; i < first + kPerLine; ++i) {
            const Rgb colour = decode(row[i]);
            std::printf(kSwatch, colour.red, colour.green, colour.blue, static_cast<unsigned>(row[i].colour().value));
        }
        std::fputs("\n", stdout);
    }
}

// Each row that is in use ends with its colours, whether it was found or not; an unused one gets a
// single line and nothing more. Findings must be as many as rows.
void printreport(const SceneReport& report)
{
    // Looks at every finding before any row is printed, as the answer decides both the opening
    // message and the wording for rows without a place. An unused row without places does not
    // stand in its way.
    const bool nothing = std::all_of(report.findings.begin(), report.findings.end(), [](const RowFinding& finding) {
        return finding.whole.empty() && finding.pieces.empty();
    });
    if (nothing) {
        const std::string game = report.game.empty() ? "" : textf(kStateGame, report.game.c_str());
        std::printf(kNotTheGame, report.coloursname.c_str(), report.romname.c_str(), report.romname.c_str(),
                    report.coloursname.c_str(), game.c_str());
    }
    for (std::size_t r = 0; r < report.rows.size(); ++r) {
        const RowFinding& finding = report.findings[r];
        if (finding.unused) {
            std::printf(kRowUnused, r);
            continue;
        }
        for (const Piece& piece : finding.whole) {
            // The offset of a whole row is that of colour 1, so colour 0 stands two bytes earlier:
            // 0x1002 gives 0x1000.
            const std::int64_t start = piece.offset - 2;
            std::printf(kRowWhole, r, static_cast<unsigned long long>(start), addressof(report, start).c_str(),
                        piece.chance, command(report, piece).c_str());
        }
        if (finding.whole.empty() && finding.pieces.empty()) {
            std::printf(nothing ? kRowNotFound : kRowNowhere, r);
        }
        if (!finding.pieces.empty()) {
            // Counts out of the 15 colours that are searched for, colour 0 left out: with 4
            // missing, 11 were found.
            std::printf(kRowInPieces, r, int{kColours} - 1 - static_cast<int>(finding.missing.size()),
                        finding.pieces.size(), plural(finding.pieces.size()));
            for (const Piece& piece : finding.pieces) {
                // The offset shown is where the piece's first colour stands, but the command
                // starts where colour 0 would, so the two differ by twice the number of that first
                // colour.
                std::printf(kRowPiece, piece.first, piece.last, static_cast<unsigned long long>(piece.offset),
                            addressof(report, piece.offset).c_str(), piece.chance, command(report, piece).c_str());
            }
            if (!finding.missing.empty()) {
                std::printf(kRowMissing, colourlist(finding.missing, report.rows[r]).c_str());
            }
        }
        printswatches(report.rows[r], report.swatches);
    }
}

// Lines come row by row, and within a row whole places, then pieces, then missing colours. Columns
// that do not apply are left empty rather than dropped, so each line keeps the same number of
// fields.
std::string reporttable(const SceneReport& report)
{
    std::string table = kTableHeader;
    for (std::size_t r = 0; r < report.rows.size(); ++r) {
        const RowFinding& finding = report.findings[r];
        if (finding.unused) {
            table += textf(kTableLine, r, "unused", 1, 15, "", "", "", "");
        }
        // A whole row stands where its colour 0 does, a piece where its first colour does.
        for (const Piece& piece : finding.whole) {
            // The first colour is written as 0, not as the piece's own, to go with the offset
            // moved back by one word. An offset of 0x1F002 is thus written x1F000, and the chance
            // is cut to three significant digits.
            table += textf(kTableLine, r, "whole", 0, piece.last,
                           textf("x%llX", static_cast<unsigned long long>(piece.offset - 2)).c_str(),
                           addressof(report, piece.offset - 2).c_str(), textf("%.3g", piece.chance).c_str(),
                           command(report, piece).c_str());
        }
        for (const Piece& piece : finding.pieces) {
            table += textf(kTableLine, r, "piece", piece.first, piece.last,
                           textf("x%llX", static_cast<unsigned long long>(piece.offset)).c_str(),
                           addressof(report, piece.offset).c_str(), textf("%.3g", piece.chance).c_str(),
                           command(report, piece).c_str());
        }
        // One line for each colour, first and last the same. Unlike the printed report, this does
        // not depend on the row having pieces.
        for (const int colour : finding.missing) {
            table += textf(kTableLine, r, "missing", colour, colour, "", "", "", "");
        }
    }
    return table;
}
