#pragma once

// Each entity kind the host models, read from its DXF tags and written back to them side by side:
// the fields every entity shares (handle, layer, colour, ...) in one table, and for each kind the
// group codes of its own fields, how a tag sets the model and how the model becomes tags again.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "dxf/group_codes.h"
#include "dxf/tags.h"
#include "dxf/text_encoding.h"
#include "sim/drawing.h"

namespace navisaz::dxf {

// Tags as the writer makes them: code and value.
using Body = std::vector<std::pair<int, std::string>>;

// The names a file's entities hold alike (layers, line types, text styles), decoded once for each
// spelling and shared by every entity that holds it. The spellings are views into the file's
// bytes, which outlive the reading.
class SharedNames {
  public:
    explicit SharedNames(const TextEncoding& encoding) : encoding_(encoding) {}
    sim::SharedText operator()(std::string_view value);

  private:
    const TextEncoding& encoding_;
    std::unordered_map<std::string_view, sim::SharedText> names_;
};

// What reading one entity's tags carries from one tag to the next.
struct EntityReading {
    sim::EntityData& e;
    const TextEncoding& encoding;
    SharedNames* names = nullptr;  // where names are shared, if anywhere
    Point3 first{};
    Point3 second{};
    bool hasSecond = false;
    bool paperSpace = false;
    std::int32_t horizontal = 0;  // a text's justification, read apart and settled at the end
    std::int32_t vertical = 0;
    std::u16string mtextChunks{};
    bool inHatchLoops = false;
    int hatchLoopVertices = 0;  // vertices still to read for the current hatch loop

    std::u16string Text(const Tag& tag) const { return encoding.Decode(tag.value); }
    sim::SharedText Name(const Tag& tag) const {
        return names != nullptr ? (*names)(tag.value) : sim::SharedText(Text(tag));
    }
};

// What writing a record's tags needs beside the record: where they go and how they are spelled.
struct TagsWriting {
    Body& body;
    const TextEncoding& encoding;
    bool subclasses;  // the file's version has subclass markers

    void Add(int code, std::string value) { body.emplace_back(code, std::move(value)); }
    void AddPoint(int code, const Point3& p, bool withZ = true);
    void Subclass(const char* name) {
        if (subclasses)
            Add(group::Subclass, name);
    }
    std::string Encoded(const std::u16string& text) const { return encoding.Encode(text); }
};

// What writing one entity's model needs beside the model.
struct EntityWriting : TagsWriting {
    std::optional<int> keptFlags;   // the kind's flag word as read: bits the model does not hold
    bool attributesFollow = false;  // an insert read with its attributes after it
    bool paperSpace = false;        // the entity is one of paper space's
};

// One entity kind: a row names the kind, its reading and writing, and only those of the other
// fields that differ from their defaults.
struct EntityFormat {
    sim::EntityKind kind;
    // The codes the model is written to; the file's other tags are kept as they were.
    std::span<const int> modelled;
    // Codes the writer fills with a default for a new entity; an edited one keeps the file's
    // value (and a value the file left out stays out).
    std::span<const int> fileValueStays = {};
    int flagCode = -1;         // the flag word whose bits the model has only some of, or -1
    bool vertexLists = false;  // vertices may carry values of their own between them (bulges)
    int modelEndCode = -1;  // the model's tags end with this code's tag (-1: they run to the end)
    void (*read)(EntityReading& reading, const Tag& tag);
    void (*finish)(EntityReading& reading) = [](EntityReading&) {};  // once the entity is read
    void (*write)(EntityWriting& writing, const sim::EntityData& e);

    bool Modelled(int code) const;
    bool FileValueStays(int code) const;
};

const EntityFormat& FormatOf(sim::EntityKind kind);

// Sets the model from one of an entity's tags: a field every entity has, or one of its kind's.
void ReadEntityTag(const EntityFormat& format, EntityReading& reading, const Tag& tag);

// Writes an entity's model: the fields every entity has, then its kind's.
void WriteEntity(EntityWriting& writing, const sim::EntityData& e);

// A real number as the writer spells it: shortest round trip, always with a decimal point.
std::string Real(double value);

}  // namespace navisaz::dxf
