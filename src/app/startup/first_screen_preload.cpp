#include "app/startup/first_screen_preload.h"

#include <QQmlComponent>
#include <QQmlEngine>

using namespace Qt::StringLiterals;

namespace kevora {

QList<QUrl> FirstScreenPreload::documents() {
    return {
        QUrl(u"qrc:/Kevora/shell/KevoraApp.qml"_s), QUrl(u"qrc:/Kevora/startup/RenderWarmUp.qml"_s),
        QUrl(u"qrc:/Kevora/shell/AppShell.qml"_s),  QUrl(u"qrc:/Kevora/account/LoginScreen.qml"_s),
        QUrl(u"qrc:/Kevora/home/HomeScreen.qml"_s),
    };
}

void FirstScreenPreload::begin(QQmlEngine* engine) {
    // Here, waiting, for the modules of the root and the warm-up samples, which the window's
    // first frames need: the loader thread imports each module with this thread's help, which
    // this thread can give now but not while it makes the window and its first frame. The
    // controls library and its style, which only the screens use, are imported with the
    // screens' documents below, on the loader thread while the window is made and draws; the
    // window no longer waits for them.
    const QQmlComponent imports(engine, QUrl(u"qrc:/Kevora/startup/FirstScreenImports.qml"_s),
                                QQmlComponent::PreferSynchronous);
    for (const QUrl& document : documents()) {
        // Kept by the engine: its type cache then holds the loaded document for the Loader and
        // the navigation stack, which ask for the same address.
        auto* component = new QQmlComponent(engine, engine);
        component->loadUrl(document, QQmlComponent::Asynchronous);
    }
}

} // namespace kevora
