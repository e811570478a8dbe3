#include "core/xtream/xtream_api.h"

#include "core/errors/format_error.h"
#include "core/errors/friendly_error_message.h"
#include "core/errors/transport_error.h"
#include "core/errors/uri_error.h"
#include "core/errors/xtream_exception.h"
#include "core/errors/xtream_fetch_exception.h"
#include "core/net/answer_charset.h"
#include "core/net/http_fetch.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>

using namespace Qt::StringLiterals;

namespace kevora {
namespace {

QString queryComponent(const QString& text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

bool isHexDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

/// Encodes each "%" that does not start an escape. QUrl would otherwise encode every "%" of the
/// address, the escapes of the query included, once it met a single stray one.
QString encodeStrayPercents(const QString& text) {
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool escape =
            i + 2 < text.size() && isHexDigit(text[i + 1]) && isHexDigit(text[i + 2]);
        result += text[i] == u'%' && !escape ? u"%25"_s : QString(text[i]);
    }
    return result;
}

/// QUrl's reason without the address and parts it quotes, which carry the credentials.
std::string uriFault(const QUrl& url) {
    const QString reason = url.errorString();
    const qsizetype quote = reason.indexOf(u"; source was"_s);
    if (quote < 0)
        return "the server address is not a valid URL";
    return reason.left(quote).toStdString();
}

const QString rejectedSignIn = u"Incorrect login details, or your subscription has expired"_s;

/// Whether the decoded sign-in answer accepts the account.
bool acceptsAccount(const QJsonValue& answer) {
    if (!answer.isObject())
        return false;
    const QJsonValue userInfo = answer.toObject().value(u"user_info"_s);
    if (userInfo.isUndefined() || userInfo.isNull())
        return false;
    if (!userInfo.isObject())
        throw FormatError("the sign-in answer's user_info is neither an object nor null");
    const QJsonValue auth = userInfo.toObject().value(u"auth"_s);
    return auth.isDouble() && auth.toDouble() == 1.0;
}

} // namespace

XtreamApi::XtreamApi(XtreamAccount account, std::chrono::milliseconds timeLimit,
                     qsizetype sizeLimit)
    : m_account(std::move(account))
    , m_timeLimit(timeLimit)
    , m_sizeLimit(sizeLimit) {}

QUrl XtreamApi::_uri(const Parameters& parameters) const {
    QString text = encodeStrayPercents(m_account.base()) + u"/player_api.php?username="_s +
                   queryComponent(m_account.username()) + u"&password="_s +
                   queryComponent(m_account.password()) + u'&';
    for (qsizetype i = 0; i < parameters.size(); ++i) {
        if (i > 0)
            text += u'&';
        text += queryComponent(parameters[i].first) + u'=' + queryComponent(parameters[i].second);
    }
    QUrl url(text, QUrl::TolerantMode);
    if (!url.isValid())
        throw UriError(uriFault(url));
    return url;
}

QCoro::Task<HttpAnswer> XtreamApi::_get(QUrl uri,
                                        std::shared_ptr<const AbandonSignal> abandon) const {
    std::shared_ptr<QNetworkAccessManager> manager = network();
    const std::chrono::milliseconds timeLimit = m_timeLimit;
    const qsizetype sizeLimit = m_sizeLimit;
    // Nothing of this object is used past the first suspension: it may be gone by then.
    try {
        co_return co_await fetchComplete(std::move(manager), std::move(uri), timeLimit, sizeLimit,
                                         std::move(abandon));
    } catch (const TransportError& error) {
        throw XtreamFetchException(error.kind(), friendlyErrorMessage(error));
    }
}

QJsonValue XtreamApi::_json(const QString& text) {
    // The document reader takes only an object or an array at the top; inside an array any
    // value may stand, and exactly one element means the text was exactly one value.
    const QByteArray wrapped = '[' + text.toUtf8() + ']';
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(wrapped, &error);
    if (error.error != QJsonParseError::NoError || document.array().size() != 1)
        throw XtreamException(defaultGenericMessage());
    return document.array().first();
}

QCoro::Task<QJsonObject> XtreamApi::authenticate() const {
    const QUrl uri = _uri();
    const HttpAnswer answer = co_await _get(uri);
    if (answer.status != 200)
        throw XtreamException(u"The server responded with an error (code "_s +
                              QString::number(answer.status) + u"). Check the server URL."_s);
    QJsonValue decoded;
    try {
        decoded = _json(decodeAnswerText(answer));
    } catch (const FormatError&) {
        throw XtreamException(rejectedSignIn);
    } catch (const XtreamException&) {
        throw XtreamException(rejectedSignIn);
    }
    if (!acceptsAccount(decoded))
        throw XtreamException(rejectedSignIn);
    co_return decoded.toObject();
}

std::shared_ptr<QNetworkAccessManager> XtreamApi::network() const {
    if (!m_network)
        m_network =
            std::shared_ptr<QNetworkAccessManager>(new QNetworkAccessManager, &releaseNetwork);
    return m_network;
}

} // namespace kevora
