#include "app/controls/soft_shadow.h"

#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QSGVertexColorMaterial>
#include <algorithm>
#include <vector>

namespace kevora {

namespace {

/// Steps across each fading edge: the fade is smooth, so straight lines between this many
/// samples match it to well under one level of colour.
constexpr int fadeSteps = 16;

double smoothstep(double edge0, double edge1, double x) {
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

/// Where the samples lie along one side of the glow, from `start` to `end`: across the fade at
/// either end, and nowhere in between, where the glow is even.
std::vector<double> samples(double start, double end, double fade) {
    std::vector<double> at;
    const double reach = std::min(fade, (end - start) / 2);
    for (int i = 0; i <= fadeSteps; ++i)
        at.push_back(start + reach * i / fadeSteps);
    for (int i = fadeSteps; i >= 0; --i)
        at.push_back(end - reach * i / fadeSteps);
    at.erase(std::unique(at.begin(), at.end()), at.end());
    return at;
}

} // namespace

SoftShadow::SoftShadow(QQuickItem* parent)
    : QQuickItem(parent) {
    setFlag(ItemHasContents);
}

void SoftShadow::setColor(const QColor& color) {
    if (m_color == color)
        return;
    m_color = color;
    Q_EMIT colorChanged();
    update();
}

void SoftShadow::setGlowRadius(qreal radius) {
    if (qFuzzyCompare(m_glowRadius, radius))
        return;
    m_glowRadius = radius;
    Q_EMIT glowRadiusChanged();
    update();
}

void SoftShadow::setCornerRadius(qreal radius) {
    if (qFuzzyCompare(m_cornerRadius, radius))
        return;
    m_cornerRadius = radius;
    Q_EMIT cornerRadiusChanged();
    update();
}

void SoftShadow::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

QSGNode* SoftShadow::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    if (width() <= 0 || height() <= 0 || m_color.alpha() == 0 ||
        window()->rendererInterface()->graphicsApi() == QSGRendererInterface::Software) {
        delete old;
        return nullptr;
    }
    auto* node = static_cast<QSGGeometryNode*>(old);
    if (node == nullptr) {
        node = new QSGGeometryNode;
        auto* geometry = new QSGGeometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), 0, 0,
                                         QSGGeometry::UnsignedIntType);
        geometry->setDrawingMode(QSGGeometry::DrawTriangles);
        node->setGeometry(geometry);
        node->setFlag(QSGNode::OwnsGeometry);
        node->setMaterial(new QSGVertexColorMaterial);
        node->setFlag(QSGNode::OwnsMaterial);
    }
    // The glow's area reaches glowRadius + cornerRadius beyond the item on every side; across it,
    // each axis fades in over glowRadius + 2 * cornerRadius, and the two fades multiply.
    const double glow = std::max<double>(0, m_glowRadius);
    const double corner =
        std::clamp<double>(m_cornerRadius, 0, std::min(width(), height()) / 2 + glow);
    const double margin = glow + corner;
    const double fade = glow + 2 * corner;
    const std::vector<double> xs = samples(-margin, width() + margin, fade);
    const std::vector<double> ys = samples(-margin, height() + margin, fade);
    auto strength = [&](double at, double start, double end) {
        return fade > 0 ? smoothstep(0, fade, std::min(at - start, end - at)) : 1.0;
    };

    QSGGeometry* geometry = node->geometry();
    geometry->allocate(int(xs.size() * ys.size()), int((xs.size() - 1) * (ys.size() - 1) * 6));
    QSGGeometry::ColoredPoint2D* vertex = geometry->vertexDataAsColoredPoint2D();
    for (double y : ys) {
        const double sy = strength(y, -margin, height() + margin);
        for (double x : xs) {
            const double sx = strength(x, -margin, width() + margin);
            const double alpha = m_color.alphaF() * (sx * sy) * (sx * sy);
            // Premultiplied, as the vertex colour material blends.
            vertex++->set(float(x), float(y), uchar(qRound(m_color.redF() * alpha * 255)),
                          uchar(qRound(m_color.greenF() * alpha * 255)),
                          uchar(qRound(m_color.blueF() * alpha * 255)), uchar(qRound(alpha * 255)));
        }
    }
    quint32* index = geometry->indexDataAsUInt();
    const auto columns = quint32(xs.size());
    for (quint32 row = 0; row + 1 < ys.size(); ++row)
        for (quint32 column = 0; column + 1 < columns; ++column) {
            const quint32 topLeft = row * columns + column;
            const quint32 bottomLeft = topLeft + columns;
            for (quint32 i :
                 {topLeft, topLeft + 1, bottomLeft, topLeft + 1, bottomLeft + 1, bottomLeft})
                *index++ = i;
        }
    node->markDirty(QSGNode::DirtyGeometry);
    return node;
}

} // namespace kevora
