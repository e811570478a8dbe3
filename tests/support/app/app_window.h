#pragma once

#include "support/patient_waits.h"

#include <QImage>
#include <QQuickItem>
#include <QQuickView>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <QVariantMap>
#include <functional>
#include <memory>

namespace kevora::test {

class DemoServerProcess;

/// What signing in through the sign-in screen types and waits for.
struct SignInDetails {
    QString server;
    QString username = QStringLiteral("viewer");
    QString password = QStringLiteral("pw");
    /// Above 0: the bound of every request after signing in, in milliseconds, so that a test of a
    /// slow server need not wait out the app's own.
    int requestTimeLimitMs = 0;
    /// Whether home is to follow; a sign-in meant to fail leaves the sign-in screen on top.
    bool waitForHome = true;
    int homeTimeoutMs = 20000;
};

/// Signing in to the demo server as the account its greeting named.
SignInDetails demoAccount(const DemoServerProcess& server, int homeTimeoutMs = 20000);

/// The whole app in a window of its own, as the engine would run it: Material style, the app's
/// QML module and its root. Finds items by object name and drives them with real pointer and key
/// events.
class AppWindow {
public:
    /// `prepareStore` runs once the window's store is in place and before the app starts, so a
    /// test can leave what an earlier run would have stored.
    explicit AppWindow(QSize size = {1280, 720}, const std::function<void()>& prepareStore = {});
    ~AppWindow();

    QQuickView& view() { return *m_view; }
    QQuickItem* root() const { return m_view->rootObject(); }
    /// The folder of this window's preference store.
    QString storeFolder() const { return m_store.path(); }

    /// The item of that object name anywhere under the root; null when there is none.
    QQuickItem* find(const QString& objectName) const;
    /// The navigation stack and the screen on top of it.
    QQuickItem* navigation() const;
    QQuickItem* currentScreen() const;
    int depth() const;
    /// Opens the route `name` of the app's route table from the screen on top, as that screen
    /// would; the screen it opened, or null.
    QQuickItem* openRoute(const QString& name, const QVariantMap& properties);
    /// Waits until the screen on top has that object name and the stack has settled.
    bool waitForScreen(const QString& objectName, int timeoutMs = 20000) const;

    /// A left click in the middle of the item.
    void click(QQuickItem* item);
    /// Gives the input focus by a click and types the text key by key.
    void type(QQuickItem* field, const QString& text);
    /// Moves the pointer to the window's corner, off every item, so that none shows its hover
    /// highlight in a picture.
    void moveMouseAway();
    /// Keys for whatever has the focus: one key, or text key by key.
    void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = {});
    void typeKeys(const QString& text);
    /// Takes the top screen off the navigation stack, as its back button does.
    void pop();

    /// Types the details into the sign-in screen and presses its button, as a user does; whether
    /// the sign-in screen was there and, when waited for, home followed. A failure says why in a
    /// warning (never a value typed).
    [[nodiscard]] bool signIn(const SignInDetails& details);

    /// The window once its picture is still (see waitForStillPicture), also saved as `<name>.png`
    /// in the screenshots folder for people to look at; a failed save fails the running test.
    QImage saveScreenshot(const QString& name);

private:
    /// Each window starts as a fresh install: its own empty preference store and key folder.
    QTemporaryDir m_store;
    std::unique_ptr<QQuickView> m_view;
};

/// Waits until the window has drawn nothing new for a moment (transitions, fades, floating labels
/// and images come to rest), for a second at the most; whether it came to rest (a playing video
/// never does).
bool waitForStillPicture(QQuickWindow& window);
/// The window's picture once still, or after that second.
QImage stillPicture(QQuickWindow& window);
/// The same as AppWindow::saveScreenshot for any window, e.g. a control shown on its own.
QImage saveScreenshot(QQuickWindow& window, const QString& name);

/// What a test's windows draw with: the platform's choice, or the OpenGL scene graph, which real
/// pixels need (gradient effects, video).
enum class SceneGraph { PlatformChoice, OpenGL };

/// The app-wide setup a test needs once, before the first window: style, names, scene graph.
void prepareAppEnvironment(SceneGraph sceneGraph = SceneGraph::PlatformChoice);

} // namespace kevora::test
