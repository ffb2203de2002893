#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "reporting/progress_view.h"

namespace bw::test {

// Keeps what a real dialog would show: every cell's text, both bars and the OK state.
class RecordingProgressView : public ProgressView {
  public:
    bool CreateDialog() override {
        if (!creatable) {
            return false;
        }
        exists = true;
        cells = {};
        ++createCount;
        return true;
    }
    void DestroyDialog() override {
        exists = false;
        ++destroyCount;
    }
    void SetCellText(ProgressCell cell, std::u16string_view text) override {
        cells[static_cast<std::size_t>(cell)] = text;
    }
    void SetBarRange(ProgressBar bar, std::uint32_t total) override {
        bars[static_cast<std::size_t>(bar)].range = total;
    }
    void SetBarPosition(ProgressBar bar, std::uint32_t position) override {
        bars[static_cast<std::size_t>(bar)].position = position;
    }
    void SetOkEnabled(bool enabled) override { okEnabled = enabled; }

    const std::u16string& Cell(ProgressCell cell) const {
        return cells[static_cast<std::size_t>(cell)];
    }

    struct Bar {
        std::uint32_t range = 0;
        std::uint32_t position = 0;
    };
    bool creatable = true;
    bool exists = false;
    int createCount = 0;
    int destroyCount = 0;
    bool okEnabled = true;
    std::array<std::u16string, PROGRESS_CELL_COUNT> cells{};
    std::array<Bar, 2> bars{};
};

}  // namespace bw::test
