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

    // Creates the folder (mode 0700) when it does not exist yet. True only
    // for the call that actually created it: the first run of the
    // installation, which is the one allowed to create the database.
    static bool prepare(QString* error = nullptr);

    // Creates a private sub-folder (mode 0700) unless it exists; false and
    // the system's errno in *errorNumber when that fails.
    static bool ensurePrivateFolder(const QString& path, int* errorNumber = nullptr,
                                    QString* errorText = nullptr);
};

} // namespace zarno
