#pragma once

#include <string>
#include <string_view>

#include <zlib.h>

namespace bw {

// Compresses one stream of bytes into the gzip format (RFC 1952) with zlib, appending the
// compressed bytes to the caller's string as they come. The header carries no name and no
// time, so the same bytes always compress alike.
class GzipDeflater {
  public:
    GzipDeflater() = default;
    ~GzipDeflater();
    GzipDeflater(const GzipDeflater&) = delete;
    GzipDeflater& operator=(const GzipDeflater&) = delete;

    // Starts a new stream (ending one begun before). False when zlib has no memory for it.
    [[nodiscard]] bool Start();
    // Compresses bytes into out. False on a zlib failure or when not started.
    [[nodiscard]] bool Add(std::string_view bytes, std::string& out);
    // Writes what is still held and the gzip trailer into out, ending the stream.
    [[nodiscard]] bool Finish(std::string& out);

  private:
    // Runs deflate with flush over the input set in stream, growing out as it needs.
    [[nodiscard]] bool Deflate(int flush, std::string& out);
    void End();

    z_stream stream{};
    bool started = false;
};

}  // namespace bw
