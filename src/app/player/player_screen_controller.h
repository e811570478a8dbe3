#pragma once

#include "app/common/account_value.h"
#include "app/player/player_resume.h"
#include "media/playback/player.h"
#include "media/video/video_controller.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace kevora {

/// The player screen's state: one player, opened on the screen's URL as soon as the screen is
/// built, and the video controller bound to it. Disposing never waits, also while the stream is
/// still connecting.
class PlayerScreenController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(kevora::Player* player READ player CONSTANT)
    Q_PROPERTY(kevora::VideoController* controller READ controller CONSTANT)
    /// The signed-in account and the item as "movie:<id>" or "episode:<id>": with both, playback
    /// resumes where the user left it and the place is remembered on leaving. Read once, when
    /// the screen is built; optional.
    Q_PROPERTY(kevora::AccountValue account MEMBER m_account)
    Q_PROPERTY(QString resumeKey MEMBER m_resumeKey)
    Q_PROPERTY(kevora::PlayerResume* resume READ resume CONSTANT)

public:
    explicit PlayerScreenController(QObject* parent = nullptr);
    /// Disposes of the player if the screen has not.
    ~PlayerScreenController() override;

    /// The stream, exactly as the calling screen built it; read once, when the screen is built.
    QString url() const { return m_url; }
    void setUrl(const QString& url);
    Player* player() const { return m_player; }
    VideoController* controller() const { return m_controller; }
    PlayerResume* resume() const { return m_resume; }

    /// Plays another stream in the same player, from a fresh start: nothing of the last one
    /// stays on screen.
    Q_INVOKABLE void switchTo(const QString& url);
    /// Readies what switchTo needs to start the next stream at once: this screen will step.
    Q_INVOKABLE void prepareSwitching();

    /// Stops picture and sound at once and frees the player in the background.
    Q_INVOKABLE void dispose();

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void urlChanged();

private:
    QString m_url;
    Player* m_player;
    VideoController* m_controller;
    PlayerResume* m_resume;
    AccountValue m_account;
    QString m_resumeKey;
};

} // namespace kevora
