/*
 * Seals text for the current user and opens it again: through DPAPI on Windows, elsewhere with a
 * key that KeyStore finds or makes. protect() takes the text as UTF-8 through sealForUser() to its
 * stored form, and unprotect() goes the way back. Where protection is not available, sealing
 * throws ProtectionUnavailableError, while opening gives none. Outside Windows the calls share one
 * ProcessKey, which is used without a lock, so they belong on one thread.
 */
#include "core/protected_value.h"

#include "core/protected_value_form.h"

#include <QByteArray>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
// dpapi.h needs the types of windows.h.
// clang-format off
#include <windows.h>
#include <dpapi.h>
// clang-format on
#else
#include "core/key_store.h"
#include "core/protected_value_cipher.h"

#include <QCoroFuture>
#include <QFile>
#include <QFuture>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>
#endif

using namespace Qt::StringLiterals;

namespace kevora {

ProtectionUnavailableError::ProtectionUnavailableError()
    : std::runtime_error("Data protection for the current user is not available.") {}

namespace {

#ifdef _WIN32

// The blob only points into `bytes`, which must outlive every use of it; the const_cast holds
// because the DPAPI calls here only read their input.
DATA_BLOB blobOf(const QByteArray& bytes) {
    return {static_cast<DWORD>(bytes.size()),
            reinterpret_cast<BYTE*>(const_cast<char*>(bytes.constData()))};
}

QByteArray takeBlob(DATA_BLOB& blob) {
    QByteArray bytes(reinterpret_cast<const char*>(blob.pbData),
                     static_cast<qsizetype>(blob.cbData));
    // The system allocated this buffer and it may hold opened text, so it is wiped before
    // LocalFree() gives it back.
    SecureZeroMemory(blob.pbData, blob.cbData);
    LocalFree(blob.pbData);
    return bytes;
}

QCoro::Task<QByteArray> sealForUser(QByteArray plain) {
    DATA_BLOB in = blobOf(plain);
    DATA_BLOB out{};
    if (!CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        throw ProtectionUnavailableError();
    co_return takeBlob(out);
}

QCoro::Task<std::optional<QByteArray>> openForUser(QByteArray sealed) {
    DATA_BLOB in = blobOf(sealed);
    DATA_BLOB out{};
    if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                            &out))
        co_return std::nullopt;
    co_return takeBlob(out);
}

#else

using KeyLookup = QFuture<std::optional<ProtectedValueKey>>;

/// The key of this process: looked up once, off the UI thread, and kept. A failed lookup is not
/// kept, so a fixed keyring or key file is picked up by the next call.
struct ProcessKey {
    QString folder;
    std::optional<KeyLookup> lookup;
    // Raised by each new lookup and each folder change, so a caller that waited can tell whether
    // `lookup` is still the one it waited for.
    quint64 generation = 0;
};

ProcessKey& processKey() {
    static ProcessKey key;
    return key;
}

QString keyFolder() {
    const QString& folder = processKey().folder;
    if (!folder.isEmpty())
        return folder;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/kevora"_s;
}

QCoro::Task<std::optional<ProtectedValueKey>> userKey() {
    ProcessKey& cache = processKey();
    if (!cache.lookup) {
        ++cache.generation;
        const QByteArray file = QFile::encodeName(keyFolder() + u"/protected-values.key"_s);
        cache.lookup = QtConcurrent::run([path = file.toStdString()] {
            try {
                return KeyStore(path).findOrCreate();
            } catch (...) {
                // Whatever stops the lookup leaves this user without protection, nothing more.
                return std::optional<ProtectedValueKey>();
            }
        });
    }
    // Both are copied before the wait, since the cached lookup may be reset or replaced while this
    // coroutine is suspended.
    const quint64 generation = cache.generation;
    const KeyLookup lookup = *cache.lookup;
    std::optional<ProtectedValueKey> key = co_await lookup;
    // A failed lookup clears only itself. If it began as generation 1, a folder change made that 2
    // and a newer lookup 3, then 1 no longer matches and the newer lookup stays.
    if (!key && processKey().generation == generation)
        processKey().lookup.reset();
    co_return key;
}

QCoro::Task<QByteArray> sealForUser(QByteArray plain) {
    const std::optional<ProtectedValueKey> key = co_await userKey();
    if (!key)
        throw ProtectionUnavailableError();
    co_return sealWithKey(*key, plain);
}

QCoro::Task<std::optional<QByteArray>> openForUser(QByteArray sealed) {
    const std::optional<ProtectedValueKey> key = co_await userKey();
    if (!key)
        co_return std::nullopt;
    co_return openWithKey(*key, sealed);
}

#endif

} // namespace

QCoro::Task<QString> protect(QString plain) {
    const QByteArray sealed = co_await sealForUser(plain.toUtf8());
    co_return storedFormOf(sealed);
}

QCoro::Task<std::optional<QString>> unprotect(QString stored) {
    // Plain JSON is handed back before any key is asked for, so it reads even without protection.
    if (isPlainJsonForm(stored))
        co_return stored;
    const std::optional<QByteArray> sealed = sealedBytesOf(stored);
    if (!sealed)
        co_return std::nullopt;
    const std::optional<QByteArray> plain = co_await openForUser(*sealed);
    if (!plain)
        co_return std::nullopt;
    co_return openedText(*plain);
}

void setProtectionKeyFolder([[maybe_unused]] const QString& folder) {
#ifndef _WIN32
    ProcessKey& cache = processKey();
    cache.folder = folder;
    // A lookup already running goes on, and its callers still get the key of the earlier folder;
    // the next userKey() starts afresh.
    cache.lookup.reset();
    ++cache.generation;
#endif
}

} // namespace kevora
