/*
 * Writes the result files of a search, turns a failure into its message and paints the redrawn
 * screen as a picture. The files go in a fixed order and the first failure ends the writing, so
 * those replaced before it stay in place.
 */
#include "report/searchend.h"

#include "colour/widening.h"
#include "console/platform.h"
#include "kestreltexts.h"

#include <cstdio>
#include <cstdlib>

using namespace kestrel;

// NO_COLOR counts as set even when its value is empty.
bool showswatches() { return outputisterminal() && std::getenv("NO_COLOR") == nullptr; }

Outcome<Done, FilesProblem> writefiles(const std::string& table, const Picture& picture,
                                       const std::optional<Picture>& screen)
{
    if (!replacefile(kTableName, systemlines(table)).ok()) {
        return {FilesProblem::table, {}};
    }
    if (!replacefile(kPictureName, picture.png()).ok()) {
        return {FilesProblem::picture, {}};
    }
    // Having no screen is a success: screen.png is then not touched.
    return {!screen || replacefile(kScreenName, screen->png()).ok() ? FilesProblem::none : FilesProblem::screen, {}};
}

// Every value but table and picture gets the screen's message, even none, so ask only after a
// failure.
const char* filesmessage(FilesProblem problem)
{
    return problem == FilesProblem::table     ? kTableUnwritable
           : problem == FilesProblem::picture ? kPictureUnwritable
                                              : kScreenUnwritable;
}

Picture screenpicture(const RenderedScreen& screen)
{
    Picture picture(kScreenWidth, kScreenHeight, Rgb{0, 0, 0});
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            // The pixels lie row by row: x 3, y 2 is at 2 * kScreenWidth + 3.
            const ScreenPixel& pixel = screen.pixels[static_cast<std::size_t>(y * kScreenWidth + x)];
            picture.fill(x, y, 1, 1, widened(ColourWord{pixel.colour}, Widening::replicated));
        }
    }
    return picture;
}
