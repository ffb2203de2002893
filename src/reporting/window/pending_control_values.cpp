#include "reporting/window/pending_control_values.h"

#include <bit>
#include <utility>

#include "platform/window/window_api.h"
#include "platform/window/window_messages.h"

namespace bw {
namespace {

// Calls hand(index) for each index marked in marks, lowest first.
template <typename Hand>
void ForEachMarked(std::uint64_t marks, Hand hand) {
    for (; marks != 0; marks &= marks - 1) {
        hand(static_cast<std::size_t>(std::countr_zero(marks)));
    }
}

}  // namespace

void PendingControlValues::HandOver(std::span<const ControlDesc> controls) {
    const Marks handed = std::exchange(waiting, {});
    ForEachMarked(handed.ranges, [&](std::size_t index) {
        SendMessage(controls[index].window, PBM_SETRANGE32, 0, static_cast<LParam>(ranges[index]));
    });
    ForEachMarked(handed.positions, [&](std::size_t index) {
        SendMessage(controls[index].window, PBM_SETPOS, positions[index], 0);
    });
    ForEachMarked(handed.texts, [&](std::size_t index) {
        if ((numberMarks & Bit(index)) != 0) {
            UseNumberText(index, [&](std::u16string_view text) {
                (void)SetWindowText(controls[index].window, text);
            });
        } else {
            (void)SetWindowText(controls[index].window, texts[index].View());
        }
    });
}

}  // namespace bw
