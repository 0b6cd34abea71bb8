// The screen redrawn from the states of the games corpus, of each core that
// is read, beside the core's own frame of the same moment: every pixel the
// same at 5 bits a channel.
#include "colour/widening.h"
#include "formats/colourmemory.h"
#include "formats/picture.h"
#include "formats/screen/renderer.h"
#include "runtool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string bytesof(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The pixels of the redrawn screen whose words are not those of the frame
// as `widening` made it; of a frame twice as wide (Accuracy's), its even
// columns.
int pixelsoff(const RenderedScreen& screen, const Pixels& frame, Widening widening = Widening::replicated)
{
    const int across = frame.width / kScreenWidth;
    int off = 0;
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            const ColourWord shown = narrowed(frame.colour(across * x, y), widening);
            off += shown.value == screen.pixels[static_cast<std::size_t>(y * kScreenWidth + x)].colour ? 0 : 1;
        }
    }
    return off;
}

struct FieldOneOff {
    const char* name;
    void (*apply)(PpuRegisters& registers);
};
const FieldOneOff kFieldsOneOff[] = {
    {"BG1HOFS", [](PpuRegisters& registers) { ++registers.hofs[0]; }},
    {"BG1VOFS", [](PpuRegisters& registers) { ++registers.vofs[0]; }},
    {"OBSEL", [](PpuRegisters& registers) { ++registers.obsel; }},
};

// The states of each core: the corpus's own (bsnes-mercury Balanced, its
// frames in shots/), and those of Accuracy, Performance and snes9x's libretro
// core, each frame beside its state.
struct Profile {
    const char* folder;
    const char* extension;
    bool frameinshots;
    Widening widening = Widening::replicated; // of the core's frames
};
constexpr Profile kProfiles[] = {
    {"states", ".bst", true},
    {"states/bsnes-mercury-accuracy", ".state", false},
    {"states/bsnes-mercury-performance", ".state", false},
    {"states/snes9x", ".000", false},
    {"states/bsnes-115", ".state", false, Widening::gamma},
};

TEST(Screen, StatesOfEveryProfileAreRedrawnAsTheCoreDrewThem)
{
    const std::filesystem::path games = otherprogramsfiles("games");
    if (!std::filesystem::exists(games / "states")) {
        GTEST_SKIP() << "the games corpus is absent: " << games.string();
    }
    int states = 0;
    int offbyone[std::size(kFieldsOneOff)] = {};
    for (const Profile& profile : kProfiles) {
        for (const auto& entry : std::filesystem::directory_iterator(games / profile.folder)) {
            if (entry.path().extension() != profile.extension) {
                continue;
            }
            const std::string shot = std::string(profile.folder) + "/" + entry.path().stem().string();
            const Outcome<ColourMemory, MemoryProblem> memory =
                readcolourmemory(entry.path().filename().string(), bytesof(entry.path()));
            ASSERT_TRUE(memory.ok() && memory.value.screen) << shot;
            const std::filesystem::path framefile = profile.frameinshots
                                                        ? games / "shots" / (entry.path().stem().string() + ".png")
                                                        : std::filesystem::path(entry.path()).replace_extension(".png");
            const Outcome<Pixels, PictureProblem> frame = readpicture(bytesof(framefile));
            ASSERT_TRUE(frame.ok()) << shot;
            const RenderedScreen screen = renderscreen(*memory.value.screen);
            EXPECT_EQ(screen.undrawn, "") << shot;
            EXPECT_EQ(pixelsoff(screen, frame.value, profile.widening), 0) << shot;
            // A field read one off shows: the scroll of BG1 across and down,
            // OBSEL; once one state has shown it, it is not redrawn again.
            for (const auto& change : kFieldsOneOff) {
                if (offbyone[&change - kFieldsOneOff] > 0) {
                    continue;
                }
                ScreenState moved = *memory.value.screen;
                change.apply(moved.registers);
                offbyone[&change - kFieldsOneOff] += pixelsoff(renderscreen(moved), frame.value, profile.widening);
            }
            ++states;
        }
    }
    EXPECT_GT(states, 0);
    for (std::size_t k = 0; k < std::size(kFieldsOneOff); ++k) {
        EXPECT_GT(offbyone[k], 0) << kFieldsOneOff[k].name << " read one off changes no pixel";
    }
}

// The states that keep the frame their emulator showed, of games that
// change their registers during the frame for a status bar (snes9x's of a
// title with colour math and windows on, Mesen2's of a game with HDMA): the
// rows below the split redrawn pixel for pixel, the pixels above it told
// apart as differing.
TEST(Screen, StatesAreRedrawnAsTheFrameTheyKeep)
{
    const std::filesystem::path states = otherprogramsfiles("states");
    if (!std::filesystem::exists(states / "snes9x-aat-smwtitledemo.000")) {
        GTEST_SKIP() << "the savestates of other programs are absent: " << states.string();
    }
    // Of each state, the first picture row from which its frame is drawn
    // with the registers that the state holds.
    const struct {
        const char* name;
        int steadyfrom;
    } kStates[] = {
        {"snes9x-aat-smwtitledemo.000", 37},
        {"mesen2-kirby-superstar-2.mss", 176},
    };
    for (const auto& state : kStates) {
        const Outcome<ColourMemory, MemoryProblem> memory = readcolourmemory(state.name, bytesof(states / state.name));
        ASSERT_TRUE(memory.ok() && memory.value.screen && memory.value.screen->frame) << state.name;
        const RenderedScreen screen = renderscreen(*memory.value.screen);
        const StateFrame& frame = *memory.value.screen->frame;
        EXPECT_EQ(screen.undrawn, "") << state.name;
        int lastdiffering = -1;
        std::size_t differing = 0;
        for (std::size_t k = 0; k < frame.size(); ++k) {
            if (screen.pixels[k].colour != frame[k]) {
                lastdiffering = static_cast<int>(k / kScreenWidth);
                ++differing;
            }
        }
        EXPECT_EQ(pixelsdiffering(screen, frame), differing) << state.name;
        EXPECT_GT(differing, 0U) << state.name;
        EXPECT_LT(lastdiffering, state.steadyfrom) << state.name;
    }
}

} // namespace
