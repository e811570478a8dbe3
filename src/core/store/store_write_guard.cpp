#include "core/store/store_write_guard.h"

#include <QFile>

#ifndef _WIN32
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace kevora {

#ifdef _WIN32

StoreWriteGuard::StoreWriteGuard(const QString&) {}

StoreWriteGuard::~StoreWriteGuard() = default;

#else

StoreWriteGuard::StoreWriteGuard(const QString& file) {
    const QByteArray guard = QFile::encodeName(file + u".guard"_s);
    m_descriptor = ::open(guard.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_descriptor < 0)
        return;
    int locked = -1;
    do
        locked = ::flock(m_descriptor, LOCK_EX);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        ::close(m_descriptor);
        m_descriptor = -1;
        return;
    }
    // Qt names its lock file after the file, and the lock it takes to remove a stale one after
    // that lock file.
    const QString qtLock = file + u".lock"_s;
    QFile::remove(qtLock + u".rmlock"_s);
    QFile::remove(qtLock);
}

StoreWriteGuard::~StoreWriteGuard() {
    // Closing releases the lock.
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

#endif

} // namespace kevora
