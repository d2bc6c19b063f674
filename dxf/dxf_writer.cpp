// Writing the substitute host's drawing model back as DXF text: the plan of a save, and the
// entry points.

#include "dxf/writer.h"

#include <cstdio>
#include <set>

#include "dxf/code_page_on_save.h"
#include "dxf/file_attributes.h"
#include "dxf/group_codes.h"
#include "dxf/new_drawing.h"

namespace navisaz::dxf {

std::string Hex(std::uint64_t value) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%llX", static_cast<unsigned long long>(value));
    return buffer;
}

void Writer::Write() {
    const TagFile& file = source_->file;
    out_.Raw(file.prefix);
    // Everything that hands out handles comes first, so that the header's seed passes them.
    Edits edits;
    ChangedTableEntries(edits);
    TableAdditions(edits);
    BlockAdditions(edits);
    BlockEntityChanges(edits);
    GiveHandlesToEntitiesWithout();
    HeaderChanges(edits);
    seedWritten_ = true;
    // The file as it was, with the edits laid in by position, and the entities written as
    // their sections come.
    std::set<std::size_t> stops;
    std::map<std::size_t, std::size_t> sectionAt;  // first tag → section
    for (std::size_t k = 0; k < source_->entitySections.size(); ++k) {
        stops.insert(source_->entitySections[k].first);
        sectionAt[source_->entitySections[k].first] = k;
    }
    for (const auto& [at, text] : edits.inserts)
        stops.insert(at);
    for (const auto& [at, change] : edits.replacements)
        stops.insert(at);
    std::size_t copied = 0;
    for (const std::size_t at : stops) {
        if (at < copied)
            continue;  // inside a range already replaced
        out_.Copy(file, copied, at);
        copied = at;
        if (const auto add = edits.inserts.find(at); add != edits.inserts.end())
            out_.Raw(add->second);
        if (const auto section = sectionAt.find(at); section != sectionAt.end()) {
            WriteEntitySection(section->second);
            copied = source_->entitySections[section->second].second;
        } else if (const auto change = edits.replacements.find(at);
                   change != edits.replacements.end()) {
            out_.Raw(change->second.second);
            copied = change->second.first;
        }
    }
    out_.Copy(file, copied, file.size());
    out_.Finish();
}

std::string Writer::NewHandle() {
    if (seedWritten_)  // the header's seed must pass every handle given out
        throw std::logic_error("a handle was given out after the header's seed was written");
    if (seed_ == UINT64_MAX)  // the seed must stay above every handle written
        throw DxfError(0, "the drawing has no free handles left for its new entries");
    return Hex(seed_++);
}

std::string Writer::NewSection(const char* name, std::string_view text) const {
    TagWriter section(source_->file.lineEnding);
    section.Add(group::Marker, "SECTION");
    section.Add(group::Name, name);
    section.Raw(text);
    section.Add(group::Marker, "ENDSEC");
    return section.Take();
}

std::string Writer::Retagged(std::size_t at, std::string_view value) const {
    Tag tag = source_->file[at];
    tag.value = value;
    TagWriter text(source_->file.lineEnding);
    text.Add(tag);
    return text.Take();
}

namespace {

std::shared_ptr<const FileSource> SourceOf(const sim::Drawing& drawing) {
    auto source = sim::PreservedAs<FileSource>(drawing.preserved);
    if (!source) {
        // A drawing that never was a file: written into a new R2018 drawing.
        source = NewDrawingSource();
    }
    return source;
}

// The patches a save writes: those given, or else the changes the host's clients made to the
// drawing's attributes.
const TagPatches& PatchesOf(const sim::Drawing& drawing, const TagPatches& given) {
    const DxfAttributes* attributes = AttributesOf(drawing);
    return given.empty() && attributes ? attributes->Patches() : given;
}

void Write(const sim::Drawing& drawing, const TagPatches& given,
           const std::function<void(std::string_view)>& take, bool keepCodePage) {
    const TagPatches& patches = PatchesOf(drawing, given);
    const auto source = SourceOf(drawing);
    source->file.bytes->Check();  // a mapped file still as it was read
    const SavedCodePage page = CodePageOf(drawing, *source, patches, keepCodePage);
    if (!page.Changed()) {
        Writer(drawing, source, patches, take, std::nullopt).Write();
        return;
    }
    const TextEncoding written(false, page.written);
    Recoder recoder(source->encoding, written, take);
    Writer(
        drawing, source, patches, [&recoder](std::string_view piece) { recoder.Take(piece); },
        page.written)
        .Write();
    recoder.Finish();
}

}  // namespace

SavedCodePage CodePageOnSave(const sim::Drawing& drawing, const TagPatches& patches,
                             bool keepCodePage) {
    return CodePageOf(drawing, *SourceOf(drawing), PatchesOf(drawing, patches), keepCodePage);
}

std::string WriteDxf(const sim::Drawing& drawing, const TagPatches& patches, bool keepCodePage) {
    std::string text;
    Write(
        drawing, patches, [&text](std::string_view piece) { text += piece; }, keepCodePage);
    return text;
}

void WriteDxf(const sim::Drawing& drawing, const std::function<void(std::string_view)>& take,
              const TagPatches& patches, bool keepCodePage) {
    Write(drawing, patches, take, keepCodePage);
}

}  // namespace navisaz::dxf
