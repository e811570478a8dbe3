// The window's first frames (the root and the renderer's warm-up samples) are built from modules
// the start imports before the window is made; the controls library and its style must not be
// among them, or making the window waits for them again. The screens bring those in.
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KevoraPlugin)

using namespace Qt::StringLiterals;

namespace {

/// Whether a library whose file name contains `name` is mapped into this process.
bool libraryLoaded(const QByteArray& name) {
    QFile maps(u"/proc/self/maps"_s);
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return maps.readAll().contains(name);
}

const QByteArray controlsPlugin = "libqtquickcontrols2plugin";
const QByteArray materialPlugin = "libqtquickcontrols2materialstyleplugin";

} // namespace

class FirstFrameImportsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstFramesLoadWithoutTheControls() {
        QQmlEngine engine;
        engine.addImportPath(u"qrc:/"_s);
        QVERIFY(!libraryLoaded(controlsPlugin));
        for (const char* document : {"startup/FirstScreenImports.qml", "shell/KevoraApp.qml",
                                     "startup/RenderWarmUp.qml"}) {
            const QQmlComponent component(&engine,
                                          QUrl(u"qrc:/Kevora/"_s + QString::fromLatin1(document)),
                                          QQmlComponent::PreferSynchronous);
            QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        }
        QVERIFY(!libraryLoaded(controlsPlugin));
        QVERIFY(!libraryLoaded(materialPlugin));

        // The shell does bring them in: the probe sees a loaded style.
        const QQmlComponent shell(&engine, QUrl(u"qrc:/Kevora/shell/AppShell.qml"_s),
                                  QQmlComponent::PreferSynchronous);
        QVERIFY2(shell.isReady(), qPrintable(shell.errorString()));
        QVERIFY(libraryLoaded(controlsPlugin));
        QVERIFY(libraryLoaded(materialPlugin));
    }
};

QTEST_MAIN(FirstFrameImportsTest)
#include "first_frame_imports_test.moc"
