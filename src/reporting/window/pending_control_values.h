#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/window/control_desc.h"
#include "reporting/cell_text.h"
#include "reporting/format_duration.h"

namespace bw {

// The texts, bar ranges and bar positions that a dialog's controls are to show, kept until
// they are handed over. A crawl changes a few controls hundreds of times per page; keeping a
// value costs a comparison and a copy, and only the last one reaches the control. A text
// given as a number (in decimal with a fixed suffix, or a duration) is kept as the number
// and written only when handed over.
// Controls are named by their index (below CAPACITY) in the dialog's list.
class PendingControlValues {
  public:
    static constexpr std::size_t CAPACITY = 64;

    // Forgets every value, handed over or not: the next value of each control counts as new.
    void Forget() {
        known = {};
        waiting = {};
        numberMarks = 0;
        durationMarks = 0;
    }

    // Each keeps value for the control at index until HandOver. Answers false when the
    // control shows or is to show that value already, true when it is new.
    bool SetText(std::size_t index, std::u16string_view value) {
        const std::uint64_t bit = Bit(index);
        if ((numberMarks & bit) != 0) {
            // Compare with the number's text from here on.
            UseNumberText(index, [&](std::u16string_view text) { (void)texts[index].Keep(text); });
            numberMarks &= ~bit;
            durationMarks &= ~bit;
        }
        if (!texts[index].Keep(value) && (known.texts & bit) != 0) return false;
        known.texts |= bit;
        waiting.texts |= bit;
        return true;
    }
    // Keeps value in decimal, followed by suffix, as the text of the control at index;
    // answers as SetText would. suffix is at most SUFFIX_CAPACITY units and must stay valid
    // until the values are forgotten or the control gets another text (a literal, say).
    bool SetNumber(std::size_t index, std::uint32_t value, std::u16string_view suffix = {}) {
        const std::uint64_t bit = Bit(index);
        suffix = suffix.substr(0, SUFFIX_CAPACITY);
        const bool shown =
            (known.texts & bit) != 0 &&
            ((numberMarks & ~durationMarks & bit) != 0
                 ? numbers[index] == value && suffixes[index] == suffix
                 : ShowsText(index, CellText().Number(value).Literal(suffix).View()));
        numbers[index] = value;
        suffixes[index] = suffix;
        numberMarks |= bit;
        durationMarks &= ~bit;
        return Kept(shown, bit);
    }
    // Keeps milliseconds as the text of the control at index, as FormatDuration writes it;
    // answers as SetText would.
    bool SetDuration(std::size_t index, std::uint64_t milliseconds) {
        const std::uint64_t bit = Bit(index);
        const bool shown =
            (known.texts & bit) != 0 && ((numberMarks & durationMarks & bit) != 0
                                             ? SameShownDuration(numbers[index], milliseconds)
                                             : ShowsText(index, FormatDuration(milliseconds)));
        numbers[index] = milliseconds;
        numberMarks |= bit;
        durationMarks |= bit;
        return Kept(shown, bit);
    }
    bool SetRange(std::size_t index, std::uint32_t value) {
        return Keep(ranges[index], value, Bit(index), known.ranges, waiting.ranges);
    }
    bool SetPosition(std::size_t index, std::uint32_t value) {
        return Keep(positions[index], value, Bit(index), known.positions, waiting.positions);
    }

    // True while some value has not been handed over.
    bool IsWaiting() const { return (waiting.texts | waiting.ranges | waiting.positions) != 0; }
    // True while a value of the control at index has not been handed over.
    bool IsWaiting(std::size_t index) const {
        return ((waiting.texts | waiting.ranges | waiting.positions) & Bit(index)) != 0;
    }

    // Hands each waiting value to controls[index].window: a text (or a number's) as
    // SetWindowText, a range as PBM_SETRANGE32 from 0, a position as PBM_SETPOS. A call made
    // meanwhile (by a control's refresher) finds nothing waiting.
    void HandOver(std::span<const ControlDesc> controls);

    // The longest suffix of a number: room for it beside the largest number.
    static constexpr std::size_t SUFFIX_CAPACITY = CellText::CAPACITY - 10;

  private:
    // Calls use with the text of the number kept for the control at index.
    template <typename Use>
    void UseNumberText(std::size_t index, Use use) const {
        if ((durationMarks & Bit(index)) != 0) {
            use(std::u16string_view(FormatDuration(numbers[index])));
        } else {
            use(CellText().Number(numbers[index]).Literal(suffixes[index]).View());
        }
    }
    // True when the text kept for the control at index, given or a number's, is text.
    bool ShowsText(std::size_t index, std::u16string_view text) const {
        if ((numberMarks & Bit(index)) == 0) return texts[index].View() == text;
        bool equal = false;
        UseNumberText(index, [&](std::u16string_view kept) { equal = kept == text; });
        return equal;
    }
    // After a text or number was kept: marks it known and waiting unless it was shown.
    bool Kept(bool shown, std::uint64_t bit) {
        if (shown) return false;
        known.texts |= bit;
        waiting.texts |= bit;
        return true;
    }

    // A text kept in place when it is short, as the numbers and times of the cells are (a
    // string's assignment costs more than their copy), and in a string otherwise.
    class KeptText {
      public:
        // Keeps value; answers whether it differs from the text kept before.
        bool Keep(std::u16string_view value) {
            bool differs = value.size() != length;
            length = value.size();
            if (length > SHORT_LENGTH) {
                if (!differs && longText == value) return false;
                longText.assign(value);
                return true;
            }
            // Unit by unit, as the caller has just written them: wider reads of units
            // written one by one would wait for the writes to reach the cache.
            for (std::size_t index = 0; index < length; ++index) {
                if (shortText[index] != value[index]) {
                    shortText[index] = value[index];
                    differs = true;
                }
            }
            return differs;
        }
        std::u16string_view View() const {
            return {length > SHORT_LENGTH ? longText.data() : shortText.data(), length};
        }

      private:
        static constexpr std::size_t SHORT_LENGTH = 24;

        std::size_t length = 0;
        std::array<char16_t, SHORT_LENGTH> shortText{};
        std::u16string longText;  // keeps its room for the next long text
    };

    struct Marks {
        std::uint64_t texts = 0;
        std::uint64_t ranges = 0;
        std::uint64_t positions = 0;
    };

    static std::uint64_t Bit(std::size_t index) { return std::uint64_t{1} << index; }
    static bool Keep(std::uint32_t& kept, std::uint32_t value, std::uint64_t bit,
                     std::uint64_t& knownMarks, std::uint64_t& waitingMarks) {
        if ((knownMarks & bit) != 0 && kept == value) return false;
        kept = value;
        knownMarks |= bit;
        waitingMarks |= bit;
        return true;
    }

    Marks known;                      // controls whose value below is theirs
    Marks waiting;                    // of those, the values not handed over yet
    std::uint64_t numberMarks = 0;    // controls whose text is the number in numbers, not texts
    std::uint64_t durationMarks = 0;  // of those, the numbers that are durations
    std::array<KeptText, CAPACITY> texts{};
    std::array<std::uint64_t, CAPACITY> numbers{};
    std::array<std::u16string_view, CAPACITY> suffixes{};  // of the numbers
    std::array<std::uint32_t, CAPACITY> ranges{};
    std::array<std::uint32_t, CAPACITY> positions{};
};

}  // namespace bw
