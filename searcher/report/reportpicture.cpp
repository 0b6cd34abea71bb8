#include "report/reportpicture.h"

namespace {

// The picture's measures in pixels: a cell for each colour, a gap after
// each, a label before each line.
constexpr int kCell = 10;
constexpr int kGap = 2;
constexpr int kMargin = 4;
constexpr int kLabelWidth = 52;
constexpr int kRowGap = 6;
constexpr int kDot = 4;
constexpr int kLine = kCell + kGap;
// A line of the key, and how far its text reaches (a comma's tail).
constexpr int kKeyLine = kTextHeight + 3;
constexpr int kTextBelow = kTextHeight + 2;
constexpr int kWidth = kMargin + kLabelWidth + int{kColours} * kLine - kGap + kMargin;
constexpr Rgb kBackground{48, 48, 48};
// Around each cell, so that a colour like the background shows.
constexpr Rgb kOutline{112, 112, 112};
constexpr Rgb kText{224, 224, 224};
constexpr Rgb kDark{0, 0, 0};
constexpr Rgb kLight{255, 255, 255};
// A dot on a colour brighter than this is dark, on a darker one light.
constexpr int kBrightness = 3 * 128;

void drawline(Picture& picture, const PictureLine& line, int y)
{
    picture.write(kMargin, y + (kCell - kTextHeight) / 2, line.label, kText);
    for (std::size_t i = 0; i < kColours; ++i) {
        if (!line.cells[i]) {
            continue;
        }
        const Rgb colour = *line.cells[i];
        const int x = kMargin + kLabelWidth + static_cast<int>(i) * kLine;
        picture.fill(x - 1, y - 1, kCell + 2, kCell + 2, kOutline);
        picture.fill(x, y, kCell, kCell, colour);
        if (line.marked[i]) {
            const bool bright = colour.red + colour.green + colour.blue > kBrightness;
            picture.fill(x + (kCell - kDot) / 2, y + (kCell - kDot) / 2, kDot, kDot, bright ? kDark : kLight);
        }
    }
}

} // namespace

Picture drawlines(const std::vector<std::vector<PictureLine>>& groups, const std::vector<std::string>& key)
{
    int height = kMargin;
    for (const std::vector<PictureLine>& lines : groups) {
        height += static_cast<int>(lines.size()) * kLine + kRowGap;
    }
    const int keytop = height;
    const int bottom = key.empty() ? height - kRowGap - kGap
                                   : keytop + static_cast<int>(key.size()) * kKeyLine - kKeyLine + kTextBelow;
    Picture picture(kWidth, bottom + kMargin, kBackground);
    int y = kMargin;
    for (const std::vector<PictureLine>& lines : groups) {
        for (const PictureLine& line : lines) {
            drawline(picture, line, y);
            y += kLine;
        }
        y += kRowGap;
    }
    for (std::size_t k = 0; k < key.size(); ++k) {
        picture.write(kMargin, keytop + static_cast<int>(k) * kKeyLine, key[k], kText);
    }
    return picture;
}

std::array<std::optional<Rgb>, kColours> romcells(const RomWords& words)
{
    std::array<std::optional<Rgb>, kColours> cells{};
    for (std::size_t i = 0; i < kColours; ++i) {
        if (words[i]) {
            cells[i] = decode(*words[i]);
        }
    }
    return cells;
}
