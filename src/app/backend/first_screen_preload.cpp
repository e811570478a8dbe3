#include "backend/first_screen_preload.h"

#include <QQmlComponent>
#include <QQmlEngine>

using namespace Qt::StringLiterals;

namespace kevora {

QList<QUrl> FirstScreenPreload::documents() {
    return {
        QUrl(u"qrc:/Kevora/qml/AppShell.qml"_s),
        QUrl(u"qrc:/Kevora/qml/screens/LoginScreen.qml"_s),
        QUrl(u"qrc:/Kevora/qml/screens/HomeScreen.qml"_s),
    };
}

void FirstScreenPreload::begin(QQmlEngine* engine) {
    for (const QUrl& document : documents()) {
        // Kept by the engine: its type cache then holds the loaded document for the Loader and
        // the navigation stack, which ask for the same address.
        auto* component = new QQmlComponent(engine, engine);
        component->loadUrl(document, QQmlComponent::Asynchronous);
    }
}

} // namespace kevora
