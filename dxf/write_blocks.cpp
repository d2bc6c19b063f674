// Writing the blocks: the changed entities of the blocks read, and new blocks with their records.

#include "dxf/writer.h"

#include <algorithm>
#include <set>

#include "contract/names.h"
#include "dxf/fingerprint.h"
#include "dxf/group_codes.h"

namespace navisaz::dxf {

// Edits the blocks' entities in place. An entity record without a model entity keeps its bytes,
// and each patched tag in it is replaced alone. An entity still in its block and unchanged since
// reading gets no edit. A changed one is replaced by its rewritten text. One that is erased or
// gone from its block is replaced by nothing. The second loop then adds each block's new entities
// before its end.
void Writer::BlockEntityChanges(Edits& edits) {
    const TagFile& file = source_->file;
    // For each block read, the model entities its records were read into; the second loop takes
    // any other entity of the block as new.
    std::vector<std::set<const sim::EntityData*>> read(source_->blocksRead.size());
    for (const EntitySource& item : source_->BlockEntities()) {
        const sim::BlockDefinition* block = BlockRead(item.section);
        if (!item.entity) {
            // A replacement keyed at patch->first and ending at patch->first + 1 stands for just
            // that one tag.
            for (auto patch = patches_.lower_bound(item.begin);
                 patch != patches_.end() && patch->first < item.end; ++patch) {
                edits.replacements[patch->first] = {patch->first + 1,
                                                    PatchedTag(patch->first, patch->second)};
            }
            continue;
        }
        read[item.section].insert(item.entity);
        // An entity counts as kept only while its block still matches by name (BlockRead), it is
        // not erased, and the block still lists this very object.
        const bool kept =
            block != nullptr && !item.entity->erased &&
            std::any_of(block->entities.begin(), block->entities.end(),
                        [&](const sim::EntityRef& e) { return e.get() == item.entity; });
        const EntitySource* origin = ReadFromThisFile(*item.entity);
        // Same fingerprint as when read: no edit, so the file's own bytes stay.
        if (kept && origin != nullptr && Fingerprint(*item.entity) == origin->fingerprint)
            continue;
        // For an entity not kept, the writer stays empty, and the replacement of [begin, end) by
        // "" deletes its tags.
        TagWriter text(file.lineEnding);
        if (kept)
            AppendEntity(text, *item.entity, source_->blockOwners[item.section],
                         PaperSpaceBlock(item.section));
        edits.replacements[item.begin] = {item.end, text.Take()};
    }
    for (std::size_t k = 0; k < source_->blocksRead.size(); ++k) {
        const sim::BlockDefinition* block = BlockRead(k);
        // A block with no end recorded (SIZE_MAX) has no place to take new entities.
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

// The model's block at the same index, and only while its folded name equals the one read. After a
// rename or reorder this gives null, and all of that block's read entities are then removed by
// BlockEntityChanges.
const sim::BlockDefinition* Writer::BlockRead(std::size_t k) const {
    if (k < drawing_.blocks.size() && FoldCase(drawing_.blocks[k].name) == source_->blocksRead[k])
        return &drawing_.blocks[k];
    return nullptr;
}

bool Writer::PaperSpaceBlock(std::size_t k) const {
    // A prefix test, so a name such as "*Paper_Space0" counts too.
    return source_->blocksRead[k].starts_with(FoldCase(std::u16string(u"*Paper_Space")));
}

// Writes each model block whose folded name was not read, whole, before the end of the blocks
// section. Its BLOCK_RECORD entries are gathered apart and go before the end of that table. Does
// nothing when the section's end is unknown.
void Writer::BlockAdditions(Edits& edits) {
    if (source_->blocksEnd == SIZE_MAX)
        return;
    const std::string& lineEnding = source_->file.lineEnding;
    TagWriter out(lineEnding);
    TagWriter records(lineEnding);
    for (const sim::BlockDefinition& block : drawing_.blocks) {
        if (std::find(source_->blocksRead.begin(), source_->blocksRead.end(),
                      FoldCase(block.name)) != source_->blocksRead.end()) {
            continue;
        }
        // The record's handle is the owner of BLOCK, ENDBLK and every entity of the new block.
        const std::string record = NewHandle();
        if (subclasses_)
            WriteRecord(records, BlockRecords, TableHandle(BlockRecords.table), block, record);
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
            // With preserved and handle cleared, AppendEntity treats the copy as new: nothing is
            // copied from the file, and it gets a new handle.
            sim::EntityData copy = *entity;
            copy.preserved = nullptr;
            copy.handle.clear();
            AppendEntity(out, copy, record);
        }
        marker("ENDBLK", "AcDbBlockEnd");
    }
    edits.inserts[source_->blocksEnd] += out.Take();
    // With no known end of the block record table, the gathered records are dropped.
    if (const auto end = source_->tableEnd.find(BlockRecords.table);
        end != source_->tableEnd.end()) {
        edits.inserts[end->second] += records.Take();
    }
}

}  // namespace navisaz::dxf
