#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/CGuideDlg.h"
#include "app/ScreenReader.h"

namespace tonkura {
class CGuideSounds;
class CGuideSoundsOutput;
class CSpeechCommon;
class CSpeechCommonOutput;
class CTimerThread;
class IMidiOutProvider;
class CFilePlayer;
class IAudioOut;
}  // namespace tonkura

namespace tonkura::frontend {

class CSharedMidiPort;

// What differs between the window and the console.
struct ProgramSetup {
    std::string programFolder;
    IWindow& window;
    // The voice; none: the system's speech engine.
    ISpeechOutput* speech = nullptr;
    // Every MIDI message sent is written here too (the console's --midi-log).
    std::FILE* midiLog = nullptr;
    // The farewell's wait on the window thread; empty: none.
    std::function<void(std::chrono::milliseconds)> farewellWait;
    // Runs a task on the window thread (the guide sounds' timer speaks its failures there).
    std::function<void(std::function<void()>)> runOnWindowThread;
    // Navigation beeps on the audio output.
    bool beeps = false;
    // Data shipped with the program (the song library's source); empty: none.
    std::string shippedDataFolder;
    // A song file named on the command line, opened at start-up; empty: a new song.
    std::string songFile;
    // The embedded synth's sound library; empty: the system's General MIDI one.
    std::string soundfont;
    // Tells whether a screen reader runs; none: the built-in voice speaks.
    IScreenReaderWatch* screenReader = nullptr;
};

// The program's object graph, built in one place for every front end: voice, guide
// sounds, the one MIDI port (opened on a thread while the greeting is said; the keys
// answer meanwhile and the guide sounds begin once it is open), the song player, the
// arranger, the mixer check and the controller.
class CProgram {
public:
    explicit CProgram(ProgramSetup setup);
    ~CProgram();
    CProgram(const CProgram&) = delete;
    CProgram& operator=(const CProgram&) = delete;

    [[nodiscard]] CGuideDlg& Guide() { return *guide_; }
    // The greeting; the instruments follow as a posted event once the MIDI port is open
    // (loading a large sound library takes seconds). False when interruptFd is readable
    // already (a termination signal): the caller then ends the program.
    bool Start(int interruptFd = -1);
    // For scripted input only (keys read from a file, where a person would wait for the
    // sound anyway): waits until the port has opened or failed, so every key sounds.
    void WaitForPort();
    // The controller shuts down (settings written), then the guide sounds close.
    void Finish(ShutdownKind kind);

private:
    ProgramSetup setup_;
    std::unique_ptr<CSpeechCommon> speechEngine_;
    std::unique_ptr<CSpeechCommonOutput> speechOutput_;
    std::unique_ptr<IVoiceBackEnds> backEnds_;
    std::unique_ptr<CScreenReaderVoice> screenReaderVoice_;
    std::unique_ptr<CTimerThread> timers_;
    std::unique_ptr<IAudioOut> beepOutput_;
    std::unique_ptr<CGuideSounds> sounds_;
    std::unique_ptr<IMidiOutProvider> outputs_;
    std::unique_ptr<CSharedMidiPort> port_;
    // Before each play, on the arrangement's thread: waits while the port opens and tries
    // a missing device again; fails, saying why, when there is still none.
    [[nodiscard]] Status PreparePort();
    // Opens the port (the device, then its sound library); false without one.
    bool OpenPort(bool reportFailure, const std::function<void()>& deviceAnswered = {});

    std::thread opener_;
    std::mutex portMutex_;
    std::condition_variable portChanged_;
    bool portOpening_ = false;
    bool portOpen_ = false;
    std::unique_ptr<CGuideSoundsOutput> soundOutput_;
    std::unique_ptr<CFilePlayer> player_;
    std::unique_ptr<IArranger> arranger_;
    std::unique_ptr<IMixer> mixer_;
    std::unique_ptr<CGuideDlg> guide_;
};

}  // namespace tonkura::frontend
