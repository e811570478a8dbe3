#pragma once

#include "media/media_export.h"

#include <QObject>
#include <memory>

namespace kevora {

/// Keeps the display from going to sleep while active. On Linux it asks the desktop's
/// screensaver service on the session bus (org.freedesktop.ScreenSaver) and does nothing where
/// there is none; on Windows it sets the execution state while any object of this process is
/// active (use them on one thread, the UI thread). Never waits for an answer.
class KEVORA_MEDIA_EXPORT KeepAwake : public QObject {
    Q_OBJECT
public:
    explicit KeepAwake(QObject* parent = nullptr);
    /// Releases the request.
    ~KeepAwake() override;

    bool isActive() const;
    void setActive(bool active);

private:
    struct Request;
    std::shared_ptr<Request> m_request;
};

} // namespace kevora
