// Writing the tables: records the host changed, patched in place, and new records, in new tables
// where the file has none.

#include "dxf/writer.h"

#include <algorithm>

#include "contract/names.h"
#include "dxf/group_codes.h"

namespace navisaz::dxf {

std::string Writer::HandleAt(std::size_t begin) const {
    const TagFile& tags = source_->file;
    for (std::size_t i = begin + 1; i < tags.size() && tags.code(i) != group::Marker; ++i) {
        if (tags.code(i) == group::Handle || tags.code(i) == group::TableHandle)
            return std::string(TrimBlanks(tags[i].value));
    }
    return "";
}

std::string Writer::TableHandle(const std::string& table) const {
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

void Writer::ChangedTableEntries(Edits& edits) {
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

std::string Writer::PatchedEntry(std::size_t begin, std::size_t end, const Body& values) {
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

void Writer::TableAdditions(Edits& edits) {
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
            edits.replacements[count->second] = {count->second + 1,
                                                 Retagged(count->second, std::to_string(total))};
        }
    });
    if (std::string tables = newTables.Take(); !tables.empty()) {
        if (source_->tablesEnd != SIZE_MAX) {
            edits.inserts[source_->tablesEnd] += tables;
        } else {
            const std::size_t at = source_->tablesPlace == SIZE_MAX
                                       ? source_->entitySections.front().first - 2
                                       : source_->tablesPlace;
            edits.inserts[at] += NewSection("TABLES", tables);
        }
    }
}

}  // namespace navisaz::dxf
