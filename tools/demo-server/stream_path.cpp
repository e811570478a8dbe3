/*
 * Takes a playback URL's path apart into form, user name, password, id and extension, giving up
 * with nullopt at the first part that does not fit.
 */
#include "stream_path.h"

#include <QByteArray>
#include <QList>

namespace kevora::demo {
namespace {

QString decoded(const QByteArray& segment) {
    return QString::fromUtf8(QByteArray::fromPercentEncoding(segment));
}

} // namespace

std::optional<StreamPath> parseStreamPath(QByteArrayView path) {
    if (!path.startsWith('/'))
        return std::nullopt;
    // Splitting comes before percent-decoding, so an encoded slash (%2F) in a user name or
    // password does not start a new segment.
    QList<QByteArray> segments = path.sliced(1).toByteArray().split('/');
    StreamPath stream;
    if (segments.size() == 4) {
        const QByteArray form = segments.takeFirst();
        if (form == "live")
            stream.form = StreamForm::live;
        else if (form == "movie")
            stream.form = StreamForm::movie;
        else if (form == "series")
            stream.form = StreamForm::series;
        else
            return std::nullopt;
    } else if (segments.size() != 3) {
        return std::nullopt;
    }
    if (segments[0].isEmpty() || segments[1].isEmpty())
        return std::nullopt;
    stream.username = decoded(segments[0]);
    stream.password = decoded(segments[1]);
    QByteArray name = segments[2];
    const qsizetype dot = name.indexOf('.');
    if (dot >= 0) {
        stream.extension = QString::fromLatin1(name.mid(dot + 1));
        name.truncate(dot);
    }
    // Fifteen digits at most keep the number well inside qint64, so toLongLong cannot overflow.
    // For "7.ts" the name left here is "7".
    if (name.isEmpty() || name.size() > 15)
        return std::nullopt;
    for (const char c : name)
        if (c < '0' || c > '9')
            return std::nullopt;
    stream.id = name.toLongLong();
    return stream;
}

} // namespace kevora::demo
