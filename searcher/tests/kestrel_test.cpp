// kestrel run end to end in a scratch directory.
#include "expected.h"
#include "kestreltest.h"
#include "runtool.h"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#endif

#include <filesystem>

#include <string>
#include <vector>

namespace {

const std::string kBanner = banner("Tintscout", 62);
const std::string kRomMissing = "ERROR. The rom you wanted to search the palette for, couldn't be found.";

// The tests below expect 1 mark for an empty ROM, 2 for 1, 64 or 99 bytes, and the full 21 for 100
// bytes or more.
std::string progress(int marks)
{
    return "\n  0%  25%  50%  75%  100%\n  |    |    |    |    |\n  " +
           std::string(static_cast<std::size_t>(marks), 'X') + "\n";
}

std::string summary(const std::string& rom, int matches)
{
    std::string text = "\nSearch in " + rom + " completed\n";
    if (matches == 0) {
        return text + "\n\nunfortunately, no matching palettes were found.\nperhaps the palettes are stored "
                      "compressed in this rom...\n\n\n";
    }
    return text + "\n\n" + std::to_string(matches) + " matches found. Offsets are stored in pallog.log\n\n\n";
}

std::string logheader(const std::string& rom)
{
    return "Palette-logfile for " + rom +
           ".\ncreated with Quillmeres Tintscout\n"
           "go to www.quillmere.example for latest updates.\n\nIndex\tOffset (in hex)\n\n";
}

const std::string kNoMatchLine = "No matching palettes were found.\n";

// Called separately for the bitmap and for the ROM of a test, so it must give the same 16 colours
// each time; hence the fixed argument.
Palette testpalette()
{
    Palette palette = randompalette(99);
    palette[0] = Rgb{0, 0, 0};
    return palette;
}

class Kestrel : public KestrelTest {
protected:
    // A ROM of `size` bytes of 0x11 holding the test palette at `offsets`.
    void writerom(const std::string& name, std::size_t size, const std::vector<std::size_t>& offsets) const
    {
        // Each offset must leave room for the palette's 32 bytes, as the copy checks no bounds: in
        // 1000 bytes the last one is 968.
        Bytes rom(size, 0x11);
        const Bytes words = snesbytes(testpalette());
        for (const std::size_t offset : offsets) {
            std::copy(words.begin(), words.end(), rom.begin() + static_cast<std::ptrdiff_t>(offset));
        }
        write(name, rom);
    }
    void writebitmap(int height = 2) const { write("palette.bmp", palettebitmap(testpalette(), height)); }
};

// The offsets cover the first byte, an even and an odd place, and the last place that fits: 1000 -
// 32 = 968, logged as x3C8. Records are numbered from 1.
TEST_F(Kestrel, FindsAndLogsEveryMatch)
{
    writebitmap();
    writerom("game.smc", 1000, {0, 0x8A, 0x1F3, 1000 - 32});
    // A second ROM, as a wildcard that matches two puts it there, is ignored.
    const RunResult result = kestrel({"game.smc", "other.sfc"});
    EXPECT_EQ(result.output,
              kBanner + bitmapok(2, 3) + romopened("game.smc", 1000) + progress(21) + summary("game.smc", 4));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(text("pallog.log"), logheader("game.smc") + "1.\tx0\n2.\tx8A\n3.\tx1F3\n4.\tx3C8\n");
}

TEST_F(Kestrel, ColourZeroAndBit15DoNotCount)
{
    writebitmap();
    Bytes rom(200, 0x00);
    Bytes words = snesbytes(testpalette());
    // Bytes 0 and 1 are colour 0. They now differ from the bitmap's black, so a search that
    // compared them would miss the place.
    words[0] = 0xAB;
    words[1] = 0xCD;
    // Words are stored low byte first, so the odd bytes are the high ones and 0x80 in them is bit
    // 15. The match is still expected at 51, x33.
    for (std::size_t k = 1; k < words.size(); k += 2) {
        words[k] |= 0x80;
    }
    std::copy(words.begin(), words.end(), rom.begin() + 51);
    write("rom.bin", rom);
    const RunResult result = kestrel({"rom.bin"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(text("pallog.log"), logheader("rom.bin") + "1.\tx33\n");
}

TEST_F(Kestrel, NoMatchInSmallAndEmptyRoms)
{
    writebitmap();
    // None of these holds a palette, and the first two are too short for one, yet the run must end
    // with status 0 and a log that says so. Between 99 and 100 bytes the bar changes to its full
    // length.
    const struct {
        std::size_t size;
        int marks;
    } cases[] = {{0, 1}, {1, 2}, {99, 2}, {100, 21}};
    for (const auto& c : cases) {
        writerom("rom.bin", c.size, {});
        const RunResult result = kestrel({"rom.bin"});
        EXPECT_EQ(result.output, kBanner + bitmapok(2, 3) + romopened("rom.bin", static_cast<long>(c.size)) +
                                     progress(c.marks) + summary("rom.bin", 0))
            << c.size;
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(text("pallog.log"), logheader("rom.bin") + kNoMatchLine);
    }
}

TEST_F(Kestrel, TallerBitmapsReadTheirOwnRows)
{
    // Colours 0-7 come from row 0 and colours 8-15 from `lowerrow`, halfway down: row 4 of 8 or
    // row 2 of 4.
    const struct {
        int height, mode, lowerrow;
    } cases[] = {{8, 1, 4}, {4, 2, 2}};
    for (const auto& c : cases) {
        // Every other row is noise that must not change the result.
        Bytes bitmap = palettebitmap(testpalette(), c.height);
        for (int y = 0; y < c.height; ++y) {
            if (y != 0 && y != c.lowerrow) {
                // Rows are stored bottom up after 54 header bytes, each 8 pixels of 3 bytes, 24 in
                // all and so without padding. For height 8, row 1 starts at 54 + 24 * 6 = 198.
                const std::size_t row = 54 + 24 * static_cast<std::size_t>(c.height - 1 - y);
                std::fill(bitmap.begin() + static_cast<std::ptrdiff_t>(row),
                          bitmap.begin() + static_cast<std::ptrdiff_t>(row + 24), static_cast<std::uint8_t>(y * 31));
            }
        }
        write("palette.bmp", bitmap);
        writerom("rom.bin", 300, {77});
        const RunResult result = kestrel({"rom.bin"});
        EXPECT_EQ(result.output, kBanner + bitmapok(c.height, c.mode) + romopened("rom.bin", 300) + progress(21) +
                                     summary("rom.bin", 1));
        EXPECT_EQ(text("pallog.log"), logheader("rom.bin") + "1.\tx4D\n");
    }
}

TEST_F(Kestrel, PauseDoesNotWaitOnClosedInput)
{
    const RunResult result = kestrel({}, withinput(Input::closed));
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.output.find(kPauseText), std::string::npos);
}

#if !defined(_WIN32)
TEST_F(Kestrel, PauseTakesNothingFromAPipe)
{
    // As in a loop that reads ROM names and runs kestrel on each.
    RunOptions options = withinput(Input::pipe);
    // A pause that swallowed even one byte would cost the loop part of a ROM name, so all of them
    // must still be unread at the end.
    options.inputbytes = "second.smc\nthird.smc\n";
    writebitmap();
    const RunResult result = kestrel({"missing.smc"}, options);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output.substr(result.output.size() - std::string(kPauseText).size()), kPauseText);
    EXPECT_EQ(result.unread, options.inputbytes);
}

// The POSIX pause on a terminal: on Windows the command processor's PAUSE
// does this. Ended by a key or by a signal, it leaves the terminal as it was.
struct PauseEnd {
    const char* name;
    int signal; // 0: a key is pressed
};

class KestrelPause : public Kestrel, public ::testing::WithParamInterface<PauseEnd> {};

// The test plays the user at a pseudo-terminal: kestrel has the terminal end as its input, while
// the test types at the master end and watches the terminal's settings from outside. Output goes
// through a pipe, apart from the terminal.
TEST_P(KestrelPause, TakesOneKeyOnATerminalAndRestoresIt)
{
    const PauseEnd& end = GetParam();
    // O_NOCTTY keeps the new terminal from becoming the test's controlling terminal. grantpt and
    // unlockpt have to come before the other end is opened.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    termios before{};
    ASSERT_EQ(tcgetattr(terminal, &before), 0);
    int output[2];
    ASSERT_EQ(pipe(output), 0);
    const pid_t child = fork();
    if (child == 0) {
        setsid();
        dup2(terminal, STDIN_FILENO);
        dup2(output[1], STDOUT_FILENO);
        if (chdir(directory().c_str()) != 0) {
            _exit(126);
        }
        execl(KESTREL_PATH, KESTREL_PATH, static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit ends the forked copy without running the test
        // program's exit handlers or flushing its buffers a second time, and 127 can't be taken
        // for the expected status 1.
        _exit(127);
    }
    // While the test held this write end open, the read below would get no end of file when
    // kestrel ends, and the loop would wait for its timeout.
    close(output[1]);

    // Once the terminal has left line mode, one key without Enter ends the pause.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    termios during{};
    // Looks every 5 ms, for 10 seconds at most. If the mode never changes, the check after the
    // loop fails instead of the test hanging.
    while (tcgetattr(terminal, &during) == 0 && (during.c_lflag & ICANON) != 0 &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(during.c_lflag & (ICANON | ECHO), 0u);
    if (end.signal == 0) {
        // What is written to the master arrives as typed input. The :: selects the POSIX write,
        // not the one that makes files in the scratch directory.
        ASSERT_EQ(::write(master, "k", 1), 1);
    } else {
        kill(child, end.signal);
    }

    std::string printed;
    char chunk[4096];
    pollfd ready{output[0], POLLIN, 0};
    // Collects output until end of file. Ten seconds of silence end the loop too, so a kestrel
    // that ignores its key or signal can't block the test.
    while (poll(&ready, 1, 10000) > 0) {
        const ssize_t got = ::read(output[0], chunk, sizeof chunk);
        if (got <= 0) {
            break;
        }
        printed.append(chunk, static_cast<std::size_t>(got));
    }
    // A child that has ended stays a zombie until waitpid, so its process number can't have been
    // reused and the signal does nothing. One that still runs is killed, which keeps waitpid from
    // blocking and makes the status check fail.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    if (end.signal == 0) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
        // For shorter output the subtraction on the next line would wrap below zero.
        ASSERT_GE(printed.size(), std::string(kPauseText).size());
        EXPECT_EQ(printed.substr(printed.size() - std::string(kPauseText).size()), kPauseText);
    } else {
        // kestrel must die of the signal itself rather than exit with a code, so that its parent
        // can tell what ended it.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == end.signal) << status;
    }
    termios after{};
    ASSERT_EQ(tcgetattr(terminal, &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    // Shows that the terminal had line mode and echo to begin with; otherwise the wait for ICANON
    // to clear would have proved nothing.
    EXPECT_NE(after.c_lflag & ICANON, 0u);
    EXPECT_NE(after.c_lflag & ECHO, 0u);
    close(output[0]);
    close(terminal);
    close(master);
}

INSTANTIATE_TEST_SUITE_P(Ends, KestrelPause,
                         ::testing::Values(PauseEnd{"Key", 0}, PauseEnd{"Sigterm", SIGTERM}, PauseEnd{"Sigint", SIGINT},
                                           PauseEnd{"Sighup", SIGHUP}),
                         [](const auto& info) { return std::string(info.param.name); });
#endif

struct BitmapCase {
    const char* name;
    std::vector<std::pair<std::size_t, std::uint8_t>> changes;
    std::size_t truncate; // 0: keep the whole file
    std::string output;   // after "checking palette.bmp...\n"
};

// These strings must stay above kBitmapCases: within a file, initialisation at run time follows
// the order of definition, and the table is built from them.
const std::string kSizeLines = "Bitmap-height: 2px.\nBitmap-width: 8px.\n";
const std::string kResolution =
    "wrong resolution in palette.bmp\npalette.bmp must be either 8x8 or 8x4 or 8x2 pixels large.\n";
const std::string kNotBitmap = "palette.bmp is not a valid Windows-bitmap\n";

// The cases follow the order of the checks: signature, size, layers, depth, compression. A later
// case expects the lines of the checks before it, then its refusal. The size is shown from its
// lowest byte, taken as signed: 200 becomes 200 - 256 = -56, and the top-down height 0xFFFFFFFE
// becomes -2. In the file of 2 bytes the missing size bytes count as 0xFF, hence -1.
const BitmapCase kBitmapCases[] = {
    {"NotBmp", {{0, 'X'}}, 0, kNotBitmap},
    {"SecondSignatureByte", {{1, 'A'}}, 0, kNotBitmap},
    {"Width16", {{18, 16}}, 0, "Bitmap-height: 2px.\nBitmap-width: 16px.\n" + kResolution},
    {"Width200", {{18, 200}}, 0, "Bitmap-height: 2px.\nBitmap-width: -56px.\n" + kResolution},
    {"Height3", {{22, 3}}, 0, "Bitmap-height: 3px.\nBitmap-width: 8px.\n" + kResolution},
    {"TopDown",
     {{22, 0xFE}, {23, 0xFF}, {24, 0xFF}, {25, 0xFF}},
     0,
     "Bitmap-height: -2px.\nBitmap-width: 8px.\n" + kResolution},
    {"OnlySignature", {}, 2, "Bitmap-height: -1px.\nBitmap-width: -1px.\n" + kResolution},
    {"Planes0",
     {{26, 0}},
     0,
     kSizeLines + "Bitmap-layers: 0\nThe bitmap contains more than one layer.\n"
                  "This tool needs exactly one single layer to proceed.\n"},
    {"Depth32",
     {{28, 32}},
     0,
     kSizeLines + "Bitmap-layers: 1\nBitmap-depth: 32bits\nThe bitmap doesn't use 24bit-colors.\n"
                  "Please use another bitmap with 24bit-colors.\n"},
    {"Compressed",
     {{30, 1}},
     0,
     kSizeLines + "Bitmap-layers: 1\nBitmap-depth: 24bits\nThe bitmap is compressed.\n"
                  "Please use uncompressed graphics to proceed.\n"},
};

// GoogleTest finds this by argument-dependent lookup and shows a case by its name instead of its
// raw bytes.
void PrintTo(const BitmapCase& c, std::ostream* out) { *out << c.name; }

class KestrelBitmap : public Kestrel, public ::testing::WithParamInterface<BitmapCase> {};

TEST_P(KestrelBitmap, IsRefused)
{
    const BitmapCase& c = GetParam();
    Bytes bitmap = palettebitmap(testpalette());
    for (const auto& [at, value] : c.changes) {
        bitmap[at] = value;
    }
    if (c.truncate != 0) {
        bitmap.resize(c.truncate);
    }
    write("palette.bmp", bitmap);
    // A log from an earlier run must survive a refusal. The ROM named below doesn't exist either,
    // but only the bitmap's message is expected, as the bitmap is checked first.
    write("pallog.log", {'o', 'l', 'd'});
    const RunResult result = kestrel({"missing.rom"});
    EXPECT_EQ(result.output, kBanner + "checking palette.bmp...\n" + c.output + kPauseText);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(text("pallog.log"), "old");
}

INSTANTIATE_TEST_SUITE_P(Checks, KestrelBitmap, ::testing::ValuesIn(kBitmapCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Kestrel, OnlyTheLowestByteOfWidthAndHeightCounts)
{
    Bytes bitmap = palettebitmap(testpalette());
    // Width and height are stored lowest byte first from bytes 18 and 22, so 1 in the second byte
    // adds 256: 8 + 256 = 264 and 2 + 256 = 258. Both must still pass as 8 and 2.
    bitmap[19] = 0x01; // width 264
    bitmap[23] = 0x01; // height 258
    write("palette.bmp", bitmap);
    writerom("rom.bin", 64, {3});
    const RunResult result = kestrel({"rom.bin"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(text("pallog.log"), logheader("rom.bin") + "1.\tx3\n");
}

TEST_F(Kestrel, CutPixelDataReadsAsWhite)
{
    Palette palette = testpalette();
    // The ROM is built from this palette too, so it holds white where the cut bitmap has no pixels
    // left.
    for (int i = 0; i < 8; ++i) {
        palette[static_cast<std::size_t>(i)] = Rgb{255, 255, 255};
    }
    Bytes bitmap = palettebitmap(palette);
    // What remains is 54 header bytes and one row of 24, the bottom one with colours 8-15.
    bitmap.resize(78); // the top row, stored last, holds colours 0-7
    write("palette.bmp", bitmap);
    Bytes rom(64, 0);
    const Bytes words = snesbytes(palette);
    std::copy(words.begin(), words.end(), rom.begin() + 10);
    write("rom.bin", rom);
    const RunResult result = kestrel({"rom.bin"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(text("pallog.log"), logheader("rom.bin") + "1.\txA\n");
}

TEST_F(Kestrel, MissingBitmapComesBeforeTheRom)
{
    // Bitmap and ROM are both missing, and only the bitmap's error may appear.
    const RunResult result = kestrel({"missing.rom"});
    EXPECT_EQ(result.output, kBanner + "checking palette.bmp...\npalette.bmp could not be found.\n" + kPauseText);
    EXPECT_EQ(result.status, 1);
    makedirectory("palette.bmp");
    EXPECT_EQ(kestrel({"missing.rom"}).output, result.output) << "a directory is no bitmap";
}

TEST_F(Kestrel, MissingRomLeavesTheLogAlone)
{
    writebitmap();
    write("pallog.log", {'o', 'l', 'd'});
    makedirectory("adir");
    for (const std::string rom : {"missing.rom", "adir"}) {
        const RunResult result = kestrel({rom});
        EXPECT_EQ(result.output,
                  kBanner + bitmapok(2, 3) + "searching for " + rom + "...\n" + kRomMissing + kTerminate + kPauseText);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(text("pallog.log"), "old");
    }
}

TEST_F(Kestrel, SearchesReadOnlyRoms)
{
    writebitmap();
    writerom("rom.bin", 128, {5});
    makereadonly("rom.bin");
    const RunResult result = kestrel({"rom.bin"}, permissionsholding());
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(text("pallog.log"), logheader("rom.bin") + "1.\tx5\n");
}

TEST_F(Kestrel, SecondRunEmptiesTheLog)
{
    writebitmap();
    // The places are 35 bytes apart, so the two copies of 32 bytes don't overlap and the first run
    // finds both. Neither record may be left after the second run.
    writerom("rom.bin", 128, {5, 40});
    ASSERT_EQ(kestrel({"rom.bin"}).status, 0);
    writerom("rom.bin", 128, {});
    ASSERT_EQ(kestrel({"rom.bin"}).status, 0);
    EXPECT_EQ(text("pallog.log"), logheader("rom.bin") + kNoMatchLine);
}

#if !defined(_WIN32)
TEST_F(Kestrel, FullDiskDuringTheScanStopsWithTheRecordsSoFar)
{
    // Every window of zero bytes matches an all-black palette, up to the 31
    // windows that run past the end.
    Palette black{};
    write("palette.bmp", palettebitmap(black));
    write("rom.bin", Bytes(4000, 0x00));
    std::string log = logheader("rom.bin");
    // The log as it would be without a limit: 4000 - 32 + 1 = 3969 records, numbered from 1 with
    // offsets from 0, so p = 10 gives number 11 and xA.
    for (int p = 0; p <= 4000 - 32; ++p) {
        char record[32];
        std::snprintf(record, sizeof record, "%i.\tx%X\n", p + 1, static_cast<unsigned>(p));
        log += record;
    }
    // The header fits and 1000 bytes of records after it, so the failure falls within the scan,
    // when the bar is expected to have only its first mark.
    const long limit = static_cast<long>(logheader("rom.bin").size()) + 1000;
    RunOptions options;
    options.filesizelimit = limit;
    const RunResult result = kestrel({"rom.bin"}, options);
    EXPECT_EQ(result.output, kBanner + bitmapok(2, 3) + romopened("rom.bin", 4000) + progress(1) +
                                 "ERROR. pallog.log couldn't be written." + kTerminate + kPauseText);
    EXPECT_EQ(result.status, 1);
    // The header and the records in order, the last one cut where the disk was full.
    EXPECT_EQ(text("pallog.log"), log.substr(0, static_cast<std::size_t>(limit)));
}
#endif

TEST_F(Kestrel, RefusesRomsOf2GiBBeforeTheLog)
{
    writebitmap();
    write("pallog.log", {'o', 'l', 'd'});
    write("huge.rom", {});
    // Exactly 2 GiB, 2147483648 bytes, the smallest size the message rules out. The file is
    // extended without the test writing any data.
    std::filesystem::resize_file(path("huge.rom"), std::uintmax_t{1} << 31);
    const RunResult result = kestrel({"huge.rom"});
    EXPECT_EQ(result.output, kBanner + bitmapok(2, 3) +
                                 "searching for huge.rom...\nhuge.rom found.\nloading file...\n"
                                 "file loaded successfully\nchecking filesize...\n"
                                 "ERROR. The rom is too large: only roms smaller than 2 GiB can be searched." +
                                 kTerminate + kPauseText);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(text("pallog.log"), "old");
}

// What a ROM is made of that the file system gives no size for: a pipe, a
// device, a file of /proc that says 0 bytes and yet yields data.
TEST_F(Kestrel, RomsOfUnknownSizeAreNotSearched)
{
    writebitmap();
    write("pallog.log", {'o', 'l', 'd'});
    // Such a ROM passes as found and loaded; the refusal comes only at the size check.
    const auto refused = [](const std::string& rom) {
        return kBanner + bitmapok(2, 3) + "searching for " + rom + "...\n" + rom +
               " found.\nloading file...\nfile loaded successfully\nchecking filesize...\n"
               "ERROR. The rom couldn't be read." +
               kTerminate + kPauseText;
    };
    makeunreadable("mem.rom");
    RunResult result = kestrel({"mem.rom"});
    EXPECT_EQ(result.output, refused("mem.rom"));
    EXPECT_EQ(result.status, 1);
#if !defined(_WIN32)
    // /proc/self leads to whichever process opens it, so this is kestrel's own status.
    ASSERT_EQ(symlink("/proc/self/status", path("status.rom").c_str()), 0);
    result = kestrel({"status.rom"});
    EXPECT_EQ(result.output, refused("status.rom"));
    EXPECT_EQ(result.status, 1);
    RunOptions options = withinput(Input::pipe);
    options.inputbytes = std::string(1000, '\x11');
    result = kestrel({"/dev/stdin"}, options);
    EXPECT_EQ(result.output, refused("/dev/stdin"));
    EXPECT_EQ(result.status, 1);
#endif
    EXPECT_EQ(text("pallog.log"), "old");
}

TEST_F(Kestrel, BitmapReadErrorIsAnError)
{
    // A bitmap that is there but can't be read has an error of its own, distinct from the text for
    // a missing one.
    makeunreadable("palette.bmp");
    RunResult result = kestrel({"rom.bin"});
    EXPECT_EQ(result.output,
              kBanner + "checking palette.bmp...\nERROR. palette.bmp couldn't be read." + kTerminate + kPauseText);
    EXPECT_EQ(result.status, 1);
}

TEST_F(Kestrel, ExpandsWildcardsBeforeCountingArguments)
{
    writebitmap();
    writerom("b.rom", 64, {1});
    writerom("a.rom", 64, {2});
    writerom("[x].rom", 64, {3});
    writerom("x.rom", 64, {4});
    // ?.rom fits a.rom, b.rom and x.rom, and the first by name is searched, though b.rom was
    // written first. Brackets are plain characters: [x]* doesn't fit x.rom. A pattern that fits
    // nothing is searched for as it stands.
    const struct {
        const char* argument;
        const char* searched;
    } cases[] = {{"?.rom", "a.rom"}, {"[x]*", "[x].rom"}, {"*.none", "*.none"}};
    for (const auto& c : cases) {
        const RunResult result = kestrel({c.argument});
        EXPECT_NE(result.output.find(std::string("searching for ") + c.searched + "...\n"), std::string::npos)
            << c.argument << "\n"
            << result.output;
    }
}

#if !defined(_WIN32)
// On POSIX the shell has expanded what it should: a quoted name that stands
// for a file is meant as it is. (Windows names hold no ? or *.)
TEST_F(Kestrel, ANameOfAFileIsNotExpanded)
{
    writebitmap();
    // Each ROM has its palette at another offset, so the log tells which file was really searched.
    // As a pattern, what?.smc would fit what!.smc too, whose record is x6 instead of x5. wha?!.smc
    // names no file and is therefore expanded.
    writerom("what?.smc", 64, {5});
    writerom("what!.smc", 64, {6});
    writerom("*.smc", 64, {7});
    const struct {
        const char* argument;
        const char* searched;
        const char* record;
    } cases[] = {
        {"what?.smc", "what?.smc", "1.\tx5\n"}, {"*.smc", "*.smc", "1.\tx7\n"}, {"wha?!.smc", "what!.smc", "1.\tx6\n"}};
    for (const auto& c : cases) {
        const RunResult result = kestrel({c.argument});
        EXPECT_EQ(result.output,
                  kBanner + bitmapok(2, 3) + romopened(c.searched, 64) + progress(2) + summary(c.searched, 1))
            << c.argument;
        EXPECT_EQ(text("pallog.log"), logheader(c.searched) + c.record);
    }
}
#endif

} // namespace
