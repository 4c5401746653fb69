#include "documents/WebStore.h"

namespace zarno::documents {

qint64 WebStore::addWeb(qint64 user, const QString& name, const QString& url, qint64 group)
{
    m_db.exec(QStringLiteral("INSERT INTO Webs (Web, UserLink, URL, WebGroup) "
                             "VALUES (:n, :u, :a, :g)"),
              {{QStringLiteral(":n"), name},
               {QStringLiteral(":u"), user},
               {QStringLiteral(":a"), url},
               {QStringLiteral(":g"), group}});
    return m_db.lastInsertId();
}

QString WebStore::url(qint64 webId)
{
    return m_db
        .scalar(QStringLiteral("SELECT URL FROM Webs WHERE WebID = :i"),
                {{QStringLiteral(":i"), webId}})
        .toString();
}

QStringList WebStore::history(qint64 user)
{
    QStringList roots;
    db::Statement st = m_db.prepare(
        QStringLiteral("SELECT URL FROM PastURLs WHERE UserLink = :u ORDER BY PastURLID"));
    st.bind(QStringLiteral(":u"), user);
    while (st.next())
        roots << st.text(QStringLiteral("URL"));
    return roots;
}

bool WebStore::saveRoot(qint64 user, const QString& root)
{
    return m_db.exec(QStringLiteral("INSERT OR IGNORE INTO PastURLs (UserLink, URL) "
                                    "VALUES (:u, :r)"),
                     {{QStringLiteral(":u"), user}, {QStringLiteral(":r"), root}}) > 0;
}

void WebStore::clearHistory(qint64 user)
{
    m_db.exec(QStringLiteral("DELETE FROM PastURLs WHERE UserLink = :u"),
              {{QStringLiteral(":u"), user}});
}

} // namespace zarno::documents
