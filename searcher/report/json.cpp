/*
 * Writes the outcome of a run as one line of JSON with its steps, text, places and problem,
 * whether the run succeeded or not. Each runjson starts from runstart, adds the parts that the run
 * got as far as, and fills places only for a run that is ok, reading the ROM's words through the
 * given reader. Values are built from the inside out as finished JSON: Members and array join what
 * they are given unchanged, so plain text has to pass through quoted exactly once. problemjson
 * gives the same frame to a failure without a run.
 */
#include "report/json.h"

#include "console/texts.h"
#include "report/reportparts.h"
#include "report/runsteps.h"

#include <algorithm>
#include <vector>

namespace {

// A JSON string: quoted, with the characters JSON escapes escaped.
std::string quoted(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        // Compared unsigned: where char is signed, a byte of a UTF-8 letter would be negative and
        // be escaped as a control character. Such bytes go out unchanged, so the JSON is UTF-8
        // only if the text was.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (byte < 0x20) {
            out += textf("\\u%04x", static_cast<unsigned>(byte));
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// A JSON object written member by member.
class Members {
public:
    Members& add(const char* name, const std::string& json)
    {
        // The first member brings the opening brace, each later one a comma. The value must be
        // finished JSON, which is how callers write true, false, null and nested objects; a name
        // given twice is written twice.
        text_ += (text_.empty() ? "{" : ",") + quoted(name) + ":" + json;
        return *this;
    }
    Members& add(const char* name, long long number) { return add(name, std::to_string(number)); }
    Members& text(const char* name, const std::string& value) { return add(name, quoted(value)); }
    // The closing brace is added to the result and not stored, so more members can follow a call.
    // An object without members still gives valid JSON.
    std::string json() const { return text_.empty() ? "{}" : text_ + "}"; }

private:
    std::string text_;
};

// Joins each(0) to each(count - 1), every one a finished JSON value. Each must return a
// std::string: the comma before it is a plain character pointer, and + would not join two of
// those.
template <typename Each> std::string array(std::size_t count, Each each)
{
    std::string text = "[";
    for (std::size_t k = 0; k < count; ++k) {
        text += (k == 0 ? "" : ",") + each(k);
    }
    return text + "]";
}

// Three significant digits: 0.000012345 is written 1.23e-05, a form that JSON takes as a number.
std::string number(double value) { return textf("%.3g", value); }

std::string lines(const std::string& text)
{
    std::vector<std::string> found;
    for (std::size_t at = 0; at < text.size();) {
        // Without a line end find gives npos, which min turns into the text's size: the last line
        // is kept and end + 1 does not wrap round to 0. Empty lines are dropped, so "a\n\nb" gives
        // a and b.
        const std::size_t end = std::min(text.find('\n', at), text.size());
        if (end > at) {
            found.push_back(text.substr(at, end - at));
        }
        at = end + 1;
    }
    return array(found.size(), [&](std::size_t k) { return quoted(found[k]); });
}

std::string romjson(const std::string& name, const MappedRom& rom)
{
    // Indexed by the value of Mapping, so the names must stand in the order of that enum, and a
    // new mapping needs its name here.
    constexpr const char* kMappings[] = {"unknown", "LoROM", "HiROM", "ExHiROM"};
    return Members()
        .text("name", name)
        .add("size", rom.size)
        .text("mapping", kMappings[static_cast<std::size_t>(rom.map.mapping)])
        .add("copier", rom.map.copier != 0 ? "true" : "false")
        .text("told", mappingtext(name, rom))
        .json();
}

std::string wordsjson(const RomWords& words)
{
    // A word that is absent is written as null and not left out, so that a position in the array
    // stays the colour's slot.
    return array(words.size(), [&](std::size_t k) { return words[k] ? std::to_string(words[k]->value) : "null"; });
}

std::string slotsjson(const std::vector<int>& slots)
{
    return array(slots.size(), [&](std::size_t k) { return std::to_string(slots[k]); });
}

// The SNES address of an offset, "" where it has none.
std::string addressjson(const RomMap& map, std::int64_t offset)
{
    const Outcome<std::uint32_t> address = snesaddress(map, offset);
    // An address needs both a known mapping and an offset that the mapping can place; otherwise
    // the member is still a string, an empty one.
    return quoted(map.mapping != Mapping::unknown && address.ok() ? addresstext(address.value) : "");
}

std::string problemof(RunProblem problem, const std::string& message)
{
    // Indexed by the value of RunProblem, so the order must follow that enum. These ids are what a
    // reader of the JSON tells failures apart by.
    constexpr const char* kIds[] = {"none", "input", "part", "fewcolours", "rom", "unreadable"};
    return problem == RunProblem::none
               ? "null"
               : Members().text("id", kIds[static_cast<std::size_t>(problem)]).text("message", message).json();
}

// A row's place: a whole row at its colour 0, a piece at its first colour.
std::string piecejson(const RowsReport& report, std::size_t row, const Piece& piece, bool whole, const RomReader& read)
{
    const RowFinding& finding = report.findings[row];
    // Steps back two bytes for each slot before the piece's first, to where the row's colour 0
    // would stand: a piece at offset 1000 that starts with colour 3 opens at 994.
    const std::int64_t open = piece.offset - 2 * piece.first;
    const int first = whole ? 0 : piece.first;
    const std::int64_t offset = whole ? open : piece.offset;
    std::vector<int> marked;
    // Slots count from the row's colour 0, as the words read from open do, so a marked slot is
    // also an index into words. A piece of colours 3 to 6 marks 3, 4, 5 and 6, and the words
    // around them are written unmarked.
    for (int slot = first; slot <= piece.last; ++slot) {
        marked.push_back(slot);
    }
    // The found member tells of the row as a whole, not of this place: colour 0 is not counted, so
    // a 16-colour row with 4 missing has 11 found.
    return Members()
        .text("kind", whole ? "whole" : "piece")
        .add("row", static_cast<long long>(row))
        .add("first", first)
        .add("last", piece.last)
        .add("found", static_cast<long long>(kColours - 1 - finding.missing.size()))
        .add("pieces", static_cast<long long>(finding.pieces.size()))
        .add("offset", offset)
        .add("open", open)
        .add("address", addressjson(report.map, offset))
        .add("chance", number(piece.chance))
        .add("words", wordsjson(romwords(open, read)))
        .add("marked", slotsjson(marked))
        .json();
}

// The table a window stands in, or null: of 16-colour rows or 15-colour
// records, from its first row's first word.
std::string tablejson(const Window& window)
{
    // A window with no row and one whose row counts no rows both give null here; the lined member
    // of windowjson still tells them apart.
    if (!window.row || window.row->rows == 0) {
        return "null";
    }
    return Members()
        .text("kind", window.row->kind == TableKind::rows ? "rows" : "records")
        .add("first", window.row->first)
        .add("rows", window.row->rows)
        .json();
}

std::string windowjson(const ShotReport& report, std::size_t rank, const Window& window, const RomReader& read)
{
    const RomWords words = romwords(window.offset, read);
    std::vector<int> marked;
    // Slot 0 is passed over. The others are marked if their colour is one that the window holds
    // and is not flagged common, so held may count more colours than are marked; a colour that
    // stands in two slots marks both. The numbers in window.held index report.colours and
    // report.common alike, so those two must stay parallel.
    for (std::size_t slot = 1; slot < kColours; ++slot) {
        const bool held = words[slot] && std::any_of(window.held.begin(), window.held.end(), [&](std::size_t c) {
                              return !report.common[c] && report.colours[c] == words[slot]->colour().value;
                          });
        if (held) {
            marked.push_back(static_cast<int>(slot));
        }
    }
    // A window starts at its own offset, so open repeats it; a reader can then treat windows and
    // the places of piecejson alike.
    return Members()
        .text("kind", "window")
        .add("rank", static_cast<long long>(rank))
        .add("held", static_cast<long long>(window.held.size()))
        .add("colours", static_cast<long long>(report.colours.size()))
        .add("table", tablejson(window))
        .add("lined", window.row ? "true" : "false")
        .add("holds",
             array(window.held.size(), [&](std::size_t k) { return std::to_string(report.colours[window.held[k]]); }))
        .add("offset", window.offset)
        .add("open", window.offset)
        .add("address", addressjson(report.map, window.offset))
        .add("chance", number(window.chance))
        .add("words", wordsjson(words))
        .add("marked", slotsjson(marked))
        .json();
}

// A pixel of a direct colour, of no row, is marked by this bit of its entry.
constexpr int kDirectColourPixel = 1 << 11;

// What each row colours of the screen that the state draws: of each row,
// its pixels on each layer (by Layer) and the objects that draw them. Also
// each pixel's CGRAM index and layer (index | layer << 8, a direct colour
// marked, row by row) and the colour it shows, for the page to show each
// pixel's row and the screen as the console shows it.
std::string screenjson(const RowsReport& report, const RenderedScreen& screen, const std::vector<std::uint16_t>& cgram)
{
    // Read without a test: the caller must have made sure that onscreen holds a value, as runjson
    // does.
    const std::array<RowOnScreen, 16>& rows = *report.onscreen;
    const auto rowjson = [&rows](std::size_t r) {
        Members pixels;
        for (std::size_t layer = 0; layer < kLayers; ++layer) {
            // Layers on which the row has no pixels are left out, so a row that the screen does
            // not show gets an empty object.
            if (rows[r].pixels[layer] > 0) {
                pixels.add(layername(static_cast<Layer>(layer)), static_cast<long long>(rows[r].pixels[layer]));
            }
        }
        const std::vector<std::size_t> objects = rows[r].objectnumbers();
        return Members()
            .add("row", static_cast<long long>(r))
            .add("pixels", pixels.json())
            .add("objects", array(objects.size(), [&objects](std::size_t k) { return std::to_string(objects[k]); }))
            .json();
    };
    const auto pixeljson = [&screen](std::size_t k) {
        const ScreenPixel& pixel = screen.pixels[k];
        // Index 37 on layer 3 gives 37 + 768 = 805, and 2853 if the pixel is a direct colour. The
        // layer has bits 8 to 10 to itself, so a layer number above 7 would run into the mark.
        return std::to_string(pixel.index | static_cast<int>(pixel.layer) << 8 | (pixel.direct ? kDirectColourPixel : 0));
    };
    // A null for framediffering or shot means that the report holds no such comparison, which a 0
    // would not tell from one without differences. The pixels and colours arrays both follow
    // screen.pixels, so the same position in each is the same pixel.
    return Members()
        .text("file", "screen.png")
        .text("undrawn", report.undrawn)
        .add("framediffering", report.framediffering ? std::to_string(*report.framediffering) : "null")
        .add("shot", report.shot ? Members()
                                       .text("file", report.shot->name)
                                       .add("differing", static_cast<long long>(report.shot->differing))
                                       .json()
                                 : "null")
        .add("rows", array(rows.size(), rowjson))
        .add("width", kScreenWidth)
        .add("height", kScreenHeight)
        .add("brightness", screen.brightness)
        .add("cgram", array(cgram.size(), [&cgram](std::size_t k) { return std::to_string(cgram[k]); }))
        .add("pixels", array(screen.pixels.size(), pixeljson))
        .add("colours", array(screen.pixels.size(), [&screen](std::size_t k) { return std::to_string(screen.pixels[k].colour); }))
        .json();
}

// What the findings of every run start with: its steps, all it printed, and
// the ROM once opened.
template <typename Run>
Members runstart(const Run& done, const std::string& text)
{
    Members json;
    json.add("steps", lines(steptext(done))).text("text", text);
    // A run that failed before its ROM was opened has no rom member at all, not a null one.
    if (done.rom) {
        json.add("rom", romjson(done.report.romname, *done.rom));
    }
    return json;
}

} // namespace

std::string runjson(const Outcome<ColoursRun, RunProblem>& run, const RomReader& read, const std::string& text)
{
    const ColoursRun& done = run.value;
    const RowsReport& report = done.report;
    Members json = runstart(done, text);
    if (done.read) {
        // Indexed by the value of ColoursRead::Kind, whose order these names must keep.
        constexpr const char* kKinds[] = {"dump", "savestate", "palettefile"};
        Members input;
        input.text("name", report.coloursname).text("kind", kKinds[static_cast<std::size_t>(done.read->kind)]);
        if (done.read->kind == ColoursRead::Kind::state) {
            input.text("state", done.read->statekind);
        }
        input.add("rows", static_cast<long long>(done.read->rows));
        json.add("input", input.text("told", readtext(report.coloursname, *done.read)).json());
    }
    // Collected first, as their number is not known until the rows are gone through. Rows come in
    // order, each with its whole places before its pieces; a failed run leaves the list empty,
    // even if its report holds findings.
    std::vector<std::string> places;
    if (run.ok()) {
        for (std::size_t r = 0; r < report.findings.size(); ++r) {
            for (const Piece& piece : report.findings[r].whole) {
                places.push_back(piecejson(report, r, piece, true, read));
            }
            for (const Piece& piece : report.findings[r].pieces) {
                places.push_back(piecejson(report, r, piece, false, read));
            }
        }
    }
    json.add("places", array(places.size(), [&](std::size_t k) { return places[k]; }));
    // Both are needed: onscreen has the counts for each row, done.screen the pixels themselves.
    if (report.onscreen && done.screen) {
        std::vector<std::uint16_t> cgram;
        // The rows are laid end to end, so that a pixel's index finds its colour in this array:
        // with 16 colours to a row, index 37 is colour 5 of row 2.
        for (const PaletteWords& row : report.rows) {
            for (const ColourWord word : row) {
                cgram.push_back(word.value);
            }
        }
        json.add("screen", screenjson(report, *done.screen, cgram));
    }
    return json.add("problem", problemof(run.problem, done.message)).json() + "\n";
}

std::string runjson(const Outcome<PictureRun, RunProblem>& run, const RomReader& read, const std::string& text)
{
    const PictureRun& done = run.value;
    const ShotReport& report = done.report;
    Members json = runstart(done, text);
    if (done.read) {
        json.add("input", Members()
                              .text("name", done.picturename)
                              .text("kind", "picture")
                              .add("width", done.read->width)
                              .add("height", done.read->height)
                              .add("colours", static_cast<long long>(done.read->searched))
                              .text("told", readtext(done.picturename, *done.read))
                              .json());
    }
    // A failed run gives no places. Otherwise the windows keep the report's order, and their ranks
    // count from 1.
    const std::size_t count = run.ok() ? report.windows.size() : 0;
    json.add("places", array(count, [&](std::size_t k) { return windowjson(report, k + 1, report.windows[k], read); }));
    return json.add("problem", problemof(run.problem, done.message)).json() + "\n";
}

std::string problemjson(const char* id, const std::string& message)
{
    // The empty members keep the shape that runjson writes, so a reader needs no special case. The
    // id is the caller's own and need not be one of those in problemof.
    return Members()
               .add("steps", "[]")
               .text("text", "")
               .add("places", "[]")
               .add("problem", Members().text("id", id).text("message", message).json())
               .json() +
           "\n";
}
