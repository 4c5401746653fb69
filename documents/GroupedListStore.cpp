#include "documents/GroupedListStore.h"

namespace zarno::documents {

namespace {

QString q(const QString& identifier)
{
    return QLatin1Char('"') + identifier + QLatin1Char('"');
}

template <class Row, class Read>
ReadResult<Row> readAll(db::Database& db, const QString& sql, const db::Params& params, Read read)
{
    ReadResult<Row> result;
    bool first = true;
    try {
        db::Statement st = db.prepare(sql);
        st.bindAll(params);
        while (st.next()) {
            first = false;
            result.rows.push_back(read(st));
        }
    } catch (const db::DbError& e) {
        result.failure = first ? ReadResult<Row>::Query : ReadResult<Row>::Step;
        result.number = e.number();
        result.description = e.description();
    }
    return result;
}

} // namespace

const ListTables& documentTables()
{
    static const ListTables tables{QStringLiteral("Document groups"), QStringLiteral("DocGroupID"),
                                   QStringLiteral("DocGroupName"),    QStringLiteral("Documents"),
                                   QStringLiteral("MemoID"),          QStringLiteral("Subject"),
                                   QStringLiteral("DocumentGroup"),   {}};
    return tables;
}

const ListTables& webTables()
{
    static const ListTables tables{QStringLiteral("Web groups"),   QStringLiteral("WebGroupID"),
                                   QStringLiteral("WebGroupName"), QStringLiteral("Webs"),
                                   QStringLiteral("WebID"),        QStringLiteral("Web"),
                                   QStringLiteral("WebGroup"),     QStringLiteral("URL")};
    return tables;
}

ReadResult<GroupRow> GroupedListStore::groups(qint64 user)
{
    const QString sql = QStringLiteral("SELECT %1 AS k, %2 AS n, Expanded FROM %3 "
                                       "WHERE UserLink = :u AND GroupType = 0 ORDER BY %2")
                            .arg(q(m_t.groupKey), q(m_t.groupName), q(m_t.groupTable));
    return readAll<GroupRow>(m_db, sql, {{QStringLiteral(":u"), user}}, [](db::Statement& st) {
        return GroupRow{st.int64(QStringLiteral("k")), st.text(QStringLiteral("n")),
                        st.value(QStringLiteral("Expanded"))};
    });
}

ReadResult<ItemRow> GroupedListStore::items(qint64 user, qint64 group)
{
    const QString extra = m_t.itemExtra.isEmpty() ? QStringLiteral("''") : q(m_t.itemExtra);
    const QString sql =
        QStringLiteral("SELECT %1 AS k, %2 AS n, %3 AS g, %4 AS x FROM %5 "
                       "WHERE UserLink = :u AND %3 = :g ORDER BY %2")
            .arg(q(m_t.itemKey), q(m_t.itemName), q(m_t.itemGroup), extra, q(m_t.itemTable));
    return readAll<ItemRow>(
        m_db, sql, {{QStringLiteral(":u"), user}, {QStringLiteral(":g"), group}},
        [](db::Statement& st) {
            return ItemRow{st.int64(QStringLiteral("k")), st.text(QStringLiteral("n")),
                           st.int64(QStringLiteral("g")), st.text(QStringLiteral("x"))};
        });
}

std::optional<QVariant> GroupedListStore::expanded(qint64 group)
{
    db::Statement st = m_db.prepare(QStringLiteral("SELECT Expanded FROM %1 WHERE %2 = :g")
                                        .arg(q(m_t.groupTable), q(m_t.groupKey)));
    st.bind(QStringLiteral(":g"), group);
    if (!st.next())
        return std::nullopt;
    return st.value(0);
}

void GroupedListStore::setExpanded(qint64 group, bool expanded)
{
    m_db.exec(QStringLiteral("UPDATE %1 SET Expanded = :e WHERE %2 = :g")
                  .arg(q(m_t.groupTable), q(m_t.groupKey)),
              {{QStringLiteral(":e"), expanded ? 1 : 0}, {QStringLiteral(":g"), group}});
}

qint64 GroupedListStore::addGroup(qint64 user, const QString& name)
{
    m_db.exec(QStringLiteral("INSERT INTO %1 (UserLink, %2) VALUES (:u, :n)")
                  .arg(q(m_t.groupTable), q(m_t.groupName)),
              {{QStringLiteral(":u"), user}, {QStringLiteral(":n"), name}});
    return m_db.lastInsertId();
}

bool GroupedListStore::renameGroup(qint64 group, const QString& name)
{
    return m_db.exec(QStringLiteral("UPDATE %1 SET %2 = :n WHERE %3 = :g")
                         .arg(q(m_t.groupTable), q(m_t.groupName), q(m_t.groupKey)),
                     {{QStringLiteral(":n"), name}, {QStringLiteral(":g"), group}}) > 0;
}

bool GroupedListStore::renameItem(qint64 item, const QString& name)
{
    return m_db.exec(QStringLiteral("UPDATE %1 SET %2 = :n WHERE %3 = :i")
                         .arg(q(m_t.itemTable), q(m_t.itemName), q(m_t.itemKey)),
                     {{QStringLiteral(":n"), name}, {QStringLiteral(":i"), item}}) > 0;
}

bool GroupedListStore::groupExists(qint64 group)
{
    return !m_db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = :g")
                            .arg(q(m_t.groupTable), q(m_t.groupKey)),
                        {{QStringLiteral(":g"), group}})
                .isNull();
}

bool GroupedListStore::itemExists(qint64 item)
{
    return !m_db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = :i")
                            .arg(q(m_t.itemTable), q(m_t.itemKey)),
                        {{QStringLiteral(":i"), item}})
                .isNull();
}

bool GroupedListStore::deleteItem(qint64 item)
{
    return m_db.exec(
               QStringLiteral("DELETE FROM %1 WHERE %2 = :i").arg(q(m_t.itemTable), q(m_t.itemKey)),
               {{QStringLiteral(":i"), item}}) > 0;
}

bool GroupedListStore::setItemGroup(qint64 item, qint64 group)
{
    return m_db.exec(QStringLiteral("UPDATE %1 SET %2 = :g WHERE %3 = :i")
                         .arg(q(m_t.itemTable), q(m_t.itemGroup), q(m_t.itemKey)),
                     {{QStringLiteral(":g"), group}, {QStringLiteral(":i"), item}}) > 0;
}

void GroupedListStore::deleteGroup(qint64 group)
{
    db::Transaction tx(m_db);
    m_db.exec(
        QStringLiteral("DELETE FROM %1 WHERE %2 = :g").arg(q(m_t.groupTable), q(m_t.groupKey)),
        {{QStringLiteral(":g"), group}});
    m_db.exec(QStringLiteral("UPDATE %1 SET %2 = 0 WHERE %2 = :g")
                  .arg(q(m_t.itemTable), q(m_t.itemGroup)),
              {{QStringLiteral(":g"), group}});
    tx.commit();
}

} // namespace zarno::documents
