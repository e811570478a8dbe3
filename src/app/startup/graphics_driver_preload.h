#pragma once

namespace kevora {

/// Loads the OpenGL driver on a worker thread. The window's first frame needs it, and loading
/// it (a software renderer brings a whole compiler) takes a while: begun while the UI thread
/// does other start-up work, that time is spent beside it instead of after it.
class GraphicsDriverPreload {
public:
    /// Starts the load, once per process; returns at once. Needs the application object.
    static void begin();
};

} // namespace kevora
