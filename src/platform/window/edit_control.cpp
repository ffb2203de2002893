// "Edit": a single-line edit. ES_PASSWORD masks, ES_READONLY refuses typing. Every change of
// the text, typed, set, or set through assistive technology, reports EN_UPDATE and then
// EN_CHANGE to the parent.

#include <QLineEdit>

#include "platform/window/control_factories.h"
#include "platform/window/window_edge.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_styles.h"

namespace bw {

namespace {

class EditControl final : public BuiltinControl {
  public:
    explicit EditControl(const ControlContext& context)
        : handle(context.handle), edit(new QLineEdit(context.parentWidget)) {
        if ((context.style & ES_PASSWORD) != 0) edit->setEchoMode(QLineEdit::Password);
        edit->setReadOnly((context.style & ES_READONLY) != 0);
        // The edge, if any, is drawn over the border; the text stays clear of it.
        edit->setFrame(false);
        const int edge = EdgeWidth(context.exStyle);
        edit->setTextMargins(2 + edge, edge, 2 + edge, edge);
        WindowHandle self = handle;
        QObject::connect(edit, &QLineEdit::textChanged, [self] { ReportChange(self); });
    }
    QWidget* Widget() override { return edit; }
    bool Handle(MessageId message, WParam wParam, LParam lParam, LResult& result) override {
        switch (message) {
            case EM_LIMITTEXT:
                edit->setMaxLength(wParam == 0 ? 32767 : static_cast<int>(wParam));
                result = 0;
                return true;
            case EM_SETREADONLY:
                edit->setReadOnly(wParam != 0);
                result = 1;
                return true;
            case EM_SETSEL: {
                auto length = static_cast<int>(edit->text().size());
                int start = static_cast<int>(static_cast<std::intptr_t>(wParam));
                int end = static_cast<int>(lParam);
                if (start < 0 || start > length) start = length;
                if (end < 0 || end > length) end = length;
                edit->setSelection(start, end - start);
                result = 0;
                return true;
            }
            default:
                return false;
        }
    }
    void SetText(const QString& text) override {
        {
            QSignalBlocker blocker(edit);
            edit->setText(text);
        }
        ReportChange(handle);
    }
    void SetInitialText(const QString& text) override {
        QSignalBlocker blocker(edit);
        edit->setText(text);
    }
    QString Text() const override { return edit->text(); }

  private:
    static void ReportChange(WindowHandle self) {
        NotifyCommand(self, EN_UPDATE);
        NotifyCommand(self, EN_CHANGE);
    }

    WindowHandle handle;
    QLineEdit* edit;
};

}  // namespace

std::unique_ptr<BuiltinControl> MakeEditControl(const ControlContext& context) {
    return std::make_unique<EditControl>(context);
}

}  // namespace bw
