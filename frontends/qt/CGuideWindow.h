#pragma once

#include <QDialog>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "app/IWindow.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QPlainTextEdit;
class QSlider;
class QSpinBox;

namespace tonkura {
class CGuideDlg;
}

namespace tonkura::gui {

class CX11HotKeys;

// The dialog "Tonkura": the guide boxes and the settings controls. Each control carries
// the name of its label for screen readers. The controller is attached after
// construction, since it needs the window to be built.
class CGuideWindow final : public QDialog, public IWindow {
public:
    explicit CGuideWindow(std::string programFolder, std::string helpFile);
    ~CGuideWindow() override;

    void Attach(CGuideDlg& controller);
    // The folder and file choosers call this around their run, so keys reach them.
    void SetPassThroughHandler(std::function<void(bool)> handler) { passThrough_ = std::move(handler); }

    // IWindow
    void SetGuideContent(std::string_view text) override;
    void SetGuideShortcut(std::string_view text) override;
    void SetVoiceItems(const std::vector<std::string>& names, int selected) override;
    void SetFormatItems(const std::vector<std::string>& names, int selected) override;
    void SetRate(int rate) override;
    void SetVolume(int volume) override;
    void SetDataFolder(std::string_view path) override;
    void SetShortcutFile(std::string_view path) override;
    void SetChordDelay(int delayInMs) override;
    void SetReadingModeItems(const std::vector<ComboItem>& items, int selectedData) override;
    void SetRestSoundItems(const std::vector<ComboItem>& items, int selectedData) override;
    void SetBeatSoundItems(const std::vector<ComboItem>& items, int selectedData) override;
    [[nodiscard]] bool IsActive() const override;
    bool RegisterHotKey(int id, uint32_t virtualKey, bool ctrl, bool shift, bool alt) override;
    void UnregisterHotKey(int id) override;
    void ShowMessage(std::string_view text) override;
    void Close() override;

    std::optional<PanelAnswer> OpenPanelKeys() override;
    PanelAnswer PanelKey(const KeyPress& key) override;
    void ClosePanelKeys() override;

    // Ends the dialog; the controller says goodbye first, with the window still shown.
    void done(int result) override;

private:
    void BuildControls();
    void ConnectControls();
    void BrowseDataFolder();
    void BrowseShortcutFile();
    void OpenHelp();
    [[nodiscard]] PanelAnswer PanelFocus() const;

    std::string programFolder_;
    std::string helpFile_;
    CGuideDlg* controller_ = nullptr;
    std::function<void(bool)> passThrough_;
    std::unique_ptr<CX11HotKeys> hotKeys_;
    bool closing_ = false;

    QComboBox* voice_ = nullptr;
    QSlider* rate_ = nullptr;
    QSlider* volume_ = nullptr;
    QComboBox* format_ = nullptr;
    QLineEdit* guideShortcut_ = nullptr;
    QPlainTextEdit* guideContent_ = nullptr;
    QWidget* keyTarget_ = nullptr;
    QLineEdit* dataFolder_ = nullptr;
    QComboBox* readingMode_ = nullptr;
    QLineEdit* shortcutFile_ = nullptr;
    QSpinBox* chordDelay_ = nullptr;
    QComboBox* restSound_ = nullptr;
    QComboBox* beatSound_ = nullptr;
    QPushButton* browseData_ = nullptr;
    QPushButton* browseShortcuts_ = nullptr;
    // The panel's controls in PanelControls() order; the focus the panel keys move.
    std::array<QWidget*, kPanelControlCount> panel_{};
    size_t panelFocus_ = 0;
    // Where the focus was before the panel took the keys, to give it back there.
    QPointer<QWidget> beforePanel_;
};

}  // namespace tonkura::gui
