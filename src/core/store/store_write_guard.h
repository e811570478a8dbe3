#pragma once

#include <QString>

namespace kevora {

/// Lets one process at a time change the preference store's file, and clears what a killed
/// writer left behind. Qt locks the file while it rewrites it, with a lock file beside it; a
/// writer killed while it holds that lock leaves the file there, at times empty, and the next
/// writer then waits up to 30 seconds for it to count as stale, freezing whatever thread
/// writes. This guard is a lock the system releases when its holder ends, however it ends
/// (flock on "<file>.guard"): while it is held no live writer of ours holds Qt's lock, so a
/// Qt lock found then is a dead writer's and is removed. Does nothing on Windows, where the
/// store is the registry.
class StoreWriteGuard {
public:
    /// Waits for the guard of `file` and removes a lock a killed writer left. Without a folder
    /// to hold the guard there is nothing to guard: the write then fails or makes the folder.
    explicit StoreWriteGuard(const QString& file);
    ~StoreWriteGuard();

    StoreWriteGuard(const StoreWriteGuard&) = delete;
    StoreWriteGuard& operator=(const StoreWriteGuard&) = delete;

private:
    int m_descriptor = -1;
};

} // namespace kevora
