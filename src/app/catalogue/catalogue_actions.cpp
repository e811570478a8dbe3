#include "app/catalogue/catalogue_actions.h"

#include "core/personal/favorites.h"
#include "core/personal/recent_history.h"
#include "core/personal/resume_positions.h"

using namespace Qt::StringLiterals;

namespace kevora {
namespace {

std::optional<QString> iconOf(const StreamItem& item) {
    if (!item.icon)
        return std::nullopt;
    return QString::fromStdString(*item.icon);
}

} // namespace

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

QString CatalogueActions::episodeRecordTitle(const QString& seriesName,
                                             const QString& episodeTitle) {
    return seriesName + u" - "_s + episodeTitle;
}

bool CatalogueActions::begin() {
    if (m_busy || !m_account.isValid())
        return false;
    setBusy(true);
    return true;
}

void CatalogueActions::play(const StreamItemValue& item) {
    if (!item.isValid() || !begin())
        return;
    const QString name = item.name();
    const StreamItem& chosen = item.item();
    recordThenReport(
        this, Start{name, m_account.client()->streamUrl(chosen), iconOf(chosen), name,
                    ResumePositions::itemKey(QString::fromStdString(chosen.type), chosen.id)});
}

void CatalogueActions::playEpisode(const StreamItemValue& series, const EpisodeValue& episode) {
    if (!series.isValid() || !episode.isValid() || !begin())
        return;
    const QString title = episode.title();
    QString resumeKey = u"episode:"_s + QString::fromStdString(episode.episode().id);
    if (!ResumePositions::isResumable(resumeKey))
        resumeKey.clear();
    recordThenReport(this, Start{episodeRecordTitle(series.name(), title),
                                 m_account.client()->episodeUrl(episode.episode()),
                                 iconOf(series.item()), title, std::move(resumeKey)});
}

void CatalogueActions::toggleFavorite(const StreamItemValue& item) {
    if (!item.isValid() || !begin())
        return;
    toggleThenReport(this, item.item());
}

bool CatalogueActions::mayReport(const QPointer<CatalogueActions>& self) {
    if (!self)
        return false;
    self->setBusy(false);
    return self && self->m_screenOpen;
}

QCoro::Task<> CatalogueActions::recordThenReport(QPointer<CatalogueActions> self, Start start) {
    bool recorded = true;
    try {
        co_await RecentHistory::add(start.recordTitle, start.url, start.icon);
    } catch (...) {
        // The screen stays as it is: no player, nothing shown.
        recorded = false;
    }
    if (mayReport(self) && recorded)
        Q_EMIT self->playerReady(start.playerTitle, start.url, start.resumeKey);
}

QCoro::Task<> CatalogueActions::toggleThenReport(QPointer<CatalogueActions> self, StreamItem item) {
    std::optional<bool> added;
    try {
        added = co_await Favorites::toggle(std::move(item));
    } catch (...) {
        // Nothing is shown for a failed toggle.
    }
    if (mayReport(self) && added)
        Q_EMIT self->favoriteToggled(*added);
}

} // namespace kevora
