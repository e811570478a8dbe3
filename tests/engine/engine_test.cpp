/*
 * Exercises the engine's C interface inside one Qt process. Most tests build a project, create an
 * engine and a view controller from it, then let the event loop run until the effects appear.
 * Those effects are read back from the shared recordedCalls() record, from a counter handed over
 * as callback data, and from Qt's list of top-level windows. The record outlives a single test, so
 * it is emptied before each one.
 */
#include "kevora/engine.h"
#include "recording_app.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <QTest>
#include <cstdio>
#include <string>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// unique_ptr skips its deleter for null, so a failed create can be held as well, and a test that
// returns early from a QVERIFY still destroys its controller.
struct ControllerDeleter {
    void operator()(KevViewController* controller) const {
        kev_view_controller_destroy(controller);
    }
};
using ViewControllerPtr = std::unique_ptr<KevViewController, ControllerDeleter>;

/// `arguments` must outlive the project.
KevEngineProject projectFor(const wchar_t* appLibrary, const std::vector<const char*>& arguments) {
    // Filled by position, so the values must stay in the order of the struct's fields.
    return KevEngineProject{
        sizeof(KevEngineProject),           L"assets",       L"icudtl.dat", appLibrary,
        static_cast<int>(arguments.size()), arguments.data()};
}

// Returned by value: callers keep it in a local because the project only holds its c_str().
std::wstring recordingAppPath() {
    return QStringLiteral(RECORDING_APP_PATH).toStdWString();
}

// A lasting object rather than a temporary, because the project keeps a pointer to its elements.
const std::vector<const char*> none;

void countFrame(void* counter) {
    ++*static_cast<int*>(counter);
}

// Writes to the same list as the app's entry, which makes the order between plugin steps and entry
// comparable.
void recordStep(void* name) {
    recordedCalls().events.append(QString::fromUtf8(static_cast<const char*>(name)));
}

/// Runs `call` with stderr sent to a file and gives what it wrote.
template <typename Call>
QByteArray capturedStderr(Call call) {
    QTemporaryFile file;
    // Without a file the call is not run at all, and its captured variables keep their earlier
    // values.
    if (!file.open())
        return {};
    // Text buffered earlier must reach the real stderr before the descriptor is switched.
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    dup2(file.handle(), STDERR_FILENO);
    call();
    // Flushed before switching back, or buffered output would miss the file.
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    // The duplicated descriptor shares the file's offset, which now stands after the written text.
    file.seek(0);
    return file.readAll();
}

// Hidden windows count too. With several, the last one listed wins, so tests rely on a single one
// existing.
QQuickWindow* onlyQuickWindow() {
    QQuickWindow* found = nullptr;
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (auto* quick = qobject_cast<QQuickWindow*>(window))
            found = quick;
    return found;
}

} // namespace

class EngineTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { recordedCalls() = {}; }

    void missingAppLibraryMakesNoEngine() {
        const auto project = projectFor(L"no/such/app.so", none);
        QCOMPARE(kev_engine_create(&project), nullptr);
    }

    void runsPluginStepsThenTheAppEntryWithItsArguments() {
        const std::wstring app = recordingAppPath();
        // The bytes c3 a9 are é in UTF-8; the comparison with u"café" below fails if they are
        // decoded as Latin-1.
        const std::vector<const char*> arguments{"--flag", "caf\xc3\xa9"};
        const auto project = projectFor(app.c_str(), arguments);
        KevEngine* engine = kev_engine_create(&project);
        QVERIFY(engine != nullptr);
        ViewControllerPtr controller(kev_view_controller_create(640, 360, engine));
        QVERIFY(kev_view_controller_get_view(controller.get()) != nullptr);

        // Registered after the controller exists, as the host does: still before the entry.
        KevPluginRegistry* registry = kev_engine_get_plugin_registry(engine);
        // Static, since the steps read these texts later, from the event loop.
        static char first[] = "first plugin";
        static char second[] = "second plugin";
        KevPluginRegistrar* registrar = kev_plugin_registry_get_registrar(registry, "First");
        QCOMPARE(kev_plugin_registrar_get_name(registrar), "First");
        kev_plugin_registrar_add_step(registrar, recordStep, first);
        kev_plugin_registrar_add_step(kev_plugin_registry_get_registrar(registry, "Second"),
                                      recordStep, second);
        // No event loop has run yet, so adding a step must not run it.
        QVERIFY(recordedCalls().events.isEmpty());

        QTRY_COMPARE(recordedCalls().events,
                     (QStringList{u"first plugin"_s, u"second plugin"_s, u"entry"_s}));
        QCOMPARE(recordedCalls().entryArguments, (QStringList{u"--flag"_s, u"café"_s}));
        QVERIFY(recordedCalls().assetsPath.endsWith(u"/assets"_s));
        QVERIFY(QDir::isAbsolutePath(recordedCalls().assetsPath));
    }

    void nextFrameCallbackFiresOnceForAHiddenViewAndAgainWhenShown() {
        const std::wstring app = recordingAppPath();
        const auto project = projectFor(app.c_str(), none);
        KevEngine* engine = kev_engine_create(&project);
        ViewControllerPtr controller(kev_view_controller_create(320, 200, engine));
        KevView* view = kev_view_controller_get_view(controller.get());

        int frames = 0;
        kev_engine_set_next_frame_callback(engine, countFrame, &frames);
        kev_view_controller_force_redraw(controller.get());
        QQuickWindow* window = onlyQuickWindow();
        QVERIFY(window != nullptr);
        QTRY_COMPARE(frames, 1);
        QVERIFY(!window->isVisible());
        // Keeps the event loop running, so that an unwanted second call would be counted.
        QTest::qWait(100);
        QCOMPARE(frames, 1);

        kev_view_show(view);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        kev_engine_set_next_frame_callback(engine, countFrame, &frames);
        kev_view_controller_force_redraw(controller.get());
        QTRY_COMPARE(frames, 2);
        // The size was given in physical pixels: at a ratio of 2 the window measures 160 x 100.
        QCOMPARE(window->size(), QSize(320, 200) / window->devicePixelRatio());
    }

    void viewOfNoSizeFailsWithTheMessage() {
        const std::wstring app = recordingAppPath();
        const auto project = projectFor(app.c_str(), none);
        KevViewController* raw = nullptr;
        // The engine is created inside the capture too, so anything it printed would also break
        // the exact comparison.
        const QByteArray printed = capturedStderr(
            [&] { raw = kev_view_controller_create(0, 0, kev_engine_create(&project)); });
        ViewControllerPtr controller(raw);
        QVERIFY(controller != nullptr);
        QVERIFY(kev_view_controller_get_engine(controller.get()) != nullptr);
        QCOMPARE(kev_view_controller_get_view(controller.get()), nullptr);
        QCOMPARE(printed, QByteArray("Failed to create view controller.\n"));
    }

    void releasingTheControllerClosesTheView() {
        const std::wstring app = recordingAppPath();
        const auto project = projectFor(app.c_str(), none);
        ViewControllerPtr controller(
            kev_view_controller_create(200, 100, kev_engine_create(&project)));
        QTRY_COMPARE(recordedCalls().events, QStringList{u"entry"_s});
        QVERIFY(onlyQuickWindow() != nullptr);
        // No event loop runs before the next check: the window must be gone when the destroy call
        // returns.
        controller.reset();
        QCOMPARE(onlyQuickWindow(), nullptr);
    }
};

int main(int argc, char** argv) {
    // Has to come before the first Quick window sets up its rendering.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    EngineTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "engine_test.moc"
