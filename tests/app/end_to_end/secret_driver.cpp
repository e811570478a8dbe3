// Does what a user does with the account and stream addresses (secretSteps), in the home folder
// and with the output the secrets check gives it, and says how each step went; never a value.
// Once every step has run it waits for a line on its standard input, so that the files it made
// can be scanned while they are still there.
#include "core/xtream/xtream_account.h"
#include "secret_steps.h"
#include "secret_values.h"
#include "support/media/player_window.h"
#include "support/media/test_streams.h"
#include "support/panel_api.h"

#include <QGuiApplication>
#include <cstdio>
#include <iostream>
#include <string>

using namespace Qt::StringLiterals;
using namespace kevora::test;

namespace {

void say(const QString& line) {
    std::fputs(qPrintable(line + u'\n'), stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    prepareAppEnvironment();
    prepareMediaLibrary();
    TestStreams streams;
    if (!streams.ok()) {
        say(u"the test streams could not be made"_s);
        return 1;
    }
    // Signs in; lists live categories and two channels; fails the movie categories and the guide
    // as a broken panel does.
    HttpResponse broken = HttpResponse::withBody("<html>Fatal error</html>", "text/html");
    broken.status = 500;
    const HttpResponse active = jsonAnswer(R"({"user_info":{"auth":1,"status":"Active"}})");
    servePanel(
        streams.server(),
        {{QString(), active},
         {u"get_live_categories"_s, jsonAnswer(categoriesAnswer({{u"1"_s, u"News"_s}}))},
         {u"get_live_streams"_s,
          jsonAnswer(
              R"([{"name":"Test channel","stream_type":"live","stream_id":1,"category_id":"1"},)"
              R"({"name":"Second channel","stream_type":"live","stream_id":2,)"
              R"("category_id":"1"}])")},
         {u"get_short_epg"_s, HttpResponse::withStatus(500)},
         {u"get_vod_categories"_s, broken}},
        active);

    int failed = 0;
    {
        AppWindow app;
        SecretStepContext context{
            app, streams,
            kevora::XtreamAccount(streams.server().origin(), secretUsername(), secretPassword()),
            kevora::StreamItem{1, "Test channel", failingLogo().toStdString(), "1", "live", {}}};
        const std::vector<SecretStep>& steps = secretSteps();
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const QString fault = steps[i].run(context);
            say(u"step "_s + QString::number(i + 1) + u" ("_s + QString::fromLatin1(steps[i].name) +
                u"): "_s + (fault.isEmpty() ? u"ok"_s : u"failed: "_s + fault));
            if (!fault.isEmpty())
                ++failed;
        }
        say(QString::fromLatin1(stepsDoneLine));
        std::string go;
        std::getline(std::cin, go);
    }
    return failed == 0 ? 0 : 1;
}
