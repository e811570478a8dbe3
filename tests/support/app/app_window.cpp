/*
 * Runs the whole app in a test window and drives it as a user would. prepareAppEnvironment() comes
 * first, once; constructing an AppWindow then points the stores at a temporary folder, loads the
 * root QML and waits until the window is exposed. The other methods find items through the root or
 * the navigation stack and send events to the window, and signIn() is built from them. Screenshots
 * go through the free functions at the end, which watch the window's frames until it rests.
 */
#include "support/app/app_window.h"

#include "app/images/image_policy.h"
#include "app/shell/app_assets.h"
#include "core/secrets/protected_value.h"
#include "core/store/preference_store.h"
#include "support/demo_server_process.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLocale>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickStyle>
#include <QTest>
#include <atomic>
#include <memory>

using namespace Qt::StringLiterals;

namespace kevora::test {

SignInDetails demoAccount(const DemoServerProcess& server, int homeTimeoutMs) {
    return {.server = server.origin,
            .username = server.username,
            .password = server.password,
            .homeTimeoutMs = homeTimeoutMs};
}

void prepareAppEnvironment(SceneGraph sceneGraph) {
    // The graphics API and the style take effect only if set before the first window and the first
    // controls are loaded.
    if (sceneGraph == SceneGraph::OpenGL)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QQuickStyle::setStyle(u"Material"_s);
    // A fixed locale keeps number and date formats the same on every machine.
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
    // Installed before setSource(), so the policy is in place when the root's first images load.
    ImagePolicy::install(m_view->engine(), m_store.filePath(u"image-cache"_s));
    m_view->setResizeMode(QQuickView::SizeRootObjectToView);
    m_view->resize(size);
    m_view->setSource(QUrl(u"qrc:/Kevora/shell/KevoraApp.qml"_s));
    m_view->show();
    // A failure here only returns from the constructor: the test is marked failed, but the caller
    // still gets the object.
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

// Members go in reverse order of declaration, so the view and its engine are gone before the
// temporary folder is deleted.
AppWindow::~AppWindow() = default;

QQuickItem* AppWindow::find(const QString& objectName) const {
    // findChild() follows QObject parents, so an item that has only a visual parent, as view
    // delegates may, is not found here; itemsNamed() walks the visual tree instead.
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
    // The QML comes from memory; the URL only names it in messages and serves as the base for
    // relative references.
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
    // A QML function with untyped parameters takes and returns QVariant, so each argument is
    // wrapped to match that signature. If the call fails, `opened` stays empty and the result is
    // null.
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
            // The order matters: a non-null screen proves there is a navigation stack, so `busy`
            // can be read without another check. Waiting for `busy` to clear keeps the next click
            // out of a running transition.
            return screen != nullptr && screen->objectName() == objectName &&
                   !navigation()->property("busy").toBool();
        },
        timeoutMs);
}

void AppWindow::click(QQuickItem* item) {
    QVERIFY(item != nullptr);
    // Scene coordinates are window coordinates in a QQuickView. An unscaled item of 100 x 40 at
    // (20, 10) is clicked at (70, 30).
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, centre.toPoint());
}

void AppWindow::type(QQuickItem* field, const QString& text) {
    click(field);
    // Stops before any key is sent, so the text cannot land in another field.
    QVERIFY(field->hasActiveFocus());
    typeKeys(text);
}

void AppWindow::moveMouseAway() {
    QTest::mouseMove(m_view.get(), QPoint(1, 1));
}

void AppWindow::pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(m_view.get(), key, modifiers);
}

void AppWindow::typeKeys(const QString& text) {
    // The character travels as the event's text, so no key code has to be found for it: "a:"
    // becomes two clicks with the texts "a" and ":". Handlers that look at the key code see only
    // Key_unknown; pressKey() is there for those.
    for (const QChar character : text)
        QTest::sendKeyEvent(QTest::Click, m_view.get(), Qt::Key_unknown, QString(character), {});
}

void AppWindow::pop() {
    // Evaluated with the stack as scope object, so `pop()` resolves to the stack's own method.
    QQmlExpression pop(qmlContext(navigation()), navigation(), u"pop()"_s);
    pop.evaluate();
    QVERIFY2(!pop.hasError(), qPrintable(pop.error().toString()));
}

bool AppWindow::signIn(const SignInDetails& details) {
    const auto onTop = [this] {
        return currentScreen() == nullptr ? u"nothing"_s : currentScreen()->objectName();
    };
    if (!waitForScreen(u"loginScreen"_s)) {
        qWarning("Signing in: no sign-in screen, %s on top", qPrintable(onTop()));
        return false;
    }
    // Set before the button is pressed, so the bound already holds when signing in starts; 0
    // leaves the controller's value alone.
    if (details.requestTimeLimitMs > 0)
        currentScreen()
            ->findChild<QObject*>(u"controller"_s)
            ->setProperty("timeLimit", details.requestTimeLimitMs);
    type(find(u"serverField"_s), details.server);
    type(find(u"usernameField"_s), details.username);
    type(find(u"passwordField"_s), details.password);
    click(find(u"signInButton"_s));
    // Without waitForHome the result is true as soon as the button has been clicked, whatever
    // comes of it.
    if (!details.waitForHome || waitForScreen(u"homeScreen"_s, details.homeTimeoutMs))
        return true;
    const QQuickItem* error = find(u"errorText"_s);
    qWarning("Signing in: home did not follow, %s on top, the sign-in screen saying \"%s\"",
             qPrintable(onTop()),
             error != nullptr && error->isVisible() ? qPrintable(error->property("text").toString())
                                                    : "nothing");
    return false;
}

QImage AppWindow::saveScreenshot(const QString& name) {
    // Qualified because this member hides the free function of the same name.
    return test::saveScreenshot(*m_view, name);
}

bool waitForStillPicture(QQuickWindow& window) {
    // The scene graph draws only when something changed: a picture is still once no frame has
    // come for a while. The shortest wait leaves time for what a step just started to draw.
    constexpr qint64 shortestMs = 300;
    constexpr qint64 quietMs = 200;
    constexpr int longestMs = 1000;
    // Frames are swapped on the render thread, which may still be in one as the wait ends.
    struct Frames {
        QElapsedTimer clock;
        std::atomic<qint64> lastMs{0};
    };
    // The slot holds its own reference, so a frame reported while the wait is ending still writes
    // to living memory, even after this function has returned.
    const auto frames = std::make_shared<Frames>();
    frames->clock.start();
    // A direct connection runs the slot on the thread that swaps, so it notes the time of the swap
    // and not the time the event loop got round to it. That is why `lastMs` is atomic.
    const QMetaObject::Connection watching = QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window,
        [frames] { frames->lastMs.store(frames->clock.elapsed()); }, Qt::DirectConnection);
    const bool still = QTest::qWaitFor(
        [&frames] {
            const qint64 now = frames->clock.elapsed();
            // With the last frame at 250 ms the wait ends at about 450 ms. With no frame at all
            // `lastMs` stays 0 and it ends at 300 ms. Frames that come less than 200 ms apart keep
            // it going until the limit, and the result is false.
            return now >= shortestMs && now - frames->lastMs.load() >= quietMs;
        },
        longestMs);
    QObject::disconnect(watching);
    return still;
}

QImage stillPicture(QQuickWindow& window) {
    // One that keeps moving is taken as it is.
    waitForStillPicture(window);
    return window.grabWindow();
}

QImage saveScreenshot(QQuickWindow& window, const QString& name) {
    const QImage shot = stillPicture(window);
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
