#include "tplfile.h"

#include "texts.h"

namespace {

constexpr char kMagic[] = "TPL";
constexpr char kRgbFormat = 0x00;

std::string makenote()
{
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
    static const std::string note = makenote();
    return note;
}

std::string tplcontents(const Palette& palette)
{
    std::string bytes = kMagic;
    bytes += kRgbFormat;
    for (const Rgb& colour : palette) {
        bytes += static_cast<char>(colour.red);
        bytes += static_cast<char>(colour.green);
        bytes += static_cast<char>(colour.blue);
    }
    return bytes + tplnote().substr(0, kTplFiller);
}
