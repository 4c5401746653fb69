#include "core/UserStore.h"

namespace zarno::core {

namespace {

std::optional<QString> optText(const db::Statement& row, const QString& column)
{
    if (row.isNull(column))
        return std::nullopt;
    return row.text(column);
}

std::optional<qint64> optInt(const db::Statement& row, const QString& column)
{
    if (row.isNull(column))
        return std::nullopt;
    return row.int64(column);
}

// A column that an older database may lack reads as its default.
qint64 intOr(const db::Statement& row, const QString& column, qint64 fallback)
{
    for (int i = 0; i < row.columnCount(); ++i) {
        if (row.columnName(i) == column)
            return row.value(i).isNull() ? fallback : row.value(i).toLongLong();
    }
    return fallback;
}

bool flag(const db::Statement& row, const QString& column)
{
    return !row.isNull(column) && row.int64(column) != 0;
}

} // namespace

std::vector<UserListEntry> UserStore::list()
{
    auto query = m_db.prepare(
        QStringLiteral("SELECT UserID, Name FROM \"User\" ORDER BY Name COLLATE NOCASE, UserID"));
    std::vector<UserListEntry> users;
    while (query.next())
        users.push_back(
            {query.int64(QStringLiteral("UserID")), query.text(QStringLiteral("Name"))});
    return users;
}

std::optional<UserRecord> UserStore::find(qint64 userID)
{
    auto row = m_db.prepare(QStringLiteral("SELECT * FROM \"User\" WHERE UserID = :id"));
    row.bind(QStringLiteral(":id"), userID);
    if (!row.next())
        return std::nullopt;
    UserRecord u;
    u.UserID = row.int64(QStringLiteral("UserID"));
    u.Name = row.text(QStringLiteral("Name"));
    u.UsePassword = flag(row, QStringLiteral("UsePassword"));
    u.Password = row.blob(QStringLiteral("Password"));
    u.LocationTop = optInt(row, QStringLiteral("LocationTop"));
    u.LocationLeft = optInt(row, QStringLiteral("LocationLeft"));
    if (!row.isNull(QStringLiteral("HomeCityTimeOffset")))
        u.HomeCityTimeOffset = row.real(QStringLiteral("HomeCityTimeOffset"));
    u.KeepOnTop = flag(row, QStringLiteral("KeepOnTop"));
    u.Stretch = flag(row, QStringLiteral("Stretch"));
    u.Window2 = flag(row, QStringLiteral("Window2"));
    u.LastWindow2 = optText(row, QStringLiteral("LastWindow2"));
    u.Main2ndTop = optInt(row, QStringLiteral("Main2ndTop"));
    u.Main2ndLeft = optInt(row, QStringLiteral("Main2ndLeft"));
    u.Main2ndWidth = optInt(row, QStringLiteral("Main2ndWidth"));
    u.Main2ndHeight = optInt(row, QStringLiteral("Main2ndHeight"));
    u.Stick = optInt(row, QStringLiteral("Stick"));
    u.ShowPlanner = flag(row, QStringLiteral("ShowPlanner"));
    u.ShowCityList = flag(row, QStringLiteral("ShowCityList"));
    u.Client = flag(row, QStringLiteral("Client"));
    u.CloseClient = flag(row, QStringLiteral("Close client"));
    u.UserEmail = optText(row, QStringLiteral("UserEmail"));
    u.MailServer = optText(row, QStringLiteral("Mail server"));
    u.MailUserName = optText(row, QStringLiteral("Mail user name"));
    u.MailPassword = row.blob(QStringLiteral("Mail password"));
    u.MailInterval = optInt(row, QStringLiteral("Mail interval"));
    u.OnlyContactMail = flag(row, QStringLiteral("OnlyContactMail"));
    u.SMTP = optText(row, QStringLiteral("SMTP"));
    u.SMTPAuthentication = flag(row, QStringLiteral("SMTP authentication"));
    u.SMTPUserName = optText(row, QStringLiteral("SMTP user name"));
    u.SMTPPassword = row.blob(QStringLiteral("SMTP password"));
    u.MailPort = intOr(row, QStringLiteral("Mail port"), 110);
    u.MailSecurity = intOr(row, QStringLiteral("Mail security"), 0);
    u.SMTPPort = intOr(row, QStringLiteral("SMTP port"), 25);
    u.SMTPSecurity = intOr(row, QStringLiteral("SMTP security"), 0);
    return u;
}

qint64 UserStore::add(const QString& name)
{
    m_db.exec(QStringLiteral("INSERT INTO \"User\" (Name) VALUES (:name)"),
              {{QStringLiteral(":name"), name}});
    return m_db.lastInsertId();
}

bool UserStore::rename(qint64 userID, const QString& name)
{
    return m_db.exec(QStringLiteral("UPDATE \"User\" SET Name = :name WHERE UserID = :id"),
                     {{QStringLiteral(":name"), name}, {QStringLiteral(":id"), userID}}) > 0;
}

bool UserStore::remove(qint64 userID)
{
    return m_db.exec(QStringLiteral("DELETE FROM \"User\" WHERE UserID = :id"),
                     {{QStringLiteral(":id"), userID}}) > 0;
}

bool UserStore::writeLayout(qint64 userID, const UserLayout& layout)
{
    // The empty values keep what the row holds.
    return m_db.exec(QStringLiteral("UPDATE \"User\" SET"
                                    " LocationTop = coalesce(:top, LocationTop),"
                                    " LocationLeft = :left,"
                                    " LastWindow2 = coalesce(:last, LastWindow2),"
                                    " Main2ndLeft = :m2left, Main2ndTop = :m2top,"
                                    " Main2ndHeight = :m2height, Main2ndWidth = :m2width"
                                    " WHERE UserID = :id"),
                     {{QStringLiteral(":top"),
                       layout.locationTop ? QVariant(*layout.locationTop) : QVariant()},
                      {QStringLiteral(":left"), layout.locationLeft},
                      {QStringLiteral(":last"),
                       layout.lastWindow2 ? QVariant(*layout.lastWindow2) : QVariant()},
                      {QStringLiteral(":m2left"), layout.main2ndLeft},
                      {QStringLiteral(":m2top"), layout.main2ndTop},
                      {QStringLiteral(":m2height"), layout.main2ndHeight},
                      {QStringLiteral(":m2width"), layout.main2ndWidth},
                      {QStringLiteral(":id"), userID}}) > 0;
}

bool UserStore::setPassword(qint64 userID, bool usePassword, const QByteArray& scrambled)
{
    return m_db.exec(QStringLiteral("UPDATE \"User\" SET UsePassword = :use, Password = :pw"
                                    " WHERE UserID = :id"),
                     {{QStringLiteral(":use"), usePassword ? 1 : 0},
                      {QStringLiteral(":pw"), scrambled},
                      {QStringLiteral(":id"), userID}}) > 0;
}

} // namespace zarno::core
