#pragma once

#include <cstddef>
#include <string_view>

namespace bw {

// What the processing log needs from the panel that shows its text. The window layer
// implements it with a read-only text view; tests implement it with a recorder.
class LogView {
  public:
    // The view keeps at most this many characters: once the text grows past it, the view
    // shows its last VIEW_TEXT_LIMIT characters.
    static constexpr std::size_t VIEW_TEXT_LIMIT = 0x500000;

    virtual ~LogView() = default;

    // Adds text (which may hold CR LF line breaks) at the end. Must cost O(text), not
    // O(whole text), so that a long log stays cheap to extend.
    virtual void AppendText(std::u16string_view text) = 0;
    // Replaces the whole text (an empty text clears the view).
    virtual void SetText(std::u16string_view text) = 0;
    virtual void ScrollToBottom() = 0;
};

}  // namespace bw
