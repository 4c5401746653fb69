#include "platform/Database.h"

#include "platform/LikePattern.h"
#include "platform/SqlDateFunctions.h"
#include "platform/VariantKind.h"

#include <QDateTime>
#include <QFile>

#include <sqlite3.h>

namespace zarno::db {

namespace {

// The engine tears its own state down at exit, from a handler it registers
// when it is first initialized. Initialized before main, its handler runs
// after the destructors of every static that may still hold a connection.
[[maybe_unused]] const int kEngineInitialized = sqlite3_initialize();

DbError errorOf(sqlite3* db)
{
    return DbError(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)));
}

// A QVariant as one of the engine's storage classes.
struct SqlValue {
    enum Kind { Null, Integer, Real, Text, Blob } kind = Null;
    qint64 integer = 0;
    double real = 0;
    QByteArray bytes;
};

SqlValue toSql(const QVariant& value)
{
    SqlValue out;
    if (value.isNull())
        return out;
    if (isWholeNumber(value)) {
        out.kind = SqlValue::Integer;
        out.integer = value.toLongLong();
        return out;
    }
    if (isRealNumber(value)) {
        out.kind = SqlValue::Real;
        out.real = value.toDouble();
        return out;
    }
    switch (value.typeId()) {
    case QMetaType::QByteArray:
        out.kind = SqlValue::Blob;
        out.bytes = value.toByteArray();
        break;
    // Dates and times are stored as the local ISO text the schema uses, without
    // the "T" and milliseconds QVariant would give them.
    case QMetaType::QDateTime:
        out.kind = SqlValue::Text;
        out.bytes = value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
        break;
    case QMetaType::QTime:
        out.kind = SqlValue::Text;
        out.bytes = value.toTime().toString(QStringLiteral("HH:mm:ss")).toUtf8();
        break;
    default:
        out.kind = SqlValue::Text;
        out.bytes = value.toString().toUtf8();
        break;
    }
    return out;
}

// The engine takes a null data pointer for NULL, so empty texts and blobs must
// never hand it one.
const char* dataOf(const QByteArray& bytes)
{
    return bytes.isNull() ? "" : bytes.constData();
}

QVariant fromSqlValue(sqlite3_value* value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return qint64(sqlite3_value_int64(value));
    case SQLITE_FLOAT:
        return sqlite3_value_double(value);
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
        return QString::fromUtf8(text, sqlite3_value_bytes(value));
    }
    case SQLITE_BLOB: {
        const auto* blob = static_cast<const char*>(sqlite3_value_blob(value));
        return QByteArray(blob ? blob : "", sqlite3_value_bytes(value));
    }
    default:
        return {};
    }
}

void setResult(sqlite3_context* context, const QVariant& result)
{
    const SqlValue value = toSql(result);
    switch (value.kind) {
    case SqlValue::Null:
        sqlite3_result_null(context);
        break;
    case SqlValue::Integer:
        sqlite3_result_int64(context, value.integer);
        break;
    case SqlValue::Real:
        sqlite3_result_double(context, value.real);
        break;
    case SqlValue::Text:
        sqlite3_result_text(context, dataOf(value.bytes), int(value.bytes.size()),
                            SQLITE_TRANSIENT);
        break;
    case SqlValue::Blob:
        sqlite3_result_blob(context, dataOf(value.bytes), int(value.bytes.size()),
                            SQLITE_TRANSIENT);
        break;
    }
}

void callFunction(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    const auto* function = static_cast<const Database::Function*>(sqlite3_user_data(context));
    // Nothing may unwind through the engine's C frames.
    try {
        QVariantList args;
        args.reserve(argc);
        for (int i = 0; i < argc; ++i)
            args.append(fromSqlValue(argv[i]));
        setResult(context, (*function)(args));
    } catch (const DbError& error) {
        sqlite3_result_error(context, error.description().toUtf8().constData(), -1);
    } catch (const std::exception& error) {
        sqlite3_result_error(context, error.what(), -1);
    } catch (...) {
        sqlite3_result_error(context, "unknown error in an SQL function", -1);
    }
}

// Runs a statement whose text the wrapper itself writes; errors are ignored
// because the callers are cleaning up after a failure already reported.
void execQuietly(sqlite3* db, const QString& sql)
{
    sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
}

} // namespace

DbError::DbError(int number, const QString& description)
    : std::runtime_error(description.toStdString()), m_number(number), m_description(description)
{
}

// ---------------------------------------------------------------- Statement

Statement::Statement(Database& db, sqlite3_stmt* stmt) : m_db(&db), m_stmt(stmt) {}

Statement::Statement(Statement&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)), m_stmt(std::exchange(other.m_stmt, nullptr))
{
}

Statement& Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        sqlite3_finalize(m_stmt);
        m_db = std::exchange(other.m_db, nullptr);
        m_stmt = std::exchange(other.m_stmt, nullptr);
    }
    return *this;
}

Statement::~Statement()
{
    sqlite3_finalize(m_stmt);
}

Statement& Statement::bind(const QString& name, const QVariant& value)
{
    // Both ":name" and plain "name" are accepted; the SQL text always says ":name".
    const QChar first = name.isEmpty() ? QChar() : name.front();
    const bool hasPrefix = first == u':' || first == u'@' || first == u'$';
    const QByteArray key = (hasPrefix ? name : u':' + name).toUtf8();
    const int index = sqlite3_bind_parameter_index(m_stmt, key.constData());
    if (index == 0)
        throw DbError(
            SQLITE_RANGE,
            QStringLiteral("The statement has no parameter %1.").arg(QString::fromUtf8(key)));
    // A statement half stepped through cannot take new values.
    if (sqlite3_stmt_busy(m_stmt))
        sqlite3_reset(m_stmt);

    const SqlValue sql = toSql(value);
    int rc = SQLITE_OK;
    switch (sql.kind) {
    case SqlValue::Null:
        rc = sqlite3_bind_null(m_stmt, index);
        break;
    case SqlValue::Integer:
        rc = sqlite3_bind_int64(m_stmt, index, sql.integer);
        break;
    case SqlValue::Real:
        rc = sqlite3_bind_double(m_stmt, index, sql.real);
        break;
    case SqlValue::Text:
        rc = sqlite3_bind_text(m_stmt, index, dataOf(sql.bytes), int(sql.bytes.size()),
                               SQLITE_TRANSIENT);
        break;
    case SqlValue::Blob:
        rc = sqlite3_bind_blob(m_stmt, index, dataOf(sql.bytes), int(sql.bytes.size()),
                               SQLITE_TRANSIENT);
        break;
    }
    if (rc != SQLITE_OK)
        m_db->fail();
    return *this;
}

Statement& Statement::bindAll(const Params& params)
{
    for (const auto& [name, value] : params)
        bind(name, value);
    return *this;
}

bool Statement::next()
{
    if (!m_stmt)
        throw DbError(SQLITE_MISUSE, QStringLiteral("The statement was moved away."));
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    const DbError error = errorOf(m_db->handle());
    sqlite3_reset(m_stmt);
    throw error;
}

int Statement::execute()
{
    while (next()) {
    }
    const int changed = m_db->changes();
    // Reset so that the statement can run again and holds no read lock meanwhile.
    sqlite3_reset(m_stmt);
    return changed;
}

void Statement::reset()
{
    // The return value repeats the last step's error, which next() has thrown.
    sqlite3_reset(m_stmt);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QString Statement::columnName(int index) const
{
    if (index < 0 || index >= columnCount())
        throw DbError(SQLITE_RANGE, QStringLiteral("The statement has no column %1.").arg(index));
    return QString::fromUtf8(sqlite3_column_name(m_stmt, index));
}

int Statement::columnIndex(const QString& name) const
{
    const int count = columnCount();
    for (int i = 0; i < count; ++i) {
        if (columnName(i) == name)
            return i;
    }
    // Names in SQL are case-insensitive, so a view's column may be asked for
    // in another case than the view spells it.
    for (int i = 0; i < count; ++i) {
        if (columnName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    throw DbError(SQLITE_RANGE, QStringLiteral("The statement has no column %1.").arg(name));
}

namespace {
int checkedColumn(sqlite3_stmt* stmt, int index)
{
    if (sqlite3_data_count(stmt) == 0)
        throw DbError(SQLITE_MISUSE, QStringLiteral("The statement is not on a row."));
    if (index < 0 || index >= sqlite3_column_count(stmt))
        throw DbError(SQLITE_RANGE, QStringLiteral("The statement has no column %1.").arg(index));
    return index;
}
} // namespace

QVariant Statement::value(int index) const
{
    const int i = checkedColumn(m_stmt, index);
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_INTEGER:
        return qint64(sqlite3_column_int64(m_stmt, i));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_stmt, i);
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i));
        return QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, i));
    }
    case SQLITE_BLOB: {
        const auto* blob = static_cast<const char*>(sqlite3_column_blob(m_stmt, i));
        return QByteArray(blob ? blob : "", sqlite3_column_bytes(m_stmt, i));
    }
    default:
        return {};
    }
}

QVariant Statement::value(const QString& name) const
{
    return value(columnIndex(name));
}

bool Statement::isNull(const QString& name) const
{
    return sqlite3_column_type(m_stmt, checkedColumn(m_stmt, columnIndex(name))) == SQLITE_NULL;
}

qint64 Statement::int64(const QString& name) const
{
    return sqlite3_column_int64(m_stmt, checkedColumn(m_stmt, columnIndex(name)));
}

double Statement::real(const QString& name) const
{
    return sqlite3_column_double(m_stmt, checkedColumn(m_stmt, columnIndex(name)));
}

QString Statement::text(const QString& name) const
{
    const int i = checkedColumn(m_stmt, columnIndex(name));
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i));
    return QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, i));
}

QByteArray Statement::blob(const QString& name) const
{
    const int i = checkedColumn(m_stmt, columnIndex(name));
    const auto* blob = static_cast<const char*>(sqlite3_column_blob(m_stmt, i));
    return QByteArray(blob ? blob : "", sqlite3_column_bytes(m_stmt, i));
}

// ----------------------------------------------------------------- Database

Database::Database(sqlite3* db, QString path) : m_db(db), m_path(std::move(path)) {}

Database::~Database()
{
    sqlite3_close_v2(m_db);
}

namespace {

// The page size of every file the programs write: the engine decrypts and
// checks a whole page at a time, and at 16 KB a stored message costs a few
// pages instead of many.
constexpr int kPageSize = 16384;

} // namespace

// A connection keyed and with the settings of that form, not yet proved.
std::unique_ptr<Database> Database::openKeyed(const QString& path, const QString& key,
                                              const OpenOptions& options, CipherForm form)
{
    const int flags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (options.create ? SQLITE_OPEN_CREATE : 0);
    sqlite3* handle = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &handle, flags, nullptr);
    if (!handle)
        throw DbError(SQLITE_NOMEM, QStringLiteral("Out of memory opening the database."));
    // From here on the wrapper owns the handle and closes it on every way out.
    std::unique_ptr<Database> owner(new Database(handle, path));
    owner->m_form = form;
    if (rc != SQLITE_OK)
        owner->fail();

    QByteArray secret = key.toUtf8();
    const int keyed = sqlite3_key(handle, secret.constData(), int(secret.size()));
    secret.fill('\0');
    if (keyed != SQLITE_OK)
        owner->fail();
    sqlite3_busy_timeout(handle, options.busyTimeoutMs);
    if (form == CipherForm::Legacy)
        owner->exec(QStringLiteral("PRAGMA cipher_compatibility=3"));
    else
        owner->exec(QStringLiteral("PRAGMA cipher_page_size=%1").arg(kPageSize));
    return owner;
}

std::unique_ptr<Database> Database::open(const QString& path, const QString& key,
                                         const OpenOptions& options)
{
    // An empty key would make the engine read and write plain text.
    if (key.isEmpty())
        throw DbError(SQLITE_MISUSE, QStringLiteral("The database needs a key."));

    // Nothing is written before a read has proved the key: a wrong key, a
    // foreign file or a lock held elsewhere fails here with the file
    // untouched. A file that the current settings cannot read may be one
    // written with the older ones, which it keeps until it is converted; each
    // try costs one key derivation.
    std::unique_ptr<Database> db;
    for (const CipherForm form : {CipherForm::Current, CipherForm::Legacy}) {
        db = openKeyed(path, key, options, form);
        try {
            db->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
            break;
        } catch (const DbError& error) {
            if (form == CipherForm::Legacy || (error.number() & 0xff) != SQLITE_NOTADB)
                throw;
        }
    }

    db->exec(QStringLiteral("PRAGMA foreign_keys=ON"));
    db->scalar(QStringLiteral("PRAGMA journal_mode=WAL"));
    if (options.cacheKiB > 0)
        db->exec(QStringLiteral("PRAGMA cache_size=-%1").arg(options.cacheKiB));

    registerDateFunctions(*db);
    registerLikeFunction(*db);
    return db;
}

Statement Database::prepare(const QString& sql)
{
    const QByteArray text = sql.toUtf8();
    const char* end = text.constData() + text.size();
    const char* tail = nullptr;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &stmt, &tail) != SQLITE_OK)
        fail();
    Statement statement(*this, stmt);
    if (!stmt)
        throw DbError(SQLITE_MISUSE, QStringLiteral("The statement is empty."));

    // The engine would silently drop anything after the first statement.
    if (tail && tail < end) {
        sqlite3_stmt* extra = nullptr;
        const int rc = sqlite3_prepare_v2(m_db, tail, int(end - tail), &extra, nullptr);
        sqlite3_finalize(extra);
        if (rc != SQLITE_OK || extra)
            throw DbError(SQLITE_MISUSE,
                          QStringLiteral("Only one statement can be prepared at a time."));
    }
    return statement;
}

int Database::exec(const QString& sql, const Params& params)
{
    return prepare(sql).bindAll(params).execute();
}

void Database::execScript(const QString& script)
{
    char* message = nullptr;
    const int rc = sqlite3_exec(m_db, script.toUtf8().constData(), nullptr, nullptr, &message);
    if (rc == SQLITE_OK)
        return;
    const QString description =
        message ? QString::fromUtf8(message) : QString::fromUtf8(sqlite3_errstr(rc));
    sqlite3_free(message);
    const int number = sqlite3_extended_errcode(m_db);
    throw DbError(number != SQLITE_OK ? number : rc, description);
}

QVariant Database::scalar(const QString& sql, const Params& params)
{
    Statement statement = prepare(sql);
    statement.bindAll(params);
    return statement.next() ? statement.value(0) : QVariant();
}

qint64 Database::lastInsertId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

int Database::changes() const
{
    return sqlite3_changes(m_db);
}

int Database::userVersion()
{
    return scalar(QStringLiteral("PRAGMA user_version")).toInt();
}

void Database::setUserVersion(int version)
{
    // Pragmas take no bound parameters; the number is formatted, never a text.
    exec(QStringLiteral("PRAGMA user_version=%1").arg(version));
}

void Database::registerFunction(const QString& name, int argCount, Function function,
                                bool deterministic)
{
    m_functions.push_back(std::make_unique<Function>(std::move(function)));
    const int flags = SQLITE_UTF8 | (deterministic ? SQLITE_DETERMINISTIC : 0);
    const int rc = sqlite3_create_function_v2(m_db, name.toUtf8().constData(), argCount, flags,
                                              m_functions.back().get(), callFunction, nullptr,
                                              nullptr, nullptr);
    if (rc != SQLITE_OK) {
        m_functions.pop_back();
        fail();
    }
}

void Database::exportTo(const QString& path, const QString& key)
{
    if (key.isEmpty())
        throw DbError(SQLITE_MISUSE, QStringLiteral("An export needs a key."));

    // Creating the file here, exclusively, refuses an existing one without a
    // race, and lets the attach work on a connection opened without "create".
    QFile target(path);
    if (!target.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw DbError(SQLITE_CANTOPEN,
                      QStringLiteral("Cannot create %1: %2").arg(path, target.errorString()));
    target.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    target.close();

    const QString schema = QStringLiteral("zarno_export");
    try {
        exec(QStringLiteral("ATTACH DATABASE :path AS %1 KEY :key").arg(schema),
             {{QStringLiteral(":path"), path}, {QStringLiteral(":key"), key}});
        // Whatever the form of this file, the copy is written with the
        // current settings: the engine's defaults for a new file, and our
        // page size.
        exec(QStringLiteral("PRAGMA %1.cipher_page_size=%2").arg(schema).arg(kPageSize));
    } catch (...) {
        QFile::remove(path);
        throw;
    }
    try {
        scalar(QStringLiteral("SELECT sqlcipher_export(:schema)"),
               {{QStringLiteral(":schema"), schema}});
        // The export leaves the schema version behind; without it a copy put
        // in place would have every migration run on it again.
        exec(QStringLiteral("PRAGMA %1.user_version=%2").arg(schema).arg(userVersion()));
    } catch (...) {
        execQuietly(m_db, QStringLiteral("DETACH DATABASE %1").arg(schema));
        for (const char* suffix : {"", "-journal", "-wal", "-shm"})
            QFile::remove(path + QLatin1String(suffix));
        throw;
    }
    exec(QStringLiteral("DETACH DATABASE %1").arg(schema));
}

QString Database::integrityCheck()
{
    Statement statement = prepare(QStringLiteral("PRAGMA integrity_check"));
    QStringList findings;
    while (statement.next())
        findings.append(statement.value(0).toString());
    return findings.join(u'\n');
}

void Database::fail() const
{
    throw errorOf(m_db);
}

// -------------------------------------------------------------- Transaction

Transaction::Transaction(Database& db) : m_db(db)
{
    if (m_db.m_transactionDepth == 0) {
        // Taking the write lock up front: a deferred transaction that reads
        // first can fail to upgrade once another program has written.
        m_db.exec(QStringLiteral("BEGIN IMMEDIATE"));
    } else {
        m_name = QStringLiteral("zarno_savepoint_%1").arg(m_db.m_transactionDepth);
        m_db.exec(QStringLiteral("SAVEPOINT %1").arg(m_name));
    }
    ++m_db.m_transactionDepth;
}

Transaction::~Transaction()
{
    if (m_done)
        return;
    // The engine may already have rolled back after a failure; a second
    // rollback then fails harmlessly.
    if (m_name.isEmpty()) {
        execQuietly(m_db.handle(), QStringLiteral("ROLLBACK"));
    } else {
        execQuietly(m_db.handle(), QStringLiteral("ROLLBACK TO %1").arg(m_name));
        execQuietly(m_db.handle(), QStringLiteral("RELEASE %1").arg(m_name));
    }
    --m_db.m_transactionDepth;
}

void Transaction::commit()
{
    if (m_done)
        throw DbError(SQLITE_MISUSE, QStringLiteral("The transaction is already committed."));
    // A failed commit leaves the transaction open for the destructor to roll back.
    if (m_name.isEmpty())
        m_db.exec(QStringLiteral("COMMIT"));
    else
        m_db.exec(QStringLiteral("RELEASE %1").arg(m_name));
    m_done = true;
    --m_db.m_transactionDepth;
}

// ---------------------------------------------------------------- Migration

int runMigrations(Database& db, const std::vector<Migration>& steps)
{
    for (std::size_t i = 1; i < steps.size(); ++i) {
        if (steps[i].version <= steps[i - 1].version)
            throw DbError(SQLITE_MISUSE, QStringLiteral("Schema step %1 follows step %2.")
                                             .arg(steps[i].version)
                                             .arg(steps[i - 1].version));
    }
    int version = db.userVersion();
    for (const Migration& step : steps) {
        if (step.version <= version)
            continue;
        Transaction transaction(db);
        db.execScript(step.script);
        db.setUserVersion(step.version);
        transaction.commit();
        version = step.version;
    }
    return version;
}

} // namespace zarno::db
