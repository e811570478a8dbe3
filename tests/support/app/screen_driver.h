#pragma once

// Reaching the app's screens beyond what the window itself does: the items of the screen on top,
// the channel list's rows, the entries of the categories screen, the route table pointed at
// stand-in screens, and what a screen had done by the time it opened the next.
#include "support/app/app_window.h"
#include "support/app/shown_items.h"

#include <QObject>
#include <QQuickItem>
#include <QString>
#include <QUrl>
#include <functional>

namespace kevora::test {

/// The item of that object name on the screen on top (screens below may have one too).
QQuickItem* onScreen(AppWindow& app, const QString& objectName);

/// Points a route of the app's route table at another screen (empty: a route not built yet).
void pointRoute(AppWindow& app, const QString& route, const QUrl& screen);
/// Points a route at a stand-in that keeps every property it is opened with: for the player
/// qml/StandInPlayer.qml (object name "standInPlayer"), for any other route
/// qml/StandInScreen.qml ("standInScreen").
void standIn(AppWindow& app, const QString& route);

/// The rows the channel list on top shows, top to bottom, and the one that names that channel
/// (null while none does).
QList<QQuickItem*> channelRows(AppWindow& app);
QQuickItem* channelRow(AppWindow& app, const QString& name);

/// The entry of the categories screen on top that shows that label; null while none does.
QQuickItem* categoryEntry(AppWindow& app, const QString& label);
/// On the categories screen: a click on the entry with that label once it shows, until `screen`
/// is on top.
void chooseCategory(AppWindow& app, const QString& label, const QString& screen);
/// From home: a section's tile, then its category with that label.
void openCategory(AppWindow& app, const QString& tile, const QString& label, const QString& screen);

/// Notes what `look` gives each time a screen of that object name comes on top: what the screen
/// below had done by the moment it opened that one.
class NoteOnOpening : public QObject {
    Q_OBJECT
public:
    NoteOnOpening(AppWindow& app, QString screen, std::function<int()> look);

    /// The last note, or -1 while no such screen has come on top.
    int noted() const { return m_noted; }

private Q_SLOTS:
    void lookAtTop();

private:
    AppWindow& m_app;
    QString m_screen;
    std::function<int()> m_look;
    int m_noted = -1;
};

} // namespace kevora::test
