#include "dxf/unmodelled_texts.h"

#include <string_view>

#include "dxf/dxf_error.h"
#include "dxf/dxf_source.h"
#include "dxf/entity_formats.h"
#include "dxf/group_codes.h"
#include "dxf/tag_values.h"

namespace navisaz::dxf {

namespace {

// The kinds read here, and the code that holds the string each shows.
struct TextKind {
    std::string_view type;
    int shownString;
};
constexpr TextKind TextKinds[] = {
    {"ATTRIB", 1},
    {"ATTDEF", 2},  // outside a block, a definition shows its tag
    {"ARCALIGNEDTEXT", 1},
    {"RTEXT", 1},
};
constexpr int AttributeFlags = 70, AttributeVertical = 74, TextVertical = 73, TextString = 1;
constexpr int Invisible = 1;

const TextKind* KindOf(std::string_view type) {
    for (const TextKind& kind : TextKinds) {
        if (kind.type == type)
            return &kind;
    }
    return nullptr;
}

struct ReadText {
    sim::EntityData text;
    bool paperSpace = false;
};

// The text of one entity's tags, or nothing for an invisible one.
std::optional<ReadText> Read(const FileSource& source, const TextKind& kind, std::size_t begin,
                             std::size_t end) {
    const EntityFormat& format = FormatOf(sim::EntityKind::Text);
    sim::EntityData e;
    e.kind = sim::EntityKind::Text;
    EntityReading reading{.e = e, .encoding = source.encoding};
    for (std::size_t k = begin + 1; k < end; ++k) {
        Tag t = source.file[k];
        if (t.code == group::ExtendedData)
            break;
        if (t.code == AttributeFlags && (Integer(t) & Invisible) != 0) {
            return std::nullopt;
        } else if (t.code == kind.shownString) {
            e.text = reading.Text(t);
        } else if (t.code == AttributeVertical) {
            t.code = TextVertical;  // an attribute's vertical alignment has a code of its own
            format.read(reading, t);
        } else if (t.code != TextVertical && t.code != TextString) {
            ReadEntityTag(format, reading, t);
        }
    }
    format.finish(reading);
    return ReadText{std::move(e), reading.paperSpace};
}

}  // namespace

std::vector<sim::EntityData> UnmodelledTexts(const sim::Drawing& drawing) {
    std::vector<sim::EntityData> texts;
    const auto source = sim::PreservedAs<FileSource>(drawing.preserved);
    if (!source)
        return texts;
    bool ownerErased = false;  // the reference the attributes that follow belong to
    for (const EntitySource& item : source->Entities()) {
        if (item.entity) {
            ownerErased = item.entity->erased;
            continue;
        }
        const TextKind* kind = KindOf(TrimBlanks(source->file[item.begin].value));
        if (kind == nullptr || (kind->type == "ATTRIB" && ownerErased))
            continue;
        try {
            std::optional<ReadText> read = Read(*source, *kind, item.begin, item.end);
            if (read && read->paperSpace != drawing.modelSpaceActive)
                texts.push_back(std::move(read->text));
        } catch (const DxfError&) {
            // A value the host never needed that cannot be read: that text is not shown.
        }
    }
    return texts;
}

}  // namespace navisaz::dxf
