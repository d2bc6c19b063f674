// Writing the entities: as read where the model did not change, from the model where it did,
// merged with the tags of the file the model has no part in.

#include "dxf/writer.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "contract/names.h"
#include "dxf/fingerprint.h"
#include "dxf/group_codes.h"

namespace navisaz::dxf {

namespace {

// from_chars leaves number at 0 when no digits lead the value: " 12" gives 12, "12x" gives 12, "x"
// gives 0.
int ParsedInt(std::string_view value) {
    value = TrimBlanks(value);
    int number = 0;
    std::from_chars(value.data(), value.data() + value.size(), number);
    return number;
}

}  // namespace

// Visits the entities in the order they are written: first the read records that hold a live
// entity, in file order, then the model- and paper-space entities not written in their place.
template <typename Visit>
void Writer::ForEachEntityWritten(Visit visit) const {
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

// Settles a handle ahead of writing for each entity that has none in the model or in its read
// tags. AppendEntity then finds it in givenHandles_ instead of drawing a new one.
void Writer::GiveHandlesToEntitiesWithout() {
    ForEachEntityWritten([this](const sim::EntityData& e) {
        if (!e.handle.empty())
            return;
        const EntitySource* origin = ReadFromThisFile(e);
        if (origin == nullptr || KeptTags(*origin, e.kind).handle.empty())
            givenHandles_[&e] = NewHandle();
    });
}

// nextRecord_ persists between calls, so the sections must be written with k rising. Each call
// takes the records of section k. An unmodelled record is copied with its patches, and a live
// entity is written. After the last section, entities not written in their place follow.
void Writer::WriteEntitySection(std::size_t k) {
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
    // Only the last entity section receives the entities that have no place in the file.
    if (k + 1 != source_->entitySections.size())
        return;
    for (const auto* space : {&drawing_.modelSpace, &drawing_.paperSpace}) {
        for (const sim::EntityRef& entity : *space) {
            if (!WrittenInItsPlace(*entity))
                AppendEntity(out_, *entity, std::nullopt, space == &drawing_.paperSpace);
        }
    }
}

// A preserved record counts only when it came from this source and points back at this very
// object. A copy of an entity shares the record, but its address differs, so the copy is written
// as new.
const EntitySource* Writer::ReadFromThisFile(const sim::EntityData& e) const {
    const auto* origin = dynamic_cast<const EntitySource*>(e.preserved.get());
    return origin != nullptr && origin->origin == source_.get() && origin->entity == &e ? origin
                                                                                        : nullptr;
}

// Such an entity is written by its own record in WriteEntitySection; every other one is appended
// after the last section.
bool Writer::WrittenInItsPlace(const sim::EntityData& e) const {
    const EntitySource* origin = ReadFromThisFile(e);
    return origin != nullptr && !origin->inBlock && !e.erased;
}

// Cached per space. When there is no BLOCK_RECORD table or entry, "" is cached, and AppendEntity
// then writes no owner.
const std::string& Writer::SpaceOwner(bool paper) {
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

// Splits an entity's read tags after its marker. From extended data on, the rest is kept as one
// range. Application groups are kept as tags. The first handle and the first owner are taken out.
// Every other tag's index goes to body, for merging; this includes flags and attributes-follow,
// which are only noted here.
Writer::Kept Writer::KeptTags(const EntitySource& origin, sim::EntityKind kind) const {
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
        // A 102 value starting "{" opens a group and one of "}" closes it. Both are kept with the
        // tags between them.
        if (t.code == group::AppData)
            inGroup = TrimBlanks(t.value).starts_with("{");
        if (inGroup || t.code == group::AppData) {
            kept.groups.push_back(t);
            if (t.code == group::AppData && TrimBlanks(t.value) == "}")
                inGroup = false;
            continue;
        }
        // Only the first handle is taken out; a later handle tag falls through to body.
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

// Patches at 5 and 8 in [3, 10) give: tags 3–4 as read, tag 5 patched, tags 6–7, tag 8 patched,
// then tag 9.
void Writer::CopyPatched(TagWriter& out, std::size_t begin, std::size_t end) const {
    std::size_t copied = begin;
    for (auto patch = patches_.lower_bound(begin); patch != patches_.end() && patch->first < end;
         ++patch) {
        out.Copy(source_->file, copied, patch->first);
        out.Raw(PatchedTag(patch->first, patch->second));
        copied = patch->first + 1;
    }
    out.Copy(source_->file, copied, end);
}

// The tag keeps its own code line. Its value is replaced when the patch has one, and the patch's
// added tags follow it.
std::string Writer::PatchedTag(std::size_t at, const TagPatch& patch) const {
    Tag tag = source_->file[at];
    if (patch.value)
        tag.value = *patch.value;
    TagWriter text(source_->file.lineEnding);
    text.Add(tag);
    for (const auto& [code, value] : patch.added)
        text.Add(code, value);
    return text.Take();
}

void Writer::AppendEntity(TagWriter& out, const sim::EntityData& e,
                          const std::optional<std::string>& owner,
                          std::optional<bool> inPaperSpace) {
    const EntitySource* origin = ReadFromThisFile(e);
    // Unchanged since read: the exact bytes, line endings included.
    if (origin != nullptr && Fingerprint(e) == origin->fingerprint) {
        out.Copy(source_->file, origin->begin, origin->end);
        return;
    }
    Kept keep = origin ? KeptTags(*origin, e.kind) : Kept{};
    // Handle order: the file's, then the model's, then one given ahead, then a new one.
    if (keep.handle.empty() && !e.handle.empty())
        keep.handle = Narrow(e.handle);
    if (keep.handle.empty()) {
        const auto given = givenHandles_.find(&e);
        keep.handle = given != givenHandles_.end() ? given->second : NewHandle();
    }
    // When the caller does not say, the space is found by looking for the object in paperSpace.
    const bool paper =
        inPaperSpace.value_or(std::any_of(drawing_.paperSpace.begin(), drawing_.paperSpace.end(),
                                          [&e](const sim::EntityRef& p) { return p.get() == &e; }));
    // Owner order: the file's, then the caller's, then the space's block record. An empty result
    // writes no owner.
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
    // Merging needs read tags; a new entity is written from the model alone.
    if (origin != nullptr)
        WriteMerged(out, e.kind, body, keep);
    else
        for (const auto& [code, value] : body)
            out.Add(code, value);
    // Extended data last, as read, since KeptTags stopped at its first tag.
    if (keep.xdataEnd > keep.xdataBegin)
        out.Copy(source_->file, keep.xdataBegin, keep.xdataEnd);
}

void Writer::WriteMerged(TagWriter& out, sim::EntityKind kind, const Body& body,
                         const Kept& keep) const {
    const TagFile& tags = source_->file;
    const EntityFormat& format = FormatOf(kind);
    // What the model covers: up to the kind's last modelled tag (a hatch's seed point count:
    // the seed points after it are the file's own), or all of it.
    std::size_t modelEnd = keep.body.size();
    // For example, a hatch's body ending in its seed point count gives modelEnd = that tag's index
    // + 1, and later tags are only copied.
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
        // Only the X tags up to modelEnd are counted, to compare the vertex counts read and
        // written.
        const auto read = std::count_if(keep.body.begin(), keep.body.begin() + modelEnd,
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
        // The cursor per code lets repeated codes (vertices) pair up in order: the second 10 read
        // matches the second 10 written.
        std::size_t& from = next[t.code];
        while (from < body.size() && body[from].first != t.code)
            ++from;
        if (from == body.size())
            continue;  // a value the model no longer has (a default now): dropped
        // For such codes the file's own spelling of the value is written instead of the model's.
        if (format.FileValueStays(t.code))
            fileValue[from] = t.value;
        slot = ++from;
    }
    // A value the file left out stays out where the writer would only have spelled out the
    // default (the style "Standard", the attachment of a multi-line text...).
    std::set<int> codesRead;
    for (const std::size_t i : keep.body)
        codesRead.insert(tags.code(i));
    // A model tag is left out when its code is nowhere in the read tags and it is either of a code
    // whose file value stays, or a text style of "Standard".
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
        // Model tags are written in the model's order, each followed by the file tags slotted
        // after it.
        if (!leftOut(body[j]))
            out.Add(body[j].first, fileValue[j] ? *fileValue[j] : std::string_view(body[j].second));
        copy(j + 1);
    }
}

}  // namespace navisaz::dxf
