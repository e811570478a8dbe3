/*
 * Runs the user's choice on a catalogue item as one guarded action: begin() takes the busy flag,
 * an asynchronous store write follows, and finish() releases the flag before the outcome is
 * signalled. Playing an item and playing an episode differ only in the PlayStart they build and
 * share recordThenReport().
 */
#include "app/catalogue/catalogue_actions.h"

#include "app/common/favorite_toggle.h"
#include "app/common/guarded_await.h"
#include "app/common/play_start.h"

namespace kevora {

CatalogueActions::CatalogueActions(QObject* parent)
    : QObject(parent) {}

void CatalogueActions::setAccount(const AccountValue& account) {
    if (account == m_account)
        return;
    m_account = account;
    Q_EMIT accountChanged();
}

void CatalogueActions::setScreenOpen(bool open) {
    if (open == m_screenOpen)
        return;
    m_screenOpen = open;
    Q_EMIT screenOpenChanged();
}

void CatalogueActions::setBusy(bool busy) {
    if (busy == m_busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

// Claims the single action slot. After true, busy stays set until finish() runs, so a caller must
// start its write.
bool CatalogueActions::begin() {
    if (m_busy || !m_account.isValid())
        return false;
    setBusy(true);
    return true;
}

void CatalogueActions::play(const StreamItemValue& item) {
    // The item is tested first: an invalid one returns before begin() and so cannot leave busy
    // set.
    if (!item.isValid() || !begin())
        return;
    recordThenReport(PlayStart::ofItem(*m_account.client(), item.item()));
}

void CatalogueActions::playEpisode(const StreamItemValue& series, const EpisodeValue& episode) {
    if (!series.isValid() || !episode.isValid() || !begin())
        return;
    recordThenReport(PlayStart::ofEpisode(*m_account.client(), series.item(), episode.episode()));
}

void CatalogueActions::toggleFavorite(const StreamItemValue& item) {
    if (!item.isValid() || !begin())
        return;
    FavoriteToggle::toggle(this, item.item(), [this](std::optional<bool> added) {
        // Nothing is shown for a failed toggle.
        finish([this, added] {
            // Tests the optional, not its value: an empty one is a failed write, while a held
            // false is a successful removal.
            if (added)
                Q_EMIT favoriteToggled(*added, FavoriteToggle::sentence(*added));
        });
    });
}

void CatalogueActions::recordThenReport(const PlayStart& start) {
    // The start is captured by value because the reference may no longer hold when the write ends.
    start.recordThen(this, [this, start](bool recorded) {
        // Not recorded: the screen stays as it is, no player, nothing shown.
        finish([this, start, recorded] {
            if (recorded)
                Q_EMIT playerReady(start.playerTitle, start.url, start.resumeKey);
        });
    });
}

void CatalogueActions::finish(const std::function<void()>& report) {
    // Whoever listens to busy may close the screen; then nothing more is reported.
    auto reportWhileOpen = guardedCall(this, [this, &report] {
        if (m_screenOpen)
            report();
    });
    // Clearing busy first lets a listener to the report start the next action; the open flag is
    // read afterwards, so a screen closed by busyChanged gets no report.
    setBusy(false);
    reportWhileOpen();
}

} // namespace kevora
