#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/SettingsPanel.h"

namespace tonkura {

// One item of a settings combo box: the text shown and the value it stands for.
struct ComboItem {
    std::string text;
    int data = 0;
};

// What the controller needs of its window: the guide boxes, the settings controls and the
// system-wide hot keys. The controller calls it on the window thread only. Texts are UTF-8.
class IWindow {
public:
    virtual ~IWindow() = default;

    // "ガイド内容": the last text spoken.
    virtual void SetGuideContent(std::string_view text) = 0;
    // "ガイドショートカット": the name of the status hot key.
    virtual void SetGuideShortcut(std::string_view text) = 0;

    // Settings controls. The window reports the user's changes back through the controller's
    // On... operations; values set here must not be reported back.
    virtual void SetVoiceItems(const std::vector<std::string>& names, int selected) = 0;
    virtual void SetFormatItems(const std::vector<std::string>& names, int selected) = 0;
    virtual void SetRate(int rate) = 0;        // slider -10..10
    virtual void SetVolume(int volume) = 0;    // slider 0..100
    virtual void SetDataFolder(std::string_view path) = 0;
    virtual void SetShortcutFile(std::string_view path) = 0;
    virtual void SetChordDelay(int delayInMs) = 0;  // up-down 0..100
    // The three combos select the item whose data equals selectedData.
    virtual void SetReadingModeItems(const std::vector<ComboItem>& items, int selectedData) = 0;
    virtual void SetRestSoundItems(const std::vector<ComboItem>& items, int selectedData) = 0;
    virtual void SetBeatSoundItems(const std::vector<ComboItem>& items, int selectedData) = 0;

    // True while the window is the active one, so keys reach the program.
    [[nodiscard]] virtual bool IsActive() const = 0;

    // System-wide hot key: id 0 is the status key, id 1 only tests whether a key is free.
    // False when the key belongs to other software or cannot be grabbed at all.
    virtual bool RegisterHotKey(int id, uint32_t virtualKey, bool ctrl, bool shift, bool alt) = 0;
    virtual void UnregisterHotKey(int id) = 0;

    // A message box the user closes with Enter or Esc; returns when it is closed. The
    // controller has spoken the text already.
    virtual void ShowMessage(std::string_view text) = 0;

    // Ends the window (the exit command); the window then shuts the controller down.
    virtual void Close() = 0;

    // The settings panel by keyboard (the panel key's mode). OpenPanelKeys puts the focus on
    // the panel's first control and names it; nothing when there is no panel to work.
    // PanelKey works one key there as any dialog does and names the control that has the
    // focus after it; ClosePanelKeys gives the focus back to where the program's keys go.
    virtual std::optional<PanelAnswer> OpenPanelKeys() { return std::nullopt; }
    virtual PanelAnswer PanelKey(const KeyPress& key) {
        (void)key;
        return {};
    }
    virtual void ClosePanelKeys() {}
};

// A window that shows nothing: always active, every hot key granted, closing ignored, no
// settings panel.
class CNullWindow : public IWindow {
public:
    void SetGuideContent(std::string_view) override {}
    void SetGuideShortcut(std::string_view) override {}
    void SetVoiceItems(const std::vector<std::string>&, int) override {}
    void SetFormatItems(const std::vector<std::string>&, int) override {}
    void SetRate(int) override {}
    void SetVolume(int) override {}
    void SetDataFolder(std::string_view) override {}
    void SetShortcutFile(std::string_view) override {}
    void SetChordDelay(int) override {}
    void SetReadingModeItems(const std::vector<ComboItem>&, int) override {}
    void SetRestSoundItems(const std::vector<ComboItem>&, int) override {}
    void SetBeatSoundItems(const std::vector<ComboItem>&, int) override {}
    [[nodiscard]] bool IsActive() const override { return true; }
    bool RegisterHotKey(int, uint32_t, bool, bool, bool) override { return true; }
    void UnregisterHotKey(int) override {}
    void ShowMessage(std::string_view) override {}
    void Close() override {}
};

}  // namespace tonkura

namespace tonkura {

// A window that shows nothing but whose settings panel can be worked by keys: the values
// the controller sets are kept in a headless panel. For the console and the tests.
class CPanelWindow : public CNullWindow {
public:
    void SetVoiceItems(const std::vector<std::string>& names, int selected) override {
        panel_.SetItems(PanelSetting::Voice, names, selected);
    }
    void SetFormatItems(const std::vector<std::string>& names, int selected) override {
        panel_.SetItems(PanelSetting::Format, names, selected);
    }
    void SetRate(int rate) override { panel_.SetNumber(PanelSetting::Rate, rate); }
    void SetVolume(int volume) override { panel_.SetNumber(PanelSetting::Volume, volume); }
    void SetDataFolder(std::string_view path) override { panel_.SetText(PanelSetting::DataFolder, path); }
    void SetShortcutFile(std::string_view path) override { panel_.SetText(PanelSetting::ShortcutFile, path); }
    void SetGuideShortcut(std::string_view text) override { panel_.SetText(PanelSetting::GuideShortcut, text); }
    void SetChordDelay(int delayInMs) override { panel_.SetNumber(PanelSetting::ChordDelay, delayInMs); }
    void SetReadingModeItems(const std::vector<ComboItem>& items, int selectedData) override {
        panel_.SetItems(PanelSetting::ReadingMode, items, selectedData);
    }
    void SetRestSoundItems(const std::vector<ComboItem>& items, int selectedData) override {
        panel_.SetItems(PanelSetting::RestSound, items, selectedData);
    }
    void SetBeatSoundItems(const std::vector<ComboItem>& items, int selectedData) override {
        panel_.SetItems(PanelSetting::BeatSound, items, selectedData);
    }
    std::optional<PanelAnswer> OpenPanelKeys() override { return panel_.Open(); }
    PanelAnswer PanelKey(const KeyPress& key) override { return panel_.Key(key); }

    [[nodiscard]] const CHeadlessPanel& Panel() const { return panel_; }

private:
    CHeadlessPanel panel_;
};

}  // namespace tonkura
