// The desktop program's entry point.

#include <QApplication>

#include "shell/brindlewick_main.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    int exitCode = bw::RunBrindlewick(0);
    // Widgets of destroyed windows go before the application does.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return exitCode;
}
