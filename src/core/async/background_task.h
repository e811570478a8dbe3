#pragma once

// QtConcurrent is a private dependency of core: code outside it that includes this header links
// Qt6::Concurrent itself.

#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

namespace kevora {

/// Runs `work` on the global thread pool and gives its result back in the awaiting thread; what
/// it throws is thrown there. The result moves across, it is never copied.
template <typename Work>
QCoro::Task<std::invoke_result_t<Work>> runInBackground(Work work) {
    using Result = std::invoke_result_t<Work>;
    struct Outcome {
        std::optional<Result> value;
        std::exception_ptr error;
    };
    QFuture<std::shared_ptr<Outcome>> future =
        QtConcurrent::run([work = std::move(work)]() mutable {
            auto outcome = std::make_shared<Outcome>();
            try {
                outcome->value.emplace(work());
            } catch (...) {
                outcome->error = std::current_exception();
            }
            return outcome;
        });
    const std::shared_ptr<Outcome> outcome = co_await future;
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    co_return std::move(*outcome->value);
}

} // namespace kevora
