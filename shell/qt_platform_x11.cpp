// The desktop's services on Linux: the X11 connection, Qt's settings store, the desktop's own
// "open" and the locale Qt reports.

#include <QtGui/qguiapplication_platform.h>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLocale>
#include <QProcess>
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

void QtPlatform::ShellOpenOr(const std::u16string& path, const std::u16string& workingFolder,
                             const std::function<void()>& failed) {
    // Qt's own opening only says whether it could start xdg-open; xdg-open's exit status says
    // whether anything opened the file (no browser, or a missing file, is a failure).
    const QString opener = QStandardPaths::findExecutable("xdg-open");
    if (opener.isEmpty()) {
        if (!ShellOpen(path, workingFolder))
            failed();
        return;
    }
    // No parent, and never deleted while it runs: xdg-open may wait for the browser it started,
    // and a running QProcess deleted (with its parent, at the program's end) ends it.
    auto* process = new QProcess;
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    if (!workingFolder.empty())
        process->setWorkingDirectory(QString::fromStdU16String(workingFolder));
    QObject::connect(process, &QProcess::finished, process,
                     [process, failed](int code, QProcess::ExitStatus status) {
                         process->deleteLater();
                         if (status != QProcess::NormalExit || code != 0)
                             failed();
                     });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, failed](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart)
                             return;
                         process->deleteLater();
                         failed();
                     });
    process->start(opener, {QString::fromStdU16String(path)});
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
