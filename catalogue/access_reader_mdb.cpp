// Access files read by mdbtools' library.

#include <QString>

#include "catalogue/access_import.h"
#include "catalogue/access_reader.h"

extern "C" {
#include <mdbtools.h>
}

namespace navisaz {

namespace fs = std::filesystem;

namespace {

// Deleters that let unique_ptr close the mdbtools handle and free the table definition on every
// exit, including a throw from the reader's constructor.
struct MdbClose {
    void operator()(MdbHandle* mdb) const { mdb_close(mdb); }
};
struct TableFree {
    void operator()(MdbTableDef* table) const { mdb_free_tabledef(table); }
};
using AccessFile = std::unique_ptr<MdbHandle, MdbClose>;
using AccessTable = std::unique_ptr<MdbTableDef, TableFree>;

// Opens the file and loads its table catalog, which both the table lookup and AccessTables need.
// The error_code form of is_regular_file makes an unreadable path give the not-found message
// instead of a filesystem exception.
AccessFile OpenAccess(const fs::path& file) {
    std::error_code error;
    if (!fs::is_regular_file(file, error))
        throw AccessImportError("the Access file " + file.string() + " was not found");
    AccessFile mdb(mdb_open(file.c_str(), MDB_NOFLAGS));
    if (!mdb)
        throw AccessImportError("cannot read " + file.string() + " as an Access file");
    if (!mdb_read_catalog(mdb.get(), MDB_TABLE)) {
        throw AccessImportError("cannot read the table list of " + file.string());
    }
    return mdb;
}

// Maps mdbtools column types: Yes/No to Boolean, the whole-number types to Integer, money, float,
// double and numeric to Real, and every other type to Text.
AccessColumnKind KindOf(int accessType) {
    switch (accessType) {
        case MDB_BOOL:
            return AccessColumnKind::Boolean;
        case MDB_BYTE:
        case MDB_INT:
        case MDB_LONGINT:
            return AccessColumnKind::Integer;
        case MDB_MONEY:
        case MDB_FLOAT:
        case MDB_DOUBLE:
        case MDB_NUMERIC:
            return AccessColumnKind::Real;
        default:
            return AccessColumnKind::Text;
    }
}

class MdbTableReader : public AccessTableReader {
  public:
    MdbTableReader(const fs::path& accessFile, const std::string& tableName)
        : mdb_(OpenAccess(accessFile)) {
        // A writable copy of the name, since mdb_read_table_by_name takes a non-const char
        // pointer.
        std::string name = tableName;
        table_.reset(mdb_read_table_by_name(mdb_.get(), name.data(), MDB_TABLE));
        if (!table_)
            throw AccessImportError("the Access file " + accessFile.string() + " has no table \"" +
                                    tableName + "\"");
        mdb_read_columns(table_.get());
        mdb_rewind_table(table_.get());
        // Sized before binding and never resized afterwards. mdb_bind_column keeps pointers into
        // each Bound's buffer and length, and a reallocation would leave them dangling.
        bound_.resize(table_->num_cols);
        for (unsigned c = 0; c < table_->num_cols; ++c) {
            const auto* column =
                static_cast<const MdbColumn*>(g_ptr_array_index(table_->columns, c));
            columns_.push_back({column->name, KindOf(column->col_type)});
            bound_[c].type = column->col_type;
            // The buffer is one byte longer than the library's bind size and is zero-filled.
            bound_[c].value.assign(mdb_->bind_size + 1, '\0');
            // mdbtools numbers columns from 1, hence c + 1.
            mdb_bind_column(table_.get(), static_cast<int>(c + 1), bound_[c].value.data(),
                            &bound_[c].length);
        }
    }

    const std::vector<AccessColumn>& Columns() const override { return columns_; }
    std::size_t RowCount() const override { return table_->num_rows; }

    // mdb_fetch_row writes the next row into the bound buffers; each value is read back using the
    // length the library set for it.
    bool NextRow(std::vector<QVariant>& values) override {
        if (!mdb_fetch_row(table_.get()))
            return false;
        values.clear();
        for (std::size_t c = 0; c < bound_.size(); ++c) {
            const Bound& column = bound_[c];
            const QString text = QString::fromUtf8(column.value.data(), column.length);
            // An empty value becomes null unless the column is Text or Memo, where it stays an
            // empty string.
            if (column.length == 0 && column.type != MDB_TEXT && column.type != MDB_MEMO) {
                values.emplace_back();
            } else if (columns_[c].kind == AccessColumnKind::Boolean) {
                // Yes/No as 1/0, whatever words the library writes for them.
                const QString yes = text.trimmed().toLower();
                // For example " Yes" and "-1" both read as true, and "0" reads as false.
                values.emplace_back(yes == "1" || yes == "-1" || yes == "true" || yes == "yes");
            } else {
                // Everything else is passed on as text; Stored in access_import.cpp converts it to
                // the column's kind.
                values.emplace_back(text);
            }
        }
        return true;
    }

  private:
    // One bound column: its mdbtools type, the buffer the library writes into, and the length of
    // the last value fetched.
    struct Bound {
        int type;
        std::vector<char> value;
        int length = 0;
    };
    AccessFile mdb_;
    AccessTable table_;
    std::vector<AccessColumn> columns_;
    std::vector<Bound> bound_;
};

}  // namespace

std::vector<std::string> AccessTables(const fs::path& accessFile) {
    const AccessFile mdb = OpenAccess(accessFile);
    std::vector<std::string> tables;
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        // Catalog entries that mdb_is_user_table rejects are left out.
        if (mdb_is_user_table(entry))
            tables.emplace_back(entry->object_name);
    }
    return tables;
}

std::unique_ptr<AccessTableReader> OpenAccessTable(const fs::path& accessFile,
                                                   const std::string& table) {
    return std::make_unique<MdbTableReader>(accessFile, table);
}

}  // namespace navisaz
