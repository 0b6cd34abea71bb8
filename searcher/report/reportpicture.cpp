/*
 * Draws groups of palette lines into one picture, with thumbnails to their right and a key
 * beneath. drawlines goes over the groups twice: first to add up the height and find the widest
 * thumbnail, since the picture's size is fixed when it is created, then to draw. Both passes step
 * by groupheight plus kRowGap, so a change to the spacing must reach both. Cells without a colour
 * are left as background.
 */
#include "report/reportpicture.h"

#include <algorithm>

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
// The last cell's gap is taken off again: 4 + 52 + 16 * 12 - 2 + 4 = 250 pixels. Thumbnails start
// at this x.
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
        // The outline is a filled square of 12 pixels that the cell of 10 then covers but for a
        // border of one, so it has to be drawn first. Cells are 12 apart, so neighbouring outlines
        // touch without overlapping.
        picture.fill(x - 1, y - 1, kCell + 2, kCell + 2, kOutline);
        picture.fill(x, y, kCell, kCell, colour);
        if (line.marked[i]) {
            // The sum of the three channels decides: 200 + 100 + 90 = 390 is above 384 and gets a
            // dark dot.
            const bool bright = colour.red + colour.green + colour.blue > kBrightness;
            picture.fill(x + (kCell - kDot) / 2, y + (kCell - kDot) / 2, kDot, kDot, bright ? kDark : kLight);
        }
    }
}

} // namespace

Picture drawlines(const std::vector<std::vector<PictureLine>>& groups, const std::vector<std::string>& key,
                  const std::vector<std::optional<Thumbnail>>& thumbnails)
{
    const auto thumbnail = [&thumbnails](std::size_t group) -> const std::optional<Thumbnail>& {
        // Static because the lambda returns a reference, which must stay valid for groups that
        // have no thumbnail.
        static const std::optional<Thumbnail> kNone;
        return group < thumbnails.size() ? thumbnails[group] : kNone;
    };
    int thumbnailwidth = 0;
    const auto groupheight = [&](std::size_t group) {
        const int lines = static_cast<int>(groups[group].size()) * kLine;
        return thumbnail(group) ? std::max(lines, thumbnail(group)->height + kGap) : lines;
    };
    int height = kMargin;
    for (std::size_t group = 0; group < groups.size(); ++group) {
        height += groupheight(group) + kRowGap;
        if (thumbnail(group)) {
            thumbnailwidth = std::max(thumbnailwidth, thumbnail(group)->width + kMargin);
        }
    }
    const int keytop = height;
    // Without a key, the gap after the last group and the one after its last line come off. One
    // group of two lines gives 4 + 24 + 6 = 34, less 8 is 26, just where the second line's cells
    // end.
    const int bottom = key.empty() ? height - kRowGap - kGap
                                   : keytop + static_cast<int>(key.size()) * kKeyLine - kKeyLine + kTextBelow;
    Picture picture(kWidth + thumbnailwidth, bottom + kMargin, kBackground);
    int y = kMargin;
    for (std::size_t group = 0; group < groups.size(); ++group) {
        for (std::size_t k = 0; k < groups[group].size(); ++k) {
            drawline(picture, groups[group][k], y + static_cast<int>(k) * kLine);
        }
        if (const std::optional<Thumbnail>& beside = thumbnail(group)) {
            for (int ty = 0; ty < beside->height; ++ty) {
                for (int tx = 0; tx < beside->width; ++tx) {
                    // One pixel higher than y, to be level with the top of the first line's
                    // outline.
                    picture.fill(kWidth + tx, y - 1 + ty, 1, 1,
                                 beside->pixels[static_cast<std::size_t>(ty * beside->width + tx)]);
                }
            }
        }
        y += groupheight(group) + kRowGap;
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
