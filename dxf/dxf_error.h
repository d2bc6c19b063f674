#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace navisaz::dxf {

// A DXF file that cannot be read: the message names the file, if known, then the line (counted
// from 1) or the reason.
class DxfError : public std::runtime_error {
  public:
    DxfError(std::size_t line, const std::string& reason) : DxfError("", line, reason) {}
    DxfError(const std::string& file, std::size_t line, const std::string& reason)
        : std::runtime_error((file.empty() ? "" : file + ": ") +
                             (line == 0 ? "" : "line " + std::to_string(line) + ": ") + reason),
          line_(line),
          reason_(reason) {}
    std::size_t line() const { return line_; }
    // The message without the file and the line.
    const std::string& reason() const { return reason_; }

  private:
    std::size_t line_;
    std::string reason_;
};

// A value of the file as a message may quote it: in quotes, at most 40 characters, and every byte
// that is no printable character written as \xNN, so that a binary or broken file never puts
// its raw bytes, or all of itself, into a message.
std::string Excerpt(std::string_view value);

}  // namespace navisaz::dxf
