/*
 * Plays a JSON scenario of control settings, user answers, font choices and clicks against the
 * command handlers, then prints a JSON report of what they left behind. RunScenarioTool parses the
 * command line and the scenario file, finds the program folder and, for --host com, a COM locator,
 * and hands them all to Run. Run checks the scenario's keys and builds a recording platform, a
 * substitute host with a scripted user, and in-memory controls. It registers the host under
 * HostProgId unless the host state is none, then plays the steps in order. Scenario errors end
 * with exit code 2 and any other exception with 1.
 */
#include "tools/run_tool.h"

#include <CLI/CLI.hpp>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>

#include "commands/handlers.h"
#include "contract/names.h"
#include "contract/running_hosts.h"
#include "dxf/dxf_file.h"
#include "engine/file_path.h"
#include "sim/sim_application.h"
#include "support/recording_platform.h"
#include "support/run_path.h"
#include "tools/scenario_answers.h"

// Last: its macros rename some Windows API names the headers above may use.
#ifdef _WIN32
#include <windows.h>
#include "com/com_client.h"
#endif

namespace navisaz {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// A JSON value that is not a string throws a ScenarioError naming where it was found.
std::u16string Text(const Json& value, const std::string& where) {
    return ScenarioText(value, where);
}

std::string Utf8(const std::u16string& text) {
    return Narrow(text);
}

// The texts become a JSON array of UTF-8 strings in their original order.
Json Texts(const std::vector<std::u16string>& texts) {
    Json list = Json::array();
    for (const std::u16string& text : texts)
        list.push_back(Utf8(text));
    return list;
}

// The handlers find the host by this ProgID, both in the in-process registry and through COM.
constexpr const char16_t* HostProgId = u"Autocad.Application.24";

// The folder of the running program, or empty when the system does not say.
fs::path ProgramFolder() {
#ifdef _WIN32
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        // GetModuleFileNameW returns the buffer's full size when the path was cut short, so only a
        // smaller size means the path fitted; otherwise the buffer doubles (260, 520, 1040 and so
        // on) and the call is retried.
        const DWORD size =
            GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (size == 0)
            return {};
        if (size < name.size()) {
            name.resize(size);
            return fs::path(name).parent_path();
        }
        name.resize(name.size() * 2);
    }
#else
    std::error_code noLink;
    const fs::path program = fs::read_symlink("/proc/self/exe", noLink);
    // If the link cannot be read, the empty path makes the caller fall back on argv[0].
    return noLink ? fs::path() : program.parent_path();
#endif
}

Json Report(RecordingPlatform& platform, sim::SimApplication& host, SurfaceControls& controls,
            const std::string& saved) {
    Json report;
    report["messages"] = Texts(platform.messages);
    report["errors"] = Texts(platform.errors);
    report["errorWindows"] = platform.errorWindows;
    report["clipboard"] = Utf8(platform.clipboard);
    report["commandLine"] = Texts(host.commandLog);
    report["history"] = Texts(host.history);
    Json values = Json::object();
    for (const Control control : {Control::Memo, Control::TextHeight, Control::Decimals,
                                  Control::NumberToSpell, Control::WindowsFont}) {
        // Only these five controls are reported, each under its control name, with its current
        // text.
        values[Utf8(ControlName(control))] = Utf8(controls.Text(control));
    }
    report["controls"] = values;
    const sim::Drawing& drawing = *host.ActiveDrawing();
    report["entities"] = dxf::EntityCount(drawing);
    // The saved path appears only when the scenario had a save key.
    if (!saved.empty())
        report["saved"] = saved;
    return report;
}

int Run(const Json& scenario, const fs::path& scenarioFolder, const fs::path& programFolder,
        std::ostream& out, HostLocator* runningHost) {
    // With a running host (another process), the scenario's drawing, host state and answers are
    // that host's: it was started with them.
    const bool embedded = runningHost == nullptr;
    if (!scenario.is_object())
        throw ScenarioError{"the scenario is a JSON object"};
    // Any key outside the six known ones is rejected, so a misspelt key fails rather than being
    // silently ignored.
    for (const auto& [key, value] : scenario.items()) {
        if (key != "drawing" && key != "decimalSeparator" && key != "steps" && key != "save" &&
            key != "supportFolder" && key != "host") {
            throw ScenarioError{"unknown scenario key \"" + key + "\""};
        }
    }
    // Relative paths resolve against the scenario's own folder rather than the working directory:
    // "map.dxf" in /s/a.json becomes /s/map.dxf.
    const auto path = [&scenarioFolder](const Json& value, const std::string& where) {
        fs::path p = PathFromUtf8(Narrow(Text(value, where)));
        return p.is_absolute() ? p : scenarioFolder / p;
    };

    RecordingPlatform platform;
    platform.programFolder = programFolder.u16string();
    WriteRunPath(platform);
    if (scenario.contains("decimalSeparator")) {
        const std::u16string separator = Text(scenario["decimalSeparator"], "decimalSeparator");
        // The separator must be exactly one UTF-16 unit: "," passes, while "" and ",," throw.
        if (separator.size() != 1)
            throw ScenarioError{"decimalSeparator: one character"};
        platform.decimalSeparator = separator[0];
    }
    auto user = std::make_shared<sim::ScriptedOperator>();
    auto host = std::make_shared<sim::SimApplication>(user);
    dxf::ReadDrawingFilesAsDxf(*host);
    if (scenario.contains("drawing")) {
        const fs::path drawing = path(scenario["drawing"], "drawing");
        std::error_code error;
        // With an error_code, fs::exists returns false instead of throwing, so an unreachable path
        // also ends as the ScenarioError "no file".
        if (!fs::exists(drawing, error))
            throw ScenarioError{"drawing: no file " + PathToUtf8(drawing)};
        try {
            host->drawings = {dxf::OpenDxf(drawing)};
            host->activeIndex = 0;
        } catch (const dxf::DxfError& error) {
            // A malformed drawing becomes a scenario error, exit code 2, rather than a general
            // failure.
            throw ScenarioError{std::string("drawing: ") + error.what()};
        }
    }
    const fs::path support = scenario.contains("supportFolder")
                                 ? path(scenario["supportFolder"], "supportFolder")
                                 : fs::temp_directory_path() / "navisaz-run-support";
    fs::create_directories(support);
    host->supportFolders = {support.u16string()};
    // The host as the program finds it: running (the default), busy in a command of its own
    // that the user finishes after the first click, or not running at all.
    const std::string hostState =
        scenario.contains("host") ? Narrow(Text(scenario["host"], "host")) : "running";
    if (hostState != "running" && hostState != "busy" && hostState != "none")
        throw ScenarioError{"host: \"running\", \"busy\" or \"none\""};
    if (hostState == "none" && (scenario.contains("drawing") || scenario.contains("save")))
        throw ScenarioError{"host: with no host there is no drawing to open or save"};
    if (hostState == "busy")
        host->pendingCommand = sim::HostCommand::Polyline;
    RunningHosts hosts;
    // With "none" the host is never registered, so the handlers find no host under HostProgId.
    if (hostState != "none")
        hosts.Register(HostProgId, host);

    MemoryControls controls;
    const CommandContext context{controls, platform, embedded ? hosts : *runningHost};
    // A missing steps key plays nothing, and the report is still printed.
    const Json steps = scenario.value("steps", Json::array());
    if (!steps.is_array())
        throw ScenarioError{"steps: a list is expected"};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Json& step = steps[i];
        const std::string where = "step " + std::to_string(i + 1);
        if (!step.is_object())
            throw ScenarioError{where + ": a step is an object"};
        if (step.contains("set")) {
            const std::u16string name = Text(step["set"], where);
            const auto control = ControlNamed(name);
            if (!control)
                throw ScenarioError{where + ": unknown control \"" + Utf8(name) + "\""};
            // A missing "text" sets the control to the empty string.
            controls.SetText(*control, Text(step.value("text", Json("")), where + " (text)"));
        } else if (step.contains("answer")) {
            // With a running host, answers are skipped here, because that host queued them from
            // the same scenario when it started.
            if (embedded)
                QueueAnswer(*user, step["answer"], where);
        } else if (step.contains("chooseFont")) {
            // A null value leaves no font chosen.
            controls.chosenFont = step["chooseFont"].is_null()
                                      ? std::nullopt
                                      : std::optional(Text(step["chooseFont"], where));
        } else if (step.contains("click")) {
            const std::u16string name = Text(step["click"], where);
            if (!RunHandler(name, context)) {
                throw ScenarioError{where + ": unknown control \"" + Utf8(name) + "\""};
            }
            // The host's own commands (pl, h) end when the user has answered them.
            if (embedded && host->Busy())
                host->RunPendingCommand();
        } else {
            throw ScenarioError{where +
                                ": a step sets a control, answers, chooses a font or clicks"};
        }
    }
    std::string saved;
    if (scenario.contains("save")) {
        // The path is made absolute in this process, so a running host, with its own working
        // directory, saves to the same place.
        const fs::path target = fs::absolute(path(scenario["save"], "save"));
        if (embedded) {
            dxf::SaveDxf(*host->ActiveDrawing(), target);
        } else {
            // The running host's active document is asked over COM to save as that path.
            runningHost->GetActiveObject(HostProgId)
                ->ActiveDocument()
                ->Invoke(u"SaveAs", CallKind::Method, {Variant(target.u16string())});
        }
        saved = PathToUtf8(target);
    }
    Json report = Report(platform, *host, controls, saved);
    if (!embedded) {  // what only the running host knows
        // These keys describe the in-process host, which a run with a running host never uses.
        for (const char* key : {"commandLine", "history", "entities"})
            report.erase(key);
    }
    out << report.dump(2) << '\n';
    return 0;
}

}  // namespace

int RunScenarioTool(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    CLI::App app{
        "Runs the command surface's handlers on the substitute host from a JSON scenario "
        "and prints a JSON report.",
        "navisaz-run"};
    std::string scenarioPath;
    app.add_option("scenario", scenarioPath, "the scenario file (JSON)")->required();
    std::string hostKind = "embedded";
    app.add_option("--host", hostKind,
                   "embedded: the substitute host in this process; com: the host running under "
                   "the ProgID Autocad.Application.24 (Windows; start navisaz-host with the "
                   "scenario's drawing and answers first)")
        ->check(CLI::IsMember({"embedded", "com"}));
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // app.exit returns 0 for help and version requests, so those exit with 0 and every other
        // parse error with 2.
        return app.exit(error, out, err) == 0 ? 0 : 2;
    }
    try {
        std::ifstream file(PathFromUtf8(scenarioPath), std::ios::binary);
        if (!file)
            throw ScenarioError{"cannot read " + scenarioPath};
        Json scenario;
        try {
            // This throws for malformed JSON and for numbers beyond a double.
            scenario = Json::parse(file);
        } catch (const Json::exception& error) {  // malformed, or a number beyond a double
            throw ScenarioError{scenarioPath + ": not valid JSON: " + error.what()};
        }
        // The support tree lies beside the program.
        fs::path program = ProgramFolder();
        if (program.empty())
            program = fs::absolute(PathFromUtf8(argv[0])).parent_path();
        std::unique_ptr<HostLocator> runningHost;
        if (hostKind == "com") {
#ifdef _WIN32
            runningHost = std::make_unique<com::ComLocator>();
#else
            // Off Windows, asking for COM is a scenario error, exit code 2.
            throw ScenarioError{"--host com: COM is only on Windows"};
#endif
        }
        return Run(scenario, fs::absolute(scenarioPath).parent_path(), program, out,
                   runningHost.get());
    } catch (const ScenarioError& error) {
        err << "navisaz-run: " << error.message << '\n';
        return 2;
    } catch (const std::exception& error) {
        err << "navisaz-run: " << error.what() << '\n';
        return 1;
    }
}

}  // namespace navisaz
