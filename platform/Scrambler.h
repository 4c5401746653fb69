#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace zarno {

// The programs' reversible password scrambler: each UTF-16 unit of the text
// exclusive-or'd with the key's unit at the same place. Applying it twice
// gives the text back. A text longer than the key cannot be scrambled.
std::optional<QString> scrambleText(const QString& text, const QString& key);
// The same for a text of any length: each run of key-length units is
// scrambled on its own, from the key's start.
QString scrambleLongText(const QString& text, const QString& key);

// A scrambled text may hold the character 0, so it is stored as a BLOB of
// its UTF-16 units (little-endian) rather than as text.
QByteArray scrambledToBlob(const QString& scrambled);
QString scrambledFromBlob(const QByteArray& blob);

} // namespace zarno
