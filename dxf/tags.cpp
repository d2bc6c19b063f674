/*
 * Splits a text DXF file into tags without copying their values. It refuses binary, UTF-16 and DWG
 * content, notes a leading byte order mark and the file's line ending, and keeps for each tag only
 * its group code and the offset of its code line. The offsets are packed into TagOffsets, which
 * stores runs of them as 16-bit distances from each run's start where they fit. TagWriter writes
 * tags in right-aligned form or copies ranges of the original bytes. When a consumer is set, it
 * hands those bytes over in slices and releases a mapped file's pages behind them.
 */
#include "dxf/tags.h"

#include <algorithm>
#include <charconv>

#include "dxf/dxf_error.h"
#include "dxf/group_codes.h"

namespace navisaz::dxf {

namespace {

constexpr std::string_view BinaryDxfSentinel = "AutoCAD Binary DXF";
constexpr int LowestGroupCode = -5;
constexpr int HighestGroupCode = 1071;

// For example, AC1234 passes: the letters AC, then a digit from 1 to 9, with all of the first six
// characters drawn from A, C and the digits.
bool LooksLikeDwg(std::string_view bytes) {
    return bytes.size() >= 6 && bytes.substr(0, 2) == "AC" && bytes[2] >= '1' && bytes[2] <= '9' &&
           bytes.substr(0, 6).find_first_not_of("AC0123456789") == std::string_view::npos;
}

// A byte order mark, or text whose first characters each have one NUL byte, high or low.
bool LooksLikeUtf16(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
        return true;
    // With no mark, the first eight bytes decide: a NUL in every even place and only there, or in
    // every odd place and only there. A file of fewer than eight bytes is never taken as UTF-16.
    constexpr std::size_t Probe = 8;
    if (bytes.size() < Probe)
        return false;
    const auto nulAt = [&](std::size_t parity) {
        for (std::size_t i = 0; i < Probe; ++i) {
            if ((bytes[i] == '\0') != (i % 2 == parity))
                return false;
        }
        return true;
    };
    return nulAt(0) || nulAt(1);
}

}  // namespace

TagFile ReadTags(std::shared_ptr<const FileBytes> content) {
    TagFile file;
    file.bytes = std::move(content);
    const std::string_view bytes = file.bytes->View();
    if (bytes.starts_with(BinaryDxfSentinel)) {
        throw DxfError(0, "binary DXF files are not supported; save the drawing as ASCII DXF");
    }
    if (LooksLikeUtf16(bytes)) {
        throw DxfError(0, "the file is UTF-16 text; save the drawing as an ASCII DXF file");
    }
    if (LooksLikeDwg(bytes)) {
        throw DxfError(0, "this is a DWG drawing, not a DXF file");
    }
    std::size_t position = 0;
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        position = 3;  // a byte order mark some editors add
        file.prefix = bytes.substr(0, 3);
    }
    // The first line's ending decides for the whole file: the line ending is taken from that line
    // alone.
    const auto firstBreak = bytes.find('\n');
    file.lineEnding =
        (firstBreak != std::string_view::npos && firstBreak > 0 && bytes[firstBreak - 1] == '\r')
            ? "\r\n"
            : "\n";
    // Offsets are kept in 32 bits, so a larger file is refused before any line is counted.
    if (bytes.size() > UINT32_MAX) {
        throw DxfError(0, "the file is larger than 4 GB");
    }
    // Two lines a tag: the exact room, so that a large file's tags are never moved while read.
    std::size_t lines = 0;
    {
        // Counting in 64 KB steps lets a mapped file's counted pages leave memory before
        // tokenizing reads them again.
        ReleaseBehind counted(file.bytes.get());
        constexpr std::size_t Step = 64 << 10;
        for (std::size_t from = position; from < bytes.size(); from += Step) {
            const std::string_view part = bytes.substr(from, Step);
            lines += static_cast<std::size_t>(std::count(part.begin(), part.end(), '\n'));
            counted.Reached(from + part.size());
        }
    }
    // There are two lines to a tag, rounded up: 7 lines give room for 4 tags, the last being a
    // code whose value is missing, which raises below.
    const std::size_t room = (lines + 2) / 2;
    std::vector<std::uint32_t> codeOffsets;  // made compact once all are read
    codeOffsets.reserve(room);
    file.codes.reserve(room);
    std::uint32_t line = 0;
    // Yields the next line without its ending and moves past its newline; a last line without a
    // newline ends at the file's end. line counts from 1, so codeLineNumber is the code line's own
    // number.
    const auto nextLine = [&](std::string_view& out) {
        if (position >= bytes.size())
            return false;
        std::size_t end = bytes.find('\n', position);
        if (end == std::string_view::npos)
            end = bytes.size();
        out = bytes.substr(position, end - position);
        if (!out.empty() && out.back() == '\r')
            out.remove_suffix(1);
        position = end + 1;
        ++line;
        return true;
    };
    ReleaseBehind tokenized(file.bytes.get());
    std::string_view codeLine;
    while (nextLine(codeLine)) {
        tokenized.Reached(position);
        const std::uint32_t codeLineNumber = line;
        const std::string_view digits = TrimBlanks(codeLine);
        int code = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), code);
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
            throw DxfError(codeLineNumber, "group code " + Excerpt(codeLine) + " is not a number");
        }
        if (code < LowestGroupCode || code > HighestGroupCode) {
            throw DxfError(codeLineNumber,
                           "group code " + std::to_string(code) + " is out of range");
        }
        std::string_view value;
        if (!nextLine(value)) {
            throw DxfError(codeLineNumber, "the file ends after group code " +
                                               std::to_string(code) + " without its value");
        }
        // The distance from the code line's start to its value's start must fit in 16 bits.
        const std::size_t valueStart = static_cast<std::size_t>(value.data() - codeLine.data());
        if (valueStart > UINT16_MAX)
            throw DxfError(codeLineNumber, "the group code's line is longer than 64 KB");
        // Only the code and its line's offset are kept; the value itself is not stored.
        codeOffsets.push_back(static_cast<std::uint32_t>(codeLine.data() - bytes.data()));
        file.codes.push_back(static_cast<std::int16_t>(code));
        // Reading stops at EOF, so whatever follows it is neither parsed nor given an offset.
        if (code == group::Marker && TrimBlanks(value) == "EOF") {
            break;
        }
    }
    file.codeOffsets = TagOffsets(codeOffsets);
    return file;
}

// Offsets are grouped in runs of RunLength. When a run's last offset lies within 65535 of its
// first, each offset is stored as a 16-bit distance from that first one; for example, a run from
// 1000 to 60000 fits. Otherwise the run's offsets go whole into whole_, the run records where they
// start, and near_ still gets a zero for each place, so a tag's index in near_ stays its index in
// the file.
TagOffsets::TagOffsets(const std::vector<std::uint32_t>& offsets) {
    runs_.reserve((offsets.size() + RunLength - 1) / RunLength);
    near_.reserve(offsets.size());
    for (std::size_t first = 0; first < offsets.size(); first += RunLength) {
        const std::size_t last = std::min(first + RunLength, offsets.size()) - 1;
        const std::uint32_t start = offsets[first];
        if (offsets[last] - start <= UINT16_MAX) {
            runs_.push_back({start, NotWhole});
            for (std::size_t i = first; i <= last; ++i)
                near_.push_back(static_cast<std::uint16_t>(offsets[i] - start));
            continue;
        }
        runs_.push_back({start, static_cast<std::uint32_t>(whole_.size())});
        whole_.insert(whole_.end(), offsets.begin() + first, offsets.begin() + last + 1);
        near_.insert(near_.end(), last + 1 - first, 0);  // unused: the run's places are whole
    }
}

void TagWriter::Add(int code, std::string_view value) {
    // Group codes right-aligned in three columns, as the host writes them.
    char digits[16];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, code);
    const std::size_t length = static_cast<std::size_t>(end - digits);
    // A code shorter than three digits is padded on the left: 8 gets two blanks before it, while
    // 1001 is written as it is.
    if (length < 3)
        buffer_.append(3 - length, ' ');
    buffer_.append(digits, length);
    buffer_ += lineEnding_;
    buffer_ += value;
    buffer_ += lineEnding_;
    (void)error;
    Added();
}

void TagWriter::Add(const Tag& tag) {
    // A tag that kept its code line's own text is written with that text, spacing and all; one
    // without it is spelled as Add(code, value) spells it.
    if (tag.codeText.empty()) {
        Add(tag.code, tag.value);
        return;
    }
    buffer_ += tag.codeText;
    buffer_ += lineEnding_;
    buffer_ += tag.value;
    buffer_ += lineEnding_;
    Added();
}

void TagWriter::Copy(const TagFile& file, std::size_t begin, std::size_t end) {
    // Copies tags [begin, end) as the file's own bytes, from the begin tag's code line up to the
    // end tag's code line. When end is past the last tag, the copy runs to the file's end, so any
    // bytes after EOF go with the last range.
    if (begin >= end || begin >= file.size())
        return;
    const std::size_t start = file.codeOffsets[begin];
    const std::size_t stop = end < file.size() ? file.codeOffsets[end] : file.bytes->size();
    const std::string_view text = file.bytes->View().substr(start, stop - start);
    if (!take_) {
        buffer_ += text;
        return;
    }
    // The file's bytes in slices of a megabyte at most, each handed back to the system once
    // taken: the file is written mostly in its own order, so what lies before a slice is done.
    HandOn();
    // When the copied file changes, a fresh ReleaseBehind starts releasing from that file's start.
    if (handedOn_.File() != file.bytes.get())
        handedOn_ = ReleaseBehind(file.bytes.get());
    constexpr std::size_t Slice = std::size_t{1} << 20;
    for (std::size_t from = 0; from < text.size(); from += Slice) {
        const std::string_view slice = text.substr(from, Slice);
        take_(slice);
        handedOn_.Reached(start + from + slice.size());
    }
}

// Hands the tags added so far to take_ ahead of any copied bytes, so the consumer receives
// everything in the order it was written.
void TagWriter::HandOn() {
    if (!buffer_.empty())
        take_(buffer_);
    buffer_.clear();
}

}  // namespace navisaz::dxf
