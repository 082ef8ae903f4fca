// tonkura with no arguments, or --window: the program's dialog. Without a display the
// program runs on the console instead and says so once.
#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "Backends.h"
#include "CGuideWindow.h"
#include "CKeyCapture.h"
#include "CX11HotKeys.h"
#include "app/CGuideDlg.h"
#include "app/Folders.h"
#include "app/GuideAdapters.h"
#include "cli/CliCommon.h"
#include "player/CMidiOut.h"
#include "speech/CGuideSounds.h"
#include "speech/CSpeechCommon.h"
#include "speech/ITimerQueue.h"

namespace tonkura::cli {

int ConsoleCommand(const Arguments& arguments);

namespace {

constexpr std::string_view kUsage = "tonkura [--window] [--program-folder DIR]";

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

int RunWindow(int argc, char** argv, const std::string& programFolder) {
    QApplication application(argc, argv);
    const std::string shipped = ShippedDataFolder(QApplication::applicationFilePath().toStdString());
    gui::CGuideWindow window(programFolder, shipped.empty() ? std::string() : shipped + "/help/index.html");

    CSpeechCommon speech(CreateSpeechEngine());
    CSpeechCommonOutput speechOutput(speech);
    CTimerThread timers;
    CGuideDlg* controller = nullptr;
    // Timer failures may be spoken from the timer thread: the window speaks them on its own.
    CGuideSounds sounds(
        timers,
        [&window, &controller](std::string_view text) {
            QMetaObject::invokeMethod(&window, [&controller, sentence = std::string(text)] {
                if (controller != nullptr) controller->SpeakText(sentence);
            });
        });
    const std::unique_ptr<IAudioOut> beeps = OpenAudioOutput();
    sounds.SetAudioOut(beeps.get());
    CMidiOutputs outputs;
    sounds.OpenOutput(std::make_unique<CMidiOut>(outputs));
    CGuideSoundsOutput soundOutput(sounds);

    const std::unique_ptr<IMixer> mixer = OpenMixer();
    CGuideDlg guide(
        GuideDlgSetup{window, speechOutput, soundOutput, programFolder, DocumentsFolder(), WaitShowing, mixer.get()});
    controller = &guide;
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

    window.show();
    window.activateWindow();
    guide.Initialize();
    guide.DrainEvents();
    window.exec();
    guide.Shutdown();  // does nothing when the dialog already said goodbye
    guide.SetEventNotifier({});
    application.removeEventFilter(&capture);
    controller = nullptr;
    sounds.CloseOutput();
    return 0;
}

}  // namespace

int WindowCommand(const Arguments& arguments) {
    std::string programFolder;
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--program-folder" && i + 1 < arguments.size()) {
            programFolder = arguments[++i];
        } else {
            return Usage(kUsage);
        }
    }
    if (!DisplayAvailable()) {
        std::fprintf(stderr, "tonkura: 画面がないため、コンソールで動かします。\n");
        return ConsoleCommand(arguments);
    }
    if (programFolder.empty()) programFolder = DefaultProgramFolder();
    if (!EnsureFolder(programFolder)) {
        std::fprintf(stderr, "tonkura: cannot create the program folder %s\n", programFolder.c_str());
        return 1;
    }
    static char name[] = "tonkura";
    char* argv[] = {name, nullptr};
    return RunWindow(1, argv, programFolder);
}

}  // namespace tonkura::cli
