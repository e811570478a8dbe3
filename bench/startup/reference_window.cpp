// The floor for start-up: the least a Qt Quick program does before its first window shows.
#include <QGuiApplication>
#include <QQuickView>
#include <QUrl>

using namespace Qt::StringLiterals;

int main(int argc, char** argv) {
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    QQuickView view;
    view.setTitle(u"kevora-reference"_s);
    view.setColor(QColor(0x04, 0x0B, 0x24));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(1280, 720);
    view.setSource(QUrl(u"qrc:/bench/Reference.qml"_s));
    view.show();
    return QGuiApplication::exec();
}
