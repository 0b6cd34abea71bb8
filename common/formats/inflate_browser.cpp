// In the web page the browser inflates (its DecompressionStream), which it
// does only asynchronously, while a tool's run is synchronous. So a run asks
// and the worker answers before the next (web/worker.js): a stream that the
// worker has not inflated yet is noted as asked for and is malformed to this
// run; the worker inflates every stream asked for, at most one byte past its
// limit, and starts the run again with the answers, until nothing more is
// asked. The run whose streams were all answered is the one the page shows.
// A reader of streams side by side (RZIP's chunks) reads on past one not
// answered, so that a run asks for all of them: a run for each depth of
// streams inside streams, not one for each stream.
#include "formats/inflate.h"

#include <emscripten.h>

namespace {

// The size of the answer for the stream, -2 where the browser found it
// malformed, or -1 where it is not yet answered (then asked for).
EM_JS(double, answeredsize, (const char* stream, double length, int gzip, double limit),
      { return Module["inflated"](HEAPU8.subarray(stream, stream + length), gzip != 0, limit); });

// Copies the answer for the stream last asked about into `to`.
EM_JS(void, copyanswer, (char* to), { HEAPU8.set(Module["answer"](), to); });

constexpr double kUnanswered = -1;
constexpr double kMalformed = -2;

} // namespace

Outcome<std::string, InflateProblem> inflatestream(const std::string& stream, Wrapping wrapping, std::size_t limit)
{
    const double size = answeredsize(stream.data(), static_cast<double>(stream.size()), wrapping == Wrapping::gzip,
                                     static_cast<double>(limit));
    if (size == kUnanswered) {
        return {InflateProblem::unanswered, {}};
    }
    if (size == kMalformed) {
        return {InflateProblem::malformed, {}};
    }
    if (size > static_cast<double>(limit)) {
        return {InflateProblem::toolarge, {}};
    }
    std::string out(static_cast<std::size_t>(size), '\0');
    copyanswer(out.data());
    return {InflateProblem::none, out};
}
