#pragma once

// What the live screens' tests do to the app's window: sign in, stand a recording screen in for a
// route, type, go back, and read the rows a list shows.
#include "support/app/app_window.h"

#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QTest>
#include <algorithm>

namespace kevora::test {

/// Signs in through the sign-in screen with any user; `timeLimit` (ms) bounds every later request.
inline void signIn(AppWindow& app, const QString& origin,
                   const QString& username = QStringLiteral("viewer"),
                   const QString& password = QStringLiteral("pw"), int timeLimit = 0) {
    QVERIFY(app.waitForScreen(QStringLiteral("loginScreen")));
    if (timeLimit > 0)
        app.currentScreen()
            ->findChild<QObject*>(QStringLiteral("controller"))
            ->setProperty("timeLimit", timeLimit);
    app.type(app.find(QStringLiteral("serverField")), origin);
    app.type(app.find(QStringLiteral("usernameField")), username);
    app.type(app.find(QStringLiteral("passwordField")), password);
    app.click(app.find(QStringLiteral("signInButton")));
    QVERIFY(app.waitForScreen(QStringLiteral("homeScreen"), 10000));
}

/// The app's route table.
inline QObject* routes(AppWindow& app) {
    QQmlExpression lookup(qmlContext(app.root()), app.root(), QStringLiteral("Routes"));
    return lookup.evaluate().value<QObject*>();
}

/// Points a route of the app's route table at another screen (empty: a route not built yet).
inline void pointRoute(AppWindow& app, const QString& route, const QUrl& screen) {
    QObject* table = routes(app);
    QVERIFY(table != nullptr);
    QVariantMap screens = table->property("screens").toMap();
    screens.insert(route, screen);
    table->setProperty("screens", screens);
}

/// The item of that object name on the screen on top (screens below may have one too).
inline QQuickItem* onScreen(AppWindow& app, const QString& objectName) {
    QQuickItem* screen = app.currentScreen();
    return screen ? screen->findChild<QQuickItem*>(objectName) : nullptr;
}

/// Text typed where the focus is, key by key.
inline void typeKeys(AppWindow& app, const QString& text) {
    for (const QChar character : text)
        QTest::sendKeyEvent(QTest::Click, &app.view(), Qt::Key_unknown, QString(character), {});
}

inline void pressKey(AppWindow& app, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(&app.view(), key, modifiers);
}

/// Takes the top screen off the navigation stack, as its back button does.
inline void pop(AppWindow& app) {
    QQmlExpression pop(qmlContext(app.navigation()), app.navigation(), QStringLiteral("pop()"));
    pop.evaluate();
    QVERIFY(!pop.hasError());
}

/// The delegates of that object name a list shows inside its viewport, top to bottom.
inline QList<QQuickItem*> shownRows(QQuickItem* list, const QString& rowName) {
    QList<QQuickItem*> shown;
    if (list == nullptr)
        return shown;
    const auto contentItem = list->property("contentItem").value<QQuickItem*>();
    const QRectF viewport = list->mapRectToScene({0, 0, list->width(), list->height()});
    for (QQuickItem* row : contentItem->childItems()) {
        if (!row->isVisible() || row->objectName() != rowName)
            continue;
        const QRectF box = row->mapRectToScene({0, 0, row->width(), row->height()});
        if (viewport.intersects(box) && box.height() > 0)
            shown.append(row);
    }
    std::sort(shown.begin(), shown.end(), [](QQuickItem* a, QQuickItem* b) {
        return a->mapToScene({}).y() < b->mapToScene({}).y();
    });
    return shown;
}

/// The items of that object name drawn under `root` (the visual tree, where views put their
/// delegates), depth first.
inline QList<QQuickItem*> itemsNamed(QQuickItem* root, const QString& objectName) {
    QList<QQuickItem*> found;
    if (root == nullptr)
        return found;
    for (QQuickItem* child : root->childItems()) {
        if (child->objectName() == objectName)
            found.append(child);
        found.append(itemsNamed(child, objectName));
    }
    return found;
}

/// The text of the child of that object name.
inline QString textOf(QQuickItem* item, const QString& childName) {
    QQuickItem* child = item ? item->findChild<QQuickItem*>(childName) : nullptr;
    return child ? child->property("text").toString() : QString();
}

} // namespace kevora::test
