/*
 * Loads one channel's short guide into a model created once and owned by this object. The setters
 * only store inputs and signal changes; begin checks both inputs, then requests the guide.
 */
#include "app/guide/guide_source.h"

#include <stdexcept>

namespace kevora {

GuideSource::GuideSource(QObject* parent)
    : ScreenRequest(parent)
    , m_model(new GuideEntryModel(this)) {}

void GuideSource::setAccount(const AccountValue& account) {
    if (account == m_account)
        return;
    m_account = account;
    Q_EMIT inputsChanged();
}

void GuideSource::setChannel(const StreamItemValue& channel) {
    if (channel == m_channel)
        return;
    m_channel = channel;
    Q_EMIT inputsChanged();
}

void GuideSource::begin() {
    if (!m_account.isValid() || !m_channel.isValid())
        throw std::invalid_argument("a guide screen needs an account and a channel");
    // The entries are taken by value and moved on, which saves copying the list.
    follow(m_account.client()->getShortEpg(m_channel.id()),
           [this](std::vector<EpgEntry> entries) { m_model->setEntries(std::move(entries)); });
}

} // namespace kevora
