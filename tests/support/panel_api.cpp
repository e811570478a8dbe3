/*
 * Builds JSON answers of a panel's API and serves them from one route that chooses by the `action`
 * query value. Tests fill a table from action to PanelAnswer, hand it to servePanel() and can
 * count afterwards with requestsFor() what the client asked for.
 */
#include "support/panel_api.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace kevora::test {

HttpResponse jsonAnswer(QByteArray body) {
    return HttpResponse::withBody(std::move(body), "application/json");
}

HttpResponse accountAccepted() {
    return jsonAnswer(R"({"user_info":{"auth":1}})");
}

QByteArray categoriesAnswer(const QList<std::pair<QString, QString>>& idsAndNames) {
    QJsonArray list;
    for (const auto& [id, name] : idsAndNames)
        list.append(QJsonObject{{u"category_id"_s, id}, {u"category_name"_s, name}});
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

QByteArray liveStreamsAnswer(const QList<PanelChannel>& channels) {
    QJsonArray list;
    for (const PanelChannel& channel : channels) {
        QJsonObject object{{u"name"_s, channel.name},
                           {u"stream_type"_s, u"live"_s},
                           {u"stream_id"_s, channel.id},
                           {u"category_id"_s, u"7"_s}};
        // Leaving the member out differs from sending an empty string, so a test can show both
        // kinds of channel.
        if (channel.icon)
            object.insert(u"stream_icon"_s, *channel.icon);
        list.append(object);
    }
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

// Wraps a fixed response in a handler, so servePanel() can call every answer the same way.
PanelAnswer::PanelAnswer(HttpResponse response)
    : answer([response = std::move(response)](const HttpRequest&) { return response; }) {}

void servePanel(TestHttpServer& server, std::map<QString, PanelAnswer> answers,
                const HttpResponse& otherActions, const QByteArray& path) {
    server.route(path, [answers = std::move(answers), otherActions](const HttpRequest& request) {
        // A missing action and an empty one both become the empty name. The table is searched
        // first, so an entry under the empty name replaces the accepted account.
        const QString action = request.queryValue(u"action"_s).value_or(QString());
        const auto known = answers.find(action);
        if (known != answers.end())
            return known->second.answer(request);
        return action.isEmpty() ? accountAccepted() : otherActions;
    });
}

int requestsFor(const TestHttpServer& server, const QString& action) {
    return int(std::count_if(server.requests().begin(), server.requests().end(),
                             [&action](const HttpRequest& request) {
                                 // A request without an action holds std::nullopt, which doesn't
                                 // equal an empty string, so sign-ins aren't counted even when
                                 // `action` is empty.
                                 return request.queryValue(u"action"_s) == action;
                             }));
}

} // namespace kevora::test
