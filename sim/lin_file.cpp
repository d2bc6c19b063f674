/*
 * Turns the text of a .lin file into line types in file order, each from a header line followed by
 * one pattern line. Lines are trimmed and counted as read, and a flag records whether the last
 * header still waits for its pattern. A line out of that order or a dash that does not parse stops
 * the read with a HostError naming the file and line.
 */
#include "sim/lin_file.h"

#include <charconv>
#include <sstream>

#include "contract/host_error.h"
#include "contract/names.h"

namespace navisaz::sim {

namespace {

// Strips spaces, tabs and carriage returns at both ends, so CRLF lines compare as bare text; an
// all-blank line gives an empty string.
std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

[[noreturn]] void Fail(const std::string& fileName, int line, const std::string& what) {
    throw HostError(fileName + ", line " + std::to_string(line) + ": " + what);
}

// Splits a pattern at commas that are not inside brackets.
std::vector<std::string> PatternElements(const std::string& pattern) {
    std::vector<std::string> elements;
    std::string current;
    int depth = 0;
    for (const char c : pattern) {
        if (c == '[')
            ++depth;
        if (c == ']')
            --depth;
        if (c == ',' && depth == 0) {
            elements.push_back(Trim(current));
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    // The last element is always pushed, so a line with no comma still gives one element, and a
    // trailing comma gives an empty one.
    elements.push_back(Trim(current));
    return elements;
}

}  // namespace

std::vector<LinetypeData> ParseLinFile(std::string_view contents, const std::string& fileName) {
    std::vector<LinetypeData> linetypes;
    std::istringstream lines{std::string(contents)};
    std::string raw;
    int lineNumber = 0;
    bool awaitingPattern = false;
    while (std::getline(lines, raw)) {
        ++lineNumber;
        std::string line = Trim(raw);
        if (line.empty() || line[0] == ';') {
            continue;
        }
        if (line[0] == '*') {
            // A second header while the first still waits for its pattern fails, and the error
            // names the first one.
            if (awaitingPattern) {
                Fail(fileName, lineNumber,
                     "line type " + Narrow(linetypes.back().name) + " has no pattern line");
            }
            // The name runs to the first comma and the description follows it; with no comma the
            // description stays empty.
            const std::string header = line.substr(1);
            const auto comma = header.find(',');
            LinetypeData linetype;
            linetype.name = Widen(Trim(header.substr(0, comma)));
            if (linetype.name.empty()) {
                Fail(fileName, lineNumber, "line type without a name");
            }
            if (comma != std::string::npos) {
                linetype.description = Widen(Trim(header.substr(comma + 1)));
            }
            linetypes.push_back(std::move(linetype));
            awaitingPattern = true;
            continue;
        }
        if (!awaitingPattern) {
            Fail(fileName, lineNumber, "pattern line without a line type header");
        }
        const std::vector<std::string> elements = PatternElements(line);
        if (elements.empty() || (elements[0] != "A" && elements[0] != "a")) {
            Fail(fileName, lineNumber, "a pattern line begins with A");
        }
        LinetypeData& linetype = linetypes.back();
        linetype.definition = Widen(line);
        for (std::size_t i = 1; i < elements.size(); ++i) {
            const std::string& element = elements[i];
            // Empty elements, such as the one a trailing comma leaves, and bracketed complex
            // elements add no dash length.
            if (element.empty() || element[0] == '[') {
                continue;
            }
            double value = 0;
            // from_chars must consume the whole element, so "0.5x" fails. It also takes no leading
            // '+', so "+.5" fails while "-.25" and ".5" parse.
            const auto [end, error] =
                std::from_chars(element.data(), element.data() + element.size(), value);
            if (error != std::errc() || end != element.data() + element.size()) {
                Fail(fileName, lineNumber, "\"" + element + "\" is not a dash length");
            }
            linetype.pattern.push_back(value);
        }
        awaitingPattern = false;
    }
    // A file that ends on a header fails here, and the error gives the file's last line number.
    if (awaitingPattern) {
        Fail(fileName, lineNumber,
             "line type " + Narrow(linetypes.back().name) + " has no pattern line");
    }
    return linetypes;
}

}  // namespace navisaz::sim
