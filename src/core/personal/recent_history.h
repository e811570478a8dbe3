#pragma once

#include "core/personal/history_item.h"

#include <QCoroTask>
#include <QString>
#include <optional>
#include <vector>

namespace kevora {

/// The streams the user started, newest first, at most 25 and one per URL, kept under
/// "recent_v1" in the preference store. Every entry is protected on its own, since its URL
/// carries the account's credentials.
class RecentHistory {
public:
    /// The most entries the list keeps.
    static constexpr std::size_t maxEntries = 25;

    RecentHistory() = delete;

    /// Records that the stream at `url` was started now: an earlier entry for the same URL goes,
    /// the new one comes first, the oldest beyond the limit are dropped, and the list is written
    /// back protected. Entries that no longer decrypt are dropped with it. A list that cannot be
    /// read fails the call and is not written.
    static QCoro::Task<void> add(QString title, QString url, std::optional<QString> icon);

    /// The entries, newest first; empty when none was ever stored. Entries that do not decrypt for
    /// this user are left out; one that decrypts but cannot be read fails the whole read with
    /// FormatError.
    static QCoro::Task<std::vector<HistoryItem>> all();

    /// Removes the whole list from the store.
    static QCoro::Task<void> clear();
};

} // namespace kevora
