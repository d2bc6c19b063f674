#pragma once

// What a batch conversion did to each drawing, as the report file says it: JSON or CSV.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/convert_drawing.h"

namespace navisaz {

enum class FileStatus { Converted, Unchanged, Failed };
const char* NameOf(FileStatus status);

struct FileOutcome {
    std::filesystem::path input{};
    std::filesystem::path output{};  // empty where nothing is written elsewhere
    FileStatus status = FileStatus::Failed;
    std::map<std::string, int> converted{};  // by kind of text
    std::vector<SkippedText> skipped{};
    std::string error{};
    // The code page ($DWGCODEPAGE) read and written, where the drawing's was changed.
    std::string codePageRead{};
    std::string codePageWritten{};
    // Where the Arabic code page was needed and the drawing's own was kept: why.
    std::string codePageKept{};
    bool CodePageChanged() const { return codePageRead != codePageWritten; }
};

// What the report says of a drawing whose code page changed ("ANSI_1252 to ANSI_1256") or was
// kept though its converted texts needed another (why); empty for the others.
std::string CodePageNote(const FileOutcome& outcome);

enum class ReportFormat { Json, Csv };
// The format a report file's extension asks for (".json", ".csv", any case); none for another.
std::optional<ReportFormat> ReportFormatOf(const std::filesystem::path& file);

// Writes the report; raises std::runtime_error saying why when the file cannot be written.
void WriteReport(const std::filesystem::path& file, ReportFormat format,
                 const std::vector<FileOutcome>& outcomes);

}  // namespace navisaz
