#include "dxf/fingerprint.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace navisaz::dxf {

namespace {

// FNV-1a over the fields, eight bytes at a step (a drawing's every entity is digested when it is
// read and again when it is written), each text or list followed by its length so that moving
// bytes between neighbouring fields changes the digest.
class Digest {
  public:
    void Bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        std::size_t i = 0;
        for (; i + sizeof(std::uint64_t) <= size; i += sizeof(std::uint64_t)) {
            std::uint64_t word;
            std::memcpy(&word, p + i, sizeof word);
            Mix(word);
        }
        std::uint64_t tail = 0;
        if (i < size)
            std::memcpy(&tail, p + i, size - i);
        Mix(tail);
        Mix(size);
    }
    // A value of fixed size needs no length after it.
    template <typename T>
    void Value(const T& value) {
        static_assert(sizeof(T) <= sizeof(std::uint64_t));
        std::uint64_t word = 0;
        std::memcpy(&word, &value, sizeof value);
        Mix(word);
    }
    void Text(const std::u16string& text) { Bytes(text.data(), text.size() * sizeof(char16_t)); }
    void Point(const Point3& p) {
        Value(p.x);
        Value(p.y);
        Value(p.z);
    }
    void Points(const std::vector<Point3>& points) {
        Value(points.size());
        for (const Point3& p : points)
            Point(p);
    }
    void Numbers(const std::vector<double>& values) {
        Value(values.size());
        for (const double v : values)
            Value(v);
    }
    std::uint64_t hash() const { return hash_; }

  private:
    void Mix(std::uint64_t word) {
        hash_ = (hash_ ^ word) * 1099511628211ULL;
        hash_ ^= hash_ >> 29;  // the high bits reach the low ones
    }

    std::uint64_t hash_ = 14695981039346656037ULL;
};

}  // namespace

std::uint64_t Fingerprint(const sim::EntityData& e) {
    Digest d;
    d.Value(e.kind);
    d.Text(e.handle);
    d.Text(e.layer);
    d.Value(e.color);
    d.Text(e.linetype);
    d.Value(e.linetypeScale);
    d.Value(e.lineweight);
    d.Text(e.text);
    d.Point(e.insertion);
    d.Value(e.height);
    d.Value(e.rotation);
    d.Value(e.alignment);
    d.Value(e.leaderType);
    d.Value(e.backward);
    d.Text(e.style);
    d.Value(e.width);
    d.Points(e.points);
    d.Numbers(e.widths->startWidths);
    d.Numbers(e.widths->endWidths);
    d.Value(e.widths->constantWidth);
    d.Value(e.closed);
    d.Value(e.radius);
    d.Text(e.hatch->patternName);
    d.Value(e.hatch->patternType);
    d.Value(e.hatch->patternAngle);
    d.Value(e.hatch->patternScale);
    d.Value(e.hatch->loops.size());
    for (const auto& loop : e.hatch->loops)
        d.Points(loop);
    d.Text(e.block->blockName);
    d.Value(e.block->xScale);
    d.Value(e.block->yScale);
    d.Value(e.block->zScale);
    return d.hash();
}

}  // namespace navisaz::dxf
