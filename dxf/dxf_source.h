#pragma once

// What a drawing read from DXF keeps of its file, so that writing it back changes only what the
// host changed.

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "contract/names.h"
#include "dxf/tags.h"
#include "dxf/text_encoding.h"
#include "sim/drawing.h"

namespace navisaz::dxf {

struct FileSource;

// One entity of the file, in file order (or a comment among them, or an entity of a kind the host
// does not model): where it stands and, for an entity the host models, the model read and its
// digest as read. The model's preserved data is this record: an entity whose model still has that
// digest is written back as its tags.
struct EntitySource : sim::Preserved {
    EntitySource(const FileSource* origin, sim::EntityData* entity, std::size_t begin,
                 std::size_t end, std::size_t section, bool inBlock)
        : origin(origin),
          entity(entity),
          begin(static_cast<std::uint32_t>(begin)),
          end(static_cast<std::uint32_t>(end)),
          section(static_cast<std::uint32_t>(section)),
          inBlock(inBlock) {}
    const FileSource* origin = nullptr;
    // The model read, nullptr for none. The source keeps every entity it read in memory, so this
    // stays good as long as the source; it is read only through the source it came from.
    sim::EntityData* entity = nullptr;
    std::uint64_t fingerprint = 0;
    std::uint32_t begin = 0;  // tag indices: a file has fewer than 2^32 tags (it is under 4 GB)
    std::uint32_t end = 0;
    // The ENTITIES section that holds it (a file may have more than one), or for an entity of a
    // block definition, the block's index in blocksRead (and in the drawing's blocks as read).
    std::uint32_t section = 0;
    bool inBlock = false;
};

// The records of one file, side by side in large blocks where each stays in its place: an entity's
// preserved data points into them and keeps them alive, so that reading a large drawing costs no
// allocation per entity for them. They hold no entity, so entities and their records never keep
// each other alive.
struct EntitySources {
    std::deque<EntitySource> entities;       // of the ENTITIES sections, in file order
    std::deque<EntitySource> blockEntities;  // of the block definitions, in file order
};

struct FileSource : sim::Preserved {
    TagFile file;
    std::string version;
    TextEncoding encoding{false, "ANSI_1252"};

    // Tag index ranges [begin, end).
    // Every ENTITIES section, first tag to ENDSEC: a file may have more than one.
    std::vector<std::pair<std::size_t, std::size_t>> entitySections;
    // The seed the drawing started from: above $HANDSEED and every handle in the file.
    std::uint64_t seedAfterRead = 0;

    // The header: where each variable's value stands, and the ENDSEC that closes it
    // (SIZE_MAX without a HEADER section). Variables are written back when they changed.
    std::map<std::string, std::vector<std::size_t>> headerValues;  // a repeated one: every place
    std::size_t headerEnd = SIZE_MAX;
    std::map<std::u16string, Variant> variablesRead;
    std::size_t firstSection = 0;  // where a new HEADER section goes
    // The TABLES section's ENDSEC (SIZE_MAX without one), and where a new TABLES section goes:
    // before the section after the header and classes.
    std::size_t tablesEnd = SIZE_MAX;
    std::size_t tablesPlace = SIZE_MAX;

    // Every entity read, in file order, and the memory of their models, which the records point
    // at (whatever else holds them).
    std::shared_ptr<EntitySources> records = std::make_shared<EntitySources>();
    const std::deque<EntitySource>& Entities() const { return records->entities; }
    const std::deque<EntitySource>& BlockEntities() const { return records->blockEntities; }
    std::vector<std::shared_ptr<const void>> entityMemory;

    // Table entries by table name ("LAYER") and folded entry name, and where each table ends.
    // (An entry a file repeats is every one of its places.)
    std::map<std::string, std::map<std::u16string, std::vector<std::size_t>>> tableEntries;
    std::map<std::string, std::size_t> tableEnd;    // index of ENDTAB
    std::map<std::string, std::size_t> tableCount;  // index of the table's entry count (70)
    // Entries every drawing has ("0", "Standard", "Continuous", ...) that the file itself did not
    // hold, each with what it was: written only once it changed.
    std::map<std::string, std::map<std::u16string, std::string>> implicitEntries;
    std::size_t blocksEnd = SIZE_MAX;        // index of the BLOCKS section's ENDSEC
    std::vector<std::u16string> blocksRead;  // folded names
    // Per block read: the index of its ENDBLK (where new entities go) and the handle of its block
    // record (their owner), "" where the file gives none.
    std::vector<std::size_t> blockEnds;
    std::vector<std::string> blockOwners;
    // Per table and folded entry name, the fields the host may change in a record read, as the
    // record read would write them: a record written otherwise now has changed.
    std::map<std::string, std::map<std::u16string, std::string>> patchedFieldsRead;

    // Whether the file's version has subclass markers and owners (R2000 on).
    bool Subclasses() const { return version >= "AC1015"; }
};

}  // namespace navisaz::dxf
