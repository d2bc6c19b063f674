#pragma once

// The writer of a drawing's DXF text: the file the drawing was read from (or the new-drawing
// template) as it was, with what the host changed laid in. Its work is spread by concern: the plan
// of a save (dxf_writer.cpp), the header (write_header.cpp), the tables (write_tables.cpp), the
// blocks (write_blocks.cpp) and the entities (write_entities.cpp).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dxf/dxf_file.h"
#include "dxf/dxf_source.h"
#include "dxf/entity_formats.h"
#include "dxf/header_variables.h"
#include "dxf/record_formats.h"
#include "dxf/tags.h"

namespace navisaz::dxf {

// A handle as DXF spells it: upper-case hexadecimal digits.
std::string Hex(std::uint64_t value);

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

    void Write();

  private:
    // The plan of a save (dxf_writer.cpp).

    // What the writer changes in the file: text laid in before a tag, and tag ranges replaced
    // (first index → index after the range, the new text).
    struct Edits {
        std::map<std::size_t, std::string> inserts;
        std::map<std::size_t, std::pair<std::size_t, std::string>> replacements;
    };

    // A handle no record has: the seed, which then moves on.
    std::string NewHandle();

    std::string Encoded(const std::u16string& text) const { return source_->encoding.Encode(text); }

    // A tag of the file with a new value, its code line as the file wrote it.
    std::string Retagged(std::size_t at, std::string_view value) const;

    // A new section of the given name around the text of its tags.
    std::string NewSection(const char* name, std::string_view text) const;

    // The header (write_header.cpp).
    // The drawing state the commands changed, and the handle seed once new handles were given
    // out: in place where the header has them, else added to it, or in a new header.
    void HeaderChanges(Edits& edits) const;

    // The tables (write_tables.cpp).

    // The handle of the entry group beginning at begin, or "" when it has none.
    std::string HandleAt(std::size_t begin) const;

    // The handle of a table itself (its TABLE tag group), for its new entries' owner.
    std::string TableHandle(const std::string& table) const;

    // Layer and style entries in the file whose model changed: (first index) → (index after the
    // entry, the entry's new text).
    void ChangedTableEntries(Edits& edits);

    // An entry's tags with the given codes set: replaced where present, else added before its
    // extended data.
    std::string PatchedEntry(std::size_t begin, std::size_t end, const Body& values);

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
    // file has none (and the TABLES section too); the tables' entry counts follow.
    void TableAdditions(Edits& edits);

    // The blocks (write_blocks.cpp).

    // The entities of the blocks read from the file that were edited, erased or added, and the
    // patched tags of those the host does not model; the rest of each block stays as it was.
    void BlockEntityChanges(Edits& edits);

    // The drawing's block that the file's k-th block became, if the drawing still has it.
    const sim::BlockDefinition* BlockRead(std::size_t k) const;

    // A paper-space layout's block ("*Paper_Space", "*Paper_Space0", ...): its entities are
    // marked as paper space.
    bool PaperSpaceBlock(std::size_t k) const;

    // New blocks, before the end of the blocks section, and their records before the end of the
    // block records' table.
    void BlockAdditions(Edits& edits);

    // The entities (write_entities.cpp).

    // The entities of the ENTITIES sections, in the order they are written: those read, in
    // file order, then the new ones.
    template <typename Visit>
    void ForEachEntityWritten(Visit visit) const;

    // Handles, in writing order, for the entities that have none of their own and none in the
    // file either: given out before the header is written, so that its seed passes them, while
    // the entities themselves are written after it.
    void GiveHandlesToEntitiesWithout();

    // The entities of ENTITIES section k in file order, and after the last one's, the new ones.
    void WriteEntitySection(std::size_t k);

    // The record the entity was read with from this file, or nullptr for an entity the host made
    // and for a copy of one read (from this drawing or another).
    const EntitySource* ReadFromThisFile(const sim::EntityData& e) const;

    // Whether the entity is one of the ENTITIES sections', written in its place in file order.
    bool WrittenInItsPlace(const sim::EntityData& e) const;

    // The handle of the block record of model space or of the active layout's paper space: the
    // owner of an entity of the ENTITIES sections, which tells other readers its space.
    const std::string& SpaceOwner(bool paper);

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
    Kept KeptTags(const EntitySource& origin, sim::EntityKind kind) const;

    // Tags [begin, end) of the file as they were, but for the patched ones.
    void CopyPatched(TagWriter& out, std::size_t begin, std::size_t end) const;

    // A patched tag: its code line as the file wrote it with the new value, then the added tags.
    std::string PatchedTag(std::size_t at, const TagPatch& patch) const;

    // An entity's tags; owner: its block's record, or nullopt for one of the ENTITIES sections,
    // owned by its space.
    void AppendEntity(TagWriter& out, const sim::EntityData& e,
                      const std::optional<std::string>& owner,
                      std::optional<bool> inPaperSpace = std::nullopt);

    // An edited entity: its tags as read, with the model's values in place of the ones they
    // replace. The file's tags the model has no part in (thickness, width factor, oblique angle,
    // extrusion, true colour, transparency...) follow the same model tag they followed in the file.
    void WriteMerged(TagWriter& out, sim::EntityKind kind, const Body& body,
                     const Kept& keep) const;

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

}  // namespace navisaz::dxf
