/*
 * Passes the account, category and favorites filter on to one list request and turns a chosen row
 * into a request for the player. play() records the channel first; its callback reaches
 * openPlayer(), which fills the zap and emits playerRequested. Every model reset raises
 * m_rowsGeneration, and a row number kept from earlier counts only while its generation still
 * matches, both after the wait for recording and on later steps of the zap.
 */
#include "app/live/live_channels_controller.h"

#include "app/common/favorite_toggle.h"
#include "app/common/play_start.h"

using namespace Qt::StringLiterals;

namespace kevora {

LiveChannelsController::LiveChannelsController(QObject* parent)
    : QObject(parent)
    , m_source(new StreamListSource(this))
    , m_zap(new ChannelZap(this)) {
    m_source->setKind(SectionKind::Live);
    // A new set of rows (a search, the list arriving) moves the played channel elsewhere.
    connect(m_source->model(), &QAbstractItemModel::modelReset, this, [this] {
        // From here on, a play still being recorded and the zap both hold an older number, so
        // their rows no longer count as rows of this model.
        ++m_rowsGeneration;
        setPlayedRow(-1);
    });
    // The player steps through the rows it was opened with; while they are still the rows shown,
    // the list follows it.
    connect(m_zap, &ChannelZap::stepped, this, [this] {
        // With a zap filled at generation 3 and a search since, this compares 3 with 4: the zap
        // goes on through its own rows, but its row number would mark a different channel here.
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
    std::optional<PlayStart> start;
    try {
        start = PlayStart::ofItem(*m_account.client(), chosen.item());
    } catch (...) {
        return;
    }
    setPlaying(true);
    // `start` is captured by value because the local optional is gone once recording ends, and the
    // generation is the one the row was chosen under.
    start->recordThen(
        this, [this, start = *start, row, rowsGeneration = m_rowsGeneration](bool recorded) {
            // Lowered on failure too; left raised, it would make every later play() return early.
            setPlaying(false);
            // Not recorded: the player stays closed and the screen as it was.
            if (recorded && m_shown)
                openPlayer(start, row, rowsGeneration);
        });
}

void LiveChannelsController::openPlayer(const PlayStart& start, int row, int rowsGeneration) {
    const bool sameRows = rowsGeneration == m_rowsGeneration;
    setPlayedRow(sameRows ? row : -1);
    if (sameRows) {
        const StreamListModel* rows = m_source->model();
        m_zap->start(m_account, rows->list(), rows->rows(), row, start.url);
    } else {
        // The rows changed during recording: the channel still plays, but the zap gets no rows, so
        // its count is 0 and step() returns at once.
        m_zap->start(m_account, {}, {}, -1, start.url);
    }
    m_zapGeneration = m_rowsGeneration;
    // Emitted last, so that a handler finds playedRow and the zap already set.
    Q_EMIT playerRequested(start.playerTitle, start.url);
}

void LiveChannelsController::toggleFavorite(int row) {
    const StreamItemValue chosen = channel(row);
    if (!chosen.isValid())
        return;
    FavoriteToggle::toggle(this, chosen.item(), [this](std::optional<bool> added) {
        // Tests for an answer, not for true: false gets its sentence as well.
        if (added && m_shown)
            Q_EMIT noticeRequested(FavoriteToggle::sentence(*added));
    });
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
