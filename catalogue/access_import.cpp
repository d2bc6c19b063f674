/*
 * Copies one Access table into a new SQLite table. The reader supplies the columns and rows,
 * SqlType picks each column's declared type, Stored converts each value to match, and one prepared
 * INSERT adds each row inside a single transaction. Any failure is kept as a message and the
 * transaction is rolled back. The named Qt connection is then removed, and only after that is the
 * message thrown as AccessImportError.
 */
#include "catalogue/access_import.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <atomic>
#include <memory>

#include "catalogue/access_reader.h"

namespace navisaz {

namespace fs = std::filesystem;

namespace {

// Boolean columns are declared INTEGER because Stored writes their values as 1 or 0.
const char* SqlType(AccessColumnKind kind) {
    switch (kind) {
        case AccessColumnKind::Integer:
        case AccessColumnKind::Boolean:
            return "INTEGER";
        case AccessColumnKind::Real:
            return "REAL";
        case AccessColumnKind::Text:
            break;
    }
    return "TEXT";
}

// A value read as it is stored in a column of that kind.
QVariant Stored(const QVariant& value, AccessColumnKind kind) {
    // A null value stays null whatever the kind, so it becomes SQL NULL rather than 0 or an empty
    // text.
    if (value.isNull())
        return {};
    switch (kind) {
        case AccessColumnKind::Integer:
            return value.toLongLong();
        case AccessColumnKind::Real:
            return value.toDouble();
        case AccessColumnKind::Boolean:
            return value.toBool() ? 1 : 0;
        case AccessColumnKind::Text:
            break;
    }
    return value.toString();
}

// Wraps an identifier in double quotes and doubles any quote inside it, so a"b becomes "a""b".
QString Quoted(const char* name) {
    return "\"" + QString::fromUtf8(name).replace("\"", "\"\"") + "\"";
}

// Numbers the Qt connections. Qt keeps connection names process-wide, so imports running at the
// same time never share one.
std::atomic<int> importConnections{0};

}  // namespace

void ImportAccessTable(const fs::path& accessFile, const std::string& tableName,
                       const fs::path& sqliteFile,
                       const std::function<void(std::size_t, std::size_t)>& progress) {
    const std::unique_ptr<AccessTableReader> table = OpenAccessTable(accessFile, tableName);
    const std::vector<AccessColumn>& columns = table->Columns();

    const QString connection = QString("navisaz-access-import-%1").arg(++importConnections);
    std::string failure;
    {
        // The handle lives in this inner block so that no copy of it is left when removeDatabase
        // runs below, which Qt expects.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", connection);
        db.setDatabaseName(QString::fromStdString(sqliteFile.string()));
        const auto fail = [&](const QString& why) {
            failure = "cannot import \"" + tableName + "\": " + why.toStdString();
        };
        if (!db.open()) {
            fail(db.lastError().text());
        } else {
            db.transaction();
            QStringList definitions, marks;
            for (const AccessColumn& column : columns) {
                definitions << Quoted(column.name.c_str()) + " " + SqlType(column.kind);
                marks << "?";
            }
            QSqlQuery query(db);
            if (!query.exec("CREATE TABLE " + Quoted(tableName.c_str()) + " (" +
                            definitions.join(", ") + ")")) {
                fail(query.lastError().text());
            } else {
                query.prepare("INSERT INTO " + Quoted(tableName.c_str()) + " VALUES (" +
                              marks.join(", ") + ")");
                const std::size_t total = table->RowCount();
                std::size_t done = 0;
                std::vector<QVariant> values;
                // Stops at the first failed insert; the remaining rows are not read.
                while (failure.empty() && table->NextRow(values)) {
                    for (std::size_t c = 0; c < columns.size(); ++c)
                        query.addBindValue(Stored(values[c], columns[c].kind));
                    if (!query.exec())
                        fail(query.lastError().text());
                    // The reader's total is 0 when the file does not say, so max keeps the total
                    // at least equal to done: after 5 rows of an unknown total the callback gets 5
                    // and 5.
                    if (progress)
                        progress(++done, std::max(total, done));
                }
            }
            if (failure.empty() && !db.commit())
                fail(db.lastError().text());
            // Rolls back after a failed insert or a failed commit alike.
            if (!failure.empty())
                db.rollback();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    if (!failure.empty())
        throw AccessImportError(failure);
}

}  // namespace navisaz
