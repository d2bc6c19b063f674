#pragma once

// What a drawing read from DXF keeps of its file, so that writing it back changes only what the
// host changed.

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cad/dxf/tags.h"
#include "cad/dxf/text_encoding.h"
#include "cad/names.h"
#include "cad/sim/drawing.h"

namespace navisaz::dxf {

struct FileSource;

// Where an entity stands in the file it was read from, and the digest of the model read; an
// entity whose model still has that digest is written back as its tags.
struct EntitySource : sim::Preserved {
    EntitySource(const FileSource* origin, std::size_t begin, std::size_t end,
                 std::uint64_t fingerprint)
        : origin(origin),
          begin(static_cast<std::uint32_t>(begin)),
          end(static_cast<std::uint32_t>(end)),
          fingerprint(fingerprint) {}
    const FileSource* origin = nullptr;
    std::uint32_t begin = 0;  // tag indices: a file has fewer than 2^32 tags (it is under 4 GB)
    std::uint32_t end = 0;
    std::uint64_t fingerprint = 0;
};

// The sources of every entity read from one file, side by side in one block: an entity's
// preserved data points into the block and keeps all of it alive, so that reading a large
// drawing costs one allocation for them rather than one for each entity. The block holds no
// entity, so entities and their sources never keep each other alive.
using EntitySources = std::deque<EntitySource>;

// What a table record holds that a file would hold: two records with the same are the same.
inline std::string RecordContents(const sim::LayerData& layer) {
    return std::to_string(layer.color) + "|" + std::to_string(layer.lineweight) + "|" +
           Narrow(layer.linetype);
}
inline std::string RecordContents(const sim::TextStyleData& style) {
    return Narrow(style.fontFile) + "|" + Narrow(style.bigFontFile) + "|" + Narrow(style.typeface) +
           "|" + std::to_string(style.generationFlag) + "|" + std::to_string(style.height) + "|" +
           std::to_string(style.widthFactor);
}
inline std::string RecordContents(const sim::LinetypeData& linetype) {
    std::string contents = Narrow(linetype.description);
    for (const double dash : linetype.pattern)
        contents += "|" + std::to_string(dash);
    return contents;
}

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

    // Entities in file order: the model read (nullptr for kinds the host does not model, which
    // are written back as they were) and the tags' range.
    struct Item {
        Item(sim::EntityRef entity, std::size_t begin, std::size_t end, std::size_t section)
            : entity(std::move(entity)),
              begin(static_cast<std::uint32_t>(begin)),
              end(static_cast<std::uint32_t>(end)),
              section(static_cast<std::uint32_t>(section)) {}
        sim::EntityRef entity;
        std::uint32_t begin;  // tag indices, as an entity's source has them
        std::uint32_t end;
        std::uint32_t section;  // which ENTITIES section holds it
    };
    std::vector<Item> entities;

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
    // Every block definition's entities in file order, as the entities above; section is the
    // block's index in blocksRead (and in the drawing's blocks as read).
    std::vector<Item> blockEntities;
    // Per block read: the index of its ENDBLK (where new entities go) and the handle of its block
    // record (their owner), "" where the file gives none.
    std::vector<std::size_t> blockEnds;
    std::vector<std::string> blockOwners;
    std::map<std::u16string, sim::LayerData> layersRead;
    std::map<std::u16string, sim::TextStyleData> stylesRead;
    std::map<std::u16string, std::u16string> linetypesRead;  // folded name → description
};

}  // namespace navisaz::dxf
