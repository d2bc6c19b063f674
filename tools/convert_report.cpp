/*
 * Turns each drawing's outcome into a report file. JsonReport and CsvReport read the same
 * FileOutcome list. The JSON nests one object per drawing with counts for every text kind, then
 * totals over all drawings. The CSV flattens the same facts into rows of eight fixed columns.
 * CodePageNote supplies the code page line for both. WriteReport picks a format by ReportFormat,
 * writes the text as raw bytes, and raises when the stream fails.
 */
#include "tools/convert_report.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/file_path.h"

namespace navisaz {

namespace fs = std::filesystem;

namespace {

using Json = nlohmann::json;

struct StatusName {
    FileStatus status;
    const char* name;
};
// NameOf scans this table. A status missing from it would get the first row's name, "converted".
constexpr StatusName StatusNames[] = {
    {FileStatus::Converted, "converted"},
    {FileStatus::Unchanged, "unchanged"},
    {FileStatus::Failed, "failed"},
};

std::string PathText(const fs::path& path) {
    return path.empty() ? "" : PathToUtf8(path);
}

Json JsonReport(const std::vector<FileOutcome>& outcomes) {
    Json files = Json::array();
    std::map<std::string, int> total;
    std::size_t skipped = 0;
    for (const FileOutcome& outcome : outcomes) {
        Json skips = Json::array();
        for (const SkippedText& text : outcome.skipped) {
            skips.push_back({{"kind", text.kind},
                             {"handle", text.handle},
                             {"style", text.style},
                             {"reason", text.reason}});
        }
        Json converted = Json::object();
        // Every kind in TextKinds gets a key, 0 where none converted, so each drawing's object has
        // the same keys. Kinds outside TextKinds are not written.
        for (const char* kind : TextKinds) {
            const auto count = outcome.converted.find(kind);
            converted[kind] = count == outcome.converted.end() ? 0 : count->second;
            // total is summed across all drawings for the "texts" totals.
            total[kind] += converted[kind].get<int>();
        }
        skipped += outcome.skipped.size();
        Json file = {{"file", PathText(outcome.input)},
                     {"output", PathText(outcome.output)},
                     {"status", NameOf(outcome.status)},
                     {"converted", converted},
                     {"skipped", skips}};
        if (!outcome.error.empty())
            file["error"] = outcome.error;
        // The codePage object appears only for drawings whose note is not empty.
        if (!CodePageNote(outcome).empty())
            file["codePage"] = {{"read", outcome.codePageRead},
                                {"written", outcome.codePageWritten},
                                {"note", CodePageNote(outcome)}};
        files.push_back(std::move(file));
    }
    const auto count = [&](FileStatus status) {
        return std::count_if(outcomes.begin(), outcomes.end(),
                             [status](const FileOutcome& o) { return o.status == status; });
    };
    // "drawings" counts every outcome, and "converted", "unchanged" and "failed" split that number
    // by status. "skipped" counts skipped texts, not drawings.
    return {{"files", files},
            {"totals",
             {{"drawings", outcomes.size()},
              {"converted", count(FileStatus::Converted)},
              {"unchanged", count(FileStatus::Unchanged)},
              {"failed", count(FileStatus::Failed)},
              {"texts", total},
              {"skipped", skipped}}}};
}

// A field is quoted only when it holds a comma, quote, CR or LF, and inner quotes are doubled: a"b
// becomes "a""b".
std::string CsvField(const std::string& value) {
    if (value.find_first_of(",\"\r\n") == std::string::npos)
        return value;
    std::string quoted = "\"";
    for (const char c : value) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

// One row per drawing (its status, and its error), one per kind of text converted, one per text
// skipped.
std::string CsvReport(const std::vector<FileOutcome>& outcomes) {
    // Rows end in CRLF, and every row has all eight columns, with empty strings where a column
    // does not apply.
    std::string csv = "file,output,status,kind,handle,style,count,reason\r\n";
    const auto row = [&csv](std::initializer_list<std::string> fields) {
        bool first = true;
        for (const std::string& field : fields) {
            csv += (first ? "" : ",") + CsvField(field);
            first = false;
        }
        csv += "\r\n";
    };
    for (const FileOutcome& o : outcomes) {
        const std::string file = PathText(o.input), output = PathText(o.output);
        // Each drawing's first row carries its status in the status column and its error, if any,
        // in the reason column.
        row({file, output, NameOf(o.status), "", "", "", "", o.error});
        if (!CodePageNote(o).empty())
            row({file, output, "code page", "", "", "", "", CodePageNote(o)});
        // Rows come in TextKinds order and only for kinds that have an entry.
        for (const char* kind : TextKinds) {
            if (const auto count = o.converted.find(kind); count != o.converted.end())
                row({file, output, "converted", kind, "", "", std::to_string(count->second), ""});
        }
        for (const SkippedText& text : o.skipped)
            row({file, output, "skipped", text.kind, text.handle, text.style, "", text.reason});
    }
    return csv;
}

}  // namespace

std::string CodePageNote(const FileOutcome& outcome) {
    // A changed code page takes precedence over a kept one. With read "ANSI_1252" and codePageKept
    // "why", the note is "ANSI_1252 kept: why".
    if (outcome.CodePageChanged())
        return outcome.codePageRead + " to " + outcome.codePageWritten +
               ": its converted texts need characters " + outcome.codePageRead + " lacks";
    if (!outcome.codePageKept.empty())
        return outcome.codePageRead + " kept: " + outcome.codePageKept;
    return "";
}

const char* NameOf(FileStatus status) {
    for (const StatusName& row : StatusNames) {
        if (row.status == status)
            return row.name;
    }
    return StatusNames[0].name;
}

std::optional<ReportFormat> ReportFormatOf(const fs::path& file) {
    // The extension is lowercased before comparison, so "report.JSON" gives Json, and a file with
    // no extension gives none.
    std::string extension = PathToUtf8(file.extension());
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".json")
        return ReportFormat::Json;
    if (extension == ".csv")
        return ReportFormat::Csv;
    return std::nullopt;
}

void WriteReport(const fs::path& file, ReportFormat format,
                 const std::vector<FileOutcome>& outcomes) {
    // Indent 2, ensure_ascii false so UTF-8 text is written as it is, and invalid UTF-8 is
    // replaced with U+FFFD instead of throwing. The text ends with a newline.
    const std::string text =
        format == ReportFormat::Json
            ? JsonReport(outcomes).dump(2, ' ', false, Json::error_handler_t::replace) + "\n"
            : CsvReport(outcomes);
    // Binary mode keeps the CSV's CRLF from becoming CR CR LF on Windows, and trunc replaces any
    // earlier report.
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(text.data(), static_cast<std::streamsize>(text.size()));
    stream.close();
    // The check comes after close, so a failure to open, write or flush the file all raise.
    if (!stream)
        throw std::runtime_error("cannot write the report " + PathToUtf8(file));
}

}  // namespace navisaz
