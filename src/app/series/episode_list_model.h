#pragma once

#include "app/common/episode_value.h"
#include "app/common/vector_list_model.h"
#include "core/catalogue/catalogue_values.h"

#include <QString>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace kevora {

/// The episodes of a series as the details screen lists them: grouped by season, the seasons in
/// ascending numeric order (season 0, where episodes with an unreadable season key go, first;
/// season 2 before season 10), each season's episodes in the order the server's list has them.
/// Every row carries the header of its season ("Season 2"), which the list draws once above the
/// season's first episode.
class EpisodeListModel : public VectorListModel<Episode> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A SeriesDetailsSource makes the episodes of its series")

public:
    enum Role {
        TitleRole = Qt::UserRole + 1, ///< "title": the episode's title
        SubtitleRole,                 ///< "subtitle": "Episode " and its number
        SeasonRole,                   ///< "season": the season number
        SeasonTitleRole,              ///< "seasonTitle": the header, "Season " and the number
    };
    Q_ENUM(Role)

    explicit EpisodeListModel(QObject* parent = nullptr);

    /// Shows these episodes, grouped and ordered as above.
    void setEpisodes(std::vector<Episode> episodes);

    /// The episode of a row, for playing it; an invalid value outside the rows.
    Q_INVOKABLE kevora::EpisodeValue episode(int row) const;

    /// The header text of a season: "Season " and its number in decimal.
    static QString seasonTitle(qint64 season);
    /// The subtitle of an episode: "Episode " and its number in decimal.
    static QString episodeSubtitle(qint64 number);

    QHash<int, QByteArray> roleNames() const override;

protected:
    QVariant rowData(int row, int role) const override;
};

} // namespace kevora
