// The common end of the searches for rows and pictures, after their report:
// the table and the picture written, each whole or not at all, and the line
// that names them.
#pragma once

#include "formats/picture.h"
#include "formats/screen/renderer.h"
#include "outcome.h"

#include <optional>
#include <string>

// Colours as 24-bit colour blocks: on a terminal, unless NO_COLOR is set.
bool showswatches();

enum class FilesProblem {
    none,
    table,   // palettes.tsv could not be written
    picture, // palettes.png could not be written
    screen,  // screen.png could not be written
};

// Writes palettes.tsv (`table`, in the system's line ends), palettes.png
// and, of a state whose screen is redrawn, screen.png, each whole or not at
// all.
Outcome<Done, FilesProblem> writefiles(const std::string& table, const Picture& picture,
                                       const std::optional<Picture>& screen = std::nullopt);

// The screen redrawn, its colours widened by bit replication.
Picture screenpicture(const RenderedScreen& screen);

// The message of a file that could not be written.
const char* filesmessage(FilesProblem problem);
