#pragma once

#include "platform/Database.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace zarno::vault {

// A failure while reading the entries of a list whose query did open.
class EntryReadError : public db::DbError {
public:
    using db::DbError::DbError;
};

// One row of [Passwords Q]. The password stays in its scrambled form here.
struct PasswordEntry {
    qint64 PasswordID = 0;
    qint64 UserLink = 0;
    std::optional<QString> Description;
    std::optional<QString> UserName;
    std::optional<QByteArray> Password; // the scrambler's output
    std::optional<QString> LaunchApp;
};

// The four fields the entry window writes, all at once.
struct PasswordFields {
    QString Description;
    QString UserName;
    QByteArray Password; // scrambled; empty = no password
    QString LaunchApp;
};

// Error number of a save or delete whose entry is gone.
inline constexpr int kErrNoCurrentRecord = 3021;

// The SQL of the vault. Every call is bound to the user whose entries it
// reads or writes and throws db::DbError when the engine fails.
class VaultStore {
public:
    explicit VaultStore(db::Database& db) : m_db(db) {}

    // The user's entries in the order they were made.
    std::vector<PasswordEntry> list(qint64 userLink);
    // The same, one entry at a time, so that a reader keeps the entries it
    // had when a later one fails. A query that does not open throws DbError;
    // a failure while reading its entries, the first one included, throws
    // EntryReadError.
    void forEach(qint64 userLink, const std::function<void(const PasswordEntry&)>& take);
    // The user's entry of that key; nothing for another user's.
    std::optional<PasswordEntry> find(qint64 userLink, qint64 passwordID);
    // A new entry of the user; its key.
    qint64 insert(qint64 userLink, const PasswordFields& fields);
    // Writes the four fields of the user's entry; throws kErrNoCurrentRecord
    // when it is not there.
    void update(qint64 userLink, qint64 passwordID, const PasswordFields& fields);
    // False when the user has no entry of that key.
    bool remove(qint64 userLink, qint64 passwordID);

private:
    db::Database& m_db;
};

} // namespace zarno::vault
