// navisaz-host: the substitute host served out of process over COM, as a CAD host serves its
// object model. It opens a drawing, shows a main window of its own, enters itself into the
// running-object table under the ProgID given, and serves calls until a client asks it to quit or
// its window is closed; its user answers from a scenario file.

#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "com/com_client.h"
#include "com/com_server.h"
#include "contract/names.h"
#include "dxf/dxf_file.h"
#include "engine/file_path.h"
#include "sim/sim_application.h"
#include "sim/user_support_folder.h"
#include "tools/host_window.h"
#include "tools/scenario_answers.h"
#include "tools/utf8_arguments.h"

// Last: its macros rename some names the headers above may use.
#include <windows.h>

namespace navisaz {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

int ServeHost(int argc, const char* const* argv) {
    CLI::App app{"Serves the substitute drawing host over COM under a ProgID.", "navisaz-host"};
    std::string progId, drawing, answers, counts, saveAs;
    bool busy = false;
    app.add_option("--progid", progId, "the ProgID to register and run under")->required();
    app.add_option("--drawing", drawing, "a DXF drawing to open");
    app.add_option("--answers", answers, "a scenario file whose answers the user gives, in order");
    app.add_flag("--busy", busy, "stay in a polyline command of the host's own, refusing calls");
    app.add_option("--save-as", saveAs, "where Ctrl+S in the host's window saves the drawing");
    app.add_option("--counts", counts, "write the calls served to this JSON file on quitting");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error) == 0 ? 0 : 2;
    }
    try {
        com::EnterApartment();
        auto user = std::make_shared<sim::ScriptedOperator>();
        if (!answers.empty()) {
            std::ifstream file(PathFromUtf8(answers), std::ios::binary);
            if (!file)
                throw ScenarioError{"cannot read " + answers};
            QueueScenarioAnswers(*user, Json::parse(file));
        }
        auto host = std::make_shared<sim::SimApplication>(user);
        dxf::ReadDrawingFilesAsDxf(*host);
        sim::UseUserSupportFolder(*host);
        dxf::SaveDrawingsAsDxf(*host);
        if (!drawing.empty()) {
            host->drawings = {dxf::OpenDxf(PathFromUtf8(drawing))};
            host->activeIndex = 0;
        }
        if (busy)
            host->pendingCommand = sim::HostCommand::Polyline;
        host->quit = [] { PostQuitMessage(0); };
        // Its title names the ProgID: a user (or a test) tells hosts running side by side apart.
        const HostWindow window(host, u"Navisaz drawing host - " + Widen(progId), Widen(saveAs));
        host->windowHandle = reinterpret_cast<std::intptr_t>(window.Handle());

        auto dispatcher = std::make_shared<remote::Dispatcher>();
        IDispatch* served = com::ServeObject(host, dispatcher);
        {
            const com::RunningHostEntry entry(Widen(progId), served);
            std::cout << "ready" << std::endl;
            MSG message;
            while (GetMessageW(&message, nullptr, 0, 0) > 0) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
                // A command of the host's own that a call started (pl, h) runs once that call
                // has returned, its user answering from the queue; --busy keeps it waiting.
                if (!busy && host->pendingCommand != sim::HostCommand::None)
                    host->RunPendingCommand();
            }
        }
        served->Release();
        if (!counts.empty()) {
            Json report;
            report["calls"] = dispatcher->calls;
            report["total"] = dispatcher->TotalCalls();
            report["nameLookups"] = dispatcher->nameLookups;
            std::ofstream(PathFromUtf8(counts)) << report.dump(2) << '\n';
        }
        CoUninitialize();
        return 0;
    } catch (const ScenarioError& error) {
        std::cerr << "navisaz-host: " << error.message << '\n';
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "navisaz-host: " << error.what() << '\n';
        return 1;
    }
}

}  // namespace
}  // namespace navisaz

int main(int argc, char** argv) {
    const navisaz::Utf8Arguments arguments(argc, argv);
    return navisaz::ServeHost(arguments.argc(), arguments.argv());
}
