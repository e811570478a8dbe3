#pragma once

// Pixels in tests: whether a colour shows inside an item's box in a picture of its window, and
// pictures encoded as a server sends them.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QSize>

namespace kevora::test {

/// Whether each channel of `actual` lies within `tolerance` of `expected`'s.
inline bool nearColour(QColor actual, QColor expected, int tolerance) {
    return qAbs(actual.red() - expected.red()) <= tolerance &&
           qAbs(actual.green() - expected.green()) <= tolerance &&
           qAbs(actual.blue() - expected.blue()) <= tolerance;
}

/// Whether some pixel inside the item's box has that colour, give or take `tolerance` per channel;
/// `image` is a picture of the item's window taken at `dpr` device pixels per item pixel.
inline bool showsColour(const QImage& image, const QQuickItem* item, QColor colour, qreal dpr = 1.0,
                        int tolerance = 12) {
    const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    const int top = qMax(0, qRound(box.top() * dpr));
    const int bottom = qMin(image.height(), qRound(box.bottom() * dpr));
    const int left = qMax(0, qRound(box.left() * dpr));
    const int right = qMin(image.width(), qRound(box.right() * dpr));
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (nearColour(image.pixelColor(x, y), colour, tolerance))
                return true;
    return false;
}

/// The picture as a file of that format holds it.
inline QByteArray encodedImage(const QImage& image, const char* format = "PNG") {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

/// A PNG of one colour.
inline QByteArray plainPng(QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return encodedImage(image);
}

} // namespace kevora::test
