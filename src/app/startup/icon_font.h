#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace kevora {

/// The font the screens draw their icons with, added to the application's fonts once per
/// process. Adding a font makes every window lay out all its text again and draw once more, and
/// the first font asked for reads the system's font list: a start does both on a worker before
/// its window shows any text (`registerInBackground`); elsewhere the first use does it.
class IconFont : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString family READ family CONSTANT)

public:
    using QObject::QObject;

    /// Adds the font on a worker thread, unless it has been added already.
    static void registerInBackground();
    /// Adds the font unless that has been done, waiting for a registration running on a worker;
    /// gives the font's family. Safe on any thread.
    static QString ensureRegistered();

    QString family() const { return ensureRegistered(); }
};

} // namespace kevora
