/*
 * Hosts a VideoView, created from inline QML, in a real window and connects a player to it in
 * steps. prepareMediaLibrary() has to run before a PlayerWindow is built, so that the QML import
 * finds its types. After that open() creates the player and attachView() wraps it in a controller,
 * so they must be called in this order. Rendering state is read back through the view's QML
 * properties.
 */
#include "support/media/player_window.h"

#include "media/playback/media_item.h"
#include "media/qml/media_module.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>

namespace kevora::test {

namespace {

QQmlEngine& sharedEngine() {
    static QQmlEngine engine;
    return engine;
}

} // namespace

void prepareMediaLibrary() {
    MediaModule::ensureInitialized();
    MediaModule::registerPlaybackTypes();
    MediaModule::registerVolumeTypes();
    MediaModule::registerVideoOutputTypes();
}

// Alpha is ignored. With a tolerance of 60, a red of 200 matches 255 (55 apart) but 190 doesn't
// (65 apart).
bool isNear(QColor actual, QColor expected, int tolerance) {
    return std::abs(actual.red() - expected.red()) <= tolerance &&
           std::abs(actual.green() - expected.green()) <= tolerance &&
           std::abs(actual.blue() - expected.blue()) <= tolerance;
}

PlayerWindow::PlayerWindow(QSize size)
    : m_owner(std::make_unique<QObject>()) {
    m_window.resize(size);
    m_window.setColor(Qt::darkGray);
    QQmlComponent component(&sharedEngine());
    component.setData("import Kevora.Media\nVideoView { controlsHideDelay: 300 }", QUrl());
    m_view = qobject_cast<QQuickItem*>(component.create());
    if (!m_view)
        qFatal("VideoView: %s", qPrintable(component.errorString()));
    // This sets only the visual parent, not the owner, which is why the destructor deletes the
    // view itself.
    m_view->setParentItem(m_window.contentItem());
    m_view->setSize(size);
    QObject::connect(&m_window, &QWindow::widthChanged, m_view,
                     [this](int width) { m_view->setWidth(width); });
    QObject::connect(&m_window, &QWindow::heightChanged, m_view,
                     [this](int height) { m_view->setHeight(height); });
    m_window.show();
    m_view->forceActiveFocus();
}

// The player is disposed and the view deleted while the controller still exists; m_owner then
// deletes the player and controller as its children.
PlayerWindow::~PlayerWindow() {
    if (m_player)
        m_player->dispose();
    delete m_view;
}

void PlayerWindow::open(const QString& url, double startSeconds) {
    m_player = new Player(m_owner.get());
    if (startSeconds > 0)
        m_player->openAt(MediaItem(url), startSeconds);
    else
        m_player->open(MediaItem(url));
}

void PlayerWindow::attachView() {
    m_controller = new VideoController(m_player, m_owner.get());
    m_view->setProperty("controller", QVariant::fromValue(m_controller));
}

// Gives null for a null view as well as for a view without a controller.
Player* playerOf(const QQuickItem* videoView) {
    const auto* controller =
        videoView ? videoView->property("controller").value<VideoController*>() : nullptr;
    return controller ? controller->player() : nullptr;
}

int PlayerWindow::framesRendered() const {
    return m_view->property("framesRendered").toInt();
}

bool PlayerWindow::controlsVisible() const {
    return m_view->property("controlsVisible").toBool();
}

QImage PlayerWindow::grab() {
    return m_window.grabWindow();
}

} // namespace kevora::test
