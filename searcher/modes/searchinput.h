// What kestrel searches a ROM by, after the ROM's name: a picture, a colour
// memory (a savestate or a CGRAM dump) or a palette file, told by the file's
// first bytes and then by its name. A ROM image's name there, as a wildcard
// that matches several ROMs gives, is no such thing and is left alone.
#pragma once

#include "outcome.h"

#include <optional>
#include <string>

// Whether the name is a ROM image's: .smc, .sfc, .swc, .fig, .rom, .bs in any
// letter case.
bool isromname(const std::string& name);

enum class InputKind {
    picture,     // PNG, BMP or GIF
    colours,     // a savestate or a dump
    palettefile, // .gpl, .pal, .act, .tpl, .mw3
};

enum class InputProblem {
    none,
    missing,
    folder,
    unreadable,
    toolarge,
    jpeg,    // lossy: its colours are not the console's
    webp,    // not read
    text,    // a text file of no palette file's name
    unknown, // of no kind, and no dump's size
};

struct SearchInput {
    InputKind kind = InputKind::colours;
    std::string bytes;
};

// The file `name`, read whole, and what it is.
Outcome<SearchInput, InputProblem> readsearchinput(const std::string& name);

// What the bytes of a file `name` are, as readsearchinput tells it.
Outcome<SearchInput, InputProblem> searchinputof(const std::string& name, const std::string& bytes);

// What the file `name` is where it stands first, in the ROM's place, and a
// ROM's name follows: a picture, a savestate, a CGRAM dump (told by its size
// as well, as a ROM may be named .bin) or a palette file, as the message of
// swapped arguments names it; none when it is none of them.
std::optional<const char*> kindinromsplace(const std::string& name);

// The message of a file `name` that readsearchinput refused; `size` is the
// number of bytes it holds.
std::string inputmessage(const std::string& name, const Outcome<SearchInput, InputProblem>& input);
