#pragma once

#include <QCoreApplication>
#include <QCoroTask>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <exception>
#include <memory>
#include <optional>

namespace kevora::test {

/// How an awaited task ended: its value, or what it threw, or neither when it did not finish in
/// time.
template <typename T>
struct AwaitedTask {
    std::optional<T> value;
    std::exception_ptr error;
    bool finished = false;
};

namespace detail {

/// What the waiting side and the collecting coroutine share; the coroutine may outlive the wait.
template <typename T>
struct Waiting {
    AwaitedTask<T> outcome;
    QEventLoop* loop = nullptr; ///< the loop to end when the task ends, while one waits
};

template <typename T>
QCoro::Task<> collectOutcome(QCoro::Task<T> task, std::shared_ptr<Waiting<T>> waiting) {
    try {
        waiting->outcome.value = co_await std::move(task);
    } catch (...) {
        waiting->outcome.error = std::current_exception();
    }
    waiting->outcome.finished = true;
    if (waiting->loop)
        waiting->loop->quit();
}

inline QCoro::Task<bool> finishing(QCoro::Task<> task) {
    co_await std::move(task);
    co_return true;
}

} // namespace detail

/// Runs the event loop until the task ends (or the limit passes) and gives how it ended. Unlike a
/// bare nested loop, a task that throws ends the wait too. The loop runs without pauses, so that
/// a transfer of many parts goes at full speed.
template <typename T>
AwaitedTask<T> awaitTask(QCoro::Task<T> task,
                         std::chrono::milliseconds limit = std::chrono::seconds(15)) {
    auto waiting = std::make_shared<detail::Waiting<T>>();
    QCoro::Task<> collecting = detail::collectOutcome(std::move(task), waiting);
    if (!waiting->outcome.finished) {
        QEventLoop loop;
        QTimer::singleShot(limit, &loop, &QEventLoop::quit);
        waiting->loop = &loop;
        loop.exec();
        waiting->loop = nullptr;
    }
    // What the task let go of with deleteLater goes now, as it would in the app's own loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return waiting->outcome;
}

/// The same for a task without a value: `value` holds true once it has finished.
inline AwaitedTask<bool> awaitTask(QCoro::Task<> task,
                                   std::chrono::milliseconds limit = std::chrono::seconds(15)) {
    return awaitTask(detail::finishing(std::move(task)), limit);
}

} // namespace kevora::test
