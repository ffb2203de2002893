#include "platform/window/window_services.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QUrl>

#include "platform/window/builtin_control.h"
#include "platform/window/window_widgets.h"

namespace bw {

namespace {

QMessageBox::Icon IconOfType(std::uint32_t type) {
    switch (type & 0xF0) {
        case MB_ICONERROR:
            return QMessageBox::Critical;
        case MB_ICONQUESTION:
            return QMessageBox::Question;
        case MB_ICONWARNING:
            return QMessageBox::Warning;
        default:
            return QMessageBox::NoIcon;
    }
}

int DesktopMessageBox(WindowHandle owner, std::u16string_view text, std::u16string_view caption,
                      std::uint32_t type) {
    const bool yesNo = (type & 0x0F) == MB_YESNO;
    QMessageBox box(IconOfType(type), ToQString(caption), ToQString(text),
                    yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
                    ClientWidgetOf(owner) != nullptr ? ClientWidgetOf(owner)->window() : nullptr);
    if (yesNo) {
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
    }
    const int answer = box.exec();
    if (!yesNo) return IDOK;
    return answer == QMessageBox::Yes ? IDYES : IDNO;
}

bool DesktopSaveFileDialog(const SaveFileRequest& request, SaveFileAnswer& answer) {
    QFileDialog dialog(nullptr, ToQString(request.title), ToQString(request.initialFolder));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.selectFile(ToQString(request.fileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    QString path = dialog.selectedFiles().front();
    answer.path = ToU16(path);
    answer.fileOffset = static_cast<std::size_t>(path.lastIndexOf(QLatin1Char('/')) + 1);
    return true;
}

bool DesktopOpenFileDialog(const OpenFileRequest& request, std::u16string& path) {
    QFileDialog dialog(nullptr, ToQString(request.title), ToQString(request.initialFolder));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (!request.filter.empty()) dialog.setNameFilter(ToQString(request.filter));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    path = ToU16(dialog.selectedFiles().front());
    return true;
}

bool DesktopOpenAddress(std::u16string_view address) {
    return QDesktopServices::openUrl(QUrl(ToQString(address)));
}

struct Services {
    MessageBoxService messageBox;
    SaveFileService saveFile;
    OpenFileService openFile;
    OpenAddressService openAddress;
};

Services& Current() {
    static Services services;
    return services;
}

template <typename Service>
Service Swap(Service& slot, Service replacement) {
    Service previous = std::move(slot);
    slot = std::move(replacement);
    return previous;
}

}  // namespace

int GetSystemMetrics(int index) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return 0;
    if (index == SM_CXSCREEN) return screen->geometry().width();
    if (index == SM_CYSCREEN) return screen->geometry().height();
    return 0;
}

int MessageBox(WindowHandle owner, std::u16string_view text, std::u16string_view caption,
               std::uint32_t type) {
    if (Current().messageBox) return Current().messageBox(owner, text, caption, type);
    return DesktopMessageBox(owner, text, caption, type);
}

MessageBoxService ReplaceMessageBox(MessageBoxService service) {
    return Swap(Current().messageBox, std::move(service));
}

bool GetSaveFileName(const SaveFileRequest& request, SaveFileAnswer& answer) {
    if (Current().saveFile) return Current().saveFile(request, answer);
    return DesktopSaveFileDialog(request, answer);
}

SaveFileService ReplaceSaveFileDialog(SaveFileService service) {
    return Swap(Current().saveFile, std::move(service));
}

bool GetOpenFileName(const OpenFileRequest& request, std::u16string& path) {
    if (Current().openFile) return Current().openFile(request, path);
    return DesktopOpenFileDialog(request, path);
}

OpenFileService ReplaceOpenFileDialog(OpenFileService service) {
    return Swap(Current().openFile, std::move(service));
}

bool OpenAddress(std::u16string_view address) {
    if (Current().openAddress) return Current().openAddress(address);
    return DesktopOpenAddress(address);
}

OpenAddressService ReplaceOpenAddress(OpenAddressService service) {
    return Swap(Current().openAddress, std::move(service));
}

}  // namespace bw
