/*
 * Compares a view's scroll position with the one saved at the last frame to decide whether it is
 * being skimmed. Each frame of the view's window saves the position, each move is measured against
 * it, and a single-shot timer ends skimming when the moves stop.
 */
#include "app/catalogue/skim_watch.h"

#include <QMetaMethod>
#include <QQuickWindow>
#include <cmath>

namespace kevora {
namespace {

// Read by name because QQuickItem itself has no contentY; a view without the property gives 0.
qreal contentY(const QQuickItem* view) {
    return view->property("contentY").toReal();
}

} // namespace

SkimWatch::SkimWatch(QObject* parent)
    : QObject(parent) {
    m_rest.setSingleShot(true);
    m_rest.setInterval(restMs);
    connect(&m_rest, &QTimer::timeout, this, [this] { setSkimming(false); });
}

void SkimWatch::setView(QQuickItem* view) {
    if (m_view == view)
        return;
    if (m_view != nullptr)
        disconnect(m_view, nullptr, this, nullptr);
    m_view = view;
    m_frameY.reset();
    setSkimming(false);
    if (m_view != nullptr) {
        connect(m_view, &QQuickItem::windowChanged, this, &SkimWatch::followWindow);
        // The signal is also found by name, and a view that lacks it is simply not connected.
        const QMetaObject* type = m_view->metaObject();
        const int moved = type->indexOfSignal("contentYChanged()");
        if (moved >= 0)
            connect(m_view, type->method(moved), this,
                    metaObject()->method(metaObject()->indexOfSlot("contentMoved()")));
    }
    followWindow();
    Q_EMIT viewChanged();
}

void SkimWatch::followWindow() {
    QQuickWindow* window = m_view != nullptr ? m_view->window() : nullptr;
    if (window == m_window)
        return;
    disconnect(m_frames);
    m_window = window;
    // A position saved under the previous window is no basis for comparison, so moves are ignored
    // until the new window has laid out a frame.
    m_frameY.reset();
    // Emitted on the thread the items live on, once a frame, after they are laid out.
    if (m_window != nullptr)
        m_frames = connect(m_window, &QQuickWindow::afterAnimating, this, &SkimWatch::frameLaidOut);
}

void SkimWatch::contentMoved() {
    if (m_view == nullptr || !m_frameY || m_view->height() <= 0)
        return;
    // With a height of 800 and a last frame at 1000, a move to 1800 or to 200 is skimming, and one
    // to 1799 is not.
    const bool skimming = std::abs(contentY(m_view) - *m_frameY) >= m_view->height();
    // Each skimming move restarts the timer, so it fires restMs after the last one.
    if (skimming)
        m_rest.start();
    setSkimming(skimming);
}

void SkimWatch::frameLaidOut() {
    if (m_view == nullptr)
        return;
    m_frameY = contentY(m_view);
}

void SkimWatch::setSkimming(bool skimming) {
    if (skimming == m_skimming)
        return;
    m_skimming = skimming;
    Q_EMIT skimmingChanged();
}

} // namespace kevora
