#pragma once

#include "platform/Database.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

namespace zarno::mail {

// One stored message as the mailbox lists it; an empty field is empty.
struct MailRow {
    qint64 recId = 0;
    std::optional<QString> subject;
    std::optional<QString> messageId;
    std::optional<QString> replyTo;
    std::optional<QString> subject2;
    bool read = false;
};

// Which of a user's messages a view lists.
struct MailViewFilter {
    bool unreadOnly = false;
    std::optional<QDate> receivedOn;
};

// One message to store, as the download hands it over.
struct NewMail {
    QString messageId;
    QString subject;
    QString subject2;
    QString replyTo;
    QByteArray body;
    QDateTime received;
};

// What a download stores for a fetched message: its listing identifier, the
// whole message and the summary of its headers. Both programs that fetch
// mail store through this, so a message looks the same whoever fetched it.
NewMail newMailOf(const QString& uid, const QByteArray& message, const QDateTime& received);

// The SQL of table "Mail messages". Every method is scoped to one user and
// throws db::DbError when the engine fails.
class MailStore {
public:
    explicit MailStore(db::Database& db) : m_db(db) {}

    QSet<QString> knownIds(qint64 user);
    // False when the user already has a message with that identifier.
    bool insert(qint64 user, const NewMail& mail);
    // Newest first.
    std::vector<MailRow> view(qint64 user, const MailViewFilter& filter);
    std::optional<QByteArray> body(qint64 user, qint64 recId);
    // Marks every message of the user whose key lies between the two.
    int markRead(qint64 user, qint64 firstKey, qint64 lastKey, bool read);
    // Deletes exactly those of the user's messages.
    int remove(qint64 user, const std::vector<qint64>& recIds);

private:
    db::Database& m_db;
};

} // namespace zarno::mail
