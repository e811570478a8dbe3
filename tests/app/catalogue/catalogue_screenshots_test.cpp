// Real pixels on the OpenGL scene graph (X display): writes PNGs of the categories screen and of
// remote images for people to look at, and checks what only real rendering shows.
#include "app/images/image_policy.h"
#include "support/app/app_window.h"
#include "support/panel_api.h"
#include "support/screen_pixels.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickView>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace kevora::test {
namespace {

/// Categories of those names, numbered from 1.
QByteArray numberedCategories(const QStringList& names) {
    QList<std::pair<QString, QString>> numbered;
    // The id comes from the size before the append: the first name gets "1", the second "2".
    for (const QString& name : names)
        numbered.append({QString::number(numbered.size() + 1), name});
    return categoriesAnswer(numbered);
}

// A diagonal blend from the top left corner to the bottom right one, encoded by encodedImage.
QByteArray png(QSize size, QColor from, QColor to) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            // Runs from 0 to just under 1, so the mixed channels stay within the range fromRgbF
            // takes. For 300 x 450 the last pixel has (299 + 449) / 750, about 0.997.
            const qreal t = qreal(x + y) / (size.width() + size.height());
            image.setPixelColor(x, y,
                                QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * t,
                                                 from.greenF() + (to.greenF() - from.greenF()) * t,
                                                 from.blueF() + (to.blueF() - from.blueF()) * t));
        }
    return encodedImage(image);
}

class CatalogueScreenshotsTest : public QObject {
    Q_OBJECT

    void openCategories(AppWindow& app, const QString& origin) {
        // A failed QVERIFY returns from this helper only; the calling test goes on with the
        // failure recorded.
        QVERIFY(app.signIn({.server = origin}));
        app.click(app.find(u"liveTvTile"_s));
        QVERIFY(app.waitForScreen(u"categoriesScreen"_s));
        // Keeps an entry under the pointer from being drawn as hovered in the picture.
        app.moveMouseAway();
    }

    // Shared by the tests and living longer than their windows. A test that has to stop its server
    // makes one of its own.
    TestHttpServer m_server;

private Q_SLOTS:
    void initTestCase() {
        // Must come before the first window, since it chooses the scene graph that the pictures
        // need.
        prepareAppEnvironment(SceneGraph::OpenGL);
        // Twelve names, among them a very long one, accented letters, "&" and "|", to see how the
        // rows draw them.
        const QByteArray answer = numberedCategories(
            {u"Sports"_s, u"Football"_s, u"News"_s, u"Kids"_s, u"Documentaries"_s, u"Music"_s,
             u"Films & Séries"_s, u"UK | Entertainment"_s, u"Deutschland"_s, u"España"_s,
             u"A category with a name far too long to fit on one row of the grid"_s, u"Radio"_s});
        servePanel(m_server, {{u"get_live_categories"_s, jsonAnswer(answer)}});
        // Green runs from 0x41 to 0x9C in this blend, well below the 0xE0 of the cyan glyph, so
        // remoteImages can tell a loaded poster from the fallback.
        m_server.route(
            "/poster.png",
            HttpResponse::withBody(
                png({300, 450}, QColor(0xFF, 0x41, 0x6C), QColor(0x2D, 0x9C, 0xDB)), "image/png"));
        m_server.route("/logo.png", HttpResponse::withBody(png({200, 200}, QColor(0x00, 0xD6, 0x8F),
                                                               QColor(0x7B, 0x2F, 0xF7)),
                                                           "image/png"));
    }

    void categoriesWide() {
        AppWindow app({1280, 720});
        openCategories(app, m_server.origin());
        // The twelve categories plus the two fixed entries, ALL and FAVOURITE.
        QTRY_VERIFY(app.find(u"categoryGrid"_s)->property("count").toInt() == 14);
        // The keyboard's place shows on the third entry.
        app.pressKey(Qt::Key_Down);
        app.saveScreenshot(u"categories_wide"_s);
        // Checked after the picture is saved, so a wrong column count still leaves something to
        // look at. With two columns, Down moves from the first entry to the third.
        QCOMPARE(app.find(u"categoryGrid"_s)->property("columns").toInt(), 2);
    }

    void categoriesNarrowWithASearch() {
        AppWindow app({600, 900});
        openCategories(app, m_server.origin());
        QTRY_VERIFY(app.find(u"categoryGrid"_s)->property("count").toInt() == 14);
        app.type(app.find(u"searchInput"_s), u"S"_s);
        app.saveScreenshot(u"categories_narrow_search"_s);
        // 600 is below the width at which the second column appears.
        QCOMPARE(app.find(u"categoryGrid"_s)->property("columns").toInt(), 1);
    }

    void categoriesNothingFound() {
        AppWindow app({1280, 720});
        openCategories(app, m_server.origin());
        app.type(app.find(u"searchInput"_s), u"zzz"_s);
        QQuickItem* message = app.find(u"stateMessage"_s);
        // The list may still be loading when the text is typed, so the message can take a moment;
        // the picture has to wait for it.
        QTRY_VERIFY(message->isVisible());
        // The picture is in device pixels and items are measured in logical ones, which is why the
        // colour check takes the device pixel ratio.
        const QImage image = app.saveScreenshot(u"categories_nothing_found"_s);
        QVERIFY(
            showsColour(image, message, QColor(0x9F, 0xB0, 0xD0), app.view().devicePixelRatio()));
    }

    void categoriesUnreachable() {
        // Its own server, held by a pointer so that it can be stopped halfway through the test
        // without harming the shared one.
        auto server = std::make_unique<TestHttpServer>();
        servePanel(*server);
        AppWindow app({1280, 720});
        QVERIFY(app.signIn({.server = server->origin()}));
        // Stopped after the sign-in and before the section opens, so the request for the
        // categories is the one that finds nobody listening.
        server.reset();
        app.click(app.find(u"liveTvTile"_s));
        QVERIFY(app.waitForScreen(u"categoriesScreen"_s));
        app.moveMouseAway();
        QQuickItem* message = app.find(u"stateMessage"_s);
        QTRY_VERIFY(message->isVisible());
        const QImage image = app.saveScreenshot(u"categories_unreachable"_s);
        QVERIFY(
            showsColour(image, message, QColor(0xFF, 0x52, 0x52), app.view().devicePixelRatio()));
    }

    void remoteImages() {
        // Declared first and so destroyed last: the cache folder outlives the view and its engine.
        QTemporaryDir cache;
        QQuickView view;
        view.engine()->addImportPath(u"qrc:/"_s);
        // Installed before any QML is created, because the images start loading as soon as they
        // exist.
        ImagePolicy::install(view.engine(), cache.path());
        view.setColor(QColor(0x04, 0x0B, 0x24));
        view.resize(560, 260);
        QQmlComponent component(view.engine());
        // Four tiles: a poster that loads, one whose address gets an extra "x" and so has no
        // route, a logo that loads, and one with an empty address. In each, parent.parent is the
        // Row that holds the two address properties.
        component.setData(
            "import QtQuick\nimport Kevora\n"
            "Row {\n"
            "  x: 20; y: 20; spacing: 20\n"
            "  property string poster\n  property string logo\n"
            "  Rectangle { width: 140; height: 220; radius: 16; color: KevoraTheme.surface\n"
            "    RemoteImage { objectName: 'poster'; anchors.fill: parent; radius: 16;"
            "      url: parent.parent.poster; fillMode: Image.PreserveAspectCrop;"
            "      fallbackGlyph: KevoraIcons.filmClapper; fallbackSize: 40 } }\n"
            "  Rectangle { width: 140; height: 220; radius: 16; color: KevoraTheme.surface\n"
            "    RemoteImage { objectName: 'failed'; anchors.fill: parent; radius: 16;"
            "      url: parent.parent.poster + 'x'; fallbackGlyph: KevoraIcons.filmClapper;"
            "      fallbackSize: 40 } }\n"
            "  Rectangle { width: 56; height: 56; radius: 10; color: KevoraTheme.surface\n"
            "    RemoteImage { objectName: 'logo'; anchors.fill: parent; url: parent.parent.logo } "
            "}\n"
            "  Rectangle { width: 56; height: 56; radius: 10; color: KevoraTheme.surface\n"
            "    RemoteImage { objectName: 'noLogo'; anchors.fill: parent; url: '' } }\n"
            "}\n",
            QUrl(u"qrc:/remote_images.qml"_s));
        // The addresses are given at creation, so the url bindings have their values from the
        // start and no image first sees an empty one.
        std::unique_ptr<QObject> row(
            component.createWithInitialProperties({{u"poster"_s, m_server.url(u"/poster.png"_s)},
                                                   {u"logo"_s, m_server.url(u"/logo.png"_s)}}));
        QVERIFY2(row != nullptr, qPrintable(component.errorString()));
        // This sets only the visual parent. The unique_ptr still owns the row and, declared after
        // the view, deletes it first.
        qobject_cast<QQuickItem*>(row.get())->setParentItem(view.contentItem());
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QQuickItem* poster = row->findChild<QQuickItem*>(u"poster"_s);
        QQuickItem* logo = row->findChild<QQuickItem*>(u"logo"_s);
        // All three results, the failure included, must be in before the picture is taken;
        // otherwise a tile could be caught while still loading.
        QTRY_VERIFY(poster->property("loaded").toBool());
        QTRY_VERIFY(logo->property("loaded").toBool());
        QTRY_VERIFY(row->findChild<QQuickItem*>(u"failed"_s)->property("failed").toBool());
        const QImage image = saveScreenshot(view, u"remote_images"_s);
        const qreal dpr = view.devicePixelRatio();
        // The fallback glyph in cyan where the poster failed and where the logo was missing.
        QVERIFY(showsColour(image, row->findChild<QQuickItem*>(u"failed"_s),
                            QColor(0x00, 0xE0, 0xE6), dpr));
        QVERIFY(showsColour(image, row->findChild<QQuickItem*>(u"noLogo"_s),
                            QColor(0x00, 0xE0, 0xE6), dpr));
        // The poster's own colours, not the fallback, where it loaded.
        QVERIFY(!showsColour(image, poster, QColor(0x00, 0xE0, 0xE6), dpr));
    }
};

} // namespace
} // namespace kevora::test

QTEST_MAIN(kevora::test::CatalogueScreenshotsTest)
#include "catalogue_screenshots_test.moc"
