#include "support/app/app_window.h"

#include "app/images/image_policy.h"
#include "app/shell/app_assets.h"
#include "core/secrets/protected_value.h"
#include "core/store/preference_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QTest>

using namespace Qt::StringLiterals;

namespace kevora::test {

void prepareAppEnvironment() {
    QQuickStyle::setStyle(u"Material"_s);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QCoreApplication::setOrganizationName(u"Kevora"_s);
    QCoreApplication::setApplicationName(u"kevora-test"_s);
    AppAssets::setFolder(QStringLiteral(KEVORA_ASSETS_DIR));
}

AppWindow::AppWindow(QSize size, const std::function<void()>& prepareStore)
    : m_view(std::make_unique<QQuickView>()) {
    PreferenceStore::setSharedFolder(m_store.path());
    setProtectionKeyFolder(m_store.filePath(u"keys"_s));
    if (prepareStore)
        prepareStore();
    m_view->engine()->addImportPath(u"qrc:/"_s);
    ImagePolicy::install(m_view->engine(), m_store.filePath(u"image-cache"_s));
    m_view->setResizeMode(QQuickView::SizeRootObjectToView);
    m_view->resize(size);
    m_view->setSource(QUrl(u"qrc:/Kevora/shell/KevoraApp.qml"_s));
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

AppWindow::~AppWindow() = default;

QQuickItem* AppWindow::find(const QString& objectName) const {
    return root() == nullptr ? nullptr : root()->findChild<QQuickItem*>(objectName);
}

QQuickItem* AppWindow::navigation() const {
    return find(u"navigation"_s);
}

QQuickItem* AppWindow::currentScreen() const {
    QQuickItem* stack = navigation();
    return stack == nullptr ? nullptr : stack->property("currentItem").value<QQuickItem*>();
}

QQuickItem* AppWindow::openRoute(const QString& name, const QVariantMap& properties) {
    // The route table is a QML singleton: reached from QML, as the screens reach it.
    QQmlComponent caller(m_view->engine());
    caller.setData("import QtQml\nimport Kevora\nQtObject {\n"
                   "    function open(from, name, properties) {\n"
                   "        return Routes.open(from, name, properties);\n"
                   "    }\n"
                   "}\n",
                   QUrl(u"qrc:/kevora-test/RouteCaller.qml"_s));
    const std::unique_ptr<QObject> routes(caller.create());
    if (!routes)
        return nullptr;
    QVariant opened;
    QMetaObject::invokeMethod(routes.get(), "open", Q_RETURN_ARG(QVariant, opened),
                              Q_ARG(QVariant, QVariant::fromValue<QObject*>(currentScreen())),
                              Q_ARG(QVariant, name), Q_ARG(QVariant, properties));
    return qobject_cast<QQuickItem*>(opened.value<QObject*>());
}

int AppWindow::depth() const {
    return navigation()->property("depth").toInt();
}

bool AppWindow::waitForScreen(const QString& objectName, int timeoutMs) const {
    return QTest::qWaitFor(
        [&] {
            QQuickItem* screen = currentScreen();
            return screen != nullptr && screen->objectName() == objectName &&
                   !navigation()->property("busy").toBool();
        },
        timeoutMs);
}

void AppWindow::click(QQuickItem* item) {
    QVERIFY(item != nullptr);
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, centre.toPoint());
}

void AppWindow::type(QQuickItem* field, const QString& text) {
    click(field);
    QVERIFY(field->hasActiveFocus());
    for (const QChar character : text)
        QTest::sendKeyEvent(QTest::Click, m_view.get(), Qt::Key_unknown, QString(character), {});
}

void AppWindow::pressKey(Qt::Key key) {
    QTest::keyClick(m_view.get(), key);
}

QImage AppWindow::saveScreenshot(const QString& name) {
    return test::saveScreenshot(*m_view, name);
}

QImage saveScreenshot(QQuickWindow& window, const QString& name) {
    const QImage shot = window.grabWindow();
    // QVERIFY returns from the function it stands in: the test is failed, and goes on with the
    // picture it has.
    [&] {
        const QString folder = QStringLiteral(KEVORA_SCREENSHOT_DIR);
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + u'/' + name + u".png"_s;
        QVERIFY2(shot.save(path), qPrintable(path));
    }();
    return shot;
}

} // namespace kevora::test
