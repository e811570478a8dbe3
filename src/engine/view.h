#pragma once

#include "engine_instance.h"
#include "kevora/app_host.h"

#include <QObject>
#include <QQmlEngine>
#include <QQuickView>
#include <memory>

namespace kevora::engine {

/// The window the app draws into, and the app's view of its host.
class View final : public QObject, public AppHost {
    Q_OBJECT
public:
    /// Null when no window of that size can be made.
    static std::unique_ptr<View> create(int physicalWidth, int physicalHeight,
                                        EngineInstance& engine);
    ~View() override;

    QQuickView* quickView() { return m_window.get(); }

    /// Runs the plugins' registration steps, then the app entry; once.
    void startApp();
    void requestRedraw();
    /// Arms the engine's next-frame callback on the next frame this view produces.
    void watchNextFrame();
    /// Makes the view a child of the host's own top-level window, once (hosts that have one).
    void adoptHostWindow(WId hostWindow);

    QQmlEngine* qmlEngine() override;
    QQuickWindow* window() override;
    void setRoot(const QUrl& source) override;
    QString assetsPath() const override;
    QStringList arguments() const override;

private:
    View(EngineInstance& engine, std::unique_ptr<QQmlEngine> qmlEngine,
         std::unique_ptr<QQuickView> window);
    void noticeContentReady();

    EngineInstance& m_engine;
    // Outlives the window, which shows what it made.
    std::unique_ptr<QQmlEngine> m_qmlEngine;
    std::unique_ptr<QQuickView> m_window;
    bool m_started = false;
    bool m_readyNoticeQueued = false;
    std::unique_ptr<QWindow> m_hostWindow;
};

} // namespace kevora::engine

struct KevView {
    kevora::engine::View* view;
};
