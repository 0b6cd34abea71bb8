/*
 * Inflates a zlib or gzip stream held in memory, in one call. A loop hands zlib up to UINT_MAX
 * bytes of input and 64 KiB of output room at a time, until the stream ends, zlib reports an error
 * or the output passes the limit. Only a stream that ends exactly at the last input byte gives its
 * bytes; otherwise the result is an empty string and a problem.
 */
#include "formats/inflate.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace {

// zlib's window bits, and the 16 that it adds for a gzip member.
constexpr int kWindowBits = 15;
constexpr int kGzipBits = 16;
constexpr std::size_t kPiece = std::size_t{1} << 16;

} // namespace

Outcome<std::string, InflateProblem> inflatestream(const std::string& stream, Wrapping wrapping, std::size_t limit)
{
    z_stream z{};
    if (inflateInit2(&z, wrapping == Wrapping::gzip ? kWindowBits + kGzipBits : kWindowBits) != Z_OK) {
        return {InflateProblem::malformed, {}};
    }
    // zlib counts in unsigned int: the input goes in in pieces, as the output does.
    std::string out;
    std::size_t fed = 0;
    int status = Z_OK;
    while (status == Z_OK) {
        if (z.avail_in == 0 && fed < stream.size()) {
            const std::size_t piece = std::min<std::size_t>(stream.size() - fed, UINT_MAX);
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data() + fed));
            z.avail_in = static_cast<uInt>(piece);
            fed += piece;
        }
        // Output may grow to limit + 1 bytes: the extra byte tells a stream of exactly `limit`
        // bytes, which still reaches its end, from a larger one, reported as toolarge below.
        if (out.size() >= limit + 1) {
            break;
        }
        const std::size_t before = out.size();
        out.resize(before + std::min(kPiece, limit + 1 - before));
        z.next_out = reinterpret_cast<Bytef*>(out.data() + before);
        z.avail_out = static_cast<uInt>(out.size() - before);
        status = inflate(&z, Z_NO_FLUSH);
        out.resize(out.size() - z.avail_out);
        if (status == Z_BUF_ERROR && z.avail_in == 0 && fed == stream.size()) {
            break; // the stream ends before its end
        }
        if (status == Z_BUF_ERROR) {
            status = Z_OK;
        }
    }
    const bool whole = status == Z_STREAM_END && z.avail_in == 0 && fed == stream.size();
    inflateEnd(&z);
    if (out.size() > limit) {
        return {InflateProblem::toolarge, {}};
    }
    return {whole ? InflateProblem::none : InflateProblem::malformed, whole ? out : std::string()};
}
