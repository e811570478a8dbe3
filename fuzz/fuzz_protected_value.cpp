// Protected values as the store holds them, read from any text the way unprotect reads them
// (plain JSON of an earlier version, or Base64 of sealed bytes, opened and read as UTF-8), and
// what they hold read as a recent entry and as an account. Any text sealed and stored comes back
// unchanged.
#include "core/errors/format_error.h"
#include "core/personal/history_item.h"
#include "core/secrets/protected_value_cipher.h"
#include "core/secrets/protected_value_form.h"
#include "core/xtream/xtream_account.h"
#include "fuzz_stored.h"

#include <array>
#include <numeric>

namespace {

const kevora::ProtectedValueKey& testKey() {
    static const kevora::ProtectedValueKey key = [] {
        std::array<unsigned char, kevora::ProtectedValueKey::size> bytes{};
        std::iota(bytes.begin(), bytes.end(), static_cast<unsigned char>(1));
        return *kevora::ProtectedValueKey::fromBytes(bytes);
    }();
    return key;
}

/// What unprotect gives for a stored text, with the test key as the user's.
std::optional<QString> readStored(const QString& stored) {
    if (kevora::isPlainJsonForm(stored))
        return stored;
    const std::optional<QByteArray> sealed = kevora::sealedBytesOf(stored);
    if (!sealed)
        return std::nullopt;
    const std::optional<QByteArray> opened = kevora::openWithKey(testKey(), *sealed);
    if (!opened)
        return std::nullopt;
    return kevora::openedText(*opened);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString stored = QString::fromUtf8(kevora::fuzz::bytesOf(data, size));
    if (const std::optional<QString> plain = readStored(stored)) {
        const QByteArray json = plain->toUtf8();
        try {
            kevora::HistoryItem::fromJson(json);
        } catch (const kevora::FormatError&) {
        }
        try {
            kevora::XtreamAccount::fromJson(QByteArrayView(json));
        } catch (const kevora::FormatError&) {
        }
    }
    const QString sealedAndStored =
        kevora::storedFormOf(kevora::sealWithKey(testKey(), stored.toUtf8()));
    kevora::fuzz::expectSame(!kevora::isPlainJsonForm(sealedAndStored) &&
                             readStored(sealedAndStored) == stored);
    return 0;
}
