#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>
#include <stdexcept>

namespace kevora {

/// Raised by protect when the current user's data protection cannot be used.
class ProtectionUnavailableError : public std::runtime_error {
public:
    ProtectionUnavailableError();
};

/// Encrypts `plain` (as UTF-8) for the current operating-system user and gives the standard
/// Base64 text to store. Fails with ProtectionUnavailableError when that is not possible. Runs on
/// the store worker, in turn with the store's other work.
QCoro::Task<QString> protect(QString plain);

/// The plain text of a stored value. A text whose first non-blank character is "{" is plain JSON
/// from an earlier version and comes back unchanged; otherwise none when it is not Base64, does not
/// decrypt for the current user (another user, another key, changed bytes) or is not UTF-8. Runs
/// on the store worker, in turn with the store's other work.
QCoro::Task<std::optional<QString>> unprotect(QString stored);

/// protect, blocking: only for work already running on the store worker, which alone keeps the
/// key. The first call of a process looks the key up (D-Bus, disk).
QString protectNow(const QString& plain);

/// unprotect, blocking: only for work already running on the store worker.
std::optional<QString> unprotectNow(const QString& stored);

/// Keeps the key file, used where no Secret Service answers, in `folder` from now on and forgets
/// the key found so far. Without it: "kevora" in the user's data folder. Work asked of the store
/// before this call still uses the earlier key. No effect on Windows.
void setProtectionKeyFolder(const QString& folder);

} // namespace kevora
