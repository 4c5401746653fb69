#pragma once

#include "platform/Database.h"

#include <QString>
#include <QVariant>

#include <optional>
#include <utility>

namespace zarno::core {

// The one way the stores read a user's rows of a table or query: only the
// rows whose UserLink is the user, never another user's. Source and column
// names are the program's own, never text a user typed.

// The user's rows of the source, in the order they were made; with a
// column, only those where it holds the value.
db::Statement userRows(db::Database& db, const QString& source, qint64 user,
                       const QString& column = {}, const QVariant& value = {});

// Hands each of the user's rows, as read, to take; see userRows.
template <class Read, class Take>
void forEachUserRow(db::Database& db, const QString& source, qint64 user, Read read, Take take,
                    const QString& column = {}, const QVariant& value = {})
{
    db::Statement query = userRows(db, source, user, column, value);
    while (query.next())
        take(read(std::as_const(query)));
}

// The user's row whose key column holds the key, as read; nothing when the
// user has no such row.
template <class Read>
auto findUserRow(db::Database& db, const QString& source, const QString& keyColumn, qint64 key,
                 qint64 user, Read read)
    -> std::optional<decltype(read(std::declval<const db::Statement&>()))>
{
    db::Statement query = userRows(db, source, user, keyColumn, key);
    if (!query.next())
        return std::nullopt;
    return read(std::as_const(query));
}

} // namespace zarno::core
