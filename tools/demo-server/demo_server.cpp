/*
 * Sorts each HTTP request into a player API answer, a drawn picture or a test stream, then applies
 * the delay and connection options to whatever came back. The API answers are built in start(),
 * once the listener is bound, and playback also waits until the live loop has been read into
 * memory. The catalogue is completed in the constructor and only read afterwards, which is what
 * lets a list answer be kept once it has been made. Pictures go into a bounded cache instead and
 * are drawn again after eviction.
 */
#include "demo_server.h"

#include "artwork_painter.h"
#include "support/http/http_file_response.h"
#include "ts_loop_source.h"

#include <QDateTime>
#include <QFile>
#include <cstdio>

using namespace Qt::StringLiterals;
using kevora::test::HttpRequest;
using kevora::test::HttpResponse;

namespace kevora::demo {
namespace {

// Limit of the picture cache in bytes: artwork() passes each picture's encoded size as its cost.
constexpr int pictureCacheBytes = 64 * 1024 * 1024;
constexpr int defaultEpgLimit = 4;
constexpr int maxEpgLimit = 50;

QByteArray htmlPage(int status, const QByteArray& reason) {
    const QByteArray title = QByteArray::number(status) + ' ' + reason;
    return "<html>\r\n<head><title>" + title + "</title></head>\r\n<body>\r\n<center><h1>" + title +
           "</h1></center>\r\n<hr><center>nginx</center>\r\n</body>\r\n</html>\r\n";
}

// Missing and malformed values both give none, so callers cover the two with one value_or(). " 12
// " is read as 12, while "12abc" is refused as a whole.
std::optional<qint64> idParameter(const HttpRequest& request, const QString& name) {
    const std::optional<QString> text = request.queryValue(name);
    if (!text)
        return std::nullopt;
    bool ok = false;
    const qint64 id = text->trimmed().toLongLong(&ok);
    return ok ? std::optional(id) : std::nullopt;
}

// Cuts at the last " (", so "Film (Part 1) (2020)" becomes "Film (Part 1)". A title that starts
// with the bracket is kept whole, because an empty title would make artwork() answer 404.
QString withoutYear(const QString& title) {
    const qsizetype bracket = title.lastIndexOf(u" ("_s);
    return bracket > 0 ? title.left(bracket) : title;
}

} // namespace

// The later initialisers read m_options, not the parameter, which has been moved from by then.
// This relies on m_options being declared before the members built from it.
DemoServer::DemoServer(DemoOptions options, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_catalogue(m_options.items)
    , m_http([this](const HttpRequest& request) { return handle(request); })
    , m_streams(m_options.cacheFolder)
    , m_pictures(pictureCacheBytes) {
    // One bucket for the whole server, so that parallel answers share the line's speed. Without
    // the option the pointer stays null, which apiAnswer() takes as unpaced.
    if (m_options.bytesPerSecond)
        m_rate = std::make_shared<SendingRate>(*m_options.bytesPerSecond);
    // Has to happen before the first list is made, because kept lists would not show channels
    // added later.
    if (m_options.failingChannels)
        m_failingChannels.addTo(m_catalogue);
    // loadLiveLoop() reports an unreadable file itself, so the flag is checked to avoid announcing
    // success after that failure.
    connect(&m_streams, &TestStreams::ready, this, [this] {
        loadLiveLoop();
        if (m_streamsReady)
            Q_EMIT streamsReady();
    });
    connect(&m_streams, &TestStreams::failed, this, &DemoServer::streamsFailed);
}

DemoServer::~DemoServer() = default;

bool DemoServer::start() {
    if (!m_http.listen(m_options.port))
        return false;
    // The origin goes into picture URLs and contains the port, which is known only after listen()
    // when port 0 asked for a free one. playerApi() uses m_answers without checking it.
    m_answers = std::make_unique<PlayerApiAnswers>(m_catalogue, m_http.origin(),
                                                   m_options.emptyObjectsAsArrays, m_options.zone);
    m_streams.prepare();
    return true;
}

void DemoServer::loadLiveLoop() {
    QFile file(m_streams.path(TestStreams::Kind::liveTs));
    if (!file.open(QIODevice::ReadOnly)) {
        Q_EMIT streamsFailed(u"The live stream file cannot be read: "_s + file.errorString());
        return;
    }
    // The loop is held in memory and shared by the live answers. The flag is set after it, so
    // stream() cannot pass its readiness check with no data.
    m_liveLoop = file.readAll();
    m_streamsReady = true;
}

HttpResponse DemoServer::handle(const HttpRequest& request) {
    HttpResponse response;
    if (request.method != "GET")
        response = HttpResponse::withStatus(405);
    else if (request.path == "/player_api.php")
        response = playerApi(request);
    else if (const std::optional<ArtworkRef> ref = parseArtworkPath(request.path)) {
        // A picture's path carries no credentials.
        if (m_options.logPictures)
            std::fprintf(stderr, "picture %s\n", request.path.constData());
        // The log line is written before the lookup, so pictures served from the cache and ids
        // that turn out to be unknown are logged too.
        response = artwork(*ref);
    } else if (const std::optional<StreamPath> path = parseStreamPath(request.path))
        response = stream(request, *path);
    else
        response = error(404, false);
    // Every branch above ends here, so refusals and pictures are delayed and closed in the same
    // way as API answers.
    response.delayBeforeHeaders = m_options.slow;
    response.closeAfterReply = m_options.closeAfterReply;
    return response;
}

bool DemoServer::signedIn(const QString& username, const QString& password) const {
    return username == m_options.username && password == m_options.password;
}

HttpResponse DemoServer::error(int status, bool fromApi) const {
    // The HTML page takes precedence even for API calls, so a failed sign-in then carries no JSON
    // at all.
    if (m_options.htmlErrors) {
        HttpResponse page =
            HttpResponse::withBody(htmlPage(status, test::reasonPhrase(status)), "text/html");
        page.status = status;
        return page;
    }
    HttpResponse response = HttpResponse::withStatus(status);
    // Only the API's refusal has a JSON body; a refused stream gets the bare status.
    if (fromApi && status == 401) {
        response.headers.append(test::HttpHeader("Content-Type", "application/json"));
        response.body = R"({"user_info":{"auth":0}})";
    }
    return response;
}

HttpResponse DemoServer::playerApi(const HttpRequest& request) {
    if (!signedIn(request.queryValue(u"username"_s).value_or(QString()),
                  request.queryValue(u"password"_s).value_or(QString())))
        return error(401, true);
    const QString action = request.queryValue(u"action"_s).value_or(QString());
    // Kept optional because absence has a meaning: no category asks for the whole section, whereas
    // a given one filters it.
    const std::optional<QString> categoryId = request.queryValue(u"category_id"_s);
    // Read once, so that all times within one answer agree.
    const QDateTime now = QDateTime::currentDateTime();
    const bool listAction =
        action == u"get_live_streams" || action == u"get_vod_streams" || action == u"get_series";
    QByteArray body;
    if (action.isEmpty()) {
        body = m_answers->account(m_options.username, m_options.password, m_http.port(), now);
    } else if (action == u"get_live_categories") {
        body = m_answers->categories(DemoSection::live);
    } else if (action == u"get_vod_categories") {
        body = m_answers->categories(DemoSection::movies);
    } else if (action == u"get_series_categories") {
        body = m_answers->categories(DemoSection::series);
    } else if (action == u"get_live_streams") {
        body = cachedList(DemoSection::live, categoryId);
    } else if (action == u"get_vod_streams") {
        body = cachedList(DemoSection::movies, categoryId);
    } else if (action == u"get_series") {
        body = cachedList(DemoSection::series, categoryId);
    } else if (action == u"get_series_info") {
        body = m_answers->seriesInfo(idParameter(request, u"series_id"_s).value_or(0));
    } else if (action == u"get_short_epg") {
        // A missing or malformed limit becomes 4, 0 becomes 1 and 500 becomes 50. Clamping happens
        // in 64 bits, before the conversion to int, so a huge number cannot wrap round.
        const int limit = int(std::clamp<qint64>(
            idParameter(request, u"limit"_s).value_or(defaultEpgLimit), 1, maxEpgLimit));
        body = m_answers->shortEpg(idParameter(request, u"stream_id"_s).value_or(0), limit, now);
    } else {
        // Panels answer calls they do not know with an empty list.
        body = "[]";
    }
    return apiAnswer(std::move(body), listAction && !categoryId);
}

HttpResponse DemoServer::apiAnswer(QByteArray body, bool wholeSection) const {
    // A body no longer than the limit is left whole and keeps its length: a limit of 1000 does
    // nothing to a list of 900 bytes.
    const bool cut =
        wholeSection && m_options.cutSectionsAfter && *m_options.cutSectionsAfter < body.size();
    if (cut)
        body.truncate(qsizetype(*m_options.cutSectionsAfter));
    // A cut answer carries no length: it ends cleanly with the connection, so that only the
    // list itself shows that it is incomplete.
    if (!m_rate) {
        HttpResponse response = HttpResponse::withBody(std::move(body), "application/json");
        response.noContentLength = cut;
        return response;
    }
    HttpResponse response;
    response.headers.append(test::HttpHeader("Content-Type", "application/json"));
    // The closure owns the body and a share of the rate, so both outlive this call. Each source
    // made from it starts at the first byte but draws on the same bucket.
    response.bodySource = [body = std::move(body), rate = m_rate, cut] {
        return std::make_unique<PacedBodySource>(body, rate, !cut);
    };
    return response;
}

// The reference points into m_lists and may dangle after the next insertion, so callers must copy
// the list at once, as playerApi() does.
const QByteArray& DemoServer::cachedList(DemoSection section,
                                         const std::optional<QString>& categoryId) {
    // The section is part of the key so that equal category ids in two sections do not share an
    // entry.
    const QString key =
        QString::number(int(section)) + (categoryId ? u"/category/"_s + *categoryId : u"/all"_s);
    auto found = m_lists.find(key);
    if (found == m_lists.end())
        found = m_lists.insert(key, m_answers->streams(section, categoryId));
    return *found;
}

HttpResponse DemoServer::artwork(ArtworkRef ref) {
    const QString key = artworkPath(ref);
    // The cache keeps ownership of the object, and a later insertion may evict it, so the pointer
    // must not be held beyond this block.
    if (const QByteArray* cached = m_pictures.object(key)) {
        HttpResponse response =
            HttpResponse::withBody(*cached, ArtworkPainter::mediaType(ref.kind));
        response.headers.append(test::HttpHeader("Cache-Control", "max-age=86400"));
        return response;
    }
    QString title;
    QString caption;
    // An id the catalogue does not know leaves the title empty, and that is what leads to the 404
    // below.
    switch (ref.kind) {
    case ArtworkKind::logo:
        if (const DemoItem* item = m_catalogue.find(DemoSection::live, ref.id)) {
            title = item->name;
            caption = u"CH "_s + QString::number(item->number);
        }
        break;
    case ArtworkKind::poster:
        if (const DemoItem* item = m_catalogue.find(DemoSection::movies, ref.id)) {
            // The year moves from the title to the caption: "Film (2020)" in mkv is drawn as
            // "Film" with "2020 · MKV".
            title = withoutYear(item->name);
            caption = QString::number(item->year) + u" · "_s + item->extension.toUpper();
        }
        break;
    case ArtworkKind::cover:
        if (const DemoItem* item = m_catalogue.find(DemoSection::series, ref.id)) {
            title = item->name;
            caption = u"Series · "_s + QString::number(item->year);
        }
        break;
    case ArtworkKind::still:
        if (const std::optional<DemoEpisode> episode = m_catalogue.findEpisode(ref.id)) {
            title = episode->title;
            caption = u'S' + QString::number(episode->season) + u" · E"_s +
                      QString::number(episode->number);
        }
        break;
    }
    if (title.isEmpty())
        return error(404, false);
    auto* picture = new QByteArray(ArtworkPainter::encoded(ref.kind, title, caption, ref.id));
    HttpResponse response = HttpResponse::withBody(*picture, ArtworkPainter::mediaType(ref.kind));
    response.headers.append(test::HttpHeader("Cache-Control", "max-age=86400"));
    // The cache takes ownership and deletes the picture at once if it exceeds the whole limit. The
    // response is therefore built first, and the pointer is not touched after this call.
    m_pictures.insert(key, picture, int(picture->size()));
    return response;
}

HttpResponse DemoServer::stream(const HttpRequest& request, const StreamPath& path) {
    // The order of checks decides the status: wrong credentials give 401 even while the streams
    // are being prepared, and an unknown id gives 503 until they are ready.
    if (!signedIn(path.username, path.password))
        return error(401, false);
    if (!m_streamsReady)
        return error(503, false);
    switch (path.form) {
    case StreamForm::live: {
        // Comes before the extension check, so a failing channel shows its trouble whatever
        // extension was asked for.
        if (const auto trouble = m_failingChannels.trouble(path.id))
            return m_failingChannels.answer(*trouble, m_liveLoop);
        if (!m_catalogue.find(DemoSection::live, path.id) ||
            !(path.extension.isEmpty() || path.extension == u"ts"))
            return error(404, false);
        HttpResponse response;
        response.headers.append(test::HttpHeader("Content-Type", "video/mp2t"));
        response.bodySource = [loop = m_liveLoop] {
            return std::make_unique<TsLoopSource>(loop, TestStreams::liveLoopDuration);
        };
        return response;
    }
    case StreamForm::movie:
        if (!m_catalogue.find(DemoSection::movies, path.id))
            return error(404, false);
        // This one movie has a file of its own, which exists only as mkv; other movies share the
        // files that vodFile() picks.
        if (path.id == m_catalogue.tracksMovieId())
            return path.extension == u"mkv"
                       ? test::fileResponse(request, m_streams.path(TestStreams::Kind::tracksMkv),
                                            "video/x-matroska")
                       : error(404, false);
        return vodFile(request, path.extension);
    case StreamForm::series:
        // In a series URL the id is that of an episode, not of the series.
        if (!m_catalogue.findEpisode(path.id))
            return error(404, false);
        return vodFile(request, path.extension);
    }
    return error(404, false);
}

// The file depends on the extension in the URL alone, not on the one the catalogue lists, so a
// known movie or episode plays as either mp4 or mkv.
HttpResponse DemoServer::vodFile(const HttpRequest& request, const QString& extension) {
    if (extension == u"mp4")
        return test::fileResponse(request, m_streams.path(TestStreams::Kind::mp4), "video/mp4");
    if (extension == u"mkv")
        return test::fileResponse(request, m_streams.path(TestStreams::Kind::mkv),
                                  "video/x-matroska");
    return error(404, false);
}

} // namespace kevora::demo
