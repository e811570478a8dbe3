#include "app/live/live_channels_controller.h"

#include "app/common/recent_record.h"
#include "core/personal/favorites.h"

using namespace Qt::StringLiterals;

namespace kevora {

LiveChannelsController::LiveChannelsController(QObject* parent)
    : QObject(parent)
    , m_source(new StreamListSource(this))
    , m_zap(new ChannelZap(this)) {
    m_source->setKind(SectionKind::Live);
    // A new set of rows (a search, the list arriving) moves the played channel elsewhere.
    connect(m_source->model(), &QAbstractItemModel::modelReset, this, [this] {
        ++m_rowsGeneration;
        setPlayedRow(-1);
    });
    // The player steps through the rows it was opened with; while they are still the rows shown,
    // the list follows it.
    connect(m_zap, &ChannelZap::stepped, this, [this] {
        if (m_zapGeneration == m_rowsGeneration)
            setPlayedRow(m_zap->row());
    });
}

void LiveChannelsController::setAccount(const AccountValue& account) {
    if (account == m_account)
        return;
    m_account = account;
    m_source->setAccount(account);
    Q_EMIT inputsChanged();
}

void LiveChannelsController::setCategoryId(const QVariant& categoryId) {
    if (categoryId == m_categoryId)
        return;
    m_categoryId = categoryId;
    m_source->setCategoryId(categoryId);
    Q_EMIT inputsChanged();
}

void LiveChannelsController::setFavoritesOnly(bool favoritesOnly) {
    if (favoritesOnly == m_favoritesOnly)
        return;
    m_favoritesOnly = favoritesOnly;
    m_source->setFavoritesOnly(favoritesOnly);
    Q_EMIT inputsChanged();
}

void LiveChannelsController::setShown(bool shown) {
    if (shown == m_shown)
        return;
    m_shown = shown;
    Q_EMIT shownChanged();
}

void LiveChannelsController::componentComplete() {
    m_source->start();
}

StreamItemValue LiveChannelsController::channel(int row) const {
    return m_source->model()->item(row);
}

void LiveChannelsController::play(int row) {
    const StreamItemValue chosen = channel(row);
    if (!chosen.isValid() || m_playing || !m_account.isValid())
        return;
    QString url;
    try {
        url = m_account.client()->streamUrl(chosen.item());
    } catch (...) {
        return;
    }
    setPlaying(true);
    record(this, chosen.item(), std::move(url), row, m_rowsGeneration);
}

QCoro::Task<> LiveChannelsController::record(QPointer<LiveChannelsController> self,
                                             StreamItem channel, QString url, int row,
                                             int rowsGeneration) {
    const QString title = QString::fromStdString(channel.name);
    bool recorded = false;
    try {
        co_await recordStarted(channel, url);
        recorded = true;
    } catch (...) {
        // Not recorded: the player stays closed and the screen as it was.
    }
    if (!self)
        co_return;
    self->setPlaying(false);
    if (!recorded || !self->m_shown)
        co_return;
    const bool sameRows = rowsGeneration == self->m_rowsGeneration;
    self->setPlayedRow(sameRows ? row : -1);
    if (sameRows) {
        const StreamListModel* rows = self->m_source->model();
        self->m_zap->start(self->m_account, rows->list(), rows->rows(), row, url);
    } else {
        self->m_zap->start(self->m_account, {}, {}, -1, url);
    }
    self->m_zapGeneration = self->m_rowsGeneration;
    Q_EMIT self->playerRequested(title, url);
}

void LiveChannelsController::toggleFavorite(int row) {
    const StreamItemValue chosen = channel(row);
    if (chosen.isValid())
        toggle(this, chosen.item());
}

QCoro::Task<> LiveChannelsController::toggle(QPointer<LiveChannelsController> self,
                                             StreamItem channel) {
    bool added = false;
    try {
        added = co_await Favorites::toggle(std::move(channel));
    } catch (...) {
        co_return;
    }
    if (self && self->m_shown)
        Q_EMIT self->noticeRequested(added ? tr("Added to favorites")
                                           : tr("Removed from favorites"));
}

void LiveChannelsController::setPlaying(bool playing) {
    if (playing == m_playing)
        return;
    m_playing = playing;
    Q_EMIT playingChanged();
}

void LiveChannelsController::setPlayedRow(int row) {
    if (row == m_playedRow)
        return;
    m_playedRow = row;
    Q_EMIT playedRowChanged();
}

} // namespace kevora
