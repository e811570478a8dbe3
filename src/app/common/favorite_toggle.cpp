/*
 * Runs the favorites toggle for a screen and turns its outcome, value or failure, into the
 * optional that the callback takes.
 */
#include "app/common/favorite_toggle.h"

#include "app/common/guarded_await.h"
#include "core/personal/favorites.h"

namespace kevora {

void FavoriteToggle::toggle(QObject* receiver, StreamItem item,
                            std::function<void(std::optional<bool> added)> done) {
    guardedAwait(receiver, Favorites::toggle(std::move(item)),
                 [done = std::move(done)](TaskOutcome<bool> outcome) {
                     std::optional<bool> added;
                     // A plain false already means "removed", so a failure has to stay empty to be
                     // told apart.
                     if (outcome.succeeded())
                         added = outcome.value();
                     done(added);
                 });
}

QString FavoriteToggle::sentence(bool added) {
    return added ? tr("Added to favorites") : tr("Removed from favorites");
}

} // namespace kevora
