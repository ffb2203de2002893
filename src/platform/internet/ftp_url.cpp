#include "platform/internet/ftp_url.h"

#include <memory>
#include <utility>

#include <curl/curl.h>

#include "platform/codepage/utf8.h"

namespace bw {
namespace {

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// True when the field can only be a host with an optional port.
bool HoldsOnlyHostAndPort(std::string_view field) {
    if (field.empty()) return false;
    for (const char c : field) {
        if (IsControl(static_cast<unsigned char>(c)) || c == ' ' || c == '@' || c == '/' ||
            c == '\\' || c == '?' || c == '#' || c == '%') {
            return false;
        }
    }
    return true;
}

bool CanNameOneEntry(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (const char c : name) {
        if (c == '/' || IsControl(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

bool IsUnreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

void AppendPercentEncoded(std::string_view name, std::string& url) {
    constexpr char HEX[] = "0123456789ABCDEF";
    for (const char c : name) {
        if (IsUnreserved(c)) {
            url += c;
        } else {
            const auto byte = static_cast<unsigned char>(c);
            url += '%';
            url += HEX[byte >> 4];
            url += HEX[byte & 0xF];
        }
    }
}

}  // namespace

bool FtpServerUrl(std::u16string_view server, std::string& url) {
    std::string field;
    AppendUtf16AsUtf8(server, field);
    if (!HoldsOnlyHostAndPort(field)) return false;
    std::string candidate = "ftp://" + field;
    const std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, candidate.c_str(), 0) != CURLUE_OK) {
        return false;
    }
    url = std::move(candidate);
    return true;
}

bool AppendFtpPath(std::span<const std::string> names, bool directory, std::string& url) {
    for (const std::string& name : names) {
        if (!CanNameOneEntry(name)) return false;
    }
    url += "/%2F";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) url += '/';
        AppendPercentEncoded(names[i], url);
    }
    if (directory) url += '/';
    return true;
}

}  // namespace bw
