/*
 * Connects one mpv core to Qt: commands and property changes go out asynchronously, and events
 * come back as signals. mpv's wakeup callback does no more than post drainEvents to the
 * controller's thread, where the queue is read until it is empty. Receivers may release or delete
 * the controller from within a signal, so the loop checks for both before each read. Without a
 * core, from the start or after release, the methods do nothing.
 */
#include "media/mpv/mpv_controller.h"

#include "media/mpv/mpv_api.h"

#include <QMetaObject>
#include <QPointer>
#include <optional>
#include <utility>
#include <vector>

namespace kevora {
namespace {

// Copies the node recursively, so the result outlives the event that carried it: an array holding
// a map with "id" 1 becomes a QVariantList with one QVariantMap whose "id" is a qlonglong 1.
// Formats not listed give an invalid QVariant.
QVariant fromNode(const mpv_node& node) {
    switch (node.format) {
    case MPV_FORMAT_STRING:
        return QString::fromUtf8(node.u.string);
    case MPV_FORMAT_FLAG:
        return node.u.flag != 0;
    case MPV_FORMAT_INT64:
        return qlonglong(node.u.int64);
    case MPV_FORMAT_DOUBLE:
        return node.u.double_;
    case MPV_FORMAT_NODE_ARRAY: {
        QVariantList list;
        for (int i = 0; i < node.u.list->num; ++i)
            list.append(fromNode(node.u.list->values[i]));
        return list;
    }
    case MPV_FORMAT_NODE_MAP: {
        QVariantMap map;
        for (int i = 0; i < node.u.list->num; ++i)
            map.insert(QString::fromUtf8(node.u.list->keys[i]), fromNode(node.u.list->values[i]));
        return map;
    }
    default:
        return {};
    }
}

} // namespace

MpvController::MpvController(std::shared_ptr<MpvCore> core, QObject* parent)
    : QObject(parent)
    , m_core(std::move(core)) {
    if (m_core)
        m_core->api().setWakeupCallback(m_core->handle(), &MpvController::onWakeup, this);
}

MpvController::~MpvController() {
    release();
}

// The tag comes back as the reply's user data and is emitted with commandDone; tag 0 asks for no
// such signal.
void MpvController::command(const QList<QByteArray>& arguments, quint64 tag) {
    if (!m_core)
        return;
    std::vector<const char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const QByteArray& argument : arguments)
        argv.push_back(argument.constData());
    // mpv finds the end of the arguments by this null, so {"seek", "10"} makes three entries.
    argv.push_back(nullptr);
    m_core->api().commandAsync(m_core->handle(), tag, argv.data());
}

void MpvController::setProperty(const char* name, const QVariant& value) {
    if (!m_core)
        return;
    mpv_handle* handle = m_core->handle();
    const auto setPropertyAsync = m_core->api().setPropertyAsync;
    // The variant's stored type picks the mpv format, and types without a case are sent as their
    // text. Replies carry no tag and drainEvents passes over them, so a rejected value is not
    // reported.
    switch (value.typeId()) {
    case QMetaType::Bool: {
        int flag = value.toBool() ? 1 : 0;
        setPropertyAsync(handle, 0, name, MPV_FORMAT_FLAG, &flag);
        break;
    }
    case QMetaType::Int:
    case QMetaType::LongLong: {
        int64_t number = value.toLongLong();
        setPropertyAsync(handle, 0, name, MPV_FORMAT_INT64, &number);
        break;
    }
    case QMetaType::Double: {
        double number = value.toDouble();
        setPropertyAsync(handle, 0, name, MPV_FORMAT_DOUBLE, &number);
        break;
    }
    default: {
        const QByteArray text = value.toString().toUtf8();
        const char* data = text.constData();
        // For strings mpv expects a pointer to the char pointer, not the text itself.
        setPropertyAsync(handle, 0, name, MPV_FORMAT_STRING, &data);
        break;
    }
    }
}

void MpvController::observe(const char* name, Format format) {
    if (!m_core)
        return;
    const mpv_format mpvFormat = format == Format::Flag     ? MPV_FORMAT_FLAG
                                 : format == Format::Double ? MPV_FORMAT_DOUBLE
                                 : format == Format::Node   ? MPV_FORMAT_NODE
                                                            : MPV_FORMAT_STRING;
    // Every observation shares id 0, which lets release remove them all with one call.
    m_core->api().observeProperty(m_core->handle(), 0, name, mpvFormat);
}

void MpvController::release() {
    if (!m_core)
        return;
    // After this returns mpv calls onWakeup no more, so no event is posted for a dead object.
    m_core->api().setWakeupCallback(m_core->handle(), nullptr, nullptr);
    // The core may serve another player later, which observes what it needs itself.
    m_core->api().unobserveProperty(m_core->handle(), 0);
    // Dropped last, since the calls above need the handle; a second release then returns at once.
    m_core.reset();
}

void MpvController::onWakeup(void* self) {
    auto* controller = static_cast<MpvController*>(self);
    // Only the first wakeup since the last drain posts a call, so a burst of events does not flood
    // the event loop.
    if (controller->m_drainPosted.exchange(true))
        return;
    QMetaObject::invokeMethod(controller, &MpvController::drainEvents, Qt::QueuedConnection);
}

void MpvController::drainEvents() {
    // Reset before the queue is read: a wakeup during the loop then posts a new drain instead of
    // being lost.
    m_drainPosted = false;
    // A receiver may release this controller, or delete it, from inside a signal.
    const QPointer<MpvController> alive(this);
    // The end of a file that ran out or failed is told once the events waiting with it have
    // been, so that a receiver judging the end knows all that came with it.
    std::optional<std::pair<EndReason, int>> ended;
    // `alive` is tested first because m_core is a member of an object that may be gone. Leaving
    // through this condition drops an end still held back.
    while (alive && m_core) {
        // With a timeout of 0 this never blocks; the event's data is valid only until the next
        // call.
        const mpv_event* event = m_core->api().waitEvent(m_core->handle(), 0);
        switch (event->event_id) {
        case MPV_EVENT_NONE:
            if (ended)
                Q_EMIT fileEnded(ended->first, ended->second);
            return;
        case MPV_EVENT_PROPERTY_CHANGE:
            handlePropertyChange(event->data);
            break;
        case MPV_EVENT_COMMAND_REPLY:
            if (event->reply_userdata == 0)
                break;
            // An end held back above happened before this command: it is told first, so that
            // it is never taken for what followed the command.
            if (const auto before = std::exchange(ended, std::nullopt))
                Q_EMIT fileEnded(before->first, before->second);
            if (alive)
                Q_EMIT commandDone(event->reply_userdata);
            break;
        case MPV_EVENT_FILE_LOADED:
            Q_EMIT fileLoaded();
            break;
        case MPV_EVENT_PLAYBACK_RESTART:
            Q_EMIT playbackRestarted();
            break;
        // For a queue of end of file, property change and reply with tag 7, the signals are
        // propertyChanged, fileEnded with Eof, then commandDone(7). Ends for other reasons than an
        // error or running out are told at once as Stopped.
        case MPV_EVENT_END_FILE: {
            const auto* end = static_cast<const mpv_event_end_file*>(event->data);
            if (end->reason == MPV_END_FILE_REASON_ERROR)
                ended.emplace(EndReason::Failed, end->error);
            else if (end->reason == MPV_END_FILE_REASON_EOF)
                ended.emplace(EndReason::Eof, 0);
            else
                Q_EMIT fileEnded(EndReason::Stopped, 0);
            break;
        }
        default:
            break;
        }
    }
}

// A property that has no value at the moment arrives with a format matched by no branch, so
// receivers get an invalid QVariant and the data pointer is not read.
void MpvController::handlePropertyChange(const void* property) {
    const auto* change = static_cast<const mpv_event_property*>(property);
    QVariant value;
    if (change->format == MPV_FORMAT_FLAG)
        value = *static_cast<const int*>(change->data) != 0;
    else if (change->format == MPV_FORMAT_DOUBLE)
        value = *static_cast<const double*>(change->data);
    else if (change->format == MPV_FORMAT_STRING)
        value = QString::fromUtf8(*static_cast<const char* const*>(change->data));
    else if (change->format == MPV_FORMAT_NODE)
        value = fromNode(*static_cast<const mpv_node*>(change->data));
    Q_EMIT propertyChanged(QByteArray(change->name), value);
}

} // namespace kevora
