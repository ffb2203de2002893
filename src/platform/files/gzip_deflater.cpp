#include "platform/files/gzip_deflater.h"

#include <cstddef>

namespace bw {
namespace {

// zlib's window of 2^15 bytes, plus 16 for the gzip wrapper rather than zlib's own.
constexpr int GZIP_WINDOW_BITS = 15 + 16;
constexpr int MEMORY_LEVEL = 8;
// Room added to the output at a time.
constexpr std::size_t OUTPUT_STEP = 64 * 1024;

}  // namespace

GzipDeflater::~GzipDeflater() { End(); }

void GzipDeflater::End() {
    if (started) {
        deflateEnd(&stream);
        started = false;
    }
}

bool GzipDeflater::Start() {
    End();
    stream = z_stream{};
    started = deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, GZIP_WINDOW_BITS,
                           MEMORY_LEVEL, Z_DEFAULT_STRATEGY) == Z_OK;
    return started;
}

bool GzipDeflater::Deflate(int flush, std::string& out) {
    for (;;) {
        const std::size_t used = out.size();
        out.resize(used + OUTPUT_STEP);
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + used);
        stream.avail_out = static_cast<uInt>(OUTPUT_STEP);
        const int result = deflate(&stream, flush);
        out.resize(out.size() - stream.avail_out);
        if (result == Z_STREAM_END) return true;
        if (result != Z_OK && result != Z_BUF_ERROR) return false;
        // Done when deflate left room: it has taken all the input it could for this flush.
        if (stream.avail_out != 0 && stream.avail_in == 0 && flush != Z_FINISH) return true;
    }
}

bool GzipDeflater::Add(std::string_view bytes, std::string& out) {
    if (!started) return false;
    // zlib counts its input in uInt: a longer text goes in in slices.
    constexpr std::size_t SLICE = 1u << 30;
    for (std::size_t at = 0; at < bytes.size(); at += SLICE) {
        const std::string_view slice = bytes.substr(at, SLICE);
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(slice.data()));
        stream.avail_in = static_cast<uInt>(slice.size());
        if (!Deflate(Z_NO_FLUSH, out)) return false;
    }
    return true;
}

bool GzipDeflater::Finish(std::string& out) {
    if (!started) return false;
    stream.next_in = nullptr;
    stream.avail_in = 0;
    const bool finished = Deflate(Z_FINISH, out);
    End();
    return finished;
}

}  // namespace bw
