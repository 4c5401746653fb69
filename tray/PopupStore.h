#pragma once

#include "platform/Database.h"
#include "tray/EventsLine.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

// Everything the tray program reads from the shared database. It never
// writes to these tables (new mail is stored through the mail store). Failures throw db::DbError.
namespace zarno::tray {

// The user's heading and mail settings.
struct UserRecord {
    QString name;
    double mailInterval = 0; // minutes between timed mail checks; 0 never
    QString mailServer;
    QString mailUserName;
    // In the clear; nothing when the stored text cannot be unscrambled.
    std::optional<QString> mailPassword;
    bool onlyContactMail = false;
    int mailPort = 110;
    int mailSecurity = 0; // 0 none, 1 STARTTLS, 2 TLS
};

// A contact's address in lower case, as the mail list matches it.
struct ContactAddress {
    QString email;
    qint64 contactID = 0;
};

// The user's contacts in the order they were made, read one at a time.
class ContactCursor {
public:
    explicit ContactCursor(db::Statement query) : m_query(std::move(query)) {}
    bool next();
    // Nothing for a contact without an address.
    std::optional<ContactAddress> current() const;

private:
    db::Statement m_query;
};

// The coming notices of one user, earliest first, read one at a time so
// that a failure part way keeps the rows read before it.
class EventCursor {
public:
    explicit EventCursor(db::Statement query) : m_query(std::move(query)) {}
    // Moves to the next notice; false after the last.
    bool next();
    ComingEvent current() const;

private:
    db::Statement m_query;
};

// An anniversary to show now.
struct AnniversaryLine {
    QString description;
    QDate displayDate;
};

// An incomplete task with its due days (none without a due date).
struct IncompleteTask {
    QString description;
    std::optional<qint64> dueDays;
};

// The task counts the tasks line shows, by their views.
enum class TaskCount { Pending, Today, Overdue };

class PopupStore {
public:
    explicit PopupStore(db::Database& db) : m_db(db) {}

    // Nothing when there is no such user.
    std::optional<UserRecord> user(qint64 userID, const QString& scrambleKey);
    ContactCursor contactAddresses(qint64 userID);
    // The notices from the minute of "from" on; the first next() reads the
    // first row.
    EventCursor comingEvents(qint64 userID, const QDateTime& from);
    // The reminders due now.
    int dueNoticeCount(qint64 userID);
    // The anniversaries whose notice runs now, earliest first.
    std::vector<AnniversaryLine> dueAnniversaries(qint64 userID);
    // Nothing when the count's view has no row for the user.
    std::optional<qint64> taskCount(TaskCount count, qint64 userID);
    std::vector<IncompleteTask> incompleteTasks(qint64 userID);

private:
    db::Database& m_db;
};

} // namespace zarno::tray
