// kestrel ROM SHOT [PART]: the places that hold the colours of a screenshot
// or of a part of it, in any order.
#pragma once

#include "findings.h"
#include "look/simdpaths.h"
#include "outcome.h"

#include <optional>
#include <string>

struct PictureRequest {
    std::string romname;
    std::string name; // of the picture
    std::string bytes;
    std::optional<std::string> part; // WxH+X+Y, as given
    SimdPath path = SimdPath::plain;
};

// The picture read, its colours told, the ROM opened and searched for them,
// printing nothing; the ROM is left open for the report to read. A failure
// says at which step, the run as far as it went.
Outcome<PictureRun, RunProblem> searchpicture(const PictureRequest& request);
