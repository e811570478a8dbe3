#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <optional>

class QQuickWindow;

namespace kevora {

/// Tells whether a scrolling view is being skimmed: moved by a whole viewport or more since the
/// last frame, so that nothing shown then is still there. It is known as soon as the view moves,
/// before the frame lays out its items. Pictures asked for while skimming could only arrive for
/// tiles already gone; a grid holds them back until a frame moves less, or the view has rested
/// for `restMs` (no frame comes to tell that it stopped).
class SkimWatch : public QObject {
    Q_OBJECT
    QML_ELEMENT
    /// A Flickable (a ListView, a GridView): its contentY and height are read once a frame.
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)
    Q_PROPERTY(bool skimming READ skimming NOTIFY skimmingChanged)

public:
    static constexpr int restMs = 120;

    explicit SkimWatch(QObject* parent = nullptr);

    QQuickItem* view() const { return m_view; }
    void setView(QQuickItem* view);
    bool skimming() const { return m_skimming; }

Q_SIGNALS:
    void viewChanged();
    void skimmingChanged();

private Q_SLOTS:
    void contentMoved();

private:
    void setSkimming(bool skimming);
    void followWindow();
    /// Once a frame, after its items are laid out and before they reach the scene graph.
    void frameLaidOut();

    QPointer<QQuickItem> m_view;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_frames;
    QTimer m_rest;
    /// Where the view's content was in the last frame.
    std::optional<qreal> m_frameY;
    bool m_skimming = false;
};

} // namespace kevora
