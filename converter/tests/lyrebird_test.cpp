// lyrebird run end to end in a scratch directory: every format it reads into
// palette.tpl, every format it writes out of it, and its errors. The files
// are made here from the formats' descriptions, apart from lyrebird's code.
#include "expected.h"
#include "runtool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Builders turn colours into the bytes of one palette format. The tests write those bytes into the
// scratch directory, run lyrebird as a separate process and check its exit status, its printed
// text or the files it leaves. Three tables of cases drive the parameterised tests for reading,
// writing and errors, and single tests cover the other tools, full disks and savestates. Constants
// here are initialised in the order in which they stand: kInSaved and kErrorCases read kColours
// and the message parts while the program starts, so those must stay above them.
const std::string kBanner = banner("Tintswap", 62);

// 64 colours, four rows of 16, each channel a multiple of 8 so that colour
// words hold them exactly.
std::vector<Rgb> fourrows()
{
    std::vector<Rgb> colours;
    for (std::uint32_t row = 0; row < 4; ++row) {
        // Rows get the arguments 100 to 103. The tests that pick a row can notice a wrong one only
        // as long as these palettes differ from one another.
        const Palette palette = randompalette(100 + row);
        colours.insert(colours.end(), palette.begin(), palette.end());
    }
    return colours;
}

// Where a builder makes a file longer than these 64 colours, zeros follow row 3, so the tests that
// compare with this list stay within rows 0 to 3.
const std::vector<Rgb> kColours = fourrows();

// There is no range check: the caller must see to it that colours holds at least 16 * row + 16
// entries. With kColours the last row is 3, which copies entries 48 to 63.
Palette rowof(const std::vector<Rgb>& colours, std::size_t row)
{
    Palette palette{};
    std::copy_n(colours.begin() + static_cast<std::ptrdiff_t>(16 * row), 16, palette.begin());
    return palette;
}

Bytes bytesof(const std::string& text) { return Bytes(text.begin(), text.end()); }

// to_string writes the channels as decimal numbers, where appending the bytes themselves would add
// characters: {10, 13, 255} gives "10 13 255". There is no line end, so that callers can add a
// name, an alpha number or their own ending.
std::string channels(const Rgb& c)
{
    return std::to_string(c.red) + " " + std::to_string(c.green) + " " + std::to_string(c.blue);
}

// The caller chooses the line ending, so one builder makes both the Unix and the Windows variant.
// The header has a comment and an empty line, which a reader has to skip without taking them for
// colours.
Bytes gimp(const std::vector<Rgb>& colours, const std::string& end)
{
    std::string t = "GIMP Palette" + end + "Name: test" + end + "Columns: 8" + end + "# made by the test" + end + end;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        // Even entries carry a tab and a name and odd ones stop after the third number, so both
        // kinds of line have to be read. The two leading spaces test that a number may be
        // indented.
        t += "  " + channels(colours[i]) + (i % 2 == 0 ? "\tcolour " + std::to_string(i) : "") + end;
    }
    return bytesof(t);
}

Bytes jasc(const std::vector<Rgb>& colours)
{
    // The third line holds the number of colours in decimal. The same bytes are also what lyrebird
    // must write for OUT.PAL, so a change here, be it to the line ends, changes the demand on the
    // writer too.
    std::string t = "JASC-PAL\r\n0100\r\n" + std::to_string(colours.size()) + "\r\n";
    for (const Rgb& c : colours) {
        t += channels(c) + "\r\n";
    }
    return bytesof(t);
}

// Stores the low two bytes, low byte first, so 0x0300 becomes 00 03. Higher bits are lost, so
// values must stay below 65536.
void put16(Bytes& bytes, std::size_t value) { appendlittle(bytes, static_cast<std::uint32_t>(value), 2); }

void put32(Bytes& bytes, std::size_t value) { appendlittle(bytes, static_cast<std::uint32_t>(value), 4); }

// A RIFF palette with a chunk of another kind before the palette's.
Bytes riff(const std::vector<Rgb>& colours)
{
    Bytes chunks = {'i', 'n', 'f', 'o'};
    // The size counts the three bytes of content and not the zero after them: RIFF pads chunks to
    // an even length. A reader that stepped on by 3 instead of 4 would miss the "data" chunk by
    // one byte.
    put32(chunks, 3);
    chunks.insert(chunks.end(), {'a', 'b', 'c', 0});
    chunks.insert(chunks.end(), {'d', 'a', 't', 'a'});
    // Version and count take two bytes each and a colour takes four, so 64 colours give 4 + 256 =
    // 260.
    put32(chunks, 4 + 4 * colours.size());
    put16(chunks, 0x0300);
    put16(chunks, colours.size());
    for (const Rgb& c : colours) {
        // The fourth byte of an entry is its flags, not a channel, and a reader has to step over
        // it.
        chunks.insert(chunks.end(), {c.red, c.green, c.blue, 0});
    }
    Bytes bytes = {'R', 'I', 'F', 'F'};
    // The size counts what follows it: four bytes of form type and the chunks. For 64 colours the
    // chunks take 12 + 268 = 280 bytes, the size is 284 and the whole file 292, the number that
    // the RiffCut message names.
    put32(bytes, 4 + chunks.size());
    bytes.insert(bytes.end(), {'P', 'A', 'L', ' '});
    bytes.insert(bytes.end(), chunks.begin(), chunks.end());
    return bytes;
}

// 256 triplets, and with `counted` the count and a transparent index.
Bytes act(const std::vector<Rgb>& colours, bool counted)
{
    // Also the expected result for out.act, so lyrebird has to fill the table with zeros and
    // append the four bytes at the end just as this does.
    Bytes bytes;
    for (const Rgb& c : colours) {
        bytes.insert(bytes.end(), {c.red, c.green, c.blue});
    }
    // 64 colours fill 192 bytes and zeros the rest. Without the count nothing tells padding from
    // colours, so the plain table is read as 256 colours and the counted one as 64.
    bytes.resize(768, 0x00);
    if (counted) {
        // The count has its high byte first, unlike the numbers of the RIFF builder: 64 is stored
        // as 00 40. This makes the file 772 bytes long instead of 768.
        bytes.insert(bytes.end(), {static_cast<std::uint8_t>(colours.size() >> 8),
                                   static_cast<std::uint8_t>(colours.size()), 0xFF, 0xFF});
    }
    return bytes;
}

// Colour words, bit 15 set in every third.
Bytes words(const std::vector<Rgb>& colours, std::size_t size)
{
    Bytes bytes;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        // A colour uses 15 bits of its word. The expected palettes are made without the top bit,
        // so a reader that let it leak into a channel would fail at entries 0, 3, 6 and so on.
        const std::uint16_t word = snesword(colours[i]) | (i % 3 == 0 ? 0x8000 : 0);
        put16(bytes, word);
    }
    // The size can cut as well as pad: 32 keeps the first 16 colours, 40 keeps 20, and 512 adds
    // 192 black ones after the 64.
    bytes.resize(size, 0x00);
    return bytes;
}

Bytes tplwords(const std::vector<Rgb>& colours)
{
    // The fourth byte tells the two kinds of TPL apart: 2 announces colour words, 0 RGB triplets.
    Bytes bytes = {'T', 'P', 'L', 2};
    const Bytes body = words(colours, 2 * colours.size());
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

// Fixture of all tests here. It adds to ToolTest the call of lyrebird and the check of a finished
// .tpl, which the parameterised suites inherit as well.
class Lyrebird : public ToolTest {
protected:
    // The arguments are FROM, TO and, if given, the row. Tests pass plain file names, the same
    // ones that they give to write and read.
    RunResult lyrebird(const std::vector<std::string>& arguments, const RunOptions& options = {}) const
    {
        return run(LYREBIRD_PATH, arguments, options);
    }
    // palette.tpl must be as magpie writes it for these colours.
    void expecttpl(const std::string& name, const Palette& palette) const
    {
        const Bytes tpl = read(name);
        // The size is asserted first because the lines below step up to 106 bytes into the file. A
        // failed assertion leaves only this helper, and the calling test goes on.
        ASSERT_EQ(tpl.size(), 772u) << name;
        // 52 is the four-byte header and 16 colours of three bytes. The text after it has 54
        // characters, bytes 52 to 105. The remaining 666 bytes aren't looked at here;
        // WritesTheTplThatMagpieWrites compares whole files.
        const Bytes expected = tplbytes({palette.begin(), palette.end()}, 52);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), tpl.begin())) << name;
        EXPECT_EQ(std::string(tpl.begin() + 52, tpl.begin() + 106),
                  "This palette was extracted automatically by Tintpicker");
    }
};

// The table of a palette's colours, as lyrebird and magpie show it.
std::string colourtable(const Palette& palette)
{
    std::string table;
    for (std::size_t i = 0; i < 16; ++i) {
        char line[48];
        // The table counts from 01 to 16 while the code counts from 0, so palette[0] is shown as
        // "RGB #01". A line has at most 22 characters, which leaves room in the buffer.
        std::snprintf(line, sizeof line, "RGB #%02zu:  %d|%d|%d\n", i + 1, palette[i].red, palette[i].green,
                      palette[i].blue);
        table += line;
    }
    return table;
}

// What a run shows before it saves `to`: `from` read, its row 0 taken.
std::string readandtaken(const std::string& from, const std::string& kind, int colours, const Palette& palette,
                         const std::string& to, const std::string& format)
{
    // The text stops after the "Saving" line, so a successful run can be expected with kDone
    // behind it and a failed save with its error message. The row is fixed, so this fits only runs
    // without a row argument or with row 0.
    return "Reading " + from + "...\n" + from + ": " + kind + ", " + std::to_string(colours) +
           " colours\nRow 0: colours 0 to 15\n" + colourtable(palette) + "\nSaving color-data to " + to + " (" +
           format + ")\n";
}

// A GIMP palette as Aseprite writes one with alpha: "Channels: RGBA", no
// Name or Columns, four numbers a line.
Bytes asepritegimp(const std::vector<Rgb>& colours)
{
    std::string t = "GIMP Palette\nChannels: RGBA\n#\n";
    for (std::size_t i = 0; i < colours.size(); ++i) {
        char line[40];
        // The first colour has alpha 0 and the others 255. All must come out with their channels
        // unchanged, so the fourth number may neither blank a colour nor be taken for the next
        // one's red.
        std::snprintf(line, sizeof line, "%3d %3d %3d %3d\tUntitled\n", colours[i].red, colours[i].green,
                      colours[i].blue, i == 0 ? 0 : 255);
        t += line;
    }
    return bytesof(t);
}

// JASC-PAL with an alpha number on every line, as Aseprite writes it.
Bytes jascalpha(const std::vector<Rgb>& colours)
{
    // The lines end in a bare line feed, where jasc uses a carriage return as well, so the two
    // cases cover both endings.
    std::string t = "JASC-PAL\n0100\n" + std::to_string(colours.size()) + "\n";
    for (const Rgb& c : colours) {
        // Four numbers are accepted on a line; the JascLine case shows that five are not.
        t += channels(c) + " 128\n";
    }
    return bytesof(t);
}

// RGB triplets with no header, `size` bytes in all.
Bytes rawrgb(const std::vector<Rgb>& colours, std::size_t size)
{
    Bytes bytes;
    for (const Rgb& c : colours) {
        bytes.insert(bytes.end(), {c.red, c.green, c.blue});
    }
    // With no header, the length alone identifies such a file. 192 bytes are exactly the 64
    // colours; 768 bytes add 192 black ones and are reported as 256 colours.
    bytes.resize(size, 0x00);
    return bytes;
}

// The cases are filled in by position, so the order of these fields matters.
struct ReadCase {
    // The name of FROM. Its extension selects the reader, and several cases mix upper and lower
    // case to show that case doesn't count.
    const char* name;
    // A function, so that the bytes are made when the test runs and not while the table is built.
    std::function<Bytes()> file;
    // The number that lyrebird reports, padding included: cgram.bin counts 256 though only 64 come
    // from kColours.
    int colours;
    const char* kind;
};

const ReadCase kReadCases[] = {
    {"rgb.tpl", [] { return tplbytes(kColours, 4 + 3 * 64); }, 64, "TileLayerPro-Palettefile of RGB triplets"},
    {"words.TPL", [] { return tplwords(kColours); }, 64, "TileLayerPro-Palettefile of SNES colour words"},
    {"gimp.gpl", [] { return gimp(kColours, "\n"); }, 64, "GIMP palette"},
    {"windows.GPL", [] { return gimp(kColours, "\r\n"); }, 64, "GIMP palette"},
    {"jasc.pal", [] { return jasc(kColours); }, 64, "JASC-PAL palette"},
    {"riff.Pal", [] { return riff(kColours); }, 64, "RIFF palette"},
    {"table.act", [] { return act(kColours, false); }, 256, "Adobe Color Table"},
    {"counted.ACT", [] { return act(kColours, true); }, 64, "Adobe Color Table"},
    {"cgram.bin", [] { return words(kColours, 512); }, 256, "SNES colour words"},
    {"aseprite.gpl", [] { return asepritegimp(kColours); }, 64, "GIMP palette"},
    {"alpha.pal", [] { return jascalpha(kColours); }, 64, "JASC-PAL palette"},
    {"lunarmagic.pal", [] { return rawrgb(kColours, 768); }, 256, "raw RGB triplets (by its size)"},
    {"rows.pal", [] { return rawrgb(kColours, 192); }, 64, "raw RGB triplets (by its size)"},
    {"words.pal", [] { return words(kColours, 256); }, 128, "raw SNES colour words (by its size)"},
    {"cgram.dmp", [] { return words(kColours, 512); }, 256, "SNES colour words"},
    {"level.mw3",
     [] {
         Bytes bytes = words(kColours, 512);
         // These two bytes bring the file to the 514 that a .mw3 must have. The expected count
         // stays 256, as this colour belongs to no row.
         bytes.insert(bytes.end(), {0xFF, 0x7F}); // the back-area colour
         return bytes;
     },
     256, "Lunar Magic palette"},
};

// GoogleTest finds this overload through the namespace of ReadCase, so it has to stay in the same
// one. Without it a case would be printed as the raw bytes of the struct.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class Reads : public Lyrebird, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(Reads, EveryFormatIntoPaletteTpl)
{
    const ReadCase& c = GetParam();
    write(c.name, c.file());
    // Without a third argument row 0 is taken. The whole output is compared, so a change of any
    // word that lyrebird prints has to be made in readandtaken too.
    RunResult result = lyrebird({c.name, "palette.tpl"});
    const Palette first = rowof(kColours, 0);
    EXPECT_EQ(result.output,
              kBanner + readandtaken(c.name, c.kind, c.colours, first, "palette.tpl", "TileLayerPro-Palettefile") +
                  kDone);
    EXPECT_EQ(result.status, 0);
    expecttpl("palette.tpl", first);

    // Row 3 is the last one that the 64-colour files hold: colours 48 to 63. The second pass also
    // replaces the row.tpl of the first.
    for (const std::size_t row : {1, 3}) {
        result = lyrebird({c.name, "row.tpl", std::to_string(row)});
        EXPECT_EQ(result.status, 0) << result.output;
        EXPECT_NE(result.output.find("Row " + std::to_string(row) + ": colours " + std::to_string(16 * row) + " to " +
                                     std::to_string(16 * row + 15) + "\n"),
                  std::string::npos);
        expecttpl("row.tpl", rowof(kColours, row));
    }
    // The exact set of files also shows that no temporary file stays behind.
    EXPECT_EQ(files(), (std::set<std::string>{c.name, "palette.tpl", "row.tpl"}));
}

INSTANTIATE_TEST_SUITE_P(Formats, Reads, ::testing::ValuesIn(kReadCases), [](const auto& info) {
    std::string name = info.param.name;
    // GoogleTest allows only letters, digits and underscores in these names, so "rgb.tpl" becomes
    // "rgb_tpl". The results must stay distinct, or the suite can't be registered.
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
});

struct WriteCase {
    const char* name;
    // Makes the complete file that lyrebird has to write for the palette, to be compared byte for
    // byte.
    std::function<Bytes(const Palette&)> expected;
};

const WriteCase kWriteCases[] = {
    {"out.gpl",
     [](const Palette& p) {
         // This can't reuse gimp, whose header and lines differ. The name is that of the file
         // without its extension, and here the colours are numbered from 0, unlike in the printed
         // table.
         std::string t = "GIMP Palette\nName: out\nColumns: 16\n#\n";
         for (std::size_t i = 0; i < 16; ++i) {
             char line[48];
             std::snprintf(line, sizeof line, "%3d %3d %3d\tColour %zu\n", p[i].red, p[i].green, p[i].blue, i);
             t += line;
         }
         return bytesof(t);
     }},
    {"OUT.PAL",
     [](const Palette& p) {
         return jasc({p.begin(), p.end()});
     }},
    {"out.act",
     [](const Palette& p) {
         // Sixteen colours give a table of 772 bytes that counts 16 (00 10). The count lets the
         // way back tell the colours from the padding.
         return act({p.begin(), p.end()}, true);
     }},
    {"out.bin", [](const Palette& p) { return snesbytes(p); }},
};

void PrintTo(const WriteCase& c, std::ostream* out) { *out << c.name; }

class Writes : public Lyrebird, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(Writes, EveryFormatOutOfPaletteTplAndBack)
{
    const WriteCase& c = GetParam();
    // What was row 2 of kColours is row 0 of palette.tpl, which holds just these 16 colours.
    const Palette palette = rowof(kColours, 2);
    write("palette.tpl", tplbytes({palette.begin(), palette.end()}));
    // An existing TO must be replaced as a whole; bytes left over from it would show in the
    // comparison below.
    write(c.name, bytesof("an older file"));
    const RunResult result = lyrebird({"palette.tpl", c.name});
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(read(c.name), c.expected(palette));
    // Checked before the way back, which adds back.tpl to the directory.
    EXPECT_EQ(files(), (std::set<std::string>{"palette.tpl", c.name}));
    // The way back is exact even through colour words, because the channels are multiples of 8. If
    // this run fails there is no back.tpl to check, so the test stops here.
    ASSERT_EQ(lyrebird({c.name, "back.tpl"}).status, 0);
    expecttpl("back.tpl", palette);
}

INSTANTIATE_TEST_SUITE_P(Formats, Writes, ::testing::ValuesIn(kWriteCases), [](const auto& info) {
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
});

TEST_F(Lyrebird, WritesThePaletteBmpThatKestrelSearchesFor)
{
    const Palette palette = rowof(kColours, 2);
    write("palette.tpl", tplbytes({palette.begin(), palette.end()}));
    ASSERT_EQ(lyrebird({"palette.tpl", "out.Bmp"}).status, 0);
    EXPECT_EQ(read("out.Bmp"), palettebitmap(palette, 2));
    // kestrel is given only the ROM and searches for the colours of palette.bmp, so the bitmap
    // needs that name. The odd spelling "out.Bmp" before it tests the extension in mixed case.
    std::filesystem::rename(std::filesystem::u8path(path("out.Bmp")), std::filesystem::u8path(path("palette.bmp")));
    Bytes rom(300, 0x21);
    const Bytes stored = snesbytes(palette);
    // Offset 101 is 65 in hexadecimal, the "x65" expected in the log. It is odd, so the search
    // can't rely on words at even addresses.
    std::copy(stored.begin(), stored.end(), rom.begin() + 101);
    write("rom.bin", rom);
    EXPECT_EQ(run(KESTREL_PATH, {"rom.bin"}).status, 0);
    const std::string log = text("pallog.log");
    // rfind takes the last first entry of the log. If there is none, substr throws for the
    // position npos and the test fails.
    EXPECT_EQ(log.substr(log.rfind("\n1.")), "\n1.\tx65\n");
}

TEST_F(Lyrebird, WritesTheTplThatMagpieWrites)
{
    Bytes rom(100, 0x00);
    // Only the first 16 colours, with the top bit set in every third word. Both tools get these
    // same bytes, one inside a ROM at offset 10 and one as a file.
    const Bytes stored = words(kColours, 32);
    std::copy(stored.begin(), stored.end(), rom.begin() + 10);
    write("rom.bin", rom);
    ASSERT_EQ(run(MAGPIE_PATH, {"rom.bin", "10"}).status, 0);
    write("cgram.bin", stored);
    ASSERT_EQ(lyrebird({"cgram.bin", "copy.tpl"}).status, 0);
    // Compares all 772 bytes, and so also the part after the text that expecttpl leaves out.
    EXPECT_EQ(read("copy.tpl"), read("palette.tpl"));
}

TEST_F(Lyrebird, KeepsEightBitChannelsAndWritesTplInBinary)
{
    // Channels that are no multiples of 8, a line feed and a carriage return
    // among them, pass unchanged between the 8-bit formats.
    std::vector<Rgb> colours(16, Rgb{10, 13, 255});
    // Channels below 8 vanish in a colour word. In the 8-bit formats they must survive, and so
    // must 10 and 13: writing in text mode on Windows would put a 13 before each 10 and lengthen
    // the file.
    colours[1] = {1, 2, 3};
    write("odd.gpl", gimp(colours, "\n"));
    ASSERT_EQ(lyrebird({"odd.gpl", "palette.tpl"}).status, 0);
    Palette palette{};
    std::copy(colours.begin(), colours.end(), palette.begin());
    expecttpl("palette.tpl", palette);
    ASSERT_EQ(lyrebird({"palette.tpl", "odd.act"}).status, 0);
    EXPECT_EQ(read("odd.act"), act(colours, true));
    // Into colour words the top five bits count, as weaver takes them.
    ASSERT_EQ(lyrebird({"odd.act", "odd.bin"}).status, 0);
    // Five bits are left of a channel: 10 and 13 both become 1, 255 becomes 31, and 1, 2, 3 become
    // 0.
    EXPECT_EQ(read("odd.bin"), snesbytes(palette));
    // weaver writes at offset 0 over what lyrebird made. If the two tools cut the channels in
    // different ways, the bytes would change.
    ASSERT_EQ(run(WEAVER_PATH, {"odd.bin", "0"}).status, 0);
    EXPECT_EQ(read("odd.bin"), snesbytes(palette));
}

struct ErrorCase {
    // Serves unchanged as the name of the test, so it may hold only letters, digits and
    // underscores.
    const char* name;
    // Needs at least two entries, because the test takes the second one as TO.
    std::vector<std::string> arguments;
    // Runs after in.gpl has been written, and may add files or folders or write in.gpl anew.
    std::function<void(const ToolTest&)> setup;
    std::string before; // what is shown between the banner and the message
    std::string message;
};

const std::string kInSaved =
    readandtaken("in.gpl", "GIMP palette", 64, rowof(kColours, 0), "out.tpl", "TileLayerPro-Palettefile");

// The output is compared in full, so this list has to match lyrebird's message to the letter when
// a format is added.
const std::string kKnown = "It reads .tpl, .gpl, .pal, .act, .bin, .dmp, .mw3 and the savestates .mss, .000-.009, "
                           ".frz, .oops, .state (and RetroArch's other slots), .bst, .bsa, .zst, .zs1-.zs9 and "
                           ".z10-.z99; .bmp is written only.";
const auto kNothing = [](const ToolTest&) {};
// Starts with the quotation mark that closes the quoted line; the cases put the opening mark and
// the line in front.
const std::string kNoColour = "\" is no colour: a colour line holds three numbers from 0 to 255.";

// An empty third text means that lyrebird stops before it reads anything: extensions and the row
// are checked first, which is why palette.png needn't exist. Several cases sit right at a limit:
// TooLarge has one byte more than 1 MiB, Row16 is one past the last row, and Mw3Size lacks only
// the two bytes of the last colour. ToMissingFolder and ToFolder fail as late as the save, so the
// full text of a good read comes before their message.
const ErrorCase kErrorCases[] = {
    {"FromExtension",
     {"palette.png", "out.gpl"},
     kNothing,
     "",
     "ERROR. palette.png: lyrebird knows no palette file of this extension. " + kKnown},
    {"FromBitmap",
     {"palette.bmp", "out.gpl"},
     kNothing,
     "",
     "ERROR. palette.bmp: lyrebird writes .bmp files but doesn't read them. Convert the palette file that the "
     "bitmap was made from: .tpl, .gpl, .pal, .act, .bin, .dmp or .mw3."},
    {"NoExtension",
     {"palette", "out.gpl"},
     kNothing,
     "",
     "ERROR. palette: lyrebird knows no palette file of this extension. " + kKnown},
    {"ToExtension",
     {"in.gpl", "out.xyz"},
     kNothing,
     "",
     "ERROR. out.xyz: lyrebird knows no palette file of this extension. " + kKnown},
    {"Row16", {"in.gpl", "out.tpl", "16"}, kNothing, "", "ERROR. The row must be a number from 0 to 15, not \"16\"."},
    {"RowNegative",
     {"in.gpl", "out.tpl", "-1"},
     kNothing,
     "",
     "ERROR. The row must be a number from 0 to 15, not \"-1\"."},
    {"RowText", {"in.gpl", "out.tpl", "x1"}, kNothing, "", "ERROR. The row must be a number from 0 to 15, not \"x1\"."},
    {"Missing",
     {"missing.gpl", "out.tpl"},
     kNothing,
     "Reading missing.gpl...\n",
     "ERROR. missing.gpl couldn't be found."},
    {"Folder",
     {"folder.pal", "out.tpl"},
     [](const ToolTest& t) { t.makedirectory("folder.pal"); },
     "Reading folder.pal...\n",
     "ERROR. folder.pal is a folder, not a palette file."},
    {"Unreadable",
     {"mem.bin", "out.tpl"},
     [](const ToolTest& t) { t.makeunreadable("mem.bin"); },
     "Reading mem.bin...\n",
     "ERROR. mem.bin couldn't be read."},
    {"TooLarge",
     {"rom.bin", "out.tpl"},
     [](const ToolTest& t) { t.write("rom.bin", Bytes((1 << 20) + 1)); },
     "Reading rom.bin...\n",
     "ERROR. rom.bin is too large for a palette file: it has more than 1 MiB."},
    {"GimpMagic",
     {"x.gpl", "out.tpl"},
     [](const ToolTest& t) { t.write("x.gpl", bytesof("GIMP palette\n0 0 0\n")); },
     "Reading x.gpl...\n",
     "ERROR. x.gpl is no GIMP palette: it doesn't start with the line \"GIMP Palette\"."},
    {"GimpLine",
     {"x.gpl", "out.tpl"},
     [](const ToolTest& t) { t.write("x.gpl", bytesof("GIMP Palette\nName: x\n#\n0 0 0 black\n\n12 300 4 red\n")); },
     "Reading x.gpl...\n",
     "ERROR. x.gpl, line 6: \"12 300 4 red" + kNoColour},
    {"GimpTwoNumbers",
     {"x.gpl", "out.tpl"},
     [](const ToolTest& t) { t.write("x.gpl", bytesof("GIMP Palette\n1 2\n")); },
     "Reading x.gpl...\n",
     "ERROR. x.gpl, line 2: \"1 2" + kNoColour},
    {"PalMagic",
     {"x.pal", "out.tpl"},
     [](const ToolTest& t) { t.write("x.pal", bytesof("JASC-PAL\r\n0200\r\n")); },
     "Reading x.pal...\n",
     "ERROR. x.pal is no JASC-PAL or RIFF palette: it starts neither with the lines \"JASC-PAL\" and \"0100\" nor "
     "with \"RIFF\"."},
    {"JascCount",
     {"x.pal", "out.tpl"},
     [](const ToolTest& t) { t.write("x.pal", bytesof("JASC-PAL\r\n0100\r\nsixteen\r\n")); },
     "Reading x.pal...\n",
     "ERROR. x.pal, line 3: \"sixteen\" is no number of colours."},
    {"RawPalSize",
     {"x.pal", "out.tpl"},
     [](const ToolTest& t) { t.write("x.pal", Bytes(601, 0x10)); },
     "Reading x.pal...\n",
     "ERROR. x.pal is no JASC-PAL or RIFF palette, and no raw one either: it has 601 bytes, where raw RGB triplets "
     "take 48, 192 or 768 and raw SNES colour words an even number up to 512 (a .bin is read as colour words "
     "whatever its size)."},
    {"Mw3Size",
     {"x.mw3", "out.tpl"},
     [](const ToolTest& t) { t.write("x.mw3", Bytes(512, 0x10)); },
     "Reading x.mw3...\n",
     "ERROR. x.mw3 is no Lunar Magic palette: it has 512 bytes, where a .mw3 has 514."},
    {"ToDump",
     {"in.gpl", "out.dmp"},
     [](const ToolTest& t) { t.write("in.gpl", gimp(kColours, "\n")); },
     "",
     "ERROR. out.dmp: lyrebird reads .dmp, .mw3 and savestates but doesn't write them. Write .bin for raw SNES "
     "colour words."},
    {"FromDamagedState",
     {"game.000", "out.gpl"},
     [](const ToolTest& t) { t.write("game.000", bytesof("#!s9xsnp:0011\nNAM:000008:Removed")); },
     "Reading game.000...\n",
     "ERROR. game.000 is a damaged snes9x savestate: its blocks are malformed or don't end with the file."},
    {"FromOtherConsole",
     {"game.mss", "out.gpl"},
     [](const ToolTest& t) {
         Bytes state = bytesof("MSS");
         appendlittle(state, 0x00020101, 4);
         appendlittle(state, 4, 4);
         // The 1 is the type that the message names. Nothing follows this header: the file is
         // refused for its type before any content is needed.
         appendlittle(state, 1, 4);
         t.write("game.mss", state);
     },
     "Reading game.mss...\n",
     "ERROR. game.mss is a Mesen2 savestate of another console (type 1), not of an SNES."},
    {"JascLine",
     {"x.pal", "out.tpl"},
     [](const ToolTest& t) { t.write("x.pal", bytesof("JASC-PAL\r\n0100\r\n2\r\n1 2 3\r\n1 2 3 4 5\r\n")); },
     "Reading x.pal...\n",
     "ERROR. x.pal, line 5: \"1 2 3 4 5" + kNoColour},
    {"JascShort",
     {"x.pal", "out.tpl"},
     [](const ToolTest& t) {
         // Announces 16 colours and gives 10, the two numbers of the message. The line end after
         // the last colour must not count as a further line.
         std::string file = "JASC-PAL\r\n0100\r\n16\r\n";
         for (int i = 0; i < 10; ++i) {
             file += channels(kColours[static_cast<std::size_t>(i)]) + "\r\n";
         }
         t.write("x.pal", bytesof(file));
     },
     "Reading x.pal...\n",
     "ERROR. x.pal ends after 10 of its 16 colours."},
    {"RiffForm",
     {"x.pal", "out.tpl"},
     [](const ToolTest& t) { t.write("x.pal", bytesof("RIFF\x04\0\0\0WAVE")); },
     "Reading x.pal...\n",
     "ERROR. x.pal is no RIFF palette: its form is not \"PAL \"."},
    {"RiffCut",
     {"x.pal", "out.tpl"},
     [](const ToolTest& t) {
         Bytes file = riff(kColours);
         // The byte cut off is the flags of the last colour, so all channels are still there. The
         // file is refused all the same, because its length is checked against the count.
         file.resize(file.size() - 1);
         t.write("x.pal", file);
     },
     "Reading x.pal...\n",
     "ERROR. x.pal is cut short: its 64 colours take 292 bytes, and it has 291."},
    {"ActSize",
     {"x.act", "out.tpl"},
     [](const ToolTest& t) { t.write("x.act", Bytes(500)); },
     "Reading x.act...\n",
     "ERROR. x.act is no Adobe Color Table: it has 500 bytes, where a table has 768 or 772."},
    {"ActCount",
     {"x.act", "out.tpl"},
     [](const ToolTest& t) {
         Bytes file = act(kColours, true);
         // 01 01 is 257, the smallest count above what a table holds. The file keeps its 772
         // bytes, so it passes the check of the size and fails at the count.
         file[768] = 0x01;
         file[769] = 0x01;
         t.write("x.act", file);
     },
     "Reading x.act...\n",
     "ERROR. x.act counts 257 colours, where a table holds 1 to 256."},
    {"TplMagic",
     {"x.tpl", "out.gpl"},
     [](const ToolTest& t) { t.write("x.tpl", bytesof("TLP\0abc")); },
     "Reading x.tpl...\n",
     "ERROR. x.tpl is no TPL palette file: it doesn't start with \"TPL\"."},
    {"TplFormat",
     {"x.tpl", "out.gpl"},
     [](const ToolTest& t) {
         Bytes file = tplbytes(kColours, 772);
         // 1 lies between the two known values, so a reader that asked only for zero or not zero
         // would let it pass.
         file[3] = 1;
         t.write("x.tpl", file);
     },
     "Reading x.tpl...\n",
     "ERROR. x.tpl holds its colours in an unknown format: byte 3 is 1, where TPL files have 0 (RGB triplets) or 2 "
     "(SNES colour words)."},
    {"TooFewForTheRow",
     {"cgram.bin", "out.gpl", "1"},
     [](const ToolTest& t) { t.write("cgram.bin", words(kColours, 40)); },
     "Reading cgram.bin...\ncgram.bin: SNES colour words, 20 colours\n",
     "ERROR. cgram.bin holds 20 colours: row 1 needs colours 16 to 31."},
    {"EmptyGimpPalette",
     {"x.gpl", "out.tpl"},
     [](const ToolTest& t) { t.write("x.gpl", bytesof("GIMP Palette\nName: empty\nColumns: 0\n#\n")); },
     "Reading x.gpl...\nx.gpl: GIMP palette, 0 colours\n",
     "ERROR. x.gpl holds 0 colours: row 0 needs colours 0 to 15."},
    {"ToMissingFolder",
     {"in.gpl", "nofolder/out.tpl"},
     kNothing,
     readandtaken("in.gpl", "GIMP palette", 64, rowof(kColours, 0), "nofolder/out.tpl", "TileLayerPro-Palettefile"),
     "ERROR. nofolder/out.tpl couldn't be written."},
    {"ToFolder",
     {"in.gpl", "out.tpl"},
     [](const ToolTest& t) { t.makedirectory("out.tpl"); },
     kInSaved,
     "ERROR. out.tpl couldn't be written."},
};

void PrintTo(const ErrorCase& c, std::ostream* out) { *out << c.name; }

class Errors : public Lyrebird, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(Errors, SayWhatIsWrongAndLeaveTheOutputAlone)
{
    const ErrorCase& c = GetParam();
    write("in.gpl", gimp(kColours, "\n"));
    // Comes after in.gpl, which ToDump overwrites, and before the look at TO, since ToFolder makes
    // a folder of that name.
    c.setup(*this);
    // An existing TO keeps its bytes.
    const std::string& to = c.arguments[1];
    // Left out where TO is already there, as the folder in ToFolder is, and where it lies in a
    // folder that doesn't exist, as in ToMissingFolder.
    const bool older = !exists(to) && to.find('/') == std::string::npos;
    if (older) {
        write(to, bytesof("an older file"));
    }
    // Taken when all the files of the case are in place, so that any difference afterwards comes
    // from lyrebird.
    const std::set<std::string> before = files();
    const RunResult result = lyrebird(c.arguments);
    EXPECT_EQ(result.output, kBanner + c.before + c.message + kTerminate + kPauseText);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(files(), before) << "no file made, none left behind";
    if (older) {
        EXPECT_EQ(read(to), bytesof("an older file"));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Errors, ::testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

#if !defined(_WIN32)
TEST_F(Lyrebird, AFullDiskLeavesTheOldFile)
{
    write("in.gpl", gimp(kColours, "\n"));
    write("out.act", bytesof("an older file"));
    RunOptions options;
    // The table that lyrebird would write has 772 bytes, so a limit of 500 stops it partway. This
    // stands in for a full disk without filling one.
    options.filesizelimit = 500;
    const RunResult result = lyrebird({"in.gpl", "out.act"}, options);
    EXPECT_NE(result.output.find("ERROR. out.act couldn't be written." + kTerminate + kPauseText), std::string::npos);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(read("out.act"), bytesof("an older file"));
    // The half-written file must be gone as well, not just the old one kept.
    EXPECT_EQ(files(), (std::set<std::string>{"in.gpl", "out.act"}));
}

TEST_F(Lyrebird, AReadOnlyFolderLeavesTheOldFile)
{
    write("in.gpl", gimp(kColours, "\n"));
    makedirectory("ro");
    write("ro/out.gpl", bytesof("an older file"));
    // The folder can still be listed and entered, but no entry can be made or replaced in it. The
    // old file itself stays writable, so a lyrebird that wrote straight into it would succeed and
    // fail this test.
    std::filesystem::permissions(path("ro"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // The outcome rests on the permission bits being enforced, which the system doesn't do for
    // root.
    const RunResult result = lyrebird({"in.gpl", "ro/out.gpl"}, permissionsholding());
    // Given back before the checks, because a folder without write permission can't be emptied
    // when the scratch directory is cleared away.
    std::filesystem::permissions(path("ro"), std::filesystem::perms::owner_all);
    EXPECT_NE(result.output.find("ERROR. ro/out.gpl couldn't be written." + kTerminate + kPauseText), std::string::npos)
        << result.output;
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(read("ro/out.gpl"), bytesof("an older file"));
}
#endif

// A savestate of the snes9x core as RetroArch keeps it uncompressed: row 3
// of its colour memory into a GIMP palette.
TEST_F(Lyrebird, ReadsTheColourMemoryOfASavestate)
{
    // The filler is not zero, so colours read from a wrong place come out as wrong values and not
    // as black. The length must agree with the 002652 in the block's header below.
    std::string ppu(2652, '\x55');
    Bytes words;
    for (std::size_t i = 0; i < 256; ++i) {
        // The 64 colours repeat four times to fill 256 entries, so row 3 holds entries 48 to 63 of
        // kColours.
        const std::uint16_t word = snesword(kColours[i % 64]);
        // The colours start at byte 64 of the block and take 512 bytes. The high byte comes first
        // here, the other way round than in a .bin.
        ppu[64 + 2 * i] = static_cast<char>(word >> 8);
        ppu[65 + 2 * i] = static_cast<char>(word);
    }
    // The name block announces eight bytes: the seven letters of "Removed" and a zero. The zero is
    // appended as a character, because a string literal would end at it.
    std::string state = std::string("#!s9xsnp:0012\n") + "NAM:000008:Removed" + '\0' + "PPU:002652:" + ppu;
    write("game.state", bytesof(state));
    const RunResult result = lyrebird({"game.state", "row3.gpl", "3"});
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("game.state: RetroArch savestate of the snes9x core (version 12), 256 colours\n"),
              std::string::npos)
        << result.output;
    // expecttpl reads only .tpl files, so the GIMP palette is converted once more before the
    // check.
    ASSERT_EQ(lyrebird({"row3.gpl", "row3.tpl"}).status, 0);
    expecttpl("row3.tpl", rowof(kColours, 3));
}

#if !defined(_WIN32)
// Linux only: some 60 runs of lyrebird, which under wine take long and now
// and then fail to start; the readers are the same code in both builds.

TEST_F(Lyrebird, TakesRowsOutOfTheSavestatesOfEmulators)
{
    const std::filesystem::path folder = otherprogramsfiles("states");
    // These files are optional: where the folder is missing, the test is reported as skipped and
    // not as failed.
    if (!std::filesystem::is_directory(folder)) {
        GTEST_SKIP() << "no savestates of other programs at " << folder.u8string();
    }
    const struct {
        const char* file;
        const char* kind;
        const char* cgram;
    } states[] = {
        {"mesen2-kirby-superstar-2.mss", "Mesen2 savestate (file format 4)", "mesen2-kirby-superstar-2.cgram-le.bin"},
        {"snes9x-aat-smwtitledemo.000", "snes9x savestate (version 11)", "snes9x-aat-smwtitledemo.cgram-le.bin"},
        {"gymretro-smw-start.state", "RetroArch savestate of the snes9x core (version 9)",
         "gymretro-smw-start.cgram-le.bin"},
    };
    for (const auto& state : states) {
        write(state.file, readfile((folder / state.file).u8string()));
        const Bytes cgram = readfile((folder / "expected" / state.cgram).u8string());
        // The first row, one in the middle and the last of the 16.
        for (const std::size_t row : {0, 3, 15}) {
            const RunResult result = lyrebird({state.file, "row.bin", std::to_string(row)});
            EXPECT_EQ(result.status, 0) << result.output;
            EXPECT_NE(result.output.find(std::string(state.file) + ": " + state.kind + ", 256 colours\n"),
                      std::string::npos)
                << result.output;
            // A row is 16 words of two bytes, so row 15 compares bytes 480 to 511. The expected
            // file must hold at least 512 bytes, since its length isn't checked here.
            EXPECT_EQ(read("row.bin"), Bytes(cgram.begin() + 32 * row, cgram.begin() + 32 * row + 32))
                << state.file << " row " << row;
        }
    }
}

// The palette files that other programs wrote: each converts, but those that
// their README calls malformed or short of colours, which are refused with
// their message of the guide.
TEST_F(Lyrebird, ConvertsThePaletteFilesOfOtherPrograms)
{
    const std::filesystem::path folder = otherprogramsfiles("palettes");
    if (!std::filesystem::is_directory(folder)) {
        GTEST_SKIP() << "no palette files of other programs at " << folder.u8string();
    }
    // Maps a file to the part of its message after the name. The entries about extensions stop
    // before the list of known formats, which works because the test only searches for the text.
    const std::map<std::string, std::string> refused = {
        {"1j01-Black_White.act", " holds 2 colours: row 0 needs colours 0 to 15."},
        {"1j01-VisiBone.act", " is no Adobe Color Table: it has 1008 bytes, where a table has 768 or 772."},
        {"aseprite-gameboy.gpl", " holds 4 colours: row 0 needs colours 0 to 15."},
        {"aseprite-tags.gpl", " holds 8 colours: row 0 needs colours 0 to 15."},
        {"gbjam-palette.act", " holds 4 colours: row 0 needs colours 0 to 15."},
        {"openhv-shadows.pal", " ends after 255 of its 256 colours."},
        {"pokeruby-83F809C.pal", " holds 8 colours: row 0 needs colours 0 to 15."},
        {"space_invaders_8086-testpal.act", " holds 3 colours: row 0 needs colours 0 to 15."},
        {"lunarmagic-aat-nipper.palmask", ": lyrebird knows no palette file of this extension."},
        {"superfamiconv-input.png", ": lyrebird knows no palette file of this extension."},
    };
    // The kinds of the files that lyrebird once refused.
    const std::map<std::string, std::string> kinds = {
        {"aseprite-msx1.gpl", "GIMP palette, 16 colours"},
        {"openhv-alpha-gradients.pal", "JASC-PAL palette, 256 colours"},
        {"SPEZ-BG.pal", "raw SNES colour words (by its size), 128 colours"},
        {"snes-kaboom-palette.pal", "raw SNES colour words (by its size), 256 colours"},
        {"smw-piranha-pack-lunarmagic.pal", "raw RGB triplets (by its size), 256 colours"},
        {"mesen-Cave.SnesCgRam.dmp", "SNES colour words, 256 colours"},
        {"lunarmagic-aat-level_006.mw3", "Lunar Magic palette, 256 colours"},
    };
    std::size_t converted = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().u8string();
        if (name == "README.md") {
            continue;
        }
        // Copied under its own name, because the extension and, for raw files, the size decide how
        // it is read.
        write(name, readfile(entry.path().u8string()));
        const RunResult result = lyrebird({name, "out.gpl"});
        const auto refusal = refused.find(name);
        // A refused file must fail with its own message and isn't counted. One that stands in
        // neither table still has to convert, so a new file in the folder is tested without an
        // entry here.
        if (refusal != refused.end()) {
            EXPECT_EQ(result.status, 1) << name;
            EXPECT_NE(result.output.find("ERROR. " + name + refusal->second), std::string::npos) << result.output;
            continue;
        }
        EXPECT_EQ(result.status, 0) << result.output;
        const auto kind = kinds.find(name);
        if (kind != kinds.end()) {
            EXPECT_NE(result.output.find(name + ": " + kind->second + "\n"), std::string::npos) << result.output;
        }
        ++converted;
    }
    // Keeps the test from passing when the folder is empty or almost so and the loop has converted
    // next to nothing.
    EXPECT_GE(converted, kinds.size());
}

#endif

} // namespace
