#include "support/app/screen_driver.h"

#include <QQmlContext>
#include <QQmlExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace kevora::test {

QQuickItem* onScreen(AppWindow& app, const QString& objectName) {
    QQuickItem* screen = app.currentScreen();
    return screen == nullptr ? nullptr : screen->findChild<QQuickItem*>(objectName);
}

void pointRoute(AppWindow& app, const QString& route, const QUrl& screen) {
    // The route table is a QML singleton: reached from QML, as the screens reach it.
    QQmlExpression lookup(qmlContext(app.root()), app.root(), u"Routes"_s);
    auto* table = lookup.evaluate().value<QObject*>();
    QVERIFY(table != nullptr);
    // toMap() gives a copy, so the changed map has to be written back whole; inserting alone would
    // not reach the table.
    QVariantMap screens = table->property("screens").toMap();
    screens.insert(route, screen);
    table->setProperty("screens", screens);
}

void standIn(AppWindow& app, const QString& route) {
    const QString file = route == u"player" ? u"StandInPlayer.qml"_s : u"StandInScreen.qml"_s;
    pointRoute(app, route, QUrl::fromLocalFile(QStringLiteral(KEVORA_STAND_IN_QML) + u'/' + file));
}

QList<QQuickItem*> channelRows(AppWindow& app) {
    return shownRows(onScreen(app, u"channelList"_s), u"channelRow"_s);
}

QQuickItem* channelRow(AppWindow& app, const QString& name) {
    for (QQuickItem* row : channelRows(app))
        if (textOf(row, u"channelName"_s) == name)
            return row;
    return nullptr;
}

QQuickItem* categoryEntry(AppWindow& app, const QString& label) {
    for (QQuickItem* text : itemsNamed(onScreen(app, u"categoryGrid"_s), u"rowLabel"_s))
        if (text->isVisible() && text->property("text").toString() == label)
            // The label sits in the row's content, in the row.
            return text->parentItem()->parentItem();
    return nullptr;
}

void chooseCategory(AppWindow& app, const QString& label, const QString& screen) {
    QVERIFY(app.waitForScreen(u"categoriesScreen"_s));
    QQuickItem* entry = nullptr;
    // The entry may not exist yet, so the lookup is repeated until it succeeds, and the assignment
    // keeps the item for the click.
    QTRY_VERIFY((entry = categoryEntry(app, label)) != nullptr);
    app.click(entry);
    QVERIFY(app.waitForScreen(screen));
}

void openCategory(AppWindow& app, const QString& tile, const QString& label,
                  const QString& screen) {
    app.click(app.find(tile));
    chooseCategory(app, label, screen);
}

// Only changes after construction are noted, so create this before the step that opens the screen.
// `app` is kept by reference and must outlive it.
NoteOnOpening::NoteOnOpening(AppWindow& app, QString screen, std::function<int()> look)
    : m_app(app)
    , m_screen(std::move(screen))
    , m_look(std::move(look)) {
    // The stack view's own signal: no public header declares it.
    connect(app.navigation(), SIGNAL(currentItemChanged()), this, SLOT(lookAtTop()));
}

void NoteOnOpening::lookAtTop() {
    QQuickItem* top = m_app.currentScreen();
    // Runs inside the stack's signal, so `look` sees the state at that moment and not after later
    // events. A further match overwrites the note.
    if (top != nullptr && top->objectName() == m_screen)
        m_noted = m_look();
}

} // namespace kevora::test
