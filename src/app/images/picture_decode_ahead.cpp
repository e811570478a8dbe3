/*
 * Keeps running and finished decodes in a process-wide map from path to future. One mutex guards
 * it for begin(), which adds an entry, and take(), which removes it.
 */
#include "app/images/picture_decode_ahead.h"

#include <QFileInfo>
#include <QFuture>
#include <QHash>
#include <QImageReader>
#include <QMutex>
#include <QtConcurrent/QtConcurrentRun>

namespace kevora {
namespace {

struct Pending {
    QMutex mutex;
    QHash<QString, QFuture<QImage>> decodes;
};

Pending& pending() {
    static Pending all;
    return all;
}

QImage decodeWhole(const QString& path) {
    // The format named by the file's suffix picks Qt's own reader at once.
    QImageReader reader(path, QFileInfo(path).suffix().toLower().toLatin1());
    return reader.read();
}

} // namespace

void PictureDecodeAhead::begin(const QString& path) {
    Pending& all = pending();
    const QMutexLocker lock(&all.mutex);
    // A path still in the map is not decoded twice; after take() it can be begun anew.
    if (!all.decodes.contains(path))
        all.decodes.insert(path, QtConcurrent::run(decodeWhole, path));
}

QImage PictureDecodeAhead::take(const QString& path) {
    QFuture<QImage> decode;
    {
        // The lock ends with this block: waiting for the result under it would hold up begin() for
        // other pictures.
        Pending& all = pending();
        const QMutexLocker lock(&all.mutex);
        decode = all.decodes.take(path);
    }
    return decode.isValid() ? decode.result() : QImage();
}

} // namespace kevora
