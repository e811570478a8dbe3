#pragma once

#include <QColor>
#include <QList>
#include <QQuickItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace kevora {

/// A panel with rounded corners filled with evenly spaced colours, running from its top-left
/// corner to its bottom-right corner. Drawn as one mesh of coloured vertices, with an edge that
/// fades out over one device pixel for smooth corners: no texture, no offscreen layer and no
/// shader of its own, which on a software OpenGL renderer each cost memory for as long as the
/// panel is shown.
class DiagonalGradientPanel : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    /// The colours, first to last, as colour values or names.
    Q_PROPERTY(QVariantList colors READ colors WRITE setColors NOTIFY colorsChanged)

public:
    explicit DiagonalGradientPanel(QQuickItem* parent = nullptr);

    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    QVariantList colors() const { return m_colorValues; }
    void setColors(const QVariantList& colors);

Q_SIGNALS:
    void radiusChanged();
    void colorsChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    qreal m_radius = 0;
    QVariantList m_colorValues;
    QList<QColor> m_colors;
};

} // namespace kevora
