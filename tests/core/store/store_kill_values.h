#pragma once

// The values the store writer and the kill test agree on.

#include "core/catalogue/catalogue_values.h"
#include "core/xtream/xtream_account.h"

#include <QString>

namespace kevora::test {

inline XtreamAccount accountA() {
    return XtreamAccount(QStringLiteral("http://a.example:8080"), QStringLiteral("anna"),
                         QStringLiteral("pässword A"));
}

inline XtreamAccount accountB() {
    return XtreamAccount(QStringLiteral("https://b.example"), QStringLiteral("bert"),
                         QStringLiteral("secret B & more"));
}

/// A favorite that stays in the list throughout.
inline StreamItem keptFavorite() {
    return {7, "Kept channel", "http://logo/7.png", "1", "live", std::nullopt};
}

/// The favorite the writer toggles.
inline StreamItem toggledFavorite() {
    return {42, "Toggled movie", std::nullopt, "3", "movie", "mkv"};
}

/// The account the resume places are filed under, and the place that stays throughout.
inline QString resumeAccount() {
    return QStringLiteral("0123456789abcdef0123456789abcdef");
}
inline QString keptResumeItem() {
    return QStringLiteral("movie:7");
}
/// The item whose place the writer moves between two positions.
inline QString movedResumeItem() {
    return QStringLiteral("episode:42");
}

inline QString keptRecentUrl() {
    return QStringLiteral("http://a.example:8080/anna/p/7");
}
inline QString recentUrlA() {
    return QStringLiteral("http://a.example:8080/anna/p/100");
}
inline QString recentUrlB() {
    return QStringLiteral("http://a.example:8080/anna/p/200");
}

} // namespace kevora::test
