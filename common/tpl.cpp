/*
 * Writes the 16 colours of a palette to palette.tpl as red, green, blue triplets and reads them
 * back. Writing goes front to back in one pass: magic, format byte, triplets, then the start of a
 * bilingual note as filler. Reading starts at the first triplet and reports each colour through a
 * callback as soon as it is in. The colour arrays and the first stream for reading come from the
 * caller.
 */
#include "tpl.h"

#include "platform.h"
#include "texts.h"

#include <cstdlib>
#include <string>

namespace {

constexpr char kMagic[] = "TPL";
constexpr int kRgbFormat = 0x00;
constexpr int kTripletSize = 3;

std::string makenote()
{
    // The literals break right after the hex escapes because an escape takes in every hex digit
    // that follows: unbroken, the c of "ck" would become part of \xFC.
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

const char* tplnote()
{
    // Built on the first call and kept until the program ends, so the returned pointer stays
    // valid.
    static const std::string note = makenote();
    return note.c_str();
}

bool writetpl(const ByteSlots& rc, const ByteSlots& gc, const ByteSlots& bc)
{
    // Text mode as tile editors' own files: no byte written here is a line feed.
    std::FILE* file = openfile(kTplName, "w");
    if (file == nullptr) {
        return false;
    }
    bool written = std::fputs(kMagic, file) >= 0 && std::fputc(kRgbFormat, file) != EOF;
    for (int i = 0; i < kColours; ++i) {
        written = written && std::fputc(rc[i], file) != EOF && std::fputc(gc[i], file) != EOF &&
                  std::fputc(bc[i], file) != EOF;
    }
    // Takes 720 bytes straight from the note's buffer, so the note must not get shorter than that.
    written = written && std::fwrite(tplnote(), 1, kTplFiller, file) == kTplFiller;
    // closefile stands first so that the file is closed even after a failed write.
    return closefile(file) && written;
}

bool readtpl(std::FILE* file, ByteSlots& rc, ByteSlots& gc, ByteSlots& bc, const std::function<void(int)>& colourread)
{
    seekto(file, kTplColours);
    for (int i = 0; i < kColours; ++i) {
        if (!getbyte(file, rc[i]) || !getbyte(file, gc[i]) || !getbyte(file, bc[i])) {
            return false;
        }
        colourread(i);
        // Each colour is read through a stream of its own; none is closed
        // before the process ends.
        file = openfile(kTplName, "rb");
        if (file == nullptr) {
            std::exit(EXIT_FAILURE);
        }
        // After colour 0 this is 4 + 3 x 1 = 7; after colour 15 it is 52, the first filler byte.
        seekto(file, kTplColours + kTripletSize * (i + 1));
    }
    return true;
}
