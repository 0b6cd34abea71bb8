// The texts that more than one tool prints or writes. Each tool's own texts
// are in its folder's catalogue (kestreltexts.h, magpietexts.h,
// weavertexts.h, lyrebirdtexts.h). A text with % fields is a printf format,
// filled in by textf or printed by printf.
#pragma once

#include "console/version.h"

#include <cstddef>
#include <string>

inline constexpr char kMaker[] = "Quillmere";
inline constexpr char kAttribution[] = "(c) 2026 the Quillmere palette tools developers";
inline constexpr char kWebAddress[] = "www.quillmere.example";

// How a program's name is typed on the system it runs on: kestrel, and
// kestrel.exe on Windows. TINT_TYPED("kestrel") is that name as a literal.
#if defined(_WIN32)
#define TINT_TYPED(program) program ".exe"
#else
#define TINT_TYPED(program) program
#endif
inline constexpr char kProgramSuffix[] = TINT_TYPED("");

// The start of a run: the banner (maker, title, version, attribution; the web
// address; a rule of hyphens as long as the tool's frame says), or what
// --version prints (program, title, version; product).
inline constexpr char kBannerTitle[] = "%s presents: %s %s %s\n";
inline constexpr char kBannerWebAddress[] = "go to %s for the latest updates\n";
inline constexpr char kVersionLines[] = "%s (%s) %s\n%s\n";

// The parts of the tools' help that several share.
inline constexpr char kOffsetHelp[] =
    "OFFSET is decimal (32256), or hexadecimal after a lower-case x, h or $ or a 0x (x7E00,\n"
    "h7e00, $7E00, 0x7E00), from 0 to 2147483647; or an SNES address, a bank and a colon before\n"
    "four digits ('$C2:A343', C2:A343), which the ROM's internal header turns into the offset\n"
    "in the file (LoROM, HiROM or ExHiROM, after a copier header or not). Quote a $ in a shell.\n\n";
inline constexpr char kHelpEnd[] =
    "Exit status: 0 after a complete run, 1 after an error (which waits for a key first when\n"
    "standard input is a terminal). What the tool adds to the steps of a run (what changed,\n"
    "what lies past the end of the ROM) goes to standard error.\n"
    "Options: -h, --help (this text), --version. Any other argument that starts with - and a\n"
    "letter is refused unless it names a file; a file named like an option is given as ./--help.\n";

// The progress of magpie's and weaver's runs.
inline constexpr char kRomFound[] = "Path to file found.\nLoading file";
inline constexpr char kLoadingDone[] = "\nFile loading done.\n";
inline constexpr int kLoadingDots = 22;
inline constexpr char kOffsetConverted[] = "Offset-conversion done.\n";
inline constexpr char kReadingRawColours[] = "Reading raw-colors...\n";
inline constexpr char kColourTableLine[] = "RGB #%02i:  %i|%i|%i\n";
inline constexpr char kWrittenSuccessfully[] = "...\n\nPalettefile written successfully^^\n\n";

// The end of a run after an error: "ERROR. ", the message, the terminate
// line; then, as after any other stop, the pause's prompt.
inline constexpr char kErrorStart[] = "ERROR. ";
inline constexpr char kTerminateLine[] = "\n\nProgram will terminate now . . .\n";
inline constexpr char kPausePrompt[] = "Press any key to end the program . . . ";

// What a savestate is: the program that wrote it and what it says of its
// format; a state that RetroArch saved names the core.
inline constexpr char kStateKind[] = "%s savestate (%s)";
inline constexpr char kRetroArchStateKind[] = "RetroArch savestate of the %s core (%s)";
inline constexpr char kMakerMesen[] = "Mesen2";
inline constexpr char kMakerSnes9x[] = "snes9x";
inline constexpr char kMakerMercury[] = "bsnes-mercury";
inline constexpr char kMakerHigan[] = "higan v094";
inline constexpr char kMakerBsnes[] = "bsnes";
inline constexpr char kMakerBsnesHd[] = "bsnes-hd";
inline constexpr char kMakerBsnesPlus[] = "bsnes-plus";
inline constexpr char kMakerZsnes[] = "ZSNES";
// The two that write one layout, as a state cut short before it tells which.
inline constexpr char kMercuryKind[] = "bsnes-mercury or higan v094";
inline constexpr char kMssDetail[] = "file format %lld";
inline constexpr char kVersionDetail[] = "version %s";
inline constexpr char kProfileDetail[] = "%s profile";
inline constexpr char kBsnesDetail[] = "version %s, %s";
inline constexpr char kFastPpu[] = "fast PPU";
inline constexpr char kAccuratePpu[] = "accurate PPU";
inline constexpr char kZstDetail[] = "format V%s";
// Why a ZSNES savestate is not of the layout that is read.
inline constexpr char kZstVersion[] = "its header names the format V%s";
inline constexpr char kZstBrightness[] = "its brightness is %u, where it is 0 to 15";
inline constexpr char kZstBlank[] = "its forced blank is 0x%02X, where it is 0 or 0x80";
inline constexpr char kZstAddress[] = "its CGRAM address is 0x%X, where it is 0 to 0x1FF";

// The mappings of ROM images, and the copier header of a file that has one.
inline constexpr char kLoRom[] = "LoROM";
inline constexpr char kHiRom[] = "HiROM";
inline constexpr char kExHiRom[] = "ExHiROM";
inline constexpr char kNoMapping[] = "mapping unknown";
inline constexpr char kCopierHeader[] = ", after a copier header of 512 bytes";
// The offset that an SNES address named: the address, the offset, the
// mapping and the copier header (" after a copier header of 512 bytes").
inline constexpr char kAddressUsed[] = "%s is x%llX in this %s image%s.\n";
inline constexpr char kAddressCopier[] = " after a copier header of 512 bytes";

// Of an offset past the end of the ROM that an SNES address may have meant:
// that address.
inline constexpr char kAddressMeant[] = "An SNES address is written with a colon: %s.\n";

// -- messages --
// An argument that looks like an option and names no file, the program's
// name twice.
inline constexpr char kUnknownOption[] =
    "%s is no option of %s, and no file of that name is here: %s --help tells what it takes.";
inline constexpr char kOffsetMalformed[] =
    "The offset is no number: give it in decimal digits (32256), or as a lower-case x, h or $\n"
    "and hexadecimal digits (x7E00, h7e00, $7E00).";
inline constexpr char kOffsetNegative[] = "The offset lies before the start of the rom.";
inline constexpr char kOffsetTooLarge[] = "The offset is too large: the largest offset is 2147483647 (x7FFFFFFF).";
inline constexpr char kRomUnreadable[] = "The rom couldn't be read.";
// An SNES address (its text first) that names no byte of the ROM.
inline constexpr char kAddressNoMapping[] =
    "%s can't be turned into an offset: the rom's mapping is unknown, as no internal header of LoROM, HiROM or "
    "ExHiROM scores. Give the offset in the file instead.";
inline constexpr char kAddressUnreached[] =
    "%s names no byte of the rom in this %s image: the console has work RAM, its registers or nothing there.";
inline constexpr char kAddressPastEnd[] = "%s lies past the end of this %s image of %lld bytes.";
// A patch file that was refused (its name first). Of a BPS made for another
// ROM: the size and CRC32 it was made for, then the ROM's name, size and CRC32.
inline constexpr char kNotIps[] = "%s is no IPS patch: it doesn't start with \"PATCH\".";
inline constexpr char kNotBps[] = "%s is no BPS patch: it doesn't start with \"BPS1\".";
inline constexpr char kIpsAnotherRom[] =
    "%s was made for another rom: its record at x%llX lies past the end of %s (%lld bytes).";
inline constexpr char kBpsAnotherRom[] = "%s was made for another rom: it applies to %lld bytes of CRC32 %08X, and %s "
                                         "is %lld bytes of CRC32 %08X.";
inline constexpr char kIpsDamaged[] = "%s is damaged: its records are cut short or run on past its end.";
inline constexpr char kBpsDamaged[] = "%s is damaged: its checksum or its actions are wrong, or it is cut short.";
// A BPS (its name) whose target (its size) is larger than the largest ROM
// patched (its size).
inline constexpr char kBpsTooLarge[] =
    "%s would make a rom of %lld bytes, larger than the %lld bytes (128 MiB) that weaver patches; nothing of it is "
    "applied.";
// A file named on the command line (its name first).
inline constexpr char kFileMissing[] = "%s couldn't be found.";
inline constexpr char kFileUnreadable[] = "%s couldn't be read.";
// A TPL file (its name first) that weaver or lyrebird cannot take.
inline constexpr char kTplNoMagic[] = "%s is no TPL palette file: it doesn't start with \"TPL\".";
inline constexpr char kTplUnknownFormat[] =
    "%s holds its colours in an unknown format: byte 3 is %d, where TPL files have 0 (RGB triplets) or 2 "
    "(SNES colour words).";
// The colours needed, their form ("RGB triplets", "SNES colour words"), the
// bytes they take and the file's size.
inline constexpr char kTplTooShort[] = "%s is too short for %lld colours: as %s they take %lld bytes, and it has %lld.";
inline constexpr char kTplRgbForm[] = "RGB triplets";
inline constexpr char kTplWordsForm[] = "SNES colour words";
// A dump or savestate (its name first) whose colour memory cannot be read.
inline constexpr char kDumpSize[] = "%s is no CGRAM dump: it has %lld bytes, where a dump holds whole rows of 16 "
                                    "colour words, 32 to 512 bytes.";
inline constexpr char kMssMagic[] = "%s is no Mesen2 savestate: it doesn't start with \"MSS\".";
inline constexpr char kMssFormat[] = "%s is a Mesen2 savestate of file format %lld, where Mesen2 writes 3 or 4.";
inline constexpr char kMssConsole[] = "%s is a Mesen2 savestate of another console (type %lld), not of an SNES.";
inline constexpr char kMssLayout[] =
    "%s is a damaged Mesen2 savestate: its picture, ROM name or records run past its end.";
inline constexpr char kMssInflate[] =
    "%s is a damaged Mesen2 savestate: its records don't decompress to the size it states.";
inline constexpr char kMssRecords[] = "%s is a damaged Mesen2 savestate: its list of records is malformed.";
inline constexpr char kMssNoCgram[] = "%s holds no colour memory: it has no record ppu.cgram of 512 bytes.";
inline constexpr char kNoStateKind[] =
    "%s is no savestate of a kind that is read: those of Mesen2, snes9x, RetroArch, bsnes, bsnes-hd, bsnes-mercury, "
    "higan v094, bsnes-plus and ZSNES are.";
inline constexpr char kStateInflate[] =
    "%s is a damaged savestate: it doesn't decompress (gzip), or to more than 16 MiB.";
inline constexpr char kS9xMagic[] =
    "%s is no snes9x savestate: it doesn't start with \"#!s9xsnp:\", four digits and a line end.";
inline constexpr char kS9xOld[] =
    "%s is a savestate of snes9x 1.51 or older (\"#!snes9x:\"), whose layout is not read.";
inline constexpr char kS9xVersion[] = "%s is a snes9x savestate of version %lld, where versions 6 to 14 are read.";
inline constexpr char kS9xBlocks[] =
    "%s is a damaged snes9x savestate: its blocks are malformed or don't end with the file.";
inline constexpr char kS9xPpu[] =
    "%s is a damaged snes9x savestate: it has no single PPU block of the length that its version writes.";
inline constexpr char kS9xBit15[] = "%s is a damaged snes9x savestate: a colour of its CGRAM has bit 15 set.";
inline constexpr char kRzip[] =
    "%s is a damaged RetroArch savestate: its compressed chunks (RZIP) don't decompress to the size it states.";
inline constexpr char kRastateCut[] = "%s is a damaged RetroArch savestate: a block of it runs past its end.";
inline constexpr char kRastate[] = "%s is a RetroArch savestate without the core's state: it has no MEM block.";
inline constexpr char kBstRle[] =
    "%s is a damaged bsnes state file: its run-length coded state doesn't decode to the length it states.";
inline constexpr char kBstVersion[] =
    "%s is a savestate of the bsnes family of version \"%s\", whose layout is not read: those of bsnes-mercury, "
    "higan v094, bsnes v115 and later (115, 115.1) and bsnes-hd (114.2) are.";
inline constexpr char kBstProfile[] =
    "%s is a bsnes-mercury or higan savestate of the profile \"%s\", where Accuracy, Balanced and Performance are "
    "read.";
inline constexpr char kBstSize[] = "%s is a damaged bsnes savestate: it is not as long as its header says.";
inline constexpr char kBstCgram[] =
    "%s is a damaged savestate of the bsnes family: its colour memory is not where its layout puts it (at no size "
    "of save RAM do its CPU's and PPU's clock rates agree).";
inline constexpr char kBsnesPlus[] = "%s is a bsnes-plus savestate of version %lld, where version 15 is read.";
// A state (its name) cut short: the bytes it has, its kind and the bytes that
// kind needs at least, where that is known.
inline constexpr char kStateCutShort[] = "%s is cut short: it has %lld bytes, where a %s savestate needs %lld or more.";
inline constexpr char kStateCutShortUnknown[] =
    "%s is cut short: it has %lld bytes, fewer than a %s savestate needs.";
inline constexpr char kBsa[] = "%s holds all the states of higan's state manager (states.bsa): give one quick state "
                               "instead (state-1.bsa to state-5.bsa).";
inline constexpr char kZsnes[] = "%s is a ZSNES savestate that doesn't validate in the layout of ZSNES 1.51 and "
                                 "older, the one that is read: %s.";
// A palette file (its name first) that cannot be read.
inline constexpr char kNotGimp[] = "%s is no GIMP palette: it doesn't start with the line \"GIMP Palette\".";
inline constexpr char kNoColour[] = "%s, line %zu: \"%s\" is no colour: a colour line holds three numbers from 0 "
                                    "to 255.";
inline constexpr char kNoCount[] = "%s, line %zu: \"%s\" is no number of colours.";
inline constexpr char kFewerLines[] = "%s ends after %lld of its %lld colours.";
inline constexpr char kNotPal[] = "%s is no JASC-PAL or RIFF palette: it starts neither with the lines \"JASC-PAL\" "
                                  "and \"0100\" nor with \"RIFF\".";
inline constexpr char kNotRiffPalette[] = "%s is no RIFF palette: its form is not \"PAL \".";
inline constexpr char kNoDataChunk[] = "%s holds no palette: it has no \"data\" chunk.";
inline constexpr char kRiffVersion[] = "%s has the version %lld, where RIFF palettes have 768 (0x0300).";
inline constexpr char kRiffCutShort[] = "%s is cut short: its %zu colours take %lld bytes, and it has %lld.";
inline constexpr char kActSize[] = "%s is no Adobe Color Table: it has %lld bytes, where a table has 768 or 772.";
inline constexpr char kActCount[] = "%s counts %lld colours, where a table holds 1 to 256.";
inline constexpr char kRawSize[] =
    "%s is no JASC-PAL or RIFF palette, and no raw one either: it has %lld bytes, where raw RGB triplets take 48, "
    "192 or 768 and raw SNES colour words an even number up to 512 (a .bin is read as colour words whatever its "
    "size).";
inline constexpr char kMw3Size[] = "%s is no Lunar Magic palette: it has %lld bytes, where a .mw3 has 514.";
// -- end of messages --

// The note that fills palette.tpl after its colours, the web address at both
// %s: ISO-8859-1 text with no control characters.
inline constexpr char kTplNote[] =
    "This palette was extracted automatically by Tintpicker, the palette extractor of the Quillmere palette "
    "tools for SNES roms. Edit it with your tile editor and put it back into the rom with Tintsetter. The "
    "program is free software and may be passed on freely, as long as it stays unchanged. Updates and the "
    "latest version can be found at %s. - Diese Palette wurde von Tintpicker, dem Paletten-Extraktor der "
    "Quillmere-Palettenwerkzeuge f\xFC"
    "r SNES-Roms, automatisch ausgelesen. Bearbeite sie mit deinem Tile-Editor und schreibe sie mit "
    "Tintsetter zur\xFC"
    "ck in das Rom. Das Programm ist freie Software und darf frei weitergegeben werden, solange es "
    "unver\xE4"
    "ndert bleibt. Aktualisierungen und die neueste Version gibt es unter %s.";

// The ending of a count's noun: "s" but for one.
constexpr const char* plural(std::size_t count) { return count == 1 ? "" : "s"; }

// A printf format filled in, as a string.
#if defined(__MINGW32__)
// MinGW's C++ library formats with its own C99 printf, not with Windows'.
__attribute__((format(gnu_printf, 1, 2)))
#elif defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
std::string
textf(const char* format, ...);
