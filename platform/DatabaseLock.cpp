#include "platform/DatabaseLock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarno {

namespace {

// Open-file-description locks: they conflict between two descriptors of one
// process as between processes (the tests hold both sides in one process),
// and closing some other descriptor of the file does not drop them.
bool setLock(int fd, short type, off_t start, off_t length)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// The kind of lock another holder keeps on that byte; F_UNLCK for none.
short lockOn(int fd, off_t start)
{
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = 1;
    if (::fcntl(fd, F_OFD_GETLK, &lock) != 0)
        return F_UNLCK;
    return lock.l_type;
}

// A lock file taken away by a program that failed to start may have been
// opened just before: a lock on that orphan would guard nothing.
bool stillNamed(int fd, const QByteArray& path)
{
    struct stat held {};
    struct stat named {};
    return ::fstat(fd, &held) == 0 && ::lstat(path.constData(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

} // namespace

DatabaseLock::DatabaseLock(QString path) : m_path(std::move(path)) {}

DatabaseLock::~DatabaseLock()
{
    unlock();
}

QString DatabaseLock::pathIn(const QString& folder)
{
    return folder + QStringLiteral("/ZARNO.mdb.lock");
}

bool DatabaseLock::isHeld(const QString& path, Holder holder)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    const bool held = lockOn(fd, off_t(holder)) != F_UNLCK;
    ::close(fd);
    return held;
}

bool DatabaseLock::lockShared(Holder holder)
{
    return lockFile(F_RDLCK, off_t(holder), true, nullptr, nullptr);
}

bool DatabaseLock::lockExclusive(Holders* holders, bool create, int* errorNumber)
{
    return lockFile(F_WRLCK, 0, create, errorNumber, holders);
}

bool DatabaseLock::lockFile(short type, long start, bool create, int* errorNumber, Holders* holders)
{
    if (m_fd >= 0)
        return true;
    const QByteArray path = QFile::encodeName(m_path);
    for (int attempt = 0; attempt < 3; ++attempt) {
        bool created = false;
        int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0 && errno == ENOENT && create) {
            fd = ::open(path.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_CREAT | O_EXCL, 0600);
            created = fd >= 0;
            if (fd < 0 && errno == EEXIST)
                continue;
        }
        if (fd < 0) {
            if (errorNumber)
                *errorNumber = errno;
            return false;
        }
        // The exclusive lock covers the whole file (a length of 0), every
        // holder's byte with it; a shared one only the holder's own byte.
        if (!setLock(fd, type, start, type == F_WRLCK ? 0 : 1)) {
            if (errorNumber)
                *errorNumber = errno;
            if (holders) {
                const short main = lockOn(fd, off_t(Holder::MainProgram));
                const short tray = lockOn(fd, off_t(Holder::TrayProgram));
                holders->mainProgram = main == F_RDLCK;
                holders->trayProgram = tray == F_RDLCK;
                holders->maintenance = main == F_WRLCK || tray == F_WRLCK;
            }
            ::close(fd);
            return false;
        }
        if (!stillNamed(fd, path)) {
            ::close(fd);
            continue;
        }
        m_fd = fd;
        m_created = created;
        return true;
    }
    if (errorNumber)
        *errorNumber = EAGAIN;
    return false;
}

void DatabaseLock::unlock()
{
    if (m_fd < 0)
        return;
    // Closing the descriptor releases its locks.
    ::close(m_fd);
    m_fd = -1;
    m_created = false;
}

void DatabaseLock::abandon()
{
    // Taken away while still held: whoever opened it meanwhile finds it
    // held, then no longer under its name.
    if (m_fd >= 0 && m_created)
        ::unlink(QFile::encodeName(m_path).constData());
    unlock();
}

} // namespace zarno
