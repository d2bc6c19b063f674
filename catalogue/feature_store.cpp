/*
 * Opens the catalogue's SQLite database through a Qt SQL connection of its own, checks that the
 * table "standard" has every column StandardColumns lists, and reads, adds, updates and filters
 * its rows. Each FeatureStore holds one named connection from its constructor to its destructor,
 * and every query looks that connection up by name. Transaction begins a transaction on the same
 * connection and rolls it back unless Commit succeeds. Create builds the table on a short-lived
 * connection of its own, so no store is needed first. FilteredIds turns a FeatureFilter into a
 * WHERE clause and returns only IDs, which the window uses to pick rows from its own model.
 */
#include "catalogue/feature_store.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>
#include <atomic>

namespace navisaz {

namespace fs = std::filesystem;

namespace {

// Gives each store and each Create a distinct connection name. Qt keys connections by name, and
// adding one under a name already in use replaces the old one. The counter is atomic, so names
// stay distinct across threads.
std::atomic<int> connections{0};

// The counter is incremented before use, so the first call gives "navisaz-catalogue-1".
QString NewConnectionName() {
    return QString("navisaz-catalogue-%1").arg(++connections);
}

// A NULL column arrives as an empty string.
std::u16string Text(const QSqlQuery& query, const char* column) {
    return query.value(column).toString().toStdU16String();
}

// Columns are read by name, so their order in the table does not matter. Any nonzero IsExist reads
// as true.
FeatureRecord ReadFeature(const QSqlQuery& query) {
    FeatureRecord f;
    f.id = query.value("ID").toLongLong();
    f.farsiName = Text(query, "Farsi_Name");
    f.type = Text(query, "a");
    f.definition = Text(query, "Definition");
    f.recognition = Text(query, "Recognition");
    f.layer = Text(query, "Layer_DWG");
    f.color = Text(query, "Color_DWG");
    f.linetype = Text(query, "Style_DWG");
    f.weight = Text(query, "Weight_DWG");
    f.blockName = Text(query, "Block_Name");
    f.hatchName = Text(query, "Hatch_Name");
    f.hatchRotate = Text(query, "Hatch_Rotate");
    f.objectType = Text(query, "Object_Type");
    f.isExist = query.value("IsExist").toBool();
    return f;
}

}  // namespace

// The constructor requires each of these names in the table, Create makes them in this order, and
// Insert accepts no other name. The vector is built once, on the first call.
const std::vector<StandardColumn>& StandardColumns() {
    static const std::vector<StandardColumn> columns = {
        {"ID", "INTEGER PRIMARY KEY AUTOINCREMENT"},
        {"Farsi_Name", "TEXT"},
        {"English_Name", "TEXT"},
        {"Category", "TEXT"},
        {"Class", "TEXT"},
        {"Subclass", "TEXT"},
        {"a", "TEXT"},
        {"b", "TEXT"},
        {"Layer_DGN", "TEXT"},
        {"Color_DGN", "TEXT"},
        {"Style_DGN", "TEXT"},
        {"Weight_DGN", "TEXT"},
        {"Element_Type", "TEXT"},
        {"Photogrametry", "TEXT"},
        {"Definition", "TEXT"},
        {"Recognition", "TEXT"},
        {"Layer_DWG", "TEXT"},
        {"Color_DWG", "TEXT"},
        {"Style_DWG", "TEXT"},
        {"Weight_DWG", "TEXT"},
        {"Feature_Type", "TEXT"},
        {"Block_Name", "TEXT"},
        {"Block_Sc", "TEXT"},
        {"Hatch_Name", "TEXT"},
        {"Hatch_Rotate", "TEXT"},
        {"Hatch_Scale", "TEXT"},
        {"Row_Offset", "TEXT"},
        {"Column_Offset", "TEXT"},
        {"Number", "TEXT"},
        {"cod", "TEXT"},
        {"j", "TEXT"},
        {"Data_Collection", "TEXT"},
        {"Description", "TEXT"},
        {"Scale", "TEXT"},
        {"Object_Type", "TEXT"},
        {"IsExist", "INTEGER NOT NULL DEFAULT 0"},
    };
    return columns;
}

FeatureStore::FeatureStore(const fs::path& file) : file_(file), connection_(NewConnectionName()) {
    std::error_code error;
    // The check comes first because SQLite creates an empty database at a missing path, and that
    // would fail later as a missing table. The error_code overload does not throw, so a path that
    // cannot be inspected counts as not found.
    if (!fs::is_regular_file(file, error)) {
        throw CatalogueError("the catalogue database " + file.string() + " was not found");
    }
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", connection_);
    db.setDatabaseName(QString::fromStdString(file.string()));
    if (!db.open()) {
        const std::string why = db.lastError().text().toStdString();
        // The handle is dropped before removeDatabase, which otherwise warns that the connection
        // is still in use.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection_);
        throw CatalogueError("cannot open the catalogue database " + file.string() + ": " + why);
    }
    // The record of a missing table is empty, so every column counts as missing. The message below
    // uses isEmpty to tell a missing table from missing columns.
    const QSqlRecord record = db.record("standard");
    std::string missing;
    for (const StandardColumn& column : StandardColumns()) {
        // With "a" and "IsExist" absent, missing becomes "a, IsExist".
        if (record.indexOf(column.name) < 0)
            missing += std::string(missing.empty() ? "" : ", ") + column.name;
    }
    if (!missing.empty()) {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection_);
        throw CatalogueError(record.isEmpty()
                                 ? "the catalogue database " + file.string() +
                                       " has no table \"standard\""
                                 : "the table \"standard\" lacks the columns " + missing);
    }
}

FeatureStore::~FeatureStore() {
    {
        // The inner block destroys this handle before removeDatabase runs. Passing false fetches
        // the connection without opening it again.
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
}

void FeatureStore::Create(const fs::path& file) {
    // CREATE TABLE IF NOT EXISTS leaves an existing table "standard" as it is, whatever columns it
    // has.
    const QString name = NewConnectionName();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(QString::fromStdString(file.string()));
        if (!db.open()) {
            throw CatalogueError("cannot create " + file.string() + ": " +
                                 db.lastError().text().toStdString());
        }
        QString statement = "CREATE TABLE IF NOT EXISTS standard (";
        bool first = true;
        for (const StandardColumn& column : StandardColumns()) {
            // The statement reads "CREATE TABLE IF NOT EXISTS standard (ID INTEGER PRIMARY KEY
            // AUTOINCREMENT, Farsi_Name TEXT, …)".
            statement += QString(first ? "" : ", ") + column.name + " " + column.sqlType;
            first = false;
        }
        statement += ")";
        QSqlQuery query(db);
        if (!query.exec(statement)) {
            throw CatalogueError("cannot create the table: " +
                                 query.lastError().text().toStdString());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

std::int64_t FeatureStore::Insert(const QVariantHash& values) {
    QStringList columns;
    QStringList marks;
    QVariantList bound;
    // Columns follow the StandardColumns order, not the hash's order. For example, keys a and
    // Farsi_Name give "INSERT INTO standard (Farsi_Name, a) VALUES (?, ?)".
    for (const StandardColumn& column : StandardColumns()) {
        if (!values.contains(column.name))
            continue;
        columns << column.name;
        marks << "?";
        bound << values.value(column.name);
    }
    // A key that names no column is skipped by the loop, so the counts differ, and the insert is
    // refused before any SQL runs.
    if (columns.size() != values.size()) {
        throw CatalogueError("the table \"standard\" has no column of that name");
    }
    QSqlQuery query(QSqlDatabase::database(connection_));
    // An empty hash needs DEFAULT VALUES, since an empty column list is not valid SQL; it adds a
    // row of defaults.
    query.prepare(columns.isEmpty() ? QString("INSERT INTO standard DEFAULT VALUES")
                                    : "INSERT INTO standard (" + columns.join(", ") + ") VALUES (" +
                                          marks.join(", ") + ")");
    // Values are bound by position, in the same order as the marks.
    for (const QVariant& value : bound)
        query.addBindValue(value);
    if (!query.exec()) {
        throw CatalogueError("cannot add a feature: " + query.lastError().text().toStdString());
    }
    // The new row's ID, which AUTOINCREMENT assigns.
    return query.lastInsertId().toLongLong();
}

std::vector<FeatureRecord> FeatureStore::Features() const {
    QSqlQuery query(QSqlDatabase::database(connection_));
    // Forward-only lets the driver drop rows once they have been read.
    query.setForwardOnly(true);
    if (!query.exec("SELECT * FROM standard ORDER BY ID")) {
        throw CatalogueError("cannot read the catalogue: " +
                             query.lastError().text().toStdString());
    }
    std::vector<FeatureRecord> features;
    while (query.next()) {
        features.push_back(ReadFeature(query));
    }
    return features;
}

void FeatureStore::SetIsExist(std::int64_t id, bool exists) {
    QSqlQuery query(QSqlDatabase::database(connection_));
    query.prepare("UPDATE standard SET IsExist = ? WHERE ID = ?");
    query.addBindValue(exists ? 1 : 0);
    query.addBindValue(static_cast<qlonglong>(id));
    // An ID with no row updates nothing, and that is not an error.
    if (!query.exec()) {
        throw CatalogueError("cannot record IsExist: " + query.lastError().text().toStdString());
    }
}

std::optional<FeatureRecord> FeatureStore::Feature(std::int64_t id) const {
    QSqlQuery query(QSqlDatabase::database(connection_));
    query.prepare("SELECT * FROM standard WHERE ID = ?");
    query.addBindValue(static_cast<qlonglong>(id));
    if (!query.exec()) {
        throw CatalogueError("cannot read the catalogue: " +
                             query.lastError().text().toStdString());
    }
    // No row with that ID gives nullopt rather than an error.
    if (!query.next())
        return std::nullopt;
    return ReadFeature(query);
}

// Library mode ignores type, kind and search. Other conditions are joined with AND, so a default
// filter lists every ID. Only the type number and the search text are bound; every other part is
// fixed text.
std::vector<std::int64_t> FeatureStore::FilteredIds(const FeatureFilter& filter) const {
    // Blanks and tabs around a value do not count, and a missing value is an empty one.
    const auto field = [](const char* column) {
        // A value such as " -\t" reads as "-", and a NULL reads as "", which is not "-".
        return QString("TRIM(COALESCE(%1, ''), ' ' || char(9))").arg(column);
    };
    QStringList conditions;
    QVariantList values;
    if (filter.library) {
        conditions << field("Block_Name") + " <> '-'";
    } else {
        if (filter.type > 0) {
            conditions << field("a") + " = ?";
            // Bound as text because the column holds text: type 5 matches a trimmed "5".
            values << QString::number(filter.type);
        }
        switch (filter.kind) {
            case FeatureKind::Point:
                // A point feature needs both: IsExist set by the block library load, and a block
                // name.
                conditions << "IsExist <> 0" << field("Block_Name") + " <> '-'";
                break;
            case FeatureKind::Line:
                // A line feature has a line type that is neither empty nor "-", and a block name
                // that is empty or "-".
                conditions << field("Style_DWG") + " NOT IN ('', '-')"
                           << field("Block_Name") + " IN ('', '-')";
                break;
            case FeatureKind::Surface:
                conditions << field("Hatch_Name") + " <> '-'";
                break;
            case FeatureKind::All:
                break;
        }
        // A search of only whitespace adds no condition.
        const QString search = QString::fromStdU16String(filter.search).trimmed();
        if (!search.isEmpty()) {
            // instr matches literally: a quote, % or _ is just a character. The name is compared
            // in the search form of its letters, spelt out in the statement from the program's
            // own table; the user's text only ever travels as a bound value.
            QString name = "lower(COALESCE(Farsi_Name, ''))";
            for (const SearchLetter& letter : SearchLetters()) {
                // Each letter wraps the expression built so far in one more replace, so the last
                // letter of the table is the outermost call.
                name = QString("replace(%1, char(%2), char(%3))")
                           .arg(name)
                           .arg(int(letter.typed))
                           .arg(int(letter.compared));
            }
            conditions << "instr(" + name + ", lower(?)) > 0";
            // The bound text goes through SearchForm as well, so both sides compare letters in the
            // same form.
            values << QString::fromStdU16String(SearchForm(search.toStdU16String()));
        }
    }
    QString statement = "SELECT ID FROM standard";
    // With no conditions the statement is "SELECT ID FROM standard ORDER BY ID".
    if (!conditions.isEmpty())
        statement += " WHERE " + conditions.join(" AND ");
    statement += " ORDER BY ID";
    QSqlQuery query(QSqlDatabase::database(connection_));
    query.setForwardOnly(true);
    query.prepare(statement);
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        throw CatalogueError("cannot filter the catalogue: " +
                             query.lastError().text().toStdString());
    }
    std::vector<std::int64_t> ids;
    while (query.next())
        ids.push_back(query.value(0).toLongLong());
    return ids;
}

FeatureStore::Transaction::Transaction(FeatureStore& store) : connection_(store.connectionName()) {
    // open_ records whether BEGIN succeeded. When it did not, Commit and the destructor do
    // nothing, and each write stands on its own.
    open_ = QSqlDatabase::database(connection_).transaction();
}

FeatureStore::Transaction::~Transaction() {
    // A guard left without Commit, for example by a throw from SetIsExist, undoes every write
    // since it began.
    if (open_)
        QSqlDatabase::database(connection_).rollback();
}

void FeatureStore::Transaction::Commit() {
    // A failed commit throws with open_ still set, so the destructor rolls back. After a success,
    // a second Commit does nothing.
    if (open_ && !QSqlDatabase::database(connection_).commit()) {
        throw CatalogueError("cannot save the catalogue: " +
                             QSqlDatabase::database(connection_).lastError().text().toStdString());
    }
    open_ = false;
}

fs::path CatalogueAccessFile() {
    // A relative path; no base folder is joined here.
    return fs::path("CADSupport") / "standard_ZAMINI.mdb";
}

fs::path WorkingStoreFor(const fs::path& accessFile) {
    // CADSupport/standard_ZAMINI.mdb gives CADSupport/standard_ZAMINI.sqlite.
    fs::path store = accessFile;
    store.replace_extension(".sqlite");
    return store;
}

}  // namespace navisaz
