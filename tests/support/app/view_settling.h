#pragma once
// Waiting for a list or grid to be ready for the keys.
#include <QObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <atomic>

namespace kevora::test {

/// Whether `view` has the keys and its first item current once it has laid out what it took in.
/// A view makes its first item current as it lays out new rows, in the polish step of a frame,
/// so a key pressed before that is undone: this waits for two frames drawn from now first.
inline bool settledOnFirstItem(QQuickWindow& window, QQuickItem* view) {
    if (view == nullptr)
        return false;
    std::atomic<int> frames{0};
    const QMetaObject::Connection counting = QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window, [&frames] { ++frames; },
        Qt::DirectConnection);
    const bool drawn = QTest::qWaitFor([&] {
        window.update();
        return frames.load() >= 2;
    });
    QObject::disconnect(counting);
    return drawn && QTest::qWaitFor([view] {
               return view->hasActiveFocus() && view->property("currentIndex").toInt() == 0;
           });
}

} // namespace kevora::test
