#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "reporting/log_view.h"

namespace bw::test {

// Keeps the text a real view would show and every piece it was asked to append.
class RecordingLogView : public LogView {
  public:
    enum class Scroll { NONE, BOTTOM };

    void AppendText(std::u16string_view piece) override {
        text += piece;
        appended.emplace_back(piece);
    }
    void SetText(std::u16string_view whole) override {
        text.assign(whole);
        ++setCount;
    }
    void ScrollToBottom() override { lastScroll = Scroll::BOTTOM; }

    std::u16string text;
    std::vector<std::u16string> appended;
    int setCount = 0;
    Scroll lastScroll = Scroll::NONE;
};

}  // namespace bw::test
