#include "support/app/grid_panel.h"

#include "support/screen_pixels.h"

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QSettings>
#include <QTest>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace kevora::test {
namespace {

/// Every item drawn under `item`, by the visual tree (views parent their rows to their content
/// item without owning them).
void collectVisual(QQuickItem* item, QList<QQuickItem*>& into) {
    for (QQuickItem* child : item->childItems()) {
        into.append(child);
        collectVisual(child, into);
    }
}

HttpResponse json(QByteArray body) {
    return HttpResponse::withBody(std::move(body), "application/json");
}

} // namespace

GridPanel::GridPanel() {
    m_server.route("/player_api.php", [this](const HttpRequest& request) {
        const QString action = request.queryValue(u"action"_s).value_or(QString());
        if (action == u"get_vod_categories" || action == u"get_series_categories")
            return json(R"([{"category_id":"21","category_name":"Drama"}])");
        if (action == u"get_vod_streams")
            return json(listAnswer(movies, 1, false));
        if (action == u"get_series")
            return json(listAnswer(series, 1001, true));
        if (action == u"get_series_info") {
            const qint64 id = request.queryValue(u"series_id"_s).value_or(QString()).toLongLong();
            return json(seriesInfo.value(id, "{}"));
        }
        if (!action.isEmpty())
            return json("[]");
        return json(R"({"user_info":{"auth":1}})");
    });
    for (int n = 0; n < 24; ++n)
        m_server.route(
            "/poster/" + QByteArray::number(n) + ".png",
            HttpResponse::withBody(plainPng({300, 450}, QColor::fromHsv((n * 47) % 360, 160, 200)),
                                   "image/png"));
}

int GridPanel::requestsFor(const QString& action) const {
    return int(std::count_if(m_server.requests().begin(), m_server.requests().end(),
                             [&action](const HttpRequest& request) {
                                 return request.queryValue(u"action"_s) == action;
                             }));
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
    store.sync();
}

void signIn(AppWindow& app, const QString& origin) {
    QVERIFY(app.waitForScreen(u"loginScreen"_s));
    app.type(app.find(u"serverField"_s), origin);
    app.type(app.find(u"usernameField"_s), u"viewer"_s);
    app.type(app.find(u"passwordField"_s), u"pw"_s);
    app.click(app.find(u"signInButton"_s));
    QVERIFY(app.waitForScreen(u"homeScreen"_s));
}

void openList(AppWindow& app, const QString& tile, const QString& label) {
    app.click(app.find(tile));
    QVERIFY(app.waitForScreen(u"categoriesScreen"_s));
    QQuickItem* row = nullptr;
    QTRY_VERIFY([&] {
        QList<QQuickItem*> items;
        collectVisual(app.currentScreen(), items);
        for (QQuickItem* item : items)
            if (item->objectName() == u"rowLabel" && item->isVisible() &&
                item->property("text").toString() == label)
                row = item->parentItem()->parentItem();
        return row != nullptr;
    }());
    app.click(row);
}

void standIn(AppWindow& app, const QString& route, const QString& file) {
    QQmlExpression lookup(qmlContext(app.root()), app.root(), u"Routes"_s);
    auto* routes = lookup.evaluate().value<QObject*>();
    QVERIFY(routes != nullptr);
    QVariantMap screens = routes->property("screens").toMap();
    screens.insert(route, QUrl::fromLocalFile(file));
    routes->setProperty("screens", screens);
}

void openRoute(AppWindow& app, const QString& route, const QString& properties) {
    QVERIFY(app.waitForScreen(u"homeScreen"_s));
    QQuickItem* home = app.currentScreen();
    QQmlExpression open(qmlContext(home), home,
                        u"Routes.open(screen, \""_s + route + u"\", "_s + properties + u')');
    open.evaluate();
    QVERIFY2(!open.hasError(), qPrintable(open.error().toString()));
}

void pop(AppWindow& app) {
    QQmlExpression pop(qmlContext(app.navigation()), app.navigation(), u"pop()"_s);
    pop.evaluate();
    QVERIFY(!pop.hasError());
}

void typeKeys(AppWindow& app, const QString& text) {
    for (const QChar character : text)
        QTest::sendKeyEvent(QTest::Click, &app.view(), Qt::Key_unknown, QString(character), {});
}

QQuickItem* onScreen(AppWindow& app, const QString& objectName) {
    QQuickItem* screen = app.currentScreen();
    return screen == nullptr ? nullptr : screen->findChild<QQuickItem*>(objectName);
}

QList<QQuickItem*> shownTiles(AppWindow& app) {
    QList<QQuickItem*> shown;
    QQuickItem* screen = app.currentScreen();
    QQuickItem* view = screen ? screen->findChild<QQuickItem*>(u"posterGridView"_s) : nullptr;
    if (view == nullptr)
        return shown;
    const auto contentItem = view->property("contentItem").value<QQuickItem*>();
    const QRectF viewport = view->mapRectToScene({0, 0, view->width(), view->height()});
    for (QQuickItem* tile : contentItem->childItems()) {
        if (!tile->isVisible() || tile->objectName() != u"posterTile")
            continue;
        if (viewport.intersects(tile->mapRectToScene({0, 0, tile->width(), tile->height()})))
            shown.append(tile);
    }
    std::sort(shown.begin(), shown.end(), [](QQuickItem* a, QQuickItem* b) {
        const QPointF pa = a->mapToScene({});
        const QPointF pb = b->mapToScene({});
        return std::pair(pa.y(), pa.x()) < std::pair(pb.y(), pb.x());
    });
    return shown;
}

QStringList shownNames(AppWindow& app) {
    QStringList names;
    for (QQuickItem* tile : shownTiles(app))
        names.append(tile->property("name").toString());
    return names;
}

QQuickItem* tileNamed(AppWindow& app, const QString& name) {
    for (QQuickItem* tile : shownTiles(app))
        if (tile->property("name").toString() == name)
            return tile;
    return nullptr;
}

} // namespace kevora::test
