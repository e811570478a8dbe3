// Scrolling the movie grid of a 100,000-item catalogue. The benchmark starts the demo server
// (--items 100000), signs in through the app's own window, opens the movies of the whole section
// and scrolls the grid at a steady speed, one step per frame at 60 frames a second:
//
//   fling  the first 10 s at 2,500 px/s (the fastest a flick goes), where posters should arrive
//          while their tiles are on screen;
//   sweep  from there to the last row at a steady speed that takes 40 s, every frame a new
//          screenful of tiles.
//
// A frame's time runs from the moment it was due (or the end of the frame before, when that was
// late) until its picture was swapped to the window; it is split into our part (the grid's layout,
// its tiles and their bindings, the network and decoding handed back to the UI thread) and the
// scene graph's synchronisation, rendering and swap. A plain grid of the same geometry, whose
// tiles are a rounded rectangle and a name, is scrolled the same way in the same run as the
// reference. The demo server logs the pictures asked for; a poster request for a tile that was
// never on screen in any frame is wasted.
//
// Needs an X display with OpenGL (run it under xvfb-run). Prints every figure and ends with
// RESULT items=100000 frame_p99_ms=… frame_max_ms=… wasted_requests=… …
#include "app/catalogue/stream_list_model.h"
#include "app/common/screen_request.h"
#include "support/app/app_window.h"
#include "support/demo_server_process.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHash>
#include <QQuickItem>
#include <QQuickView>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

using namespace Qt::StringLiterals;
using kevora::test::AppWindow;

namespace {

constexpr int kItems = 100000;
constexpr double kFramePeriodMs = 1000.0 / 60.0;
constexpr double kFlingPxPerSecond = 2500;
int kFlingFrames = 600;
int kSweepFrames = 2400;
const QSize kWindow(1280, 720);

/// Runs the event loop until `done` holds or `timeoutMs` passes; whether it held.
bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

double percentile(QList<double> values, double p) {
    if (values.isEmpty())
        return -1;
    std::sort(values.begin(), values.end());
    const auto at = std::min<qsizetype>(values.size() - 1, qsizetype(p * double(values.size())));
    return values[at];
}

/// One frame's times, in milliseconds.
struct Frame {
    double total = 0;  ///< due → swapped
    double ours = 0;   ///< due → the scene graph starts synchronising
    double sync = 0;   ///< synchronising the scene graph with the items
    double render = 0; ///< rendering and swapping the picture
};

struct Figures {
    QList<Frame> frames;

    QList<double> of(double Frame::*part) const {
        QList<double> values;
        values.reserve(frames.size());
        for (const Frame& frame : frames)
            values.append(frame.*part);
        return values;
    }
    void print(const char* name) const {
        std::printf("  %-24s frames=%lld\n", name, static_cast<long long>(frames.size()));
        const std::pair<const char*, double Frame::*> parts[] = {
            {"frame", &Frame::total},
            {"  ours (items, UI thread)", &Frame::ours},
            {"  scene graph sync", &Frame::sync},
            {"  render + swap", &Frame::render}};
        for (const auto& [label, part] : parts) {
            const QList<double> values = of(part);
            std::printf("    %-26s median %6.2f  p99 %6.2f  max %6.2f ms\n", label,
                        percentile(values, 0.5), percentile(values, 0.99), percentile(values, 1.0));
        }
        std::fflush(stdout);
    }
};

/// Scrolls a GridView at a steady number of pixels per frame, one frame every 1/60 s, in a
/// window whose render loop runs on this thread, and times each frame.
class SteadyScroll : public QObject {
public:
    SteadyScroll(QQuickWindow* window, QQuickItem* grid)
        : m_window(window)
        , m_grid(grid) {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, &SteadyScroll::step);
        connect(
            window, &QQuickWindow::beforeSynchronizing, this, [this] { m_syncAt = now(); },
            Qt::DirectConnection);
        connect(
            window, &QQuickWindow::afterSynchronizing, this, [this] { m_syncedAt = now(); },
            Qt::DirectConnection);
        connect(window, &QQuickWindow::frameSwapped, this, &SteadyScroll::swapped,
                Qt::DirectConnection);
        m_clock.start();
    }

    /// Called after each frame of the run has been swapped, with the content position drawn.
    std::function<void()> afterFrame;

    /// Scrolls `frames` frames (or to the end when negative) from where the grid is, by
    /// `pxPerFrame` each, and gives the frames' times.
    Figures run(double pxPerFrame, int frames) {
        m_figures = {};
        m_step = pxPerFrame;
        m_left = frames;
        m_from = m_grid->property("contentY").toDouble();
        m_index = 0;
        m_running = true;
        m_due = now();
        m_lastSwap = m_due;
        step();
        QEventLoop loop;
        m_done = [&loop] {
            loop.quit();
        };
        loop.exec();
        return m_figures;
    }

private:
    double now() const { return double(m_clock.nsecsElapsed()) / 1e6; }

    double endY() const {
        return m_grid->property("contentHeight").toDouble() +
               m_grid->property("originY").toDouble() +
               m_grid->property("bottomMargin").toDouble() - m_grid->height();
    }

    void step() {
        // A frame counts from when it was due, or from when the one before it ended if that was
        // later; a timer that fires a little early starts it early.
        m_frameStart = std::max(std::min(m_due, now()), m_lastSwap);
        m_awaitingSwap = true;
        m_syncAt = -1;
        ++m_index;
        const double target = std::min(m_from + m_step * m_index, endY());
        m_grid->setProperty("contentY", target);
        m_atEnd = target >= endY();
        m_window->update();
    }

    void swapped() {
        const double at = now();
        m_lastSwap = at;
        if (!m_running || !m_awaitingSwap)
            return;
        m_awaitingSwap = false;
        Frame frame;
        frame.total = at - m_frameStart;
        frame.ours = m_syncAt >= 0 ? m_syncAt - m_frameStart : 0;
        frame.sync = m_syncAt >= 0 ? m_syncedAt - m_syncAt : 0;
        frame.render = m_syncAt >= 0 ? at - m_syncedAt : frame.total;
        m_figures.frames.append(frame);
        if (afterFrame)
            afterFrame();
        --m_left;
        if (m_left == 0 || m_atEnd) {
            m_running = false;
            QTimer::singleShot(0, this, [this] { m_done(); });
            return;
        }
        m_due += kFramePeriodMs;
        m_timer.start(std::max(0, int(m_due - now())));
    }

    QQuickWindow* m_window;
    QQuickItem* m_grid;
    QTimer m_timer;
    QElapsedTimer m_clock;
    Figures m_figures;
    std::function<void()> m_done;
    double m_step = 0;
    double m_from = 0;
    int m_left = 0;
    int m_index = 0;
    bool m_running = false;
    bool m_awaitingSwap = false;
    bool m_atEnd = false;
    double m_due = 0;
    double m_frameStart = 0;
    double m_lastSwap = 0;
    double m_syncAt = -1;
    double m_syncedAt = 0;
};

/// The demo server as a process of its own, with the paths of the pictures it was asked for.
class PosterLoggingServer : public kevora::test::DemoServerProcess {
public:
    PosterLoggingServer()
        : DemoServerProcess(QStringLiteral(KEVORA_DEMO_SERVER)) {
        readLog([this](const QString& line) {
            static const QRegularExpression poster(u"^picture /images/poster/(\\d+)\\.jpg$"_s);
            const auto match = poster.match(line);
            if (match.hasMatch())
                m_posterIds.append(match.captured(1).toLongLong());
        });
    }

    /// Every poster asked for so far, by movie id, in the order asked.
    const QList<qint64>& posterIds() const { return m_posterIds; }

private:
    QList<qint64> m_posterIds;
};

/// Opens the movies of the whole section through the route table, as "ALL" does.
void openAllMovies(AppWindow& app) {
    const QVariantMap all{{u"account"_s, app.currentScreen()->property("account")},
                          {u"title"_s, u"ALL"_s},
                          {u"favoritesOnly"_s, false}};
    if (app.openRoute(u"movies"_s, all) == nullptr || !app.waitForScreen(u"moviesScreen"_s))
        qFatal("the movies screen did not open");
}

/// Which items were on screen in some frame, and which of them showed their poster there.
struct Coverage {
    QSet<int> drawn;
    QSet<int> withPoster;

    void look(QQuickItem* grid) {
        const auto content = grid->property("contentItem").value<QQuickItem*>();
        const QRectF viewport = grid->mapRectToScene({0, 0, grid->width(), grid->height()});
        for (QQuickItem* tile : content->childItems()) {
            if (!tile->isVisible() || tile->objectName() != u"posterTile")
                continue;
            if (!viewport.intersects(tile->mapRectToScene({0, 0, tile->width(), tile->height()})))
                continue;
            const int index = tile->property("index").toInt();
            drawn.insert(index);
            QQuickItem* poster = tile->findChild<QQuickItem*>(u"poster"_s);
            if (poster != nullptr && poster->property("loaded").toBool())
                withPoster.insert(index);
        }
    }
};

struct GridRun {
    Figures still;
    Figures fling;
    Figures sweep;
    int wasted = 0;
    int requested = 0;
    int drawn = 0;
    double flingPostersShown = 0;
    double sweepStep = 0; ///< pixels per frame
};

GridRun scrollMovies(PosterLoggingServer& server) {
    AppWindow app(kWindow);
    if (!app.signIn(kevora::test::demoAccount(server)))
        qFatal("sign-in failed");
    openAllMovies(app);
    QQuickItem* screen = app.currentScreen();
    auto* source = screen->findChild<kevora::ScreenRequest*>(u"movieSource"_s);
    if (!waitUntil([source] { return source->state() != kevora::ScreenRequest::State::Loading; },
                   60000) ||
        source->state() != kevora::ScreenRequest::State::Ready)
        qFatal("the movies did not load");
    auto* model = source->property("model").value<kevora::StreamListModel*>();
    if (model->rowCount() != kItems)
        qFatal("expected %d movies, got %d", kItems, model->rowCount());
    QHash<qint64, int> rowOfId;
    for (int row = 0; row < model->rowCount(); ++row)
        rowOfId.insert(qint64(model->list()->id(std::size_t(row))), row);

    QQuickItem* grid = screen->findChild<QQuickItem*>(u"posterGridView"_s);
    app.moveMouseAway();
    Coverage coverage;
    // The first screenful settles (every poster in view shown) before the clock starts.
    const auto settled = [grid] {
        const auto content = grid->property("contentItem").value<QQuickItem*>();
        int shown = 0;
        for (QQuickItem* tile : content->childItems()) {
            if (!tile->isVisible() || !tile->property("inView").toBool())
                continue;
            QQuickItem* poster = tile->findChild<QQuickItem*>(u"poster"_s);
            if (poster == nullptr || !poster->property("loaded").toBool())
                return false;
            ++shown;
        }
        return shown > 0;
    };
    if (!waitUntil(settled, 20000))
        qFatal("the first posters did not arrive");
    waitUntil([] { return false; }, 500);
    coverage.look(grid);

    SteadyScroll scroll(&app.view(), grid);
    GridRun result;
    result.still = scroll.run(0, 120);
    scroll.afterFrame = [&] {
        coverage.look(grid);
    };
    result.fling = scroll.run(kFlingPxPerSecond / 60.0, kFlingFrames);
    const QSet<int> flingDrawn = coverage.drawn;
    int flingShown = 0;
    for (int index : flingDrawn)
        flingShown += coverage.withPoster.contains(index) ? 1 : 0;
    result.flingPostersShown = flingDrawn.isEmpty() ? 0 : 100.0 * flingShown / flingDrawn.size();

    const double remaining = grid->property("contentHeight").toDouble() -
                             grid->property("contentY").toDouble() - grid->height();
    result.sweepStep = remaining / kSweepFrames + 1;
    result.sweep = scroll.run(result.sweepStep, -1);
    // Requests already on their way reach the log.
    waitUntil([] { return false; }, 1500);

    result.requested = int(server.posterIds().size());
    result.drawn = int(coverage.drawn.size());
    for (qint64 id : server.posterIds())
        result.wasted += coverage.drawn.contains(rowOfId.value(id, -1)) ? 0 : 1;
    return result;
}

struct PlainRun {
    Figures still;
    Figures scrolled; ///< fling and sweep
};

PlainRun scrollPlainGrid(double flingStep, double sweepStep) {
    QQuickView view;
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(kWindow);
    view.setSource(QUrl(u"qrc:/bench/PlainGrid.qml"_s));
    view.show();
    waitUntil([&view] { return view.isExposed(); }, 5000);
    waitUntil([] { return false; }, 500);
    QQuickItem* grid = view.rootObject()->findChild<QQuickItem*>(u"plainGridView"_s);
    SteadyScroll scroll(&view, grid);
    PlainRun result;
    result.still = scroll.run(0, 120);
    result.scrolled = scroll.run(flingStep, kFlingFrames);
    result.scrolled.frames += scroll.run(sweepStep, -1).frames;
    return result;
}

} // namespace

int main(int argc, char* argv[]) {
    // One thread renders, right after the frame's items are ready, so each frame's parts can be
    // told apart; an update is drawn at once instead of after the platform's idle wait.
    qputenv("QSG_RENDER_LOOP", "basic");
    qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
    QGuiApplication app(argc, argv);
    // Shorter runs, for trying a change: bench_grid_scroll [fling frames] [sweep frames].
    if (argc > 1)
        kFlingFrames = std::max(1, QString::fromLocal8Bit(argv[1]).toInt());
    if (argc > 2)
        kSweepFrames = std::max(1, QString::fromLocal8Bit(argv[2]).toInt());
    kevora::test::prepareAppEnvironment(kevora::test::SceneGraph::OpenGL);

    PosterLoggingServer server;
    // The test streams are made once in the build folder, whatever the home folder is.
    if (!server.start({u"--items"_s, QString::number(kItems), u"--log-pictures"_s, u"--cache"_s,
                       QStringLiteral(KEVORA_DEMO_STREAMS)},
                      120000)) {
        std::fprintf(stderr, "%s\n", qPrintable(server.errorText()));
        return 1;
    }
    std::printf("Movie grid of %d items in a %dx%d window, 60 frames a second; fling %d frames "
                "at %.0f px/s, then a sweep to the last row in %d frames.\n",
                kItems, kWindow.width(), kWindow.height(), kFlingFrames, kFlingPxPerSecond,
                kSweepFrames);
    std::fflush(stdout);

    const GridRun ours = scrollMovies(server);
    std::printf("Movie grid (ours):\n");
    ours.still.print("still (120 frames)");
    ours.fling.print("fling");
    ours.sweep.print("sweep");
    Figures all;
    all.frames = ours.fling.frames + ours.sweep.frames;
    all.print("whole run");
    std::printf("  posters shown while on screen during the fling: %.1f %%\n",
                ours.flingPostersShown);
    std::printf("  tiles drawn: %d, poster requests: %d, for tiles never drawn: %d\n", ours.drawn,
                ours.requested, ours.wasted);

    std::printf("Plain grid (reference):\n");
    const PlainRun plain = scrollPlainGrid(kFlingPxPerSecond / 60.0, ours.sweepStep);
    plain.still.print("still (120 frames)");
    plain.scrolled.print("fling + sweep");

    const QList<double> frames = all.of(&Frame::total);
    const double stillOurs = percentile(ours.still.of(&Frame::total), 0.5);
    const double stillPlain = percentile(plain.still.of(&Frame::total), 0.5);
    std::printf("RESULT items=%d frame_median_ms=%.2f frame_p99_ms=%.2f frame_max_ms=%.2f "
                "wasted_requests=%d fling_p99_ms=%.2f ours_ui_p99_ms=%.2f still_ms=%.2f "
                "plain_still_ms=%.2f plain_p99_ms=%.2f vs_plain_median=%.2f\n",
                kItems, percentile(frames, 0.5), percentile(frames, 0.99), percentile(frames, 1.0),
                ours.wasted, percentile(ours.fling.of(&Frame::total), 0.99),
                percentile(all.of(&Frame::ours), 0.99), stillOurs, stillPlain,
                percentile(plain.scrolled.of(&Frame::total), 0.99),
                percentile(frames, 0.5) / percentile(plain.scrolled.of(&Frame::total), 0.5));
    return 0;
}
