// Real pixels on the OpenGL scene graph (X display): writes the PNGs of the sign-in and home
// screens for people to look at, and checks what only real rendering shows: the gradient text,
// the button's shadow, the error colour and the tile gradients.
#include "support/app/app_window.h"
#include "support/panel_api.h"
#include "support/screen_pixels.h"

#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>
#include <QtMath>

using namespace Qt::StringLiterals;

namespace kevora::test {
namespace {

/// Fully covered by a glyph rather than on its anti-aliased edge or the dark background.
bool isPainted(QColor pixel) {
    return qMax(pixel.red(), qMax(pixel.green(), pixel.blue())) > 180;
}

/// The colour of the first and of the last fully painted pixel along the row through the middle of
/// the item, scanning from its left and right edges.
std::pair<QColor, QColor> rowEnds(const QImage& image, QQuickItem* item, qreal dpr) {
    const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    const int y = qRound((box.top() + box.height() * 0.55) * dpr);
    const int left = qRound(box.left() * dpr);
    const int right = qRound(box.right() * dpr);
    QColor first, last;
    for (int x = left; x < right; ++x)
        if (isPainted(image.pixelColor(x, y))) {
            first = image.pixelColor(x, y);
            break;
        }
    for (int x = right; x > left; --x)
        if (isPainted(image.pixelColor(x, y))) {
            last = image.pixelColor(x, y);
            break;
        }
    return {first, last};
}

bool cyanish(QColor c) {
    return c.isValid() && c.green() > 150 && c.blue() > 150 && c.red() < 90;
}
bool magentaish(QColor c) {
    return c.isValid() && c.red() > 170 && c.blue() > 150 && c.green() < 120;
}
QString describe(QColor c) {
    return c.isValid() ? c.name() : u"none"_s;
}

class ScreenshotsTest : public QObject {
    Q_OBJECT

    /// Signs in to the panel at a long address, the mouse away from the tiles.
    void signInToALongAddress(AppWindow& app) {
        QVERIFY(app.signIn(
            {.server = m_server.origin() + u"/panel/a/rather/long/path/that/keeps/going"_s}));
        app.moveMouseAway();
    }

    TestHttpServer m_server;

private Q_SLOTS:
    void initTestCase() {
        prepareAppEnvironment(SceneGraph::OpenGL);
        servePanel(m_server);
        servePanel(m_server, {}, accountAccepted(),
                   "/panel/a/rather/long/path/that/keeps/going/player_api.php");
    }

    void signInIdle() {
        AppWindow app;
        QVERIFY(app.waitForScreen(u"loginScreen"_s));
        const QImage image = app.saveScreenshot(u"login"_s);
        const qreal dpr = app.view().devicePixelRatio();

        const auto [first, last] = rowEnds(image, app.find(u"title"_s), dpr);
        QVERIFY2(cyanish(first), qPrintable(describe(first)));
        QVERIFY2(magentaish(last), qPrintable(describe(last)));

        // The violet shadow under the button, and none beyond its reach at the side.
        QQuickItem* button = app.find(u"signInButton"_s);
        const QRectF box = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
        const QColor underneath =
            image.pixelColor(qRound(box.center().x() * dpr), qRound((box.bottom() + 5) * dpr));
        const QColor aside =
            image.pixelColor(qRound((box.left() - 60) * dpr), qRound((box.bottom() + 5) * dpr));
        QVERIFY2(underneath.red() > aside.red() + 20 && underneath.blue() > aside.blue() + 20,
                 qPrintable(describe(underneath) + u" vs "_s + describe(aside)));
        // The button's own ends carry the ends of the brand gradient.
        const QColor leftEnd =
            image.pixelColor(qRound((box.left() + 20) * dpr), qRound(box.center().y() * dpr));
        const QColor rightEnd =
            image.pixelColor(qRound((box.right() - 20) * dpr), qRound(box.center().y() * dpr));
        QVERIFY2(nearColour(leftEnd, QColor(0x00, 0xE0, 0xE6), 40), qPrintable(describe(leftEnd)));
        QVERIFY2(nearColour(rightEnd, QColor(0xE9, 0x3F, 0xD8), 40),
                 qPrintable(describe(rightEnd)));

        // The 512 px icon is decoded at the size it is shown, not at its own.
        QCOMPARE(app.find(u"appIcon"_s)->property("decodedSize").toSize(),
                 QSize(qCeil(128 * dpr), qCeil(128 * dpr)));
    }

    void signInFailed() {
        AppWindow app;
        QVERIFY(app.signIn({.server = m_server.origin() + u"/nowhere"_s,
                            .password = u"wrong"_s,
                            .waitForHome = false}));
        QQuickItem* error = app.find(u"errorText"_s);
        QTRY_VERIFY(error->isVisible());
        const QImage image = app.saveScreenshot(u"login_failed"_s);

        const qreal dpr = app.view().devicePixelRatio();
        const QRectF box = error->mapRectToScene(QRectF(0, 0, error->width(), error->height()));
        bool red = false;
        for (int y = qRound(box.top() * dpr); y < qRound(box.bottom() * dpr) && !red; ++y)
            for (int x = qRound(box.left() * dpr); x < qRound(box.right() * dpr) && !red; ++x)
                red = nearColour(image.pixelColor(x, y), QColor(0xFF, 0x52, 0x52), 12);
        QVERIFY(red);
    }

    void homeWide() {
        AppWindow app(QSize(1280, 720));
        signInToALongAddress(app);
        const QImage image = app.saveScreenshot(u"home_wide"_s);

        const qreal dpr = app.view().devicePixelRatio();
        QQuickItem* live = app.find(u"liveTvTile"_s);
        const QRectF box = live->mapRectToScene(QRectF(0, 0, live->width(), live->height()));
        const QColor topLeft =
            image.pixelColor(qRound((box.left() + 16) * dpr), qRound((box.top() + 16) * dpr));
        const QColor bottomRight =
            image.pixelColor(qRound((box.right() - 16) * dpr), qRound((box.bottom() - 16) * dpr));
        QVERIFY2(nearColour(topLeft, QColor(0x00, 0xD6, 0x8F), 30), qPrintable(describe(topLeft)));
        QVERIFY2(nearColour(bottomRight, QColor(0x7B, 0x2F, 0xF7), 30),
                 qPrintable(describe(bottomRight)));
        // Rounded: the very corner of the tile's box shows what lies under the tile.
        const QColor corner =
            image.pixelColor(qRound((box.left() + 1) * dpr), qRound((box.top() + 1) * dpr));
        QVERIFY2(!nearColour(corner, QColor(0x00, 0xD6, 0x8F), 60), qPrintable(describe(corner)));
        // The soft shadow just below the tile, gone further down.
        const QColor below =
            image.pixelColor(qRound(box.center().x() * dpr), qRound((box.bottom() + 3) * dpr));
        const QColor further =
            image.pixelColor(qRound(box.center().x() * dpr), qRound((box.bottom() + 40) * dpr));
        QVERIFY2(below.blue() + 5 < further.blue(),
                 qPrintable(describe(below) + u" vs "_s + describe(further)));
        QCOMPARE(app.find(u"appLogo"_s)->property("decodedSize").toSize(),
                 QSize(qCeil(44 * dpr), qCeil(44 * dpr)));

        const auto [first, last] = rowEnds(image, app.find(u"homeTitle"_s), dpr);
        QVERIFY2(cyanish(first), qPrintable(describe(first)));
        QVERIFY2(magentaish(last), qPrintable(describe(last)));
    }

    void homeNarrow() {
        AppWindow app(QSize(600, 800));
        signInToALongAddress(app);
        QVERIFY(app.find(u"serverLine"_s)->property("truncated").toBool());
        app.saveScreenshot(u"home_narrow"_s);
        QVERIFY(!app.find(u"tileArea"_s)->property("wide").toBool());
    }

    void oneLetterCarriesTheWholeGradient() {
        QQuickView view;
        view.engine()->addImportPath(u"qrc:/"_s);
        view.setColor(Qt::black);
        QQmlComponent component(view.engine());
        component.setData(
            "import QtQuick\nimport Kevora\n"
            "Item { width: 200; height: 140\n"
            "  GradientText { objectName: \"letter\"; x: 40; y: 10; text: \"W\"; size: 96 } }",
            QUrl());
        auto* root = qobject_cast<QQuickItem*>(component.create());
        QVERIFY2(root != nullptr, qPrintable(component.errorString()));
        view.setContent(QUrl(), &component, root);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QImage image = stillPicture(view);
        const auto [first, last] =
            rowEnds(image, root->findChild<QQuickItem*>(u"letter"_s), view.devicePixelRatio());
        QVERIFY2(cyanish(first), qPrintable(describe(first)));
        QVERIFY2(magentaish(last), qPrintable(describe(last)));
    }
};

} // namespace
} // namespace kevora::test

QTEST_MAIN(kevora::test::ScreenshotsTest)
#include "screenshots_test.moc"
