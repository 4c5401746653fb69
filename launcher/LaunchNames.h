#pragma once

#include <QString>
#include <QStringList>

class QMimeData;

namespace zarno::launcher {

// The private format of an entry dragged to another group: it carries the
// entry's key and nothing any other program or field would take.
inline constexpr char kRegroupFormat[] = "application/x-zarno-launch-entry";

// The display name of a dropped file: its last path component less a
// three-letter extension, with a capital first letter; "???" for an empty
// path, and for one to three characters all but the last.
QString AppNameFromPath(const QString& path);

// The display name of a new web address: for one beginning "htt", the text
// between its first two dots with a capital first letter; empty otherwise.
QString siteNameFromAddress(const QString& address);

// What a drop on the entry list adds.
struct DropContent {
    enum class Kind { Nothing, Files, Text };
    Kind kind = Kind::Nothing;
    QStringList files; // Files: full local paths, in the list's order
    QString text;      // Text: what goes to SubAddNewURL
};
// A list of local files adds one entry per file; a list holding web
// addresses, or plain text, adds one address. Our own regroup drag and
// data marked as a secret add nothing.
DropContent classifyDrop(const QMimeData* data);

} // namespace zarno::launcher
