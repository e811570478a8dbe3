#include "app/account/account_flow_controller.h"

#include "app/account/stored_account_read.h"
#include "core/personal/account_storage.h"

#include <QPointer>
#include <qcoro/qcorotask.h>

namespace kevora {
namespace {

QCoro::Task<void> loadStoredAccount(QPointer<AccountFlowController> controller,
                                    std::function<void(std::optional<XtreamAccount>)> done) {
    std::optional<XtreamAccount> account;
    try {
        account = co_await Storage::load();
    } catch (...) {
        // An entry that does not hold a readable account counts as none; the next sign-in
        // replaces it.
        account.reset();
    }
    if (controller)
        done(std::move(account));
}

} // namespace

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
        loadStoredAccount(this, choose);
}

void AccountFlowController::finish(Stage stage, AccountValue account) {
    m_account = std::move(account);
    m_stage = stage;
    Q_EMIT stageChanged();
}

} // namespace kevora
