/*
 * Turns a kind, two texts and a seed into the bytes of a PNG or JPEG. encoded() picks one of three
 * layouts; each starts a fresh image, lets fillBackground() paint the seed's colour over it and
 * then writes its texts on top. Nothing is kept between calls, so a picture depends on the
 * arguments and the installed fonts alone.
 */
#include "artwork_painter.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace kevora::demo {
namespace {

QColor baseColour(qint64 seed) {
    // Golden-angle steps spread neighbouring ids around the colour wheel.
    const int hue = int((seed * 137) % 360);
    // Seeds 1, 2 and 3 give hues 137, 274 and 51 (411 less a full turn). Saturation and value are
    // fixed, so two backgrounds differ in hue alone.
    return QColor::fromHsv(hue, 170, 200);
}

QFont font(int pixelSize, bool bold) {
    QFont f(u"DejaVu Sans"_s);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

// The circles are placed from the area's width and height alone, so the area has to start at (0,
// 0), as image.rect() does.
void fillBackground(QPainter& painter, const QRectF& area, qint64 seed, qreal radius) {
    const QColor colour = baseColour(seed);
    QLinearGradient gradient(area.topLeft(), area.bottomRight());
    gradient.setColorAt(0, colour.lighter(115));
    gradient.setColorAt(1, colour.darker(260));
    QPainterPath shape;
    shape.addRoundedRect(area, radius, radius);
    painter.fillPath(shape, gradient);
    // Clipping has to come before the circles, which reach past the edges: without it they would
    // paint into the transparent corners of a logo.
    painter.setClipPath(shape);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 28));
    painter.drawEllipse(QPointF(area.width() * 0.8, area.height() * 0.2), area.width() * 0.55,
                        area.width() * 0.55);
    painter.setBrush(QColor(0, 0, 0, 40));
    painter.drawEllipse(QPointF(area.width() * 0.1, area.height() * 0.95), area.width() * 0.45,
                        area.width() * 0.45);
    // Lifts the clip so that it has no effect on the texts the callers draw next.
    painter.setClipping(false);
}

// "La Nuit étoilée" gives LN and "Lumière 24" gives L2, since digits count too. Words that start
// with a sign such as · or & are passed over; a name with no usable word falls back to TV.
QString initials(const QString& name) {
    QString letters;
    for (const QString& word : name.split(u' ', Qt::SkipEmptyParts)) {
        if (!word.front().isLetterOrNumber())
            continue;
        letters += word.front().toUpper();
        if (letters.size() == 2)
            break;
    }
    return letters.isEmpty() ? u"TV"_s : letters;
}

void drawText(QPainter& painter, const QRectF& box, const QString& text, const QFont& f, int flags,
              const QColor& colour = Qt::white) {
    painter.setFont(f);
    painter.setPen(colour);
    painter.drawText(box, flags | Qt::TextWordWrap, text);
}

QImage logo(const QString& title, const QString& caption, qint64 seed) {
    QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels and the rounded background leaves the corners unpainted,
    // so they must be cleared first.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    fillBackground(painter, image.rect(), seed, 36);
    drawText(painter, QRectF(0, 30, 256, 130), initials(title), font(96, true), Qt::AlignCenter);
    drawText(painter, QRectF(16, 160, 224, 56), title, font(24, true), Qt::AlignCenter);
    drawText(painter, QRectF(16, 214, 224, 30), caption, font(16, false), Qt::AlignCenter,
             QColor(255, 255, 255, 190));
    return image;
}

QImage poster(const QString& title, const QString& caption, qint64 seed) {
    QImage image(300, 450, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Radius 0 covers the whole image, so it needs no fill() beforehand and no alpha channel.
    fillBackground(painter, image.rect(), seed, 0);
    drawText(painter, QRectF(20, 20, 260, 24), u"KEVORA DEMO"_s, font(14, true),
             Qt::AlignLeft | Qt::AlignTop, QColor(255, 255, 255, 170));
    drawText(painter, QRectF(20, 150, 260, 220), title, font(38, true), Qt::AlignCenter);
    drawText(painter, QRectF(20, 390, 260, 40), caption, font(18, false), Qt::AlignCenter,
             QColor(255, 255, 255, 200));
    return image;
}

QImage still(const QString& title, const QString& caption, qint64 seed) {
    QImage image(480, 270, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    fillBackground(painter, image.rect(), seed, 0);
    drawText(painter, QRectF(24, 40, 432, 110), caption, font(64, true), Qt::AlignCenter);
    drawText(painter, QRectF(24, 160, 432, 80), title, font(28, false), Qt::AlignCenter);
    return image;
}

} // namespace

// Has to make the same split as encoded() below and suffixOf() in artwork_path.cpp, or media type,
// bytes and path suffix would disagree.
QByteArray ArtworkPainter::mediaType(ArtworkKind kind) {
    return kind == ArtworkKind::logo ? "image/png" : "image/jpeg";
}

QByteArray ArtworkPainter::encoded(ArtworkKind kind, const QString& title, const QString& caption,
                                   qint64 seed) {
    QImage image;
    switch (kind) {
    case ArtworkKind::logo:
        image = logo(title, caption, seed);
        break;
    case ArtworkKind::poster:
    case ArtworkKind::cover:
        image = poster(title, caption, seed);
        break;
    case ArtworkKind::still:
        image = still(title, caption, seed);
        break;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A JPEG takes about 2 ms to make here, a PNG of the same picture about 12.
    if (kind == ArtworkKind::logo)
        image.save(&buffer, "PNG");
    else
        image.save(&buffer, "JPEG", 85);
    return bytes;
}

} // namespace kevora::demo
