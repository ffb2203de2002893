// "RichEdit20W": a multi-line text view for long logs. Appending is cheap: EM_SETSEL (-1, -1)
// then EM_REPLACESEL. Typing, cutting, pasting and clearing reach the widget only as WM_CHAR,
// WM_CUT, WM_PASTE and WM_CLEAR through the window's procedure, so a subclass that swallows
// them makes the view read-only while selection, copying and scrolling keep working.
// The text limit counts the characters the view holds, a CR LF pair being one line break;
// EM_REPLACESEL with an empty text deletes the selection.
// A log appends an entry at a time, and each insertion into the document lays out and
// repaints part of the view. So texts appended at the end, and the selection and scrolling
// asked for after them, are queued and reach the document in one insertion before the view
// paints, takes input, is read or gets any other message: what it shows is the same.

#include <optional>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include "platform/window/control_factories.h"
#include "platform/window/widget_use_events.h"
#include "platform/window/window_api.h"
#include "platform/window/window_messages.h"

namespace bw {

namespace {

inline constexpr WParam CHAR_BACKSPACE = 0x08;
inline constexpr WParam CHAR_RETURN = 0x0D;
inline constexpr qsizetype DEFAULT_TEXT_LIMIT = 32767;

class RichEditControl final : public BuiltinControl, public QObject {
  public:
    explicit RichEditControl(const ControlContext& context)
        : handle(context.handle), view(new QPlainTextEdit(context.parentWidget)) {
        view->setReadOnly(true);
        view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        view->setLineWrapMode(QPlainTextEdit::NoWrap);
        view->setUndoRedoEnabled(false);
        view->setAcceptDrops(false);
        view->setContextMenuPolicy(Qt::NoContextMenu);
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
    }
    QWidget* Widget() override { return view; }
    void PaintNow() override {
        Flush();
        view->repaint();
    }

    bool Handle(MessageId message, WParam wParam, LParam lParam, LResult& result) override {
        result = 0;
        if (message != EM_SETSEL && message != EM_REPLACESEL && message != EM_SCROLL) Flush();
        switch (message) {
            case EM_EXLIMITTEXT:
                textLimit = lParam <= 0 ? DEFAULT_TEXT_LIMIT : static_cast<qsizetype>(lParam);
                return true;
            case EM_LIMITTEXT:
                textLimit = wParam == 0 ? DEFAULT_TEXT_LIMIT : static_cast<qsizetype>(wParam);
                return true;
            case EM_SETBKGNDCOLOR:
                SetBackground(wParam != 0, static_cast<std::uint32_t>(lParam));
                return true;
            case EM_SCROLL:
                if (queue.text.isEmpty()) {
                    ScrollTo(wParam);
                } else {
                    queue.scroll = wParam;
                    queue.scrollLast = true;
                }
                result = 1;
                return true;
            case EM_SETSEL:
                Select(static_cast<std::intptr_t>(wParam), lParam);
                return true;
            case EM_REPLACESEL:
                if (lParam != 0)
                    ReplaceSelection(QString::fromUtf16(reinterpret_cast<const char16_t*>(lParam)));
                return true;
            case EM_GETLINECOUNT:
                result = view->document()->blockCount();
                return true;
            case EM_GETFIRSTVISIBLELINE:
                result = view->cursorForPosition(QPoint(0, 0)).blockNumber();
                return true;
            case EM_SETREADONLY:
                result = 1;
                return true;
            case WM_CHAR:
                TypeCharacter(wParam);
                return true;
            case WM_CUT:
                view->copy();
                view->textCursor().removeSelectedText();
                return true;
            case WM_COPY:
                view->copy();
                return true;
            case WM_PASTE:
                Insert(QApplication::clipboard()->text());
                return true;
            case WM_CLEAR: {
                QTextCursor cursor = view->textCursor();
                cursor.removeSelectedText();
                view->setTextCursor(cursor);
                return true;
            }
            default:
                return false;
        }
    }

    void SetText(const QString& text) override {
        queue = {};
        QString shown = text;
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        view->setPlainText(shown.left(textLimit));
    }
    QString Text() const override {
        const_cast<RichEditControl*>(this)->Flush();
        QString text = view->toPlainText();
        text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        return text;
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (ShowsOrUsesValues(event->type())) Flush();
        if (event->type() == QEvent::KeyPress) return RouteKey(*static_cast<QKeyEvent*>(event));
        if (event->type() == QEvent::ContextMenu) {
            ShowContextMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
        return false;
    }

  private:
    // Text appended at the end, and the selection and scroll asked for after it.
    struct Queue {
        QString text;                                              // with '\n' line breaks
        std::optional<std::pair<qsizetype, qsizetype>> selection;  // anchor, position
        std::optional<WParam> scroll;
        bool scrollLast = false;  // the scroll was asked for after the selection
    };

    // Characters in the document and the queue.
    qsizetype Length() const { return view->document()->characterCount() - 1 + queue.text.size(); }

    // The queued text goes into the document, then the selection and scroll follow.
    void Flush() {
        if (queue.text.isEmpty()) return;
        Queue flushed = std::exchange(queue, {});  // events sent from here find it empty
        QTextCursor cursor(view->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(flushed.text);
        const qsizetype inserted = cursor.position();
        const auto [anchor, position] = flushed.selection.value_or(std::pair(inserted, inserted));
        if (flushed.scroll && !flushed.scrollLast) ScrollTo(*flushed.scroll);
        ApplySelection(anchor, position);
        if (flushed.scroll && flushed.scrollLast) ScrollTo(*flushed.scroll);
    }

    // An insertion at the end of the text with nothing selected is queued.
    void ReplaceSelection(QString text) {
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        const qsizetype end = Length();
        bool atEnd = false;
        if (queue.text.isEmpty()) {
            QTextCursor cursor = view->textCursor();
            atEnd = cursor.selectionStart() == end && cursor.selectionEnd() == end;
        } else {
            atEnd = !queue.selection ||
                    (queue.selection->first == end && queue.selection->second == end);
        }
        if (text.isEmpty() || !atEnd) {
            Flush();
            Insert(text);
            return;
        }
        // The first queued text marks the view for painting, which brings the queue in.
        if (queue.text.isEmpty()) view->viewport()->update();
        queue.text += text.left(std::max<qsizetype>(0, textLimit - end));
        queue.selection.reset();  // the caret follows the insertion
        queue.scrollLast = false;
    }

    // Editing keys become messages to the window's procedure; the rest go to the widget.
    bool RouteKey(const QKeyEvent& key) {
        Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
        bool control = (modifiers & Qt::ControlModifier) != 0;
        bool shift = (modifiers & Qt::ShiftModifier) != 0;
        if ((control && key.key() == Qt::Key_X) || (shift && key.key() == Qt::Key_Delete)) {
            SendMessage(handle, WM_CUT, 0, 0);
        } else if ((control && key.key() == Qt::Key_V) || (shift && key.key() == Qt::Key_Insert)) {
            SendMessage(handle, WM_PASTE, 0, 0);
        } else if (key.key() == Qt::Key_Delete && !control) {
            SendMessage(handle, WM_CLEAR, 0, 0);
        } else if (key.key() == Qt::Key_Backspace) {
            SendMessage(handle, WM_CHAR, CHAR_BACKSPACE, 0);
        } else if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
            SendMessage(handle, WM_CHAR, CHAR_RETURN, 0);
        } else if (!control && !key.text().isEmpty() && key.text().at(0).isPrint()) {
            for (QChar unit : key.text()) SendMessage(handle, WM_CHAR, unit.unicode(), 0);
        } else {
            return false;
        }
        return true;
    }

    void ShowContextMenu(const QPoint& where) {
        QMenu menu;
        WindowHandle self = handle;
        menu.addAction(QStringLiteral("Cut"), [self] { SendMessage(self, WM_CUT, 0, 0); });
        menu.addAction(QStringLiteral("Copy"), [this] { view->copy(); });
        menu.addAction(QStringLiteral("Paste"), [self] { SendMessage(self, WM_PASTE, 0, 0); });
        menu.addAction(QStringLiteral("Delete"), [self] { SendMessage(self, WM_CLEAR, 0, 0); });
        menu.addSeparator();
        menu.addAction(QStringLiteral("Select All"), [this] { view->selectAll(); });
        menu.exec(where);
    }

    void TypeCharacter(WParam unit) {
        QTextCursor cursor = view->textCursor();
        if (unit == CHAR_BACKSPACE) {
            if (!cursor.hasSelection())
                cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            view->setTextCursor(cursor);
        } else if (unit == CHAR_RETURN) {
            Insert(QStringLiteral("\n"));
        } else {
            Insert(QString(QChar(static_cast<char16_t>(unit))));
        }
    }

    // Replaces the selection, keeping the whole text within the limit.
    void Insert(QString text) {
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QTextCursor cursor = view->textCursor();
        qsizetype length = view->document()->characterCount() - 1;
        qsizetype selected = cursor.selectionEnd() - cursor.selectionStart();
        qsizetype room = std::max<qsizetype>(0, textLimit - (length - selected));
        if (text.isEmpty()) {
            cursor.removeSelectedText();
        } else {
            cursor.insertText(text.left(room));
        }
        view->setTextCursor(cursor);
    }

    void Select(std::intptr_t start, std::intptr_t end) {
        qsizetype last = Length();
        auto clampPosition = [last](std::intptr_t position) {
            return position < 0 || position > last ? last : static_cast<qsizetype>(position);
        };
        if (queue.text.isEmpty()) {
            ApplySelection(clampPosition(start), clampPosition(end));
        } else {
            queue.selection = {clampPosition(start), clampPosition(end)};
            queue.scrollLast = false;
        }
    }

    void ApplySelection(qsizetype anchor, qsizetype position) {
        QTextCursor cursor(view->document());
        cursor.setPosition(static_cast<int>(anchor));
        cursor.setPosition(static_cast<int>(position), QTextCursor::KeepAnchor);
        view->setTextCursor(cursor);
    }

    void ScrollTo(WParam where) {
        QScrollBar* bar = view->verticalScrollBar();
        if (where == SB_TOP) bar->setValue(bar->minimum());
        if (where == SB_BOTTOM) bar->setValue(bar->maximum());
    }

    void SetBackground(bool systemColour, std::uint32_t colour) {
        QPalette palette = view->palette();
        QColor background =
            systemColour ? view->palette().color(QPalette::Window)
                         : QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
        palette.setColor(QPalette::Base, background);
        view->setPalette(palette);
    }

    WindowHandle handle;
    QPlainTextEdit* view;
    qsizetype textLimit = DEFAULT_TEXT_LIMIT;
    Queue queue;
};

}  // namespace

std::unique_ptr<BuiltinControl> MakeRichEditControl(const ControlContext& context) {
    return std::make_unique<RichEditControl>(context);
}

}  // namespace bw
