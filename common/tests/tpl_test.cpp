/*
 * Round-trips palettes through writetpl and readtpl, and tries short files and targets that cannot
 * be written. Each test runs with the fixture's scratch directory as the working directory, where
 * writetpl or write puts palette.tpl and readback opens it for readtpl. The working directory
 * belongs to the whole process, so these tests cannot share one with threads that use relative
 * paths.
 */
#include "runtool.h"
#include "tpl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

// palette.tpl has a fixed name, so these tests work in a scratch directory.
class TplFile : public ToolTest {
protected:
    // previous_ is set before the body changes the directory, so it holds the one to go back to.
    TplFile() : previous_(std::filesystem::current_path()) { std::filesystem::current_path(directory()); }
    ~TplFile() override
    {
        // Leaves the scratch directory before the base class's destructor runs: Windows removes no
        // directory that is a process's current one.
        std::filesystem::current_path(previous_);
#if defined(_WIN32)
        // readtpl leaves its streams open, and open files cannot be removed here.
        _fcloseall();
#endif
    }

    // Reads palette.tpl; colours counts the calls made between the reads.
    bool readback(ByteSlots& rc, ByteSlots& gc, ByteSlots& bc, int& colours)
    {
        colours = 0;
        std::FILE* file = std::fopen("palette.tpl", "rb");
        EXPECT_NE(file, nullptr);
        // The callback must get 0, 1, 2 and so on: a skipped or repeated index fails at that call.
        return readtpl(file, rc, gc, bc, [&colours](int i) { EXPECT_EQ(i, colours++); });
    }

private:
    std::filesystem::path previous_;
};

TEST_F(TplFile, WritesTheLayoutAndReadsItBack)
{
    ByteSlots rc, gc, bc;
    for (int i = 0; i < kColours; ++i) {
        rc[i] = static_cast<std::uint8_t>(8 * i);
        gc[i] = static_cast<std::uint8_t>(248 - 8 * i);
        bc[i] = static_cast<std::uint8_t>(16 * i);
    }
    ASSERT_TRUE(writetpl(rc, gc, bc));
    const Bytes bytes = read("palette.tpl");
    ASSERT_EQ(bytes.size(), 772u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), std::string("TPL\0", 4));
    for (int i = 0; i < kColours; ++i) {
        EXPECT_EQ(bytes[4 + 3 * i], rc[i]);
        EXPECT_EQ(bytes[5 + 3 * i], gc[i]);
        EXPECT_EQ(bytes[6 + 3 * i], bc[i]);
    }
    // The colours end at 4 + 3 * 16 = 52, and the note fills the other 720 bytes.
    EXPECT_EQ(std::memcmp(bytes.data() + 52, tplnote(), kTplFiller), 0);

    ByteSlots r2{}, g2{}, b2{};
    int colours = 0;
    ASSERT_TRUE(readback(r2, g2, b2, colours));
    EXPECT_EQ(colours, kColours);
    EXPECT_EQ(std::memcmp(r2, rc, kColours), 0);
    EXPECT_EQ(std::memcmp(g2, gc, kColours), 0);
    EXPECT_EQ(std::memcmp(b2, bc, kColours), 0);
}

TEST_F(TplFile, NoteIsPrintableLatin1LongerThanTheFiller)
{
    const std::string note = tplnote();
    EXPECT_GT(note.size(), kTplFiller);
    for (const char c : note.substr(0, kTplFiller)) {
        // Where char is signed, \xE4 would be negative and fail the test for 0xA0 and above.
        const auto byte = static_cast<unsigned char>(c);
        EXPECT_TRUE((byte >= 0x20 && byte < 0x7F) || byte >= 0xA0) << int{byte};
    }
}

TEST_F(TplFile, ShortFilesReadAs255PastTheirEnd)
{
    const struct {
        Bytes bytes;
        int realcolours;
    } cases[] = {
        {{'T', 'P', 'L', 0}, 0},
        {{'T', 'P', 'L', 0, 1, 2, 3, 4, 5, 6}, 2},
        {{'X', 'Y', 'Z', 9, 1, 2, 3, 4, 5, 6}, 2},
    };
    for (const auto& c : cases) {
        write("palette.tpl", c.bytes);
        ByteSlots rc{}, gc{}, bc{};
        int colours = 0;
        ASSERT_TRUE(readback(rc, gc, bc, colours));
        EXPECT_EQ(colours, kColours);
        for (int i = 0; i < kColours; ++i) {
            const bool real = i < c.realcolours;
            EXPECT_EQ(rc[i], real ? 1 + 3 * i : 255) << i;
            EXPECT_EQ(gc[i], real ? 2 + 3 * i : 255) << i;
            EXPECT_EQ(bc[i], real ? 3 + 3 * i : 255) << i;
        }
    }
}

TEST_F(TplFile, WriteFailuresAreReported)
{
    ByteSlots rc{}, gc{}, bc{};
    makedirectory("palette.tpl");
    EXPECT_FALSE(writetpl(rc, gc, bc));
    // Frees the name for the second failure; remove takes a directory only when it is empty.
    std::filesystem::remove(path("palette.tpl"));
    makeunwritable("palette.tpl");
    EXPECT_FALSE(writetpl(rc, gc, bc));
}

} // namespace
