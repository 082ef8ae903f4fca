// tonkura with no arguments, or --window: the program's dialog. Without a display the
// program runs on the console instead and says so once.
#include <QApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "CGuideWindow.h"
#include "CKeyCapture.h"
#include "CScreenReaderWatch.h"
#include "CX11HotKeys.h"
#include "BackEndTables.h"
#include "app/CGuideDlg.h"
#include "app/Folders.h"
#include "common/CProgram.h"
#include "common/CTerminationSignals.h"
#include "common/KnowledgeFolders.h"

namespace tonkura::gui {
namespace {

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// A display that answers, a Wayland display, or a Qt platform named by the user. Qt ends
// the whole process when its display does not answer, so X is asked first.
bool DisplayAvailable() {
    if (IsSet("QT_QPA_PLATFORM") || IsSet("WAYLAND_DISPLAY")) return true;
    return IsSet("DISPLAY") && gui::XDisplayAnswers();
}

// Waits on the window thread while the window still paints and screen readers can still
// read it; keys typed meanwhile wait.
void WaitShowing(std::chrono::milliseconds time) {
    QEventLoop loop;
    QTimer::singleShot(time, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

int RunWindow(int argc, char** argv, const std::string& programFolder, const std::string& songFile) {
    frontend::CTerminationSignals termination;
    QApplication application(argc, argv);
    const std::string shipped = frontend::ShippedDataFolder();
    gui::CGuideWindow window(programFolder, shipped.empty() ? std::string() : shipped + "/help/index.html");

    gui::CScreenReaderWatch screenReader;
    // Timer failures may be spoken from the timer thread: the window speaks them on its own.
    frontend::CProgram program(frontend::ProgramSetup{
        programFolder, window, nullptr, nullptr, WaitShowing,
        [&window](std::function<void()> task) { QMetaObject::invokeMethod(&window, std::move(task)); }, true,
        shipped, songFile, {}, &screenReader});
    CGuideDlg& guide = program.Guide();
    window.Attach(guide);

    gui::CKeyCapture capture([&guide](uint32_t virtualKey, bool ctrl, bool shift, bool alt) {
        guide.HandleKey(virtualKey, ctrl, shift, alt);
    });
    window.SetPassThroughHandler([&capture, &guide](bool on) {
        capture.SetPassThrough(on);
        guide.SetPassThrough(on);
    });
    application.installEventFilter(&capture);
    // Messages posted from other threads are handled on this one, in order.
    guide.SetEventNotifier([&window, &guide] {
        QMetaObject::invokeMethod(&window, [&guide] { guide.DrainEvents(); }, Qt::QueuedConnection);
    });
    // A signal ends the program as the exit key does, without the farewell's wait.
    std::unique_ptr<QSocketNotifier> signalWatch;
    if (termination.ReadFd() >= 0) {
        signalWatch = std::make_unique<QSocketNotifier>(termination.ReadFd(), QSocketNotifier::Read);
        QObject::connect(signalWatch.get(), &QSocketNotifier::activated, &window, [&program, &window] {
            program.Finish(ShutdownKind::Signal);
            window.accept();
        });
    }

    window.show();
    window.activateWindow();
    if (program.Start(termination.ReadFd())) {
        window.exec();
    } else {
        program.Finish(ShutdownKind::Signal);
    }
    signalWatch.reset();
    program.Finish(ShutdownKind::Farewell);  // does nothing when the program already ended
    guide.SetEventNotifier({});
    application.removeEventFilter(&capture);
    return 0;
}

int RunWindowWithArguments(const std::string& programFolder, const std::string& songFile) {
    static char name[] = "tonkura";
    char* argv[] = {name, nullptr};
    return RunWindow(1, argv, programFolder, songFile);
}

}  // namespace

}  // namespace tonkura::gui

// The window module's entry.
extern "C" __attribute__((visibility("default"))) const tonkura::WindowBackEnd* tonkura_window_backend() {
    static const tonkura::WindowBackEnd table{tonkura::kBackEndTableVersion, tonkura::gui::DisplayAvailable,
                                             tonkura::gui::RunWindowWithArguments};
    return &table;
}
