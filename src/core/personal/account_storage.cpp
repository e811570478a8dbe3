#include "core/personal/account_storage.h"

#include "core/secrets/protected_value.h"
#include "core/store/preference_store.h"
#include "core/store/store_worker.h"

using namespace Qt::StringLiterals;

namespace kevora {
namespace {

const QString accountKey = u"xtream_account"_s;

} // namespace

// Each operation is one piece of work on the store worker, in turn with the store's other work:
// the key lookup, the sealing and the write all happen there.

QCoro::Task<void> Storage::save(XtreamAccount account) {
    return StoreWorker::run([store = PreferenceStore::shared(), account = std::move(account)] {
        store.setTextNow(accountKey, protectNow(QString::fromUtf8(account.toJson())));
    });
}

QCoro::Task<std::optional<XtreamAccount>> Storage::load() {
    return StoreWorker::run([store = PreferenceStore::shared()]() -> std::optional<XtreamAccount> {
        const std::optional<QString> stored = store.textNow(accountKey);
        if (!stored)
            return std::nullopt;
        const std::optional<QString> json = unprotectNow(*stored);
        if (!json)
            return std::nullopt;
        return XtreamAccount::fromJson(json->toUtf8());
    });
}

QCoro::Task<void> Storage::clear() {
    return StoreWorker::run([store = PreferenceStore::shared()] { store.removeNow(accountKey); });
}

} // namespace kevora
