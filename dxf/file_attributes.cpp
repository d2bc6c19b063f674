/*
 * Finds every ATTRIB and ATTDEF record among a DXF file's entities and block entities, naming each
 * by the index of its first tag, and reads its fields straight from the file's tags. Find collects
 * where one record's tags stand, and Read, the setters and MoveTo all start from it. Changes are
 * kept as patches keyed by tag index, and values are read through them, so a read after a change
 * sees the changed value. A tag the record lacks is added after its contents tag, so adding one
 * needs a contents tag.
 */
#include "dxf/file_attributes.h"

#include <algorithm>
#include <numbers>

#include "dxf/entity_formats.h"
#include "dxf/tag_values.h"

namespace navisaz::dxf {

namespace {

// Only this bit of flag code 71 is read or changed here; SetBackward keeps the other bits as they
// were.
constexpr int BackwardBit = 2;  // of a text's generation flags

// An attribute record is one read without a modelled entity whose first tag, the kind name,
// matches after trimming blanks.
bool IsAttribute(const FileSource& source, const EntitySource& item, std::string_view kind) {
    return !item.entity && TrimBlanks(source.file[item.begin].value) == kind;
}

}  // namespace

// Where an attribute's tags stand that are read and changed.
struct DxfAttributes::Tags {
    std::optional<std::size_t> contents, style, flags, x, y, z, alignedX, alignedY, alignedZ,
        height, rotation;
    std::string handle;
    bool definition = false;
    bool multiLine = false;  // it holds a multi-line text of its own
};

DxfAttributes::DxfAttributes(std::shared_ptr<const FileSource> source)
    : source_(std::move(source)) {
    // Block entities are searched too, so definitions inside blocks are found, and the sort lets
    // Find test membership by binary search.
    for (const auto* items : {&source_->Entities(), &source_->BlockEntities()}) {
        for (const EntitySource& item : *items) {
            if (IsAttribute(*source_, item, "ATTRIB") || IsAttribute(*source_, item, "ATTDEF"))
                all_.push_back(item.begin);
        }
    }
    std::sort(all_.begin(), all_.end());
}

std::vector<std::size_t> DxfAttributes::OfReference(const sim::EntityData& reference) const {
    std::vector<std::size_t> found;
    // Only a reference read from this same source carries its record here; any other reference
    // yields no attributes.
    const auto* origin = dynamic_cast<const EntitySource*>(reference.preserved.get());
    if (origin == nullptr || origin->origin != source_.get())
        return found;
    const auto& items = origin->inBlock ? source_->BlockEntities() : source_->Entities();
    // The records stand in file order: the reference's attributes follow it.
    auto at = std::lower_bound(
        items.begin(), items.end(), origin->begin,
        [](const EntitySource& item, std::uint32_t begin) { return item.begin < begin; });
    if (at == items.end())
        return found;
    // lower_bound lands on the reference itself, so the loop steps past it and collects the ATTRIB
    // records that follow, stopping at the first record of another kind.
    for (++at; at != items.end() && IsAttribute(*source_, *at, "ATTRIB"); ++at)
        found.push_back(at->begin);
    return found;
}

std::vector<std::size_t> DxfAttributes::OfBlock(const std::u16string& block) const {
    std::vector<std::size_t> found;
    // Names are compared case-folded, and the block's position in blocksRead is the section index
    // its entities carry.
    const auto read =
        std::find(source_->blocksRead.begin(), source_->blocksRead.end(), FoldCase(block));
    if (read == source_->blocksRead.end())
        return found;
    const auto index = static_cast<std::uint32_t>(read - source_->blocksRead.begin());
    for (const EntitySource& item : source_->BlockEntities()) {
        if (item.section == index && IsAttribute(*source_, item, "ATTDEF"))
            found.push_back(item.begin);
    }
    return found;
}

DxfAttributes::Tags DxfAttributes::Find(std::size_t attribute) const {
    // An index that is not the first tag of a known attribute is refused, so no other tag can be
    // read or patched through this class.
    if (!std::binary_search(all_.begin(), all_.end(), attribute))
        throw DxfError(0, "no attribute of the drawing starts at that tag");
    Tags a;
    const TagFile& file = source_->file;
    a.definition = TrimBlanks(file[attribute].value) == "ATTDEF";
    const std::pair<int, std::optional<std::size_t> Tags::*> Places[] = {
        {1, &Tags::contents},  {7, &Tags::style},   {71, &Tags::flags},    {10, &Tags::x},
        {20, &Tags::y},        {30, &Tags::z},      {11, &Tags::alignedX}, {21, &Tags::alignedY},
        {31, &Tags::alignedZ}, {40, &Tags::height}, {50, &Tags::rotation}};
    for (std::size_t k = attribute + 1; k < file.size(); ++k) {
        const Tag tag = file[k];
        // Code 0 starts the next record and 1001 starts extended data; neither belongs to the
        // attribute's own fields.
        if (tag.code == 0 || tag.code == 1001)
            break;
        // Code 101 opens an embedded multi-line text, whose tags must not be taken for the
        // attribute's.
        if (tag.code == 101) {
            a.multiLine = true;
            break;
        }
        if (tag.code == 5 && a.handle.empty())
            a.handle = TrimBlanks(tag.value);
        for (const auto& [code, place] : Places) {
            // The first tag of each code wins, and later tags with the same code are ignored.
            if (tag.code == code && !(a.*place))
                a.*place = k;
        }
    }
    return a;
}

std::string_view DxfAttributes::Value(std::size_t at) const {
    const auto patch = patches_.find(at);
    // A patch may hold only added tags and no value of its own; in that case the file's value
    // stands.
    if (patch != patches_.end() && patch->second.value)
        return *patch->second.value;
    return source_->file[at].value;
}

double DxfAttributes::NumberAt(std::optional<std::size_t> at, double otherwise) const {
    if (!at)
        return otherwise;
    Tag tag = source_->file[*at];
    tag.value = Value(*at);
    return Number(tag);
}

std::optional<std::string_view> DxfAttributes::ValueOf(const Tags& a, std::optional<std::size_t> at,
                                                       int code) const {
    if (at)
        return Value(*at);
    // Tags the record lacks live as added pairs on the patch of its contents tag, so they are
    // looked up there.
    if (const auto patch = a.contents ? patches_.find(*a.contents) : patches_.end();
        patch != patches_.end()) {
        for (const auto& [added, value] : patch->second.added) {
            if (added == code)
                return value;
        }
    }
    return std::nullopt;
}

int DxfAttributes::FlagsOf(const Tags& a) const {
    const std::optional<std::string_view> value = ValueOf(a, a.flags, 71);
    // With no flags tag in the file and none added, every flag counts as clear.
    if (!value)
        return 0;
    Tag tag;
    tag.code = 71;
    tag.value = *value;
    return Integer(tag);
}

std::string_view DxfAttributes::RawText(std::size_t attribute) const {
    const Tags a = Find(attribute);
    return a.contents ? Value(*a.contents) : std::string_view();
}

sim::AttributeValues DxfAttributes::Read(std::size_t attribute) const {
    const Tags a = Find(attribute);
    const TextEncoding& encoding = source_->encoding;
    sim::AttributeValues values{.definition = a.definition, .multiLine = a.multiLine};
    values.handle = Widen(a.handle);
    if (a.contents)
        values.text = encoding.Decode(Value(*a.contents));
    // This is the default when no style tag exists in the file and none has been added.
    values.style = u"Standard";
    if (const std::optional<std::string_view> style = ValueOf(a, a.style, 7))
        values.style = encoding.Decode(TrimBlanks(*style));
    const int flags = FlagsOf(a);
    values.backward = (flags & BackwardBit) != 0;
    // When both aligned coordinates exist they give the insertion point; Z is always 0.
    const bool aligned = a.alignedX && a.alignedY;
    values.insertion = aligned ? Point3{NumberAt(a.alignedX), NumberAt(a.alignedY), 0}
                               : Point3{NumberAt(a.x), NumberAt(a.y), 0};
    values.height = NumberAt(a.height, 1.0);
    // Degrees become radians, for example 90 becomes pi/2.
    values.rotation = NumberAt(a.rotation) * std::numbers::pi / 180.0;
    return values;
}

void DxfAttributes::SetText(std::size_t attribute, const std::u16string& text) {
    const Tags a = Find(attribute);
    if (!a.contents)
        throw DxfError(0, "the attribute " + a.handle + " has no contents to change");
    Patch(*a.contents, source_->encoding.Encode(text));
}

void DxfAttributes::SetOrAdd(const Tags& a, std::optional<std::size_t> at, int code,
                             std::string value, bool isDefault) {
    if (at) {
        Patch(*at, std::move(value));
        return;
    }
    if (!a.contents)
        throw DxfError(0, "the attribute " + a.handle + " has no contents to change");
    auto& added = patches_[*a.contents].added;
    // An earlier added tag with the same code is dropped first, so at most one stays. A default
    // value leaves none, so clearing the backward bit to flags 0 removes the added 71.
    std::erase_if(added, [code](const auto& tag) { return tag.first == code; });
    if (!isDefault)
        added.emplace_back(code, std::move(value));
}

void DxfAttributes::SetStyle(std::size_t attribute, const std::u16string& style) {
    const Tags a = Find(attribute);
    SetOrAdd(a, a.style, 7, source_->encoding.Encode(style), false);
}

void DxfAttributes::SetBackward(std::size_t attribute, bool backward) {
    const Tags a = Find(attribute);
    const int flags = FlagsOf(a);
    const int newFlags = backward ? flags | BackwardBit : flags & ~BackwardBit;
    SetOrAdd(a, a.flags, 71, std::to_string(newFlags), newFlags == 0);
}

void DxfAttributes::MoveTo(std::size_t attribute, const Point3& point) {
    const Tags a = Find(attribute);
    // Each coordinate tag is shifted by the difference rather than overwritten. For example,
    // moving from (2,3) to (5,3) gives dx 3, so x and alignedX both gain 3 and keep their offset
    // from each other.
    const Point3 from = Read(attribute).insertion;
    const double dx = point.x - from.x;
    const double dy = point.y - from.y;
    const auto move = [&](std::optional<std::size_t> at, double by) {
        if (at)
            Patch(*at, Real(NumberAt(at) + by));
    };
    move(a.x, dx);
    move(a.y, dy);
    move(a.alignedX, dx);
    move(a.alignedY, dy);
    // The Z tags become 0.0, matching the Z of 0 that Read reports.
    for (const auto z : {a.z, a.alignedZ}) {
        if (z)
            Patch(*z, "0.0");
    }
}

// Returns nullptr when the drawing's attributes are held by another kind of object.
DxfAttributes* AttributesOf(const sim::Drawing& drawing) {
    return dynamic_cast<DxfAttributes*>(drawing.attributes.get());
}

}  // namespace navisaz::dxf
