#pragma once

// The low layer of a DXF file: group-code/value pairs exactly as the file spells them. The tags
// are views into the file's bytes, so that reading costs little memory and a range of tags can be
// written back as the very bytes it came from.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cad/dxf/file_bytes.h"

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

// Builds DXF text: new tags, and ranges of read tags as their original bytes. The ranges are
// not copied: the text is a list of pieces, the file's bytes referred to where they stay, so that
// writing a large drawing back costs memory only for what changed.
class TagWriter {
  public:
    explicit TagWriter(std::string lineEnding) : lineEnding_(std::move(lineEnding)) {}
    // A writer that holds nothing: it hands its text to take as it goes, new text in pieces of
    // 64 KB and the file's bytes as they are copied (each handed back to the system once taken),
    // and what is left at Finish.
    TagWriter(std::string lineEnding, std::function<void(std::string_view)> take)
        : lineEnding_(std::move(lineEnding)), take_(std::move(take)) {}
    void Finish() { HandOn(); }

    void Add(int code, std::string_view value);
    // A read tag with its own code line.
    void Add(const Tag& tag);
    // Tags [begin, end) of the file as they were, line endings and all; end == size also takes
    // whatever followed the last tag. The writer keeps the file's bytes alive.
    void Copy(const TagFile& file, std::size_t begin, std::size_t end);
    void Raw(std::string_view text) {
        buffer_ += text;
        Added();
    }
    // Everything another writer holds, after what this one holds.
    void Append(TagWriter&& other);
    bool Empty() const { return pieces_.empty() && buffer_.empty(); }
    // The text in pieces, in order; or all of it as one string. The file's bytes come in pieces
    // of a megabyte at most, each handed back to the system once taken.
    void ForEachPiece(const std::function<void(std::string_view)>& take) const;
    std::string Take();

  private:
    // A run of the text: the file's bytes, or new text in one of the writer's chunks.
    struct Piece {
        std::string_view text;
        const FileBytes* file = nullptr;  // the file the text is in; nullptr for new text
    };
    void Flush();
    // A writer that hands on as it goes: the new text once there is enough of it, or all of it.
    void Added() {
        if (take_ && buffer_.size() >= (64 << 10))
            HandOn();
    }
    void HandOn();
    void HandOnFileBytes(std::string_view text, const FileBytes& file);

    std::string lineEnding_;
    std::vector<Piece> pieces_;
    std::string buffer_;  // new text not yet made a piece
    // New text, side by side in chunks that never grow past the room they were made with (so
    // that the pieces in them stay where they are) and never move.
    std::deque<std::string> chunks_;
    std::vector<std::shared_ptr<const FileBytes>> kept_;  // the files the views are in
    std::function<void(std::string_view)> take_;          // set for a writer that holds nothing
    ReleaseBehind handedOn_;                              // the file's bytes handed on so far
};

}  // namespace navisaz::dxf
