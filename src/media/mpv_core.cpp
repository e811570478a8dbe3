#include "media/mpv_core.h"

#include "media/mpv_api.h"

#include <QThreadPool>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>

namespace kevora {

namespace {

std::atomic<int> s_aliveCores{0};
std::atomic<bool> s_logHolderMade{false};

/// The resting core and the worker threads that stop cores. Stopping waits for mpv's threads (the
/// demuxer, the sound output, an open network connection), so it never runs on the UI or render
/// thread. The workers are declared last so that, when the process ends, they are waited for
/// before the resting core is shut down.
struct Rest {
    std::mutex mutex;
    std::unique_ptr<MpvCore> core;
    /// The core that holds ffmpeg's messages, when it could not be stopped for the next player:
    /// kept until the process ends all the same.
    std::unique_ptr<MpvCore> keptLogHolder;
    QThreadPool workers;
};

Rest& rest() {
    static Rest instance;
    return instance;
}

// What a player may have changed on its core, back to the values every player starts from.
constexpr const char* restoredProperties[][2] = {
    {"pause", "no"}, {"volume", "100"}, {"mute", "no"},
    {"aid", "auto"}, {"vid", "auto"},   {"sid", "auto"},
};

constexpr std::uint64_t idleObserver = 1;
constexpr double settleTimeoutSeconds = 10;

} // namespace

std::unique_ptr<MpvCore> MpvCore::create(const QList<MpvOption>& options) {
    const MpvApi* api = MpvApi::get();
    mpv_handle* handle = api ? api->create() : nullptr;
    if (!handle)
        return nullptr;
    std::unique_ptr<MpvCore> core(new MpvCore(*api, handle, options));
    for (const auto& [name, value] : options) {
        [[maybe_unused]] const int result =
            api->setOptionString(handle, name.constData(), value.constData());
        Q_ASSERT_X(result >= 0, "MpvCore::create", name.constData());
    }
    if (api->initialize(handle) < 0)
        return nullptr;
    core->m_holdsLibraryLog = !s_logHolderMade.exchange(true);
    return core;
}

std::shared_ptr<MpvCore> MpvCore::acquire(const QList<MpvOption>& options) {
    std::unique_ptr<MpvCore> core;
    {
        Rest& resting = rest();
        const std::lock_guard lock(resting.mutex);
        if (resting.core && resting.core->m_options == options)
            core = std::move(resting.core);
    }
    if (!core)
        core = create(options);
    return core ? share(std::move(core)) : nullptr;
}

std::shared_ptr<MpvCore> MpvCore::share(std::unique_ptr<MpvCore> core) {
    ++s_aliveCores;
    // The last owner may be the render thread; the core is stopped on a worker.
    return std::shared_ptr<MpvCore>(core.release(), [](MpvCore* released) {
        rest().workers.start([released] { putToRest(std::unique_ptr<MpvCore>(released)); });
    });
}

void MpvCore::putToRest(std::unique_ptr<MpvCore> core) {
    const bool settled = core->settle();
    {
        Rest& resting = rest();
        const std::lock_guard lock(resting.mutex);
        // ffmpeg's messages go to the first core of the process; once it is shut down, ffmpeg
        // prints them on the terminal, stream addresses (and the passwords in them) included.
        // That core therefore always wins the place at rest, and lives on even when it could
        // not be stopped.
        if (settled &&
            (!resting.core || (core->m_holdsLibraryLog && !resting.core->m_holdsLibraryLog)))
            std::swap(resting.core, core);
        else if (core->m_holdsLibraryLog)
            resting.keptLogHolder = std::move(core);
    }
    // Shut down here, on the worker: this core, or the one it took the place at rest from.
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
