#pragma once

#include "artwork_path.h"
#include "demo_catalogue.h"
#include "demo_options.h"
#include "failing_channels.h"
#include "paced_body_source.h"
#include "player_api_answers.h"
#include "stream_path.h"
#include "support/http/loopback_http_server.h"
#include "test_streams.h"

#include <QByteArray>
#include <QCache>
#include <QHash>
#include <QObject>
#include <memory>

namespace kevora::demo {

/// A sample Xtream Codes panel on 127.0.0.1 for one account: the player API over the demo
/// catalogue, its pictures, and its playback URLs backed by the generated test streams.
class DemoServer : public QObject {
    Q_OBJECT
public:
    explicit DemoServer(DemoOptions options, QObject* parent = nullptr);
    ~DemoServer() override;

    /// Starts listening on 127.0.0.1 and preparing the streams; false when the port cannot be
    /// bound.
    bool start();
    /// "http://127.0.0.1:<port>"
    QString origin() const { return m_http.origin(); }
    /// Whether ffmpeg is making stream files that the cache folder did not hold yet.
    bool makingStreams() const { return m_streams.isMaking(); }

Q_SIGNALS:
    /// The test streams are there: every URL answers.
    void streamsReady();
    /// The test streams could not be made; the catalogue still answers, streams give 503.
    void streamsFailed(const QString& reason);

private:
    test::HttpResponse handle(const test::HttpRequest& request);
    test::HttpResponse playerApi(const test::HttpRequest& request);
    test::HttpResponse artwork(ArtworkRef ref);
    test::HttpResponse stream(const test::HttpRequest& request, const StreamPath& path);
    test::HttpResponse vodFile(const test::HttpRequest& request, const QString& extension);
    test::HttpResponse error(int status, bool fromApi) const;
    /// The answer for a list call, made once per section and category and then kept.
    const QByteArray& cachedList(DemoSection section, const std::optional<QString>& categoryId);
    /// A player API answer as the options shape it: cut short, paced.
    test::HttpResponse apiAnswer(QByteArray body, bool wholeSection) const;
    bool signedIn(const QString& username, const QString& password) const;
    void loadLiveLoop();

    DemoOptions m_options;
    DemoCatalogue m_catalogue;
    test::LoopbackHttpServer m_http;
    TestStreams m_streams;
    std::unique_ptr<PlayerApiAnswers> m_answers;
    QHash<QString, QByteArray> m_lists;
    QCache<QString, QByteArray> m_pictures;
    QByteArray m_liveLoop;
    std::shared_ptr<SendingRate> m_rate;
    FailingChannels m_failingChannels;
    bool m_streamsReady = false;
};

} // namespace kevora::demo
