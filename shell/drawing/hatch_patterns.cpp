/*
 * Reads the text of .pat files into patterns and lays a pattern's line families over a box as
 * strokes. ParsePatFile opens a HatchPattern at each header line and adds the data lines below it,
 * reporting bad lines through Malformed with their number. FindPattern looks a pattern up by name.
 * PatternStrokes turns, scales and repeats a pattern's lines until the box is covered or the
 * stroke limit is passed.
 */
#include "shell/drawing/hatch_patterns.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace navisaz::drawing {

namespace {

std::string_view Trimmed(std::string_view text) {
    // Carriage returns count as blank, so files with CR LF line ends read the same.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

[[noreturn]] void Malformed(std::size_t lineNumber, const std::string& what) {
    throw std::runtime_error("line " + std::to_string(lineNumber) + ": " + what);
}

double Number(std::string_view text, std::size_t lineNumber) {
    text = Trimmed(text);
    // std::from_chars takes no leading plus sign, so it is dropped first.
    if (text.starts_with('+'))
        text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value))
        Malformed(lineNumber, "\"" + std::string(text) + "\" is not a number");
    return value;
}

PlanePoint Turned(PlanePoint p, double c, double s) {
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

}  // namespace

std::vector<HatchPattern> ParsePatFile(std::string_view text) {
    std::vector<HatchPattern> patterns;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        // A last line without a newline runs to the end of the text. lineNumber counts from 1 for
        // the error messages.
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        ++lineNumber;
        line = Trimmed(line.substr(0, line.find(';')));
        if (line.empty())
            continue;
        if (line.front() == '*') {
            const std::size_t comma = line.find(',');
            HatchPattern pattern;
            // Without a comma, comma - 1 is the largest size value, so the name runs to the end of
            // the line.
            pattern.name = std::string(Trimmed(line.substr(1, comma - 1)));
            if (comma != std::string_view::npos)
                pattern.description = std::string(Trimmed(line.substr(comma + 1)));
            if (pattern.name.empty())
                Malformed(lineNumber, "a pattern without a name");
            patterns.push_back(std::move(pattern));
            continue;
        }
        if (patterns.empty())
            Malformed(lineNumber, "a line before the first pattern's name");
        std::vector<double> values;
        // Reading up to and including line.size() makes a trailing comma yield an empty field,
        // which Number rejects. Example: "45, 0,0, 0,.125, .125,-.125" gives angle 45, origin
        // (0,0), delta (0,0.125) and dashes 0.125 and -0.125.
        for (std::size_t at = 0; at <= line.size();) {
            const std::size_t comma = std::min(line.find(',', at), line.size());
            values.push_back(Number(line.substr(at, comma - at), lineNumber));
            at = comma + 1;
        }
        if (values.size() < 5)
            Malformed(lineNumber, "a line needs angle, origin and offset");
        patterns.back().lines.push_back({values[0],
                                         {values[1], values[2]},
                                         {values[3], values[4]},
                                         {values.begin() + 5, values.end()}});
    }
    return patterns;
}

const HatchPattern* FindPattern(const std::vector<HatchPattern>& patterns, std::string_view name) {
    const auto same = [name](const HatchPattern& p) {
        return std::equal(p.name.begin(), p.name.end(), name.begin(), name.end(),
                          [](char a, char b) { return std::toupper(a) == std::toupper(b); });
    };
    const auto found = std::find_if(patterns.begin(), patterns.end(), same);
    return found == patterns.end() ? nullptr : &*found;
}

bool PatternStrokes(const HatchPattern& pattern, double angle, double scale, const Box& area,
                    std::size_t limit, std::vector<Stroke>& strokes) {
    // !(scale > 0) also turns away a NaN scale. Nothing is added, and the call still succeeds.
    if (area.Empty() || !(scale > 0))
        return true;
    const PlanePoint corners[] = {{area.left, area.bottom},
                                  {area.right, area.bottom},
                                  {area.left, area.top},
                                  {area.right, area.top}};
    const double hatchCos = std::cos(angle), hatchSin = std::sin(angle);
    for (const PatternLine& line : pattern.lines) {
        // u runs along the family and v across it; the pattern's angle in degrees is added to the
        // hatch angle in radians.
        const double a = line.angle * std::numbers::pi / 180 + angle;
        const PlanePoint u{std::cos(a), std::sin(a)}, v{-std::sin(a), std::cos(a)};
        // The origin is turned with the hatch and then scaled. delta is only scaled, because it is
        // measured along u and v, which are already turned.
        const PlanePoint turned = Turned(line.origin, hatchCos, hatchSin);
        const PlanePoint origin{turned.x * scale, turned.y * scale};
        const double along = line.delta.x * scale, across = line.delta.y * scale;
        double tMin = INFINITY, tMax = -INFINITY, vMin = INFINITY, vMax = -INFINITY;
        // Projecting the area's four corners onto u and v gives the span, relative to the origin,
        // that the lines must cover along and across.
        for (const PlanePoint& c : corners) {
            const double dx = c.x - origin.x, dy = c.y - origin.y;
            tMin = std::min(tMin, dx * u.x + dy * u.y);
            tMax = std::max(tMax, dx * u.x + dy * u.y);
            vMin = std::min(vMin, dx * v.x + dy * v.y);
            vMax = std::max(vMax, dx * v.x + dy * v.y);
        }
        // Line k lies k * across across the origin; a family without spacing is one line.
        double kFrom = 0, kTo = 0;
        if (across != 0) {
            // Taking the min and the max lets a negative spacing work too. With across 1, vMin
            // -2.3 and vMax 4.7, k runs from -2 to 4, which is seven lines.
            kFrom = std::ceil(std::min(vMin / across, vMax / across));
            kTo = std::floor(std::max(vMin / across, vMax / across));
        }
        if (kTo - kFrom + 1 > static_cast<double>(limit))
            return false;
        double period = 0;
        for (const double dash : line.dashes)
            period += std::fabs(dash * scale);
        // A dash list of only dots has no period to step by. A single line that would need more
        // dashes than the limit is refused before any stroke is made.
        if (!line.dashes.empty() &&
            (period <= 0 || (tMax - tMin) / period * static_cast<double>(line.dashes.size()) >
                                static_cast<double>(limit)))
            return false;
        for (double k = kFrom; k <= kTo; ++k) {
            const double baseT = k * along;  // where the line's dashes start, along it
            // Line k is moved k * along along u as well as k * across across, which staggers the
            // dashes of neighbouring lines.
            const PlanePoint base{origin.x + baseT * u.x + k * across * v.x,
                                  origin.y + baseT * u.y + k * across * v.y};
            const auto at = [&](double t) {
                return PlanePoint{base.x + (t - baseT) * u.x, base.y + (t - baseT) * u.y};
            };
            if (line.dashes.empty()) {
                strokes.push_back({at(tMin), at(tMax)});
            } else {
                // t starts at the first period start at or before tMin, in phase with baseT: baseT
                // 0.3, period 1 and tMin -2.5 give t = -2.7.
                double t = baseT + std::floor((tMin - baseT) / period) * period;
                while (t <= tMax) {
                    for (const double dash : line.dashes) {
                        const double length = std::fabs(dash * scale);
                        // Negative dashes are gaps, and a 0 dash makes a dot. A dash that overlaps
                        // the span is kept whole, not cut at its ends.
                        if (dash >= 0 && t + length >= tMin && t <= tMax)
                            strokes.push_back({at(t), at(t + length)});
                        t += length;
                    }
                }
            }
            // The count includes any strokes the caller put in the vector before the call.
            if (strokes.size() > limit)
                return false;
        }
    }
    return true;
}

}  // namespace navisaz::drawing
