// The part of a picture that kestrel ROM SHOT PART searches, in
// ImageMagick's geometry WxH+X+Y.
#pragma once

#include "outcome.h"

#include <string>

struct PicturePart {
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
};

enum class PartProblem {
    none,
    malformed, // no WxH+X+Y
    outside,   // it reaches past the picture
};

// The part that `text` names of a picture of `width` x `height` pixels; WxH
// alone, as ImageMagick takes it, is WxH+0+0.
Outcome<PicturePart, PartProblem> parsepart(const std::string& text, int width, int height);

// The message of a part that parsepart refused.
std::string partmessage(const std::string& text, int width, int height, PartProblem problem);
