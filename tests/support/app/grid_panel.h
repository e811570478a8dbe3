#pragma once

#include "support/app/app_window.h"
#include "support/app/screen_driver.h"
#include "support/panel_api.h"

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QJsonArray>
#include <QList>
#include <QQuickItem>
#include <QString>
#include <QStringList>
#include <optional>

namespace kevora::test {

/// A movie or a series as the loopback panel lists it; no icon member at all when `icon` is
/// none.
struct PanelItem {
    QString name;
    std::optional<QString> icon;
    QString extension = QStringLiteral("mkv");
};

/// A panel on the loopback server for the grid screens: one category per section, the movies
/// and series a test gives it, each series' details by id, and posters under /poster/<n>.png
/// (a PNG of one colour per n).
class GridPanel {
public:
    GridPanel();

    QString origin() const { return m_server.origin(); }
    TestHttpServer& server() { return m_server; }
    /// Requests that asked for this action.
    int requestsFor(const QString& action) const;

    /// The address of poster n.
    QString poster(int n) const;

    /// Movies have ids from 1, series from 1001, in list order.
    QList<PanelItem> movies;
    QList<PanelItem> series;
    /// The answer to get_series_info by series id; "{}" for any other.
    QHash<qint64, QByteArray> seriesInfo;

private:
    QByteArray listAnswer(const QList<PanelItem>& items, qint64 firstId, bool areSeries) const;

    TestHttpServer m_server;
};

/// A series details answer: `info` as given, episodes grouped under their season keys in the
/// order given.
QByteArray seriesInfoAnswer(const QJsonObject& info,
                            const QList<std::pair<QString, QJsonArray>>& seasons);
/// One episode object.
QJsonObject episodeObject(const QString& id, const QString& title, int number);

/// Writes a list of texts under `key` into the window's store before the app starts.
void storeTexts(const QString& storeFolder, const QString& key, const QStringList& texts);
/// The list of texts under `key` in the store's file right now, read directly.
QStringList storedTexts(const QString& storeFolder, const QString& key);

/// The poster tiles the grid shows whole or in part, in reading order.
QList<QQuickItem*> shownTiles(AppWindow& app);
QStringList shownNames(AppWindow& app);
/// The tile showing that name; null when none does.
QQuickItem* tileNamed(AppWindow& app, const QString& name);

} // namespace kevora::test
