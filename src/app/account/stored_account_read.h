#pragma once

#include "core/xtream/xtream_account.h"

#include <QObject>
#include <functional>
#include <optional>

namespace kevora {

/// The read of the stored account that a start begins before any QML is loaded, so that the
/// store read and the lookup of the key that opens the entry run while the engine loads and
/// builds the first screen, instead of after it.
class StoredAccountRead {
public:
    /// None: no usable account is stored (no entry, one that does not open, or one that does
    /// not hold a readable account).
    using Outcome = std::optional<XtreamAccount>;

    /// Starts reading the stored account for this process's first screen.
    static void begin();

    /// Hands the read begun by begin() to `done` and forgets it: at once if it has completed,
    /// otherwise on this thread when it completes, unless `receiver` is gone by then. Gives
    /// false, and calls nothing, when no read was begun or it was already taken.
    static bool take(QObject* receiver, std::function<void(Outcome)> done);

    /// Reads the stored account now, for a start that began no read, and hands it to `done` as
    /// take() does once the read has completed.
    static void readNow(QObject* receiver, std::function<void(Outcome)> done);
};

} // namespace kevora
