// The desktop program's entry point.

#include <QApplication>

#include "shell/brindlewick_main.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    return bw::RunBrindlewick(0);
}
