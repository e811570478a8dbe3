#pragma once

#include <QList>
#include <QUrl>

class QQmlEngine;

namespace kevora {

/// Loads the documents of the app's first screens (the root, the renderer's warm-up samples, the
/// shell and the sign-in and home screens). A start begins it as soon as the QML engine exists,
/// before the window is made: it first imports the modules the root and the warm-up samples use
/// on this thread, then loads the documents themselves on the engine's loader thread, beside the
/// making of the window (the screens' documents bring in the controls library and its style
/// there). Making the screens later finds their types ready.
class FirstScreenPreload {
public:
    /// The documents, in the order they are needed.
    static QList<QUrl> documents();
    /// Starts loading `documents()` in `engine` without waiting; the components live as long
    /// as the engine.
    static void begin(QQmlEngine* engine);
};

} // namespace kevora
