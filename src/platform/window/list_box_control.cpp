// "LISTBOX": a list of text lines, one of which may be selected. A selection by the user
// reports LBN_SELCHANGE; LB_SETCURSEL reports nothing. Deleting a line leaves none selected.

#include <QListWidget>

#include "platform/window/control_factories.h"
#include "platform/window/window_messages.h"

namespace bw {

namespace {

class ListBoxControl final : public TextlessControl {
  public:
    explicit ListBoxControl(const ControlContext& context)
        : list(new QListWidget(context.parentWidget)) {
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        WindowHandle handle = context.handle;
        QObject::connect(list, &QListWidget::itemSelectionChanged, [this, handle] {
            if (!settingSelection) NotifyCommand(handle, LBN_SELCHANGE);
        });
    }
    QWidget* Widget() override { return list; }
    bool Handle(MessageId message, WParam wParam, LParam lParam, LResult& result) override {
        const auto index = static_cast<int>(static_cast<std::intptr_t>(wParam));
        switch (message) {
            case LB_RESETCONTENT:
                Quietly([this] { list->clear(); });
                result = 0;
                return true;
            case LB_ADDSTRING:
                if (lParam == 0) {
                    result = LB_ERR;
                    return true;
                }
                list->addItem(QString::fromUtf16(reinterpret_cast<const char16_t*>(lParam)));
                result = list->count() - 1;
                return true;
            case LB_DELETESTRING:
                if (index < 0 || index >= list->count()) {
                    result = LB_ERR;
                    return true;
                }
                Quietly([this, index] {
                    delete list->takeItem(index);
                    list->clearSelection();
                    list->setCurrentRow(-1);
                });
                result = list->count();
                return true;
            case LB_GETCOUNT:
                result = list->count();
                return true;
            case LB_SETCURSEL:
                Quietly([this, index] {
                    if (index < 0 || index >= list->count()) {
                        list->setCurrentRow(-1);
                        list->clearSelection();
                    } else {
                        list->setCurrentRow(index);
                    }
                });
                result = index < 0 || index >= list->count() ? LB_ERR : index;
                return true;
            case LB_GETCURSEL: {
                const QList<QListWidgetItem*> selected = list->selectedItems();
                result = selected.isEmpty() ? LB_ERR : list->row(selected.front());
                return true;
            }
            default:
                return false;
        }
    }

  private:
    // A change the program makes reports nothing.
    template <typename Change>
    void Quietly(Change change) {
        settingSelection = true;
        change();
        settingSelection = false;
    }

    QListWidget* list;
    bool settingSelection = false;
};

}  // namespace

std::unique_ptr<BuiltinControl> MakeListBoxControl(const ControlContext& context) {
    return std::make_unique<ListBoxControl>(context);
}

}  // namespace bw
