/*
 * Runs the navisaz-convert command line: CLI11 parses the options into BatchOptions, CheckUsage
 * rejects combinations CLI11 cannot express and fills derived fields, and the listed drawings are
 * then converted in one of two ways. In-process, ConvertAll spreads ConvertFile over worker
 * threads while Progress redraws a status line; through a CAD host, RunningHost finds the host and
 * ConvertAllThroughHost sends it one drawing at a time. Every drawing, and every path the listing
 * could not read, ends as one FileOutcome. These outcomes feed the code-page notes, the error
 * lines, the optional report and the closing Summary. The exit status is 2 for bad usage, 1 when
 * no host answers or any drawing or the report failed, and 0 otherwise.
 */
#include "tools/convert_tool.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <ostream>
#include <thread>

#include "adapter/cadole.h"
#include "commands/controls.h"
#include "contract/names.h"
#include "dxf/dxf_file.h"
#include "dxf/text_encoding.h"
#include "engine/file_path.h"
#include "engine/glyph_fonts.h"
#include "tools/convert_files.h"
#include "tools/convert_host.h"
#include "tools/convert_report.h"

// Last: its macros rename some Windows API names the headers above may use.
#ifdef _WIN32
#include "com/com_client.h"
#endif

namespace navisaz {

namespace {

namespace fs = std::filesystem;

// The command line as checked by CheckUsage: conversion goes to each drawing's conversion, and the
// other fields decide whether files are written, where and how.
struct BatchOptions {
    ConversionOptions conversion;
    // Set only from a non-empty --out; CheckUsage demands it unless --in-place or --dry-run is
    // given.
    std::optional<fs::path> outputFolder;
    bool inPlace = false;
    // Matters only in place: ConvertFile never asks for a backup when it writes to an output
    // folder.
    bool keepBackup = true;
    bool dryRun = false;
    bool keepCodePage = false;  // drawings before R2007 keep their code page, with escapes
    bool throughHost = false;   // the running host opens, converts and saves each drawing
    // Worker threads, the calling thread among them; ConvertAll never runs more than there are
    // files.
    unsigned jobs = 1;
    std::optional<fs::path> report;
    // Taken by CheckUsage from the report's extension, and read only when report is set.
    ReportFormat reportFormat = ReportFormat::Json;
};

// Bad usage found after the options were read.
struct UsageError {
    // Printed after "navisaz-convert: ", and ConvertTool then returns 2.
    std::string message;
};

// One drawing: read, converted, and written where the options say. A drawing with nothing to
// convert is not rewritten (with an output folder, it is copied there as it is).
FileOutcome ConvertFile(const DrawingFile& file, const BatchOptions& options) {
    // On a dry run the output path stays empty, so the outcome names no file written.
    FileOutcome outcome{.input = file.input, .output = options.dryRun ? fs::path() : file.output};
    try {
        // Only texts are converted: the rest of the drawing is kept as its tags, unread. The file
        // is mapped, not copied into memory: it is saved as soon as it is converted.
        const auto drawing = dxf::OpenDxf(
            file.input, {.modelledKinds = std::set{sim::EntityKind::Text, sim::EntityKind::MText},
                         .access = dxf::ReadOptions::FileAccess::Map});
        // The result carries the per-kind counts, the skipped texts and the patches; Changed()
        // alone decides whether a new file is saved.
        DrawingConversion conversion = ConvertDrawing(drawing, options.conversion);
        outcome.converted = conversion.converted;
        outcome.skipped = std::move(conversion.skipped);
        outcome.status = conversion.Changed() ? FileStatus::Converted : FileStatus::Unchanged;
        if (conversion.Changed()) {
            // The code page is settled only for a drawing that will be saved. A non-empty
            // arabicLacks turns into a note that the read page is kept and which characters become
            // escapes.
            const dxf::SavedCodePage page =
                dxf::CodePageOnSave(*drawing, conversion.patches, options.keepCodePage);
            outcome.codePageRead = page.read;
            outcome.codePageWritten = page.written;
            if (!page.arabicLacks.empty())
                outcome.codePageKept = "ANSI_1256 lacks " + Narrow(page.arabicLacks) +
                                       " of its other texts; the characters " + page.read +
                                       " lacks are written as \\U+ escapes";
        }
        // A dry run stops here with its counts and code pages filled in, and creates nothing on
        // disk, not even the output folder.
        if (options.dryRun)
            return outcome;
        const fs::path target = options.inPlace ? file.input : file.output;
        std::error_code error;
        // The error_code form turns a folder failure into an exception with its own message,
        // caught below like any other.
        if (!options.inPlace) {
            fs::create_directories(target.parent_path(), error);
            if (error)
                throw std::runtime_error("cannot make the folder " +
                                         PathToUtf8(target.parent_path()) + ": " + error.message());
        }
        // The patches are moved out because conversion is not read again after the save.
        if (conversion.Changed()) {
            // A new file in the output folder replaces no original: it need not wait for the
            // disk, as a drawing saved over its original must.
            dxf::SaveDxf(*drawing, target,
                         {.keepBackup = options.inPlace && options.keepBackup,
                          .flushToDisk = options.inPlace,
                          .patches = std::move(conversion.patches),
                          .keepCodePage = options.keepCodePage});
        } else if (!options.inPlace && !CopyFileOver(file.input, target, error)) {
            throw std::runtime_error("cannot copy it to " + PathToUtf8(target) + ": " +
                                     error.message());
        }
    } catch (const std::exception& error) {
        // Any failure, from reading through saving, clears the counts and sets the written code
        // page back to the one read. The report then claims no conversion for this drawing, but
        // its skipped texts are kept.
        outcome.status = FileStatus::Failed;
        outcome.error = error.what();
        outcome.converted.clear();
        outcome.codePageWritten = outcome.codePageRead;
        outcome.codePageKept.clear();
    } catch (...) {
        // A non-standard exception gets the same treatment under a generic message.
        outcome.status = FileStatus::Failed;
        outcome.error = "an unknown failure";
        outcome.converted.clear();
        outcome.codePageWritten = outcome.codePageRead;
        outcome.codePageKept.clear();
    }
    return outcome;
}

// Files done of all, the speed and the time left, on one line of the terminal.
class Progress {
  public:
    // files and bytes are the batch totals. With show false, Done still counts but ShowUntilDone
    // returns at once.
    Progress(std::ostream& err, std::size_t files, std::uintmax_t bytes, bool show)
        : err_(err), files_(files), bytes_(bytes), show_(show) {}

    void Done(std::uintmax_t bytes) {
        // Worker threads call Done at the same time; the atomics make this safe without a lock
        // while the progress thread reads them.
        doneBytes_ += bytes;
        ++doneFiles_;
    }

    // Shows the progress until every file is done (returns at once when it is not shown).
    void ShowUntilDone(const std::function<bool()>& finished) {
        if (!show_)
            return;
        using namespace std::chrono;
        const auto start = steady_clock::now();
        // Polls every 200 ms until finished says all drawings are done.
        while (!finished()) {
            std::this_thread::sleep_for(milliseconds(200));
            Print(duration<double>(steady_clock::now() - start).count());
        }
        // A last print after the loop, so the line ends showing every file done rather than the
        // previous poll.
        Print(duration<double>(steady_clock::now() - start).count());
        err_ << '\n';
    }

  private:
    void Print(double seconds) {
        const double megabytes = static_cast<double>(doneBytes_.load()) / 1e6;
        const double rate = seconds > 0 ? megabytes / seconds : 0;
        // std::min keeps the unsigned subtraction from wrapping if the done bytes exceed the
        // total.
        const double left = static_cast<double>(bytes_ - std::min(bytes_, doneBytes_.load())) / 1e6;
        char line[160];
        // The leading \r rewrites the same terminal line each time. Example: with 50 MB in all and
        // 20 MB done after 10 s, it prints a rate of 2.0 MB/s and then "15 s left".
        std::snprintf(line, sizeof line, "\r%zu/%zu drawings, %.1f MB/s, ", doneFiles_.load(),
                      files_, rate);
        err_ << line;
        // The time left is shown only once some bytes give a rate and files remain. The trailing
        // spaces of each ending cover a longer text left from the print before.
        if (rate > 0 && doneFiles_ < files_) {
            std::snprintf(line, sizeof line, "%.0f s left   ", left / rate);
            err_ << line;
        } else {
            err_ << (doneFiles_ < files_ ? "time left unknown" : "done             ");
        }
        err_.flush();
    }

    std::ostream& err_;
    std::size_t files_;
    std::uintmax_t bytes_;
    bool show_;
    // Atomic because the worker threads write them and the progress thread reads them.
    std::atomic<std::size_t> doneFiles_{0};
    std::atomic<std::uintmax_t> doneBytes_{0};
};

// Every drawing converted, jobs at a time; the outcomes in the order of the files.
std::vector<FileOutcome> ConvertAll(const std::vector<DrawingFile>& files,
                                    const BatchOptions& options, std::ostream& err,
                                    bool showProgress) {
    // Sized up front so each worker writes only its own index: the outcomes keep the order of
    // files without a lock.
    std::vector<FileOutcome> outcomes(files.size());
    std::uintmax_t bytes = 0;
    for (const DrawingFile& file : files)
        bytes += file.size;
    Progress progress(err, files.size(), bytes, showProgress);
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> finished{0};
    const auto work = [&] {
        // The atomic post-increment hands each index to exactly one worker; a worker stops at the
        // first index past the end.
        for (std::size_t i = next++; i < files.size(); i = next++) {
            outcomes[i] = ConvertFile(files[i], options);
            progress.Done(files[i].size);
            // Counted only after the outcome is stored, so the progress thread cannot see the
            // batch as finished while a worker is still writing.
            ++finished;
        }
    };
    // The calling thread is a worker too, so k starts at 1. Example: with --jobs 8 and 3 files, 2
    // threads start and the caller makes the third; with no files, none start and work returns at
    // once.
    const std::size_t workers = std::min<std::size_t>(options.jobs, files.size());
    std::vector<std::thread> threads;
    for (std::size_t k = 1; k < workers; ++k)
        threads.emplace_back(work);
    if (showProgress) {
        // The progress thread ends only when finished reaches the file count, so it is joined
        // after the workers.
        std::thread shower(
            [&] { progress.ShowUntilDone([&] { return finished.load() == files.size(); }); });
        work();
        for (std::thread& thread : threads)
            thread.join();
        shower.join();
    } else {
        work();
        for (std::thread& thread : threads)
            thread.join();
    }
    return outcomes;
}

// The host the user has running, under the first ProgID of the list that answers; none when no
// host runs.
std::shared_ptr<AcadApplication> RunningHost(HostLocator& locator) {
    // The ProgIDs are tried in list order. A HostLookupError only means nothing answers under that
    // ID; any other exception propagates.
    for (const char16_t* progId : HostProgIds) {
        try {
            return locator.GetActiveObject(progId);
        } catch (const HostLookupError&) {
        }
    }
    return nullptr;
}

// Every drawing through the running host, one after the other (the host works on one drawing at
// a time), a line for each as it is done. A host that goes away or stops answering ends the
// batch with an error naming the drawings done; the rest are reported not converted.
std::vector<FileOutcome> ConvertAllThroughHost(AcadApplication& host,
                                               const std::vector<DrawingFile>& files,
                                               const BatchOptions& options, std::ostream& out,
                                               std::ostream& err) {
    // A dry run saves nowhere; otherwise the host saves over the input or at the listed output
    // path.
    const HostSave save = options.dryRun    ? HostSave::Nowhere
                          : options.inPlace ? HostSave::InPlace
                                            : HostSave::AsOutput;
    std::vector<FileOutcome> outcomes;
    for (std::size_t i = 0; i < files.size(); ++i) {
        outcomes.push_back(ConvertFileThroughHost(host, files[i], options.conversion, save));
        const FileStatus status = outcomes.back().status;
        // std::endl flushes, so each line appears as soon as its drawing is done.
        out << i + 1 << '/' << files.size() << ' ' << PathToUtf8(files[i].input) << ": "
            << NameOf(status) << std::endl;
        if (status != FileStatus::Failed)
            continue;
        // The host is asked whether it is still there only after a failure. A reason comes back
        // when it has gone away or stopped answering; otherwise the batch goes on.
        const std::optional<std::string> silence = HostSilence(host);
        if (!silence)
            continue;
        std::string done;
        // The drawings done are those whose outcome is not Failed, whether converted or unchanged.
        for (const FileOutcome& outcome : outcomes) {
            if (outcome.status != FileStatus::Failed)
                done += (done.empty() ? "" : ", ") + PathToUtf8(outcome.input);
        }
        err << "navisaz-convert: the host went away or stopped answering (" << *silence
            << ") at drawing " << i + 1 << " of " << files.size()
            << "; the drawings done: " << (done.empty() ? "none" : done) << '\n';
        // Each remaining drawing gets an outcome holding only its input and this reason.
        for (std::size_t k = i + 1; k < files.size(); ++k)
            outcomes.push_back({.input = files[k].input,
                                .error = "not converted: the host went away or stopped answering"});
        break;
    }
    return outcomes;
}

// Counts the outcomes per status, adds up the converted texts per kind and counts the skipped
// texts. Example: "3 drawings: 2 converted, 1 with nothing to convert, 0 failed; texts: ..., 4
// skipped". The kinds are listed in TextKinds order, zeros included, because map operator[]
// creates missing entries as 0.
std::string Summary(const std::vector<FileOutcome>& outcomes) {
    std::map<FileStatus, std::size_t> byStatus;
    std::map<std::string, int> texts;
    std::size_t skipped = 0;
    for (const FileOutcome& outcome : outcomes) {
        ++byStatus[outcome.status];
        for (const auto& [kind, count] : outcome.converted)
            texts[kind] += count;
        skipped += outcome.skipped.size();
    }
    std::string summary = std::to_string(outcomes.size()) +
                          " drawings: " + std::to_string(byStatus[FileStatus::Converted]) +
                          " converted, " + std::to_string(byStatus[FileStatus::Unchanged]) +
                          " with nothing to convert, " +
                          std::to_string(byStatus[FileStatus::Failed]) + " failed; texts:";
    for (const char* kind : TextKinds)
        summary += " " + std::to_string(texts[kind]) + " " + kind;
    return summary + ", " + std::to_string(skipped) + " skipped";
}

// Runs after parsing. Besides rejecting bad combinations, it writes the fields derived from the
// raw options: the code page, the styles' glyph font and the report format.
void CheckUsage(BatchOptions& options, const std::string& fromName,
                const std::vector<std::string>& styles, std::optional<int> codePage) {
    if (!options.dryRun && !options.inPlace && !options.outputFolder)
        throw UsageError{
            "say where the converted drawings go: --out DIR or --in-place "
            "(or --dry-run to only report)"};
    if (options.throughHost && options.keepCodePage)
        throw UsageError{"--keep-codepage: with --host the host writes each drawing as it saves"};
    if (options.throughHost && options.inPlace && !options.keepBackup)
        throw UsageError{"--no-backup: with --host the host keeps a backup as it is set to"};
    if (options.conversion.keepMText && options.conversion.target == ConversionTarget::Naskh)
        throw UsageError{
            "--keep-mtext goes with --to windows: a multi-line text cannot be drawn "
            "backwards, as Naskh texts must be"};
    // The number is accepted only if dxf knows "ANSI_" followed by it as a code page.
    if (codePage && !dxf::KnownCodePage("ANSI_" + std::to_string(*codePage)))
        throw UsageError{"--codepage " + std::to_string(*codePage) +
                         " is not a code page known "
                         "here (1250 to 1258, ...)"};
    if (codePage && options.conversion.target == ConversionTarget::Naskh && *codePage != 1256 &&
        *codePage != 1252)
        throw UsageError{
            "with --to naskh, --codepage is 1256 or 1252: the code pages the Naskh "
            "codes are widened with"};
    options.conversion.codePage = codePage;
    // GlyphFontNamed is dereferenced unchecked. --from is limited to DecodableFontNames and must
    // come with any --style, so fromName names a decodable font whenever styles is non-empty.
    for (const std::string& style : styles)
        options.conversion.namedStyles[Widen(style)] = *GlyphFontNamed(fromName);
    if (options.report) {
        // The format follows the report file's extension; an unknown one is a usage error.
        const auto format = ReportFormatOf(*options.report);
        if (!format)
            throw UsageError{"--report " + PathToUtf8(*options.report) +
                             ": the report is a .json or a .csv file"};
        options.reportFormat = *format;
    }
}

}  // namespace

int ConvertTool(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                bool showProgress, HostLocator* hosts) {
    CLI::App app{
        "Converts the texts of DXF drawings, whole folders at once, between the Persian "
        "glyph fonts (Naskh, Shiraz2, IPT) and Windows fonts.",
        "navisaz-convert"};
    BatchOptions options;
    std::string to, fromName, fontName = Narrow(ControlDefault(Control::WindowsFont));
    std::string outputFolder, report, hostKind;
    std::vector<std::string> paths, styles;
    std::optional<int> codePage;
    bool noBackup = false;
    // hardware_concurrency may return 0, so the default is at least one job.
    options.jobs = std::max(1u, std::thread::hardware_concurrency());
    app.add_option("--to", to, "windows: glyph texts to a Windows font; naskh: the reverse")
        ->required()
        ->check(CLI::IsMember({"windows", "naskh"}));
    CLI::Option* outOption = app.add_option("--out", outputFolder,
                                            "write the converted drawings here, as the inputs' "
                                            "tree");
    CLI::Option* inPlaceOption =
        app.add_flag("--in-place", options.inPlace, "save over each drawing (name.bak kept)");
    // --out and --in-place exclude each other, and --no-backup needs --in-place; CheckUsage then
    // requires one of --out, --in-place or --dry-run.
    outOption->excludes(inPlaceOption);
    app.add_flag("--no-backup", noBackup, "with --in-place: keep no name.bak")
        ->needs(inPlaceOption);
    app.add_flag("--dry-run", options.dryRun, "report what would be converted, write nothing");
    app.add_option("--jobs", options.jobs, "drawings converted at once (default: the cores)")
        ->check(CLI::Range(1u, 1024u));
    app.add_option("--font", fontName, "the Windows font of the converted texts' style");
    app.add_option("--report", report, "per drawing what was converted and skipped (.json, .csv)");
    app.add_flag("--keep-mtext", options.conversion.keepMText,
                 "keep multi-line texts whole, their paragraphs converted");
    app.add_flag("--keep-codepage", options.keepCodePage,
                 "drawings before R2007 keep their code page: characters it lacks stay escapes "
                 "(by default such drawings are written in ANSI_1256)");
    CLI::Option* fromOption = app.add_option("--from", fromName, "the glyph font of --style")
                                  ->check(CLI::IsMember(DecodableFontNames()));
    CLI::Option* styleOption =
        app.add_option("--style", styles, "a text style whose texts hold the --from glyph codes");
    // --from and --style each need the other: a style is useless without its glyph font, and a
    // font without a style.
    fromOption->needs(styleOption);
    styleOption->needs(fromOption);
    app.add_option(
        "--codepage", codePage,
        "what R2007 and later drawings' glyph texts were widened with (1256, 1252, ...)");
    app.add_option("--host", hostKind,
                   "com: the CAD host running on this computer (AutoCAD, over COM) opens, "
                   "converts and saves each drawing, DWG files too; one drawing at a time")
        ->check(CLI::IsMember({"com"}));
    app.add_option("paths", paths, "drawings and folders of drawings")->required();
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // app.exit prints the help or the error. Help keeps status 0, and every other parse error
        // becomes 2.
        return app.exit(error, out, err) == 0 ? 0 : 2;
    }
    // The raw strings and flags are turned into BatchOptions only after a successful parse, and
    // before CheckUsage reads them.
    options.keepBackup = !noBackup;
    options.throughHost = !hostKind.empty();
    options.conversion.target = to == "naskh" ? ConversionTarget::Naskh : ConversionTarget::Windows;
    options.conversion.windowsFont = Widen(fontName);
    if (!outputFolder.empty())
        options.outputFolder = PathFromUtf8(outputFolder);
    if (!report.empty())
        options.report = PathFromUtf8(report);
    try {
        CheckUsage(options, fromName, styles, codePage);
    } catch (const UsageError& error) {
        err << "navisaz-convert: " << error.message << '\n';
        return 2;
    }
    std::shared_ptr<AcadApplication> host;
    if (options.throughHost) {
#ifdef _WIN32
        com::ComLocator system;
        host = RunningHost(hosts ? *hosts : system);
#else
        if (!hosts) {
            err << "navisaz-convert: --host com: COM is only on Windows\n";
            return 2;
        }
        host = RunningHost(*hosts);
#endif
        // No answering host is a failure (1), not bad usage (2).
        if (!host) {
            err << "navisaz-convert: no CAD host is running (none answers under "
                << Narrow(HostProgIds.front()) << " down to " << Narrow(HostProgIds.back())
                << "): start AutoCAD, then convert again\n";
            return 1;
        }
    }
    std::vector<fs::path> inputs;
    for (const std::string& path : paths)
        inputs.push_back(PathFromUtf8(path));
    // Through the host, DWG drawings are listed as well as DXF; in-process, ListDrawings uses its
    // own default extensions.
    const DrawingListing listing =
        options.throughHost ? ListDrawings(inputs, options.outputFolder, {".dwg", ".dxf"})
                            : ListDrawings(inputs, options.outputFolder);
    std::vector<FileOutcome> outcomes =
        host ? ConvertAllThroughHost(*host, listing.files, options, out, err)
             : ConvertAll(listing.files, options, err, showProgress);
    // Paths the listing could not read are added after the converted drawings, as outcomes
    // carrying only their reason.
    for (const ListingFailure& failure : listing.failures)
        outcomes.push_back({.input = failure.path, .error = failure.reason});
    bool failed = false;
    for (const FileOutcome& outcome : outcomes) {
        // The code-page note and the error line are printed in outcome order, and any failed
        // outcome makes the exit status 1.
        if (const std::string note = CodePageNote(outcome); !note.empty())
            out << PathToUtf8(outcome.input) << ": code page " << note << '\n';
        if (outcome.status == FileStatus::Failed) {
            err << "navisaz-convert: " << PathToUtf8(outcome.input) << ": " << outcome.error
                << '\n';
            failed = true;
        }
    }
    if (options.report) {
        try {
            // The report is written even when drawings failed; a report that cannot be written
            // also makes the exit status 1.
            WriteReport(*options.report, options.reportFormat, outcomes);
        } catch (const std::exception& error) {
            err << "navisaz-convert: " << error.what() << '\n';
            failed = true;
        }
    }
    out << Summary(outcomes) << (options.dryRun ? " (dry run: nothing written)" : "") << '\n';
    return failed ? 1 : 0;
}

}  // namespace navisaz
