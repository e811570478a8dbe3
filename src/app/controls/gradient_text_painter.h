#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QQuickPaintedItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace kevora {

/// One line of text whose glyphs are filled with evenly spaced colours from the left edge of the
/// item to its right edge. Painted once into one small texture of its own: no offscreen layer of
/// the glyphs, no shader and no effects module, each of which would cost memory for as long as
/// the text is shown.
class GradientTextPainter : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY changed)
    /// The colours, first to last, as colour values or names.
    Q_PROPERTY(QVariantList colors READ colors WRITE setColors NOTIFY changed)

public:
    explicit GradientTextPainter(QQuickItem* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    QFont font() const { return m_font; }
    void setFont(const QFont& font);
    QVariantList colors() const { return m_colorValues; }
    void setColors(const QVariantList& colors);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void changed();

private:
    QString m_text;
    QFont m_font;
    QVariantList m_colorValues;
    QList<QColor> m_colors;
};

} // namespace kevora
