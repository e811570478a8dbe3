/*
 * Keeps a single account as protected JSON text under one preference key. Saving turns the account
 * into JSON, protects it and then writes it; loading takes the same steps in reverse.
 */
#include "core/storage.h"

#include "core/preference_store.h"
#include "core/protected_value.h"

using namespace Qt::StringLiterals;

namespace kevora {
namespace {

const QString accountKey = u"xtream_account"_s;

} // namespace

QCoro::Task<void> Storage::save(XtreamAccount account) {
    const QString json = QString::fromUtf8(account.toJson());
    const QString stored = co_await protect(json);
    const PreferenceStore store = PreferenceStore::shared();
    // Replaces any account saved before, as the key is fixed.
    co_await store.setText(accountKey, stored);
}

QCoro::Task<std::optional<XtreamAccount>> Storage::load() {
    const PreferenceStore store = PreferenceStore::shared();
    const std::optional<QString> stored = co_await store.text(accountKey);
    if (!stored)
        co_return std::nullopt;
    const std::optional<QString> json = co_await unprotect(*stored);
    // Text that cannot be opened looks to the caller like no saved account; the stored value is
    // left in place.
    if (!json)
        co_return std::nullopt;
    co_return XtreamAccount::fromJson(json->toUtf8());
}

QCoro::Task<void> Storage::clear() {
    const PreferenceStore store = PreferenceStore::shared();
    co_await store.remove(accountKey);
}

} // namespace kevora
