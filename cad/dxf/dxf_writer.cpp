// Writing the substitute host's drawing model back as DXF text.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <numbers>
#include <optional>
#include <set>

#include "cad/dxf/dxf_file.h"
#include "cad/dxf/dxf_source.h"
#include "cad/dxf/entity_formats.h"
#include "cad/dxf/fingerprint.h"
#include "cad/dxf/group_codes.h"
#include "cad/dxf/header_variables.h"
#include "cad/dxf/new_drawing.h"
#include "cad/dxf/record_formats.h"
#include "cad/names.h"
#include "cad/text_alignment.h"

namespace navisaz::dxf {

namespace {

using sim::EntityKind;

std::string Hex(std::uint64_t value) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%llX", static_cast<unsigned long long>(value));
    return buffer;
}

int ParsedInt(std::string_view value) {
    value = TrimBlanks(value);
    int number = 0;
    std::from_chars(value.data(), value.data() + value.size(), number);
    return number;
}

class Writer {
  public:
    // The drawing is handed to take piece by piece as it is written.
    // codePage: the $DWGCODEPAGE written when it is not the one read (the text handed to take is
    // re-encoded into it on its way).
    Writer(const sim::Drawing& drawing, std::shared_ptr<const FileSource> source,
           const TagPatches& patches, const std::function<void(std::string_view)>& take,
           std::optional<std::string> codePage)
        : drawing_(drawing),
          source_(std::move(source)),
          patches_(patches),
          seed_(drawing.handleSeed),
          codePage_(std::move(codePage)),
          out_(source_->file.lineEnding, take) {
        subclasses_ = source_->Subclasses();
    }

    void Write() {
        const TagFile& file = source_->file;
        out_.Raw(file.prefix);
        // Everything that hands out handles comes first, so that the header's seed passes them.
        Edits edits;
        ChangedTableEntries(edits);
        TableAndBlockAdditions(edits);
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

  private:
    std::string NewHandle() {
        if (seedWritten_)  // the header's seed must pass every handle given out
            throw std::logic_error("a handle was given out after the header's seed was written");
        if (seed_ == UINT64_MAX)  // the seed must stay above every handle written
            throw DxfError(0, "the drawing has no free handles left for its new entries");
        return Hex(seed_++);
    }

    // The entities of the ENTITIES sections, in the order they are written: those read, in
    // file order, then the new ones.
    template <typename Visit>
    void ForEachEntityWritten(Visit visit) const {
        for (const EntitySource& item : source_->Entities()) {
            if (item.entity && !item.entity->erased)
                visit(*item.entity);
        }
        for (const auto* space : {&drawing_.modelSpace, &drawing_.paperSpace}) {
            for (const sim::EntityRef& entity : *space) {
                if (!WrittenInItsPlace(*entity))
                    visit(*entity);
            }
        }
    }

    // Handles, in writing order, for the entities that have none of their own and none in the
    // file either: given out before the header is written, so that its seed passes them, while
    // the entities themselves are written after it.
    void GiveHandlesToEntitiesWithout() {
        ForEachEntityWritten([this](const sim::EntityData& e) {
            if (!e.handle.empty())
                return;
            const EntitySource* origin = ReadFromThisFile(e);
            if (origin == nullptr || KeptTags(*origin, e.kind).handle.empty())
                givenHandles_[&e] = NewHandle();
        });
    }

    std::string Encoded(const std::u16string& text) const { return source_->encoding.Encode(text); }

    // The entities of ENTITIES section k in file order, and after the last one's, the new ones.
    void WriteEntitySection(std::size_t k) {
        const std::deque<EntitySource>& records = source_->Entities();
        for (; nextRecord_ < records.size() && records[nextRecord_].section <= k; ++nextRecord_) {
            const EntitySource& item = records[nextRecord_];
            if (item.section < k)
                continue;  // of a section not written (none is skipped in a file as read)
            if (!item.entity)
                CopyPatched(out_, item.begin, item.end);
            else if (!item.entity->erased)
                AppendEntity(out_, *item.entity, std::nullopt);
        }
        if (k + 1 != source_->entitySections.size())
            return;
        for (const auto* space : {&drawing_.modelSpace, &drawing_.paperSpace}) {
            for (const sim::EntityRef& entity : *space) {
                if (!WrittenInItsPlace(*entity))
                    AppendEntity(out_, *entity, std::nullopt, space == &drawing_.paperSpace);
            }
        }
    }

    // The record the entity was read with from this file, or nullptr for an entity the host made
    // and for a copy of one read (from this drawing or another).
    const EntitySource* ReadFromThisFile(const sim::EntityData& e) const {
        const auto* origin = dynamic_cast<const EntitySource*>(e.preserved.get());
        return origin != nullptr && origin->origin == source_.get() && origin->entity == &e
                   ? origin
                   : nullptr;
    }

    // Whether the entity is one of the ENTITIES sections', written in its place in file order.
    bool WrittenInItsPlace(const sim::EntityData& e) const {
        const EntitySource* origin = ReadFromThisFile(e);
        return origin != nullptr && !origin->inBlock && !e.erased;
    }

    // The handle of the entry group beginning at begin, or "" when it has none.
    std::string HandleAt(std::size_t begin) const {
        const TagFile& tags = source_->file;
        for (std::size_t i = begin + 1; i < tags.size() && tags.code(i) != group::Marker; ++i) {
            if (tags.code(i) == group::Handle || tags.code(i) == group::TableHandle)
                return std::string(TrimBlanks(tags[i].value));
        }
        return "";
    }

    // The handle of the block record of model space or of the active layout's paper space: the
    // owner of an entity of the ENTITIES sections, which tells other readers its space.
    const std::string& SpaceOwner(bool paper) {
        std::optional<std::string>& owner = spaceOwners_[paper ? 1 : 0];
        if (!owner) {
            owner = "";
            const auto table = source_->tableEntries.find(BlockRecords.table);
            if (table != source_->tableEntries.end()) {
                const auto entry = table->second.find(paper ? u"*PAPER_SPACE" : u"*MODEL_SPACE");
                if (entry != table->second.end())
                    owner = HandleAt(entry->second.front());
            }
        }
        return *owner;
    }

    // The handle of a table itself (its TABLE tag group), for its new entries' owner.
    std::string TableHandle(const std::string& table) const {
        const auto end = source_->tableEnd.find(table);
        if (end == source_->tableEnd.end())
            return "";
        const TagFile& tags = source_->file;
        for (std::size_t i = end->second; i-- > 0;) {
            if (tags.code(i) == group::Marker && TrimBlanks(tags[i].value) == "TABLE")
                return HandleAt(i);
        }
        return "";
    }

    // What an entity's regeneration keeps of the tags it was read from: its handle, owner,
    // reactor and application groups and extended data.
    struct Kept {
        std::string handle;
        std::string owner;
        std::vector<Tag> groups;                   // 102 {...} groups
        std::size_t xdataBegin = 0, xdataEnd = 0;  // from the first 1001 on
        bool attributesFollow = false;
        std::vector<std::size_t> body;  // the other tags, in file order
        std::optional<int> flags;  // the kind's flag word, whose bits the model only partly has
    };
    Kept KeptTags(const EntitySource& origin, EntityKind kind) const {
        Kept kept;
        const TagFile& tags = source_->file;
        bool inGroup = false;
        bool ownerSeen = false;
        for (std::size_t i = origin.begin + 1; i < origin.end; ++i) {
            const Tag& t = tags[i];
            if (t.code == group::Marker)
                break;
            if (t.code == group::ExtendedData) {
                kept.xdataBegin = i;
                kept.xdataEnd = origin.end;
                break;
            }
            if (t.code == group::AppData)
                inGroup = TrimBlanks(t.value).starts_with("{");
            if (inGroup || t.code == group::AppData) {
                kept.groups.push_back(t);
                if (t.code == group::AppData && TrimBlanks(t.value) == "}")
                    inGroup = false;
                continue;
            }
            if ((t.code == group::Handle || t.code == group::TableHandle) && kept.handle.empty()) {
                kept.handle = TrimBlanks(t.value);
                continue;
            }
            if (t.code == group::Owner && !ownerSeen) {
                ownerSeen = true;
                kept.owner = TrimBlanks(t.value);
                continue;
            }
            if (t.code == group::AttributesFollow)
                kept.attributesFollow = TrimBlanks(t.value) == "1";
            if (t.code == FormatOf(kind).flagCode)
                kept.flags = ParsedInt(t.value);
            kept.body.push_back(i);
        }
        return kept;
    }

    // Tags [begin, end) of the file as they were, but for the patched ones.
    void CopyPatched(TagWriter& out, std::size_t begin, std::size_t end) const {
        std::size_t copied = begin;
        for (auto patch = patches_.lower_bound(begin);
             patch != patches_.end() && patch->first < end; ++patch) {
            out.Copy(source_->file, copied, patch->first);
            out.Raw(PatchedTag(patch->first, patch->second));
            copied = patch->first + 1;
        }
        out.Copy(source_->file, copied, end);
    }

    // A patched tag: its code line as the file wrote it with the new value, then the added tags.
    std::string PatchedTag(std::size_t at, const TagPatch& patch) const {
        Tag tag = source_->file[at];
        if (patch.value)
            tag.value = *patch.value;
        TagWriter text(source_->file.lineEnding);
        text.Add(tag);
        for (const auto& [code, value] : patch.added)
            text.Add(code, value);
        return text.Take();
    }

    // An entity's tags; owner: its block's record, or nullopt for one of the ENTITIES sections,
    // owned by its space.
    void AppendEntity(TagWriter& out, const sim::EntityData& e,
                      const std::optional<std::string>& owner,
                      std::optional<bool> inPaperSpace = std::nullopt) {
        const EntitySource* origin = ReadFromThisFile(e);
        if (origin != nullptr && Fingerprint(e) == origin->fingerprint) {
            out.Copy(source_->file, origin->begin, origin->end);
            return;
        }
        Kept keep = origin ? KeptTags(*origin, e.kind) : Kept{};
        if (keep.handle.empty() && !e.handle.empty())
            keep.handle = Narrow(e.handle);
        if (keep.handle.empty()) {
            const auto given = givenHandles_.find(&e);
            keep.handle = given != givenHandles_.end() ? given->second : NewHandle();
        }
        const bool paper = inPaperSpace.value_or(
            std::any_of(drawing_.paperSpace.begin(), drawing_.paperSpace.end(),
                        [&e](const sim::EntityRef& p) { return p.get() == &e; }));
        if (keep.owner.empty())
            keep.owner = owner.value_or(SpaceOwner(paper));
        out.Add(group::Marker, Narrow(sim::DxfTypeName(e.kind)));
        out.Add(group::Handle, keep.handle);
        for (const Tag& group : keep.groups)
            out.Add(group);
        if (subclasses_ && !keep.owner.empty())
            out.Add(group::Owner, keep.owner);
        Body body;
        EntityWriting writing{
            TagsWriting{.body = body, .encoding = source_->encoding, .subclasses = subclasses_},
            keep.flags, keep.attributesFollow, paper};
        WriteEntity(writing, e);
        if (origin != nullptr)
            WriteMerged(out, e.kind, body, keep);
        else
            for (const auto& [code, value] : body)
                out.Add(code, value);
        if (keep.xdataEnd > keep.xdataBegin)
            out.Copy(source_->file, keep.xdataBegin, keep.xdataEnd);
    }

    // An edited entity: its tags as read, with the model's values in place of the ones they
    // replace. The file's tags the model has no part in (thickness, width factor, oblique angle,
    // extrusion, true colour, transparency...) follow the same model tag they followed in the file.
    void WriteMerged(TagWriter& out, EntityKind kind, const Body& body, const Kept& keep) const {
        const TagFile& tags = source_->file;
        const EntityFormat& format = FormatOf(kind);
        // What the model covers: up to the kind's last modelled tag (a hatch's seed point count:
        // the seed points after it are the file's own), or all of it.
        std::size_t modelEnd = keep.body.size();
        if (format.modelEndCode >= 0) {
            for (std::size_t k = 0; k < keep.body.size(); ++k) {
                if (tags.code(keep.body[k]) == format.modelEndCode) {
                    modelEnd = k + 1;
                    break;
                }
            }
        }
        // A list of vertices interleaved with values of their own (bulges) is merged only when
        // the vertices are as many as read; otherwise the entity is written from its model.
        if (format.vertexLists) {
            const auto read =
                std::count_if(keep.body.begin(), keep.body.begin() + modelEnd,
                              [&](std::size_t i) { return tags.code(i) == group::X; });
            const auto written = std::count_if(body.begin(), body.end(),
                                               [](const auto& t) { return t.first == group::X; });
            if (read != written) {
                for (const auto& [code, value] : body)
                    out.Add(code, value);
                return;
            }
        }
        // slots[0]: file tags before the first model tag; slots[j + 1]: after body[j].
        std::vector<std::vector<std::size_t>> slots(body.size() + 1);
        std::vector<std::optional<std::string_view>> fileValue(body.size());
        std::map<int, std::size_t> next;  // per code, where the search for the next match starts
        std::size_t slot = 0;
        for (std::size_t k = 0; k < keep.body.size(); ++k) {
            const std::size_t i = keep.body[k];
            const Tag t = tags[i];
            if (k >= modelEnd || !format.Modelled(t.code)) {
                slots[slot].push_back(i);
                continue;
            }
            std::size_t& from = next[t.code];
            while (from < body.size() && body[from].first != t.code)
                ++from;
            if (from == body.size())
                continue;  // a value the model no longer has (a default now): dropped
            if (format.FileValueStays(t.code))
                fileValue[from] = t.value;
            slot = ++from;
        }
        // A value the file left out stays out where the writer would only have spelled out the
        // default (the style "Standard", the attachment of a multi-line text...).
        std::set<int> codesRead;
        for (const std::size_t i : keep.body)
            codesRead.insert(tags.code(i));
        const auto leftOut = [&](const std::pair<int, std::string>& tag) {
            if (codesRead.contains(tag.first))
                return false;
            return format.FileValueStays(tag.first) ||
                   (tag.first == group::TextStyle && SameName(Widen(tag.second), u"Standard"));
        };
        const auto copy = [&](std::size_t at) {
            for (const std::size_t i : slots[at])
                out.Add(tags[i]);
        };
        copy(0);
        for (std::size_t j = 0; j < body.size(); ++j) {
            if (!leftOut(body[j]))
                out.Add(body[j].first,
                        fileValue[j] ? *fileValue[j] : std::string_view(body[j].second));
            copy(j + 1);
        }
    }

    // What the writer changes in the file: text laid in before a tag, and tag ranges replaced
    // (first index → index after the range, the new text).
    struct Edits {
        std::map<std::size_t, std::string> inserts;
        std::map<std::size_t, std::pair<std::size_t, std::string>> replacements;
    };

    // The entities of the blocks read from the file that were edited, erased or added, and the
    // patched tags of those the host does not model; the rest of each block stays as it was.
    void BlockEntityChanges(Edits& edits) {
        const TagFile& file = source_->file;
        std::vector<std::set<const sim::EntityData*>> read(source_->blocksRead.size());
        for (const EntitySource& item : source_->BlockEntities()) {
            const sim::BlockDefinition* block = BlockRead(item.section);
            if (!item.entity) {
                for (auto patch = patches_.lower_bound(item.begin);
                     patch != patches_.end() && patch->first < item.end; ++patch) {
                    edits.replacements[patch->first] = {patch->first + 1,
                                                        PatchedTag(patch->first, patch->second)};
                }
                continue;
            }
            read[item.section].insert(item.entity);
            const bool kept =
                block != nullptr && !item.entity->erased &&
                std::any_of(block->entities.begin(), block->entities.end(),
                            [&](const sim::EntityRef& e) { return e.get() == item.entity; });
            const EntitySource* origin = ReadFromThisFile(*item.entity);
            if (kept && origin != nullptr && Fingerprint(*item.entity) == origin->fingerprint)
                continue;
            TagWriter text(file.lineEnding);
            if (kept)
                AppendEntity(text, *item.entity, source_->blockOwners[item.section],
                             PaperSpaceBlock(item.section));
            edits.replacements[item.begin] = {item.end, text.Take()};
        }
        for (std::size_t k = 0; k < source_->blocksRead.size(); ++k) {
            const sim::BlockDefinition* block = BlockRead(k);
            if (block == nullptr || source_->blockEnds[k] == SIZE_MAX)
                continue;
            TagWriter added(file.lineEnding);
            for (const sim::EntityRef& entity : block->entities) {
                if (!read[k].contains(entity.get()))
                    AppendEntity(added, *entity, source_->blockOwners[k], PaperSpaceBlock(k));
            }
            if (!added.Empty())
                edits.inserts[source_->blockEnds[k]] += added.Take();
        }
    }

    // The drawing's block that the file's k-th block became, if the drawing still has it.
    const sim::BlockDefinition* BlockRead(std::size_t k) const {
        if (k < drawing_.blocks.size() &&
            FoldCase(drawing_.blocks[k].name) == source_->blocksRead[k])
            return &drawing_.blocks[k];
        return nullptr;
    }

    // A paper-space layout's block ("*Paper_Space", "*Paper_Space0", ...): its entities are
    // marked as paper space.
    bool PaperSpaceBlock(std::size_t k) const {
        return source_->blocksRead[k].starts_with(FoldCase(std::u16string(u"*Paper_Space")));
    }

    // A tag of the file with a new value, its code line as the file wrote it.
    std::string Retagged(std::size_t at, std::string_view value) const {
        Tag tag = source_->file[at];
        tag.value = value;
        TagWriter text(source_->file.lineEnding);
        text.Add(tag);
        return text.Take();
    }

    std::string HeaderValue(const HeaderVariable& variable, const Variant& value) const {
        if (variable.code == group::RealValue)
            return Real(value.ToDouble());
        if (variable.code == group::Color)
            return std::to_string(sim::ColorOfVariable(value));
        return Encoded(value.ToString());
    }

    // The drawing state the commands changed, and the handle seed once new handles were given
    // out: in place where the header has them, else added to it, or in a new header.
    void HeaderChanges(Edits& edits) const {
        TagWriter added(source_->file.lineEnding);
        const auto set = [&](const char* name, int code, const std::string& value) {
            if (const auto places = source_->headerValues.find(name);
                places != source_->headerValues.end()) {
                for (const std::size_t at : places->second)  // a repeated one, everywhere
                    edits.replacements[at] = {at + 1, Retagged(at, value)};
                return;
            }
            added.Add(group::VariableName, name);
            added.Add(code, value);
        };
        for (const HeaderVariable& variable : WrittenVariables) {
            const Variant now = drawing_.Variable(variable.name);
            const auto was = source_->variablesRead.find(variable.name);
            if (now.IsEmpty() || (was != source_->variablesRead.end() && was->second == now))
                continue;
            set(variable.dxfName, variable.code, HeaderValue(variable, now));
        }
        if (seed_ != source_->seedAfterRead)  // new handles were given out
            set("$HANDSEED", 5, Hex(seed_));
        if (codePage_)
            set("$DWGCODEPAGE", 3, *codePage_);
        std::string text = added.Take();
        if (text.empty())
            return;
        if (source_->headerEnd != SIZE_MAX) {
            edits.inserts[source_->headerEnd] += text;
            return;
        }
        TagWriter header(source_->file.lineEnding);
        header.Add(group::Marker, "SECTION");
        header.Add(group::Name, "HEADER");
        header.Raw(text);
        header.Add(group::Marker, "ENDSEC");
        std::string& at = edits.inserts[source_->firstSection];
        at = header.Take() + at;
    }

    // Layer and style entries in the file whose model changed: (first index) → (index after the
    // entry, the entry's new text).
    void ChangedTableEntries(Edits& edits) {
        auto& changes = edits.replacements;
        const auto entryEnd = [this](std::size_t begin) {
            std::size_t end = begin + 1;
            while (end < source_->file.size() && source_->file.code(end) != group::Marker)
                ++end;
            return end;
        };
        // Every place of an entry the file repeats gets the same values.
        const auto patch = [&](const std::vector<std::size_t>& places, const Body& values) {
            for (const std::size_t begin : places) {
                const std::size_t end = entryEnd(begin);
                changes[begin] = {end, PatchedEntry(begin, end, values)};
            }
        };
        ForEachModelledTable(drawing_, [&](const auto& format, const auto& records) {
            const auto read = source_->patchedFieldsRead.find(format.table);
            if (read == source_->patchedFieldsRead.end())
                return;
            // Each entry read is in the table's entries too.
            const auto& places = source_->tableEntries.at(format.table);
            for (const auto& [name, was] : read->second) {
                for (const auto& record : records) {
                    if (FoldCase(record.name) != name)
                        continue;
                    const Body now = PatchedFields(format, record, source_->encoding, subclasses_);
                    if (TagsText(now) != was)
                        patch(places.at(name), now);
                }
            }
        });
    }

    // An entry's tags with the given codes set: replaced where present, else added before its
    // extended data.
    std::string PatchedEntry(std::size_t begin, std::size_t end, const Body& values) {
        const TagFile& tags = source_->file;
        // Each read tag, with the value that replaces its own, if any.
        std::vector<std::pair<Tag, std::optional<std::string>>> entry;
        for (std::size_t i = begin; i < end; ++i)
            entry.push_back({tags[i], std::nullopt});
        for (const auto& [code, value] : values) {
            // Every occurrence before the extended data: a file may repeat a group code, and
            // readers differ in which one they take.
            bool found = false;
            for (auto& [tag, replacement] : entry) {
                if (tag.code == group::ExtendedData)
                    break;
                if (tag.code == code) {
                    replacement = value;
                    found = true;
                }
            }
            if (found)
                continue;
            auto xdata = std::find_if(entry.begin(), entry.end(), [](const auto& t) {
                return t.first.code == group::ExtendedData;
            });
            entry.insert(xdata, {Tag{code, 0, {}, {}}, value});
        }
        TagWriter text(source_->file.lineEnding);
        for (const auto& [tag, value] : entry) {
            Tag written = tag;
            if (value)
                written.value = *value;
            text.Add(written);
        }
        return text.Take();
    }

    // A new record: its head, then its fields.
    template <typename Record>
    void WriteRecord(TagWriter& out, const RecordFormat<Record>& format, const std::string& owner,
                     const Record& record, const std::string& handle) const {
        Body tags;
        TagsWriting writing{.body = tags, .encoding = source_->encoding, .subclasses = subclasses_};
        WriteRecordHead(writing, format.table, format.subclass, owner, record.name, handle);
        WriteRecordFields(format, writing, record);
        for (const auto& [code, value] : tags)
            out.Add(code, value);
    }

    // New layers, styles and line types, each before its table's end, its table made where the
    // file has none (and the TABLES section too); the tables' entry counts follow. New blocks go
    // before the end of the blocks section.
    void TableAndBlockAdditions(Edits& edits) {
        const std::string& lineEnding = source_->file.lineEnding;
        // A record to write: one the file does not hold, or one every drawing has that the file
        // left out (layer "0", style "Standard") and the commands changed.
        const auto isNew = [this](const auto& format, const auto& record) {
            const std::u16string folded = FoldCase(record.name);
            const auto found = source_->tableEntries.find(format.table);
            if (found != source_->tableEntries.end() && found->second.contains(folded))
                return false;
            const auto implicit = source_->implicitEntries.find(format.table);
            if (implicit == source_->implicitEntries.end())
                return true;
            const auto was = implicit->second.find(folded);
            return was == implicit->second.end() || was->second != RecordContents(format, record);
        };
        TagWriter newTables(lineEnding);  // tables the file lacks, in the order readers expect
        // The new records of a table, each with a handle and the table as its owner; the table's
        // entry count follows, and a table the file lacks is made.
        ForEachModelledTable(drawing_, [&](const auto& format, const auto& records) {
            const char* table = format.table;
            const std::size_t added =
                std::count_if(records.begin(), records.end(),
                              [&](const auto& record) { return isNew(format, record); });
            if (added == 0)
                return;
            const auto end = source_->tableEnd.find(table);
            const bool made = end == source_->tableEnd.end();
            const std::string owner = made ? NewHandle() : TableHandle(table);
            TagWriter entries(lineEnding);
            for (const auto& record : records) {
                if (isNew(format, record))
                    WriteRecord(entries, format, owner, record, NewHandle());
            }
            if (made) {
                newTables.Add(group::Marker, "TABLE");
                newTables.Add(group::Name, table);
                newTables.Add(group::Handle, owner);
                if (subclasses_) {
                    newTables.Add(group::Owner, "0");
                    newTables.Add(group::Subclass, "AcDbSymbolTable");
                }
                newTables.Add(group::Count, std::to_string(added));
                newTables.Raw(entries.Take());
                newTables.Add(group::Marker, "ENDTAB");
                return;
            }
            edits.inserts[end->second] += entries.Take();
            if (const auto count = source_->tableCount.find(table);
                count != source_->tableCount.end()) {
                const auto read = source_->tableEntries.find(table);
                std::size_t total = added;
                if (read != source_->tableEntries.end()) {
                    for (const auto& [name, places] : read->second)
                        total += places.size();
                }
                edits.replacements[count->second] = {
                    count->second + 1, Retagged(count->second, std::to_string(total))};
            }
        });
        if (std::string tables = newTables.Take(); !tables.empty()) {
            if (source_->tablesEnd != SIZE_MAX) {
                edits.inserts[source_->tablesEnd] += tables;
            } else {
                TagWriter section(lineEnding);
                section.Add(group::Marker, "SECTION");
                section.Add(group::Name, "TABLES");
                section.Raw(tables);
                section.Add(group::Marker, "ENDSEC");
                const std::size_t at = source_->tablesPlace == SIZE_MAX
                                           ? source_->entitySections.front().first - 2
                                           : source_->tablesPlace;
                edits.inserts[at] += section.Take();
            }
        }
        if (source_->blocksEnd != SIZE_MAX) {
            TagWriter out(lineEnding);
            TagWriter records(lineEnding);
            for (const sim::BlockDefinition& block : drawing_.blocks) {
                if (std::find(source_->blocksRead.begin(), source_->blocksRead.end(),
                              FoldCase(block.name)) != source_->blocksRead.end()) {
                    continue;
                }
                const std::string record = NewHandle();
                if (subclasses_)
                    WriteRecord(records, BlockRecords, TableHandle(BlockRecords.table), block,
                                record);
                // The BLOCK and ENDBLK records around the definition's entities.
                const auto marker = [&](const char* type, const char* subclass) {
                    out.Add(group::Marker, type);
                    out.Add(group::Handle, NewHandle());
                    if (subclasses_) {
                        out.Add(group::Owner, record);
                        out.Add(group::Subclass, "AcDbEntity");
                    }
                    out.Add(group::Layer, "0");
                    if (subclasses_)
                        out.Add(group::Subclass, subclass);
                };
                marker("BLOCK", "AcDbBlockBegin");
                out.Add(group::Name, Encoded(block.name));
                out.Add(group::Flags, "0");
                out.Add(group::X, Real(block.basePoint.x));
                out.Add(group::Y, Real(block.basePoint.y));
                out.Add(group::Z, Real(block.basePoint.z));
                out.Add(group::NameAgain, Encoded(block.name));
                out.Add(group::XrefPath, "");
                for (const sim::EntityRef& entity : block.entities) {
                    sim::EntityData copy = *entity;
                    copy.preserved = nullptr;
                    copy.handle.clear();
                    AppendEntity(out, copy, record);
                }
                marker("ENDBLK", "AcDbBlockEnd");
            }
            edits.inserts[source_->blocksEnd] += out.Take();
            if (const auto end = source_->tableEnd.find("BLOCK_RECORD");
                end != source_->tableEnd.end()) {
                edits.inserts[end->second] += records.Take();
            }
        }
    }

    const sim::Drawing& drawing_;
    std::shared_ptr<const FileSource> source_;
    const TagPatches& patches_;
    std::uint64_t seed_;
    std::optional<std::string> codePage_;
    bool seedWritten_ = false;
    std::map<const sim::EntityData*, std::string> givenHandles_;
    TagWriter out_;
    std::size_t nextRecord_ = 0;  // the first record of the ENTITIES sections not written yet
    bool subclasses_ = false;
    std::optional<std::string> spaceOwners_[2];  // of model space, of paper space
};

}  // namespace

namespace {

constexpr const char* ArabicCodePage = "ANSI_1256";

// Hands DXF text on with every value line re-encoded from one code page into another: a line
// whose bytes are all ASCII and hold no escape is the same in both and passes as it is. The text
// comes in pieces that may end inside a line.
class Recoder {
  public:
    Recoder(const TextEncoding& from, const TextEncoding& to,
            const std::function<void(std::string_view)>& take)
        : from_(from), to_(to), take_(take) {}

    void Take(std::string_view piece) {
        while (!piece.empty()) {
            const std::size_t end = piece.find('\n');
            if (end == std::string_view::npos) {
                partial_ += piece;
                break;
            }
            if (partial_.empty()) {
                Line(piece.substr(0, end + 1));
            } else {
                partial_ += piece.substr(0, end + 1);
                Line(partial_);
                partial_.clear();
            }
            piece.remove_prefix(end + 1);
        }
        if (out_.size() >= (64 << 10))
            HandOn();
    }

    void Finish() {
        if (!partial_.empty())
            Line(partial_);
        partial_.clear();
        HandOn();
    }

  private:
    // One line with its line ending; code and value lines alternate.
    void Line(std::string_view line) {
        const bool value = valueLine_;
        valueLine_ = !valueLine_;
        std::size_t length = line.size();
        if (length > 0 && line[length - 1] == '\n')
            --length;
        if (length > 0 && line[length - 1] == '\r')
            --length;
        const std::string_view text = line.substr(0, length);
        const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x80 && c != '\\';
        });
        if (!value || plain) {
            out_ += line;
            return;
        }
        out_ += to_.Encode(from_.Decode(text));
        out_ += line.substr(length);
    }

    void HandOn() {
        if (!out_.empty())
            take_(out_);
        out_.clear();
    }

    const TextEncoding& from_;
    const TextEncoding& to_;
    const std::function<void(std::string_view)>& take_;
    std::string partial_;
    std::string out_;
    bool valueLine_ = false;
};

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

std::shared_ptr<const FileSource> SourceOf(const sim::Drawing& drawing) {
    auto source = sim::PreservedAs<FileSource>(drawing.preserved);
    if (!source) {
        // A drawing that never was a file: written into a new R2018 drawing.
        source = NewDrawingSource();
    }
    return source;
}

void Write(const sim::Drawing& drawing, const TagPatches& patches,
           const std::function<void(std::string_view)>& take, bool keepCodePage) {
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
    return CodePageOf(drawing, *SourceOf(drawing), patches, keepCodePage);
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
