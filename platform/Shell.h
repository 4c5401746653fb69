#pragma once

#include <QIcon>
#include <QString>

namespace zarno::shell {

// Moves a file to the desktop's trash; false when that fails.
bool moveToTrash(const QString& path);
// Deletes a file for good; false when that fails.
bool deleteFile(const QString& path);
// The desktop's small icon for a file, by its type. Looked up once per kind
// of entry and MIME type, so a long list of files costs one lookup per type.
QIcon fileIcon(const QString& path);

} // namespace zarno::shell
