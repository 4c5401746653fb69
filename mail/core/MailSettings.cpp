#include "mail/core/MailSettings.h"

#include "platform/Scrambler.h"
#include "platform/Settings.h"

namespace zarno::mail {

namespace {

QString unscramble(const QByteArray& blob)
{
    return scrambleLongText(scrambledFromBlob(blob), settings::scrambleKey());
}

QByteArray scramble(const QString& plain)
{
    return scrambledToBlob(scrambleLongText(plain, settings::scrambleKey()));
}

Security securityOf(qint64 value)
{
    return value == 1 ? Security::StartTls : value == 2 ? Security::Tls : Security::None;
}

} // namespace

std::optional<qint64> parseInterval(const QString& text, QString* error)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 minutes = t.toLongLong(&ok);
    if (!ok || minutes < 0 || minutes > 100000) {
        if (error)
            *error = QStringLiteral("The check interval must be a whole number of minutes");
        return std::nullopt;
    }
    return minutes;
}

std::optional<int> parsePort(const QString& text, QString* error)
{
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    if (!ok || port < 1 || port > 65535) {
        if (error)
            *error = QStringLiteral("A port must be a number from 1 to 65535");
        return std::nullopt;
    }
    return port;
}

std::optional<MailSettings> MailSettingsStore::load(qint64 user)
{
    db::Statement row = m_db.prepare(QStringLiteral(
        "SELECT UserEmail, \"Mail server\", \"Mail user name\", \"Mail password\", "
        "\"Mail interval\", \"Mail port\", \"Mail security\", SMTP, \"SMTP port\", "
        "\"SMTP security\", \"SMTP password\", OnlyContactMail, \"SMTP authentication\" "
        "FROM \"User\" WHERE UserID = :user"));
    row.bind(QStringLiteral(":user"), user);
    if (!row.next())
        return std::nullopt;
    MailSettings s;
    s.userEmail = row.text(QStringLiteral("UserEmail"));
    s.mailServer = row.text(QStringLiteral("Mail server"));
    s.mailUserName = row.text(QStringLiteral("Mail user name"));
    s.mailPassword = unscramble(row.blob(QStringLiteral("Mail password")));
    if (!row.isNull(QStringLiteral("Mail interval")))
        s.mailInterval = row.int64(QStringLiteral("Mail interval"));
    s.mailPort = int(row.int64(QStringLiteral("Mail port")));
    s.mailSecurity = securityOf(row.int64(QStringLiteral("Mail security")));
    if (!row.isNull(QStringLiteral("SMTP"))) {
        const QStringList lines = row.text(QStringLiteral("SMTP")).split(QStringLiteral("\r\n"));
        s.smtpServer = lines.value(0);
        s.smtpUserName = lines.value(1);
    }
    s.smtpPort = int(row.int64(QStringLiteral("SMTP port")));
    s.smtpSecurity = securityOf(row.int64(QStringLiteral("SMTP security")));
    s.smtpPassword = unscramble(row.blob(QStringLiteral("SMTP password")));
    s.onlyContactMail = row.int64(QStringLiteral("OnlyContactMail")) != 0;
    s.smtpAuthentication = row.int64(QStringLiteral("SMTP authentication")) != 0;
    return s;
}

bool MailSettingsStore::save(qint64 user, const MailSettings& s)
{
    // The SMTP field keeps its three lines; the password's line stays empty,
    // the password itself is only ever stored scrambled.
    const QString smtp = s.smtpServer.value_or(QString()) + QStringLiteral("\r\n") +
                         s.smtpUserName + QStringLiteral("\r\n");
    const bool auth = s.smtpAuthentication;
    db::Transaction transaction(m_db);
    const int changed = m_db.exec(
        QStringLiteral("UPDATE \"User\" SET UserEmail = :email, \"Mail server\" = :server, "
                       "\"Mail user name\" = :user, \"Mail password\" = :password, "
                       "\"Mail interval\" = :interval, \"Mail port\" = :port, "
                       "\"Mail security\" = :security, SMTP = :smtp, \"SMTP port\" = :sport, "
                       "\"SMTP security\" = :ssecurity, OnlyContactMail = :only, "
                       "\"SMTP authentication\" = :auth, \"SMTP user name\" = :suser, "
                       "\"SMTP password\" = :spassword WHERE UserID = :id"),
        {{QStringLiteral(":email"), s.userEmail},
         {QStringLiteral(":server"), s.mailServer},
         {QStringLiteral(":user"), s.mailUserName},
         {QStringLiteral(":password"), scramble(s.mailPassword)},
         {QStringLiteral(":interval"), s.mailInterval ? QVariant(*s.mailInterval) : QVariant()},
         {QStringLiteral(":port"), s.mailPort},
         {QStringLiteral(":security"), int(s.mailSecurity)},
         {QStringLiteral(":smtp"), smtp},
         {QStringLiteral(":sport"), s.smtpPort},
         {QStringLiteral(":ssecurity"), int(s.smtpSecurity)},
         {QStringLiteral(":only"), s.onlyContactMail ? 1 : 0},
         {QStringLiteral(":auth"), auth ? 1 : 0},
         {QStringLiteral(":suser"),
          auth ? QString::fromLatin1(s.smtpUserName.toUtf8().toBase64()) : QString()},
         {QStringLiteral(":spassword"), auth ? scramble(s.smtpPassword) : QByteArray()},
         {QStringLiteral(":id"), user}});
    transaction.commit();
    return changed > 0;
}

Pop3Account pop3Account(const QString& server, int port, Security security, const QString& userName,
                        const QString& password)
{
    Pop3Account account;
    account.host = server.trimmed();
    account.port = quint16(port > 0 && port <= 65535 ? port : 110);
    account.security = security;
    account.userName = userName;
    account.password = password;
    return account;
}

} // namespace zarno::mail
