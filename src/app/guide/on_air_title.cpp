#include "app/guide/on_air_title.h"

#include <QPointer>

namespace kevora {

OnAirTitle::OnAirTitle(QObject* parent)
    : QObject(parent) {}

void OnAirTitle::setAccount(const AccountValue& account) {
    if (account == m_account)
        return;
    m_account = account;
    refresh();
    Q_EMIT inputsChanged();
}

void OnAirTitle::setChannel(const StreamItemValue& channel) {
    if (channel == m_channel)
        return;
    m_channel = channel;
    refresh();
    Q_EMIT inputsChanged();
}

void OnAirTitle::refresh() {
    ++m_round;
    setTitle({});
    if (m_account.isValid() && m_channel.isValid())
        fetch(this, m_account.client(), m_channel.id(), m_round);
}

QCoro::Task<> OnAirTitle::fetch(QPointer<OnAirTitle> self, std::shared_ptr<const XtreamApi> client,
                                qint64 streamId, quint64 round) {
    std::vector<EpgEntry> entries;
    try {
        entries = co_await client->getShortEpg(streamId);
    } catch (...) {
        // No guide: the channel's name stands alone.
        co_return;
    }
    if (!self || self->m_round != round)
        co_return;
    for (const EpgEntry& entry : entries) {
        if (entry.isNow()) {
            self->setTitle(QString::fromStdString(entry.title));
            break;
        }
    }
}

void OnAirTitle::setTitle(const QString& title) {
    if (title == m_title)
        return;
    m_title = title;
    Q_EMIT titleChanged();
}

} // namespace kevora
