#include "documents/DocumentStore.h"

namespace zarno::documents {

namespace {

QString stamp(const QDateTime& time)
{
    return time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

std::optional<QString> DocumentStore::document(qint64 memo, qint64 user)
{
    db::Statement st = m_db.prepare(
        QStringLiteral("SELECT Document FROM Documents WHERE MemoID = :m AND UserLink = :u"));
    st.bind(QStringLiteral(":m"), memo).bind(QStringLiteral(":u"), user);
    if (!st.next())
        return std::nullopt;
    return st.text(QStringLiteral("Document"));
}

bool DocumentStore::save(qint64 memo, qint64 user, const QString& subject,
                         const QString& document, const QDateTime& modified)
{
    return m_db.exec(QStringLiteral("UPDATE Documents SET Subject = :s, Document = :d, "
                                    "\"Modified date\" = :t WHERE MemoID = :m AND UserLink = :u"),
                     {{QStringLiteral(":s"), subject},
                      {QStringLiteral(":d"), document},
                      {QStringLiteral(":t"), stamp(modified)},
                      {QStringLiteral(":m"), memo},
                      {QStringLiteral(":u"), user}}) > 0;
}

qint64 DocumentStore::add(qint64 user, qint64 group, const QDateTime& now)
{
    m_db.exec(QStringLiteral("INSERT INTO Documents (UserLink, Subject, \"Creation date\", "
                             "\"Modified date\", DocumentGroup, Document) "
                             "VALUES (:u, '<Untitled>', :t, :t, :g, '')"),
              {{QStringLiteral(":u"), user},
               {QStringLiteral(":t"), stamp(now)},
               {QStringLiteral(":g"), group}});
    return m_db.lastInsertId();
}

bool DocumentStore::remove(qint64 memo, qint64 user)
{
    return m_db.exec(QStringLiteral("DELETE FROM Documents WHERE MemoID = :m AND UserLink = :u"),
                     {{QStringLiteral(":m"), memo}, {QStringLiteral(":u"), user}}) > 0;
}

bool DocumentStore::setGroup(qint64 memo, qint64 user, qint64 group)
{
    return m_db.exec(QStringLiteral("UPDATE Documents SET DocumentGroup = :g "
                                    "WHERE MemoID = :m AND UserLink = :u"),
                     {{QStringLiteral(":g"), group},
                      {QStringLiteral(":m"), memo},
                      {QStringLiteral(":u"), user}}) > 0;
}

} // namespace zarno::documents
