// The picture that kestrel ROM SHOT [PART] searches: the message of one that
// cannot be read, and the part of it, in ImageMagick's geometry WxH+X+Y.
#pragma once

#include "formats/picture.h"
#include "outcome.h"

#include <string>

// The message of a picture `name` that readpicture refused.
std::string picturemessage(const std::string& name, PictureProblem problem);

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
