// Navisaz: the main window over the command surface. On Windows it serves the AutoCAD running
// beside it, reached over COM, and starts the substitute drawing host in-process when asked to;
// elsewhere the substitute host is started unless told otherwise.

#include <QApplication>
#include <QCommandLineParser>
#include <QFontDatabase>
#include <QPainter>
#include <QTimer>
#include <iostream>
#include <memory>

#include "contract/running_hosts.h"
#include "dxf/dxf_file.h"
#include "shell/program_windows.h"
#include "shell/qt_translations.h"
#include "sim/sim_application.h"
#include "sim/user_support_folder.h"

#ifdef _WIN32
// Last: it brings windows.h, whose macros rename some names the headers above use.
#include "com/com_client.h"
#endif

namespace {

// The ProgID the embedded host answers under.
constexpr const char16_t* EmbeddedHostProgId = u"Autocad.Application.24";

// Tahoma, or a Persian-capable font where it is missing.
QFont ProgramFont() {
    const QStringList families = QFontDatabase::families();
    for (const char* family : {"Tahoma", "Vazirmatn", "Nazli", "Titr", "DejaVu Sans"}) {
        if (families.contains(family)) {
            QFont font(family);
            font.setPixelSize(11);
            return font;
        }
    }
    return QApplication::font();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // No display name: the system would add it to every window's caption, and the captions are
    // the windows' own ("نويساز  401"); the message boxes are titled "Navisaz" themselves.
    QApplication::setApplicationName("Navisaz");
    QApplication::setLayoutDirection(Qt::RightToLeft);
    QApplication::setFont(ProgramFont());
    QCommandLineParser options;
    options.setApplicationDescription("Persian text for CAD drawings.");
    options.addHelpOption();
    const QCommandLineOption noHost("no-embedded-host",
                                    "Do not start the substitute drawing host; connect to a "
                                    "running host only.");
    const QCommandLineOption embeddedHost(
        "embedded-host",
        "Start the substitute drawing host with its drawing window, for work without AutoCAD.");
    const QCommandLineOption drawing("drawing", "Open this DXF drawing in the substitute host.",
                                     "file");
    const QCommandLineOption screenshot(
        "screenshot", "Show the windows, save a picture of them and quit.", "png");
    options.addOption(noHost);
    options.addOption(embeddedHost);
    options.addOption(drawing);
    const QCommandLineOption catalogue("catalogue", "Open the catalogue window at start.");
    options.addOption(screenshot);
    options.addOption(catalogue);
    const QCommandLineOption language(
        "lang", "The language of the windows: fa (the default) or en.", "language", "fa");
    options.addOption(language);
    options.process(application);
    const std::optional<navisaz::Language> spoken = navisaz::LanguageNamed(options.value(language));
    if (!spoken) {
        std::cerr << "navisaz: --lang takes fa or en\n";
        return 2;
    }
    const auto translations = navisaz::InstallTranslations(*spoken);

#ifdef _WIN32
    const bool withEmbeddedHost = options.isSet(embeddedHost) && !options.isSet(noHost);
#else
    const bool withEmbeddedHost = !options.isSet(noHost);
#endif
    std::shared_ptr<navisaz::sim::SimApplication> host;
    if (withEmbeddedHost) {
        host = navisaz::sim::SimApplication::Start(EmbeddedHostProgId);
        navisaz::dxf::ReadDrawingFilesAsDxf(*host);
        navisaz::sim::UseUserSupportFolder(*host);
    }

    // Without the embedded host the program serves the host running beside it: on Windows
    // AutoCAD, reached over COM.
#ifdef _WIN32
    navisaz::com::ComLocator automation;
    navisaz::HostLocator& hosts =
        host ? static_cast<navisaz::HostLocator&>(navisaz::RunningHosts::Instance()) : automation;
#else
    navisaz::HostLocator& hosts = navisaz::RunningHosts::Instance();
#endif
    navisaz::ProgramWindows windows(host, hosts);
    navisaz::TForm1& form = windows.form();
    navisaz::drawing::DrawingWindow* drawingWindow = windows.drawingWindow();
    windows.Show();
    if (options.isSet(drawing))
        windows.OpenDrawing(options.value(drawing));  // a drawing it cannot open, it says so
    if (options.isSet(catalogue)) {
        form.Button2Click();
        // The drawing keeps its place on the screen when a dock comes beside it: shown whole
        // once more when the catalogue has its place, as the user has seen nothing yet.
        if (drawingWindow) {
            QTimer::singleShot(0, drawingWindow,
                               [drawingWindow] { drawingWindow->view().ZoomExtents(); });
        }
    }
    if (options.isSet(screenshot)) {
        QTimer::singleShot(800, &form, [&form, drawingWindow, path = options.value(screenshot)] {
            // Both windows side by side, as the user sees them.
            const QPixmap program = form.grab();
            const QPixmap host = drawingWindow ? drawingWindow->grab() : QPixmap();
            QPixmap both(host.width() + program.width() + 10,
                         std::max(host.height(), program.height()));
            both.fill(Qt::darkGray);
            QPainter painter(&both);
            painter.drawPixmap(0, 0, host);
            painter.drawPixmap(host.width() + 10, 0, program);
            painter.end();
            const bool saved = both.save(path);
            if (!saved)
                std::cerr << "navisaz: cannot save " << path.toStdString() << '\n';
            QApplication::exit(saved ? 0 : 1);
        });
    }
    return QApplication::exec();
}
