#pragma once

#include <QObject>
#include <QString>

namespace kevora {

/// Opens links in the system's default handler; QML reaches it as the singleton UrlLauncher.
class UrlLauncher : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    /// False when the text is not an absolute URL or no handler takes it; nothing else happens
    /// then.
    Q_INVOKABLE bool open(const QString& url) const;
};

} // namespace kevora
