// The desktop's services on Linux: the X11 connection, Qt's settings store, the desktop's own
// "open" and the locale Qt reports.

#include <QtGui/qguiapplication_platform.h>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>

#include <xcb/xcb.h>

#include "shell/qt_platform.h"

namespace navisaz {

// On X11 every window a client creates has an identifier inside the client's own resource range.
bool QtPlatform::IsHandleOfThisProcess(WId handle) {
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        const xcb_setup_t* setup = xcb_get_setup(x11->connection());
        return (handle & ~WId(setup->resource_id_mask)) == setup->resource_id_base;
    }
    return false;
}

void QtPlatform::BringWindowToTop(std::int64_t windowHandle) {
    if (QWidget* window = QWidget::find(static_cast<WId>(windowHandle))) {
        window->window()->raise();
        window->window()->activateWindow();
    }
}

std::u16string QtPlatform::ReadSetting(const std::u16string& key, const std::u16string& value) {
    // One settings store per key, with no organisation: ~/.config/Navisaz.conf.
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope,
                             QString::fromStdU16String(key));
    return settings.value(QString::fromStdU16String(value)).toString().toStdU16String();
}

void QtPlatform::WriteSetting(const std::u16string& key, const std::u16string& value,
                              const std::u16string& data) {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdU16String(key));
    settings.setValue(QString::fromStdU16String(value), QString::fromStdU16String(data));
}

std::u16string QtPlatform::ProgramFolder() {
    return QCoreApplication::applicationDirPath().toStdU16String();
}

bool QtPlatform::ShellOpen(const std::u16string& path, const std::u16string&) {
    const QString target = QString::fromStdU16String(path);
    const QUrl url = target.contains("://") ? QUrl(target) : QUrl::fromLocalFile(target);
    return QDesktopServices::openUrl(url);
}

std::u16string QtPlatform::WindowsFolder() {
    // The folder whose "fonts" subfolder takes the user's TrueType fonts.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdU16String();
}

void QtPlatform::LoadKeyboardLayout(const std::u16string&) {
    // Keyboard layouts are the desktop's own business here.
}

char16_t QtPlatform::DecimalSeparator() {
    return static_cast<char16_t>(QLocale::system().decimalPoint().at(0).unicode());
}

}  // namespace navisaz
