// Counts the automation calls each main command makes, through the client objects and the
// serving side (the loopback: the same calls a host in another process would serve). On a real
// host every call crosses processes, so the count is what makes a command feel slow.
//
//   navisaz_host_calls [--members]   (run from the build's bin folder, for the block files)

#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>

#include "catalogue/feature_commands.h"
#include "commands/controls.h"
#include "commands/handlers.h"
#include "contract/running_hosts.h"
#include "dxf/dxf_file.h"
#include "engine/naskh_encoder.h"
#include "remote/loopback.h"
#include "sim/sim_application.h"
#include "support/recording_platform.h"
#include "support/run_path.h"

namespace navisaz {
namespace {

// A fresh host, locator and call counter for one measurement, so counts never carry over from one
// command to the next. Calls go from the locator through the dispatcher, which counts them, to the
// host registered in hosts.
struct World {
    World() {
        host = std::make_shared<sim::SimApplication>(user);
        dxf::ReadDrawingFilesAsDxf(*host);
        // The loopback locator finds the host under this ProgID.
        hosts.Register(u"Autocad.Application.24", host);
        // Set to the working directory before WriteRunPath is called.
        platform.programFolder = std::filesystem::current_path().u16string();
        WriteRunPath(platform);
    }
    // Assumes the host has an active drawing.
    sim::Drawing& drawing() { return *host->ActiveDrawing(); }
    // Places count entities 10 units east and 7 north of one another, each with its insertion at
    // its first point, and returns their handles for queuing as a selection.
    std::vector<std::u16string> Add(sim::EntityKind kind, int count,
                                    const std::u16string& text = u"") {
        std::vector<std::u16string> handles;
        for (int i = 0; i < count; ++i) {
            sim::EntityRef e = drawing().AddEntity(drawing().modelSpace, kind);
            e->points = {{538000.0 + i * 10, 3951000.0 + i * 7, 0}};
            e->insertion = e->points[0];
            e->text = text;
            e->height = 2;
            handles.push_back(e->handle);
        }
        return handles;
    }

    // The member order matters: hosts and dispatcher are declared before locator, which is built
    // from them, and user exists before the constructor makes the host from it.
    std::shared_ptr<sim::ScriptedOperator> user = std::make_shared<sim::ScriptedOperator>();
    std::shared_ptr<sim::SimApplication> host;
    RunningHosts hosts;
    RecordingPlatform platform;
    MemoryControls controls;
    std::shared_ptr<remote::Dispatcher> dispatcher = std::make_shared<remote::Dispatcher>();
    remote::LoopbackLocator locator{hosts, dispatcher};
};

// The totals are always printed; the per-member counts only with --members.
void Report(const std::string& name, World& world, bool members) {
    std::cout << name << ": " << world.dispatcher->TotalCalls() << " calls, "
              << world.dispatcher->nameLookups << " name lookups\n";
    if (members) {
        for (const auto& [member, calls] : world.dispatcher->calls)
            std::cout << "    " << member << " " << calls << '\n';
    }
}

// Each command gets its own World, so every count starts from zero.
void Measure(const std::string& name, bool members, const std::function<void(World&)>& run) {
    World world;
    run(world);
    Report(name, world, members);
}

}  // namespace
}  // namespace navisaz

int main(int argc, char** argv) {
    using namespace navisaz;
    // Only the first argument is checked.
    const bool members = argc > 1 && std::strcmp(argv[1], "--members") == 0;
    Measure("Naskh writer, 10 lines", members, [](World& w) {
        std::u16string memo;
        for (int i = 0; i < 10; ++i)
            memo += u"سطر شماره " + std::u16string(1, u'0' + i) + u"\r\n";
        w.controls.SetText(Control::Memo, memo);
        w.controls.SetText(Control::TextHeight, u"2");
        // The answers are queued before the handler runs, so they are waiting when it asks for
        // them.
        w.user->QueuePoint(538250, 3951450, 0);
        RunHandler(u"Button3", CommandContext{w.controls, w.platform, w.locator});
    });
    Measure("coordinate labeller, 20 points", members, [](World& w) {
        w.user->QueueSelection(w.Add(sim::EntityKind::Point, 20));
        w.controls.SetText(Control::Decimals, u"2");
        w.controls.SetText(Control::TextHeight, u"2");
        RunHandler(u"Button16", CommandContext{w.controls, w.platform, w.locator});
    });
    Measure("Naskh texts to Windows, 100 texts", members, [](World& w) {
        w.user->QueueSelection(w.Add(sim::EntityKind::Text, 100, u"lµ\u00c7\u00bf tâk©hs‹â¢"));
        RunHandler(u"Button12", CommandContext{w.controls, w.platform, w.locator});
    });
    Measure("copy with increment, 10 copies", members, [](World& w) {
        w.user->QueueInteger(1);
        w.user->QueueSelection(w.Add(sim::EntityKind::Text, 1, u"P-17"));
        for (int i = 0; i < 10; ++i)
            w.user->QueuePoint(538000 + i, 3951000, 0);
        RunHandler(u"Button17", CommandContext{w.controls, w.platform, w.locator});
    });
    Measure("catalogue block insert", members, [](World& w) {
        FeatureRecord feature;
        feature.farsiName = u"بنچ مارک";
        feature.type = u"1";
        feature.layer = u"BM";
        feature.color = u"1";
        feature.blockName = u"BM";
        w.user->QueuePoint(538100, 3951100, 0);
        FeatureCommands commands(w.platform, w.locator);
        // Called directly rather than through RunHandler, with the feature record filled in above.
        commands.Block(feature, 1.0, DrawMode::New);
    });
    return 0;
}
