#pragma once

#include "app/common/account_value.h"
#include "app/common/episode_value.h"
#include "app/common/stream_item_value.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace kevora {

struct PlayStart;

/// What a catalogue screen does with an item the user chose: play it, recording it in the recent
/// list first, or toggle it as a favorite. Each action waits for its write to the store and
/// only then reports (playerReady, favoriteToggled), and only while the owning screen is still
/// open; a failed write reports nothing. One action runs at a time: a second one asked for
/// meanwhile (a double tap) is ignored, so that one tap never opens two players.
class CatalogueActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kevora::AccountValue account READ account WRITE setAccount NOTIFY accountChanged)
    /// Whether the screen that owns these actions is still on its stack; the screen binds it.
    Q_PROPERTY(bool screenOpen READ isScreenOpen WRITE setScreenOpen NOTIFY screenOpenChanged)
    /// True while an action waits for its write.
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)

public:
    explicit CatalogueActions(QObject* parent = nullptr);

    AccountValue account() const { return m_account; }
    void setAccount(const AccountValue& account);
    bool isScreenOpen() const { return m_screenOpen; }
    void setScreenOpen(bool open);
    bool isBusy() const { return m_busy; }

    /// Plays a channel, a movie or a series item: records it under its name and icon, then
    /// reports its name and address.
    Q_INVOKABLE void play(const kevora::StreamItemValue& item);
    /// Plays an episode: records it as "<series name> - <episode title>" with the series' icon,
    /// then reports the episode's title alone and its address.
    Q_INVOKABLE void playEpisode(const kevora::StreamItemValue& series,
                                 const kevora::EpisodeValue& episode);
    /// Adds the item to the favorites, or removes it when it is one; reports which.
    Q_INVOKABLE void toggleFavorite(const kevora::StreamItemValue& item);

Q_SIGNALS:
    void accountChanged();
    void screenOpenChanged();
    void busyChanged();
    /// The start is recorded: open the player with this title and address. `resumeKey` names a
    /// movie or an episode for resuming it ("movie:17", "episode:9"); empty for anything else.
    void playerReady(const QString& title, const QString& url, const QString& resumeKey);
    /// The favorite was toggled: `added` is true when the item is a favorite now; `sentence`
    /// says so to the user.
    void favoriteToggled(bool added, const QString& sentence);

private:
    bool begin();
    void setBusy(bool busy);
    void recordThenReport(const PlayStart& start);
    /// Ends the running action, then runs `report` if this object and its screen are still
    /// there.
    void finish(const std::function<void()>& report);

    AccountValue m_account;
    bool m_screenOpen = true;
    bool m_busy = false;
};

} // namespace kevora
