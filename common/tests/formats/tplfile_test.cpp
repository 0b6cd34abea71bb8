/*
 * Checks the palette file that tplcontents builds in memory, and how savefile puts bytes on disk.
 * The layout is followed from the four-byte mark through the colour triples to the text behind
 * them, which must be the opening stretch of tplnote. Because of that cut, the note has its own
 * test for length and characters.
 */
#include "console/platform.h"
#include "formats/tplfile.h"
#include "runtool.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(TplFile, LayoutOfTheFile)
{
    Palette palette{};
    for (std::size_t i = 0; i < kColours; ++i) {
        // Within an entry the channels differ, save red and blue of entry 0, so swapped channels
        // show: entry 1 is 8, 240, 16.
        palette[i] = {static_cast<std::uint8_t>(8 * i), static_cast<std::uint8_t>(248 - 8 * i),
                      static_cast<std::uint8_t>(16 * i)};
    }
    const std::string bytes = tplcontents(palette);
    ASSERT_EQ(bytes.size(), 772u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("TPL\0", 4));
    for (std::size_t i = 0; i < kColours; ++i) {
        EXPECT_EQ(static_cast<std::uint8_t>(bytes[4 + 3 * i]), palette[i].red);
        EXPECT_EQ(static_cast<std::uint8_t>(bytes[5 + 3 * i]), palette[i].green);
        EXPECT_EQ(static_cast<std::uint8_t>(bytes[6 + 3 * i]), palette[i].blue);
        EXPECT_EQ(tplcolour(TplFormat::rgb, reinterpret_cast<const std::uint8_t*>(bytes.data()) + 4 + 3 * i),
                  palette[i]);
    }
    // The text begins at 4 + 3 * 16 = 52 and takes the other 720 of the 772 bytes.
    const std::string filler = bytes.substr(52);
    EXPECT_EQ(filler.substr(0, 80), "This palette was extracted automatically by Tintpicker, the palette extractor of");
    EXPECT_EQ(filler.substr(filler.size() - 80),
              "erden, solange es unver\xE4ndert bleibt. Aktualisierungen und die neueste Version g");
    EXPECT_EQ(filler, tplnote().substr(0, kTplFiller));
}

TEST(TplFile, NoteIsPrintableLatin1LongerThanTheFiller)
{
    const std::string& note = tplnote();
    EXPECT_GT(note.size(), kTplFiller);
    for (const char c : note.substr(0, kTplFiller)) {
        // Where plain char is signed, the Latin-1 byte 0xE4 would be negative and fall outside
        // both ranges.
        const auto byte = static_cast<unsigned char>(c);
        EXPECT_TRUE((byte >= 0x20 && byte < 0x7F) || byte >= 0xA0) << int{byte};
    }
}

class SaveFile : public ToolTest {};

TEST_F(SaveFile, WritesTheBytesOrReportsTheFailure)
{
    // The explicit length keeps the zero byte and the c behind it.
    const std::string contents("a\nb\r\n\0c", 7);
    ASSERT_TRUE(savefile(path("out.bin").c_str(), contents).ok());
    EXPECT_EQ(read("out.bin"), Bytes(contents.begin(), contents.end())) << "binary mode: no line end is changed";
    makedirectory("adir");
    EXPECT_FALSE(savefile(path("adir").c_str(), contents).ok());
    makeunwritable("full.bin");
    EXPECT_FALSE(savefile(path("full.bin").c_str(), contents).ok());
}

} // namespace
