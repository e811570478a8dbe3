// kevora-demo-server: a sample Xtream Codes panel on 127.0.0.1 with generated test streams.

#include "demo_options.h"
#include "demo_server.h"

#include <QGuiApplication>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

void printLine(std::FILE* stream, const QString& line) {
    std::fputs((line + u'\n').toUtf8().constData(), stream);
    std::fflush(stream);
}

} // namespace

int main(int argc, char* argv[]) {
    // The server draws its pictures but never shows a window.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(u"kevora-demo-server"_s);

    QString problem;
    const std::optional<kevora::demo::DemoOptions> options =
        kevora::demo::parseDemoOptions(QGuiApplication::arguments(), problem);
    if (!options) {
        printLine(stderr, problem);
        return 2;
    }

    kevora::demo::DemoServer server(*options);
    // The first line of output is what tools and people read to connect; it names the demo
    // account's credentials on purpose. Nothing else goes to standard output.
    const auto greet = [&] {
        printLine(stdout, u"server="_s + server.origin() + u" username="_s + options->username +
                              u" password="_s + options->password);
    };
    QObject::connect(&server, &kevora::demo::DemoServer::streamsReady, &app, greet);
    QObject::connect(&server, &kevora::demo::DemoServer::streamsFailed, &app,
                     [&](const QString& reason) {
                         printLine(stderr, u"Streams are not available: "_s + reason);
                         greet();
                     });
    if (!server.start()) {
        printLine(stderr,
                  u"Cannot listen on 127.0.0.1"_s +
                      (options->port ? u" port "_s + QString::number(options->port) : QString()) +
                      u"."_s);
        return 1;
    }
    // Said only when ffmpeg has work to do: a first run takes a while, later ones reuse the files.
    if (server.makingStreams())
        printLine(stderr, u"Preparing the test streams in "_s + options->cacheFolder + u" …"_s);
    return QGuiApplication::exec();
}
