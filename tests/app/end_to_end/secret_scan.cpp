/*
 * Turns each secret into the byte sequences it can take when written down, then looks for those
 * bytes in arrays and in whole folder trees. Registration fills one list of labelled forms that
 * both searches only read, so secrets must be added before a scan. The folder search hands each
 * file's content to the byte search, with the path as the place.
 */
#include "secret_scan.h"

#include <QDirIterator>
#include <QFile>
#include <QStringEncoder>
#include <QUrl>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace kevora::test {

void SecretScan::addSecret(const QString& label, const QString& secret) {
    const QByteArray utf8 = secret.toUtf8();
    QStringEncoder utf16le(QStringEncoder::Utf16LE);
    QStringEncoder utf16be(QStringEncoder::Utf16BE);
    const QList<std::pair<QString, QByteArray>> forms = {
        {u"as UTF-8"_s, utf8},
        {u"as UTF-16LE"_s, utf16le.encode(secret)},
        {u"as UTF-16BE"_s, utf16be.encode(secret)},
        // As a query component and as a path segment of an address, and with lower-case escapes.
        {u"percent-encoded"_s, QUrl::toPercentEncoding(secret)},
        {u"percent-encoded for a path"_s, QUrl::toPercentEncoding(secret, "!$&'()*+,;=:@")},
        {u"percent-encoded in lower case"_s, QUrl::toPercentEncoding(secret).toLower()},
        {u"form-encoded"_s, QUrl::toPercentEncoding(secret, " ").replace(' ', '+')},
    };
    for (const auto& [form, bytes] : forms) {
        // Forms that come out as the same bytes are kept once, under the first label. "Kx9Qz3Ty8"
        // keeps four of its seven: UTF-8, both UTF-16 orders and the lower-case one.
        const bool known = std::any_of(m_forms.begin(), m_forms.end(),
                                       [&](const auto& kept) { return kept.second == bytes; });
        // An empty form would be found in any content.
        if (!known && !bytes.isEmpty())
            m_forms.append({label + u' ' + form, bytes});
    }
}

QStringList SecretScan::findIn(const QByteArray& bytes, const QString& where) const {
    QStringList findings;
    for (const auto& [form, secret] : m_forms) {
        if (bytes.contains(secret))
            findings << where + u": "_s + form;
    }
    return findings;
}

QStringList SecretScan::findInFolder(const QString& folder) const {
    QStringList findings;
    QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            // An unread file counts as a finding, so an empty result also means that every file
            // met could be opened.
            findings << path + u": cannot be read"_s;
            continue;
        }
        findings << findIn(file.readAll(), path);
    }
    return findings;
}

} // namespace kevora::test
