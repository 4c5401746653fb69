#include "vault/PasswordRows.h"

#include "core/SharedRoutines.h"
#include "platform/Scrambler.h"

namespace zarno::vault {

namespace {

bool notBlank(const std::optional<QString>& text)
{
    return text && !text->trimmed().isEmpty();
}

} // namespace

std::optional<QString> plainPassword(const QByteArray& scrambled)
{
    return core::ScrambleText(scrambledFromBlob(scrambled));
}

std::optional<QByteArray> storedPassword(const QString& plain)
{
    const std::optional<QString> scrambled = core::ScrambleText(plain);
    if (!scrambled)
        return std::nullopt;
    return scrambledToBlob(*scrambled);
}

PasswordRow buildRow(const PasswordEntry& entry)
{
    PasswordRow row;
    row.key = QString::number(entry.PasswordID);
    row.description = entry.Description.value_or(QString());
    if (notBlank(entry.UserName)) {
        row.userNameIcon = true;
        row.userName = *entry.UserName;
    }
    if (entry.Password) {
        const std::optional<QString> plain = plainPassword(*entry.Password);
        if (notBlank(plain)) {
            row.passwordIcon = true;
            row.scrambled = *entry.Password;
        }
    }
    if (entry.LaunchApp && !entry.LaunchApp->isEmpty()) {
        row.launchIcon = !entry.LaunchApp->trimmed().isEmpty();
        row.launchApp = *entry.LaunchApp;
    }
    return row;
}

ListGeometry listGeometry(bool stretch, bool window2, int mainHeight)
{
    ListGeometry g;
    g.formatCalendar = window2;
    g.left = window2 ? 4910 : 10;
    if (stretch) {
        g.top = window2 ? 10 : 2800;
        g.height = mainHeight - g.top - 740;
    } else {
        g.top = 10;
        g.height = 2750;
    }
    return g;
}

} // namespace zarno::vault
