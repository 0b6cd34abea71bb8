// Decompression of the streams that savestates hold: through zlib, and in
// the web page through the browser (inflate_browser.cpp).
#pragma once

#include "outcome.h"

#include <cstddef>
#include <string>

enum class Wrapping {
    zlib, // a zlib stream: header, deflate data, Adler-32
    gzip, // one gzip member
};

enum class InflateProblem {
    none,
    malformed, // not a whole stream of its wrapping, or followed by more bytes
    toolarge,  // it would decompress to more than the limit
    // In the web page: not inflated yet, and now asked for (inflate_browser.cpp).
    unanswered,
};

// The bytes that `stream` decompresses to, at most `limit` of them.
Outcome<std::string, InflateProblem> inflatestream(const std::string& stream, Wrapping wrapping, std::size_t limit);
