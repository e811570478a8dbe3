#pragma once

#include <QColor>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace kevora {

/// The soft glow of a rounded rectangle the size of this item, spreading `glowRadius` beyond it,
/// as a shadow under a panel. It fades as RectangularGlow of Qt's graphical effects does (spread
/// 0), but is drawn as one mesh of coloured vertices: no shader of its own, which on a software
/// OpenGL renderer costs memory for as long as it is shown, and no effects module to load.
class SoftShadow : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal glowRadius READ glowRadius WRITE setGlowRadius NOTIFY glowRadiusChanged)
    Q_PROPERTY(
        qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)

public:
    explicit SoftShadow(QQuickItem* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    qreal glowRadius() const { return m_glowRadius; }
    void setGlowRadius(qreal radius);
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);

Q_SIGNALS:
    void colorChanged();
    void glowRadiusChanged();
    void cornerRadiusChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    QColor m_color = Qt::black;
    qreal m_glowRadius = 0;
    qreal m_cornerRadius = 0;
};

} // namespace kevora
