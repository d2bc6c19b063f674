// Access files read by the system's Access driver, through Qt's ODBC driver: the Microsoft Access
// Driver that comes with Office or the Access Database Engine, of the program's own width (64
// bits).

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <atomic>
#include <optional>

#include "catalogue/access_import.h"
#include "catalogue/access_reader.h"

namespace navisaz {

namespace fs = std::filesystem;

namespace {

// The driver name as it is placed in the ODBC connection string below.
constexpr const char* AccessDriver = "Microsoft Access Driver (*.mdb, *.accdb)";

// Makes each connection name unique, since Qt keeps connection names process-wide.
std::atomic<int> readerConnections{0};

// Maps the type Qt's ODBC driver reports for a field: bool to Boolean, every integer width to
// Integer, float and double to Real, and anything else to Text.
AccessColumnKind KindOf(QMetaType type) {
    switch (type.id()) {
        case QMetaType::Bool:
            return AccessColumnKind::Boolean;
        case QMetaType::Char:
        case QMetaType::UChar:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            return AccessColumnKind::Integer;
        case QMetaType::Float:
        case QMetaType::Double:
            return AccessColumnKind::Real;
        default:
            return AccessColumnKind::Text;
    }
}

// One read-only connection to the file, closed with the object.
class AccessConnection {
  public:
    // Checks the file and the QODBC plugin first, so each problem gets its own message. It then
    // opens the file read-only, both through the connect option and through the ReadOnly=1 key of
    // the connection string.
    explicit AccessConnection(const fs::path& file)
        : name_(QString("navisaz-access-read-%1").arg(++readerConnections)) {
        std::error_code error;
        if (!fs::is_regular_file(file, error))
            throw AccessImportError("the Access file " + file.string() + " was not found");
        if (!QSqlDatabase::isDriverAvailable("QODBC"))
            throw AccessImportError(
                "cannot read Access files: Qt's ODBC driver (qsqlodbc.dll) "
                "is missing beside the program");
        QSqlDatabase db = QSqlDatabase::addDatabase("QODBC", name_);
        db.setConnectOptions("SQL_ATTR_ACCESS_MODE=SQL_MODE_READ_ONLY");
        db.setDatabaseName(QString("DRIVER={%1};DBQ=%2;ReadOnly=1;")
                               .arg(AccessDriver, QString::fromStdU16String(file.u16string())));
        if (!db.open()) {
            const std::string why = db.lastError().text().toStdString();
            // A constructor that throws gets no destructor call, so the registered connection is
            // removed here before the throw.
            Close();
            throw AccessImportError("cannot read " + file.string() + " as an Access file (" + why +
                                    ")");
        }
    }
    ~AccessConnection() { Close(); }
    AccessConnection(const AccessConnection&) = delete;
    AccessConnection& operator=(const AccessConnection&) = delete;

    // Passes false so the registered handle is returned as it is, without opening it again.
    QSqlDatabase Database() const { return QSqlDatabase::database(name_, false); }

  private:
    // Closes the connection, then unregisters the name; removeDatabase should run only once no
    // query on it remains.
    void Close() {
        QSqlDatabase::database(name_, false).close();
        QSqlDatabase::removeDatabase(name_);
    }
    QString name_;
};

// Runs one forward-only SELECT * over the table and hands out its rows; the column names and kinds
// come from the query's record.
class OdbcTableReader : public AccessTableReader {
  public:
    OdbcTableReader(const fs::path& accessFile, const std::string& tableName)
        : connection_(accessFile) {
        const QSqlDatabase db = connection_.Database();
        const QString name = QString::fromStdString(tableName);
        // The name must appear exactly as Qt lists it among the file's tables.
        if (!db.tables(QSql::Tables).contains(name))
            throw AccessImportError("the Access file " + accessFile.string() + " has no table \"" +
                                    tableName + "\"");
        const QString quoted = db.driver()->escapeIdentifier(name, QSqlDriver::TableName);
        QSqlQuery count(db);
        // A failed count leaves rows_ at 0, the reader's value for an unknown total.
        if (count.exec("SELECT COUNT(*) FROM " + quoted) && count.next())
            rows_ = count.value(0).toULongLong();
        // Built after the table check, from the handle connection_ opened. setForwardOnly comes
        // before exec, so rows are read once, in order, without Qt caching them.
        query_.emplace(db);
        query_->setForwardOnly(true);
        if (!query_->exec("SELECT * FROM " + quoted))
            throw AccessImportError("cannot read the table \"" + tableName + "\" of " +
                                    accessFile.string() + " (" +
                                    query_->lastError().text().toStdString() + ")");
        const QSqlRecord record = query_->record();
        for (int c = 0; c < record.count(); ++c)
            columns_.push_back(
                {record.fieldName(c).toStdString(), KindOf(record.field(c).metaType())});
    }
    // Drops the query before the connection member closes and removes its database.
    ~OdbcTableReader() override { query_.reset(); }

    const std::vector<AccessColumn>& Columns() const override { return columns_; }
    std::size_t RowCount() const override { return rows_; }

    // Copies one value per column from the current row; a NULL in the table comes back as a null
    // QVariant.
    bool NextRow(std::vector<QVariant>& values) override {
        if (!query_->next())
            return false;
        values.clear();
        for (std::size_t c = 0; c < columns_.size(); ++c)
            values.push_back(query_->value(static_cast<int>(c)));
        return true;
    }

  private:
    AccessConnection connection_;
    std::optional<QSqlQuery> query_;
    std::vector<AccessColumn> columns_;
    std::size_t rows_ = 0;
};

}  // namespace

std::vector<std::string> AccessTables(const fs::path& accessFile) {
    const AccessConnection connection(accessFile);
    std::vector<std::string> tables;
    // QSql::Tables lists the user tables and leaves out system tables and views.
    for (const QString& table : connection.Database().tables(QSql::Tables))
        tables.push_back(table.toStdString());
    return tables;
}

std::unique_ptr<AccessTableReader> OpenAccessTable(const fs::path& accessFile,
                                                   const std::string& table) {
    return std::make_unique<OdbcTableReader>(accessFile, table);
}

}  // namespace navisaz
