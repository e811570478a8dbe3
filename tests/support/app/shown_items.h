#pragma once

// Reading what views show, for any Qt Quick window: the rows a list or grid has in view, items by
// object name in the visual tree (where views put their delegates), and the texts of their parts.
#include <QList>
#include <QQuickItem>
#include <QString>

namespace kevora::test {

/// Sorts items by where they stand in the scene: top to bottom, left to right in a line.
void sortInReadingOrder(QList<QQuickItem*>& items);
/// The delegates of that object name a list or grid shows inside its viewport, whole or in part,
/// in reading order.
QList<QQuickItem*> shownRows(QQuickItem* list, const QString& rowName);
/// The visible delegates a list has made (those ahead of scrolling too) that hold a child of that
/// object name, in reading order.
QList<QQuickItem*> rowsWith(QQuickItem* list, const QString& childName);
/// The items of that object name drawn under `root`, depth first.
QList<QQuickItem*> itemsNamed(QQuickItem* root, const QString& objectName);
/// The text of the child of that object name.
QString textOf(QQuickItem* item, const QString& childName);

} // namespace kevora::test
