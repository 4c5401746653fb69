#include "mail/core/ContactLookup.h"

namespace zarno::mail {

qint64 contactIdForAddress(db::Database& db, qint64 user, const QString& address)
{
    db::Statement q = db.prepare(QStringLiteral("SELECT ContactID FROM Contacts WHERE UserLink = :user "
                                          "AND lower(trim(Email)) = lower(trim(:email)) "
                                          "ORDER BY ContactID LIMIT 1"));
    q.bind(QStringLiteral(":user"), user);
    q.bind(QStringLiteral(":email"), address);
    return q.next() ? q.int64(QStringLiteral("ContactID")) : 0;
}

QString feedbackAddress()
{
    const QString value = qEnvironmentVariable("ZARNO_FEEDBACK_ADDRESS");
    return value.isEmpty() ? QStringLiteral("feedback@quorvane.example") : value;
}

} // namespace zarno::mail
