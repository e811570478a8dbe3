#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace kevora {

/// A picture from a local file or the app's resources with its corners rounded, filling the item
/// and cropped to keep its proportions. It is decoded at the size it is shown (in device pixels)
/// and drawn with its rounded corners into one small texture of its own: no offscreen layer, no
/// mask and no shared texture atlas, each of which would cost memory for as long as it is shown.
class RoundedImage : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    /// Whether the picture could be read; a missing or broken file leaves the item empty.
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)
    /// The size the picture was decoded at, in device pixels: the size it is shown at.
    Q_PROPERTY(QSize decodedSize READ decodedSize NOTIFY decodedSizeChanged)

public:
    explicit RoundedImage(QQuickItem* parent = nullptr);

    QUrl source() const { return m_source; }
    void setSource(const QUrl& source);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    bool ready() const { return !m_picture.isNull(); }
    QSize decodedSize() const { return m_picture.size(); }

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void sourceChanged();
    void radiusChanged();
    void readyChanged();
    void decodedSizeChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    void updatePolish() override;

private:
    /// Decodes once before the next frame, however many of source, size, window and pixel ratio
    /// change until then: while a screen is built, each of them does.
    void scheduleDecode();
    void decode();

    QUrl m_source;
    qreal m_radius = 0;
    QImage m_picture;
};

} // namespace kevora
