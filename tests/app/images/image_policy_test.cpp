// Images named by a server: only http and https are fetched, decoded at the size shown, kept in
// the disk cache, a failure prints nothing and shows the fallback, and requests for images that
// left the screen do not wait ahead of the others.
#include "app/images/image_policy.h"
#include "app/images/remote_images.h"
#include "support/screen_pixels.h"
#include "support/test_http_server.h"

#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>
#include <unistd.h>

// Loads RemoteImage items from a local HTTP server and checks what is fetched, decoded, cached and
// shown. initTestCase sets up the good, slow and damaged replies; each test that shows images then
// builds a Scene over a temporary cache folder and watches the loaded and failed flags, the
// visible items and the server's request list. Request counts on the shared server are not reset
// between tests, so the test that counts /logo.png has to run before the later one that fetches it
// too. The import links the static QML plugin that provides the Kevora module.
Q_IMPORT_QML_PLUGIN(KevoraPlugin)

using namespace Qt::StringLiterals;

namespace kevora::test {
namespace {

QImage picture(QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

/// Everything printed while it lives: Qt's messages, and what libraries write straight to the
/// standard error stream.
class MessageCapture {
public:
    MessageCapture() {
        // The list is static and would still hold the messages of an earlier capture.
        s_messages.clear();
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&,
                                               const QString& text) { s_messages.append(text); });
        // Text buffered before the capture is pushed out to the real stream first, so it does not
        // end up in the file.
        std::fflush(stderr);
        // A copy of the real stream's descriptor, needed to put it back later. A value of 0 or
        // more also marks the capture as running.
        m_savedStderr = ::dup(STDERR_FILENO);
        if (m_file.open())
            ::dup2(m_file.handle(), STDERR_FILENO);
    }
    ~MessageCapture() { release(); }

    /// Stops capturing and gives all that was printed.
    QStringList messages() {
        // Has to come before the read: it flushes the last output into the file and rewinds it.
        release();
        QStringList all = s_messages;
        // Whatever was written straight to the stream becomes a single entry, and whitespace alone
        // counts as nothing.
        const QString written = QString::fromLocal8Bit(m_file.readAll()).trimmed();
        if (!written.isEmpty())
            all.append(written);
        return all;
    }

private:
    void release() {
        // Makes a second call harmless: the destructor calls this again after messages() has
        // already done so.
        if (m_savedStderr < 0)
            return;
        // Flushed while the descriptor still points at the file; after the switch below, the
        // buffered rest would go to the real stream.
        std::fflush(stderr);
        ::dup2(m_savedStderr, STDERR_FILENO);
        ::close(m_savedStderr);
        m_savedStderr = -1;
        qInstallMessageHandler(m_previous);
        // The duplicated descriptor shares its position with the file, so after the writes it
        // stands at the end and a read would find nothing.
        m_file.seek(0);
    }

    // Static because a Qt message handler is a plain function pointer: the lambda can capture
    // nothing and has no object to write to.
    static inline QStringList s_messages;
    QtMessageHandler m_previous;
    QTemporaryFile m_file;
    int m_savedStderr = -1;
};

/// A window of its own engine with the image policy over `cacheFolder`, showing one RemoteImage
/// per address, each `side` logical pixels square.
class Scene {
public:
    Scene(const QString& cacheFolder, const QStringList& urls, int side = 56) {
        m_view.engine()->addImportPath(u"qrc:/"_s);
        // Installed before any image is created, so that the first request already goes through
        // the policy and its cache folder.
        ImagePolicy::install(m_view.engine(), cacheFolder);
        m_view.resize(800, 600);
        m_view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_view));
        m_component.setData("import QtQuick\nimport Kevora\nRemoteImage {"
                            " fallbackGlyph: KevoraIcons.filmClapper; fallbackSize: 20 }",
                            QUrl(u"qrc:/scene.qml"_s));
        for (const QString& url : urls)
            add(url, side);
    }
    // The images have only a visual parent, which does not own them, so they are deleted here,
    // while the view and its engine still exist.
    ~Scene() { qDeleteAll(m_images); }

    void add(const QString& url, int side = 56) {
        // Address and size are given as initial properties, so they are set before the item
        // completes and it does not start out with an empty address or no size.
        auto* image = qobject_cast<QQuickItem*>(m_component.createWithInitialProperties(
            {{u"url"_s, url}, {u"width"_s, side}, {u"height"_s, side}}));
        QVERIFY2(image != nullptr, qPrintable(m_component.errorString()));
        // Puts the item in the window. No position is given, so several images lie on top of each
        // other; the tests look at properties, not at pixels.
        image->setParentItem(m_view.contentItem());
        m_images.append(image);
    }

    QQuickView& view() { return m_view; }
    QQuickItem* image(qsizetype i = 0) const { return m_images.at(i); }
    QQuickItem* pictureOf(qsizetype i = 0) const {
        return image(i)->findChild<QQuickItem*>(u"picture"_s);
    }
    QQuickItem* fallbackOf(qsizetype i = 0) const {
        return image(i)->findChild<QQuickItem*>(u"fallback"_s);
    }
    bool loaded(qsizetype i = 0) const { return image(i)->property("loaded").toBool(); }
    bool failed(qsizetype i = 0) const { return image(i)->property("failed").toBool(); }
    // Settled means either loaded or failed; one image still under way makes this false.
    bool allSettled() const {
        for (qsizetype i = 0; i < m_images.size(); ++i)
            if (!loaded(i) && !failed(i))
                return false;
        return true;
    }
    void dropImages() {
        // Deleted at once rather than later, as when a view drops its items. Clearing the list
        // keeps the destructor from deleting them a second time.
        qDeleteAll(m_images);
        m_images.clear();
    }

private:
    QQuickView m_view;
    // Declared after the view because it is built on the view's engine, and for the same reason
    // destroyed before it.
    QQmlComponent m_component{m_view.engine()};
    QList<QQuickItem*> m_images;
};

class ImagePolicyTest : public QObject {
    Q_OBJECT

    int requestsFor(const QByteArray& path) const {
        int count = 0;
        for (const HttpRequest& request : m_server.requests())
            count += request.path == path ? 1 : 0;
        return count;
    }

    TestHttpServer m_server;
    QTemporaryDir m_folder;
    QString m_pngFile;

private Q_SLOTS:
    void initTestCase() {
        QQuickStyle::setStyle(u"Material"_s);
        // Twice as wide as high, so the decoded size shows which side was fitted to the square
        // item.
        const QByteArray png = encodedImage(picture({400, 200}, Qt::red), "PNG");
        for (const char* path : {"/logo.png", "/poster.png", "/again.png"})
            m_server.route(path, HttpResponse::withBody(png, "image/png"));
        HttpResponse slow = HttpResponse::withBody(png, "image/png");
        // Leaves a test time to look at an image that is requested but not yet answered.
        slow.delayBeforeHeaders = std::chrono::milliseconds(400);
        m_server.route("/slow.png", slow);
        m_server.route("/missing.png", HttpResponse::withStatus(404));
        m_server.route("/broken.png", HttpResponse::withStatus(500));
        // Here the reply itself is a success and only the body is no image, so the failure has to
        // come from decoding.
        m_server.route("/page.png", HttpResponse::withBody("<html>not found</html>", "text/html"));
        m_server.route("/truncated.png",
                       HttpResponse::withBody(png.left(png.size() / 2), "image/png"));
        QByteArray flipped = png;
        // The four letters of the chunk name are followed by its data, so offset 6 is the third
        // data byte. XOR with a non-zero value is certain to change it while the length stays the
        // same.
        flipped[png.indexOf("IDAT") + 6] = char(flipped[png.indexOf("IDAT") + 6] ^ 0x55);
        m_server.route("/corrupt.png", HttpResponse::withBody(flipped, "image/png"));
        const QByteArray jpeg = encodedImage(picture({300, 300}, Qt::blue), "JPEG");
        m_server.route("/truncated.jpg",
                       HttpResponse::withBody(jpeg.left(jpeg.size() / 2), "image/jpeg"));
        HttpResponse dropped = HttpResponse::withBody(png, "image/png");
        dropped.dropAfterBodyBytes = 100;
        m_server.route("/dropped.png", dropped);

        m_pngFile = m_folder.filePath(u"local.png"_s);
        // A real, readable picture: when it is refused later, a missing or broken file cannot be
        // the reason.
        QVERIFY(picture({64, 64}, Qt::green).save(m_pngFile));
    }

    void httpLoadsAtTheSizeShown() {
        QTemporaryDir cache;
        Scene scene(cache.path(), {m_server.url(u"/logo.png"_s)});
        QTRY_VERIFY(scene.loaded());
        // 400 × 200 shown in 56 × 56: decoded just large enough to cover it.
        QCOMPARE(scene.pictureOf()->property("implicitWidth").toReal(), 112.0);
        // The scale is 56 / 200 = 0.28, which makes the height 56 and the width 400 × 0.28 = 112.
        // Fitting the picture inside the square instead would give 56 × 28.
        QCOMPARE(scene.pictureOf()->property("implicitHeight").toReal(), 56.0);
        QCOMPARE(scene.pictureOf()->property("sourceSize").toSize(), QSize(56, 56));
        QVERIFY(scene.pictureOf()->isVisible());
        QVERIFY(!scene.fallbackOf()->isVisible());
        QCOMPARE(requestsFor("/logo.png"), 1);
    }

    void otherSchemesAreNeverRead_data() {
        QTest::addColumn<QString>("url");
        const QString file = QUrl::fromLocalFile(m_pngFile).toString();
        QTest::newRow("file") << file;
        // Replaces the four letters of the scheme and keeps the rest, since schemes are compared
        // without regard to case.
        QTest::newRow("FILE in capitals") << u"FILE"_s + file.mid(4);
        QTest::newRow("bare path") << m_pngFile;
        QTest::newRow("relative path") << u"local.png"_s;
        // Cutting the five characters of "http:" leaves an address that starts with two slashes.
        QTest::newRow("no scheme") << m_server.url(u"/logo.png"_s).mid(5);
        QTest::newRow("app resource") << u"qrc:/Kevora/shell/KevoraApp.qml"_s;
        QTest::newRow("data") << u"data:image/png;base64,"_s +
                                     QString::fromLatin1(
                                         encodedImage(picture({8, 8}, Qt::red), "PNG").toBase64());
        QTest::newRow("ftp") << u"ftp://127.0.0.1/logo.png"_s;
        QTest::newRow("http without host") << u"http:///logo.png"_s;
    }

    void otherSchemesAreNeverRead() {
        QFETCH(QString, url);
        QCOMPARE(RemoteImages::address(url), QUrl());
        QTemporaryDir cache;
        Scene scene(cache.path(), {url});
        // No waiting: an address that is turned down counts as failed as soon as the item exists.
        QVERIFY(scene.failed());
        QVERIFY(scene.fallbackOf()->isVisible());
        // Gives a read that was started by mistake time to finish, so that the checks below would
        // catch it.
        QTest::qWait(100);
        QVERIFY(!scene.loaded());
        QVERIFY(!scene.pictureOf()->isVisible());
    }

    void theProviderRefusesOtherSchemesToo() {
        // An address made by hand, past RemoteImages.address, still reads nothing.
        QTemporaryDir cache;
        Scene scene(cache.path(), {m_server.url(u"/logo.png"_s)});
        const QByteArray file = QUrl::fromLocalFile(m_pngFile).toEncoded();
        // The encoding is a well-formed one that decodes back to the file address, so the refusal
        // rests on the scheme and not on a garbled id.
        const QByteArray id =
            file.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
        QCOMPARE(RemoteImages::remoteUrlOf(QString::fromLatin1(id)), std::nullopt);
        // Written straight to the inner picture, so the check in RemoteImages::address is not
        // involved and the provider has to refuse by itself.
        scene.pictureOf()->setProperty("source", QUrl(u"image://remote/"_s + QLatin1String(id)));
        QTRY_VERIFY(scene.failed());
        QTest::qWait(100);
        QVERIFY(!scene.loaded());
    }

    void aSecondVisitComesFromTheDiskCache() {
        QTemporaryDir cache;
        const QString url = m_server.url(u"/poster.png"_s);
        {
            // The inner scope destroys the first window and its engine before the second visit
            // starts.
            Scene first(cache.path(), {url});
            QTRY_VERIFY(first.loaded());
            auto* disk = qobject_cast<QNetworkDiskCache*>(
                first.view().engine()->networkAccessManager()->cache());
            QVERIFY(disk != nullptr);
            // QNetworkDiskCache adds the trailing slash to the folder it is given.
            QCOMPARE(disk->cacheDirectory(), cache.path() + u'/');
            QCOMPARE(disk->maximumCacheSize(), ImagePolicy::maxCacheBytes);
        }
        QCOMPARE(requestsFor("/poster.png"), 1);
        QVERIFY(QDirIterator(cache.path(), QDir::Files, QDirIterator::Subdirectories).hasNext());
        // Another engine, and another size, so that nothing comes from memory.
        Scene second(cache.path(), {url}, 80);
        QTRY_VERIFY(second.loaded());
        QCOMPARE(second.pictureOf()->property("implicitHeight").toReal(), 80.0);
        // Still one request although the size differs, 80 instead of 56: the picture was decoded
        // again from the cached reply.
        QCOMPARE(requestsFor("/poster.png"), 1);
    }

    void failuresPrintNothingAndShowTheFallback() {
        QTemporaryDir cache;
        const QStringList urls{
            m_server.url(u"/missing.png"_s),
            m_server.url(u"/broken.png"_s),
            m_server.url(u"/page.png"_s),
            m_server.url(u"/truncated.png"_s),
            m_server.url(u"/corrupt.png"_s),
            m_server.url(u"/truncated.jpg"_s),
            m_server.url(u"/dropped.png"_s),
            m_server.url(u"/nothing-here"_s),
            QUrl::fromLocalFile(m_pngFile).toString(),
            QString(),
            u"   "_s,
        };
        {
            // Created before the scene, so output from setting up the window and starting the
            // loads is caught as well.
            MessageCapture capture;
            // Nothing listens on port 1: the connection is refused.
            Scene scene(cache.path(), urls + QStringList{u"http://127.0.0.1:1/logo.png"_s});
            QTRY_VERIFY_WITH_TIMEOUT(scene.allSettled(), 10000);
            QTest::qWait(100);
            const QStringList printed = capture.messages();
            QVERIFY2(printed.isEmpty(), qPrintable(printed.join(u'\n')));
            // Runs up to and including urls.size() because the scene got one address more than the
            // list: 11 in the list plus the refused one, indexes 0 to 11.
            for (qsizetype i = 0; i <= urls.size(); ++i) {
                QVERIFY2(scene.failed(i), qPrintable(QString::number(i)));
                QVERIFY(!scene.loaded(i));
                QVERIFY(scene.fallbackOf(i)->isVisible());
                // Glyph and size are the ones Scene sets on every image, so this shows that
                // RemoteImage passes them on to its fallback.
                QCOMPARE(scene.fallbackOf(i)->property("text").toString(), u"\ue02c"_s);
                QCOMPARE(scene.fallbackOf(i)->property("size").toReal(), 20.0);
            }
        }
    }

    void nothingShowsWhileLoading() {
        QTemporaryDir cache;
        Scene scene(cache.path(), {m_server.url(u"/slow.png"_s)});
        // Once the server has seen the request, the image is surely loading, and the delay before
        // the reply leaves time for the checks below.
        QTRY_COMPARE(requestsFor("/slow.png"), 1);
        QVERIFY(!scene.loaded());
        QVERIFY(!scene.failed());
        QVERIFY(!scene.fallbackOf()->isVisible());
        QVERIFY(!scene.pictureOf()->isVisible());
        QTRY_VERIFY(scene.loaded());
        QVERIFY(scene.pictureOf()->isVisible());
        QVERIFY(!scene.fallbackOf()->isVisible());
    }

    void imagesThatLeftDoNotWaitAheadOfNewOnes() {
        // A server of its own, so that its request list holds nothing from the other tests.
        TestHttpServer slowServer;
        const QByteArray png = encodedImage(picture({40, 40}, Qt::yellow), "PNG");
        HttpResponse slow = HttpResponse::withBody(png, "image/png");
        // Longer than the 2000 ms allowed for the new image below: if that one had to wait for a
        // slow reply, it would miss its limit.
        slow.delayBeforeHeaders = std::chrono::milliseconds(3000);
        slow.closeAfterReply = false;
        QStringList urls;
        // Sixteen addresses against six requests at a time leave ten waiting.
        for (int i = 0; i < 16; ++i) {
            const QByteArray path = "/slow/" + QByteArray::number(i) + ".png";
            slowServer.route(path, slow);
            urls.append(slowServer.url(QString::fromLatin1(path)));
        }
        HttpResponse quick = HttpResponse::withBody(png, "image/png");
        quick.closeAfterReply = false;
        slowServer.route("/now.png", quick);

        QTemporaryDir cache;
        Scene scene(cache.path(), urls);
        // A few go out at once; the rest wait their turn.
        QTRY_COMPARE(slowServer.requests().size(), 6);
        QTest::qWait(100);
        // Looked at again after a pause, to show that six is where the requests stop and not a
        // number they were passing through.
        QCOMPARE(slowServer.requests().size(), 6);
        // They all scroll away before any arrives; a new one is fetched at once, long before the
        // slow ones would have answered.
        scene.dropImages();
        scene.add(slowServer.url(u"/now.png"_s));
        QTRY_VERIFY_WITH_TIMEOUT(scene.loaded(), 2000);
        // Longer than the 3000 ms delay, so a waiting request that was still queued behind a slow
        // reply would have gone out by now.
        QTest::qWait(3200);
        qsizetype slowRequests = 0;
        // Filtered by path because /now.png went to the same server and is in the list too.
        for (const HttpRequest& request : slowServer.requests())
            slowRequests += request.path.startsWith("/slow/") ? 1 : 0;
        // Of the ten that waited, none went out: dropped without a request, even though the
        // first aborted download freed a slot before the engine had passed on the rest.
        QCOMPARE(slowRequests, 6);
    }
};

} // namespace
} // namespace kevora::test

// The scenes open real windows, so a GUI application is needed.
QTEST_MAIN(kevora::test::ImagePolicyTest)
#include "image_policy_test.moc"
