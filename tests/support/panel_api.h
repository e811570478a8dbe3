#pragma once

// A panel's API on the loopback server as the app's screens meet it: /player_api.php answers each
// action the way the test says, and accepts the account when the app signs in.
#include "support/test_http_server.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <concepts>
#include <map>
#include <optional>
#include <utility>

namespace kevora::test {

/// A 200 answer with that JSON body.
HttpResponse jsonAnswer(QByteArray body);
/// What a panel answers when it accepts the account.
HttpResponse accountAccepted();

/// A get_*_categories answer: the categories by id and name, in order.
QByteArray categoriesAnswer(const QList<std::pair<QString, QString>>& idsAndNames);

/// A live channel as a panel lists it; no icon member at all when `icon` is none.
struct PanelChannel {
    int id = 0;
    QString name;
    std::optional<QString> icon;
};
/// A get_live_streams answer: the channels, all of category 7.
QByteArray liveStreamsAnswer(const QList<PanelChannel>& channels);

/// How a panel answers one action: always the same, or by the request.
struct PanelAnswer {
    PanelAnswer(HttpResponse response);
    template <typename Handler>
    requires std::invocable<Handler, const HttpRequest&> PanelAnswer(Handler handler)
        : answer(std::move(handler)) {}

    LoopbackHttpServer::Handler answer;
};

/// Serves a panel's API at `path`: each action with its answer (signing in, which names no
/// action, under the empty name), any other with `otherActions` and signing in, unless the table
/// says otherwise, with the account accepted.
void servePanel(TestHttpServer& server, std::map<QString, PanelAnswer> answers = {},
                const HttpResponse& otherActions = accountAccepted(),
                const QByteArray& path = "/player_api.php");

/// How many requests to the server asked for that action.
int requestsFor(const TestHttpServer& server, const QString& action);

} // namespace kevora::test
