#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace bw {

// The status and header lines of one HTTP reply, as received.
struct ReplyHeaders {
    long status = 0;
    std::vector<std::string> lines;  // "Name: value", without the line end

    // The value of the first line whose name equals name (ASCII letter case
    // ignored), without the spaces and tabs around it. False when there is none.
    [[nodiscard]] bool Find(std::string_view name, std::string& value) const;
    // The values of every line whose name equals name, in the order received, each as Find
    // gives it; empty ones left out.
    [[nodiscard]] std::vector<std::string> FindAll(std::string_view name) const;
};

}  // namespace bw
