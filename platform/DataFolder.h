#pragma once

#include <QString>

namespace zarno {

// The per-installation data folder: $ZARNO_HOME, else ~/.local/share/ZARNO.
// It holds the database, its backup, the mail working folder, the lock and
// the link's socket, and only its owner may enter it.
class DataFolder {
public:
    static QString path();
    static QString filePath(const QString& name);
    static QString databasePath() { return filePath(QStringLiteral("ZARNO.mdb")); }

    static QString creationMarkerPath() { return filePath(QStringLiteral("ZARNO.creating")); }

    // Makes the folder (mode 0700) when it does not exist yet. A new folder
    // comes into place whole, with the creation marker as its first file:
    // a start that finds the marker and no database finishes the creation,
    // whoever began it. False when the folder neither exists nor can be made.
    static bool prepare(QString* error = nullptr);

    // Creates a private sub-folder (mode 0700) unless it exists; false and
    // the system's errno in *errorNumber when that fails.
    static bool ensurePrivateFolder(const QString& path, int* errorNumber = nullptr,
                                    QString* errorText = nullptr);
};

} // namespace zarno
