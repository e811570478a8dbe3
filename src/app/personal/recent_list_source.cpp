/*
 * Loads the recent entries into the model, reloads them after a successful clearing, and hands a
 * chosen entry's title and address out through playRequested.
 */
#include "app/personal/recent_list_source.h"

#include "app/common/guarded_await.h"
#include "core/personal/recent_history.h"

namespace kevora {

RecentListSource::RecentListSource(QObject* parent)
    : ScreenRequest(parent)
    , m_model(new RecentListModel(this)) {}

void RecentListSource::setShown(bool shown) {
    if (shown == m_shown)
        return;
    m_shown = shown;
    Q_EMIT shownChanged();
}

void RecentListSource::begin() {
    follow(RecentHistory::all(),
           [this](std::vector<HistoryItem> entries) { m_model->setEntries(std::move(entries)); });
}

void RecentListSource::clear() {
    if (!m_shown)
        return;
    guardedAwait(this, RecentHistory::clear(), [this](TaskOutcome<void> cleared) {
        if (cleared.succeeded() && m_shown)
            restart();
    });
}

void RecentListSource::play(int row) {
    const HistoryItem* entry = m_model->at(row);
    if (entry == nullptr || !m_shown || state() != State::Ready)
        return;
    // Copied because a directly connected handler runs inside the emit and could cause the rows to
    // be replaced while `entry` still points into them.
    const HistoryItem chosen = *entry;
    Q_EMIT playRequested(chosen.title, chosen.url);
}

} // namespace kevora
