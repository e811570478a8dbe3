/*
 * Loads the stored favorites into the model and lets a shown row be removed or opened. Removing
 * and playing both raise m_acting until their callback lowers it, which is what makes
 * acceptsAction() refuse a second action meanwhile.
 */
#include "app/personal/favorites_list_source.h"

#include "app/common/favorite_toggle.h"
#include "app/common/play_start.h"
#include "core/personal/favorites.h"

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
    FavoriteToggle::toggle(this, *item, [this](std::optional<bool> toggled) {
        // Lowered whatever the outcome, since a failed toggle must not block later actions.
        m_acting = false;
        // Any answer reloads, true or false; only a toggle without one leaves the rows alone.
        if (toggled && m_shown)
            restart();
    });
}

void FavoritesListSource::open(int row) {
    const StreamItem* item = m_model->at(row);
    if (item == nullptr || !acceptsAction())
        return;
    // Handled before the account check and without raising m_acting: nothing is recorded for a
    // series, so it opens even without a valid account.
    if (item->type == "series") {
        Q_EMIT seriesChosen(StreamItemValue(*item));
        return;
    }
    if (!m_account.isValid())
        return;
    // A favorite stored under another account or by an earlier version plays like any other:
    // the address is this account's, and the player shows what the server makes of it.
    const PlayStart start = PlayStart::ofItem(*m_account.client(), *item);
    m_acting = true;
    // Captures `start` by value, as the local one is gone when recording ends.
    start.recordThen(this, [this, start](bool recorded) {
        m_acting = false;
        if (recorded && m_shown)
            Q_EMIT playRequested(start.playerTitle, start.url, start.resumeKey);
    });
}

} // namespace kevora
