// "msctls_trackbar32": a horizontal slider. Dragging the thumb reports TB_THUMBTRACK per
// step and TB_THUMBPOSITION on release; keyboard, clicks beside the thumb and the mouse
// wheel report their line or page code; every move ends with TB_ENDTRACK. TBM_SETPOS
// reports nothing.

#include <QSlider>

#include "platform/window/control_factories.h"
#include "platform/window/window_messages.h"

namespace bw {

namespace {

std::uint16_t ScrollCodeOf(int action) {
    switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            return TB_LINEUP;
        case QAbstractSlider::SliderSingleStepAdd:
            return TB_LINEDOWN;
        case QAbstractSlider::SliderPageStepSub:
            return TB_PAGEUP;
        case QAbstractSlider::SliderPageStepAdd:
            return TB_PAGEDOWN;
        case QAbstractSlider::SliderToMinimum:
            return TB_TOP;
        default:
            return TB_BOTTOM;
    }
}

class TrackBarControl final : public TextlessControl {
  public:
    explicit TrackBarControl(const ControlContext& context)
        : slider(new QSlider(Qt::Horizontal, context.parentWidget)) {
        slider->setRange(0, 100);
        slider->setPageStep(10);
        slider->setTickPosition(QSlider::TicksBelow);
        slider->setTickInterval(10);
        WindowHandle handle = context.handle;
        QObject::connect(slider, &QSlider::sliderMoved, [handle](int position) {
            NotifyHorizontalScroll(handle, TB_THUMBTRACK, position);
        });
        QObject::connect(slider, &QSlider::sliderReleased,
                         [handle, this] { ReportMove(handle, TB_THUMBPOSITION, slider->value()); });
        QObject::connect(slider, &QSlider::actionTriggered, [this](int action) {
            pendingAction = action;
            valueBeforeAction = slider->value();
        });
        QObject::connect(slider, &QSlider::valueChanged, [handle, this](int position) {
            if (slider->isSliderDown() || pendingAction == QAbstractSlider::SliderNoAction) {
                return;
            }
            // A move without the thumb held is the mouse wheel: a line step each way.
            std::uint16_t code = pendingAction != QAbstractSlider::SliderMove
                                     ? ScrollCodeOf(pendingAction)
                                     : (position < valueBeforeAction ? TB_LINEUP : TB_LINEDOWN);
            pendingAction = QAbstractSlider::SliderNoAction;
            ReportMove(handle, code, position);
        });
    }
    QWidget* Widget() override { return slider; }
    bool Handle(MessageId message, WParam, LParam lParam, LResult& result) override {
        QSignalBlocker blocker(slider);
        switch (message) {
            case TBM_SETRANGE:
                slider->setRange(LowWord(static_cast<std::uintptr_t>(lParam)),
                                 HighWord(static_cast<std::uintptr_t>(lParam)));
                result = 0;
                return true;
            case TBM_SETPOS:
                slider->setValue(static_cast<int>(lParam));
                result = 0;
                return true;
            case TBM_GETPOS:
                // The thumb's place: while it is dragged it leads the value by one step.
                result = slider->sliderPosition();
                return true;
            case TBM_GETRANGEMIN:
                result = slider->minimum();
                return true;
            case TBM_GETRANGEMAX:
                result = slider->maximum();
                return true;
            default:
                return false;
        }
    }

  private:
    // A finished move: its own code, then TB_ENDTRACK.
    static void ReportMove(WindowHandle handle, std::uint16_t code, int position) {
        NotifyHorizontalScroll(handle, code, position);
        NotifyHorizontalScroll(handle, TB_ENDTRACK, position);
    }

    QSlider* slider;
    int pendingAction = QAbstractSlider::SliderNoAction;
    int valueBeforeAction = 0;
};

}  // namespace

std::unique_ptr<BuiltinControl> MakeTrackBarControl(const ControlContext& context) {
    return std::make_unique<TrackBarControl>(context);
}

}  // namespace bw
