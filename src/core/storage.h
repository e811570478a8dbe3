#pragma once
// Stand-in until the account store lands; the real header replaces this file whole.
#include "core/xtream_account.h"
#include <optional>
#include <qcoro/qcorotask.h>
namespace kevora {
struct Storage {
    static QCoro::Task<std::optional<XtreamAccount>> load() { co_return std::nullopt; }
    static QCoro::Task<void> save(XtreamAccount) { co_return; }
    static QCoro::Task<void> clear() { co_return; }
};
} // namespace kevora
