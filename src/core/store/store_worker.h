#pragma once

#include <QCoroFuture>
#include <QFuture>
#include <QPromise>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace kevora {

/// The one thread that does all the work of the local store: reading and writing the preference
/// store, finding the key for protected values, sealing and opening them. A write syncs the file
/// to disk, which can take from a fraction of a millisecond to most of a second on a busy disk;
/// done here, the UI thread keeps drawing and taking input meanwhile. One thread, so work runs
/// in the order it was asked for: a read asked after a write sees it, and one change of a list
/// (read, change, write back) never interleaves with another. Nothing it works with (settings
/// objects, the key) crosses to another thread. At quit the application waits a bounded time
/// for the work already asked for, so a change made just before closing is not lost.
class StoreWorker {
public:
    StoreWorker() = delete;

    /// How long quitting waits for the work still queued.
    static constexpr std::chrono::milliseconds quitLimit{5000};

    /// Queues `work` behind everything asked for before and gives its result back in the
    /// awaiting thread; what it throws is thrown there. The work is queued at the call, before
    /// the caller first awaits.
    template <typename Work>
    static QCoro::Task<std::invoke_result_t<Work>> run(Work work);

    /// Queues `work` behind everything asked for before, without waiting for it. It must not
    /// throw.
    static void post(std::function<void()> work);

    /// Waits up to `limit` until every queued piece of work has ended; false when some is left.
    static bool drain(std::chrono::milliseconds limit);
};

template <typename Work>
QCoro::Task<std::invoke_result_t<Work>> StoreWorker::run(Work work) {
    using Result = std::invoke_result_t<Work>;
    struct Outcome {
        std::conditional_t<std::is_void_v<Result>, bool, std::optional<Result>> value{};
        std::exception_ptr error;
        QPromise<void> done;
    };
    // Shared, since the worker may finish after the awaiting side is gone (a screen left).
    auto outcome = std::make_shared<Outcome>();
    outcome->done.start();
    const QFuture<void> done = outcome->done.future();
    post([outcome, work = std::move(work)]() mutable {
        try {
            if constexpr (std::is_void_v<Result>)
                work();
            else
                outcome->value.emplace(work());
        } catch (...) {
            outcome->error = std::current_exception();
        }
        // Finishing publishes the outcome to the awaiting thread.
        outcome->done.finish();
    });
    co_await done;
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    if constexpr (!std::is_void_v<Result>)
        co_return std::move(*outcome->value);
}

} // namespace kevora
