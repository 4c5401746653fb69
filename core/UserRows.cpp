#include "core/UserRows.h"

namespace zarno::core {

db::Statement userRows(db::Database& db, const QString& source, qint64 user, const QString& column,
                       const QVariant& value)
{
    QString sql = QStringLiteral("SELECT * FROM \"%1\" WHERE UserLink = :user").arg(source);
    if (!column.isEmpty())
        sql += QStringLiteral(" AND \"%1\" = :value").arg(column);
    db::Statement query = db.prepare(sql);
    query.bind(QStringLiteral(":user"), user);
    if (!column.isEmpty())
        query.bind(QStringLiteral(":value"), value);
    return query;
}

} // namespace zarno::core
