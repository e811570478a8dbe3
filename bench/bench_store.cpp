// bench_store: how long the UI thread stalls while the app records a recent stream (the work of a
// channel step in the player) and toggles a favourite, on a real preference store in a temporary
// folder, beside the whole time each change takes to be written.
//
// A stall probe runs on the event loop of the calling thread (a timer that fires on every pass of
// the loop): the longest gap between two of its runs while a change is in flight is the time the
// thread could neither draw nor take input. Run under a private keyring like the tests (the recent
// list is stored protected); without a session bus the key comes from a key file.
//
//   bench_store [changes of each kind, default 200]
#include "bench_support.h"
#include "core/favorites.h"
#include "core/preference_store.h"
#include "core/protected_value.h"
#include "core/recent_history.h"

#include <QCoreApplication>
#include <QCoroTimer>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

using kevora::bench::threadCpuNs;

/// The longest gap between two passes of the event loop since the last reset: on the wall clock,
/// which counts a thread waiting for the disk as well as working, and the processor time the
/// thread used in that gap. A long gap with little work is the thread waiting: for a file to
/// sync, or, on a loaded machine, for a processor.
class StallProbe {
public:
    StallProbe() {
        m_clock.start();
        m_ticker.setInterval(0);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] { tick(); });
        m_ticker.start();
    }

    void reset() {
        m_last = m_clock.nsecsElapsed();
        m_lastCpu = threadCpuNs();
        m_longest = 0;
        m_longestWork = 0;
    }

    /// The longest gap in milliseconds, counting the one still open now.
    double longestMs() {
        tick();
        return double(m_longest) / 1e6;
    }

    /// The thread's processor time in the longest gap, in milliseconds.
    double longestWorkMs() const { return double(m_longestWork) / 1e6; }

    qint64 nowNs() const { return m_clock.nsecsElapsed(); }

private:
    void tick() {
        const qint64 now = m_clock.nsecsElapsed();
        const qint64 cpu = threadCpuNs();
        if (now - m_last > m_longest) {
            m_longest = now - m_last;
            m_longestWork = cpu - m_lastCpu;
        }
        m_last = now;
        m_lastCpu = cpu;
    }

    QTimer m_ticker;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_lastCpu = 0;
    qint64 m_longest = 0;
    qint64 m_longestWork = 0;
};

struct Figures {
    std::vector<double> stallMs;
    std::vector<double> workMs;
    std::vector<double> wholeMs;
};

double percentile(std::vector<double> values, double share) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto at = std::size_t(share * double(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

double maximum(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

kevora::StreamItem favourite(int id) {
    return kevora::StreamItem{.id = id,
                              .name = "Channel " + std::to_string(id),
                              .icon = "http://logos.example/" + std::to_string(id) + ".png",
                              .categoryId = "7",
                              .type = "live",
                              .containerExtension = std::nullopt};
}

QString streamUrl(int channel) {
    return u"http://provider.example:8080/live/user/secret/%1.ts"_s.arg(channel);
}

template <typename Change>
QCoro::Task<> measure(StallProbe& probe, int rounds, Figures& figures, Change change) {
    for (int round = 0; round < rounds; ++round) {
        // An idle moment between changes, as between two key presses.
        co_await QCoro::sleepFor(3ms);
        probe.reset();
        const qint64 start = probe.nowNs();
        co_await change(round);
        figures.wholeMs.push_back(double(probe.nowNs() - start) / 1e6);
        figures.stallMs.push_back(probe.longestMs());
        figures.workMs.push_back(probe.longestWorkMs());
    }
}

QCoro::Task<> idle(StallProbe& probe, int rounds, Figures& figures) {
    for (int round = 0; round < rounds; ++round) {
        co_await QCoro::sleepFor(3ms);
        probe.reset();
        co_await QCoro::sleepFor(2ms);
        figures.stallMs.push_back(probe.longestMs());
        figures.workMs.push_back(probe.longestWorkMs());
    }
}

void print(const char* what, const Figures& figures) {
    std::printf(
        "%-16s ui stall p50 %7.3f ms  p90 %7.3f ms  max %8.3f ms   work in it p50 %7.3f ms  "
        "max %8.3f ms   whole change p50 %7.3f ms  max %8.3f ms\n",
        what, percentile(figures.stallMs, 0.5), percentile(figures.stallMs, 0.9),
        maximum(figures.stallMs), percentile(figures.workMs, 0.5), maximum(figures.workMs),
        percentile(figures.wholeMs, 0.5), maximum(figures.wholeMs));
}

QCoro::Task<int> run(int rounds) {
    QTemporaryDir folder;
    if (!folder.isValid())
        co_return 1;
    kevora::PreferenceStore::setSharedFolder(folder.path());
    kevora::setProtectionKeyFolder(folder.filePath(u"keys"_s));
    StallProbe probe;

    // A full recent list and a hundred favourites, as after some evenings of use; the key is found
    // once here, as the first change of a session would.
    for (int channel = 0; channel < int(kevora::RecentHistory::maxEntries); ++channel)
        co_await kevora::RecentHistory::add(u"Channel %1"_s.arg(channel), streamUrl(channel),
                                            u"http://logos.example/%1.png"_s.arg(channel));
    for (int id = 1000; id < 1100; ++id)
        co_await kevora::Favorites::toggle(favourite(id));

    Figures quiet;
    Figures recent;
    Figures toggles;
    co_await idle(probe, rounds, quiet);
    co_await measure(probe, rounds, recent, [](int round) {
        const int channel = round % 40;
        return kevora::RecentHistory::add(u"Channel %1"_s.arg(channel), streamUrl(channel),
                                          u"http://logos.example/%1.png"_s.arg(channel));
    });
    co_await measure(probe, rounds, toggles,
                     [](int round) { return kevora::Favorites::toggle(favourite(round % 7)); });

    print("idle loop", quiet);
    print("recent add", recent);
    print("favourite toggle", toggles);

    Figures both;
    for (const Figures* kind : {&recent, &toggles}) {
        both.stallMs.insert(both.stallMs.end(), kind->stallMs.begin(), kind->stallMs.end());
        both.workMs.insert(both.workMs.end(), kind->workMs.begin(), kind->workMs.end());
        both.wholeMs.insert(both.wholeMs.end(), kind->wholeMs.begin(), kind->wholeMs.end());
    }
    const double wholeP50 = percentile(both.wholeMs, 0.5);
    std::printf(
        "RESULT changes=%zu ui_thread_ms_p50=%.3f ui_thread_ms_max=%.3f "
        "recent_ui_ms_p50=%.3f recent_ui_ms_max=%.3f toggle_ui_ms_p50=%.3f "
        "toggle_ui_ms_max=%.3f ui_work_ms_p50=%.3f ui_work_ms_max=%.3f change_ms_p50=%.3f "
        "ui_share=%.3f idle_gap_ms_max=%.3f\n",
        both.stallMs.size(), percentile(both.stallMs, 0.5), maximum(both.stallMs),
        percentile(recent.stallMs, 0.5), maximum(recent.stallMs), percentile(toggles.stallMs, 0.5),
        maximum(toggles.stallMs), percentile(both.workMs, 0.5), maximum(both.workMs), wholeP50,
        wholeP50 > 0 ? percentile(both.stallMs, 0.5) / wholeP50 : 0.0, maximum(quiet.stallMs));
    co_return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    int status = 1;
    QCoro::Task<> running;
    QTimer::singleShot(0, [&] {
        running = [](int changes, int& outcome) -> QCoro::Task<> {
            try {
                outcome = co_await run(changes);
            } catch (const std::exception& error) {
                std::fprintf(stderr, "bench_store: %s\n", error.what());
            }
            QCoreApplication::exit(outcome);
        }(rounds, status);
    });
    application.exec();
    return status;
}
