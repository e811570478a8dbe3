/*
 * Draws a rounded panel with a gradient along its diagonal, as one scene graph node of coloured
 * triangles. The setters and size changes call update(), after which updatePaintNode rebuilds the
 * whole vertex list through mesh. The mesh starts from an outline just inside the edge, with extra
 * points where the gradient changes course. The inside is cut into one convex piece per stretch of
 * the ramp, and a thin strip around it fades to transparent to smooth the edge.
 */
#include "app/controls/diagonal_gradient_panel.h"

#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QSGRectangleNode>
#include <QSGRendererInterface>
#include <QSGVertexColorMaterial>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <vector>

namespace kevora {

namespace {

struct Point {
    double x;
    double y;
};

/// A point of the panel's outline, with the outward direction its edge fades in.
struct OutlinePoint {
    Point at;
    Point outward;
};

/// The evenly spaced colour stops along the diagonal from (0, 0) to (width, height).
class Ramp {
public:
    Ramp(const QList<QColor>& colors, double width, double height)
        : m_colors(colors)
        , m_width(width)
        , m_height(height)
        , m_lengthSquared(width * width + height * height) {}

    /// Where on the diagonal a point lies: 0 at the top-left corner, 1 at the bottom-right one.
    double position(Point p) const {
        // Projects the point onto the diagonal. In a 200 by 100 panel, (200, 0) gives 40000 /
        // 50000 = 0.8 and the centre gives 0.5. A panel without size gives 0 rather than a
        // division by zero.
        const double t =
            m_lengthSquared > 0 ? (p.x * m_width + p.y * m_height) / m_lengthSquared : 0;
        return std::clamp(t, 0.0, 1.0);
    }

    /// The positions between the first and the last stop, where the colour changes its course.
    std::vector<double> innerStops() const {
        std::vector<double> stops;
        // Three colours give the one stop 0.5, four give 1/3 and 2/3; with two or fewer the loop
        // does not run.
        for (qsizetype i = 1; i + 1 < m_colors.size(); ++i)
            stops.push_back(double(i) / double(m_colors.size() - 1));
        return stops;
    }

    QSGGeometry::ColoredPoint2D vertex(Point p, bool opaque) const {
        QSGGeometry::ColoredPoint2D v;
        const QColor c = opaque ? colorAt(position(p)) : QColor(Qt::transparent);
        // Premultiplied, as the vertex colour material blends.
        const double a = c.alphaF();
        v.set(float(p.x), float(p.y), uchar(qRound(c.redF() * a * 255)),
              uchar(qRound(c.greenF() * a * 255)), uchar(qRound(c.blueF() * a * 255)),
              uchar(qRound(a * 255)));
        return v;
    }

private:
    QColor colorAt(double t) const {
        if (m_colors.isEmpty())
            return Qt::transparent;
        if (m_colors.size() == 1)
            return m_colors.first();
        const double scaled = t * double(m_colors.size() - 1);
        // The cap keeps index + 1 on the list: with three colours, t = 1 scales to 2, is held at
        // index 1 and mixes with f = 1, the last colour. At t = 0.75 it is index 1 with f = 0.5.
        const qsizetype index = std::min<qsizetype>(qsizetype(scaled), m_colors.size() - 2);
        const double f = scaled - double(index);
        const QColor& from = m_colors[index];
        const QColor& to = m_colors[index + 1];
        auto mix = [f](double a, double b) {
            return a + (b - a) * f;
        };
        return QColor::fromRgbF(
            float(mix(from.redF(), to.redF())), float(mix(from.greenF(), to.greenF())),
            float(mix(from.blueF(), to.blueF())), float(mix(from.alphaF(), to.alphaF())));
    }

    QList<QColor> m_colors;
    double m_width;
    double m_height;
    double m_lengthSquared;
};

Point lerp(Point a, Point b, double f) {
    return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
}

Point normalised(Point p) {
    // A zero vector has no direction and is returned as it is.
    const double length = std::hypot(p.x, p.y);
    return length > 0 ? Point{p.x / length, p.y / length} : p;
}

/// The rounded rectangle's outline, clockwise from the top-left corner, `inset` inside its edge.
std::vector<OutlinePoint> outline(double width, double height, double radius, double inset,
                                  int segments) {
    const Point centres[] = {{radius, radius},
                             {width - radius, radius},
                             {width - radius, height - radius},
                             {radius, height - radius}};
    std::vector<OutlinePoint> points;
    for (int corner = 0; corner < 4; ++corner) {
        // Angles start at pi, pointing left, and y grows downwards, so rising angles run
        // clockwise: the first corner turns from left to up, the second from up to right.
        const double start = M_PI + corner * M_PI / 2;
        // Both ends of the arc are included, giving segments + 1 points a corner. The straight
        // sides are the gaps between one arc's last point and the next arc's first.
        for (int i = 0; i <= segments; ++i) {
            const double angle = start + (M_PI / 2) * i / segments;
            const Point out{std::cos(angle), std::sin(angle)};
            const Point& c = centres[corner];
            points.push_back(
                {{c.x + out.x * (radius - inset), c.y + out.y * (radius - inset)}, out});
        }
    }
    return points;
}

/// Puts a point on the outline wherever it crosses a stop, so that no triangle spans two
/// stretches of the ramp and the colours between vertices are exactly the gradient's.
std::vector<OutlinePoint> splitAtStops(const std::vector<OutlinePoint>& points, const Ramp& ramp) {
    const std::vector<double> stops = ramp.innerStops();
    std::vector<OutlinePoint> split;
    for (size_t i = 0; i < points.size(); ++i) {
        const OutlinePoint& a = points[i];
        const OutlinePoint& b = points[(i + 1) % points.size()];
        split.push_back(a);
        const double ta = ramp.position(a.at);
        const double tb = ramp.position(b.at);
        std::vector<double> fractions;
        // The strict comparisons leave out a stop that falls exactly on an end, which is already a
        // point, and an edge of constant position, which would divide by zero. From 0.4 to 0.6,
        // the stop 0.5 gives the fraction 0.5.
        for (double stop : stops)
            if ((ta < stop && stop < tb) || (tb < stop && stop < ta))
                fractions.push_back((stop - ta) / (tb - ta));
        // Where the position falls from a to b, rising stops give falling fractions; sorting
        // restores the walking order along the edge.
        std::sort(fractions.begin(), fractions.end());
        for (double f : fractions)
            split.push_back({lerp(a.at, b.at, f), normalised(lerp(a.outward, b.outward, f))});
    }
    return split;
}

/// The part of a convex polygon where the ramp's position lies between `from` and `to`.
std::vector<Point> slab(const std::vector<Point>& polygon, const Ramp& ramp, double from,
                        double to) {
    // Keeps the part of the polygon on one side of `limit`: walks the edges, keeps the points
    // inside and adds a point where an edge crosses over.
    auto clip = [&ramp](const std::vector<Point>& input, double limit, bool keepAbove) {
        std::vector<Point> output;
        auto inside = [&](Point p) {
            const double t = ramp.position(p);
            // The tolerance lets points that splitAtStops placed on a stop count as inside for the
            // pieces on both sides of it, despite rounding.
            return keepAbove ? t >= limit - 1e-9 : t <= limit + 1e-9;
        };
        for (size_t i = 0; i < input.size(); ++i) {
            const Point a = input[i];
            const Point b = input[(i + 1) % input.size()];
            if (inside(a))
                output.push_back(a);
            if (inside(a) != inside(b)) {
                const double ta = ramp.position(a);
                const double tb = ramp.position(b);
                // The two ends differ in position here, since equal positions would get the same
                // answer from `inside`, so the divisor is not zero.
                output.push_back(lerp(a, b, (limit - ta) / (tb - ta)));
            }
        }
        return output;
    };
    return clip(clip(polygon, from, true), to, false);
}

std::vector<QSGGeometry::ColoredPoint2D> mesh(double width, double height, double radius,
                                              double devicePixel, const QList<QColor>& colors) {
    const Ramp ramp(colors, width, height);
    // The edge fades from the full colour half a device pixel inside it to nothing half a
    // device pixel outside it.
    const double half = devicePixel / 2;
    radius = std::clamp(radius, half, std::min(width, height) / 2);
    // About one segment for every two device pixels of radius: a radius of 12 with a device pixel
    // of 1 gives 6, and with 0.5 gives 12.
    const int segments = std::clamp(int(std::ceil(radius / devicePixel / 2)), 2, 32);
    const std::vector<OutlinePoint> points =
        splitAtStops(outline(width, height, radius, half, segments), ramp);

    std::vector<QSGGeometry::ColoredPoint2D> vertices;
    std::vector<Point> inner;
    for (const OutlinePoint& p : points)
        inner.push_back(p.at);
    std::vector<double> bounds{0};
    for (double stop : ramp.innerStops())
        bounds.push_back(stop);
    bounds.push_back(1);
    // Three colours give the bounds 0, 0.5 and 1, hence two pieces.
    for (size_t i = 0; i + 1 < bounds.size(); ++i) {
        const std::vector<Point> piece = slab(inner, ramp, bounds[i], bounds[i + 1]);
        // A fan from the first point covers the piece because it is convex: n points give n - 2
        // triangles, and fewer than three give none.
        for (size_t k = 1; k + 1 < piece.size(); ++k)
            for (Point p : {piece[0], piece[k], piece[k + 1]})
                vertices.push_back(ramp.vertex(p, true));
    }
    // Each outline edge gets two triangles, and the modulo closes the ring. The outer points lie a
    // whole device pixel out because the outline itself starts half a pixel inside the edge.
    for (size_t i = 0; i < points.size(); ++i) {
        const OutlinePoint& a = points[i];
        const OutlinePoint& b = points[(i + 1) % points.size()];
        const Point aOut{a.at.x + a.outward.x * devicePixel, a.at.y + a.outward.y * devicePixel};
        const Point bOut{b.at.x + b.outward.x * devicePixel, b.at.y + b.outward.y * devicePixel};
        for (const auto& [p, opaque] :
             {std::pair{a.at, true}, std::pair{b.at, true}, std::pair{bOut, false},
              std::pair{a.at, true}, std::pair{bOut, false}, std::pair{aOut, false}})
            vertices.push_back(ramp.vertex(p, opaque));
    }
    return vertices;
}

} // namespace

DiagonalGradientPanel::DiagonalGradientPanel(QQuickItem* parent)
    : QQuickItem(parent) {
    // Without this flag the scene graph does not call updatePaintNode.
    setFlag(ItemHasContents);
}

void DiagonalGradientPanel::setRadius(qreal radius) {
    if (qFuzzyCompare(m_radius, radius))
        return;
    m_radius = radius;
    Q_EMIT radiusChanged();
    update();
}

void DiagonalGradientPanel::setColors(const QVariantList& colors) {
    m_colorValues = colors;
    m_colors.clear();
    // A value that is no colour becomes an invalid QColor but keeps its place, so the spacing of
    // the other stops stays.
    for (const QVariant& value : colors)
        m_colors.append(value.value<QColor>());
    Q_EMIT colorsChanged();
    update();
}

void DiagonalGradientPanel::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A mere move needs no new mesh, as the vertices are in the item's own coordinates.
    if (newGeometry.size() != oldGeometry.size())
        update();
}

// The scene graph calls this while the GUI thread is blocked, so the members can be read without a
// lock. `old` is the node returned last time, or null.
QSGNode* DiagonalGradientPanel::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    if (width() <= 0 || height() <= 0 || m_colors.isEmpty() || window() == nullptr) {
        delete old;
        return nullptr;
    }
    // The software renderer draws no custom geometry (tests that run offscreen): a plain panel
    // in the middle colour stands in there.
    if (window()->rendererInterface()->graphicsApi() == QSGRendererInterface::Software) {
        // The cast relies on the window keeping its graphics API, so that `old` came from this
        // same branch.
        auto* plain = static_cast<QSGRectangleNode*>(old);
        if (plain == nullptr)
            plain = window()->createRectangleNode();
        plain->setRect(boundingRect());
        plain->setColor(m_colors[m_colors.size() / 2]);
        return plain;
    }
    auto* node = static_cast<QSGGeometryNode*>(old);
    if (node == nullptr) {
        node = new QSGGeometryNode;
        auto* geometry = new QSGGeometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), 0);
        geometry->setDrawingMode(QSGGeometry::DrawTriangles);
        node->setGeometry(geometry);
        // The ownership flags make the node delete its geometry and material with itself.
        node->setFlag(QSGNode::OwnsGeometry);
        node->setMaterial(new QSGVertexColorMaterial);
        node->setFlag(QSGNode::OwnsMaterial);
    }
    const double devicePixel = 1.0 / window()->effectiveDevicePixelRatio();
    const std::vector<QSGGeometry::ColoredPoint2D> vertices =
        mesh(width(), height(), m_radius, devicePixel, m_colors);
    QSGGeometry* geometry = node->geometry();
    // Allocating replaces the vertex storage, so the data pointer is fetched only afterwards.
    geometry->allocate(int(vertices.size()));
    std::copy(vertices.begin(), vertices.end(), geometry->vertexDataAsColoredPoint2D());
    // Tells the renderer that the vertices changed; a reused node would otherwise keep showing the
    // earlier ones.
    node->markDirty(QSGNode::DirtyGeometry);
    return node;
}

} // namespace kevora
