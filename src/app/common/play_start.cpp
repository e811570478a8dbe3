/*
 * Gathers what a stream start needs from the catalogue values and the client, then files it in the
 * recent history. Both factories fill every field up front, so recording needs neither the client
 * nor the item again.
 */
#include "app/common/play_start.h"

#include "app/common/guarded_await.h"
#include "core/personal/recent_history.h"
#include "core/personal/resume_positions.h"
#include "core/xtream/xtream_api.h"

using namespace Qt::StringLiterals;

namespace kevora {
namespace {

std::optional<QString> iconOf(const StreamItem& item) {
    if (!item.icon)
        return std::nullopt;
    return QString::fromStdString(*item.icon);
}

} // namespace

PlayStart PlayStart::ofItem(const XtreamApi& client, const StreamItem& item) {
    const QString name = QString::fromStdString(item.name);
    return PlayStart{
        .recordTitle = name,
        .url = client.streamUrl(item),
        .icon = iconOf(item),
        .playerTitle = name,
        .resumeKey = ResumePositions::itemKey(QString::fromStdString(item.type), item.id),
    };
}

PlayStart PlayStart::ofEpisode(const XtreamApi& client, const StreamItem& series,
                               const Episode& episode) {
    const QString title = QString::fromStdString(episode.title);
    return PlayStart{
        .recordTitle = episodeRecordTitle(QString::fromStdString(series.name), title),
        .url = client.episodeUrl(episode),
        .icon = iconOf(series),
        .playerTitle = title,
        .resumeKey = ResumePositions::episodeKey(QString::fromStdString(episode.id)),
    };
}

// A series "Harbour" with an episode "Pilot" gives "Harbour - Pilot".
QString PlayStart::episodeRecordTitle(const QString& seriesName, const QString& episodeTitle) {
    return seriesName + u" - "_s + episodeTitle;
}

QCoro::Task<> PlayStart::record() const {
    // Not a coroutine: the task gets its own copies, so this start may go before it ends.
    return RecentHistory::add(recordTitle, url, icon);
}

// The awaiting coroutine owns the task and `done`, so this start may be destroyed while the write
// is pending. A failed write reaches `done` as false, not as an exception.
void PlayStart::recordThen(QObject* receiver, std::function<void(bool recorded)> done) const {
    guardedAwait(receiver, record(), [done = std::move(done)](TaskOutcome<void> outcome) {
        done(outcome.succeeded());
    });
}

} // namespace kevora
