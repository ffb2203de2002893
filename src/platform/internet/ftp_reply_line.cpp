#include "platform/internet/ftp_reply_line.h"

#include "platform/codepage/utf8.h"

namespace bw {
namespace {

bool IsControl(char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// What stands in the line for the text's units from index on, and how many units it takes.
struct Piece {
    std::u16string_view text;
    std::size_t units = 1;
};

// escape holds the piece's text when it is an escape.
Piece PieceAt(std::u16string_view text, std::size_t index, char16_t (&escape)[4]) {
    const char16_t c = text[index];
    if (c == u'\n') return {u" "};  // the joint between the lines of a multi-line reply
    if (IsControl(c)) {
        constexpr char16_t HEX[] = u"0123456789abcdef";
        escape[0] = u'\\';
        escape[1] = u'x';
        escape[2] = HEX[(c >> 4) & 0xF];
        escape[3] = HEX[c & 0xF];
        return {{escape, 4}};
    }
    const std::size_t units = IsHighSurrogate(c) && index + 1 < text.size() ? 2 : 1;
    return {text.substr(index, units), units};
}

}  // namespace

std::u16string FtpReplyLine(const FtpReply& reply, std::string_view secret) {
    if (!secret.empty() && reply.text.find(secret) != std::string::npos) return {};
    std::u16string decoded;
    AppendUtf8AsUtf16(reply.text, decoded);
    std::u16string line;
    char16_t escape[4];
    for (std::size_t index = 0; index < decoded.size();) {
        const Piece piece = PieceAt(decoded, index, escape);
        if (line.size() + piece.text.size() > MAX_REPLY_TEXT_LENGTH) break;
        line += piece.text;
        index += piece.units;
    }
    return line;
}

}  // namespace bw
