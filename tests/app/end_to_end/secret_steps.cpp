/*
 * Drives the app's window through the actions that handle the password or a stream address, and
 * reports each as an empty text or a fixed description of what went wrong. The steps share one
 * context and its loopback server, on which some register answers for the addresses they are about
 * to play. Order matters: sign-in comes first, the steps in between start from the home screen and
 * leave it showing, and the two personal lists can only be played once earlier steps have filled
 * them.
 */
#include "secret_steps.h"

#include "core/personal/favorites.h"
#include "core/personal/recent_history.h"
#include "core/xtream/xtream_api.h"
#include "media/playback/player.h"
#include "support/app/screen_driver.h"
#include "support/await_task.h"
#include "support/media/player_window.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace kevora::test {
namespace {

// Milliseconds a stream gets to show a picture or to fail. The breaking channel gets three times
// as long, 60 seconds, because the player opens it again before giving up.
constexpr int streamStartMs = 20000;

QString signIn(SecretStepContext& context) {
    AppWindow& app = context.app;
    if (!app.waitForScreen(u"loginScreen"_s))
        return u"the sign-in screen is not shown"_s;
    // These are the credentials from which later steps build their stream addresses, so the app
    // and the steps arrive at the same ones.
    if (!app.signIn({.server = context.account.serverUrl(),
                     .username = context.account.username(),
                     .password = context.account.password(),
                     .homeTimeoutMs = 30000}))
        return u"the home screen did not follow the sign-in"_s;
    return {};
}

/// Opens the player screen on `url`, as every screen that plays does, and waits for `ready`.
QString play(SecretStepContext& context, const QString& url,
             const std::function<bool(QQuickItem* video)>& ready) {
    AppWindow& app = context.app;
    const QVariantMap properties{{u"title"_s, QString::fromStdString(context.channel.name)},
                                 {u"url"_s, url}};
    if (app.openRoute(u"player"_s, properties) == nullptr || !app.waitForScreen(u"playerScreen"_s))
        return u"the player screen is not shown"_s;
    // The player left last may still be on its way out.
    QQuickItem* video = onScreen(app, u"videoView"_s);
    // Events are still processed between two calls of `ready`, so the player can make progress
    // while this waits.
    if (!QTest::qWaitFor([&] { return ready(video); }, streamStartMs))
        return u"the stream did not get where it should"_s;
    // Called by name through the meta-object. Home must be showing again, because the steps that
    // click a tile look for it there.
    QMetaObject::invokeMethod(app.currentScreen(), "goBack");
    if (!app.waitForScreen(u"homeScreen"_s))
        return u"going back did not return home"_s;
    return {};
}

// Plays the channel from an address of its own that answers with a redirect. The route is left in
// place, so later steps that play this channel again still get the picture.
QString playChannel(SecretStepContext& context) {
    // Panels send live streams on to a server of their own; here the test picture.
    const XtreamApi api(context.account);
    const QString url = api.streamUrl(context.channel);
    // The path is taken fully percent-encoded, as a request carries it: the password's space, "#"
    // and "é" cannot stand in a request line as they are.
    context.streams.server().route(QUrl(url).path(QUrl::FullyEncoded).toUtf8(), [](const auto&) {
        HttpResponse moved = HttpResponse::withStatus(302);
        moved.headers.append(HttpHeader("Location", "/pattern.ts"));
        return moved;
    });
    return play(context, url,
                [](QQuickItem* video) { return video->property("framesRendered").toInt() > 0; });
}

QString playMissingMovie(SecretStepContext& context) {
    // A stream that fails: where a player would report the address it could not open.
    StreamItem movie = context.channel;
    // Type and extension are changed on a copy, so the address differs from the channel's and its
    // redirect does not answer for it.
    movie.type = "movie";
    movie.containerExtension = "mkv";
    const QString url = XtreamApi(context.account).streamUrl(movie);
    return play(context, url, [](QQuickItem* video) {
        const Player* player = playerOf(video);
        // Here the step succeeds when playback fails. A missing player only means "not yet", and
        // the wait goes on.
        return player != nullptr && player->state() == Player::State::Failed;
    });
}

/// Opens a section's categories from home, waits until `shown` holds for the screen, goes back.
QString browseCategories(SecretStepContext& context, const QString& tile,
                         const std::function<bool(AppWindow&)>& shown) {
    AppWindow& app = context.app;
    app.click(app.find(tile));
    if (!app.waitForScreen(u"categoriesScreen"_s))
        return u"the categories screen is not shown"_s;
    // The screen can appear before the panel has answered, so its content is waited for
    // separately, for up to 10 seconds.
    if (!QTest::qWaitFor([&] { return shown(app); }, 10000))
        return u"the categories screen did not show what it should"_s;
    QMetaObject::invokeMethod(app.currentScreen(), "goBack");
    if (!app.waitForScreen(u"homeScreen"_s))
        return u"going back did not return home"_s;
    return {};
}

QString browseLiveCategories(SecretStepContext& context) {
    return browseCategories(context, u"liveTvTile"_s, [](AppWindow& app) {
        QQuickItem* grid = app.find(u"categoryGrid"_s);
        return grid != nullptr && grid->property("count").toInt() > 0;
    });
}

QString failToLoadMovieCategories(SecretStepContext& context) {
    // Where a failed request is shown: the message takes the place of the list.
    return browseCategories(context, u"moviesTile"_s, [](AppWindow& app) {
        QQuickItem* message = app.find(u"stateMessage"_s);
        // The item may exist while hidden or without text, so both are checked. The driver's panel
        // answers this request with status 500 and an HTML body.
        return message != nullptr && message->isVisible() &&
               !message->property("text").toString().isEmpty();
    });
}

QString favorite(SecretStepContext& context) {
    const auto added = awaitTask(Favorites::toggle(context.channel));
    // Two things can go wrong: the task gives no value, or it gives false. This is a toggle, so
    // the step counts on the channel not being a favorite yet.
    if (!added.value || !*added.value)
        return u"the channel did not become a favorite"_s;
    return {};
}

QString recordRecent(SecretStepContext& context) {
    const QString url = XtreamApi(context.account).streamUrl(context.channel);
    // The entry is stored directly, not by playing, with an empty icon text if the channel has
    // none.
    const auto recorded =
        awaitTask(RecentHistory::add(QString::fromStdString(context.channel.name), url,
                                     QString::fromStdString(context.channel.icon.value_or(""))));
    if (!recorded.value)
        return u"the stream was not recorded"_s;
    const auto listed = awaitTask(RecentHistory::all());
    // Exactly one entry is expected, so the plays of earlier steps must not have left any.
    // Comparing the whole address shows that the list really keeps the one carrying the password.
    if (!listed.value || listed.value->size() != 1 || listed.value->front().url != url)
        return u"the recent list does not hold the stream"_s;
    return {};
}

/// Opens a personal list from home, plays its first entry, comes back and goes home again.
QString playFromList(SecretStepContext& context, const QString& tile, const QString& screen,
                     const QString& listName) {
    AppWindow& app = context.app;
    app.click(app.find(tile));
    if (!app.waitForScreen(screen))
        return u"the list's screen is not shown"_s;
    QQuickItem* list = app.find(listName);
    // Return acts on the current row, so the key has to wait until the list has rows, holds the
    // focus and stands on row 0.
    const auto firstRowCurrent = [&] {
        return list->property("count").toInt() > 0 && list->hasActiveFocus() &&
               list->property("currentIndex").toInt() == 0;
    };
    // The null check must stay first, because the lambda uses `list` without checking it.
    if (list == nullptr || !QTest::qWaitFor(firstRowCurrent, 10000))
        return u"the list does not show its entry"_s;
    app.pressKey(Qt::Key_Return);
    if (!app.waitForScreen(u"playerScreen"_s))
        return u"the entry did not open the player"_s;
    QQuickItem* video = app.find(u"videoView"_s);
    if (!QTest::qWaitFor([&] { return video->property("framesRendered").toInt() > 0; },
                         streamStartMs))
        return u"the entry's stream did not play"_s;
    QMetaObject::invokeMethod(app.currentScreen(), "goBack");
    if (!app.waitForScreen(screen))
        return u"going back did not return to the list"_s;
    // Escape is sent only once the list's screen is back; sent earlier, it could reach the player
    // instead.
    app.pressKey(Qt::Key_Escape);
    if (!app.waitForScreen(u"homeScreen"_s))
        return u"going back did not return home"_s;
    return {};
}

// Needs the entry made by `favorite`. With an empty list the row count stays 0 and the step fails
// after 10 seconds.
QString playFromFavorites(SecretStepContext& context) {
    return playFromList(context, u"favoritesTile"_s, u"favoritesScreen"_s, u"favoritesList"_s);
}

// Needs the entry stored by `recordRecent`, in the same way.
QString replayFromRecent(SecretStepContext& context) {
    return playFromList(context, u"recentTile"_s, u"recentScreen"_s, u"recentList"_s);
}

QString zapToABreakingChannel(SecretStepContext& context) {
    // The second channel plays a moment and breaks off, every time: the player opens it again,
    // then says the connection was lost.
    StreamItem second = context.channel;
    // Matches stream_id 2 in the driver's channel list, so the address built here is the one the
    // app asks for when it zaps.
    second.id = 2;
    const QString url = XtreamApi(context.account).streamUrl(second);
    QByteArray picture = context.streams.bytes(u"/pattern.ts"_s);
    // The handler outlives this function, so it captures its own copy of the picture.
    context.streams.server().route(
        QUrl(url).path(QUrl::FullyEncoded).toUtf8(), [picture](const auto&) {
            HttpResponse cut = HttpResponse::withBody(picture, "video/mp2t");
            cut.noContentLength = true;
            // The body stops after 28000 bytes with no length announced. Each request gets the
            // same cut answer, so opening the stream again cannot succeed for good.
            cut.dropAfterBodyBytes = 28000;
            return cut;
        });
    AppWindow& app = context.app;
    app.click(app.find(u"liveTvTile"_s));
    if (!app.waitForScreen(u"categoriesScreen"_s))
        return u"the categories screen is not shown"_s;
    // "ALL", the first entry, from the keyboard once the grid has it.
    QQuickItem* grid = app.find(u"categoryGrid"_s);
    if (!QTest::qWaitFor(
            [&] { return grid->property("count").toInt() > 0 && grid->hasActiveFocus(); }, 10000))
        return u"the categories are not shown"_s;
    app.pressKey(Qt::Key_Return);
    if (!app.waitForScreen(u"liveTvScreen"_s, 30000))
        return u"the channel list is not shown"_s;
    QQuickItem* list = app.find(u"channelList"_s);
    // Both channels must be listed before one is opened, or there would be none to zap to.
    if (!QTest::qWaitFor([&] { return list->property("count").toInt() == 2; }, 10000))
        return u"the channel list does not show the channels"_s;
    app.pressKey(Qt::Key_Return);
    if (!app.waitForScreen(u"playerScreen"_s, 30000))
        return u"the channel did not open the player"_s;
    QQuickItem* video = app.find(u"videoView"_s);
    // The first channel has to be playing before the zap; its address is answered by the redirect
    // that `playChannel` registered.
    if (!QTest::qWaitFor([&] { return video->property("framesRendered").toInt() > 0; },
                         streamStartMs))
        return u"the channel did not play"_s;
    app.pressKey(Qt::Key_PageDown);
    QQuickItem* message = app.find(u"failureMessage"_s);
    if (!QTest::qWaitFor([&] { return message->isVisible(); }, 3 * streamStartMs))
        return u"the breaking channel never said so"_s;
    // Three screens lie between the player and home. Each Escape waits for the screen before it to
    // arrive, so that no key lands on a screen still leaving.
    for (const char* screen : {"liveTvScreen", "categoriesScreen", "homeScreen"}) {
        app.pressKey(Qt::Key_Escape);
        if (!app.waitForScreen(QString::fromLatin1(screen)))
            return u"going back did not return home"_s;
    }
    return {};
}

// Has to run last, since it ends on the sign-in screen, where the home tiles are out of reach.
QString logOut(SecretStepContext& context) {
    AppWindow& app = context.app;
    app.click(app.find(u"logOutButton"_s));
    if (!app.waitForScreen(u"loginScreen"_s))
        return u"log-out did not return to the sign-in screen"_s;
    return {};
}

} // namespace

// The list is built on the first call and lives until the program ends, so the reference stays
// valid. The driver goes on after a failed step, so one fault can make later steps fail too; look
// at the first one reported.
const std::vector<SecretStep>& secretSteps() {
    static const std::vector<SecretStep> steps = {
        {"sign in through the sign-in screen", signIn},
        {"browse the live TV categories", browseLiveCategories},
        {"open the movie categories, which fail to load", failToLoadMovieCategories},
        {"play a channel whose address carries the password", playChannel},
        {"play a movie that is not there", playMissingMovie},
        {"add the channel to the favorites", favorite},
        {"record the channel in the recent list", recordRecent},
        {"play the channel from the favorites screen", playFromFavorites},
        {"replay it from the recent screen", replayFromRecent},
        {"zap from the channel to one that breaks off", zapToABreakingChannel},
        {"log out from the home screen", logOut},
    };
    return steps;
}

} // namespace kevora::test
