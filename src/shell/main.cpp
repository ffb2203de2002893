// The desktop program's entry point.

#include <cstdio>

#include <QApplication>

#include "platform/window/display_check.h"
#include "shell/brindlewick_main.h"

int main(int argc, char** argv) {
    // Without a display Qt would abort; say so in one line instead.
    if (!bw::DisplayAvailable(argc, argv)) {
        std::fputs(bw::NoDisplayMessage(), stderr);
        return 1;
    }
    QApplication application(argc, argv);
    int exitCode = bw::RunBrindlewick(0);
    // Widgets of destroyed windows go before the application does.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return exitCode;
}
