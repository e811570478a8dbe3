#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace kevora {

/// Files of the bundle's asset folder, as URLs for QML.
class AppAssets : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QUrl appIcon READ appIcon CONSTANT)

public:
    using QObject::QObject;

    /// Set once by the entry, before the first screen, from what the engine says.
    static void setFolder(const QString& folder);

    QUrl appIcon() const;
    /// The app icon's file.
    static QString appIconFile();
};

} // namespace kevora
