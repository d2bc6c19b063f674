#pragma once

// The table records the host models (layers, text styles, line types, block records), each read
// from its DXF tags and written back to them from one list of fields: the group code, how a tag
// sets the record and how the record becomes tags again.

#include <span>
#include <string>

#include "dxf/entity_formats.h"
#include "dxf/tags.h"
#include "dxf/text_encoding.h"
#include "sim/drawing.h"

namespace navisaz::dxf {

template <typename Record>
struct RecordField {
    int code;
    // nullptr: the field is not read (the writer fills it with what the host always writes).
    void (*read)(Record& record, const Tag& tag, const TextEncoding& encoding) = nullptr;
    // nullptr: the field is read only (it stands in the record's extended data).
    void (*write)(TagsWriting& writing, const Record& record) = nullptr;
    // Rewritten in a record the file holds once the host changed it there: the rest of a record
    // read stays as the file has it.
    bool patched = false;
};

// One table: its name (which its records' type repeats), the subclass marker of its records, and
// the fields of a record after the head every record has (type, handle, owner, name).
template <typename Record>
struct RecordFormat {
    const char* table;
    const char* subclass;
    std::span<const RecordField<Record>> fields;
};

extern const RecordFormat<sim::LinetypeData> LinetypeRecords;
extern const RecordFormat<sim::LayerData> LayerRecords;
extern const RecordFormat<sim::TextStyleData> StyleRecords;
extern const RecordFormat<sim::BlockDefinition> BlockRecords;

// Calls visit(format, records) for each table the drawing models, in the order its tables are
// written: line types first, which layers name, then layers and text styles.
template <typename Drawing, typename Visit>
void ForEachModelledTable(Drawing& drawing, Visit visit) {
    visit(LinetypeRecords, drawing.linetypes);
    visit(LayerRecords, drawing.layers);
    visit(StyleRecords, drawing.textStyles);
}

// Sets the record from one of its tags.
template <typename Record>
void ReadRecordTag(const RecordFormat<Record>& format, Record& record, const Tag& tag,
                   const TextEncoding& encoding) {
    for (const RecordField<Record>& field : format.fields) {
        if (field.code == tag.code && field.read != nullptr)
            field.read(record, tag, encoding);
    }
}

// The record's tags after its head: all its fields, or only the ones patched in a record read.
template <typename Record>
void WriteRecordFields(const RecordFormat<Record>& format, TagsWriting& writing,
                       const Record& record, bool patchedOnly = false) {
    for (const RecordField<Record>& field : format.fields) {
        if (field.write != nullptr && (field.patched || !patchedOnly))
            field.write(writing, record);
    }
}

// The fields of a record the host may change, as they are written into a record the file holds.
template <typename Record>
Body PatchedFields(const RecordFormat<Record>& format, const Record& record,
                   const TextEncoding& encoding, bool subclasses) {
    Body tags;
    TagsWriting writing{.body = tags, .encoding = encoding, .subclasses = subclasses};
    WriteRecordFields(format, writing, record, true);
    return tags;
}

// The head every record has: its type, handle, owner (where the file has owners) and subclass
// markers, and its name.
void WriteRecordHead(TagsWriting& writing, const char* table, const char* subclass,
                     const std::string& owner, const std::u16string& name,
                     const std::string& handle);

// Tags as one string, for telling whether two records would be written alike.
std::string TagsText(const Body& tags);

// What a record holds that a file would hold: two records with the same are the same.
template <typename Record>
std::string RecordContents(const RecordFormat<Record>& format, const Record& record) {
    static const TextEncoding utf8(true, "ANSI_1252");
    Body tags;
    TagsWriting writing{.body = tags, .encoding = utf8, .subclasses = true};
    WriteRecordFields(format, writing, record);
    return TagsText(tags);
}

}  // namespace navisaz::dxf
