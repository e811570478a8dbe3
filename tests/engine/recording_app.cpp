// A stand-in for data/app.so: records that its entry ran and shows one plain item.
#include "recording_app.h"

#include "kevora/app_host.h"

#include <QQuickWindow>

using namespace Qt::StringLiterals;

RecordedCalls& recordedCalls() {
    static RecordedCalls calls;
    return calls;
}

extern "C" __attribute__((visibility("default"))) void kevora_app_main(kevora::AppHost* host) {
    recordedCalls().events.append(u"entry"_s);
    recordedCalls().entryArguments = host->arguments();
    recordedCalls().assetsPath = host->assetsPath();
    host->setRoot(QUrl(u"qrc:/engine_test/Root.qml"_s));
}
