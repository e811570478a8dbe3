#pragma once

#include "core/catalogue/catalogue_values.h"

#include <QCoreApplication>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace kevora {

/// A screen's heart button: toggles an item as a favorite and forms the sentence the screen
/// shows for the answer.
class FavoriteToggle {
    Q_DECLARE_TR_FUNCTIONS(FavoriteToggle)

public:
    FavoriteToggle() = delete;

    /// Adds `item` to the favorites, or removes it when it is one; then, while `receiver` still
    /// exists, gives `done` whether the item is a favorite now, or none when the toggle failed
    /// (the list could not be read or written), for which nothing is shown.
    static void toggle(QObject* receiver, StreamItem item,
                       std::function<void(std::optional<bool> added)> done);

    /// What the screen says once the toggle is done: "Added to favorites" or "Removed from
    /// favorites".
    static QString sentence(bool added);
};

} // namespace kevora
