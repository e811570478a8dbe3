#pragma once

#include <QCoroTask>
#include <QTest>
#include <chrono>
#include <exception>
#include <memory>
#include <optional>

namespace kevora::test {

/// How an awaited task ended: its value, or what it threw, or neither when it did not finish in
/// time.
template <typename T>
struct TaskOutcome {
    std::optional<T> value;
    std::exception_ptr error;
    bool finished = false;
};

namespace detail {

template <typename T>
QCoro::Task<> collectOutcome(QCoro::Task<T> task, std::shared_ptr<TaskOutcome<T>> outcome) {
    try {
        outcome->value = co_await std::move(task);
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->finished = true;
}

inline QCoro::Task<bool> finishing(QCoro::Task<> task) {
    co_await std::move(task);
    co_return true;
}

} // namespace detail

/// Runs the event loop until the task ends (or the limit passes) and gives how it ended. Unlike a
/// bare nested loop, a task that throws ends the wait too.
template <typename T>
TaskOutcome<T> awaitTask(QCoro::Task<T> task,
                         std::chrono::milliseconds limit = std::chrono::seconds(15)) {
    auto outcome = std::make_shared<TaskOutcome<T>>();
    QCoro::Task<> collecting = detail::collectOutcome(std::move(task), outcome);
    outcome->finished =
        QTest::qWaitFor([&outcome] { return outcome->finished; }, static_cast<int>(limit.count()));
    return *outcome;
}

/// The same for a task without a value: `value` holds true once it has finished.
inline TaskOutcome<bool> awaitTask(QCoro::Task<> task,
                                   std::chrono::milliseconds limit = std::chrono::seconds(15)) {
    return awaitTask(detail::finishing(std::move(task)), limit);
}

} // namespace kevora::test
