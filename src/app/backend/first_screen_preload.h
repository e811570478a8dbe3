#pragma once

#include <QList>
#include <QUrl>

class QQmlEngine;

namespace kevora {

/// Loads the documents of the app's first screens (the shell and the sign-in and home screens)
/// on the QML engine's loader thread: their imports, the controls library and its style, and
/// the fonts that style sets up. A start begins it before the window's first frame, so that
/// this work runs beside the graphics start instead of after it; making the screens later
/// finds their types ready.
class FirstScreenPreload {
public:
    /// The documents, in the order they are needed.
    static QList<QUrl> documents();
    /// Starts loading `documents()` in `engine` without waiting; the components live as long
    /// as the engine.
    static void begin(QQmlEngine* engine);
};

} // namespace kevora
