// Waiting for a task on behalf of an object: the outcome, value or failure, reaches the callback
// only while the object is there, and the task runs to its end either way.
#include "app/common/guarded_await.h"

#include <QTest>
#include <chrono>
#include <memory>
#include <qcoro/qcorotimer.h>
#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace kevora::test {
namespace {

/// Gives `value` after a wait, or throws then when `fails`; notes that it got to its end.
QCoro::Task<int> later(int value, bool fails, std::shared_ptr<bool> ended) {
    // Suspends on a timer, so the caller gets the task back unfinished and can delete the receiver
    // before there is an outcome. The coroutine holds its own share of the flag.
    co_await QCoro::sleepFor(20ms);
    *ended = true;
    if (fails)
        throw std::runtime_error("no answer");
    co_return value;
}

QCoro::Task<> laterWithout(bool fails, std::shared_ptr<bool> ended) {
    co_await QCoro::sleepFor(20ms);
    *ended = true;
    if (fails)
        throw std::runtime_error("no answer");
}

// Never suspends, and a QCoro task starts running when called, so the result is there before the
// caller sees the task.
QCoro::Task<int> readyAt(int value) {
    co_return value;
}

// An exception_ptr can only be read by rethrowing it. The pointer must not be null, and anything
// not derived from std::exception passes through to the caller.
QString messageOf(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
}

class GuardedAwaitTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theOutcomeReachesOnlyAReceiverStillThere_data() {
        QTest::addColumn<bool>("fails");
        QTest::addColumn<bool>("receiverGone");
        QTest::newRow("value") << false << false;
        QTest::newRow("failure") << true << false;
        QTest::newRow("value, receiver gone") << false << true;
        QTest::newRow("failure, receiver gone") << true << true;
    }

    void theOutcomeReachesOnlyAReceiverStillThere() {
        QFETCH(bool, fails);
        QFETCH(bool, receiverGone);
        auto receiver = std::make_unique<QObject>();
        auto ended = std::make_shared<bool>(false);
        std::optional<TaskOutcome<int>> outcome;
        guardedAwait(receiver.get(), later(42, fails, ended),
                     [&outcome](TaskOutcome<int> given) { outcome = std::move(given); });
        // The event loop has not run since the task started, so the receiver is deleted while the
        // task still waits on its timer.
        if (receiverGone)
            receiver.reset();
        QTRY_VERIFY(*ended);
        // The flag is set before the task returns or throws, so it does not show that delivery is
        // over. The extra wait gives a wrongly delivered outcome time to arrive before its absence
        // is checked.
        QTest::qWait(20);
        if (receiverGone) {
            QVERIFY(!outcome);
            return;
        }
        QVERIFY(outcome);
        QCOMPARE(outcome->succeeded(), !fails);
        if (fails)
            QCOMPARE(messageOf(outcome->failure()), u"no answer"_s);
        else
            QCOMPARE(outcome->value(), 42);
    }

    void aTaskWithoutValueReportsHowItEnded() {
        for (const bool fails : {false, true}) {
            QObject receiver;
            auto ended = std::make_shared<bool>(false);
            std::optional<bool> succeeded;
            guardedAwait(&receiver, laterWithout(fails, ended),
                         [&succeeded](TaskOutcome<void> given) { succeeded = given.succeeded(); });
            // Waits for the callback itself, since the receiver outlives the task here and both
            // endings must be reported.
            QTRY_VERIFY(succeeded.has_value());
            QCOMPARE(*succeeded, !fails);
        }
    }

    void aTaskAlreadyEndedReportsAtOnce() {
        // A read that completed before anyone asked for it is handed over on the spot.
        QObject receiver;
        std::optional<int> value;
        guardedAwait(&receiver, readyAt(7),
                     [&value](TaskOutcome<int> given) { value = given.value(); });
        // No event loop turn lies between the call and this check, so a postponed callback would
        // leave the optional empty and compare -1 with 7.
        QCOMPARE(value.value_or(-1), 7);
    }

    void aGuardedCallRunsOnlyWhileItsReceiverIsThere() {
        auto receiver = std::make_unique<QObject>();
        int calls = 0;
        auto call = guardedCall(receiver.get(), [&calls](int step) { calls += step; });
        call(2);
        QCOMPARE(calls, 2);
        receiver.reset();
        // Were the deleted receiver ignored, this step would raise the sum from 2 to 5.
        call(3);
        QCOMPARE(calls, 2);
    }

    void aDetachedTaskRunsToItsEndAndItsFailureIsDropped() {
        auto ended = std::make_shared<bool>(false);
        // Nothing here keeps the task, yet the flag must still be set after the 20 ms wait, just
        // before the throw.
        runDetached(later(1, true, ended));
        QTRY_VERIFY(*ended);
    }
};

} // namespace
} // namespace kevora::test

// A core application without a GUI is enough: the timers need only its event loop.
QTEST_GUILESS_MAIN(kevora::test::GuardedAwaitTest)
#include "guarded_await_test.moc"
