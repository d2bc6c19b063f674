#pragma once

// The low layer of a DXF file: group-code/value pairs exactly as the file spells them. The tags
// are views into the file's bytes, so that reading costs little memory and a range of tags can be
// written back as the very bytes it came from.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dxf/file_bytes.h"

namespace navisaz::dxf {

// A value without the blanks some writers put around it.
inline std::string_view TrimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

struct Tag {
    int code = 0;
    std::uint32_t line = 0;     // the code line's number in the file (1-based)
    std::string_view value;     // the value line, without its line ending
    std::string_view codeText;  // the code line as written ("  0", "10")
};

// Where each tag's code line starts in the file's bytes, in 2 bytes a tag: the start of each run
// of 64 tags, and each tag's distance from the start of its run. A run that spans 64 KB or more
// (it holds a long value) keeps its tags' places whole.
class TagOffsets {
  public:
    TagOffsets() = default;
    explicit TagOffsets(const std::vector<std::uint32_t>& offsets);

    std::size_t size() const { return near_.size(); }
    std::uint32_t operator[](std::size_t i) const {
        const Run& run = runs_[i / RunLength];
        return run.whole == NotWhole ? run.start + near_[i] : whole_[run.whole + i % RunLength];
    }

  private:
    static constexpr std::size_t RunLength = 64;
    static constexpr std::uint32_t NotWhole = UINT32_MAX;
    struct Run {
        std::uint32_t start;
        std::uint32_t whole;  // where the run's places stand in whole_, or NotWhole
    };
    std::vector<Run> runs_;
    std::vector<std::uint16_t> near_;
    std::vector<std::uint32_t> whole_;
};

// The tags as stored, in 4 bytes each: where a tag's code line starts, and its code. The value
// line follows the code line and ends where the next tag's code line begins (or at the next line
// break, for the last tag); every tag is two lines, so its line number follows from its position.
struct TagFile {
    std::shared_ptr<const FileBytes> bytes;
    TagOffsets codeOffsets;
    std::vector<std::int16_t> codes;
    std::string lineEnding = "\r\n";
    std::string_view prefix;  // anything before the first tag (a byte order mark)

    std::size_t size() const { return codes.size(); }
    bool empty() const { return codes.empty(); }
    // A tag's group code alone, for scans that look only at codes.
    int code(std::size_t i) const { return codes[i]; }
    Tag operator[](std::size_t i) const {
        const std::string_view data = bytes->View();
        const std::size_t codeOffset = codeOffsets[i];
        std::size_t codeEnd = data.find('\n', codeOffset);  // a code line is short
        const std::size_t valueOffset = codeEnd + 1;
        std::size_t valueEnd = i + 1 < codeOffsets.size()
                                   ? codeOffsets[i + 1] - 1
                                   : std::min(data.find('\n', valueOffset), data.size());
        if (valueEnd > valueOffset && data[valueEnd - 1] == '\r')
            --valueEnd;
        if (codeEnd > codeOffset && data[codeEnd - 1] == '\r')
            --codeEnd;
        return {codes[i], static_cast<std::uint32_t>(2 * i + 1),
                data.substr(valueOffset, valueEnd - valueOffset),
                data.substr(codeOffset, codeEnd - codeOffset)};
    }
    Tag back() const { return (*this)[size() - 1]; }
};

// Splits DXF text into tags. Raises DxfError for binary DXF, a DWG file, a group code that is not
// a number or out of range, and a code without its value. A mapped file's pages are handed back
// behind the reading.
TagFile ReadTags(std::shared_ptr<const FileBytes> bytes);
inline TagFile ReadTags(std::string bytes) {
    return ReadTags(FileBytes::Held(std::move(bytes)));
}

// Builds DXF text: new tags, and ranges of read tags as their original bytes. A writer either
// gathers its text to be taken whole (an entity or a table entry written anew), or holds nothing
// and hands its text on as it goes (a drawing being saved): new text in pieces of 64 KB, and the
// file's bytes straight from the file, each part of it handed back to the system once taken.
class TagWriter {
  public:
    explicit TagWriter(std::string lineEnding) : lineEnding_(std::move(lineEnding)) {}
    TagWriter(std::string lineEnding, std::function<void(std::string_view)> take)
        : lineEnding_(std::move(lineEnding)), take_(std::move(take)) {}

    void Add(int code, std::string_view value);
    // A read tag with its own code line.
    void Add(const Tag& tag);
    // Tags [begin, end) of the file as they were, line endings and all; end == size also takes
    // whatever followed the last tag.
    void Copy(const TagFile& file, std::size_t begin, std::size_t end);
    void Raw(std::string_view text) {
        buffer_ += text;
        Added();
    }
    bool Empty() const { return buffer_.empty(); }
    // All the text gathered, as one string.
    std::string Take() {
        std::string text = std::move(buffer_);
        buffer_.clear();
        return text;
    }
    // What is left of the text, for a writer that hands it on.
    void Finish() { HandOn(); }

  private:
    void Added() {
        if (take_ && buffer_.size() >= (64 << 10))
            HandOn();
    }
    void HandOn();

    std::string lineEnding_;
    std::string buffer_;
    std::function<void(std::string_view)> take_;  // set for a writer that hands its text on
    ReleaseBehind handedOn_;                      // the file's bytes handed on so far
};

}  // namespace navisaz::dxf
