/*
 * Keeps the title of the programme on air for one account and channel. Changing either input
 * clears the title and requests the guide again; the answer is searched for the current programme.
 */
#include "app/guide/on_air_title.h"

#include "app/common/guarded_await.h"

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
    // Counted before the validity check, so clearing an input also outdates a pending request: an
    // answer from round 1 is dropped once round 2 has begun.
    ++m_round;
    setTitle({});
    if (!m_account.isValid() || !m_channel.isValid())
        return;
    const std::shared_ptr<const XtreamApi> client = m_account.client();
    // The client is kept until the guide has answered, even when the account changes meanwhile.
    guardedAwait(this, client->getShortEpg(m_channel.id()),
                 [this, client, round = m_round](TaskOutcome<std::vector<EpgEntry>> guide) {
                     // No guide: the channel's name stands alone.
                     if (!guide.succeeded() || round != m_round)
                         return;
                     showOnAir(guide.value());
                 });
}

void OnAirTitle::showOnAir(const std::vector<EpgEntry>& entries) {
    for (const EpgEntry& entry : entries) {
        // The first match wins if entries overlap. Without a match the title stays empty, as
        // refresh cleared it.
        if (entry.isNow()) {
            setTitle(QString::fromStdString(entry.title));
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
