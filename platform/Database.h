#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace zarno::db {

// A failed database step, as the windows report it: the engine's error number
// and its description.
class DbError : public std::runtime_error {
public:
    DbError(int number, const QString& description);
    int number() const { return m_number; }
    QString description() const { return m_description; }

private:
    int m_number;
    QString m_description;
};

// Named parameters, ":name" in the SQL text, bound in the given order.
using Params = std::vector<std::pair<QString, QVariant>>;

class Database;

// One prepared statement. Values only ever reach the engine as bound
// parameters; a QByteArray binds as a BLOB, a null QVariant as NULL.
class Statement {
public:
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    Statement& bind(const QString& name, const QVariant& value);
    Statement& bindAll(const Params& params);

    // Steps to the next row; false when there is none.
    bool next();
    // Steps through to the end; the number of rows changed.
    int execute();
    void reset();

    int columnCount() const;
    QString columnName(int index) const;
    int columnIndex(const QString& name) const; // throws when unknown

    QVariant value(int index) const;
    QVariant value(const QString& name) const;
    bool isNull(const QString& name) const;
    qint64 int64(const QString& name) const;
    double real(const QString& name) const;
    QString text(const QString& name) const;
    QByteArray blob(const QString& name) const;

private:
    friend class Database;
    Statement(Database& db, sqlite3_stmt* stmt);
    Database* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
};

struct OpenOptions {
    // Create the file when it is missing; otherwise a missing file fails.
    bool create = false;
    int busyTimeoutMs = 5000;
    // Page cache in KiB; the encrypted engine decrypts every page it reads.
    int cacheKiB = 96 * 1024;
};

// The settings a file was written with: the current ones (every new file),
// or the older ones of files made before, read until they are converted.
enum class CipherForm { Current, Legacy };

class Database {
public:
    // Opens the file with the key, proves the key with a read, then turns on
    // foreign keys, the write-ahead journal and the busy timeout. Throws
    // DbError when any of it fails; a failed open leaves the file untouched.
    static std::unique_ptr<Database> open(const QString& path, const QString& key,
                                          const OpenOptions& options = {});
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    QString path() const { return m_path; }
    CipherForm form() const { return m_form; }

    Statement prepare(const QString& sql);
    // One statement with bound parameters; the number of rows changed.
    int exec(const QString& sql, const Params& params = {});
    // Several statements of a trusted script (schema resources); no parameters.
    void execScript(const QString& script);
    // The first column of the first row, or a null QVariant.
    QVariant scalar(const QString& sql, const Params& params = {});

    qint64 lastInsertId() const;
    int changes() const;

    int userVersion();
    void setUserVersion(int version);

    // A scalar SQL function, deterministic or not.
    using Function = std::function<QVariant(const QVariantList& args)>;
    void registerFunction(const QString& name, int argCount, Function function,
                          bool deterministic = true);

    // Writes an encrypted copy of the whole database into a new file, in the
    // current form.
    void exportTo(const QString& path, const QString& key);
    // "ok" when the integrity check passes, else the engine's findings.
    QString integrityCheck();

    sqlite3* handle() const { return m_db; }
    [[noreturn]] void fail() const;

private:
    friend class Transaction;
    Database(sqlite3* db, QString path);
    static std::unique_ptr<Database> openKeyed(const QString& path, const QString& key,
                                               const OpenOptions& options, CipherForm form);
    sqlite3* m_db = nullptr;
    QString m_path;
    CipherForm m_form = CipherForm::Current;
    std::vector<std::unique_ptr<Function>> m_functions;
    // Open Transaction guards; any but the outermost are savepoints.
    int m_transactionDepth = 0;
};

// Rolls back unless committed. Nested guards are savepoints.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Database& m_db;
    QString m_name;
    bool m_done = false;
};

// One schema step: the version it brings the database to and its script.
struct Migration {
    int version;
    QString script;
};

// Applies, in order and each in its own transaction, every step whose version
// is above the database's user_version; returns the version reached. A failed
// step leaves the database at the version before it and throws.
int runMigrations(Database& db, const std::vector<Migration>& steps);

} // namespace zarno::db
