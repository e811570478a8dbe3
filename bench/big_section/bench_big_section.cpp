// A 300,000-movie section over a 20 Mbit/s line: the time until the movie grid's source holds
// the whole section, beside the time the section's single answer would need at that rate.
//
// The demo server sends its player API answers at 20 Mbit/s in all. The single answer of that
// size cannot arrive within the client's 20-second limit, so the source gives it up and loads
// the section category by category; the time measured is all of it, from the start of the
// request to the list being ready, the 20 seconds lost to the single answer included. The
// single answer's time is computed from its byte size (measured on an unthrottled demo server
// with the same catalogue) at the same rate.
//
// Usage: bench_big_section [DEMO_SERVER] [RUNS] [DEMO SERVER OPTIONS…]
//   e.g. bench_big_section build/tools/demo-server/kevora-demo-server 1 --cut-sections-after 48M
#include "app/catalogue/stream_list_source.h"
#include "app/common/account_value.h"
#include "bench_support.h"
#include "support/demo_server_process.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;
using kevora::AccountValue;
using kevora::ScreenRequest;
using kevora::StreamListSource;
using kevora::XtreamAccount;
using kevora::test::DemoServerProcess;

namespace {

using kevora::bench::waitUntil;

constexpr int kItems = 300000;
constexpr double kMegabitsPerSecond = 20;

void print(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

/// Starts the demo server with the large catalogue and these options; says why when it fails.
bool startDemoServer(DemoServerProcess& server, const QStringList& options) {
    if (server.start(QStringList{u"--items"_s, QString::number(kItems)} + options, 180000))
        return true;
    print(server.errorText());
    return false;
}

XtreamAccount accountOf(const DemoServerProcess& server) {
    return XtreamAccount(server.origin, server.username, server.password);
}

/// The byte size of the whole movie section's answer, fetched at full speed.
qint64 wholeAnswerBytes(const XtreamAccount& account) {
    QNetworkAccessManager network;
    const QUrl url(account.base() + u"/player_api.php?username="_s + account.username() +
                   u"&password="_s + account.password() + u"&action=get_vod_streams"_s);
    QNetworkReply* reply = network.get(QNetworkRequest(url));
    qint64 bytes = 0;
    QObject::connect(reply, &QNetworkReply::readyRead, reply,
                     [&] { bytes += reply->readAll().size(); });
    waitUntil([&] { return reply->isFinished(); }, 120000);
    bytes += reply->readAll().size();
    const bool ok = reply->error() == QNetworkReply::NoError;
    reply->deleteLater();
    return ok ? bytes : -1;
}

struct Run {
    bool ready = false;
    int items = 0;
    double totalSeconds = 0;
    double singleGaveUpSeconds = -1; ///< when the first category count appeared
    QString lastProgress;
    QString error;
};

Run loadSection(const XtreamAccount& account) {
    Run run;
    QElapsedTimer clock;
    StreamListSource source;
    QObject::connect(&source, &ScreenRequest::progressTextChanged, &source, [&] {
        if (run.singleGaveUpSeconds < 0 && !source.progressText().isEmpty())
            run.singleGaveUpSeconds = double(clock.nsecsElapsed()) / 1e9;
        if (!source.progressText().isEmpty())
            run.lastProgress = source.progressText();
    });
    source.setAccount(AccountValue(account));
    source.setKind(kevora::SectionKind::Movies);
    clock.start();
    source.start();
    waitUntil([&] { return source.state() != ScreenRequest::State::Loading; }, 600000);
    run.totalSeconds = double(clock.nsecsElapsed()) / 1e9;
    run.ready = source.state() == ScreenRequest::State::Ready;
    run.items = source.model()->rowCount();
    run.error = source.errorText();
    return run;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const QString program =
        arguments.size() > 1 ? arguments[1] : QStringLiteral(KEVORA_DEMO_SERVER);
    const int runs = arguments.size() > 2 ? std::max(1, arguments[2].toInt()) : 1;
    const QStringList extra = arguments.mid(3);

    qint64 bytes = -1;
    {
        DemoServerProcess fast(program, DemoServerProcess::Log::Discarded);
        if (!startDemoServer(fast, extra))
            return 1;
        bytes = wholeAnswerBytes(accountOf(fast));
    }
    const double rateBytes = kMegabitsPerSecond * 1e6 / 8;
    const double singleSeconds = bytes > 0 ? double(bytes) / rateBytes : -1;
    print(u"whole movie section: %1 items, %2 bytes in one answer (as sent; computed at %3 "
          "Mbit/s: %4 s, past the 20 s time limit)"_s.arg(kItems)
              .arg(bytes)
              .arg(kMegabitsPerSecond)
              .arg(singleSeconds, 0, 'f', 1));

    DemoServerProcess slow(program, DemoServerProcess::Log::Discarded);
    if (!startDemoServer(slow,
                         QStringList{u"--rate"_s, u"%1mbit"_s.arg(kMegabitsPerSecond)} + extra))
        return 1;
    QList<double> totals;
    int items = 0;
    int categories = 0;
    for (int i = 1; i <= runs; ++i) {
        const Run run = loadSection(accountOf(slow));
        if (!run.ready) {
            print(u"run %1: failed after %2 s: %3"_s.arg(i)
                      .arg(run.totalSeconds, 0, 'f', 1)
                      .arg(run.error));
            return 1;
        }
        static const QRegularExpression count(u"of (\\d+)$"_s);
        categories = count.match(run.lastProgress).captured(1).toInt();
        items = run.items;
        totals.append(run.totalSeconds);
        print(u"run %1: %2 items ready after %3 s; the single answer was given up after %4 s, "
              "then %5 categories took %6 s (last progress: \"%7\")"_s.arg(i)
                  .arg(run.items)
                  .arg(run.totalSeconds, 0, 'f', 1)
                  .arg(run.singleGaveUpSeconds, 0, 'f', 1)
                  .arg(categories)
                  .arg(run.totalSeconds - run.singleGaveUpSeconds, 0, 'f', 1)
                  .arg(run.lastProgress));
    }
    std::sort(totals.begin(), totals.end());
    print(u"RESULT items=%1 fallback_s=%2 single_s=%3 categories=%4"_s.arg(items)
              .arg(totals[totals.size() / 2], 0, 'f', 1)
              .arg(singleSeconds, 0, 'f', 1)
              .arg(categories));
    return 0;
}
