#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kevora::demo {

enum class DemoSection { live, movies, series };

struct DemoCategory {
    QString id;
    QString name;
};

/// One channel, movie or series of the demo catalogue.
struct DemoItem {
    qint64 id = 0;
    int number = 0; ///< position in its section, from 1 ("num")
    QString name;
    QString categoryId;
    QString extension; ///< container of a movie; empty for channels and series
    int year = 0;
    int rating10 = 0; ///< rating out of 100, shown as a tenth-point score
};

/// One episode of a demo series.
struct DemoEpisode {
    qint64 id = 0;
    qint64 seriesId = 0;
    int season = 0;
    int number = 0;
    QString title;
    QString extension;
};

/// The demo account's catalogue: a few categories per section and the same number of items in
/// every section, all made from fixed word lists, so every run and every size gives the same
/// names and ids. Channel and movie ids share one range, as on real panels.
class DemoCatalogue {
public:
    explicit DemoCatalogue(int itemsPerSection);

    const QList<DemoCategory>& categories(DemoSection section) const;
    const QList<DemoItem>& items(DemoSection section) const;
    /// The item of that id in the section, if there is one.
    const DemoItem* find(DemoSection section, qint64 id) const;
    /// Adds a live category with channels of these names at the end of the live section; gives
    /// the id of the first channel, the others following it.
    qint64 addLiveCategory(const QString& name, const QStringList& channelNames);

    /// The episodes of a series, season by season; the last series has none yet.
    QList<DemoEpisode> episodes(const DemoItem& series) const;
    std::optional<DemoEpisode> findEpisode(qint64 episodeId) const;
    /// The movie with two audio tracks and subtitles: the first of the movies section.
    qint64 tracksMovieId() const { return m_movies.firstId; }

private:
    struct Section {
        QList<DemoCategory> categories;
        QList<DemoItem> items;
        qint64 firstId = 0;
    };

    const Section& section(DemoSection which) const;

    Section m_live;
    Section m_movies;
    Section m_series;
};

} // namespace kevora::demo
