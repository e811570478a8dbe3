#include "app/live/channel_zap.h"

#include "app/common/recent_record.h"

namespace kevora {

namespace {

// Started and left to finish on its own: the picture never waits for the store, and a failure
// to record leaves the recent list as it was.
QCoro::Task<> recordQuietly(StreamItem channel, QString url) {
    try {
        co_await recordStarted(channel, url);
    } catch (...) {
    }
}

} // namespace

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
    const StreamItem item = (*m_list)[m_rows[std::size_t(next)]];
    QString url;
    try {
        url = m_account.client()->streamUrl(item);
    } catch (...) {
        return;
    }
    m_row = next;
    m_url = url;
    recordQuietly(item, url);
    Q_EMIT channelChanged();
    Q_EMIT stepped();
}

} // namespace kevora
