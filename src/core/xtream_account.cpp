/*
 * Keeps an account's address and credentials as they were given; base() works out the normalised
 * address anew on each call and leaves the stored text alone.
 */
#include "xtream_account.h"

namespace kevora {

XtreamAccount::XtreamAccount(QString serverUrl, QString username, QString password)
    : m_serverUrl(std::move(serverUrl))
    , m_username(std::move(username))
    , m_password(std::move(password)) {}

QString XtreamAccount::base() const {
    QString text = m_serverUrl.trimmed();
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == u'/')
        --end;
    text.truncate(end);
    if (text.startsWith(u"https://", Qt::CaseInsensitive) ||
        text.startsWith(u"http://", Qt::CaseInsensitive))
        return text;
    return u"http://" + text;
}

} // namespace kevora
