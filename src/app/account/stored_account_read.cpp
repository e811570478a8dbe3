#include "app/account/stored_account_read.h"

#include "app/common/guarded_await.h"
#include "core/personal/account_storage.h"

#include <optional>
#include <qcoro/qcorotask.h>

namespace kevora {
namespace {

/// The read begun by StoredAccountRead::begin() and not yet taken; it runs on its own meanwhile.
std::optional<QCoro::Task<StoredAccountRead::Outcome>>& pendingRead() {
    static std::optional<QCoro::Task<StoredAccountRead::Outcome>> read;
    return read;
}

void handOver(QObject* receiver, QCoro::Task<StoredAccountRead::Outcome> read,
              std::function<void(StoredAccountRead::Outcome)> done) {
    guardedAwait(receiver, std::move(read),
                 [done = std::move(done)](TaskOutcome<StoredAccountRead::Outcome> outcome) {
                     // An entry that does not hold a readable account counts as none; the next
                     // sign-in replaces it.
                     StoredAccountRead::Outcome account;
                     if (outcome.succeeded())
                         account = std::move(outcome.value());
                     done(std::move(account));
                 });
}

} // namespace

void StoredAccountRead::begin() {
    pendingRead() = Storage::load();
}

bool StoredAccountRead::take(QObject* receiver, std::function<void(Outcome)> done) {
    std::optional<QCoro::Task<Outcome>> read = std::exchange(pendingRead(), std::nullopt);
    if (!read)
        return false;
    handOver(receiver, std::move(*read), std::move(done));
    return true;
}

void StoredAccountRead::readNow(QObject* receiver, std::function<void(Outcome)> done) {
    handOver(receiver, Storage::load(), std::move(done));
}

} // namespace kevora
