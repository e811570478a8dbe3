#include "media/mpv_core.h"

#include <QThreadPool>
#include <atomic>
#include <mpv/client.h>

namespace kevora {

namespace {

std::atomic<int> s_aliveCores{0};

// Shutting a core down waits for its threads (demuxer, audio, an open network connection), so it
// never runs on the UI or render thread. The pool is waited for when the process ends.
QThreadPool& shutdownPool() {
    static QThreadPool pool;
    return pool;
}

} // namespace

std::shared_ptr<MpvCore> MpvCore::create(const QList<MpvOption>& options) {
    mpv_handle* handle = mpv_create();
    if (!handle)
        return nullptr;
    ++s_aliveCores;
    auto core = std::shared_ptr<MpvCore>(new MpvCore(handle));
    for (const auto& [name, value] : options) {
        [[maybe_unused]] const int result =
            mpv_set_option_string(handle, name.constData(), value.constData());
        Q_ASSERT_X(result >= 0, "MpvCore::create", name.constData());
    }
    if (mpv_initialize(handle) < 0)
        return nullptr;
    return core;
}

int MpvCore::aliveCount() {
    return s_aliveCores.load();
}

MpvCore::MpvCore(mpv_handle* handle)
    : m_handle(handle) {}

MpvCore::~MpvCore() {
    mpv_handle* handle = m_handle;
    shutdownPool().start([handle] {
        mpv_terminate_destroy(handle);
        --s_aliveCores;
    });
}

} // namespace kevora
