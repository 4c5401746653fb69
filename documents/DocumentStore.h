#pragma once

#include "platform/Database.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace zarno::documents {

// SQL of the documents kept in the database. Every call names the document
// by its key and its owner, so that one user never reaches another's rows.
// Failures throw db::DbError.
class DocumentStore {
public:
    explicit DocumentStore(db::Database& db) : m_db(db) {}

    // The document's rich text; no value when the user has no such row.
    std::optional<QString> document(qint64 memo, qint64 user);
    // Writes name, text and the time of the save; false when the row is gone.
    bool save(qint64 memo, qint64 user, const QString& subject, const QString& document,
              const QDateTime& modified);
    // A new, empty "<Untitled>" document in the group (0: none).
    qint64 add(qint64 user, qint64 group, const QDateTime& now);
    bool remove(qint64 memo, qint64 user);
    bool setGroup(qint64 memo, qint64 user, qint64 group);

private:
    db::Database& m_db;
};

} // namespace zarno::documents
