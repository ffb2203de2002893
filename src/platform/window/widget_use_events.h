#pragma once
// Internal: the Qt events with which a widget shows or uses what it holds.

#include <QEvent>

namespace bw {

// True for the events before which a widget's held-back values must be in place: paints,
// resizes, showing, and every kind of input.
inline bool ShowsOrUsesValues(QEvent::Type type) {
    switch (type) {
        case QEvent::Paint:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::InputMethod:
        case QEvent::InputMethodQuery:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::FocusIn:
            return true;
        default:
            return false;
    }
}

}  // namespace bw
