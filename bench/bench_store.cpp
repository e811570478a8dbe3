// bench_store: how long the UI thread stalls while the app records a recent stream (the work of a
// channel step in the player) and toggles a favorite, on a real preference store in a temporary
// folder, beside the whole time each change takes to be written.
//
// A stall probe runs on the event loop of the calling thread (a timer that fires on every pass of
// the loop): the longest gap between two of its runs while a change is in flight is the time the
// thread could neither draw nor take input. Run under a private keyring like the tests (the recent
// list is stored protected); without a session bus the key comes from a key file.
//
//   bench_store [changes of each kind, default 200]
#include "bench_support.h"
#include "core/personal/favorites.h"
#include "core/personal/recent_history.h"
#include "core/secrets/protected_value.h"
#include "core/store/preference_store.h"

#include <QCoreApplication>
#include <QCoroTimer>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

struct Figures {
    std::vector<double> stallMs;
    std::vector<double> workMs;
    std::vector<double> wholeMs;
};

/// The longest gap between two passes of the event loop in one round, on the wall clock (which
/// counts the thread waiting for the disk as well as working), with the processor time the
/// thread used in it. A long gap with little work is the thread waiting: for a file to sync, or,
/// on a loaded machine, for a processor.
struct RoundProbe {
    QElapsedTimer clock;
    kevora::bench::EventLoopGaps gaps{0};

    void begin() { gaps.start(clock); }

    /// The round's longest gap, counting the one still open now.
    kevora::bench::EventLoopGaps::Gap longest() {
        gaps.close();
        return gaps.longest();
    }
};

void record(Figures& figures, const kevora::bench::EventLoopGaps::Gap& gap) {
    figures.stallMs.push_back(double(gap.wall) / 1e6);
    figures.workMs.push_back(double(gap.work) / 1e6);
}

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

kevora::StreamItem favorite(int id) {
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
QCoro::Task<> measure(RoundProbe& probe, int rounds, Figures& figures, Change change) {
    for (int round = 0; round < rounds; ++round) {
        // An idle moment between changes, as between two key presses.
        co_await QCoro::sleepFor(3ms);
        probe.begin();
        const qint64 start = probe.clock.nsecsElapsed();
        co_await change(round);
        figures.wholeMs.push_back(double(probe.clock.nsecsElapsed() - start) / 1e6);
        record(figures, probe.longest());
    }
}

QCoro::Task<> idle(RoundProbe& probe, int rounds, Figures& figures) {
    for (int round = 0; round < rounds; ++round) {
        co_await QCoro::sleepFor(3ms);
        probe.begin();
        co_await QCoro::sleepFor(2ms);
        record(figures, probe.longest());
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
    RoundProbe probe;
    probe.clock.start();

    // A full recent list and a hundred favorites, as after some evenings of use; the key is found
    // once here, as the first change of a session would.
    for (int channel = 0; channel < int(kevora::RecentHistory::maxEntries); ++channel)
        co_await kevora::RecentHistory::add(u"Channel %1"_s.arg(channel), streamUrl(channel),
                                            u"http://logos.example/%1.png"_s.arg(channel));
    for (int id = 1000; id < 1100; ++id)
        co_await kevora::Favorites::toggle(favorite(id));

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
                     [](int round) { return kevora::Favorites::toggle(favorite(round % 7)); });

    print("idle loop", quiet);
    print("recent add", recent);
    print("favorite toggle", toggles);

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
