#include "platform/window/message_loop.h"

#include <unordered_map>

#include <QApplication>
#include <QTimer>

#include "platform/window/window_events.h"

namespace bw {

namespace {

struct AcceleratorStore {
    AcceleratorHandle nextHandle = 1;
    std::unordered_map<AcceleratorHandle, std::vector<Accelerator>> tables;
};

AcceleratorStore& Store() {
    static AcceleratorStore store;
    return store;
}

}  // namespace

AcceleratorHandle CreateAcceleratorTable(std::vector<Accelerator> accelerators) {
    AcceleratorHandle handle = Store().nextHandle++;
    Store().tables.emplace(handle, std::move(accelerators));
    return handle;
}

bool FindAccelerator(AcceleratorHandle table, int qtKey, bool alt, std::uint16_t& command) {
    auto found = Store().tables.find(table);
    if (found == Store().tables.end()) return false;
    for (const Accelerator& accelerator : found->second) {
        // Qt's key codes of printable ASCII keys are their upper-case characters.
        int key = accelerator.key;
        if (key >= u'a' && key <= u'z') key -= u'a' - u'A';
        if (key == qtKey && accelerator.alt == alt) {
            command = accelerator.command;
            return true;
        }
    }
    return false;
}

int RunMessageLoop(AcceleratorHandle accelerators) {
    if (QApplication::instance() == nullptr) return 0;
    InstallWindowEvents();
    SetActiveAccelerators(accelerators);
    int exitCode = QApplication::exec();
    SetActiveAccelerators(0);
    return exitCode;
}

void ServeWaitingMessages() {
    if (QCoreApplication::instance() == nullptr) return;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void PostQuitMessage(int exitCode) {
    if (QCoreApplication::instance() == nullptr) return;
    QTimer::singleShot(0, QCoreApplication::instance(),
                       [exitCode] { QCoreApplication::exit(exitCode); });
}

}  // namespace bw
