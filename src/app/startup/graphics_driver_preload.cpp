#include "app/startup/graphics_driver_preload.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <thread>

namespace kevora {
namespace {

/// The loading thread, joined before the application object goes: its context uses the platform
/// that the application object holds.
struct Loader {
    std::thread thread;

    void join() {
        if (thread.joinable())
            thread.join();
    }
    ~Loader() { join(); }
};

Loader& loader() {
    static Loader running;
    return running;
}

} // namespace

void GraphicsDriverPreload::begin() {
    Loader& running = loader();
    if (running.thread.joinable())
        return;
    // A context made (and dropped) without a surface: enough for the platform to load and set up
    // its driver, which the window's contexts share later.
    running.thread = std::thread([] {
        QOpenGLContext context;
        (void)context.create();
    });
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { loader().join(); });
}

} // namespace kevora
