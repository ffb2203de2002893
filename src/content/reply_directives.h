#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/internet/http_response.h"

namespace bw {

// What an HTTP reply's headers ask of crawlers about the page, before its markup is read.
struct ReplyDirectives {
    bool noindex = false;
    bool nofollow = false;
    // The targets of the "Link:" values' links whose rel holds "canonical", in order, as
    // written (references to resolve against the page's address).
    std::vector<std::u16string> canonicalHrefs;
};

// Reads response's X-Robots-Tag values (ReadRobotsTag) and Link values (ReadLinkHeader).
[[nodiscard]] ReplyDirectives ReadReplyDirectives(const HttpResponse& response);

// Reads one X-Robots-Tag value into directives: a list of robots directives
// (ReadRobotsDirectives), which may start with a crawler's name and ':' ("otherbot: noindex");
// a value for another crawler than the program (its product token, letter case aside) changes
// nothing. Names of directives that take a value ("max-snippet: 20") are not crawler names.
void ReadRobotsTag(std::string_view value, ReplyDirectives& directives);

// Adds to directives the target of every link of a Link value ("<https://a.test/x>;
// rel=\"canonical\", <...>") whose rel parameter, quoted or not, holds the word "canonical"
// (letter case aside).
void ReadLinkHeader(std::string_view value, ReplyDirectives& directives);

}  // namespace bw
