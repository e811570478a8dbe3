#pragma once

#include <QCoroTask>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>

// QCoro::waitFor never returns when the task throws, and its result must be default
// constructible; tests need failures to come out as the exceptions they are.
namespace kevora::test {
namespace detail {

template <typename T>
struct Outcome {
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
    std::exception_ptr error;
    bool done = false;
    QPointer<QEventLoop> loop; ///< gone once the waiter has given up
};

template <typename T>
QCoro::Task<> settle(QCoro::Task<T> task, std::shared_ptr<Outcome<T>> outcome) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            outcome->value.emplace(true);
        } else {
            outcome->value.emplace(co_await std::move(task));
        }
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->done = true;
    if (outcome->loop)
        outcome->loop->quit();
}

} // namespace detail

/// Runs `task` to its end in a local event loop; gives its value or rethrows its exception.
template <typename T>
T await(QCoro::Task<T> task) {
    QEventLoop loop;
    auto outcome = std::make_shared<detail::Outcome<T>>();
    outcome->loop = &loop;
    detail::settle(std::move(task), outcome);
    if (!outcome->done) {
        QTimer::singleShot(std::chrono::seconds(20), &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (!outcome->done)
        throw std::runtime_error("the task did not finish within 20 seconds");
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*outcome->value);
}

} // namespace kevora::test
