#pragma once

#include "app/catalogue/stream_list_source.h"
#include "app/common/account_value.h"
#include "app/common/stream_item_value.h"
#include "app/live/channel_zap.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace kevora {

struct PlayStart;

/// What the live channels screen does: its one list request, playing a channel (recorded in the
/// recent list first, the player asked for only once that is done) and toggling a favorite
/// (with the sentence the screen shows for the answer).
///
/// A step that waits completes even when the screen has gone meanwhile; the screen is only told
/// of it while `shown` is true. The current rows (the source's model with the active search) and
/// the row last played stay readable here for what opens from the list.
class LiveChannelsController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(kevora::AccountValue account READ account WRITE setAccount NOTIFY inputsChanged)
    /// The category's id as a text; undefined (or null) for the whole section and the favorites.
    Q_PROPERTY(QVariant categoryId READ categoryId WRITE setCategoryId NOTIFY inputsChanged)
    /// Lists the stored live favorites instead of asking the server.
    Q_PROPERTY(bool favoritesOnly READ favoritesOnly WRITE setFavoritesOnly NOTIFY inputsChanged)
    /// The channel list request; its model holds the rows that pass the search.
    Q_PROPERTY(kevora::StreamListSource* source READ source CONSTANT)
    /// Whether the screen is still on its navigation stack; the screen keeps it up to date.
    Q_PROPERTY(bool shown READ isShown WRITE setShown NOTIFY shownChanged)
    /// The row of the channel whose player was opened last, among the current rows; -1 when
    /// none was or the rows have changed since.
    Q_PROPERTY(int playedRow READ playedRow NOTIFY playedRowChanged)
    /// Whether a channel is being recorded before its player opens; another play waits for it.
    Q_PROPERTY(bool playing READ isPlaying NOTIFY playingChanged)
    /// The rows as they were when the last player opened, for stepping through them from the
    /// player; its steps move playedRow along.
    Q_PROPERTY(kevora::ChannelZap* zap READ zap CONSTANT)

public:
    explicit LiveChannelsController(QObject* parent = nullptr);

    AccountValue account() const { return m_account; }
    void setAccount(const AccountValue& account);
    QVariant categoryId() const { return m_categoryId; }
    void setCategoryId(const QVariant& categoryId);
    bool favoritesOnly() const { return m_favoritesOnly; }
    void setFavoritesOnly(bool favoritesOnly);
    StreamListSource* source() const { return m_source; }
    bool isShown() const { return m_shown; }
    void setShown(bool shown);
    int playedRow() const { return m_playedRow; }
    bool isPlaying() const { return m_playing; }
    ChannelZap* zap() const { return m_zap; }

    /// The whole channel of a current row; an invalid value outside the rows.
    Q_INVOKABLE kevora::StreamItemValue channel(int row) const;

    /// Records the channel of `row` in the recent list with its playable address, then asks for
    /// its player (playerRequested) if the screen is still shown. Nothing opens when recording
    /// fails. Ignored while an earlier play is still being recorded, so that a double click
    /// opens one player.
    Q_INVOKABLE void play(int row);

    /// Adds the channel of `row` to the favorites or removes it, then gives the sentence for
    /// the answer (noticeRequested) if the screen is still shown. Nothing is said when the
    /// toggle fails. The list itself stays as it is.
    Q_INVOKABLE void toggleFavorite(int row);

    void classBegin() override {}
    /// Starts the list request once QML has set the inputs.
    void componentComplete() override;

Q_SIGNALS:
    void inputsChanged();
    void shownChanged();
    void playedRowChanged();
    void playingChanged();
    /// Open the player on this stream.
    void playerRequested(const QString& title, const QString& url);
    /// Show this sentence as a notice.
    void noticeRequested(const QString& text);

private:
    /// Opens the player on the recorded start of the channel of `row`, a row of the set of rows
    /// counted `rowsGeneration`; the zap holds those rows while they are still shown.
    void openPlayer(const PlayStart& start, int row, int rowsGeneration);

    void setPlaying(bool playing);
    void setPlayedRow(int row);

    AccountValue m_account;
    QVariant m_categoryId;
    bool m_favoritesOnly = false;
    bool m_shown = true;
    bool m_playing = false;
    int m_playedRow = -1;
    int m_rowsGeneration = 0; ///< counts the sets of rows shown, so a stale row is not kept
    int m_zapGeneration = -1; ///< the set of rows the zap holds
    StreamListSource* m_source;
    ChannelZap* m_zap;
};

} // namespace kevora
