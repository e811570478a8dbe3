/*
 * Turns a flat list of episodes into rows ordered by season and answers the view's role queries
 * from them. setEpisodes() regroups the list before it replaces the rows, so rows of one season
 * are always adjacent and a header drawn per season appears once.
 */
#include "app/series/episode_list_model.h"

#include <algorithm>
#include <map>

using namespace Qt::StringLiterals;

namespace kevora {
namespace {

/// The episodes season by season, seasons ascending; inside a season the order they came in.
std::vector<Episode> groupedBySeason(std::vector<Episode> episodes) {
    // The map's numeric keys give the season order, and push_back keeps the arrival order within
    // each: S2E1, S1E1, S2E2 becomes S1E1, S2E1, S2E2.
    std::map<std::int64_t, std::vector<Episode>> seasons;
    for (Episode& episode : episodes)
        seasons[episode.season].push_back(std::move(episode));
    std::vector<Episode> grouped;
    // Only the elements were moved from, so the vector still has its full size here.
    grouped.reserve(episodes.size());
    for (auto& [season, members] : seasons)
        std::move(members.begin(), members.end(), std::back_inserter(grouped));
    return grouped;
}

} // namespace

EpisodeListModel::EpisodeListModel(QObject* parent)
    : VectorListModel(parent) {}

void EpisodeListModel::setEpisodes(std::vector<Episode> episodes) {
    setRows(groupedBySeason(std::move(episodes)));
}

EpisodeValue EpisodeListModel::episode(int row) const {
    // The pointer is null for a row without an episode, which becomes a default-constructed value.
    const Episode* chosen = at(row);
    return chosen ? EpisodeValue(*chosen) : EpisodeValue();
}

QString EpisodeListModel::seasonTitle(qint64 season) {
    return tr("Season %1").arg(season);
}

QString EpisodeListModel::episodeSubtitle(qint64 number) {
    return tr("Episode %1").arg(number);
}

QVariant EpisodeListModel::rowData(int row, int role) const {
    const Episode& episode = rowAt(row);
    switch (role) {
    case TitleRole:
        return QString::fromStdString(episode.title);
    case SubtitleRole:
        return episodeSubtitle(episode.episodeNum);
    case SeasonRole:
        return qint64(episode.season);
    case SeasonTitleRole:
        return seasonTitle(episode.season);
    default:
        return {};
    }
}

QHash<int, QByteArray> EpisodeListModel::roleNames() const {
    return {{TitleRole, "title"},
            {SubtitleRole, "subtitle"},
            {SeasonRole, "season"},
            {SeasonTitleRole, "seasonTitle"}};
}

} // namespace kevora
