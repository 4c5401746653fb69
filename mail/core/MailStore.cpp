#include "mail/core/MailStore.h"

#include "mail/core/MailHeaders.h"

#include <algorithm>

namespace zarno::mail {

namespace {

std::optional<QString> optText(const db::Statement& row, const QString& name)
{
    if (row.isNull(name))
        return std::nullopt;
    return row.text(name);
}

} // namespace

NewMail newMailOf(const QString& uid, const QByteArray& message, const QDateTime& received)
{
    const MailSummary summary = summarizeMail(readMailHeaders(message));
    return {uid, summary.subject, summary.subject2, summary.replyTo, message, received};
}

QSet<QString> MailStore::knownIds(qint64 user)
{
    db::Statement query =
        m_db.prepare(QStringLiteral("SELECT MessageID FROM \"Mail messages\" WHERE UserLink = "
                                    ":user AND MessageID IS NOT NULL"));
    query.bind(QStringLiteral(":user"), user);
    QSet<QString> ids;
    while (query.next())
        ids.insert(query.text(QStringLiteral("MessageID")));
    return ids;
}

bool MailStore::insert(qint64 user, const NewMail& mail)
{
    const int added = m_db.exec(
        QStringLiteral("INSERT OR IGNORE INTO \"Mail messages\" (UserLink, MessageID, Subject, "
                       "Subject2, MessageBody, ReplyTo, \"Receive date\") VALUES (:user, :id, "
                       ":subject, :subject2, :body, :reply, :received)"),
        {{QStringLiteral(":user"), user},
         {QStringLiteral(":id"), mail.messageId},
         {QStringLiteral(":subject"), mail.subject},
         {QStringLiteral(":subject2"), mail.subject2},
         {QStringLiteral(":body"), mail.body},
         {QStringLiteral(":reply"), mail.replyTo},
         {QStringLiteral(":received"),
          mail.received.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))}});
    return added > 0;
}

std::vector<MailRow> MailStore::view(qint64 user, const MailViewFilter& filter)
{
    QString sql = QStringLiteral("SELECT RecID, Subject, MessageID, ReplyTo, Subject2, Read FROM "
                                 "\"Mail messages\" WHERE UserLink = :user");
    if (filter.unreadOnly)
        sql += QStringLiteral(" AND Read = 0");
    if (filter.receivedOn)
        sql += QStringLiteral(" AND substr(\"Receive date\", 1, 10) = :day");
    sql += QStringLiteral(" ORDER BY RecID DESC");
    db::Statement query = m_db.prepare(sql);
    query.bind(QStringLiteral(":user"), user);
    if (filter.receivedOn)
        query.bind(QStringLiteral(":day"), filter.receivedOn->toString(Qt::ISODate));
    std::vector<MailRow> rows;
    while (query.next()) {
        MailRow row;
        row.recId = query.int64(QStringLiteral("RecID"));
        row.subject = optText(query, QStringLiteral("Subject"));
        row.messageId = optText(query, QStringLiteral("MessageID"));
        row.replyTo = optText(query, QStringLiteral("ReplyTo"));
        row.subject2 = optText(query, QStringLiteral("Subject2"));
        row.read = query.int64(QStringLiteral("Read")) != 0;
        rows.push_back(std::move(row));
    }
    return rows;
}

std::optional<QByteArray> MailStore::body(qint64 user, qint64 recId)
{
    db::Statement query = m_db.prepare(QStringLiteral(
        "SELECT MessageBody FROM \"Mail messages\" WHERE UserLink = :user AND RecID = :id"));
    query.bind(QStringLiteral(":user"), user).bind(QStringLiteral(":id"), recId);
    if (!query.next())
        return std::nullopt;
    return query.blob(QStringLiteral("MessageBody"));
}

int MailStore::markRead(qint64 user, qint64 firstKey, qint64 lastKey, bool read)
{
    return m_db.exec(QStringLiteral("UPDATE \"Mail messages\" SET Read = :read WHERE UserLink = "
                                    ":user AND RecID BETWEEN :low AND :high"),
                     {{QStringLiteral(":read"), read ? 1 : 0},
                      {QStringLiteral(":user"), user},
                      {QStringLiteral(":low"), std::min(firstKey, lastKey)},
                      {QStringLiteral(":high"), std::max(firstKey, lastKey)}});
}

int MailStore::remove(qint64 user, const std::vector<qint64>& recIds)
{
    db::Transaction transaction(m_db);
    db::Statement statement = m_db.prepare(
        QStringLiteral("DELETE FROM \"Mail messages\" WHERE UserLink = :user AND RecID = :id"));
    int removed = 0;
    for (qint64 id : recIds) {
        statement.reset();
        statement.bind(QStringLiteral(":user"), user).bind(QStringLiteral(":id"), id);
        removed += statement.execute();
    }
    transaction.commit();
    return removed;
}

} // namespace zarno::mail
