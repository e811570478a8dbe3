/*
 * Finds the items a view really shows and orders them by their place in the scene. shownRows() and
 * rowsWith() share one walk over the view's content item and differ only in the test they apply to
 * each visible delegate.
 */
#include "support/app/shown_items.h"

#include <algorithm>
#include <functional>

namespace kevora::test {

void sortInReadingOrder(QList<QQuickItem*>& items) {
    std::sort(items.begin(), items.end(), [](QQuickItem* a, QQuickItem* b) {
        const QPointF pa = a->mapToScene({});
        const QPointF pb = b->mapToScene({});
        // Compares y first and x only when y is equal: (300, 0) comes before (0, 200).
        return std::pair(pa.y(), pa.x()) < std::pair(pb.y(), pb.x());
    });
}

namespace {

/// The visible delegates the list has made that `keep` keeps, in reading order.
QList<QQuickItem*> rowsWhere(QQuickItem* list, const std::function<bool(QQuickItem*)>& keep) {
    QList<QQuickItem*> rows;
    if (list == nullptr)
        return rows;
    for (QQuickItem* row : list->property("contentItem").value<QQuickItem*>()->childItems())
        if (row->isVisible() && keep(row))
            rows.append(row);
    // Child order need not match position, since views create and reuse delegates as they scroll.
    sortInReadingOrder(rows);
    return rows;
}

} // namespace

QList<QQuickItem*> shownRows(QQuickItem* list, const QString& rowName) {
    const QRectF viewport =
        list ? list->mapRectToScene({0, 0, list->width(), list->height()}) : QRectF();
    return rowsWhere(list, [&](QQuickItem* row) {
        const QRectF box = row->mapRectToScene({0, 0, row->width(), row->height()});
        // Touching edges do not count: above a viewport that starts at 0, a row 60 high is shown
        // at y -59 but not at -60.
        return row->objectName() == rowName && viewport.intersects(box) && box.height() > 0;
    });
}

QList<QQuickItem*> rowsWith(QQuickItem* list, const QString& childName) {
    return rowsWhere(
        list, [&](QQuickItem* row) { return row->findChild<QQuickItem*>(childName) != nullptr; });
}

QList<QQuickItem*> itemsNamed(QQuickItem* root, const QString& objectName) {
    QList<QQuickItem*> found;
    if (root == nullptr)
        return found;
    for (QQuickItem* child : root->childItems()) {
        if (child->objectName() == objectName)
            found.append(child);
        // Searches below a match too, so nested items of the same name are all found; `root`
        // itself is not tested.
        found.append(itemsNamed(child, objectName));
    }
    return found;
}

QString textOf(QQuickItem* item, const QString& childName) {
    QQuickItem* child = item ? item->findChild<QQuickItem*>(childName) : nullptr;
    return child ? child->property("text").toString() : QString();
}

} // namespace kevora::test
