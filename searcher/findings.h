// What kestrel's searches find, as values: the pieces of a colour memory's
// rows, the windows of a picture's colours, the rows of the ROM's tables
// they stand in; and a mode's run as a whole, step by step, with its report
// or why it stopped. The searches (searches/) and the modes (modes/) make
// them, the reports (report/) print them.
#pragma once

#include "colour/palette.h"
#include "colour/widening.h"
#include "formats/screen/renderer.h"
#include "rom/snesaddress.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

// The palette table that a place of the ROM stands in (searches/tables.h).
enum class TableKind {
    rows,    // 16-colour rows, 32 bytes apart
    records, // 15-colour records, 30 bytes apart
};

// The words of a row of each kind, and how far before its first word its
// colour 0 stands: a record's colour 0 is not stored.
constexpr std::int64_t rowwords(TableKind kind) { return kind == TableKind::rows ? 16 : 15; }
constexpr std::int64_t zerobefore(TableKind kind) { return kind == TableKind::rows ? 0 : 1; }

// The row, on the lattice, that holds the most of the colours at some places.
struct TableRow {
    TableKind kind = TableKind::rows;
    std::int64_t row = 0;    // the row's first word
    std::int64_t window = 0; // where its colour 0 stands: the row, or two bytes before a record
    // The table it stands in: its first row's first word and how many rows;
    // no rows where the rows around start too unlike to be one table.
    std::int64_t first = 0;
    int rows = 0;

    // Row `r` of the same table.
    constexpr TableRow rowat(int r) const
    {
        TableRow other = *this;
        other.row = first + 2 * rowwords(kind) * r;
        other.window = other.row - 2 * zerobefore(kind);
        return other;
    }
};

// The fewest rows that make a table, the row's own counted.
inline constexpr int kFewestTableRows = 2;

// The fewest colours of a piece, and the chance figure below which a piece
// is evidence.
inline constexpr int kShortestPiece = 3;
inline constexpr double kLargestChance = 0.01;

struct Piece {
    std::size_t row = 0;
    int first = 0; // colours first to last of the row, 1 to 15
    int last = 0;
    std::int64_t offset = 0; // of colour `first`
    // The number of places where the ROM would hold these colours by chance,
    // from its own counts of each colour word: offsets x the product of each
    // word's share of them.
    double chance = 0;
};

// What was found of one row.
struct RowFinding {
    bool unused = false;
    std::vector<Piece> whole;  // every place of colours 1-15 in a row
    std::vector<Piece> pieces; // where it stands nowhere whole: its covering pieces
    std::vector<int> missing;  // and the colours that none of them holds
};

// A window whose picture colours would stand in a window by chance at fewer
// than kLargestChance places of the ROM.
struct Window {
    std::int64_t offset = 0;       // of its slot 0, as magpie takes it
    std::vector<std::size_t> held; // the picture's colours it holds, by index, ascending
    int firstslot = 0;             // of the colours it holds, the first and last slot
    int lastslot = 0;
    // The places where a window would hold that many of the picture's
    // colours, these or any others, by chance: the ROM's windows x the ways
    // to choose them among the picture's colours x for each the chance that
    // 15 words hold it, from its count in the ROM.
    double chance = 0;
    // The row of the ROM's lattice that it is, where the rows around show
    // one (TableRow::rows: of a table); else its slots are a guess.
    std::optional<TableRow> row;
};

// What a search shows of the ROM's lattice: the windows known to be rows
// (held whole, or lined up by the rows around them), and their tables.
struct Lattice {
    std::vector<std::int64_t> rows;
    std::vector<TableRow> tables;
};

// What was found of a picture's colours.
struct ShotFinding {
    std::vector<Window> windows;
    // The few of them that together hold the most of the colours.
    std::vector<Window> covering;
    // Of each colour, whether it is fill: too common in the ROM to tell.
    std::vector<bool> common;
    Lattice lattice;
};

// The ROM as the searches for rows and pictures take it: open, not empty,
// its mapping told from its header.
struct MappedRom {
    std::FILE* file = nullptr;
    std::int32_t size = 0;
    RomMap map;
};

// Why a search of rows or of a picture stopped before its report; the run
// says the rest in its message.
enum class RunProblem {
    none,
    input,      // the colour memory, palette file or picture cannot be read
    part,       // the part is no WxH+X+Y inside the picture
    fewcolours, // the picture, or its part, has fewer than 3 colours
    rom,        // the ROM cannot be opened, or is empty or too large
    unreadable, // a read of the ROM failed during the search
};

// What the search of rows found: each row and what was found of it.
struct RowsReport {
    std::string romname;
    std::string coloursname;
    std::string game; // the ROM's name that a savestate keeps, if any
    RomMap map;
    std::vector<PaletteWords> rows;
    std::vector<RowFinding> findings; // one a row
    // Of a state whose screen is redrawn: what each row colours of it, and
    // what of the state is not drawn ("mode 7").
    std::optional<std::array<RowOnScreen, 16>> onscreen;
    std::string undrawn;
    // Of a state that keeps the frame its emulator showed: how many pixels
    // of the screen redrawn differ from it.
    std::optional<std::size_t> framediffering;
    // Of a state held against a screenshot of the same moment: the
    // picture's name and how many pixels of the screen redrawn differ from it.
    struct HeldShot {
        std::string name;
        std::size_t differing = 0;
    };
    std::optional<HeldShot> shot;
    // Colours as 24-bit colour blocks, as on a terminal that shows them.
    bool swatches = false;
};

// What was read of a colour memory or a palette file.
struct ColoursRead {
    enum class Kind {
        dump,
        state,
        palettefile,
    };
    Kind kind = Kind::dump;
    std::string statekind; // of a state: "Mesen2 savestate (file format 4)"
    std::size_t colours = 0; // of a palette file
    std::size_t rows = 0;
};

// A search of the rows of a colour memory, as far as it went: the file read,
// the ROM opened (and then searched), the report; of one that stopped, its
// message.
struct ColoursRun {
    std::optional<ColoursRead> read;
    std::optional<MappedRom> rom;
    RowsReport report;
    std::string message;
    // Of a state whose picture state is read: the screen redrawn from it.
    std::optional<RenderedScreen> screen;
};

// What the search of a picture found: the windows, the surest first.
struct ShotReport {
    std::string romname;
    RomMap map;
    std::vector<std::uint16_t> colours; // the picture's, most pixels first
    std::vector<Window> windows;
    std::vector<Window> covering; // the few that together hold the most colours
    std::vector<bool> common;     // of each colour: fill, too common to tell
    bool swatches = false;
};

// How a picture's colours are searched: as they are; by the colours of its
// flat areas, the blends of a picture scaled with smoothing left out; or,
// where neither is explained by a widening, each within a level.
enum class Reading {
    exact,
    flat,
    approximate,
};

// A widening explains a picture when it explains this much of its pixels.
inline constexpr double kExplainedShare = 0.995;

// What was read of a picture: its size and the part searched ("" for the
// whole, else " (part WxH+X+Y)"), its colours and the widening that
// explains them (the share of the pixels it explains), how they were read,
// the factor it was scaled by (0: not a screen's size), and how many colour
// words were searched.
struct PictureRead {
    int width = 0;
    int height = 0;
    std::string part;
    std::size_t allcolours = 0;
    Widening widening = Widening::replicated;
    double explained = 0;
    Reading reading = Reading::exact;
    double scale = 0;
    std::size_t searched = 0;
};

// A search of the colours of a picture, as far as it went.
struct PictureRun {
    std::string picturename;
    std::optional<PictureRead> read;
    std::optional<MappedRom> rom;
    ShotReport report;
    std::string message;
};
