#pragma once

#include "platform/Database.h"

#include <QStringList>

namespace zarno::documents {

// The saved links and the address history. Failures throw db::DbError.
class WebStore {
public:
    explicit WebStore(db::Database& db) : m_db(db) {}

    qint64 addWeb(qint64 user, const QString& name, const QString& url, qint64 group);
    QString url(qint64 webId);

    // The user's site roots in stored order.
    QStringList history(qint64 user);
    // Keeps the root once per user; true when it was new.
    bool saveRoot(qint64 user, const QString& root);
    void clearHistory(qint64 user);

private:
    db::Database& m_db;
};

} // namespace zarno::documents
