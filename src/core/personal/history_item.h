#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <optional>

namespace kevora {

/// One entry of the recent list: a stream the user started.
struct HistoryItem {
    QString title;
    QString url; ///< ready to play; carries the account's credentials
    std::optional<QString> icon;
    std::int64_t at = 0; ///< when it was started, in milliseconds since the Unix epoch

    /// Compact JSON: "title", "url", "icon" (null when absent) and "at", in this order.
    QByteArray toJson() const;

    /// Reads an entry from JSON text holding an object: "title" and "url" must be strings, "icon"
    /// a string or null, "at" an integer or null (missing or null reads as 0). Throws FormatError
    /// otherwise.
    static HistoryItem fromJson(QByteArrayView json);

    friend bool operator==(const HistoryItem&, const HistoryItem&) = default;
};

} // namespace kevora
