#pragma once

#include "vault/VaultStore.h"

#include <QString>

#include <optional>

namespace zarno::vault {

// What one list row shows and offers. The plain password is not part of
// it: the row only knows whether the entry has one worth dragging.
struct PasswordRow {
    QString key;               // column 0
    QString description;       // column 1
    bool launchIcon = false;   // column 2: LaunchApp present (not trimmed)
    bool userNameIcon = false; // column 3: UserName not blank
    bool passwordIcon = false; // column 4: the plain password not blank
    QString userName;          // column 5
    QString launchApp;         // column 7
    QByteArray scrambled;      // kept for a drop target that asks for the password
};

PasswordRow buildRow(const PasswordEntry& entry);

// The plain password of a stored one; nothing when it cannot be
// unscrambled (longer than the key).
std::optional<QString> plainPassword(const QByteArray& scrambled);
// The stored form of a plain password; nothing when it is too long.
std::optional<QByteArray> storedPassword(const QString& plain);

// Where the list window sits for the user's layout, in twips.
struct ListGeometry {
    bool formatCalendar = false; // lay the planner out first (compact off)
    int left = 0;
    int top = 0;
    int height = 0;
};
ListGeometry listGeometry(bool stretch, bool window2, int mainHeight);

} // namespace zarno::vault
