#pragma once

#include <QCoroTask>
#include <QFuture>
#include <QPromise>
#include <memory>

namespace kevora {

/// Lets the changes of one personal list run one after another. A change reads the whole list
/// and writes it back with waits in between; a second change that started meanwhile would read
/// the old list and undo the first. Single-threaded: use it on the UI thread only.
class LibraryChangeQueue {
public:
    /// Holds the list for one change until it is destroyed.
    class Turn {
    public:
        explicit Turn(std::shared_ptr<QPromise<void>> done);
        Turn(Turn&&) noexcept = default;
        Turn& operator=(Turn&&) noexcept = default;
        ~Turn();

    private:
        std::shared_ptr<QPromise<void>> m_done;
    };

    /// Waits until every change that began earlier has ended; the change runs while the returned
    /// Turn lives.
    QCoro::Task<Turn> begin();

private:
    QFuture<void> m_lastDone; ///< a default QFuture counts as finished
};

} // namespace kevora
