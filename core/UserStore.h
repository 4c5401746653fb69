#pragma once

#include "platform/Database.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace zarno::core {

// One row of table User as the programs read it; an empty field is an empty
// optional (Booleans are never empty).
struct UserRecord {
    qint64 UserID = 0;
    QString Name;
    bool UsePassword = false;
    QByteArray Password; // scrambled
    std::optional<qint64> LocationTop;
    std::optional<qint64> LocationLeft;
    std::optional<double> HomeCityTimeOffset;
    bool KeepOnTop = false;
    bool Stretch = false;
    bool Window2 = false;
    std::optional<QString> LastWindow2;
    std::optional<qint64> Main2ndTop;
    std::optional<qint64> Main2ndLeft;
    std::optional<qint64> Main2ndWidth;
    std::optional<qint64> Main2ndHeight;
    std::optional<qint64> Stick;
    bool ShowPlanner = false;
    bool ShowCityList = false;
    bool Client = false;
    bool CloseClient = false;
    std::optional<QString> UserEmail;
    std::optional<QString> MailServer;
    std::optional<QString> MailUserName;
    QByteArray MailPassword; // scrambled
    std::optional<qint64> MailInterval;
    bool OnlyContactMail = false;
    std::optional<QString> SMTP;
    bool SMTPAuthentication = false;
    std::optional<QString> SMTPUserName;
    QByteArray SMTPPassword; // scrambled
    // Each mail server's port and protection (0 none, 1 STARTTLS, 2 SSL/TLS).
    qint64 MailPort = 110;
    qint64 MailSecurity = 0;
    qint64 SMTPPort = 25;
    qint64 SMTPSecurity = 0;
};

struct UserListEntry {
    qint64 userID;
    QString name;
};

// What a logout writes back of the user's window layout.
struct UserLayout {
    std::optional<qint64> locationTop; // not written when empty
    qint64 locationLeft = 0;
    std::optional<QString> lastWindow2; // not written when empty
    qint64 main2ndTop = 0;
    qint64 main2ndLeft = 0;
    qint64 main2ndWidth = 0;
    qint64 main2ndHeight = 0;
};

// The SQL of table User. Every method throws db::DbError when the engine
// fails.
class UserStore {
public:
    explicit UserStore(db::Database& db) : m_db(db) {}

    // All users in name order.
    std::vector<UserListEntry> list();
    std::optional<UserRecord> find(qint64 userID);
    // A new user with every other field at its default; the new id.
    qint64 add(const QString& name);
    // False when there is no such user.
    bool rename(qint64 userID, const QString& name);
    bool remove(qint64 userID);
    bool writeLayout(qint64 userID, const UserLayout& layout);
    // For the preferences and for tests: the scrambled logon password.
    bool setPassword(qint64 userID, bool usePassword, const QByteArray& scrambled);

private:
    db::Database& m_db;
};

} // namespace zarno::core
