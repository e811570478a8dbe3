#pragma once

// The personal lists as a test leaves them in the shared store before the app reads them:
// favorites added one by one as the heart adds them, recent entries stored protected as the app
// stores them, and the recent list read back as the app reads it.
#include "core/catalogue/catalogue_values.h"
#include "core/personal/favorites.h"
#include "core/personal/recent_history.h"
#include "core/secrets/protected_value.h"
#include "core/store/preference_store.h"
#include "support/await_task.h"

#include <QStringList>
#include <QTest>
#include <cstdint>
#include <vector>

namespace kevora::test {

/// A stream item with what tells a favorite apart: id, name and type ("live", "movie",
/// "series").
inline StreamItem streamItem(std::int64_t id, const char* name, const char* type) {
    StreamItem item;
    item.id = id;
    item.name = name;
    item.type = type;
    return item;
}

/// Leaves those texts under `key` in the shared store as they are, readable to the app or not.
inline void storeTextList(const QString& key, const QStringList& texts) {
    QVERIFY(awaitTask(PreferenceStore::shared().setTextList(key, texts)).finished);
}

/// Adds each item to the favorites in order, as the heart does; each is to be new.
inline void storeFavorites(const std::vector<StreamItem>& items) {
    for (const StreamItem& item : items) {
        const auto added = awaitTask(Favorites::toggle(item));
        QVERIFY(added.finished && !added.error && *added.value);
    }
}

/// Stores the entries as they are, newest first, each protected as the app stores them.
inline void storeRecent(const std::vector<HistoryItem>& entries) {
    QStringList texts;
    for (const HistoryItem& entry : entries) {
        auto sealed = awaitTask(protect(QString::fromUtf8(entry.toJson())));
        QVERIFY(sealed.finished && !sealed.error);
        texts.append(*sealed.value);
    }
    storeTextList(QStringLiteral("recent_v1"), texts);
}

/// The recent list as the app reads it.
inline std::vector<HistoryItem> storedRecent() {
    auto read = awaitTask(RecentHistory::all());
    if (!read.finished || read.error)
        qFatal("the recent list could not be read");
    return *read.value;
}

} // namespace kevora::test
