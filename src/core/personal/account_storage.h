#pragma once

#include "core/xtream/xtream_account.h"

#include <QCoroTask>
#include <optional>

namespace kevora {

/// The signed-in account, kept protected under "xtream_account" in the preference store.
class Storage {
public:
    Storage() = delete;

    /// Stores the account's JSON text protected, replacing any earlier entry. Fails when the
    /// store cannot be written or the user's data protection is not available.
    static QCoro::Task<void> save(XtreamAccount account);

    /// The stored account; none when there is no entry or it does not decrypt for this user.
    /// Fails with FormatError when it decrypts but holds no readable account; the entry is left
    /// as it is.
    static QCoro::Task<std::optional<XtreamAccount>> load();

    /// Removes the account entry and nothing else.
    static QCoro::Task<void> clear();
};

} // namespace kevora
