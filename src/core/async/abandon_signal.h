#pragma once

#include <QObject>

namespace kevora {

/// Tells the requests that share it that their caller has given up: each one still running
/// aborts its exchange at once, and one started afterwards fails before it is sent. Lives on the
/// thread of the requests; share it by std::shared_ptr so that it outlives them.
class AbandonSignal : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool isAbandoned() const { return m_abandoned; }

    /// Gives up every request that shares this signal. Idempotent.
    void abandon() {
        if (m_abandoned)
            return;
        m_abandoned = true;
        Q_EMIT abandoned();
    }

Q_SIGNALS:
    void abandoned();

private:
    bool m_abandoned = false;
};

} // namespace kevora
