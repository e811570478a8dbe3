#include "media/mpv/mpv_core.h"

#include "media/mpv/ffmpeg_log.h"
#include "media/mpv/mpv_api.h"

#include <QThreadPool>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <vector>

namespace kevora {

namespace {

std::atomic<int> s_aliveCores{0};

/// The resting cores and the worker threads that stop cores. Stopping waits for mpv's threads (the
/// demuxer, the sound output, an open network connection), so it never runs on the UI or render
/// thread. The workers are declared last so that, when the process ends, they are waited for
/// before the resting cores are shut down; the core ffmpeg talks to is declared first, so that it
/// goes after all others.
struct Rest {
    ~Rest() {
        // Shut down last, when nothing reads its messages any more.
        if (ffmpegLogCore)
            ffmpegLogCore->api().setWakeupCallback(ffmpegLogCore->handle(), nullptr, nullptr);
    }

    std::mutex mutex;
    std::unique_ptr<MpvCore> ffmpegLogCore;
    std::vector<std::unique_ptr<MpvCore>> cores;
    bool preparing = false;
    QThreadPool workers;
};

constexpr std::size_t restingCores = 2;

Rest& rest() {
    static Rest instance;
    return instance;
}

// What a player may have changed on its core, back to the values every player starts from.
constexpr const char* restoredProperties[][2] = {
    {"pause", "no"}, {"volume", "100"}, {"mute", "no"},
    {"aid", "auto"}, {"vid", "auto"},   {"sid", "auto"},
};

// It plays nothing, and ffmpeg's messages may carry addresses: a silent core with no output.
QList<MpvOption> ffmpegLogOptions() {
    QList<MpvOption> options = MpvCore::silentOptions();
    options += {{"vo", "null"}, {"ao", "null"}};
    return options;
}

constexpr std::uint64_t idleObserver = 1;
constexpr double settleTimeoutSeconds = 10;

} // namespace

QList<MpvOption> MpvCore::silentOptions() {
    return {{"config", "no"},
            {"terminal", "no"},
            {"msg-level", "all=no"},
            {"idle", "yes"},
            {"ytdl", "no"},
            {"load-scripts", "no"},
            {"input-default-bindings", "no"},
            {"osc", "no"},
            {"load-stats-overlay", "no"},
            {"load-osd-console", "no"}};
}

std::unique_ptr<MpvCore> MpvCore::create(const QList<MpvOption>& options) {
    const MpvApi* api = MpvApi::get();
    if (!api)
        return nullptr;
    // The first core of the process only takes ffmpeg's messages: it is never handed out, so it
    // never plays, and it is shut down last.
    static std::once_flag ffmpegLogMade;
    std::call_once(ffmpegLogMade, [api] {
        std::unique_ptr<MpvCore> logCore = start(*api, ffmpegLogOptions());
        if (!logCore)
            return;
        FfmpegLog::listenTo(*api, logCore->handle());
        Rest& resting = rest();
        const std::lock_guard lock(resting.mutex);
        resting.ffmpegLogCore = std::move(logCore);
    });
    return start(*api, options);
}

std::unique_ptr<MpvCore> MpvCore::start(const MpvApi& api, const QList<MpvOption>& options) {
    mpv_handle* handle = api.create();
    if (!handle)
        return nullptr;
    std::unique_ptr<MpvCore> core(new MpvCore(api, handle, options));
    for (const auto& [name, value] : options) {
        [[maybe_unused]] const int result =
            api.setOptionString(handle, name.constData(), value.constData());
        Q_ASSERT_X(result >= 0, "MpvCore::start", name.constData());
    }
    if (api.initialize(handle) < 0)
        return nullptr;
    return core;
}

std::unique_ptr<MpvCore> MpvCore::takeResting(const QList<MpvOption>& options) {
    Rest& resting = rest();
    const std::lock_guard lock(resting.mutex);
    // The one that rested last: the other may still be warming up after its first file.
    for (auto it = resting.cores.rbegin(); it != resting.cores.rend(); ++it) {
        if ((*it)->m_options == options) {
            std::unique_ptr<MpvCore> core = std::move(*it);
            resting.cores.erase(std::next(it).base());
            return core;
        }
    }
    return nullptr;
}

std::shared_ptr<MpvCore> MpvCore::acquire(const QList<MpvOption>& options) {
    std::unique_ptr<MpvCore> core = takeResting(options);
    if (!core)
        core = create(options);
    return core ? share(std::move(core)) : nullptr;
}

std::shared_ptr<MpvCore> MpvCore::acquireResting(const QList<MpvOption>& options) {
    std::unique_ptr<MpvCore> core = takeResting(options);
    return core ? share(std::move(core)) : nullptr;
}

void MpvCore::prepareResting(const QList<MpvOption>& options) {
    Rest& resting = rest();
    {
        const std::lock_guard lock(resting.mutex);
        if (resting.preparing || !resting.cores.empty())
            return;
        resting.preparing = true;
    }
    ++s_aliveCores;
    resting.workers.start([options] {
        std::unique_ptr<MpvCore> core = create(options);
        Rest& made = rest();
        {
            const std::lock_guard lock(made.mutex);
            made.preparing = false;
            if (core && made.cores.size() < restingCores)
                made.cores.push_back(std::move(core));
        }
        // Shut down here, on the worker, unless it rests now.
        core.reset();
        --s_aliveCores;
    });
}

std::shared_ptr<MpvCore> MpvCore::share(std::unique_ptr<MpvCore> core) {
    ++s_aliveCores;
    // The last owner may be the render thread; the core is stopped on a worker.
    return std::shared_ptr<MpvCore>(core.release(), [](MpvCore* released) {
        rest().workers.start([released] { putToRest(std::unique_ptr<MpvCore>(released)); });
    });
}

void MpvCore::putToRest(std::unique_ptr<MpvCore> core) {
    if (core->settle()) {
        Rest& resting = rest();
        const std::lock_guard lock(resting.mutex);
        if (resting.cores.size() < restingCores)
            resting.cores.push_back(std::move(core));
    }
    // Shut down here, on the worker, unless it rests now.
    core.reset();
    --s_aliveCores;
}

bool MpvCore::settle() {
    const char* stop[] = {"stop", nullptr};
    if (m_api.command(m_handle, stop) < 0)
        return false;
    for (const auto& [name, value] : restoredProperties) {
        const char* set[] = {"set", name, value, nullptr};
        m_api.command(m_handle, set);
    }
    // At rest once idle, and only then are all events of its last file queued: drop them all, so
    // that nothing of that file reaches the next player.
    m_api.observeProperty(m_handle, idleObserver, "idle-active", MPV_FORMAT_FLAG);
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(settleTimeoutSeconds);
    bool idle = false;
    while (!idle) {
        const std::chrono::duration<double> left = deadline - std::chrono::steady_clock::now();
        if (left.count() <= 0)
            return false;
        const mpv_event* event = m_api.waitEvent(m_handle, left.count());
        if (event->event_id == MPV_EVENT_SHUTDOWN)
            return false;
        if (event->event_id == MPV_EVENT_PROPERTY_CHANGE && event->reply_userdata == idleObserver) {
            const auto* change = static_cast<const mpv_event_property*>(event->data);
            idle = change->format == MPV_FORMAT_FLAG && *static_cast<const int*>(change->data);
        }
    }
    m_api.unobserveProperty(m_handle, idleObserver);
    while (m_api.waitEvent(m_handle, 0)->event_id != MPV_EVENT_NONE) {
    }
    return true;
}

int MpvCore::aliveCount() {
    return s_aliveCores.load();
}

MpvCore::MpvCore(const MpvApi& api, mpv_handle* handle, QList<MpvOption> options)
    : m_api(api)
    , m_handle(handle)
    , m_options(std::move(options)) {}

MpvCore::~MpvCore() {
    m_api.terminateDestroy(m_handle);
}

} // namespace kevora
