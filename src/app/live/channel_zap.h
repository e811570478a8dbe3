#pragma once

#include "app/common/account_value.h"
#include "app/common/stream_item_value.h"
#include "core/catalogue/stream_items.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <cstdint>
#include <vector>

namespace kevora {

/// Stepping through the rows of a channel list from its player, as a TV's channel up and down:
/// the list as it was shown when the player opened (its category, or all channels, or the
/// favorites, narrowed by the search then active), held as the shared list and the indices of
/// its rows, never as copies of the channels. Steps wrap around at either end. Every step records
/// the new channel in the recent list, as a tap on its row would.
class ChannelZap : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A channel list makes the zap of its rows")
    /// The row of the current channel in the list's rows; -1 before the first start.
    Q_PROPERTY(int row READ row NOTIFY channelChanged)
    /// Rows to step through.
    Q_PROPERTY(int count READ count NOTIFY channelChanged)
    Q_PROPERTY(kevora::StreamItemValue channel READ channel NOTIFY channelChanged)
    /// The current channel's name and playable address.
    Q_PROPERTY(QString title READ title NOTIFY channelChanged)
    Q_PROPERTY(QString url READ url NOTIFY channelChanged)
    /// The account the channels belong to, for what is shown beside them (the guide).
    Q_PROPERTY(kevora::AccountValue account READ account NOTIFY channelChanged)

public:
    explicit ChannelZap(QObject* parent = nullptr);

    /// Holds these rows of `list`, on the channel of `row`, whose address is `url`.
    void start(AccountValue account, StreamList list, std::vector<std::uint32_t> rows, int row,
               QString url);

    int row() const { return m_row; }
    int count() const { return int(m_rows.size()); }
    StreamItemValue channel() const;
    QString title() const;
    QString url() const { return m_url; }
    AccountValue account() const { return m_account; }

    /// Moves `delta` rows on (1 the next, -1 the previous), wrapping around, and records the
    /// channel it lands on. Does nothing with fewer than two rows or when the address of the
    /// channel cannot be made.
    Q_INVOKABLE void step(int delta);

Q_SIGNALS:
    void channelChanged();
    /// A step landed on another channel: play `url` now.
    void stepped();

private:
    AccountValue m_account;
    StreamList m_list;
    std::vector<std::uint32_t> m_rows;
    int m_row = -1;
    QString m_url;
};

} // namespace kevora
