/*
 * Writes small files and has readcolours fetch the records of a palette from them, one per colour,
 * through a callback. The helper readfrom opens the stream, collects the records and passes back
 * the problem. Its hook runs between two colours, which lets a test rewrite or remove the file
 * midway and see whether the next colour notices.
 */
#include "rom/colourstreams.h"

#include "console/platform.h"
#include "runtool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

class ColourStreams : public ToolTest {
protected:
#if defined(_WIN32)
    // The streams stay open, and open files cannot be removed here.
    void TearDown() override { _fcloseall(); }
#endif

    // Reads the records of `size` bytes from `start` of `name`; `colour` is
    // also handed each record's bytes.
    ColourProblem readfrom(
        const std::string& name, std::int64_t start, std::size_t size, std::vector<Bytes>& records,
        const std::function<void(std::size_t)>& after = [](std::size_t) {})
    {
        std::FILE* file = openfile(path(name).c_str(), "rb").value;
        // An ASSERT would not compile here, as it returns without a value and this method returns
        // a ColourProblem.
        EXPECT_NE(file, nullptr);
        return readcolours(file, path(name), start, size,
                           [&](std::size_t i, const std::uint8_t* bytes) {
                               // Before the record is appended, the size is the index of the next
                               // one, so a skipped, repeated or misordered colour fails here.
                               EXPECT_EQ(i, records.size());
                               records.emplace_back(bytes, bytes + size);
                               // The hook comes last: when it changes the file, the record of this
                               // colour is already copied.
                               after(i);
                           })
            .problem;
    }
};

TEST_F(ColourStreams, ReadsEachRecordWhereItLies)
{
    Bytes file(100);
    for (std::size_t k = 0; k < file.size(); ++k) {
        // A byte's value is its own offset, so a misplaced read shows: record 0 must be 7, 8, 9
        // and record 15 starts at 7 + 45 = 52.
        file[k] = static_cast<std::uint8_t>(k);
    }
    write("rom.bin", file);
    std::vector<Bytes> records;
    ASSERT_EQ(readfrom("rom.bin", 7, 3, records), ColourProblem::none);
    ASSERT_EQ(records.size(), 16u);
    for (std::size_t i = 0; i < 16; ++i) {
        const std::size_t at = 7 + 3 * i;
        EXPECT_EQ(records[i], (Bytes{file[at], file[at + 1], file[at + 2]})) << i;
    }
}

TEST_F(ColourStreams, BytesPastTheEndReadAsFF)
{
    write("rom.bin", {1, 2, 3, 4, 5});
    std::vector<Bytes> records;
    ASSERT_EQ(readfrom("rom.bin", 3, 2, records), ColourProblem::none);
    // Record 0 takes offsets 3 and 4, the last two bytes; record 1 starts at 5, exactly the end.
    // Running past it is filled in and reported as no problem.
    EXPECT_EQ(records[0], (Bytes{4, 5}));
    EXPECT_EQ(records[1], (Bytes{0xFF, 0xFF}));
    EXPECT_EQ(records[15], (Bytes{0xFF, 0xFF}));
}

TEST_F(ColourStreams, EveryColourOpensTheFileAfresh)
{
    write("rom.bin", Bytes(64, 0x21));
    std::vector<Bytes> records;
    // The file, rewritten after colour 4, is read anew from colour 5 on.
    ASSERT_EQ(readfrom("rom.bin", 0, 2, records,
                       [this](std::size_t i) {
                           if (i == 4) {
                               write("rom.bin", Bytes(64, 0x42));
                           }
                       }),
              ColourProblem::none);
    EXPECT_EQ(records[4], (Bytes{0x21, 0x21}));
    EXPECT_EQ(records[5], (Bytes{0x42, 0x42}));
}

#if !defined(_WIN32)
// Open files cannot be removed on Windows.
TEST_F(ColourStreams, AFileGoneAfterAColourCannotBeOpenedForTheNext)
{
    write("rom.bin", Bytes(64, 0x21));
    std::vector<Bytes> records;
    EXPECT_EQ(readfrom("rom.bin", 0, 2, records,
                       [this](std::size_t i) {
                           // On POSIX systems a removed file stays readable through a stream
                           // already open, so only opening it again by its path can fail. Colours
                           // 0 to 9 are delivered before that, hence ten records.
                           if (i == 9) {
                               std::filesystem::remove(path("rom.bin"));
                           }
                       }),
              ColourProblem::unopenable);
    EXPECT_EQ(records.size(), 10u);
}

#endif

TEST_F(ColourStreams, ReadErrorsAreReported)
{
    makeunreadable("rom.bin");
    std::vector<Bytes> records;
    EXPECT_EQ(readfrom("rom.bin", 0, 2, records), ColourProblem::unreadable);
    // A failed read must not be taken for the end of the file, which would deliver 0xFF bytes.
    EXPECT_TRUE(records.empty());
}

} // namespace
