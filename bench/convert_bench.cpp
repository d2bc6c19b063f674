// The batch converter on a generated archive of 200 survey drawings (about 100 MB: parcels,
// points, lines, circles, Naskh and Shiraz2 texts and multi-line notes, of varied sizes), with one
// and with two jobs: MB/s, and the peak memory of a fresh process per job. Beside it: reading the
// same files with cat (the disk's limit) and opening and saving some of them with ezdxf.
//
// navisaz_convert_bench [FOLDER]: the archive is made in FOLDER (a temporary folder by default,
// removed at the end).

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "contract/names.h"
#include "dxf/dxf_file.h"
#include "engine/codepage.h"
#include "engine/naskh_encoder.h"
#include "engine/typed_text.h"
#include "tools/convert_tool.h"

#include "child_run.h"

namespace navisaz::bench {
namespace {

namespace fs = std::filesystem;

constexpr int Drawings = 200;
constexpr int EntitiesPerDrawing = 2200;  // at scale 1; the scales below vary it
constexpr double Scales[] = {0.3, 0.6, 1.0, 1.4, 1.7, 0.8, 1.2};  // mean 1.0
constexpr int EzdxfDrawings = 10;

const char* const Names[] = {"قطعه", "زمين", "خيابان", "کوچه", "ساختمان", "چاه", "مسجد", "مدرسه"};

std::u16string NaskhText(int i) {
    const std::string typed =
        TypedWindowsBytes(Widen(std::string(Names[i % 8]) + " " + std::to_string(i)));
    return WidenBytes(CodePage::Windows1256, WindowsToNaskh(typed));
}

// One survey drawing of about scale × EntitiesPerDrawing entities.
void MakeDrawing(const fs::path& file, double scale, int seed) {
    sim::Drawing drawing;
    drawing.textStyles.push_back({.name = u"NASKHD", .fontFile = u"naskhd.shx"});
    drawing.textStyles.push_back({.name = u"SHIRAZ2", .fontFile = u"shiraz2.shx"});
    const int count = static_cast<int>(EntitiesPerDrawing * scale);
    for (int i = 0; i < count; ++i) {
        const double x = 500000 + (i % 100) * 20.0 + seed, y = 3900000 + (i / 100) * 20.0;
        const int kind = (i * 7 + seed) % 20;
        auto add = [&](sim::EntityKind k) { return drawing.AddEntity(drawing.modelSpace, k); };
        if (kind < 7) {  // parcels
            const sim::EntityRef p = add(sim::EntityKind::LwPolyline);
            for (int v = 0; v < 4 + i % 9; ++v)
                p->points.push_back({x + (v % 3) * 4.25, y + (v / 3) * 3.75, 0});
            p->closed = true;
            p->layer = u"PARCELS";
        } else if (kind < 12) {  // survey points with elevations
            add(sim::EntityKind::Point)->points = {{x + 0.123, y + 0.456, 1200.25 + i % 50}};
        } else if (kind < 14) {
            add(sim::EntityKind::Line)->points = {{x, y, 0}, {x + 15.5, y + 7.25, 0}};
        } else if (kind < 15) {
            const sim::EntityRef c = add(sim::EntityKind::Circle);
            c->points = {{x, y, 0}};
            c->radius = 1.5;
        } else if (kind < 19) {  // labels: Naskh, one in eight Shiraz2
            const sim::EntityRef t = add(sim::EntityKind::Text);
            t->text = i % 8 ? NaskhText(i) : u"QR ahl";
            t->style = i % 8 ? u"NASKHD" : u"SHIRAZ2";
            t->insertion = {x, y, 0};
            t->height = 2.5;
            t->layer = u"NAMES";
        } else {  // notes
            const sim::EntityRef m = add(sim::EntityKind::MText);
            m->text = u"{\\fArial|b0;" + NaskhText(i) + u"\\P" + NaskhText(i + 1) + u"}";
            m->style = u"NASKHD";
            m->insertion = {x, y, 0};
            m->height = 2;
            m->width = 40;
        }
    }
    dxf::SaveDxf(drawing, file, {.keepBackup = false});
}

double SecondsFor(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The converter in a fresh process (this program started anew), so that only its own memory
// counts: its time and its peak resident memory.
ChildRun ConvertInChild(const fs::path& archive, const fs::path& out, int jobs) {
    return RunThisProgramAnew({"--convert", archive.string(), out.string(), std::to_string(jobs)});
}

}  // namespace
}  // namespace navisaz::bench

int main(int argc, char** argv) {
    using namespace navisaz::bench;
    if (argc == 5 && std::string(argv[1]) == "--convert") {
        const char* arguments[] = {"navisaz-convert", "--to",  "windows", "--jobs",
                                   argv[4],           "--out", argv[3],   argv[2]};
        std::ostringstream out;
        const int status = navisaz::ConvertTool(8, arguments, out, std::cerr, false);
        ReportPeakMemory();
        return status;
    }
    const bool temporary = argc < 2;
    const fs::path folder = temporary ? fs::temp_directory_path() /
                                            ("navisaz-convert-bench-" + std::to_string(::getpid()))
                                      : fs::path(argv[1]);
    const fs::path archive = folder / "archive";
    std::uintmax_t total = 0, largest = 0;
    std::vector<fs::path> files;
    for (int d = 0; d < Drawings; ++d) {
        const fs::path file =
            archive / ("sheet" + std::to_string(d / 50)) / ("map" + std::to_string(d) + ".dxf");
        if (!fs::exists(file)) {
            fs::create_directories(file.parent_path());
            MakeDrawing(file, Scales[d % std::size(Scales)], d);
        }
        files.push_back(file);
        total += fs::file_size(file);
        largest = std::max(largest, fs::file_size(file));
    }
    const double megabytes = static_cast<double>(total) / 1e6;
    std::printf("archive: %d drawings, %.1f MB, largest %.2f MB\n", Drawings, megabytes,
                static_cast<double>(largest) / 1e6);

    const std::string cat = "cat " + (archive / "*" / "*.dxf").string() + " > /dev/null";
    (void)std::system(cat.c_str());  // once to have the files cached, as the runs below find them
    const double catSeconds = SecondsFor([&] { (void)std::system(cat.c_str()); });
    std::printf("cat:                %6.1f MB/s\n", megabytes / catSeconds);

    // The same process with no drawing to convert: what the program itself takes.
    fs::create_directories(folder / "empty");
    const ChildRun idle = ConvertInChild(folder / "empty", folder / "out-empty", 1);
    std::printf("idle process:       peak memory %.1f MB\n",
                static_cast<double>(idle.peakBytes) / 1e6);
    // And with one small drawing converted: the program with the code and tables a conversion
    // loads, which every job shares.
    fs::create_directories(folder / "small");
    MakeDrawing(folder / "small" / "one.dxf", 20.0 / EntitiesPerDrawing, 1);
    const ChildRun loaded = ConvertInChild(folder / "small", folder / "out-small", 1);
    std::printf("one small drawing:  peak memory %.1f MB\n",
                static_cast<double>(loaded.peakBytes) / 1e6);
    double oneJob = 0;
    for (const int jobs : {1, 2}) {
        const fs::path out = folder / ("out" + std::to_string(jobs));
        fs::remove_all(out);
        const ChildRun run = ConvertInChild(archive, out, jobs);
        const double rate = megabytes / run.seconds;
        if (jobs == 1)
            oneJob = rate;
        std::printf(
            "navisaz-convert, %d job%s: %6.1f MB/s (%.1f MB/s per job, %.2f times one job), "
            "peak memory %.1f MB, per job %.1f MB = %.2f times the largest drawing%s\n",
            jobs, jobs == 1 ? " " : "s", rate, rate / jobs, rate / oneJob,
            static_cast<double>(run.peakBytes) / 1e6,
            static_cast<double>(run.peakBytes) / jobs / 1e6,
            static_cast<double>(run.peakBytes) / jobs / static_cast<double>(largest),
            run.peakBytes < 0 ? " (the conversion FAILED)" : "");
        const auto above = [&](const ChildRun& base) {
            const double bytes = static_cast<double>(run.peakBytes - base.peakBytes) / jobs;
            return std::pair{bytes / 1e6, bytes / static_cast<double>(largest)};
        };
        const auto [idleMB, idleTimes] = above(idle);
        const auto [loadedMB, loadedTimes] = above(loaded);
        std::printf(
            "    processor time %.2f s: %.1f MB per processor second; per job above the idle "
            "process %.1f MB = %.2f times the largest drawing, above the process that converted "
            "one small drawing %.1f MB = %.2f times\n",
            run.cpuSeconds, megabytes / run.cpuSeconds, idleMB, idleTimes, loadedMB, loadedTimes);
    }

    // ezdxf on the first drawings only: it is slow enough that the whole archive takes minutes.
    std::string list;
    std::uintmax_t ezdxfBytes = 0;
    for (int d = 0; d < EzdxfDrawings; ++d) {
        list += "'" + files[d].string() + "',";
        ezdxfBytes += fs::file_size(files[d]);
    }
    const std::string ezdxf = "/usr/bin/python3 -c \"import ezdxf\nfor f in [" + list +
                              "]: ezdxf.readfile(f).saveas('" + (folder / "ezdxf.dxf").string() +
                              "')\"";
    int status = 0;
    const double ezdxfSeconds = SecondsFor([&] { status = std::system(ezdxf.c_str()); });
    std::printf("ezdxf open and save (%d drawings, %.1f MB): %.2f MB/s%s\n", EzdxfDrawings,
                static_cast<double>(ezdxfBytes) / 1e6,
                static_cast<double>(ezdxfBytes) / 1e6 / ezdxfSeconds,
                status == 0 ? "" : " (ezdxf FAILED)");
    if (temporary)
        fs::remove_all(folder);
    return 0;
}
