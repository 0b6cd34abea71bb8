/*
 * Builds the bytes of a TPL palette file and judges the start of one that is to be read. For
 * writing, tplcontents joins the magic, the format byte, the triplets and the head of the note
 * into one string. For reading, readtpllayout fetches the file's size and first bytes, tpllayout
 * turns them into a layout, and tplproblem turns that layout and the number of colours needed into
 * a message, empty when the file will do. No function here reads the colours of a file.
 */
#include "tplfile.h"

#include "platform.h"
#include "texts.h"

#include <cstring>

namespace {

constexpr char kMagic[] = "TPL";
constexpr char kRgbFormat = 0x00;

std::string makenote()
{
    // A hexadecimal escape takes in every hex digit that follows it, so the literals are split
    // after the umlauts: unsplit, the "c" of "ck" would become part of \xFC. Each umlaut is one
    // byte, which keeps the length in bytes equal to that in characters.
    return std::string("This palette was extracted automatically by Tintpicker, the palette extractor of "
                       "the Quillmere palette tools for SNES roms. Edit it with your tile editor and put "
                       "it back into the rom with Tintsetter. The program is free software and may be "
                       "passed on freely, as long as it stays unchanged. Updates and the latest version "
                       "can be found at ") +
           kWebAddress +
           ". - Diese Palette wurde von Tintpicker, dem Paletten-Extraktor der "
           "Quillmere-Palettenwerkzeuge f\xFC"
           "r SNES-Roms, automatisch ausgelesen. Bearbeite sie mit "
           "deinem Tile-Editor und schreibe sie mit Tintsetter zur\xFC"
           "ck in das Rom. Das Programm "
           "ist freie Software und darf frei weitergegeben werden, solange es unver\xE4"
           "ndert "
           "bleibt. Aktualisierungen und die neueste Version gibt es unter " +
           kWebAddress + ".";
}

} // namespace

const std::string& tplnote()
{
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // valid.
    static const std::string note = makenote();
    return note;
}

std::string tplcontents(const Palette& palette)
{
    std::string bytes = kMagic;
    // Appended as a single char, because a zero byte added as a C string would add nothing.
    bytes += kRgbFormat;
    for (const Rgb& colour : palette) {
        bytes += static_cast<char>(colour.red);
        bytes += static_cast<char>(colour.green);
        bytes += static_cast<char>(colour.blue);
    }
    // 4 + 16 x 3 + 720 gives the 772 bytes. substr returns less without complaint when the text is
    // shorter, so the note must keep at least 720 bytes.
    return bytes + tplnote().substr(0, kTplFiller);
}

TplLayout tpllayout(const std::uint8_t* start, std::size_t available, std::int64_t size)
{
    TplLayout layout{TplLayout::Problem::none, -1, TplFormat::rgb, 0, size};
    // The length is tested first, so memcmp never looks at bytes that were not read.
    if (available < 3 || std::memcmp(start, kMagic, 3) != 0) {
        layout.problem = TplLayout::Problem::nomagic;
        return layout;
    }
    // A file of just "TPL" is no problem yet: it keeps format byte -1 and 0 colours, and
    // tplproblem then calls it too short for any positive number of colours.
    if (available < 4) {
        return layout;
    }
    layout.formatbyte = start[3];
    if (layout.formatbyte != static_cast<int>(TplFormat::rgb) &&
        layout.formatbyte != static_cast<int>(TplFormat::words)) {
        layout.problem = TplLayout::Problem::unknownformat;
        return layout;
    }
    layout.format = static_cast<TplFormat>(layout.formatbyte);
    // The division drops an incomplete colour at the end: with triplets, 772 bytes hold 256
    // colours, and both 52 and 54 bytes hold 16.
    layout.colours = (size - kTplColoursStart) / static_cast<std::int64_t>(tplcoloursize(layout.format));
    return layout;
}

std::optional<TplLayout> readtpllayout(std::FILE* file)
{
    const std::int64_t size = filesize(file);
    if (size < 0) {
        return std::nullopt;
    }
    std::uint8_t start[kTplColoursStart] = {};
    const std::size_t available = std::fread(start, 1, sizeof start, file);
    // A short count alone is no failure, since a file may have fewer than four bytes; only a read
    // error ends here without a layout.
    if (std::ferror(file) != 0) {
        return std::nullopt;
    }
    return tpllayout(start, available, size);
}

std::string tplproblem(const TplLayout& layout, const std::string& name, std::int64_t needed)
{
    switch (layout.problem) {
    case TplLayout::Problem::nomagic:
        return name + " is no TPL palette file: it doesn't start with \"TPL\"";
    case TplLayout::Problem::unknownformat:
        return name + " holds its colours in an unknown format: byte 3 is " + std::to_string(layout.formatbyte) +
               ", where TPL files have 0 (RGB triplets) or 2 (SNES colour words)";
    case TplLayout::Problem::none:
        break;
    }
    if (layout.colours >= needed) {
        return "";
    }
    const bool rgb = layout.format == TplFormat::rgb;
    const std::int64_t bytes = kTplColoursStart + needed * static_cast<std::int64_t>(tplcoloursize(layout.format));
    return name + " is too short for " + std::to_string(needed) + " colours: as " +
           (rgb ? "RGB triplets" : "SNES colour words") + " they take " + std::to_string(bytes) +
           " bytes, and it has " + std::to_string(layout.size);
}
