// Opening a 100,000-channel live section: from the tap on "ALL" on the categories screen to the
// first frame that shows the channel list, in the app's own window against the demo server,
// beside the floor measured in the same run on the same bytes: fetching the answer with a plain
// network access manager and parsing it with simdjson (validating everything, building nothing).
// Also how the UI thread fares meanwhile, from the tap to a second after the first frame: its
// longest stretch of work between two runs of a 1 ms timer, and the longest gap between them.
//
// Needs an X display with OpenGL (run it under xvfb-run) and, since signing in stores the account
// protected, a keyring of its own (tests/support/with_private_keyring.sh). Usage:
//   bench_open_list [DEMO_SERVER] [RUNS]
#include "bench_support.h"
#include "support/app/app_window.h"
#include "support/app/screen_driver.h"
#include "support/demo_server_process.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <simdjson.h>
#include <time.h>

using namespace Qt::StringLiterals;
using kevora::test::AppWindow;
using kevora::test::DemoServerProcess;

namespace {

using kevora::bench::EventLoopGaps;

constexpr int kItems = 100000;
constexpr int kTimeoutMs = 60000;

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values[values.size() / 2];
}

/// Runs the event loop until `done` holds or the benchmark's time limit passes.
bool waitUntil(const std::function<bool()>& done) {
    return kevora::bench::waitUntil(done, kTimeoutMs);
}

/// The channel list on screen: whether the first frame that shows it has been drawn, and when.
/// The frame is judged while the UI thread waits for the scene to be synchronised, so its
/// state can be read from the render thread safely.
class FirstFrameProbe {
public:
    explicit FirstFrameProbe(QQuickWindow& window) {
        QObject::connect(
            &window, &QQuickWindow::beforeSynchronizing, &m_context,
            [this] {
                if (m_list != nullptr && !m_listInFrame.load() && showsRows())
                    m_listInFrame.store(true);
            },
            Qt::DirectConnection);
        QObject::connect(
            &window, &QQuickWindow::frameSwapped, &m_context,
            [this] {
                if (m_listInFrame.load() && m_drawnAtNs.load() < 0)
                    m_drawnAtNs.store(m_clock.nsecsElapsed());
            },
            Qt::DirectConnection);
    }

    /// Starts looking for the first frame that shows the rows of `list`.
    void watch(QQuickItem* list, const QElapsedTimer& clock) {
        m_clock = clock;
        m_drawnAtNs.store(-1);
        m_listInFrame.store(false);
        m_list = list;
    }

    void stop() { m_list = nullptr; }

    /// Nanoseconds on the watch's clock, or -1 while not drawn yet.
    qint64 drawnAtNs() const { return m_drawnAtNs.load(); }

private:
    // The list's body is faded in once the request is ready and it has rows to show.
    bool showsRows() const {
        const QQuickItem* body = m_list->parentItem();
        if (body == nullptr || body->opacity() < 1)
            return false;
        const auto content = m_list->property("contentItem").value<QQuickItem*>();
        for (const QQuickItem* row : content->childItems())
            if (row->objectName() == u"channelRow" && row->isVisible() && row->height() > 0)
                return true;
        return false;
    }

    QObject m_context;
    QQuickItem* m_list = nullptr;
    QElapsedTimer m_clock;
    std::atomic<bool> m_listInFrame{false};
    std::atomic<qint64> m_drawnAtNs{-1};
};

struct OpenFigures {
    double openMs = -1;
    /// From the tap to a second after the first frame: the longest stretch of UI-thread work
    /// between two timer runs, and the longest gap between them on the wall clock.
    double workStallMs = 0;
    double wallGapMs = 0;
    /// The longest stretch of UI-thread work in the second after tapping back.
    double backWorkMs = 0;
    int rows = 0;
};

/// Taps "ALL" and waits for the list's first frame; then goes back to the categories.
OpenFigures openAll(AppWindow& app, FirstFrameProbe& probe, EventLoopGaps& stalls) {
    OpenFigures figures;
    QQuickItem* all = kevora::test::categoryEntry(app, u"ALL"_s);
    if (all == nullptr)
        return figures;
    const QPoint centre = all->mapToScene({all->width() / 2, all->height() / 2}).toPoint();
    QElapsedTimer clock;
    clock.start();
    stalls.start(clock);
    QTest::mouseClick(&app.view(), Qt::LeftButton, {}, centre);
    QQuickItem* screen = app.currentScreen();
    if (screen == nullptr || screen->objectName() != u"liveTvScreen") {
        stalls.stop();
        return figures;
    }
    auto* list = screen->findChild<QQuickItem*>(u"channelList"_s);
    probe.watch(list, clock);
    const qint64 clickedAt = clock.nsecsElapsed();
    qint64 readyAt = -1;
    QObject* source = screen->findChild<QObject*>(u"liveChannelsController"_s)
                          ->property("source")
                          .value<QObject*>();
    const bool drawn = waitUntil([&] {
        if (readyAt < 0 && source->property("state").toInt() != 0)
            readyAt = clock.nsecsElapsed();
        return probe.drawnAtNs() >= 0;
    });
    const qint64 drawnAt = probe.drawnAtNs();
    probe.stop();
    if (!drawn) {
        stalls.stop();
        return figures;
    }
    // A second more: the rows' logos and texts settle.
    QElapsedTimer settle;
    settle.start();
    waitUntil([&] { return settle.elapsed() >= 1000; });
    stalls.stop();
    figures.openMs = double(drawnAt) / 1e6;
    figures.workStallMs = stalls.longestMs(0, clock.nsecsElapsed(), true);
    figures.wallGapMs = stalls.longestMs(0, clock.nsecsElapsed());
    figures.rows = list->property("count").toInt();
    if (qEnvironmentVariableIsSet("KEVORA_BENCH_VERBOSE"))
        std::printf("  tap handled at %.1f ms, list ready by %.1f ms, first frame at %.1f ms; "
                    "gaps over 8 ms: %s\n",
                    double(clickedAt) / 1e6, double(readyAt) / 1e6, double(drawnAt) / 1e6,
                    qPrintable(stalls.longGaps(8)));

    // Back, and a moment for the list screen to be taken down before the next tap.
    QElapsedTimer back;
    back.start();
    stalls.start(back);
    app.click(screen->findChild<QQuickItem*>(u"backButton"_s));
    app.waitForScreen(u"categoriesScreen"_s);
    waitUntil([&] { return back.elapsed() >= 1000; });
    stalls.stop();
    figures.backWorkMs = stalls.longestMs(0, back.nsecsElapsed(), true);
    return figures;
}

struct FloorFigures {
    double fetchMs = -1;
    double parseMs = -1;
    qint64 bytes = 0;
};

/// The same answer fetched with a plain network access manager, then parsed by simdjson.
FloorFigures floor(QNetworkAccessManager& network, const QUrl& url) {
    FloorFigures figures;
    QElapsedTimer clock;
    clock.start();
    QNetworkReply* reply = network.get(QNetworkRequest(url));
    waitUntil([reply] { return reply->isFinished(); });
    const QByteArray body = reply->readAll();
    figures.fetchMs = double(clock.nsecsElapsed()) / 1e6;
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError)
        return figures;
    figures.bytes = body.size();
    QElapsedTimer parse;
    parse.start();
    simdjson::dom::parser parser;
    const simdjson::padded_string padded(body.constData(), std::size_t(body.size()));
    simdjson::dom::element document;
    if (parser.parse(padded).get(document) != simdjson::SUCCESS || !document.is_array())
        figures.fetchMs = -1;
    figures.parseMs = double(parse.nsecsElapsed()) / 1e6;
    return figures;
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication application(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    const QString program =
        arguments.size() > 1 ? arguments[1] : QStringLiteral(KEVORA_DEMO_SERVER);
    const int runs = arguments.size() > 2 ? std::max(1, arguments[2].toInt()) : 5;
    kevora::test::prepareAppEnvironment(kevora::test::SceneGraph::OpenGL);

    DemoServerProcess server(program, DemoServerProcess::Log::Discarded);
    if (!server.start({u"--items"_s, QString::number(kItems)}, 180000)) {
        std::fprintf(stderr, "%s\n", qPrintable(server.errorText()));
        return 1;
    }
    AppWindow app({1280, 720});
    if (!app.signIn(kevora::test::demoAccount(server))) {
        std::fprintf(stderr, "the app did not reach its home screen\n");
        return 1;
    }
    std::printf("bench_open_list: %d channels from the demo server, window 1280x720, "
                "%d runs; render loop: %s\n",
                kItems, runs,
                qEnvironmentVariableIsSet("QSG_RENDER_LOOP")
                    ? qPrintable(qEnvironmentVariable("QSG_RENDER_LOOP"))
                    : "Qt's choice");
    app.click(app.find(u"liveTvTile"_s));
    app.waitForScreen(u"categoriesScreen"_s);
    waitUntil([&] { return kevora::test::categoryEntry(app, u"ALL"_s) != nullptr; });
    app.moveMouseAway();

    FirstFrameProbe probe(app.view());
    // A 1 ms timer on the UI thread: under Xvfb the render thread rasterises in software
    // (llvmpipe), 10 to 25 ms a frame, and a gap with little work is the UI thread waiting for it.
    EventLoopGaps stalls(1);
    QNetworkAccessManager network;
    QUrl url(server.origin + u"/player_api.php"_s);
    url.setQuery(QUrlQuery{{u"username"_s, server.username},
                           {u"password"_s, server.password},
                           {u"action"_s, u"get_live_streams"_s}});

    // One of each first, so that both find the answer's code paths and pages warm.
    openAll(app, probe, stalls);
    floor(network, url);

    QList<double> opens;
    QList<double> floors;
    double worstWork = 0;
    double worstGap = 0;
    for (int run = 1; run <= runs; ++run) {
        const OpenFigures open = openAll(app, probe, stalls);
        const FloorFigures base = floor(network, url);
        if (open.openMs < 0 || base.fetchMs < 0 || open.rows != kItems) {
            std::fprintf(stderr, "run %d failed (rows %d)\n", run, open.rows);
            return 1;
        }
        const double floorMs = base.fetchMs + base.parseMs;
        opens.append(open.openMs);
        floors.append(floorMs);
        worstWork = std::max(worstWork, open.workStallMs);
        worstGap = std::max(worstGap, open.wallGapMs);
        std::printf("run %d: open %.1f ms, floor %.1f ms (fetch %.1f + parse %.1f of %.1f MB); "
                    "UI thread: longest work %.1f ms, longest gap %.1f ms; back: longest work "
                    "%.1f ms\n",
                    run, open.openMs, floorMs, base.fetchMs, base.parseMs, double(base.bytes) / 1e6,
                    open.workStallMs, open.wallGapMs, open.backWorkMs);
    }
    const double openMs = median(opens);
    const double floorMs = median(floors);
    std::printf("median open %.1f ms, median floor %.1f ms; over all runs the UI thread worked at "
                "most %.1f ms at a stretch and its timer waited at most %.1f ms (a frame is "
                "16.7 ms)\n",
                openMs, floorMs, worstWork, worstGap);
    std::printf("RESULT items=%d open_ms=%.1f floor_ms=%.1f ratio=%.2f stall_ms=%.1f "
                "wall_gap_ms=%.1f\n",
                kItems, openMs, floorMs, openMs / floorMs, worstWork, worstGap);
    return 0;
}
