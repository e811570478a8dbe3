#include "app/controls/rounded_image.h"

#include "app/images/picture_decode_ahead.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QQuickWindow>
#include <cmath>

using namespace Qt::StringLiterals;

namespace kevora {

namespace {

/// Local files and the app's resources only: this item never reads the network.
QString localPath(const QUrl& source) {
    if (source.isLocalFile())
        return source.toLocalFile();
    if (source.scheme() == u"qrc"_s)
        return u":"_s + source.path();
    return {};
}

/// The largest part of a picture of size `full` with the proportions of `shown`, centred.
QRect centredCrop(const QSize& full, const QSize& shown) {
    const QSize cropped = shown.scaled(full, Qt::KeepAspectRatio);
    return {QPoint((full.width() - cropped.width()) / 2, (full.height() - cropped.height()) / 2),
            cropped};
}

} // namespace

RoundedImage::RoundedImage(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void RoundedImage::setSource(const QUrl& source) {
    if (m_source == source)
        return;
    m_source = source;
    Q_EMIT sourceChanged();
    scheduleDecode();
}

void RoundedImage::setRadius(qreal radius) {
    if (qFuzzyCompare(m_radius, radius))
        return;
    m_radius = radius;
    Q_EMIT radiusChanged();
    update();
}

void RoundedImage::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        scheduleDecode();
}

void RoundedImage::itemChange(ItemChange change, const ItemChangeData& data) {
    QQuickPaintedItem::itemChange(change, data);
    if (change == ItemDevicePixelRatioHasChanged || change == ItemSceneChange)
        scheduleDecode();
}

void RoundedImage::scheduleDecode() {
    // An item outside a window is polished once it is put into one.
    polish();
}

void RoundedImage::updatePolish() {
    QQuickPaintedItem::updatePolish();
    decode();
}

void RoundedImage::decode() {
    const bool wasReady = ready();
    const QSize decodedBefore = decodedSize();
    m_picture = QImage();
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize shown(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio)));
    const QString path = localPath(m_source);
    if (!shown.isEmpty() && !path.isEmpty()) {
        const QImage whole = PictureDecodeAhead::take(path);
        if (!whole.isNull()) {
            // As the reader below crops and scales a format that cannot do so while decoding.
            m_picture = whole.copy(centredCrop(whole.size(), shown))
                            .scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        } else {
            // The format named by the file's suffix picks Qt's own reader at once, before it
            // would load every image format plugin to ask each whether it reads this file.
            QImageReader reader(path, QFileInfo(path).suffix().toLower().toLatin1());
            const QSize full = reader.size();
            if (full.isValid() && !full.isEmpty()) {
                // Cropped to the item's proportions, then scaled down while decoding.
                reader.setClipRect(centredCrop(full, shown));
                reader.setScaledSize(shown);
            }
            m_picture = reader.read();
        }
    }
    if (wasReady != ready())
        Q_EMIT readyChanged();
    if (decodedBefore != decodedSize())
        Q_EMIT decodedSizeChanged();
    update();
}

void RoundedImage::paint(QPainter* painter) {
    if (m_picture.isNull())
        return;
    const QRectF box = boundingRect();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // The picture as the brush of a rounded rectangle: smooth corners without a clip.
    QBrush picture(m_picture);
    picture.setTransform(
        QTransform::fromScale(box.width() / m_picture.width(), box.height() / m_picture.height()));
    painter->setPen(Qt::NoPen);
    painter->setBrush(picture);
    painter->drawRoundedRect(box, m_radius, m_radius);
}

} // namespace kevora
