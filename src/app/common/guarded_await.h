#pragma once

#include "app/common/task_outcome.h"

#include <QObject>
#include <QPointer>
#include <optional>
#include <qcoro/qcorotask.h>
#include <type_traits>
#include <utility>

namespace kevora {

/// Wraps `f` so that a call runs it only while `receiver` still exists, and otherwise does
/// nothing: for a step that may come after the object it acts on has gone (a screen closed while
/// its request ran, a handler that closed it).
template <typename F>
auto guardedCall(QObject* receiver, F f) {
    return [receiver = QPointer<QObject>(receiver), f = std::move(f)](auto&&... args) mutable {
        if (receiver)
            f(std::forward<decltype(args)>(args)...);
    };
}

namespace detail {

// Arguments by value: the coroutine outlives the caller's frame.
template <typename T, typename Done>
QCoro::Task<> awaitOutcome(QCoro::Task<T> task, Done done) {
    std::optional<TaskOutcome<T>> outcome;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            outcome = TaskOutcome<T>::of();
        } else {
            T value = co_await std::move(task);
            outcome = TaskOutcome<T>::of(std::move(value));
        }
    } catch (...) {
        outcome = TaskOutcome<T>::failedWith(std::current_exception());
    }
    done(std::move(*outcome));
}

template <typename T>
QCoro::Task<> awaitQuietly(QCoro::Task<T> task) {
    try {
        co_await std::move(task);
    } catch (...) {
        // Nobody waits for it, so nobody is told.
    }
}

} // namespace detail

/// Waits for `task` and hands its outcome, value or failure, to `done` (which takes a
/// TaskOutcome<T>), but only while `receiver` still exists: once it is gone, the task still runs
/// to its end and its outcome is dropped. `done` runs where the task resumes, at once when the
/// task has already ended.
template <typename T, typename Done>
void guardedAwait(QObject* receiver, QCoro::Task<T> task, Done done) {
    detail::awaitOutcome(std::move(task), guardedCall(receiver, std::move(done)));
}

/// Lets `task` run to its end with nobody waiting for it; a failure is dropped.
template <typename T>
void runDetached(QCoro::Task<T> task) {
    detail::awaitQuietly(std::move(task));
}

} // namespace kevora
