#pragma once

#include "mail/core/Pop3Session.h"
#include "platform/Database.h"

#include <QString>

#include <optional>

namespace zarno::mail {

// A user's mail settings with the passwords in the clear, as the settings
// window edits them.
struct MailSettings {
    QString userEmail;
    QString mailServer;
    QString mailUserName;
    QString mailPassword;
    std::optional<qint64> mailInterval; // minutes; empty = no timed check
    int mailPort = 110;
    Security mailSecurity = Security::None;
    // Empty when the user never saved SMTP settings.
    std::optional<QString> smtpServer;
    QString smtpUserName;
    QString smtpPassword;
    int smtpPort = 25;
    Security smtpSecurity = Security::None;
    bool onlyContactMail = false;
    bool smtpAuthentication = false;
};

// The texts of the window, checked; the reason in *error when one is not
// acceptable.
std::optional<qint64> parseInterval(const QString& text, QString* error);
std::optional<int> parsePort(const QString& text, QString* error);

// The mail fields of table User. Passwords are stored scrambled, the SMTP
// user name also as base64 for the SMTP logon; no credential is written
// anywhere else. Both throw db::DbError.
class MailSettingsStore {
public:
    explicit MailSettingsStore(db::Database& db) : m_db(db) {}
    // Empty when the user has no row.
    std::optional<MailSettings> load(qint64 user);
    // One transaction; false when the user has no row.
    bool save(qint64 user, const MailSettings& settings);

private:
    db::Database& m_db;
};

// The POP3 account of stored settings.
Pop3Account pop3Account(const QString& server, int port, Security security, const QString& userName,
                        const QString& password);

} // namespace zarno::mail
