#include "gunzip.h"

#include <zlib.h>

namespace bw::test {

std::string Gunzip(const std::string& compressed) {
    z_stream stream{};
    if (inflateInit2(&stream, 15 + 16) != Z_OK) return {};
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    std::string plain;
    int result = Z_OK;
    while (result == Z_OK) {
        char room[16384];
        stream.next_out = reinterpret_cast<Bytef*>(room);
        stream.avail_out = sizeof room;
        result = inflate(&stream, Z_NO_FLUSH);
        plain.append(room, sizeof room - stream.avail_out);
    }
    const bool whole = result == Z_STREAM_END && stream.avail_in == 0;
    inflateEnd(&stream);
    return whole ? plain : std::string();
}

}  // namespace bw::test
