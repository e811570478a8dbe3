#include "core/personal/recent_history.h"

#include "core/secrets/protected_value.h"
#include "core/store/preference_store.h"
#include "core/store/store_worker.h"

#include <QDateTime>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace kevora {
namespace {

const QString listKey = u"recent_v1"_s;

std::vector<HistoryItem> readAll(const PreferenceStore& store) {
    const std::optional<QStringList> stored = store.textListNow(listKey);
    std::vector<HistoryItem> items;
    if (!stored)
        return items;
    items.reserve(static_cast<std::size_t>(stored->size()));
    for (const QString& text : *stored) {
        const std::optional<QString> json = unprotectNow(text);
        if (json)
            items.push_back(HistoryItem::fromJson(json->toUtf8()));
    }
    return items;
}

void addNow(const PreferenceStore& store, HistoryItem started) {
    std::vector<HistoryItem> items = readAll(store);

    std::erase_if(items, [&started](const HistoryItem& entry) { return entry.url == started.url; });
    items.insert(items.begin(), std::move(started));
    if (items.size() > RecentHistory::maxEntries)
        items.resize(RecentHistory::maxEntries);

    QStringList texts;
    texts.reserve(static_cast<qsizetype>(items.size()));
    for (const HistoryItem& entry : items)
        texts.append(protectNow(QString::fromUtf8(entry.toJson())));
    store.setTextListNow(listKey, texts);
}

} // namespace

// Each operation is one piece of work on the store worker: a change reads, opens, changes, seals
// and writes the list there, so changes run whole and in the order they were asked for.

QCoro::Task<std::vector<HistoryItem>> RecentHistory::all() {
    return StoreWorker::run([store = PreferenceStore::shared()] { return readAll(store); });
}

QCoro::Task<void> RecentHistory::add(QString title, QString url, std::optional<QString> icon) {
    // Stamped at the call: the stream started now, whatever waits before it in the store's queue.
    HistoryItem started{.title = std::move(title),
                        .url = std::move(url),
                        .icon = std::move(icon),
                        .at = QDateTime::currentMSecsSinceEpoch()};
    return StoreWorker::run([store = PreferenceStore::shared(), started = std::move(started)] {
        addNow(store, started);
    });
}

QCoro::Task<void> RecentHistory::clear() {
    return StoreWorker::run([store = PreferenceStore::shared()] { store.removeNow(listKey); });
}

} // namespace kevora
