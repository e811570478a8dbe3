#include "app/live/channel_zap.h"

#include "app/common/guarded_await.h"
#include "app/common/play_start.h"

namespace kevora {

ChannelZap::ChannelZap(QObject* parent)
    : QObject(parent) {}

void ChannelZap::start(AccountValue account, StreamList list, std::vector<std::uint32_t> rows,
                       int row, QString url) {
    m_account = std::move(account);
    m_list = std::move(list);
    m_rows = std::move(rows);
    m_row = row >= 0 && row < count() ? row : -1;
    m_url = std::move(url);
    Q_EMIT channelChanged();
}

StreamItemValue ChannelZap::channel() const {
    if (!m_list || m_row < 0)
        return {};
    return StreamItemValue((*m_list)[m_rows[std::size_t(m_row)]]);
}

QString ChannelZap::title() const {
    return channel().name();
}

void ChannelZap::step(int delta) {
    if (count() < 2 || m_row < 0 || !m_account.isValid())
        return;
    const int next = ((m_row + delta) % count() + count()) % count();
    std::optional<PlayStart> start;
    try {
        start = PlayStart::ofItem(*m_account.client(), (*m_list)[m_rows[std::size_t(next)]]);
    } catch (...) {
        return;
    }
    m_row = next;
    m_url = start->url;
    // Left to finish on its own: the picture never waits for the store, and a failure to record
    // leaves the recent list as it was.
    runDetached(start->record());
    Q_EMIT channelChanged();
    Q_EMIT stepped();
}

} // namespace kevora
