#include "app/personal/favorites_list_source.h"

#include "core/personal/favorites.h"
#include "core/personal/recent_history.h"
#include "core/personal/resume_positions.h"

namespace kevora {

FavoritesListSource::FavoritesListSource(QObject* parent)
    : ScreenRequest(parent)
    , m_model(new FavoritesListModel(this)) {}

void FavoritesListSource::setAccount(const AccountValue& account) {
    if (account == m_account)
        return;
    m_account = account;
    Q_EMIT accountChanged();
}

void FavoritesListSource::setShown(bool shown) {
    if (shown == m_shown)
        return;
    m_shown = shown;
    Q_EMIT shownChanged();
}

void FavoritesListSource::begin() {
    follow(Favorites::all(),
           [this](std::vector<StreamItem> items) { m_model->setItems(std::move(items)); });
}

bool FavoritesListSource::acceptsAction() const {
    return m_shown && !m_acting && state() == State::Ready;
}

void FavoritesListSource::remove(int row) {
    const StreamItem* item = m_model->at(row);
    if (item == nullptr || !acceptsAction())
        return;
    m_acting = true;
    removeAndReload(this, *item);
}

void FavoritesListSource::open(int row) {
    const StreamItem* item = m_model->at(row);
    if (item == nullptr || !acceptsAction())
        return;
    if (item->type == "series") {
        Q_EMIT seriesChosen(StreamItemValue(*item));
        return;
    }
    if (!m_account.isValid())
        return;
    // A favorite stored under another account or by an earlier version plays like any other:
    // the address is this account's, and the player shows what the server makes of it.
    QString url = m_account.client()->streamUrl(*item);
    std::optional<QString> icon;
    if (item->icon)
        icon = QString::fromStdString(*item->icon);
    m_acting = true;
    recordAndPlay(this, QString::fromStdString(item->name), std::move(url), std::move(icon),
                  ResumePositions::itemKey(QString::fromStdString(item->type), item->id));
}

QCoro::Task<> FavoritesListSource::removeAndReload(QPointer<FavoritesListSource> self,
                                                   StreamItem item) {
    bool removed = true;
    try {
        co_await Favorites::toggle(std::move(item));
    } catch (...) {
        removed = false;
    }
    if (!self)
        co_return;
    self->m_acting = false;
    if (removed && self->m_shown)
        self->restart();
}

QCoro::Task<> FavoritesListSource::recordAndPlay(QPointer<FavoritesListSource> self, QString title,
                                                 QString url, std::optional<QString> icon,
                                                 QString resumeKey) {
    bool recorded = true;
    try {
        co_await RecentHistory::add(title, url, std::move(icon));
    } catch (...) {
        recorded = false;
    }
    if (!self)
        co_return;
    self->m_acting = false;
    if (recorded && self->m_shown)
        Q_EMIT self->playRequested(title, url, resumeKey);
}

} // namespace kevora
