// Opening and saving a DXF drawing of 100,000 entities (texts, polylines, points), beside ezdxf
// reading and saving the same file, and the peak memory of the open and save.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>

#include "big_drawing.h"
#include "child_run.h"
#include "dxf/dxf_file.h"

namespace navisaz::bench {
namespace {

namespace fs = std::filesystem;

// The item count each open-and-save is credited with, so that items per second reads as entities
// opened and saved per second.
constexpr int EntityCount = BigDrawingEntities;

// Built once, on the first call, as a function-local static; the process id in the name keeps runs
// at the same time from sharing a folder, and main removes the folder at the end.
const fs::path& Folder() {
    static const fs::path folder = [] {
        fs::path f =
            fs::temp_directory_path() / ("navisaz-dxf-bench-" + std::to_string(::getpid()));
        fs::create_directories(f);
        return f;
    }();
    return folder;
}

// Static so the drawing file is written only once per process, inside Folder, and the benchmark,
// the timed comparison and the child runs all use that same file.
const fs::path& BigDrawing() {
    static const fs::path path = BigDrawingFile(Folder());
    return path;
}

// Every iteration opens the file and saves it again, overwriting the same saved.dxf, so the time
// covers reading, building the drawing and writing.
void BM_OpenAndSave(benchmark::State& state) {
    const fs::path source = BigDrawing();
    for (auto _ : state) {
        const auto drawing = dxf::OpenDxf(source);
        dxf::SaveDxf(*drawing, Folder() / "saved.dxf");
    }
    state.counters["file_MB"] = static_cast<double>(fs::file_size(source)) / 1e6;
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * EntityCount);
}

// A fixed five iterations rather than letting the library choose, as each one reads and writes the
// whole file.
BENCHMARK(BM_OpenAndSave)->Unit(benchmark::kMillisecond)->Iterations(5);

// Wall time of a single run on the steady clock, which does not jump when the system clock is set.
double SecondsFor(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Peak resident memory, in bytes, of a fresh process that opens and saves the drawing, its file
// kept as the option says ("read", "snapshot", "map").
long PeakMemoryOfOpenAndSave(const std::string& access) {
    // The child gets the file's path on its command line and goes straight to the --open-and-save
    // branch of main, so it measures only the open and the save.
    return RunThisProgramAnew({"--open-and-save", access, BigDrawing().string()}).peakBytes;
}

}  // namespace
}  // namespace navisaz::bench

int main(int argc, char** argv) {
    using namespace navisaz::bench;
    // Child mode: exactly the flag, the access word and the file; any other command line runs the
    // benchmarks.
    if (argc == 4 && std::string(argv[1]) == "--open-and-save") {
        using Access = navisaz::dxf::ReadOptions::FileAccess;
        const std::string access = argv[2];
        const fs::path file = argv[3];
        // Any access word other than "map" or "read" falls through to Snapshot.
        const auto drawing =
            navisaz::dxf::OpenDxf(file, {.modelledKinds = {},
                                         .access = access == "map"    ? Access::Map
                                                   : access == "read" ? Access::Read
                                                                      : Access::Snapshot});
        // Saved beside the source under its own name, so it never overwrites the parent's
        // saved.dxf.
        navisaz::dxf::SaveDxf(*drawing, file.parent_path() / "saved-child.dxf");
        ReportPeakMemory();
        return 0;
    }
    // The file must exist before the children start, since each is handed its path.
    const fs::path source = BigDrawing();
    // Memory first, before this process has touched anything else.
    const std::vector<std::pair<std::string, long>> peaks = {
        {"snapshot", PeakMemoryOfOpenAndSave("snapshot")},
        {"map", PeakMemoryOfOpenAndSave("map")},
        {"read", PeakMemoryOfOpenAndSave("read")}};
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double ours = SecondsFor([&] {
        const auto drawing = navisaz::dxf::OpenDxf(source);
        navisaz::dxf::SaveDxf(*drawing, Folder() / "saved.dxf");
    });
    const std::string command = "/usr/bin/python3 -c \"import ezdxf; ezdxf.readfile('" +
                                source.string() + "').saveas('" +
                                (Folder() / "ezdxf.dxf").string() + "')\"";
    int status = 0;
    // The time includes starting Python; std::system's nonzero status is shown as a failure, and
    // the ratio is still printed.
    const double ezdxf = SecondsFor([&] { status = std::system(command.c_str()); });
    const double size = static_cast<double>(fs::file_size(source));
    std::printf("\n%d entities, %.1f MB\n", EntityCount, size / 1e6);
    // The ratio is ezdxf's time over ours: ezdxf at 4 s and ours at 0.2 s gives 20.0 times.
    std::printf("open and save: Navisaz %.3f s, ezdxf %.3f s%s: %.1f times as fast (target 20)\n",
                ours, ezdxf, status == 0 ? "" : " (ezdxf FAILED)", ezdxf / ours);
    // Peak over file size: 150 MB of peak for a 50 MB file prints 3.00 times.
    for (const auto& [access, peak] : peaks)
        std::printf(
            "peak memory of open and save, file kept as %s: %.1f MB, %.2f times the file "
            "(target under 3)\n",
            access.c_str(), static_cast<double>(peak) / 1e6, static_cast<double>(peak) / size);
    fs::remove_all(Folder());
    return 0;
}
