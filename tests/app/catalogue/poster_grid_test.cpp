// The poster grid on its own, over a list model made here: its columns by width, its geometry,
// "No items found", the placeholder, the two-line names, the keyboard, and which posters it asks
// the server for while it scrolls.
#include "app/catalogue/stream_list_model.h"
#include "app/images/image_policy.h"
#include "support/app/shown_items.h"
#include "support/screen_pixels.h"
#include "support/test_http_server.h"

#include <QDeadlineTimer>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <map>
#include <memory>

Q_IMPORT_QML_PLUGIN(KevoraPlugin)

using namespace Qt::StringLiterals;

namespace kevora::test {
namespace {

struct Entry {
    QString name;
    std::optional<QString> icon;
};

StreamList listOf(const QList<Entry>& entries) {
    StreamItems::Builder builder;
    std::int64_t id = 1;
    for (const Entry& entry : entries) {
        StreamItem item;
        item.id = id++;
        item.name = entry.name.toStdString();
        item.type = "movie";
        if (entry.icon)
            item.icon = entry.icon->toStdString();
        builder.add(std::move(item));
    }
    return std::make_shared<const StreamItems>(std::move(builder).finish());
}

QList<Entry> numbered(int count, const std::function<std::optional<QString>(int)>& icon) {
    QList<Entry> entries;
    for (int i = 0; i < count; ++i)
        entries.append({u"Movie %1"_s.arg(i), icon(i)});
    return entries;
}

/// A window showing one PosterGrid, filling it, over a model of the given entries.
class GridScene {
public:
    GridScene(QSize size, const QList<Entry>& entries) {
        m_model.setList(listOf(entries));
        m_view.engine()->addImportPath(u"qrc:/"_s);
        ImagePolicy::install(m_view.engine(), m_cache.path());
        m_view.resize(size);
        m_view.show();
        [&] {
            QVERIFY(QTest::qWaitForWindowExposed(&m_view));
        }();
        QQmlComponent component(m_view.engine());
        component.setData("import QtQuick\nimport Kevora\nPosterGrid { focus: true }",
                          QUrl(u"qrc:/grid_scene.qml"_s));
        m_grid.reset(qobject_cast<QQuickItem*>(
            component.createWithInitialProperties({{u"model"_s, QVariant::fromValue(&m_model)},
                                                   {u"width"_s, size.width()},
                                                   {u"height"_s, size.height()}})));
        [&] {
            QVERIFY2(m_grid != nullptr, qPrintable(component.errorString()));
        }();
        m_grid->setParentItem(m_view.contentItem());
        m_grid->forceActiveFocus();
    }

    QQuickView& view() { return m_view; }
    QQuickItem* grid() const { return m_grid.get(); }
    StreamListModel& model() { return m_model; }
    QQuickItem* gridView() const { return m_grid->findChild<QQuickItem*>(u"posterGridView"_s); }
    QQuickItem* emptyText() const { return m_grid->findChild<QQuickItem*>(u"posterGridEmpty"_s); }
    int columns() const { return m_grid->property("columns").toInt(); }

    /// The tiles in the viewport, whole or in part, in reading order.
    QList<QQuickItem*> tiles() const { return shownRows(gridView(), u"posterTile"_s); }
    /// Whether every tile in the viewport shows its poster.
    bool allPostersInViewLoaded() const {
        const QList<QQuickItem*> shown = tiles();
        return std::all_of(shown.begin(), shown.end(), [](QQuickItem* tile) {
            return part(tile, "poster")->property("loaded").toBool();
        });
    }
    static QRectF box(QQuickItem* item) {
        return item->mapRectToScene({0, 0, item->width(), item->height()});
    }
    static QQuickItem* part(QQuickItem* tile, const char* name) {
        return tile->findChild<QQuickItem*>(QString::fromLatin1(name));
    }

private:
    QTemporaryDir m_cache;
    QQuickView m_view;
    StreamListModel m_model;
    std::unique_ptr<QQuickItem> m_grid;
};

class PosterGridTest : public QObject {
    Q_OBJECT

    int posterRequests(const QByteArray& prefix) const {
        return int(std::count_if(
            m_server.requests().begin(), m_server.requests().end(),
            [&prefix](const HttpRequest& request) { return request.path.startsWith(prefix); }));
    }

    TestHttpServer m_server;

private Q_SLOTS:
    void initTestCase() {
        QQuickStyle::setStyle(u"Material"_s);
        m_server.route("/poster.png",
                       HttpResponse::withBody(plainPng({60, 90}, Qt::red), "image/png"));
    }

    void columnsByTheWidthOffered_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("400") << 400 << 3;
        QTest::newRow("550") << 550 << 3;
        QTest::newRow("551") << 551 << 4;
        QTest::newRow("800") << 800 << 4;
        QTest::newRow("801") << 801 << 5;
        QTest::newRow("1100") << 1100 << 5;
        QTest::newRow("1101") << 1101 << 6;
        QTest::newRow("1920") << 1920 << 6;
    }

    void columnsByTheWidthOffered() {
        QFETCH(int, width);
        QFETCH(int, columns);
        GridScene scene({width, 900}, numbered(40, [](int) { return std::nullopt; }));
        QCOMPARE(scene.columns(), columns);
        QTRY_VERIFY(scene.tiles().size() >= 2 * columns);
        const QList<QQuickItem*> tiles = scene.tiles();
        const QRectF first = GridScene::box(tiles[0]);
        const QRectF second = GridScene::box(tiles[1]);
        const QRectF lastInRow = GridScene::box(tiles[columns - 1]);
        const QRectF below = GridScene::box(tiles[columns]);
        // A margin of 16 all round, 14 between tiles, equal columns, 0.62 wide for 1 high.
        QCOMPARE(first.topLeft(), QPointF(16, 16));
        QCOMPARE(second.left() - first.right(), 14.0);
        QCOMPARE(second.width(), first.width());
        QVERIFY(qAbs(width - lastInRow.right() - 16) < 0.01);
        QCOMPARE(below.top() - first.bottom(), 14.0);
        QCOMPARE(below.left(), first.left());
        QVERIFY(qAbs(first.width() / first.height() - 0.62) < 0.001);
        // Resized, it takes the new count at once.
        scene.grid()->setWidth(width > 700 ? 500 : 1200);
        QCOMPARE(scene.columns(), width > 700 ? 3 : 6);
    }

    void anEmptyListShowsNoItemsFound() {
        GridScene scene({800, 600}, {});
        QQuickItem* text = scene.emptyText();
        QVERIFY(text->isVisible());
        QCOMPARE(text->property("text").toString(), u"No items found"_s);
        QCOMPARE(text->property("color").value<QColor>(), QColor(0x9F, 0xB0, 0xD0));
        QVERIFY(scene.tiles().isEmpty());
        // A search that matches nothing is an empty list too; clearing it brings the tiles back.
        GridScene searched({800, 600}, {{u"Dune"_s, {}}, {u"Heat"_s, {}}});
        QVERIFY(!searched.emptyText()->isVisible());
        searched.model().setQuery(u"zzz"_s);
        QVERIFY(searched.emptyText()->isVisible());
        QTRY_VERIFY(searched.tiles().isEmpty());
        searched.model().setQuery(QString());
        QVERIFY(!searched.emptyText()->isVisible());
        QTRY_COMPARE(searched.tiles().size(), 2);
    }

    void thePlaceholderStandsInForAMissingPoster() {
        const QString poster = m_server.url(u"/poster.png"_s);
        GridScene scene({800, 900}, {{u"Loaded"_s, poster},
                                     {u"Empty icon"_s, QString()},
                                     {u"No icon"_s, std::nullopt},
                                     {u"Failing"_s, m_server.url(u"/missing.png"_s)},
                                     {u"Not http"_s, u"file:///etc/hostname"_s}});
        QTRY_COMPARE(scene.tiles().size(), 5);
        const QList<QQuickItem*> tiles = scene.tiles();
        const auto image = [&](int i) {
            return GridScene::part(tiles[i], "poster");
        };
        QTRY_VERIFY(image(0)->property("loaded").toBool());
        for (int i = 1; i < 5; ++i)
            QTRY_VERIFY2(image(i)->property("failed").toBool(), qPrintable(QString::number(i)));
        for (int i = 0; i < 5; ++i) {
            QQuickItem* fallback = image(i)->findChild<QQuickItem*>(u"fallback"_s);
            QCOMPARE(fallback->isVisible(), i > 0);
            // The film icon, 40 across, in cyan, in the middle of the poster area.
            QCOMPARE(fallback->property("glyph").toString(), u"\ue02c"_s);
            QCOMPARE(fallback->property("size").toReal(), 40.0);
            QCOMPARE(fallback->property("color").value<QColor>(), QColor(0x00, 0xE0, 0xE6));
            const QPointF offCentre =
                GridScene::box(fallback).center() -
                GridScene::box(GridScene::part(tiles[i], "posterArea")).center();
            QVERIFY(offCentre.manhattanLength() <= 1);
        }
        // The poster area: rounded 16 on the dark ground (which a loaded poster covers), the
        // title 8 below it.
        QQuickItem* area = GridScene::part(tiles[1], "posterArea");
        QCOMPARE(area->property("radius").toReal(), 16.0);
        QCOMPARE(area->property("color").value<QColor>(), QColor(0x0A, 0x18, 0x3A));
        QCOMPARE(GridScene::box(GridScene::part(tiles[1], "posterName")).top() -
                     GridScene::box(area).bottom(),
                 8.0);
        QCOMPARE(posterRequests("/etc"), 0);
    }

    void longNamesEndInAnEllipsisAfterTwoLines() {
        const QString twoLines = u"Two Lines Of Title Here"_s;
        const QString tooLong = u"A Title So Long That It Needs Far More Than Two Lines Of Its "
                                u"Narrow Tile To Be Shown In Full"_s;
        GridScene scene({500, 900}, {{twoLines, {}}, {tooLong, {}}, {u"Short"_s, {}}});
        QTRY_COMPARE(scene.tiles().size(), 3);
        const QList<QQuickItem*> tiles = scene.tiles();
        QQuickItem* twoLineName = GridScene::part(tiles[0], "posterName");
        QQuickItem* longName = GridScene::part(tiles[1], "posterName");
        QCOMPARE(twoLineName->property("lineCount").toInt(), 2);
        QVERIFY(!twoLineName->property("truncated").toBool());
        QCOMPARE(longName->property("lineCount").toInt(), 2);
        QVERIFY(longName->property("truncated").toBool());
        QCOMPARE(longName->property("font").value<QFont>().weight(), QFont::DemiBold);
        // The text stays inside its tile, and the poster area keeps the size a two-line name
        // leaves it.
        QCOMPARE(GridScene::box(longName).bottom(), GridScene::box(tiles[1]).bottom());
        QCOMPARE(GridScene::part(tiles[1], "posterArea")->height(),
                 GridScene::part(tiles[0], "posterArea")->height());
    }

    void arrowsMoveEnterAndClicksOpen() {
        GridScene scene({800, 900}, numbered(30, [](int) { return std::nullopt; }));
        QSignalSpy tapped(scene.grid(), SIGNAL(tapped(int)));
        QQuickItem* view = scene.gridView();
        QTRY_VERIFY(view->hasActiveFocus());
        view->setProperty("currentIndex", 0);
        QTest::keyClick(&scene.view(), Qt::Key_Right);
        QTest::keyClick(&scene.view(), Qt::Key_Down);
        QCOMPARE(view->property("currentIndex").toInt(), 1 + scene.columns());
        QTest::keyClick(&scene.view(), Qt::Key_Left);
        QTest::keyClick(&scene.view(), Qt::Key_Return);
        QCOMPARE(tapped.size(), 1);
        QCOMPARE(tapped.last().first().toInt(), scene.columns());
        // The current tile shows it.
        QTRY_VERIFY(scene.tiles()[scene.columns()]->property("current").toBool());
        QVERIFY(!scene.tiles()[0]->property("current").toBool());

        // A click anywhere on a tile, its name included, opens that tile.
        QQuickItem* name = GridScene::part(scene.tiles()[2], "posterName");
        QTest::mouseClick(&scene.view(), Qt::LeftButton, {},
                          GridScene::box(name).center().toPoint());
        QCOMPARE(tapped.size(), 2);
        QCOMPARE(tapped.last().first().toInt(), 2);
        QCOMPARE(view->property("currentIndex").toInt(), 2);
    }

    void onlyPostersInViewAreAskedFor() {
        // Every poster is slow; the ones that scroll away before their turn never go out.
        TestHttpServer slow;
        HttpResponse answer = HttpResponse::withBody(plainPng({60, 90}, Qt::blue), "image/png");
        answer.delayBeforeHeaders = std::chrono::milliseconds(1500);
        answer.closeAfterReply = false;
        for (int i = 0; i < 3000; ++i)
            slow.route("/p/" + QByteArray::number(i) + ".png", answer);
        GridScene scene({800, 700}, numbered(3000, [&slow](int i) {
                            return std::optional(slow.url(u"/p/%1.png"_s.arg(i)));
                        }));
        QTRY_VERIFY(!scene.tiles().isEmpty());
        const int inView = int(scene.tiles().size());
        // Four columns of tiles 0.62 wide; the first screenful is two rows and a bit.
        QTRY_COMPARE(int(slow.requests().size()), std::min(inView, 6));
        QTest::qWait(100);
        QCOMPARE(int(slow.requests().size()), std::min(inView, 6));

        // Scrolled far down: the new tiles' posters go out next, none of those left behind.
        QQuickItem* view = scene.gridView();
        view->setProperty("contentY", 150000);
        QTRY_VERIFY(!scene.tiles().isEmpty());
        const int firstShown = scene.tiles().first()->property("index").toInt();
        QVERIFY(firstShown > 1000);
        QTRY_VERIFY_WITH_TIMEOUT(slow.requests().size() > 6, 3000);
        for (qsizetype i = 6; i < slow.requests().size(); ++i) {
            const int asked = slow.requests()[i].path.mid(3).chopped(4).toInt();
            QVERIFY2(asked >= firstShown, slow.requests()[i].path.constData());
        }
        // Every tile in view gets its poster.
        QTRY_VERIFY_WITH_TIMEOUT(scene.allPostersInViewLoaded(), 10000);
    }

    void aSkimmedGridAsksOnlyWhereItStops() {
        // Moved a screenful or more every frame, no tile stays: none of their posters is asked
        // for. Once it stops, every tile in view gets its poster.
        TestHttpServer server;
        for (int i = 0; i < 3000; ++i)
            server.route("/p/" + QByteArray::number(i) + ".png",
                         HttpResponse::withBody(plainPng({60, 90}, Qt::blue), "image/png"));
        GridScene scene({800, 700}, numbered(3000, [&server](int i) {
                            return std::optional(server.url(u"/p/%1.png"_s.arg(i)));
                        }));
        QTRY_VERIFY(!scene.tiles().isEmpty());
        QTRY_COMPARE(int(server.requests().size()), int(scene.tiles().size()));
        const qsizetype atTop = server.requests().size();

        QQuickItem* view = scene.gridView();
        QSignalSpy frames(&scene.view(), &QQuickWindow::frameSwapped);
        const int perScreen = int(scene.tiles().size());
        // One step a frame, each as soon as the one before is drawn.
        for (int step = 1; step <= 8; ++step) {
            view->setProperty("contentY", step * 1500.0);
            const qsizetype drawn = frames.size();
            QDeadlineTimer deadline(5000);
            while (frames.size() == drawn && !deadline.hasExpired())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        QTRY_VERIFY_WITH_TIMEOUT(scene.allPostersInViewLoaded(), 10000);
        QSet<int> shown;
        for (QQuickItem* tile : scene.tiles())
            shown.insert(tile->property("index").toInt());
        // A step that a very busy machine drew late may have let the grid rest: at most one
        // of the seven screens skimmed past is asked for.
        int skimmedAsked = 0;
        for (qsizetype i = atTop; i < server.requests().size(); ++i)
            skimmedAsked +=
                shown.contains(server.requests()[i].path.mid(3).chopped(4).toInt()) ? 0 : 1;
        QVERIFY2(skimmedAsked <= perScreen, QByteArray::number(skimmedAsked).constData());
    }

    void theRowThatLeftIsNotAskedForAndTheNewRowIs() {
        TestHttpServer slow;
        HttpResponse answer = HttpResponse::withBody(plainPng({60, 90}, Qt::blue), "image/png");
        answer.delayBeforeHeaders = std::chrono::milliseconds(1500);
        answer.closeAfterReply = false;
        for (int i = 0; i < 40; ++i)
            slow.route("/p/" + QByteArray::number(i) + ".png", answer);
        GridScene scene({800, 700}, numbered(40, [&slow](int i) {
                            return std::optional(slow.url(u"/p/%1.png"_s.arg(i)));
                        }));
        // Three rows of four in view: six posters go out, six wait.
        QTRY_COMPARE(scene.tiles().size(), 12);
        QTRY_COMPARE(slow.requests().size(), 6);
        QTest::qWait(100);
        QSet<int> before;
        for (const HttpRequest& request : slow.requests())
            before.insert(request.path.mid(3).chopped(4).toInt());
        // One row down: the first row leaves, a fourth comes in.
        QQuickItem* view = scene.gridView();
        view->setProperty("contentY", view->property("contentY").toReal() + 310);
        QTRY_COMPARE(scene.tiles().first()->property("index").toInt(), 4);
        // Every poster still in view arrives; none of the row that left is asked for after.
        QTRY_VERIFY_WITH_TIMEOUT(scene.allPostersInViewLoaded(), 8000);
        for (const HttpRequest& request : slow.requests()) {
            const int asked = request.path.mid(3).chopped(4).toInt();
            QVERIFY2(asked >= 4 || before.contains(asked), request.path.constData());
        }
    }

    void theNewestImagesGoFirst() {
        // Eight images asked for: six go out, two wait. Two more come later, then two of those
        // in flight are dropped: the two newest take their slots, ahead of the two that waited.
        TestHttpServer slow;
        HttpResponse answer = HttpResponse::withBody(plainPng({60, 90}, Qt::blue), "image/png");
        answer.delayBeforeHeaders = std::chrono::milliseconds(2000);
        answer.closeAfterReply = false;
        for (int i = 0; i < 10; ++i)
            slow.route("/i/" + QByteArray::number(i) + ".png", answer);
        QTemporaryDir cache;
        QQuickView view;
        view.engine()->addImportPath(u"qrc:/"_s);
        ImagePolicy::install(view.engine(), cache.path());
        view.resize(400, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QQmlComponent component(view.engine());
        component.setData("import QtQuick\nimport Kevora\nRemoteImage { width: 40; height: 40 }",
                          QUrl(u"qrc:/newest.qml"_s));
        std::map<int, std::unique_ptr<QQuickItem>> images;
        const auto add = [&](int i) {
            images[i].reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
                {{u"url"_s, slow.url(u"/i/%1.png"_s.arg(i))}})));
            images[i]->setParentItem(view.contentItem());
        };
        for (int i = 0; i < 8; ++i)
            add(i);
        QTRY_COMPARE(slow.requests().size(), 6);
        QTest::qWait(200);
        add(8);
        add(9);
        QTest::qWait(200);
        QCOMPARE(slow.requests().size(), 6);
        int dropped = 0;
        for (const HttpRequest& request : slow.requests()) {
            if (dropped < 2) {
                images.erase(request.path.mid(3).chopped(4).toInt());
                ++dropped;
            }
        }
        QTRY_COMPARE(slow.requests().size(), 8);
        QStringList next{QString::fromLatin1(slow.requests()[6].path),
                         QString::fromLatin1(slow.requests()[7].path)};
        next.sort();
        QCOMPARE(next, (QStringList{u"/i/8.png"_s, u"/i/9.png"_s}));
    }
};

} // namespace
} // namespace kevora::test

QTEST_MAIN(kevora::test::PosterGridTest)
#include "poster_grid_test.moc"
