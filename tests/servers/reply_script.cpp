#include "servers/reply_script.h"

namespace bw::test {

std::string ToHex(std::string_view bytes) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        hex.push_back(DIGITS[byte >> 4]);
        hex.push_back(DIGITS[byte & 0x0F]);
    }
    return hex;
}

ReplyScript& ReplyScript::Send(std::string_view bytes) {
    steps.push_back("{\"send\":\"" + ToHex(bytes) + "\"}");
    return *this;
}

ReplyScript& ReplyScript::Drip(std::string_view bytes, std::uint32_t everyMs,
                               std::size_t bytesPerStep) {
    steps.push_back("{\"drip\":\"" + ToHex(bytes) + "\",\"every_ms\":" + std::to_string(everyMs) +
                    ",\"size\":" + std::to_string(bytesPerStep) + "}");
    return *this;
}

ReplyScript& ReplyScript::Repeat(std::string_view bytes, std::size_t count) {
    steps.push_back("{\"repeat\":\"" + ToHex(bytes) + "\",\"count\":" + std::to_string(count) +
                    "}");
    return *this;
}

ReplyScript& ReplyScript::Pause(std::uint32_t milliseconds) {
    steps.push_back("{\"pause_ms\":" + std::to_string(milliseconds) + "}");
    return *this;
}

ReplyScript& ReplyScript::Hold() {
    steps.emplace_back("{\"hold\":true}");
    return *this;
}

ReplyScript& ReplyScript::Reset() {
    steps.emplace_back("{\"reset\":true}");
    return *this;
}

std::string ReplyScript::ToJson() const {
    std::string json = "[";
    for (std::size_t i = 0; i < steps.size(); ++i) {
        json += (i == 0 ? "" : ",") + steps[i];
    }
    return json + "]";
}

}  // namespace bw::test
