// The catalogue, short guide and playback address members of XtreamApi.

#include "core/async/background_task.h"
#include "core/catalogue/catalogue_decoder.h"
#include "core/errors/format_error.h"
#include "core/guide/short_epg_decoder.h"
#include "core/json/json_body.h"
#include "core/net/cut_answer.h"
#include "core/xtream/xtream_api.h"

using namespace Qt::StringLiterals;

namespace kevora {
namespace {

// RFC 3986 lets these stand in a path segment as they are; everything else is percent-encoded,
// so a "/", "?", "#", "%" or blank in a credential cannot change the address.
QString pathSegment(const QString& text) {
    // Letters, digits and "-._~" stay as they are without being listed. The list leaves out "/"
    // and "%", so "a/b%" becomes "a%2Fb%25".
    return QString::fromLatin1(QUrl::toPercentEncoding(text, "!$&'()*+,;=:@"));
}

// Reads the bytes as UTF-8, so characters outside ASCII are escaped by their UTF-8 bytes.
QString pathSegment(const std::string& text) {
    return pathSegment(QString::fromStdString(text));
}

} // namespace

QCoro::Task<std::vector<Category>> XtreamApi::getLiveCategories() const {
    return _categories(u"get_live_categories"_s);
}

QCoro::Task<std::vector<Category>> XtreamApi::getVodCategories() const {
    return _categories(u"get_vod_categories"_s);
}

QCoro::Task<std::vector<Category>> XtreamApi::getSeriesCategories() const {
    return _categories(u"get_series_categories"_s);
}

QCoro::Task<StreamList> XtreamApi::getLiveStreams(std::optional<QString> categoryId) const {
    // callsOf, which getWholeSection uses, pairs the same action and type for each section; a
    // change to either here or in the two calls below belongs there as well.
    return _streams(u"get_live_streams"_s, "live", std::move(categoryId));
}

QCoro::Task<StreamList> XtreamApi::getVodStreams(std::optional<QString> categoryId) const {
    return _streams(u"get_vod_streams"_s, "movie", std::move(categoryId));
}

QCoro::Task<StreamList> XtreamApi::getSeries(std::optional<QString> categoryId) const {
    return _streams(u"get_series"_s, "series", std::move(categoryId));
}

// Nothing of this object is used past the first suspension of these calls: it may be gone by
// then. The answer moves into the decoding task, so that a large body is also freed off the
// calling thread.

QCoro::Task<std::vector<Category>>
XtreamApi::_categories(QString action, std::shared_ptr<const AbandonSignal> abandon) const {
    // The address is built before the first co_await because _uri reads m_account. A UriError
    // therefore comes before any request is sent.
    const QUrl uri = _uri({{u"action"_s, action}});
    HttpAnswer answer = co_await _get(uri, std::move(abandon));
    auto decode = [answer = std::move(answer)] {
        return decodeCategories(JsonBody::fromAnswer(answer));
    };
    co_return co_await runInBackground(std::move(decode));
}

// Fetches one list and decodes it in the background. A list that fails to decode is examined for a
// cut end, because getWholeSection answers a CutAnswerError by asking category by category, but
// passes other decoding failures on.
QCoro::Task<StreamList> XtreamApi::_streams(QString action, std::string type,
                                            std::optional<QString> categoryId,
                                            std::shared_ptr<const AbandonSignal> abandon) const {
    Parameters parameters{{u"action"_s, action}};
    // Without a category the parameter is left out entirely, which asks for the whole section. An
    // empty id still counts as given and is sent as "category_id=".
    if (categoryId)
        parameters.append({u"category_id"_s, *categoryId});
    const QUrl uri = _uri(parameters);
    HttpAnswer answer = co_await _get(uri, std::move(abandon));
    auto decode = [answer = std::move(answer), type] {
        try {
            return StreamList(std::make_shared<const StreamItems>(
                decodeStreamItems(JsonBody::fromAnswer(answer), type)));
        } catch (const XtreamException&) {
            // The body is examined only after decoding has failed, so a list that decodes is never
            // taken for a cut one. The check stands in both handlers because a broken body may
            // surface as either exception; otherwise the original exception goes on unchanged.
            if (looksCutShort(answer.body))
                throw CutAnswerError();
            throw;
        } catch (const FormatError&) {
            if (looksCutShort(answer.body))
                throw CutAnswerError();
            throw;
        }
    };
    co_return co_await runInBackground(std::move(decode));
}

QCoro::Task<SeriesInfo> XtreamApi::getSeriesInfo(std::int64_t seriesId) const {
    const QUrl uri =
        _uri({{u"action"_s, u"get_series_info"_s}, {u"series_id"_s, QString::number(seriesId)}});
    HttpAnswer answer = co_await _get(uri);
    auto decode = [answer = std::move(answer)] {
        return decodeSeriesInfo(JsonBody::fromAnswer(answer));
    };
    co_return co_await runInBackground(std::move(decode));
}

QCoro::Task<std::vector<EpgEntry>> XtreamApi::getShortEpg(std::int64_t streamId) const {
    // The parameters keep this order after the credentials: for stream 7 the query ends in
    // "action=get_short_epg&stream_id=7&limit=10".
    const QUrl uri = _uri({{u"action"_s, u"get_short_epg"_s},
                           {u"stream_id"_s, QString::number(streamId)},
                           {u"limit"_s, u"10"_s}});
    HttpAnswer answer = co_await _get(uri);
    auto decode = [answer = std::move(answer)] {
        return decodeShortEpg(JsonBody::fromAnswer(answer));
    };
    co_return co_await runInBackground(std::move(decode));
}

// `kind` brings its own trailing slash or is empty, so that leaving it out does not produce a
// double slash. base() ends without one, hence the slash added after it.
QString XtreamApi::playbackPrefix(const QString& kind) const {
    return m_account.base() + u'/' + kind + pathSegment(m_account.username()) + u'/' +
           pathSegment(m_account.password()) + u'/';
}

QString XtreamApi::streamUrl(const StreamItem& item) const {
    // The fallback differs from the one in episodeUrl: a movie with id 7 and no extension ends in
    // "movie/user/password/7.m3u8", an episode with id 7 in "series/user/password/7.mp4".
    const QString extension =
        item.containerExtension ? pathSegment(*item.containerExtension) : u"m3u8"_s;
    const QString id = QString::number(item.id);
    // Any type other than "movie" and "series" falls through to the live form, which has neither a
    // kind nor an extension.
    if (item.type == "movie")
        return playbackPrefix(u"movie/"_s) + id + u'.' + extension;
    if (item.type == "series")
        return playbackPrefix(u"series/"_s) + id + u'.' + extension;
    // Live channels play from the bare id; the server picks the format.
    return playbackPrefix(QString()) + id;
}

QString XtreamApi::episodeUrl(const Episode& episode) const {
    const QString extension =
        episode.containerExtension ? pathSegment(*episode.containerExtension) : u"mp4"_s;
    // An episode's id is text rather than a number, so it is encoded like the credentials.
    return playbackPrefix(u"series/"_s) + pathSegment(episode.id) + u'.' + extension;
}

} // namespace kevora
