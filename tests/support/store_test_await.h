#pragma once

#include "support/await_task.h"

#include <stdexcept>

namespace kevora::test {

/// Runs `task` to its end; gives its value or rethrows what it threw.
template <typename T>
T await(QCoro::Task<T> task) {
    AwaitedTask<T> outcome = awaitTask(std::move(task));
    if (!outcome.finished)
        throw std::runtime_error("the task did not finish in time");
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    return std::move(*outcome.value);
}

inline QCoro::Task<bool> finishing(QCoro::Task<> task) {
    co_await std::move(task);
    co_return true;
}

inline void await(QCoro::Task<> task) {
    await(finishing(std::move(task)));
}

} // namespace kevora::test
