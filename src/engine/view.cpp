#include "view.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <cmath>

namespace kevora::engine {

std::unique_ptr<View> View::create(int physicalWidth, int physicalHeight, EngineInstance& engine) {
    if (physicalWidth <= 0 || physicalHeight <= 0)
        return nullptr;
    // The QML engine first, so that the app can start loading what it needs while the window is
    // made.
    auto qmlEngine = std::make_unique<QQmlEngine>();
    if (engine.appPrepare() != nullptr)
        engine.appPrepare()(qmlEngine.get());
    auto window = std::make_unique<QQuickView>(qmlEngine.get(), nullptr);
    const QScreen* screen = window->screen();
    const qreal ratio = screen != nullptr ? screen->devicePixelRatio() : 1.0;
    window->resize(int(std::lround(physicalWidth / ratio)),
                   int(std::lround(physicalHeight / ratio)));
    window->setResizeMode(QQuickView::SizeRootObjectToView);
    return std::unique_ptr<View>(new View(engine, std::move(qmlEngine), std::move(window)));
}

View::View(EngineInstance& engine, std::unique_ptr<QQmlEngine> qmlEngine,
           std::unique_ptr<QQuickView> window)
    : m_engine(engine)
    , m_qmlEngine(std::move(qmlEngine))
    , m_window(std::move(window)) {
    // frameSwapped comes from the render thread; the queued hop brings it back to this thread.
    connect(
        m_window.get(), &QQuickWindow::frameSwapped, this,
        [this] {
            if (m_engine.waitsForFrame())
                m_engine.notifyFrameRendered();
        },
        Qt::QueuedConnection);
    m_engine.setFrameWatcher([this] { watchNextFrame(); });
}

View::~View() {
    m_engine.setFrameWatcher({});
    m_window->setParent(nullptr);
    // The app's objects go before the window that shows them. The engine's component cache is
    // left to the engine, which goes after the window: the loader thread may still be loading
    // documents the app asked for ahead, and clearing the cache under it crashed a quick close.
    m_window->setSource({});
}

void View::startApp() {
    if (m_started)
        return;
    m_started = true;
    m_engine.pluginRegistry()->registry.runPendingSteps();
    m_engine.appEntry()(this);
    // The app's first view exists now. A hidden window is shown at once rather than after the
    // events already queued: those are the app's own first steps (reading what it stored,
    // building the screen that leads to), and its first view is what they wait behind.
    if (m_engine.waitsForFrame() && !m_window->isExposed())
        noticeContentReady();
    else if (m_engine.waitsForFrame())
        watchNextFrame();
}

void View::requestRedraw() {
    m_window->update();
}

void View::watchNextFrame() {
    if (m_window->isExposed()) {
        m_window->update();
        return;
    }
    // A hidden window is not exposed, so no frame of it can be presented; the host shows it once
    // the app's first screen is built and ready to draw. Rendering that frame off screen first
    // would cost a second scene-graph start (about 130 ms on software OpenGL) for nothing the
    // user could see.
    if (m_started && !m_readyNoticeQueued) {
        m_readyNoticeQueued = true;
        QTimer::singleShot(0, this, &View::noticeContentReady);
    }
}

void View::noticeContentReady() {
    m_readyNoticeQueued = false;
    if (m_engine.waitsForFrame())
        m_engine.notifyFrameRendered();
}

void View::adoptHostWindow(WId hostWindow) {
    if (m_hostWindow || hostWindow == 0)
        return;
    // The host has made our window a child of its own; Qt must know that parent to place, focus
    // and scale the view like one.
    m_hostWindow.reset(QWindow::fromWinId(hostWindow));
    m_window->setParent(m_hostWindow.get());
}

QQmlEngine* View::qmlEngine() {
    return m_window->engine();
}

QQuickWindow* View::window() {
    return m_window.get();
}

void View::setRoot(const QUrl& source) {
    m_window->setSource(source);
}

QString View::assetsPath() const {
    return m_engine.project().assetsPath;
}

QStringList View::arguments() const {
    return m_engine.project().entryArguments;
}

} // namespace kevora::engine
