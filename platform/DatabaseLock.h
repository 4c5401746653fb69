#pragma once

#include <QString>

namespace zarno {

// The lock beside the database that keeps the maintenance programs away from
// a file in use. The main program and the tray program hold it shared, each
// on its own byte, for as long as their connection is open; compaction and
// backup take the whole file exclusively. Nothing ever waits for it, and the
// kernel drops it when its holder ends, however it ends.
class DatabaseLock {
public:
    enum class Holder { MainProgram = 0, TrayProgram = 1 };

    // Who stood in the way of an exclusive lock.
    struct Holders {
        bool mainProgram = false;
        bool trayProgram = false;
        // Another compaction or backup.
        bool maintenance = false;
    };

    explicit DatabaseLock(QString path);
    ~DatabaseLock();
    DatabaseLock(const DatabaseLock&) = delete;
    DatabaseLock& operator=(const DatabaseLock&) = delete;

    // The lock file of the database in that folder.
    static QString pathIn(const QString& folder);

    // Whether that holder keeps its lock in the lock file at that path now;
    // false when there is no lock file.
    static bool isHeld(const QString& path, Holder holder);

    // False while a compaction or backup holds the file (or the lock file
    // cannot be opened).
    bool lockShared(Holder holder);
    // False while anyone else holds it; *holders then says who. Without
    // create, a missing lock file fails with *errorNumber ENOENT.
    bool lockExclusive(Holders* holders = nullptr, bool create = true, int* errorNumber = nullptr);
    bool isLocked() const { return m_fd >= 0; }
    void unlock();
    // Unlocks after a failed open, and takes the lock file away again when
    // this lock made it, so that a program that could not start leaves the
    // folder as it found it.
    void abandon();

private:
    bool lockFile(short type, long start, bool create, int* errorNumber, Holders* holders);
    QString m_path;
    int m_fd = -1;
    bool m_created = false;
};

} // namespace zarno
