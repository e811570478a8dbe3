#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace kevora {

/// An item with nothing to draw that tells when the scene graph has first taken it into a frame:
/// `taken` comes on the UI thread once that frame's synchronisation is over, while the render
/// thread draws the frame.
class FrameTakenNotice : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit FrameTakenNotice(QQuickItem* parent = nullptr);

Q_SIGNALS:
    void taken();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;

private:
    bool m_told = false;
};

} // namespace kevora
