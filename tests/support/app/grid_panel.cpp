/*
 * Serves a small made-up panel over HTTP and reads back what the grid screens show of it. The
 * constructor sets up the routes, and the list and details answers are put together from the
 * panel's public members as requests come in. Free functions build the JSON for series details,
 * write and read the app's settings file, and collect the visible poster tiles by way of
 * shownRows().
 */
#include "support/app/grid_panel.h"

#include "support/screen_pixels.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

using namespace Qt::StringLiterals;

namespace kevora::test {

GridPanel::GridPanel() {
    const HttpResponse drama = jsonAnswer(categoriesAnswer({{u"21"_s, u"Drama"_s}}));
    // The handlers read `movies`, `series` and `seriesInfo` at each request, so a test may fill or
    // change them after construction. They capture `this`, so the panel has to stay where it was
    // built.
    servePanel(m_server,
               {{u"get_vod_categories"_s, drama},
                {u"get_series_categories"_s, drama},
                {u"get_vod_streams"_s,
                 [this](const HttpRequest&) {
                     return jsonAnswer(listAnswer(movies, 1, false));
                 }},
                {u"get_series"_s,
                 [this](const HttpRequest&) {
                     return jsonAnswer(listAnswer(series, 1001, true));
                 }},
                {u"get_series_info"_s,
                 [this](const HttpRequest& request) {
                     // A missing or non-numeric id becomes 0, which gets "{}" unless a test stored
                     // an answer under 0.
                     const qint64 id =
                         request.queryValue(u"series_id"_s).value_or(QString()).toLongLong();
                     return jsonAnswer(seriesInfo.value(id, "{}"));
                 }}},
               jsonAnswer("[]"));
    // 47 shares no factor with 360, so the 24 hues all differ: poster 7 has hue 329 and poster 8
    // wraps round to 16.
    for (int n = 0; n < 24; ++n)
        m_server.route(
            "/poster/" + QByteArray::number(n) + ".png",
            HttpResponse::withBody(plainPng({300, 450}, QColor::fromHsv((n * 47) % 360, 160, 200)),
                                   "image/png"));
}

int GridPanel::requestsFor(const QString& action) const {
    return test::requestsFor(m_server, action);
}

QString GridPanel::poster(int n) const {
    return m_server.url(u"/poster/%1.png"_s.arg(n));
}

QByteArray GridPanel::listAnswer(const QList<PanelItem>& items, qint64 firstId,
                                 bool areSeries) const {
    QJsonArray list;
    qint64 id = firstId;
    for (const PanelItem& item : items) {
        QJsonObject object{{u"name"_s, item.name}, {u"category_id"_s, u"21"_s}};
        object.insert(areSeries ? u"series_id"_s : u"stream_id"_s, id++);
        // An empty string is still sent as an address; only an absent one leaves the key out.
        if (item.icon)
            object.insert(areSeries ? u"cover"_s : u"stream_icon"_s, *item.icon);
        if (!areSeries)
            object.insert(u"container_extension"_s, item.extension);
        list.append(object);
    }
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

QByteArray seriesInfoAnswer(const QJsonObject& info,
                            const QList<std::pair<QString, QJsonArray>>& seasons) {
    // Written by hand so that the season keys keep the order given.
    QByteArray episodes = "{";
    for (const auto& [key, list] : seasons) {
        if (episodes.size() > 1)
            episodes += ',';
        // Wrapping the key in an array gets it quoted and escaped by Qt; cutting the brackets off
        // then turns ["2"] into "2". A QJsonObject would sort the keys and put "10" before "2".
        episodes += QJsonDocument(QJsonArray{key}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
        episodes += ':' + QJsonDocument(list).toJson(QJsonDocument::Compact);
    }
    episodes += '}';
    return "{\"info\":" + QJsonDocument(info).toJson(QJsonDocument::Compact) +
           ",\"episodes\":" + episodes + '}';
}

QJsonObject episodeObject(const QString& id, const QString& title, int number) {
    return {{u"id"_s, id},
            {u"title"_s, title},
            {u"episode_num"_s, number},
            {u"container_extension"_s, u"mp4"_s}};
}

void storeTexts(const QString& storeFolder, const QString& key, const QStringList& texts) {
    QSettings store(storeFolder + u"/kevora.ini"_s, QSettings::IniFormat);
    store.setValue(key, texts);
    // Writes the file now, so the app finds the texts when it opens the store.
    store.sync();
}

QStringList storedTexts(const QString& storeFolder, const QString& key) {
    return QSettings(storeFolder + u"/kevora.ini"_s, QSettings::IniFormat)
        .value(key)
        .toStringList();
}

QList<QQuickItem*> shownTiles(AppWindow& app) {
    return shownRows(onScreen(app, u"posterGridView"_s), u"posterTile"_s);
}

QStringList shownNames(AppWindow& app) {
    QStringList names;
    for (QQuickItem* tile : shownTiles(app))
        names.append(tile->property("name").toString());
    return names;
}

QQuickItem* tileNamed(AppWindow& app, const QString& name) {
    // Goes through the tiles in reading order, so the first of several equal names wins; one
    // scrolled out of view is not found.
    for (QQuickItem* tile : shownTiles(app))
        if (tile->property("name").toString() == name)
            return tile;
    return nullptr;
}

} // namespace kevora::test
