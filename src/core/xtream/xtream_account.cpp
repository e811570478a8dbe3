/*
 * Keeps an account's address and credentials as they were given, derives the request address from
 * them on demand, and converts the account to and from JSON. Reading text first checks that it
 * holds an object, then hands over to the object reader, which checks the members.
 */
#include "core/xtream/xtream_account.h"

#include "core/errors/format_error.h"
#include "core/json/json_writer.h"

#include <QJsonDocument>

using namespace Qt::StringLiterals;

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

// Writes the address as given, not base(), so that fromJson gives back an equal account.
QByteArray XtreamAccount::toJson() const {
    JsonWriter writer;
    writer.beginObject()
        .key(u"serverUrl")
        .string(m_serverUrl)
        .key(u"username")
        .string(m_username)
        .key(u"password")
        .string(m_password)
        .endObject();
    return writer.text();
}

XtreamAccount XtreamAccount::fromJson(const QJsonObject& object) {
    const auto text = [&object](const QString& name) {
        const QJsonValue value = object.value(name);
        // A missing member reads as undefined, so this one test catches both absence and a wrong
        // type; an empty string passes.
        if (!value.isString())
            throw FormatError("the stored account lacks a text member");
        return value.toString();
    };
    return XtreamAccount(text(u"serverUrl"_s), text(u"username"_s), text(u"password"_s));
}

XtreamAccount XtreamAccount::fromJson(QByteArrayView text) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toByteArray(), &error);
    // An array parses without error too, hence the second test.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw FormatError("the stored account is not a JSON object");
    return fromJson(document.object());
}

} // namespace kevora
