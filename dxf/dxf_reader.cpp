// Reading DXF text into the substitute host's drawing model.

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numbers>
#include <type_traits>

#include "contract/names.h"
#include "contract/text_alignment.h"
#include "dxf/dxf_file.h"
#include "dxf/dxf_source.h"
#include "dxf/entity_formats.h"
#include "dxf/file_attributes.h"
#include "dxf/fingerprint.h"
#include "dxf/group_codes.h"
#include "dxf/header_variables.h"
#include "dxf/record_formats.h"
#include "dxf/tag_values.h"

namespace navisaz::dxf {

namespace {

using sim::EntityKind;

// Only these exact strings are accepted: KnownVersion compares without trimming, so callers pass
// the value already trimmed, as ReadHeader does.
constexpr const char* Versions[] = {"AC1009", "AC1012", "AC1014", "AC1015", "AC1018",
                                    "AC1021", "AC1024", "AC1027", "AC1032"};
// Compared as a string in ReadHeader. Every known version is six characters of the same shape, so
// string order is version order: "AC1018" sorts below "AC1021" and gets its code page, while
// "AC1024" sorts at or above it and is read as UTF-8.
constexpr const char* FirstUtf8Version = "AC1021";

// The value is trimmed first, so a marker written with blanks around its word still matches. A tag
// with the same word under any other group code does not.
bool IsStructure(const Tag& tag, std::string_view name) {
    return tag.code == group::Marker && TrimBlanks(tag.value) == name;
}

// Whether the header variable named at i has a value: a name followed by the next name, or by
// the end of the header, has none.
bool HasValue(const TagFile& tags, std::size_t i, std::size_t end) {
    // For example, "$ACADVER" followed directly by "$DWGCODEPAGE", or by the section's ENDSEC
    // marker, has no value and is skipped by both passes of ReadHeader.
    return tags.code(i) == group::VariableName && i + 1 < end &&
           tags.code(i + 1) != group::VariableName && tags.code(i + 1) != group::Marker;
}

// The entities read from one file, made in blocks of many side by side, so that an entity costs
// no allocation of its own (nor its count of holders, nor an allocation's bookkeeping). Each
// entity holds its block, and so does the file's source, whose records point at them: a block's
// entities are freed together, once the source and all of them are gone.
class EntityBlocks {
  public:
    // The blocks are pushed onto kept, which is the source's entityMemory, so the source keeps
    // them alive as well as the entities.
    explicit EntityBlocks(std::vector<std::shared_ptr<const void>>& kept) : kept_(kept) {}
    sim::EntityRef New() {
        // A new array is made on the first call and whenever the current one is full: the 65th
        // entity starts a second block, the 129th a third.
        if (!block_ || used_ == BlockSize) {
            block_ = std::make_shared<std::array<sim::EntityData, BlockSize>>();
            kept_.push_back(block_);
            used_ = 0;
        }
        // The reference is built from the block together with the element's address, which is how
        // each entity holds its block.
        return sim::EntityRef(block_, &(*block_)[used_++]);
    }

  private:
    static constexpr std::size_t BlockSize = 64;
    std::vector<std::shared_ptr<const void>>& kept_;
    std::shared_ptr<std::array<sim::EntityData, BlockSize>> block_;
    std::size_t used_ = 0;
};

class Reader {
  public:
    // The file is split into tags once, here. read_ is then given the file's bytes so that
    // ReadEntities can report how far it has read.
    Reader(std::shared_ptr<const FileBytes> bytes, const ReadOptions& options)
        : options_(options), source_(std::make_shared<FileSource>()) {
        source_->file = ReadTags(std::move(bytes));
        read_ = ReleaseBehind(source_->file.bytes.get());
    }

    std::shared_ptr<sim::Drawing> Read() {
        auto drawing = std::make_shared<sim::Drawing>();
        drawing_ = drawing.get();
        const TagFile& tags = source_->file;
        // Checking that the last tag is EOF first bounds the loop below. The section scan stops at
        // EOF, and skipComments cannot pass a final EOF tag, so tags[i] never runs past the end.
        if (tags.empty() || !IsStructure(tags.back(), "EOF")) {
            throw DxfError(0, "the file ends without EOF: it is truncated or not a DXF file");
        }
        bool sawEntities = false;
        std::size_t i = 0;
        const auto skipComments = [&] {
            while (i < tags.size() && tags.code(i) == group::Comment)
                ++i;  // comments are allowed between sections too
        };
        skipComments();
        // Leading comments are skipped before this index is noted, so it is the index of the first
        // SECTION marker.
        source_->firstSection = i;
        while (!IsStructure(tags[i], "EOF")) {
            // A SECTION as the very last tag, or one followed by a tag other than a name, fails
            // here. This check is what allows the name to be read at i + 1 below.
            if (IsStructure(tags[i], "SECTION") &&
                (i + 1 >= tags.size() || tags.code(i + 1) != group::Name))
                throw DxfError(tags[i].line, "the SECTION has no name (group code 2)");
            if (!IsStructure(tags[i], "SECTION")) {
                throw DxfError(tags[i].line, "expected a SECTION with its name, found group code " +
                                                 std::to_string(tags.code(i)) + " " +
                                                 Excerpt(tags[i].value));
            }
            const std::string name(TrimBlanks(tags[i + 1].value));
            const std::size_t begin = i + 2;
            std::size_t end = begin;
            // scanned is told each tag's offset as the scan passes it, so the scan's progress
            // through the bytes is reported.
            ReleaseBehind scanned(tags.bytes.get());
            while (end < tags.size() &&
                   (tags.code(end) != group::Marker || !IsStructure(tags[end], "ENDSEC"))) {
                // Stopping at a SECTION or EOF marker keeps a missing ENDSEC from swallowing the
                // rest of the file. The error then names the line of this section's SECTION
                // marker.
                if (tags.code(end) == group::Marker &&
                    (IsStructure(tags[end], "SECTION") || IsStructure(tags[end], "EOF")))
                    break;
                scanned.Reached(tags.codeOffsets[end]);
                ++end;
            }
            if (end >= tags.size() || !IsStructure(tags[end], "ENDSEC")) {
                throw DxfError(tags[i].line,
                               "section " + Excerpt(name) + " is not closed by ENDSEC");
            }
            if (name == "HEADER") {
                source_->headerEnd = end;
                ReadHeader(begin, end);
            }
            if (name == "TABLES") {
                source_->tablesEnd = end;
                ReadTables(begin, end);
            }
            // Set only once, since it is no longer SIZE_MAX afterwards, to the SECTION marker's
            // index. For HEADER, CLASSES, TABLES this is TABLES. For a file with HEADER then
            // ENTITIES it is ENTITIES.
            if (name != "HEADER" && name != "CLASSES" && source_->tablesPlace == SIZE_MAX)
                source_->tablesPlace = i;
            if (name == "BLOCKS")
                ReadBlocks(begin, end);
            if (name == "ENTITIES") {
                sawEntities = true;
                ReadEntities(begin, end);
            }
            // end is the ENDSEC tag; reading resumes just past it.
            i = end + 1;
            skipComments();
        }
        // Only a file with no ENTITIES section at all fails here. An empty ENTITIES section is
        // accepted.
        if (!sawEntities) {
            throw DxfError(0, "the file has no ENTITIES section");
        }
        NoteImplicitEntries();
        // The seed is the larger of $HANDSEED and the handles found in the file, so a seed written
        // too low in the file never hands out a handle that is already in use.
        drawing->handleSeed = std::max(drawing->handleSeed, FreeHandles());
        source_->seedAfterRead = drawing->handleSeed;
        // Each modelled variable's value right after reading is noted here, next to the values the
        // file holds.
        for (const HeaderVariable& variable : DrawingVariables)
            source_->variablesRead[variable.name] = drawing->Variable(variable.name);
        drawing->preserved = source_;
        drawing->attributes = std::make_shared<DxfAttributes>(source_);
        return drawing;
    }

  private:
    // Where new handles may start: above every handle in the file, and where the file has
    // structures without a handle, above those a reader numbers from 0x100 on.
    std::uint64_t FreeHandles() const {
        const TagFile& tags = source_->file;
        std::uint64_t highest = 0;
        std::size_t structures = 0, withHandle = 0;
        ReleaseBehind scanned(tags.bytes.get());
        for (std::size_t i = 0; i < tags.size(); ++i) {
            const int code = tags.code(i);
            if (code == group::Marker) {
                scanned.Reached(tags.codeOffsets[i]);
                ++structures;
                continue;
            }
            // Tags under any other group code, including unparseable or out-of-range handle
            // values, do not raise highest.
            if (code != group::Handle && code != group::TableHandle)
                continue;
            ++withHandle;
            const std::string_view hex = TrimBlanks(tags[i].value);
            std::uint64_t handle = 0;
            const auto [at, error] =
                std::from_chars(hex.data(), hex.data() + hex.size(), handle, 16);
            // UINT64_MAX itself is left out so that highest + 1 below cannot wrap to 0. A value
            // with trailing characters is ignored here rather than rejected, unlike $HANDSEED.
            if (error == std::errc() && at == hex.data() + hex.size() && handle < UINT64_MAX)
                highest = std::max(highest, handle);
        }
        std::uint64_t free = highest + 1;
        // Example: 10 structures, 4 with handles, highest 0x2A. free = max(0x2B, 0x100 + 10 + 1) =
        // 0x10B.
        if (withHandle < structures)
            free = std::max<std::uint64_t>(free, 0x100 + structures + 1);
        return free;
    }

    // Records that the drawing's modelled tables hold but no entry of the file named, compared
    // case-folded, are noted with their contents.
    void NoteImplicitEntries() {
        ForEachModelledTable(*drawing_, [this](const auto& format, const auto& records) {
            const auto& read = source_->tableEntries[format.table];
            for (const auto& record : records) {
                if (!read.contains(FoldCase(record.name))) {
                    source_->implicitEntries[format.table][FoldCase(record.name)] =
                        RecordContents(format, record);
                }
            }
        });
    }

    // Decodes with the encoding ReadHeader sets, so only names read after the HEADER section are
    // decoded in the file's own code page.
    std::u16string Text(const Tag& tag) const { return source_->encoding.Decode(tag.value); }

    void ReadHeader(std::size_t begin, std::size_t end) {
        const TagFile& tags = source_->file;
        // These defaults stand for a header that has no $DWGCODEPAGE or $ACADVER.
        std::string codePage = "ANSI_1252";
        source_->version = "AC1009";
        for (std::size_t i = begin; i < end; ++i) {
            if (!HasValue(tags, i, end))
                continue;
            const std::string_view name = TrimBlanks(tags[i].value);
            const Tag& value = tags[i + 1];
            // Every occurrence is kept in file order, so a variable written twice keeps both of
            // its value tags.
            source_->headerValues[std::string(name)].push_back(i + 1);
            if (name == "$ACADVER")
                source_->version = std::string(TrimBlanks(value.value));
            if (name == "$DWGCODEPAGE")
                codePage = std::string(TrimBlanks(value.value));
            if (name == "$HANDSEED") {
                const std::string_view hex = TrimBlanks(value.value);
                std::uint64_t seed = 0;
                const auto [at, error] =
                    std::from_chars(hex.data(), hex.data() + hex.size(), seed, 16);
                // An empty value, a value that does not parse or one with trailing characters
                // fails the whole read.
                if (hex.empty() || error != std::errc() || at != hex.data() + hex.size()) {
                    throw DxfError(value.line + 1, "$HANDSEED " + Excerpt(value.value) +
                                                       " is not a hexadecimal handle");
                }
                drawing_->handleSeed = seed;
            }
            if (name == "$INSBASE") {
                // X comes from the value tag and Y from the tag after it; Z is always 0.
                drawing_->SetVariable(u"INSBASE",
                                      PointVariant({Number(value), Number(tags[i + 2]), 0}));
            }
            if (name == "$TILEMODE")
                drawing_->modelSpaceActive = Integer(value) != 0;  // 0: a layout is active
        }
        // Checked only after the whole first pass, so the error quotes the version actually read.
        // A header without $ACADVER counts as AC1009.
        if (!KnownVersion(source_->version)) {
            throw DxfError(0, "unknown DXF version " + Excerpt(source_->version) +
                                  " (R12 to R2018, AC1009 to AC1032, can be read)");
        }
        source_->encoding = TextEncoding(source_->version >= FirstUtf8Version, codePage);
        drawing_->SetVariable(CodePageVariable, Variant(Widen(codePage)));
        // The variables are read once the encoding of their names is known.
        for (std::size_t i = begin; i < end; ++i) {
            if (!HasValue(tags, i, end))
                continue;
            const std::string_view name = TrimBlanks(tags[i].value);
            for (const HeaderVariable& variable : DrawingVariables) {
                if (name == variable.dxfName) {
                    drawing_->SetVariable(variable.name,
                                          ReadVariable(variable, tags[i + 1], source_->encoding));
                }
            }
        }
    }

    void ReadTables(std::size_t begin, std::size_t end) {
        const TagFile& tags = source_->file;
        std::string table;
        for (std::size_t i = begin; i < end; ++i) {
            if (tags.code(i) != group::Marker)
                continue;
            const std::string_view type = TrimBlanks(tags[i].value);
            if (type == "TABLE") {
                // The table's name is taken from the tag after TABLE without checking its group
                // code. The index of its count tag, if there is one before the next marker, is
                // noted.
                table = i + 1 < end ? std::string(TrimBlanks(tags[i + 1].value)) : "";
                for (std::size_t k = i + 1; k < end && tags.code(k) != group::Marker; ++k) {
                    if (tags.code(k) == group::Count)
                        source_->tableCount[table] = k;
                }
                continue;
            }
            if (type == "ENDTAB") {
                source_->tableEnd[table] = i;
                continue;
            }
            // Any other marker starts a table entry that runs to the next marker. An entry before
            // any TABLE is filed under the empty table name.
            std::size_t next = i + 1;
            while (next < end && tags.code(next) != group::Marker)
                ++next;
            ReadTableEntry(table, i, next);
        }
    }

    // The name is the first Name tag's value. An entry without a name is skipped entirely, neither
    // noted in tableEntries nor modelled.
    void ReadTableEntry(const std::string& table, std::size_t begin, std::size_t end) {
        const TagFile& tags = source_->file;
        std::u16string name;
        for (std::size_t i = begin; i < end; ++i) {
            if (tags.code(i) == group::Name) {
                name = Text(tags[i]);
                break;
            }
        }
        if (name.empty())
            return;
        // Keyed case-folded, with a list of indices, so entries whose names differ only in case
        // are all kept in tableEntries.
        source_->tableEntries[table][FoldCase(name)].push_back(begin);
        ForEachModelledTable(*drawing_, [&](const auto& format, auto& records) {
            if (table != format.table)
                return;
            // A fresh record per entry; only the formats whose table matches read it.
            typename std::remove_cvref_t<decltype(records)>::value_type record{};
            record.name = name;
            for (std::size_t i = begin; i < end; ++i)
                ReadRecordTag(format, record, tags[i], source_->encoding);
            Replace(records, record);
            source_->patchedFieldsRead[table][FoldCase(name)] =
                TagsText(PatchedFields(format, record, source_->encoding, source_->Subclasses()));
        });
    }

    template <typename Record>
    static void Replace(std::vector<Record>& records, const Record& record) {
        for (Record& existing : records) {
            if (SameName(existing.name, record.name)) {
                existing = record;
                return;
            }
        }
        records.push_back(record);
    }

    // Walks marker-delimited runs. blocksRead, blockEnds and blockOwners get one element per
    // BLOCK, in the same order as drawing_->blocks.
    void ReadBlocks(std::size_t begin, std::size_t end) {
        const TagFile& tags = source_->file;
        source_->blocksEnd = end;
        sim::BlockDefinition* block = nullptr;
        std::size_t i = begin;
        while (i < end) {
            std::size_t next = i + 1;
            while (next < end && tags.code(next) != group::Marker)
                ++next;
            const std::string_view type = TrimBlanks(tags[i].value);
            if (type == "BLOCK") {
                sim::BlockDefinition definition;
                std::string owner;
                for (std::size_t k = i; k < next; ++k) {
                    // Only the first Owner tag counts; name and base point take the last of their
                    // tags.
                    if (tags.code(k) == group::Owner && owner.empty())
                        owner = TrimBlanks(tags[k].value);
                    if (tags.code(k) == group::Name)
                        definition.name = Text(tags[k]);
                    if (tags.code(k) == group::X)
                        definition.basePoint.x = Number(tags[k]);
                    if (tags.code(k) == group::Y)
                        definition.basePoint.y = Number(tags[k]);
                    if (tags.code(k) == group::Z)
                        definition.basePoint.z = Number(tags[k]);
                }
                source_->blocksRead.push_back(FoldCase(definition.name));
                // Stays SIZE_MAX until an ENDBLK closes this block.
                source_->blockEnds.push_back(SIZE_MAX);
                source_->blockOwners.push_back(owner);
                drawing_->blocks.push_back(std::move(definition));
                // Taken again after each push_back, so the pointer always refers to the block just
                // added.
                block = &drawing_->blocks.back();
            } else if (type == "ENDBLK") {
                if (block != nullptr)
                    source_->blockEnds.back() = i;
                block = nullptr;
            } else if (block != nullptr) {
                // The block's position in blocksRead is passed where a section index goes, with
                // inBlock set.
                sim::EntityRef entity = ReadEntity(source_->records->blockEntities, i, next,
                                                   source_->blocksRead.size() - 1, true);
                if (entity)
                    block->entities.push_back(entity);
            }
            i = next;
        }
    }

    void ReadEntities(std::size_t begin, std::size_t end) {
        const TagFile& tags = source_->file;
        // Sections are numbered in file order, so a file with two ENTITIES sections gives records
        // tagged 0 and 1.
        const std::size_t section = source_->entitySections.size();
        source_->entitySections.push_back({begin, end});
        // The section's entities, counted first: the space where most go gets its exact room.
        std::size_t starts = 0;
        for (std::size_t k = begin; k < end; ++k)
            starts += tags.code(k) == group::Marker;
        drawing_->modelSpace.reserve(drawing_->modelSpace.size() + starts);
        std::deque<EntitySource>& records = source_->records->entities;
        std::size_t i = begin;
        while (i < end) {
            // Only comments before the section's first entity come here. Later ones fall within
            // the preceding entity's run, which ends only at a marker.
            if (tags.code(i) == group::Comment) {  // a comment of its own, kept in its place
                records.emplace_back(source_.get(), nullptr, i, i + 1, section, false);
                ++i;
                continue;
            }
            if (tags.code(i) != group::Marker) {
                throw DxfError(tags[i].line,
                               "expected an entity (group code 0), found group code " +
                                   std::to_string(tags.code(i)));
            }
            std::size_t next = i + 1;
            while (next < end && tags.code(next) != group::Marker)
                ++next;
            bool paper = false;
            sim::EntityRef entity = ReadEntity(records, i, next, section, false, &paper);
            if (entity)
                (paper ? drawing_->paperSpace : drawing_->modelSpace).push_back(entity);
            // Reported once the entity is read, so the pages behind it are passed to read_.
            if (next < tags.size())
                read_.Reached(tags.codeOffsets[next]);
            i = next;
        }
    }

    // The model of one entity, or nullptr for a kind the host does not model; either way its
    // record is added to the records. paperSpace, if given, is set when the entity says it is one
    // of paper space's.
    sim::EntityRef ReadEntity(std::deque<EntitySource>& records, std::size_t begin, std::size_t end,
                              std::size_t section, bool inBlock, bool* paperSpace = nullptr) {
        const TagFile& tags = source_->file;
        // A type the host does not know, or one left out of modelledKinds, still gets a record,
        // with no entity, so its tags are written back as they are.
        const auto kind = sim::KindOfDxfTypeName(Widen(TrimBlanks(tags[begin].value)));
        if (!kind || (options_.modelledKinds && !options_.modelledKinds->contains(*kind))) {
            records.emplace_back(source_.get(), nullptr, begin, end, section, inBlock);
            return nullptr;
        }
        sim::EntityRef e = entities_.New();
        e->kind = *kind;
        const EntityFormat& format = FormatOf(*kind);
        EntityReading reading{.e = *e, .encoding = source_->encoding, .names = &names_};
        // Tags from the first extended-data tag on are not read, so application data after it
        // cannot change the model.
        for (std::size_t k = begin + 1; k < end; ++k) {
            const Tag& t = tags[k];
            if (t.code == group::ExtendedData)
                break;  // kept, not modeled
            ReadEntityTag(format, reading, t);
        }
        format.finish(reading);
        if (paperSpace != nullptr)
            *paperSpace = reading.paperSpace;
        // An entity without a handle in the file gets a new one from the drawing.
        if (e->handle.empty())
            e->handle = drawing_->NewHandle();
        // The records live in a deque, which keeps earlier elements in place as it grows, so the
        // record pointer kept in e->preserved stays valid.
        EntitySource& origin =
            records.emplace_back(source_.get(), e.get(), begin, end, section, inBlock);
        // Taken after the handle is set, so the fingerprint describes the entity as read.
        origin.fingerprint = Fingerprint(*e);
        e->preserved = sim::PreservedRef(source_->records, &origin);
        return e;
    }

    // Held by reference: the Reader must not outlive the options, which ReadDxf guarantees by
    // using it within one expression.
    const ReadOptions& options_;
    std::shared_ptr<FileSource> source_;
    // Made from source_->encoding, which works only because source_ is declared, and so made,
    // before it.
    SharedNames names_{source_->encoding};
    EntityBlocks entities_{source_->entityMemory};
    sim::Drawing* drawing_ = nullptr;
    ReleaseBehind read_;  // the entities' pages, once read
};

}  // namespace

bool KnownVersion(const std::string& acadVersion) {
    return std::any_of(std::begin(Versions), std::end(Versions),
                       [&acadVersion](const char* v) { return acadVersion == v; });
}

// The Reader is a temporary. The drawing it returns holds the source, and through it the file's
// tags and entity blocks.
std::shared_ptr<sim::Drawing> ReadDxf(std::shared_ptr<const FileBytes> bytes,
                                      const ReadOptions& options) {
    return Reader(std::move(bytes), options).Read();
}

// The text is handed over as held bytes, then read like a file's.
std::shared_ptr<sim::Drawing> ReadDxf(std::string bytes, const ReadOptions& options) {
    return ReadDxf(FileBytes::Held(std::move(bytes)), options);
}

}  // namespace navisaz::dxf
