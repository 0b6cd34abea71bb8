// kestrel ROM COLOURS [SHOT]: every row of a colour memory (a savestate or a
// CGRAM dump) or of a palette file, found whole or in pieces; a state's
// screen held against the screenshot SHOT of its moment.
#pragma once

#include "findings.h"
#include "look/simdpaths.h"
#include "modes/searchinput.h"
#include "outcome.h"

#include <optional>
#include <string>

// A screenshot of a state's moment, to hold the state's screen against.
struct ShotFile {
    std::string name;
    std::string bytes;
};

struct ColoursRequest {
    std::string romname;
    std::string name; // of the colour memory or palette file
    SearchInput input;
    SimdPath path = SimdPath::plain;
    std::optional<ShotFile> shot;
};

// The rows of the file read, the ROM opened and searched for them, printing
// nothing; the ROM is left open for the report to read. A failure says at
// which step, the run as far as it went.
Outcome<ColoursRun, RunProblem> searchcolours(const ColoursRequest& request);
