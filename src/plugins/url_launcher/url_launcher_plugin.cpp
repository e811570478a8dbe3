/*
 * Adds a registrar step that registers UrlLauncher 1.0 as a QML singleton; the factory's object
 * has no parent and belongs to the QML engine.
 */
#include "kevora/plugins.h"
#include "url_launcher.h"

#include <QQmlEngine>

namespace {

void registerQmlTypes(void*) {
    qmlRegisterSingletonType<kevora::UrlLauncher>(
        "Kevora.Plugins", 1, 0, "UrlLauncher",
        [](QQmlEngine*, QJSEngine*) -> QObject* { return new kevora::UrlLauncher; });
}

} // namespace

extern "C" void kev_url_launcher_plugin_register(KevPluginRegistrar* registrar) {
    kev_plugin_registrar_add_step(registrar, registerQmlTypes, nullptr);
}
