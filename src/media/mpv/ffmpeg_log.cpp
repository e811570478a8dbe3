/*
 * Turns the log messages of one mpv core into Qt signals. mpv's wakeup callback only posts a drain
 * to this object's thread; drain then empties the event queue without waiting and emits each log
 * message.
 */
#include "media/mpv/ffmpeg_log.h"

#include "media/mpv/mpv_api.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace kevora {

FfmpegLog* FfmpegLog::instance() {
    // Never deleted: the core it reads lives until the process ends.
    static FfmpegLog* const log = [] {
        auto* made = new FfmpegLog;
        // Without an application object the log stays on the thread that first asked for it.
        if (const QCoreApplication* application = QCoreApplication::instance())
            made->moveToThread(application->thread());
        return made;
    }();
    return log;
}

void FfmpegLog::listenTo(const MpvApi& api, mpv_handle* handle) {
    FfmpegLog* log = instance();
    log->m_api = &api;
    log->m_handle = handle;
    api.requestLogMessages(handle, "warn");
    api.setWakeupCallback(handle, &FfmpegLog::onWakeup, log);
}

void FfmpegLog::onWakeup(void* self) {
    auto* log = static_cast<FfmpegLog*>(self);
    // Many wakeups before the next drain post a single call.
    if (log->m_drainPosted.exchange(true))
        return;
    QMetaObject::invokeMethod(log, &FfmpegLog::drain, Qt::QueuedConnection);
}

void FfmpegLog::drain() {
    Q_ASSERT(QThread::currentThread() == thread());
    // Cleared before reading, so a wakeup that comes during the loop posts another drain and its
    // message is not left waiting.
    m_drainPosted = false;
    const MpvApi* api = m_api;
    mpv_handle* handle = m_handle;
    if (!api || !handle)
        return;
    for (;;) {
        const mpv_event* event = api->waitEvent(handle, 0);
        if (event->event_id == MPV_EVENT_NONE)
            return;
        if (event->event_id != MPV_EVENT_LOG_MESSAGE)
            continue;
        const auto* message = static_cast<const mpv_event_log_message*>(event->data);
        Q_EMIT messageLogged(QByteArray(message->prefix), QByteArray(message->text));
    }
}

} // namespace kevora
