/*
 * Draws one line of text with a horizontal gradient as its pen. The setters store their values,
 * emit the one shared signal and request a repaint; paint reads the stored text, font and
 * converted colours.
 */
#include "app/controls/gradient_text_painter.h"

#include <QLinearGradient>
#include <QPainter>

namespace kevora {

GradientTextPainter::GradientTextPainter(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void GradientTextPainter::setText(const QString& text) {
    if (m_text == text)
        return;
    m_text = text;
    Q_EMIT changed();
    update();
}

void GradientTextPainter::setFont(const QFont& font) {
    if (m_font == font)
        return;
    m_font = font;
    Q_EMIT changed();
    update();
}

void GradientTextPainter::setColors(const QVariantList& colors) {
    m_colorValues = colors;
    m_colors.clear();
    for (const QVariant& value : colors)
        m_colors.append(value.value<QColor>());
    Q_EMIT changed();
    update();
}

void GradientTextPainter::paint(QPainter* painter) {
    if (m_text.isEmpty() || m_colors.isEmpty())
        return;
    QLinearGradient fill(0, 0, width(), 0);
    // Stops run from 0 to 1 across the item's width, not the text's: three colours land at 0, 0.5
    // and 1. A single colour goes to 0, as the division would otherwise be by zero.
    for (qsizetype i = 0; i < m_colors.size(); ++i)
        fill.setColorAt(m_colors.size() > 1 ? double(i) / double(m_colors.size() - 1) : 0,
                        m_colors[i]);
    painter->setRenderHint(QPainter::TextAntialiasing);
    painter->setFont(m_font);
    painter->setPen(QPen(QBrush(fill), 0));
    painter->drawText(boundingRect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_text);
}

} // namespace kevora
