#include "app/account/stored_account_read.h"

#include "core/personal/account_storage.h"

#include <QPointer>
#include <memory>
#include <qcoro/qcorotask.h>

namespace kevora {
namespace {

struct PendingRead {
    std::optional<StoredAccountRead::Outcome> outcome;
    QPointer<QObject> receiver;
    std::function<void(StoredAccountRead::Outcome)> done;
};

std::shared_ptr<PendingRead>& pendingRead() {
    static std::shared_ptr<PendingRead> read;
    return read;
}

QCoro::Task<void> readInto(std::shared_ptr<PendingRead> read) {
    StoredAccountRead::Outcome account;
    try {
        account = co_await Storage::load();
    } catch (...) {
        // An entry that does not hold a readable account counts as none; the next sign-in
        // replaces it.
        account.reset();
    }
    read->outcome = std::move(account);
    if (read->done && read->receiver)
        read->done(std::move(*read->outcome));
}

} // namespace

void StoredAccountRead::begin() {
    auto read = std::make_shared<PendingRead>();
    pendingRead() = read;
    readInto(std::move(read));
}

bool StoredAccountRead::take(QObject* receiver, std::function<void(Outcome)> done) {
    const std::shared_ptr<PendingRead> read = std::exchange(pendingRead(), nullptr);
    if (!read)
        return false;
    if (read->outcome) {
        done(std::move(*read->outcome));
        return true;
    }
    read->receiver = receiver;
    read->done = std::move(done);
    return true;
}

} // namespace kevora
