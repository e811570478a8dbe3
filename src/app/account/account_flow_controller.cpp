#include "app/account/account_flow_controller.h"

#include "app/account/stored_account_read.h"

namespace kevora {

void AccountFlowController::start() {
    if (m_started)
        return;
    m_started = true;
    auto choose = [this](std::optional<XtreamAccount> account) {
        if (account)
            finish(Stage::Home, AccountValue(std::move(*account)));
        else
            finish(Stage::SignIn);
    };
    // A start that began the read before loading any QML hands it over, often completed.
    if (!StoredAccountRead::take(this, choose))
        StoredAccountRead::readNow(this, choose);
}

void AccountFlowController::finish(Stage stage, AccountValue account) {
    m_account = std::move(account);
    m_stage = stage;
    Q_EMIT stageChanged();
}

} // namespace kevora
