#include "app/startup/frame_taken_notice.h"

#include <QSGNode>

namespace kevora {

FrameTakenNotice::FrameTakenNotice(QQuickItem* parent)
    : QQuickItem(parent) {
    setFlag(ItemHasContents);
}

QSGNode* FrameTakenNotice::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    // Called on the render thread while the UI thread waits for the synchronisation: the signal
    // is queued to this item's thread and handled once the UI thread goes on.
    if (!m_told) {
        m_told = true;
        Q_EMIT taken();
    }
    delete old;
    return nullptr;
}

} // namespace kevora
