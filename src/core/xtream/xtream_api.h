#pragma once

#include "core/async/abandon_signal.h"
#include "core/catalogue/catalogue_values.h"
#include "core/catalogue/stream_items.h"
#include "core/guide/epg_entry.h"
#include "core/net/http_answer.h"
#include "core/xtream/xtream_account.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUrl>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QNetworkAccessManager;

namespace kevora {

/// All items of one section, as getWholeSection gives them.
struct WholeSection {
    StreamList items;
    /// The categories asked for one by one; 0 when the section came as one answer.
    int categories = 0;
    /// Of those, the ones that could not be loaded, retried once; their items are missing.
    int failedCategories = 0;
};

/// How far a section loaded category by category has come: categories done, of all.
using SectionProgress = std::function<void(int done, int total)>;

/// The client of one account's Xtream Codes player API. Cheap to make; keeps nothing between
/// calls. Any number of calls may run at once, and the object may be dropped while they run.
class XtreamApi {
public:
    /// How long a call may wait for the complete answer, counted from the request.
    static constexpr std::chrono::milliseconds defaultTimeLimit{20000};

    /// Query parameters in the order they are sent.
    using Parameters = QList<std::pair<QString, QString>>;

    /// `sizeLimit` is the largest answer body a call takes; a larger one fails the call.
    explicit XtreamApi(XtreamAccount account,
                       std::chrono::milliseconds timeLimit = defaultTimeLimit,
                       qsizetype sizeLimit = maxAnswerBodySize);

    const XtreamAccount& account() const { return m_account; }

    /// The player API address: the credentials first, then the parameters, each value
    /// percent-encoded. Throws UriError when the account's server address does not parse.
    QUrl _uri(const Parameters& parameters = {}) const;

    /// GETs the address and gives the complete answer, whatever its status. Every failure is an
    /// XtreamFetchException: the sentence for the user, and how the exchange ended.
    /// Aborts the exchange when `abandon` fires.
    QCoro::Task<HttpAnswer> _get(QUrl uri, std::shared_ptr<const AbandonSignal> abandon = {}) const;

    /// The JSON value of a text (object, array, string, number, boolean or null). Throws an
    /// XtreamException with the generic sentence when the text is not JSON.
    static QJsonValue _json(const QString& text);

    /// Asks the server whether it accepts the account; gives its answer object when it does.
    /// Throws an XtreamException with the sentence for the user otherwise, and a FormatError for
    /// an answer whose "user_info" is neither an object nor null.
    QCoro::Task<QJsonObject> authenticate() const;

    // The catalogue and the short guide. Lists keep the server's order; answers are decoded off
    // the calling thread. An answer that is not JSON throws an XtreamException, one of the wrong
    // shape or not valid in its character set a FormatError; nothing is given in part.

    QCoro::Task<std::vector<Category>> getLiveCategories() const;
    QCoro::Task<std::vector<Category>> getVodCategories() const;
    QCoro::Task<std::vector<Category>> getSeriesCategories() const;
    /// The channels of a category, or of the whole section when none is given.
    QCoro::Task<StreamList> getLiveStreams(std::optional<QString> categoryId = std::nullopt) const;
    /// The movies of a category, or of the whole section when none is given.
    QCoro::Task<StreamList> getVodStreams(std::optional<QString> categoryId = std::nullopt) const;
    /// The series of a category, or of the whole section when none is given.
    QCoro::Task<StreamList> getSeries(std::optional<QString> categoryId = std::nullopt) const;
    /// Every item of a section, for the screens that show a whole section. Asks for it in one
    /// request; when that answer takes too long, is cut short or is too large, asks for the
    /// section's categories and then for each category's items (at most four requests at a time,
    /// a failing one retried once) and joins them in the categories' order. Items listed in no
    /// category are then missing. `progress` hears about every category done. Other failures of
    /// the single request, and the failure of every category, throw what the single request
    /// threw. When `abandon` fires, every request still running is aborted.
    QCoro::Task<WholeSection>
    getWholeSection(SectionKind section, SectionProgress progress = {},
                    std::shared_ptr<const AbandonSignal> abandon = {}) const;
    /// A series' details, its episodes sorted by season, then number.
    QCoro::Task<SeriesInfo> getSeriesInfo(std::int64_t seriesId) const;
    /// The next programmes of a live channel.
    QCoro::Task<std::vector<EpgEntry>> getShortEpg(std::int64_t streamId) const;

    /// The address the player opens for a channel, a movie or a series item. The credentials and
    /// the extension are percent-encoded, so that no character of theirs changes the address.
    QString streamUrl(const StreamItem& item) const;
    /// The address the player opens for an episode, encoded as streamUrl's.
    QString episodeUrl(const Episode& episode) const;

private:
    struct SectionByCategory;

    QCoro::Task<std::vector<Category>>
    _categories(QString action, std::shared_ptr<const AbandonSignal> abandon = {}) const;
    /// Throws CutAnswerError for a list that stops before its end.
    QCoro::Task<StreamList> _streams(QString action, std::string type,
                                     std::optional<QString> categoryId,
                                     std::shared_ptr<const AbandonSignal> abandon = {}) const;
    /// Loads categories of `load` one after another until none is left.
    static QCoro::Task<> loadCategories(std::shared_ptr<SectionByCategory> load);
    /// base/[kind/]user/password/, each credential encoded as a path segment.
    QString playbackPrefix(const QString& kind) const;

    std::shared_ptr<QNetworkAccessManager> network() const;

    XtreamAccount m_account;
    std::chrono::milliseconds m_timeLimit;
    qsizetype m_sizeLimit;
    // Made on the first call, in the thread of that call; shared with the calls in flight.
    mutable std::shared_ptr<QNetworkAccessManager> m_network;
};

} // namespace kevora
