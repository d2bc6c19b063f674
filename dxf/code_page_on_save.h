#pragma once

// The code page a save writes: the file's own, or the Arabic one where the host wrote Persian
// into a file whose page cannot hold it; and the re-encoding of the text into it.

#include <functional>
#include <string>
#include <string_view>

#include "dxf/dxf_file.h"
#include "dxf/dxf_source.h"
#include "dxf/text_encoding.h"

namespace navisaz::dxf {

SavedCodePage CodePageOf(const sim::Drawing& drawing, const FileSource& source,
                         const TagPatches& patches, bool keepCodePage);

// Hands DXF text on with every value line re-encoded from one code page into another: a line
// whose bytes are all ASCII and hold no escape is the same in both and passes as it is. The text
// comes in pieces that may end inside a line.
class Recoder {
  public:
    Recoder(const TextEncoding& from, const TextEncoding& to,
            const std::function<void(std::string_view)>& take)
        : from_(from), to_(to), take_(take) {}

    void Take(std::string_view piece) {
        while (!piece.empty()) {
            const std::size_t end = piece.find('\n');
            if (end == std::string_view::npos) {
                partial_ += piece;
                break;
            }
            if (partial_.empty()) {
                Line(piece.substr(0, end + 1));
            } else {
                partial_ += piece.substr(0, end + 1);
                Line(partial_);
                partial_.clear();
            }
            piece.remove_prefix(end + 1);
        }
        if (out_.size() >= (64 << 10))
            HandOn();
    }

    void Finish() {
        if (!partial_.empty())
            Line(partial_);
        partial_.clear();
        HandOn();
    }

  private:
    // One line with its line ending; code and value lines alternate.
    void Line(std::string_view line) {
        const bool value = valueLine_;
        valueLine_ = !valueLine_;
        std::size_t length = line.size();
        if (length > 0 && line[length - 1] == '\n')
            --length;
        if (length > 0 && line[length - 1] == '\r')
            --length;
        const std::string_view text = line.substr(0, length);
        const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x80 && c != '\\';
        });
        if (!value || plain) {
            out_ += line;
            return;
        }
        out_ += to_.Encode(from_.Decode(text));
        out_ += line.substr(length);
    }

    void HandOn() {
        if (!out_.empty())
            take_(out_);
        out_.clear();
    }

    const TextEncoding& from_;
    const TextEncoding& to_;
    const std::function<void(std::string_view)>& take_;
    std::string partial_;
    std::string out_;
    bool valueLine_ = false;
};

}  // namespace navisaz::dxf
