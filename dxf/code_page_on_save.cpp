#include "dxf/code_page_on_save.h"

#include <algorithm>

#include "contract/names.h"
#include "dxf/fingerprint.h"

namespace navisaz::dxf {

namespace {

constexpr const char* ArabicCodePage = "ANSI_1256";

// The code page of the file as its header names it (the reader takes ANSI_1252 without one).
std::string CodePageRead(const FileSource& source) {
    const auto places = source.headerValues.find("$DWGCODEPAGE");
    if (places == source.headerValues.end() || places->second.empty())
        return "ANSI_1252";
    return std::string(TrimBlanks(source.file[places->second.front()].value));
}

// Whether an entity the drawing holds is written from its model: made by the host, or read from
// the file and changed since.
bool WrittenFromModel(const sim::EntityData& e, const FileSource& source) {
    const auto* origin = dynamic_cast<const EntitySource*>(e.preserved.get());
    return origin == nullptr || origin->origin != &source || origin->entity != &e ||
           Fingerprint(e) != origin->fingerprint;
}

// The strings of the drawing that are written from the host's model, not from the file: of the
// entities made or changed, of the attributes patched, of the new table entries. see answers
// whether one of them is the one sought.
bool AnyModelString(const sim::Drawing& drawing, const FileSource& source,
                    const TagPatches& patches,
                    const std::function<bool(std::u16string_view)>& see) {
    const auto entity = [&](const sim::EntityRef& e) {
        return !e->erased &&
               (see(e->text) || see(e->layer) || see(e->style) || see(e->linetype) ||
                see(e->block->blockName)) &&
               WrittenFromModel(*e, source);
    };
    for (const auto* space : {&drawing.modelSpace, &drawing.paperSpace}) {
        if (std::any_of(space->begin(), space->end(), entity))
            return true;
    }
    for (const sim::BlockDefinition& block : drawing.blocks) {
        if (std::any_of(block.entities.begin(), block.entities.end(), entity))
            return true;
    }
    for (const auto& [at, patch] : patches) {
        if (patch.value && see(source.encoding.Decode(*patch.value)))
            return true;
        for (const auto& [code, value] : patch.added) {
            if (see(source.encoding.Decode(value)))
                return true;
        }
    }
    const auto newName = [&](const char* table, const std::u16string& name) {
        const auto found = source.tableEntries.find(table);
        return see(name) &&
               (found == source.tableEntries.end() || !found->second.contains(FoldCase(name)));
    };
    for (const sim::LayerData& layer : drawing.layers) {
        if (newName("LAYER", layer.name) || see(layer.linetype))
            return true;
    }
    for (const sim::TextStyleData& style : drawing.textStyles) {
        if (newName("STYLE", style.name))
            return true;
    }
    for (const sim::LinetypeData& linetype : drawing.linetypes) {
        if (newName("LTYPE", linetype.name))
            return true;
    }
    return std::any_of(drawing.blocks.begin(), drawing.blocks.end(), [&](const auto& block) {
        return see(block.name) && std::find(source.blocksRead.begin(), source.blocksRead.end(),
                                            FoldCase(block.name)) == source.blocksRead.end();
    });
}

// The characters of the strings written from the file's own tags, held there as bytes of its
// page, that the Arabic page lacks (a few are enough to tell the user), in the order found.
std::u16string ArabicPageLacks(const sim::Drawing& drawing, const FileSource& source,
                               const TagPatches& patches) {
    const TextEncoding& page = source.encoding;
    const TextEncoding arabic(false, ArabicCodePage);
    std::u16string lacking;
    const auto add = [&](std::u16string_view text) {
        for (const char16_t u : text) {
            if (page.Holds(u) && !arabic.Holds(u) && lacking.find(u) == std::u16string::npos)
                lacking += u;
        }
        return false;
    };
    AnyModelString(drawing, source, patches, add);
    // The tags of entities written from their models, and the patched ones, are not written.
    std::vector<std::pair<std::size_t, std::size_t>> notWritten;
    for (const auto* records : {&source.Entities(), &source.BlockEntities()}) {
        for (const EntitySource& item : *records) {
            if (item.entity && (item.entity->erased || WrittenFromModel(*item.entity, source)))
                notWritten.emplace_back(item.begin, item.end);
        }
    }
    for (const auto& [at, patch] : patches)
        notWritten.emplace_back(at, at + 1);
    std::sort(notWritten.begin(), notWritten.end());
    auto skip = notWritten.begin();
    const TagFile& file = source.file;
    for (std::size_t k = 0; k < file.size() && lacking.size() < 8; ++k) {
        while (skip != notWritten.end() && skip->second <= k)
            ++skip;
        if (skip != notWritten.end() && skip->first <= k)
            continue;
        const std::string_view value = file[k].value;
        if (std::any_of(value.begin(), value.end(),
                        [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
            add(page.Decode(value));
    }
    return lacking;
}

}  // namespace

SavedCodePage CodePageOf(const sim::Drawing& drawing, const FileSource& source,
                         const TagPatches& patches, bool keepCodePage) {
    SavedCodePage page;
    page.read = page.written = CodePageRead(source);
    if (keepCodePage || source.encoding.utf8() || source.encoding.iconvName() == "CP1256")
        return page;
    const TextEncoding arabic(false, ArabicCodePage);
    const bool needed = AnyModelString(drawing, source, patches, [&](std::u16string_view text) {
        return std::any_of(text.begin(), text.end(), [&](char16_t u) {
            return !source.encoding.Holds(u) && arabic.Holds(u);
        });
    });
    if (!needed)
        return page;
    page.arabicLacks = ArabicPageLacks(drawing, source, patches);
    if (page.arabicLacks.empty())
        page.written = ArabicCodePage;
    return page;
}

}  // namespace navisaz::dxf
