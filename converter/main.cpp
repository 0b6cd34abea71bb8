// lyrebird: converts a palette between palette.tpl and the palette files of
// today's editors and emulators, and into a palette.bmp for kestrel.
#include "console.h"
#include "formats.h"
#include "palette.h"
#include "platform.h"
#include "texts.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>

namespace {

constexpr const char* kHelp[] = {
    "Usage: lyrebird FROM TO [ROW]\n"
    "Converts the palette file FROM into TO, each in the format of its extension:\n"
    "  .tpl  Tile Layer Pro (the palette.tpl of magpie and weaver)\n"
    "  .gpl  GIMP palette (GIMP, Aseprite, Krita, Inkscape)\n"
    "  .pal  JASC-PAL (read: also RIFF PAL)\n"
    "  .act  Adobe Color Table\n"
    "  .bin  raw SNES colour words, as in a ROM or an emulator's CGRAM dump\n"
    "  .bmp  written only: a palette.bmp for kestrel\n\n"
    "  FROM         the palette file to read\n"
    "  TO           the palette file to write, whole or not at all\n"
    "  ROW          0 to 15, 0 if not given: of a file with more colours, colours 16 x ROW\n"
    "               to 16 x ROW + 15\n\n"
    "Reads and writes no other file.\n\n",
    kHelpEnd, nullptr};
constexpr ToolFrame kFrame = {"lyrebird",
                              "Tintswap",
                              62,
                              2,
                              "Wrong number of input-parameters.\n\nPlease type\n     lyrebird.exe <palette to read> "
                              "<palette to write> [row]\n\nto use this tool\n",
                              kHelp};
constexpr int kRows = 16;
// Palette files are small: a whole ROM given by mistake is not read.
constexpr std::size_t kLargestFile = std::size_t{1} << 20;

// ROW: a number from 0 to 15, 0 when it is not given.
std::optional<int> parserow(const std::string& text)
{
    int row = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), row);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || row < 0 || row >= kRows) {
        return std::nullopt;
    }
    return row;
}

std::string unknownextension(const std::string& name)
{
    return "ERROR. " + name + ": lyrebird knows no palette file of this extension. It reads " + kKnownExtensions + ".";
}

std::string unreadable(const std::string& name, FileProblem problem)
{
    switch (problem) {
    case FileProblem::missing:
        return "ERROR. " + name + " couldn't be found.";
    case FileProblem::folder:
        return "ERROR. " + name + " is a folder, not a palette file.";
    case FileProblem::toolarge:
        return "ERROR. " + name + " is too large for a palette file: it has more than 1 MiB.";
    case FileProblem::unreadable:
    case FileProblem::none:
        break;
    }
    return "ERROR. " + name + " couldn't be read.";
}

} // namespace

int main(int argc, char** argv)
{
    const CommandLine line = startprogram(argc, argv, kFrame);
    if (line.start != CommandLine::Start::run) {
        return endatstart(line, kFrame);
    }
    const std::string& from = line.arguments[1];
    const std::string& to = line.arguments[2];
    const std::optional<PaletteFormat> source = formatofname(from);
    if (!source || !readable(*source)) {
        quitprogram(unknownextension(from));
    }
    const std::optional<PaletteFormat> target = formatofname(to);
    if (!target) {
        quitprogram(unknownextension(to));
    }
    const std::optional<int> row = line.arguments.size() > 3 ? parserow(line.arguments[3]) : 0;
    if (!row) {
        quitprogram("ERROR. The row must be a number from 0 to 15, not \"" + line.arguments[3] + "\".");
    }

    std::printf("Reading %s...\n", from.c_str());
    const FileContents file = readwholefile(from, kLargestFile);
    if (file.problem != FileProblem::none) {
        quitprogram(unreadable(from, file.problem));
    }
    const PaletteRead read = readpalette(*source, file.bytes, from);
    if (!read.problem.empty()) {
        quitprogram("ERROR. " + read.problem + ".");
    }
    std::printf("%s: %s, %s colours\n", from.c_str(), read.kind.c_str(), std::to_string(read.colours.size()).c_str());
    const std::size_t first = kColours * static_cast<std::size_t>(*row);
    if (read.colours.size() < first + kColours) {
        quitprogram("ERROR. " + from + " holds " + std::to_string(read.colours.size()) + " colours: row " +
                    std::to_string(*row) + " needs colours " + std::to_string(first) + " to " +
                    std::to_string(first + kColours - 1) + ".");
    }
    Palette palette{};
    std::copy_n(read.colours.begin() + static_cast<std::ptrdiff_t>(first), kColours, palette.begin());
    std::printf("Row %i: colours %i to %i\n", *row, static_cast<int>(first), static_cast<int>(first + kColours - 1));
    printcolourtable(palette);

    std::printf("\nSaving color-data to %s (%s)\n", to.c_str(), formatname(*target));
    if (!replacefile(to, writepalette(*target, palette, to))) {
        quitprogram("ERROR. " + to + " couldn't be written.");
    }
    std::fputs(kWrittenSuccessfully, stdout);
    return finishrun();
}
