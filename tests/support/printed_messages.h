#pragma once

// What Qt and QML print while a test runs, to look for what must never be printed.
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QtGlobal>

namespace kevora::test {

/// Keeps every message Qt and QML print from its making until it goes, and passes each on to the
/// handler that was there before. One at a time.
class PrintedMessages {
public:
    PrintedMessages() {
        s_current = this;
        m_previous = qInstallMessageHandler(&PrintedMessages::record);
    }
    ~PrintedMessages() {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    PrintedMessages(const PrintedMessages&) = delete;
    PrintedMessages& operator=(const PrintedMessages&) = delete;

    QStringList messages() const {
        const QMutexLocker locked(&m_mutex);
        return m_messages;
    }
    void clear() {
        const QMutexLocker locked(&m_mutex);
        m_messages.clear();
    }

private:
    // Threads of libraries (the player's among them) print too.
    static void record(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        PrintedMessages* current = s_current;
        {
            const QMutexLocker locked(&current->m_mutex);
            current->m_messages.append(message);
        }
        if (current->m_previous)
            current->m_previous(type, context, message);
    }

    static inline PrintedMessages* s_current = nullptr;
    mutable QMutex m_mutex;
    QStringList m_messages;
    QtMessageHandler m_previous = nullptr;
};

} // namespace kevora::test
