// "COMBOBOX": a drop-down list (CBS_DROPDOWNLIST). The height given at creation includes
// the open list, as the classic control counts it; the closed box keeps its own height.
// A choice by the user reports CBN_SELCHANGE; CB_SETCURSEL reports nothing.

#include <algorithm>

#include <QComboBox>

#include "platform/window/control_factories.h"
#include "platform/window/window_messages.h"

namespace bw {

namespace {

class ComboBoxControl final : public BuiltinControl {
  public:
    explicit ComboBoxControl(const ControlContext& context)
        : combo(new QComboBox(context.parentWidget)) {
        combo->setEditable(false);
        WindowHandle handle = context.handle;
        QObject::connect(combo, &QComboBox::activated,
                         [handle] { NotifyCommand(handle, CBN_SELCHANGE); });
    }
    QWidget* Widget() override { return combo; }
    void Place(int x, int y, int width, int height) override {
        int closedHeight = std::min(height, std::max(22, combo->sizeHint().height()));
        combo->setGeometry(x, y, width, closedHeight);
    }
    bool Handle(MessageId message, WParam wParam, LParam lParam, LResult& result) override {
        switch (message) {
            case CB_RESETCONTENT:
                combo->clear();
                result = 0;
                return true;
            case CB_ADDSTRING:
                if (lParam == 0) {
                    result = CB_ERR;
                    return true;
                }
                combo->addItem(QString::fromUtf16(reinterpret_cast<const char16_t*>(lParam)));
                result = combo->count() - 1;
                return true;
            case CB_GETCOUNT:
                result = combo->count();
                return true;
            case CB_SETCURSEL: {
                auto index = static_cast<int>(static_cast<std::intptr_t>(wParam));
                QSignalBlocker blocker(combo);
                if (index < 0 || index >= combo->count()) {
                    combo->setCurrentIndex(-1);
                    result = CB_ERR;
                } else {
                    combo->setCurrentIndex(index);
                    result = index;
                }
                return true;
            }
            case CB_GETCURSEL:
                result = combo->currentIndex() < 0 ? CB_ERR : combo->currentIndex();
                return true;
            default:
                return false;
        }
    }
    void SetText(const QString&) override {}
    QString Text() const override { return combo->currentText(); }

  private:
    QComboBox* combo;
};

}  // namespace

std::unique_ptr<BuiltinControl> MakeComboBoxControl(const ControlContext& context) {
    return std::make_unique<ComboBoxControl>(context);
}

}  // namespace bw
