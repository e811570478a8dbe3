#include "support/app/shown_items.h"

#include <algorithm>

namespace kevora::test {

void sortInReadingOrder(QList<QQuickItem*>& items) {
    std::sort(items.begin(), items.end(), [](QQuickItem* a, QQuickItem* b) {
        const QPointF pa = a->mapToScene({});
        const QPointF pb = b->mapToScene({});
        return std::pair(pa.y(), pa.x()) < std::pair(pb.y(), pb.x());
    });
}

QList<QQuickItem*> shownRows(QQuickItem* list, const QString& rowName) {
    QList<QQuickItem*> shown;
    if (list == nullptr)
        return shown;
    const auto contentItem = list->property("contentItem").value<QQuickItem*>();
    const QRectF viewport = list->mapRectToScene({0, 0, list->width(), list->height()});
    for (QQuickItem* row : contentItem->childItems()) {
        if (!row->isVisible() || row->objectName() != rowName)
            continue;
        const QRectF box = row->mapRectToScene({0, 0, row->width(), row->height()});
        if (viewport.intersects(box) && box.height() > 0)
            shown.append(row);
    }
    sortInReadingOrder(shown);
    return shown;
}

QList<QQuickItem*> itemsNamed(QQuickItem* root, const QString& objectName) {
    QList<QQuickItem*> found;
    if (root == nullptr)
        return found;
    for (QQuickItem* child : root->childItems()) {
        if (child->objectName() == objectName)
            found.append(child);
        found.append(itemsNamed(child, objectName));
    }
    return found;
}

QString textOf(QQuickItem* item, const QString& childName) {
    QQuickItem* child = item ? item->findChild<QQuickItem*>(childName) : nullptr;
    return child ? child->property("text").toString() : QString();
}

} // namespace kevora::test
