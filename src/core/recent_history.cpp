/*
 * Keeps the recent items, newest first, as one list of separately protected JSON texts in the
 * preference store. add() opens the whole list through all(), changes it in memory, then seals
 * every entry anew and writes the list back. add() and clear() take turns in one shared queue, so
 * that neither cuts into the other's work; all() takes no turn, so add() can call it during its
 * own.
 */
#include "core/recent_history.h"

#include "core/library_change_queue.h"
#include "core/preference_store.h"
#include "core/protected_value.h"

#include <QDateTime>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace kevora {
namespace {

const QString listKey = u"recent_v1"_s;

LibraryChangeQueue& changes() {
    static LibraryChangeQueue queue;
    return queue;
}

} // namespace

QCoro::Task<std::vector<HistoryItem>> RecentHistory::all() {
    const PreferenceStore store = PreferenceStore::shared();
    const std::optional<QStringList> stored = co_await store.textList(listKey);
    std::vector<HistoryItem> items;
    if (!stored)
        co_return items;
    items.reserve(static_cast<std::size_t>(stored->size()));
    for (const QString& text : *stored) {
        // An entry that cannot be opened is left out, and the rest still load.
        const std::optional<QString> json = co_await unprotect(text);
        if (json)
            items.push_back(HistoryItem::fromJson(json->toUtf8()));
    }
    co_return items;
}

QCoro::Task<void> RecentHistory::add(QString title, QString url, std::optional<QString> icon) {
    const LibraryChangeQueue::Turn turn = co_await changes().begin();
    std::vector<HistoryItem> items = co_await all();

    // Dropping the earlier entry moves a repeated address to the front: B, A plus A gives A, B.
    // This must come before `url` is moved from below.
    std::erase_if(items, [&url](const HistoryItem& entry) { return entry.url == url; });
    HistoryItem started{.title = std::move(title),
                        .url = std::move(url),
                        .icon = std::move(icon),
                        .at = QDateTime::currentMSecsSinceEpoch()};
    items.insert(items.begin(), std::move(started));
    if (items.size() > maxEntries)
        items.resize(maxEntries);

    QStringList texts;
    texts.reserve(static_cast<qsizetype>(items.size()));
    for (const HistoryItem& entry : items) {
        const QString json = QString::fromUtf8(entry.toJson());
        // If this throws, the stored list stays as it was, since the write comes only after every
        // entry is sealed.
        const QString stored = co_await protect(json);
        texts.append(stored);
    }
    const PreferenceStore store = PreferenceStore::shared();
    co_await store.setTextList(listKey, texts);
}

QCoro::Task<void> RecentHistory::clear() {
    const LibraryChangeQueue::Turn turn = co_await changes().begin();
    const PreferenceStore store = PreferenceStore::shared();
    co_await store.remove(listKey);
}

} // namespace kevora
