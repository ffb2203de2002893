#include "platform/window/window_services.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QUrl>

#include "platform/window/builtin_control.h"
#include "platform/window/window_widgets.h"

namespace bw {

namespace {

QWidget* DialogParent(WindowHandle owner) {
    QWidget* client = ClientWidgetOf(owner);
    return client == nullptr ? nullptr : client->window();
}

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
                    DialogParent(owner));
    if (yesNo) {
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
    }
    const int answer = box.exec();
    if (!yesNo) return IDOK;
    return answer == QMessageBox::Yes ? IDYES : IDNO;
}

bool DesktopFolderDialog(const FolderRequest& request, std::u16string& folder) {
    const QString chosen = QFileDialog::getExistingDirectory(
        DialogParent(request.owner), ToQString(request.title), ToQString(request.initialFolder),
        QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty()) return false;
    folder = ToU16(QDir::cleanPath(chosen));
    return true;
}

bool DesktopFileDialog(const FileRequest& request, bool save, std::u16string& path) {
    QFileDialog dialog(DialogParent(request.owner), ToQString(request.title),
                       ToQString(request.initialFolder));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!request.filter.empty()) dialog.setNameFilter(ToQString(request.filter));
    if (save) dialog.selectFile(ToQString(request.fileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    path = ToU16(dialog.selectedFiles().front());
    return true;
}

QSettings& UserSettings() {
    static QSettings settings(QSettings::NativeFormat, QSettings::UserScope,
                              QStringLiteral("Brindlewick"), QStringLiteral("Brindlewick"));
    return settings;
}

bool DesktopOpenAddress(std::u16string_view address) {
    return QDesktopServices::openUrl(QUrl(ToQString(address)));
}

struct Services {
    MessageBoxService messageBox;
    FolderService folder;
    FileService openFile;
    FileService saveFile;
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

bool ChooseFolderDialog(const FolderRequest& request, std::u16string& folder) {
    if (Current().folder) return Current().folder(request, folder);
    return DesktopFolderDialog(request, folder);
}

FolderService ReplaceFolderDialog(FolderService service) {
    return Swap(Current().folder, std::move(service));
}

bool ChooseFileToOpen(const FileRequest& request, std::u16string& path) {
    if (Current().openFile) return Current().openFile(request, path);
    return DesktopFileDialog(request, false, path);
}

bool ChooseFileToSave(const FileRequest& request, std::u16string& path) {
    if (Current().saveFile) return Current().saveFile(request, path);
    return DesktopFileDialog(request, true, path);
}

FileService ReplaceOpenFileDialog(FileService service) {
    return Swap(Current().openFile, std::move(service));
}

FileService ReplaceSaveFileDialog(FileService service) {
    return Swap(Current().saveFile, std::move(service));
}

std::u16string ReadSetting(std::u16string_view key) {
    return ToU16(UserSettings().value(ToQString(key)).toString());
}

void WriteSetting(std::u16string_view key, std::u16string_view value) {
    UserSettings().setValue(ToQString(key), ToQString(value));
    UserSettings().sync();
}

bool OpenAddress(std::u16string_view address) {
    if (Current().openAddress) return Current().openAddress(address);
    return DesktopOpenAddress(address);
}

OpenAddressService ReplaceOpenAddress(OpenAddressService service) {
    return Swap(Current().openAddress, std::move(service));
}

}  // namespace bw
