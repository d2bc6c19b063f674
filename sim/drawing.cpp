/*
 * Ties each entity kind to its DXF name, automation object name and type code through one table,
 * seeds a new drawing's tables and system variables, and finds records and entities by name or
 * handle. New entities take their handles from one rising seed, and both added and erased entities
 * are reported to the undo history with their space and position. CECOLOR text and colour numbers
 * convert both ways here.
 */
#include "sim/drawing.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "contract/host_error.h"
#include "contract/names.h"

namespace navisaz::sim {

namespace {

struct KindNames {
    EntityKind kind;
    const char16_t* dxfName;
    const char16_t* objectName;
    EntityTypeCode typeCode;
};

constexpr KindNames EntityKinds[] = {
    {EntityKind::Text, u"TEXT", u"AcDbText", EntityTypeCode::Text},
    {EntityKind::MText, u"MTEXT", u"AcDbMText", EntityTypeCode::MText},
    {EntityKind::Point, u"POINT", u"AcDbPoint", EntityTypeCode::Point},
    {EntityKind::Line, u"LINE", u"AcDbLine", EntityTypeCode::Line},
    {EntityKind::LwPolyline, u"LWPOLYLINE", u"AcDbPolyline", EntityTypeCode::LightweightPolyline},
    {EntityKind::Circle, u"CIRCLE", u"AcDbCircle", EntityTypeCode::Circle},
    {EntityKind::Hatch, u"HATCH", u"AcDbHatch", EntityTypeCode::Hatch},
    {EntityKind::Insert, u"INSERT", u"AcDbBlockReference", EntityTypeCode::BlockReference},
    {EntityKind::Leader, u"LEADER", u"AcDbLeader", EntityTypeCode::Leader},
};

// Scans the table for the kind; a value with no row falls back to the first row, the Text names,
// rather than failing.
const KindNames& NamesOf(EntityKind kind) {
    for (const KindNames& names : EntityKinds) {
        if (names.kind == kind) {
            return names;
        }
    }
    return EntityKinds[0];
}

// The record of that name in records (a table of the drawing, const or not), or nullptr.
template <typename Records>
auto FindByName(Records& records, const std::u16string& name) -> decltype(&records.front()) {
    // The return type follows the constness of records, so one template serves both the const and
    // non-const lookups; SameName decides a match, and the first match in table order wins.
    const auto found = std::find_if(records.begin(), records.end(),
                                    [&](const auto& r) { return SameName(r.name, name); });
    return found == records.end() ? nullptr : &*found;
}

}  // namespace

const SharedText& DefaultLayerName() {
    static const SharedText name = SharedText::Lasting(u"0");
    return name;
}
const SharedText& DefaultLinetypeName() {
    static const SharedText name = SharedText::Lasting(u"ByLayer");
    return name;
}
const SharedText& DefaultTextStyleName() {
    static const SharedText name = SharedText::Lasting(u"Standard");
    return name;
}

std::u16string DxfTypeName(EntityKind kind) {
    return NamesOf(kind).dxfName;
}

// The match is exact and case-sensitive, so "TEXT" gives Text but "text" gives nullopt.
std::optional<EntityKind> KindOfDxfTypeName(std::u16string_view name) {
    for (const KindNames& names : EntityKinds) {
        if (name == names.dxfName)
            return names.kind;
    }
    return std::nullopt;
}
std::u16string AutomationObjectName(EntityKind kind) {
    return NamesOf(kind).objectName;
}
EntityTypeCode TypeCodeOf(EntityKind kind) {
    return NamesOf(kind).typeCode;
}

// Fills in what every drawing starts with: the Standard style, layer 0, three line types and the
// settings that new entities read. The undo history is reset last, so it sees the drawing already
// seeded.
Drawing::Drawing() {
    textStyles.push_back({.name = u"Standard", .fontFile = u"txt"});
    layers.push_back({.name = u"0"});
    linetypes.push_back({.name = u"ByBlock"});
    linetypes.push_back({.name = u"ByLayer"});
    linetypes.push_back({.name = u"Continuous", .description = u"Solid line"});
    SetVariable(u"CLAYER", Variant(u"0"));
    SetVariable(u"CECOLOR", Variant(u"BYLAYER"));
    SetVariable(u"CELTYPE", Variant(u"ByLayer"));
    SetVariable(u"CELTSCALE", Variant(1.0));
    SetVariable(u"TEXTSTYLE", Variant(u"Standard"));
    SetVariable(u"HPNAME", Variant(u"ANSI31"));
    SetVariable(u"HPANG", Variant(0.0));
    SetVariable(u"HPSCALE", Variant(1.0));
    SetVariable(u"LTSCALE", Variant(1.0));
    undo.Reset(*this);
}

std::u16string Drawing::NewHandle() {
    // The seed stays above every handle given out: at the top of the range, none is left.
    if (handleSeed == UINT64_MAX)
        throw HostError("The drawing has no free handles left");
    // Twenty characters hold the 16 hex digits of the largest seed plus the terminator; the seed
    // prints in upper-case hex with no leading zeros, so the first handle is "100" and the next
    // "101".
    char digits[20];
    std::snprintf(digits, sizeof digits, "%llX", static_cast<unsigned long long>(handleSeed++));
    return Widen(digits);
}

// The name is folded before the lookup, so "clayer" and "CLAYER" reach one entry; a name never set
// gives an empty Variant.
Variant Drawing::Variable(const std::u16string& name) const {
    const auto found = variables_.find(FoldCase(name));
    return found == variables_.end() ? Variant() : found->second;
}

void Drawing::SetVariable(const std::u16string& name, const Variant& value) {
    variables_[FoldCase(name)] = value;
}

TextStyleData* Drawing::FindTextStyle(const std::u16string& n) {
    return FindByName(textStyles, n);
}
LayerData* Drawing::FindLayer(const std::u16string& n) {
    return FindByName(layers, n);
}
LinetypeData* Drawing::FindLinetype(const std::u16string& n) {
    return FindByName(linetypes, n);
}
BlockDefinition* Drawing::FindBlock(const std::u16string& n) {
    return FindByName(blocks, n);
}
const TextStyleData* Drawing::FindTextStyle(const std::u16string& n) const {
    return FindByName(textStyles, n);
}
const LayerData* Drawing::FindLayer(const std::u16string& n) const {
    return FindByName(layers, n);
}
const LinetypeData* Drawing::FindLinetype(const std::u16string& n) const {
    return FindByName(linetypes, n);
}
const BlockDefinition* Drawing::FindBlock(const std::u16string& n) const {
    return FindByName(blocks, n);
}

// Searches model space and then paper space and returns the first handle match; an erased entity
// has left both spaces, so it is not found.
EntityRef Drawing::FindEntity(const std::u16string& handle) const {
    for (const auto* space : {&modelSpace, &paperSpace}) {
        for (const EntityRef& entity : *space) {
            if (SameName(entity->handle, handle)) {
                return entity;
            }
        }
    }
    return nullptr;
}

void Drawing::Erase(EntityData* entity) {
    entity->erased = true;
    for (const bool model : {true, false}) {
        std::vector<EntityRef>& space = model ? modelSpace : paperSpace;
        for (auto found = space.begin(); found != space.end();) {
            if (found->get() != entity) {
                ++found;
                continue;
            }
            // The index is taken before the removal, so the history gets the position the entity
            // held. The loop goes on afterwards, so every copy in either space is removed and
            // reported.
            undo.Erased(model, static_cast<std::size_t>(found - space.begin()), *found);
            found = space.erase(found);
        }
    }
    // Selection sets keep it, as the real host's do: their numbering stays, and using the erased
    // entity through a set raises the host's error.
}

// The handle is taken first, so if NewHandle throws, nothing has been added or reported.
EntityRef Drawing::AddEntity(std::vector<EntityRef>& space, EntityKind kind) {
    auto entity = std::make_shared<EntityData>();
    entity->kind = kind;
    entity->handle = NewHandle();
    entity->layer = Variable(u"CLAYER").IsString() ? Variable(u"CLAYER").ToString() : u"0";
    entity->linetype =
        Variable(u"CELTYPE").IsString() ? Variable(u"CELTYPE").ToString() : u"ByLayer";
    const Variant scale = Variable(u"CELTSCALE");
    entity->linetypeScale = scale.IsEmpty() ? 1.0 : scale.ToDouble();
    entity->color = ColorOfVariable(Variable(u"CECOLOR"));
    if (const Variant style = Variable(u"TEXTSTYLE"); style.IsString()) {
        entity->style = style.ToString();
    }
    space.push_back(entity);
    // The flag is true only when space is modelSpace itself; the index is the new last position,
    // e.g. 3 for a space that held three entities.
    undo.Added(&space == &modelSpace, space.size() - 1, entity);
    return entity;
}

// Reads BYBLOCK and BYLAYER in any case, and reads empty text as BYLAYER. Decimal digits give a
// colour number, so "007" gives 7; a sign, any other character, or a value that is not a string
// gives ColorByLayer.
std::int32_t ColorOfVariable(const Variant& value) {
    if (!value.IsString())
        return ColorByLayer;
    const std::u16string text = FoldCase(value.ToString());
    if (text == u"BYBLOCK")
        return ColorByBlock;
    if (text == u"BYLAYER" || text.empty())
        return ColorByLayer;
    std::int32_t color = 0;
    for (const char16_t c : text) {
        // The bound is checked before each further digit, so once the number has passed
        // ColorByLayer, another digit ends the parse with ColorByLayer instead of letting it grow.
        if (c < u'0' || c > u'9' || color > ColorByLayer)
            return ColorByLayer;
        color = color * 10 + (c - u'0');
    }
    return color;
}

// Writes the two special colours by name and any other colour as the decimal digits of its
// magnitude, so -5 and 5 both give "5".
std::u16string ColorVariableText(std::int32_t color) {
    if (color == ColorByLayer)
        return u"BYLAYER";
    if (color == ColorByBlock)
        return u"BYBLOCK";
    const std::string digits = std::to_string(std::abs(color));
    return std::u16string(digits.begin(), digits.end());
}

}  // namespace navisaz::sim
