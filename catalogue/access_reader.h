#pragma once

// Reading an Access file, table by table, row by row: mdbtools' library on Linux, the system's
// Access driver through ODBC on Windows. Each also lists the file's tables (AccessTables);
// access_import.cpp writes what they read into SQLite.

#include <QVariant>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace navisaz {

// What a column's values become in SQLite.
enum class AccessColumnKind { Integer, Real, Boolean, Text };

struct AccessColumn {
    std::string name;
    AccessColumnKind kind = AccessColumnKind::Text;
};

class AccessTableReader {
  public:
    virtual ~AccessTableReader() = default;
    virtual const std::vector<AccessColumn>& Columns() const = 0;
    // The rows in all, as the file says; 0 where the file does not say.
    virtual std::size_t RowCount() const = 0;
    // The next row's values, one per column (a null QVariant for a missing value); false after the
    // last row.
    virtual bool NextRow(std::vector<QVariant>& values) = 0;
};

// A reader of one table. Raises AccessImportError.
std::unique_ptr<AccessTableReader> OpenAccessTable(const std::filesystem::path& accessFile,
                                                   const std::string& table);

}  // namespace navisaz
