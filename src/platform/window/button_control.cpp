// "Button": push buttons, check boxes and radio buttons. Boxes and radio buttons that are
// not automatic keep their mark when clicked: only BM_SETCHECK changes it.

#include <QButtonGroup>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include "platform/window/control_factories.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_styles.h"

namespace bw {

namespace {

template <typename Base>
class ManualMarkButton final : public Base {
  public:
    using Base::Base;

  protected:
    void nextCheckState() override {}
};

QAbstractButton* MakeButtonWidget(std::uint32_t kind, QWidget* parent) {
    switch (kind) {
        case BS_CHECKBOX:
            return new ManualMarkButton<QCheckBox>(parent);
        case BS_AUTOCHECKBOX:
            return new QCheckBox(parent);
        case BS_RADIOBUTTON: {
            // Marks follow BM_SETCHECK alone: a group of its own that is not exclusive keeps
            // Qt from unchecking the others, while the button stays auto-exclusive, which is
            // what tells assistive technology that it is a radio button.
            auto* radio = new ManualMarkButton<QRadioButton>(parent);
            auto* group = new QButtonGroup(radio);
            group->setExclusive(false);
            group->addButton(radio);
            return radio;
        }
        case BS_AUTORADIOBUTTON:
            return new QRadioButton(parent);
        default: {
            auto* push = new QPushButton(parent);
            push->setDefault(kind == BS_DEFPUSHBUTTON);
            return push;
        }
    }
}

class ButtonControl final : public BuiltinControl {
  public:
    explicit ButtonControl(const ControlContext& context)
        : button(MakeButtonWidget(context.style & BS_TYPEMASK, context.parentWidget)) {
        WindowHandle handle = context.handle;
        QObject::connect(button, &QAbstractButton::clicked,
                         [handle] { NotifyCommand(handle, BN_CLICKED); });
    }
    QWidget* Widget() override { return button; }
    bool Handle(MessageId message, WParam wParam, LParam, LResult& result) override {
        switch (message) {
            case BM_SETCHECK: {
                QSignalBlocker blocker(button);
                button->setChecked(wParam == BST_CHECKED);
                result = 0;
                return true;
            }
            case BM_GETCHECK:
                result = button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
                return true;
            case BM_CLICK:
                button->click();
                result = 0;
                return true;
            default:
                return false;
        }
    }
    void SetText(const QString& text) override { button->setText(text); }
    QString Text() const override { return button->text(); }

  private:
    QAbstractButton* button;
};

}  // namespace

std::unique_ptr<BuiltinControl> MakeButtonControl(const ControlContext& context) {
    return std::make_unique<ButtonControl>(context);
}

}  // namespace bw
