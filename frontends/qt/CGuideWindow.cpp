/*
 * Builds the settings dialog and joins it to its controller in both directions: the controller
 * fills the controls through the setters, and the controls' change signals report the user's
 * choices back. Setters of connected controls block those signals, so a value written by the
 * controller does not return as a choice. The window is built first and Attach makes the
 * connections; until then controller_ is null. The panel methods let keys work the same controls,
 * whose signals then fire as for a mouse. Every way of ending the dialog passes through done(),
 * which shuts the controller down once.
 */
#include "CGuideWindow.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QUrl>

#include <algorithm>

#include "CX11HotKeys.h"
#include "app/CGuideDlg.h"
#include "common/GeneralErrors.h"

namespace tonkura::gui {
namespace {

// The size is passed along because a string_view need not end in a zero byte.
QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// A control and its label: the label names the control for screen readers too.
template <class Control>
Control* Labelled(Control* control, QLabel* label) {
    label->setBuddy(control);
    // NamedComboFactory looks for this name: a combo without one keeps Qt's own accessible
    // interface.
    control->setAccessibleName(label->text());
    return control;
}

// selectedData is matched against the items' data, not their positions: with data 0, 2, 5 and
// selectedData 5, index 2 becomes current. If nothing matches, findData gives -1 and the box shows
// no choice. Signals stay blocked for the whole refill, since clearing the box and adding the
// first item both change the current index.
void FillItems(QComboBox* combo, const std::vector<ComboItem>& items, int selectedData) {
    const QSignalBlocker quiet(combo);
    combo->clear();
    for (const ComboItem& item : items) combo->addItem(FromUtf8(item.text), item.data);
    combo->setCurrentIndex(combo->findData(selectedData));
}

// Here selected is a position in names, and -1 leaves nothing current. Signals are blocked for the
// same reason as in FillItems.
void FillNames(QComboBox* combo, const std::vector<std::string>& names, int selected) {
    const QSignalBlocker quiet(combo);
    combo->clear();
    for (const std::string& name : names) combo->addItem(FromUtf8(name));
    combo->setCurrentIndex(selected);
}

// On Linux Qt names a combo box by its current text and leaves the label to a relation,
// which not every screen reader follows: a combo that was given a name keeps it. Its value
// is its current item, exposed as the combo's read-only text: that is where screen readers
// look for a combo's value when it offers no selection (Qt's value text never reaches the
// accessibility bus, so the label alone was read, twice).
class CNamedComboAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit CNamedComboAccessible(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    // The cast matters: with two base classes the text interface lies at another address than
    // this, and the caller gets only a void pointer. Without this answer Qt would not find the
    // text functions below.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    // This overload belongs to QAccessibleInterface and answers by kind; the one with two offsets
    // belongs to the text interface. Kinds other than name and value are left to the base class.
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) return Combo()->accessibleName();
        if (kind == QAccessible::Value) return Combo()->currentText();
        return QAccessibleWidget::text(kind);
    }

    // QAccessibleTextInterface: the current item's text, read-only, nothing selected.
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    // Offsets count UTF-16 units, as characterCount does, and a negative endOffset means up to the
    // end. For "ABCDE", 1 and 3 give "BC", and 1 and -1 give "BCDE". A start of 9 is brought back
    // to 5, and end is never below start, so the result is empty. That also keeps the length from
    // turning negative, which mid() would take as "all the rest".
    QString text(int startOffset, int endOffset) const override {
        const QString current = Combo()->currentText();
        const int start = std::clamp(startOffset, 0, static_cast<int>(current.size()));
        const int end = endOffset < 0 ? static_cast<int>(current.size())
                                      : std::clamp(endOffset, start, static_cast<int>(current.size()));
        return current.mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(Combo()->currentText().size()); }
    // No geometry is offered for single characters: the rectangle is empty, and offsetAtPoint
    // answers -1 for every point.
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    // There are no text attributes to report, so the run they cover is empty and lies at the
    // offset asked for.
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = offset;
        return {};
    }
    // The list of choices, as Qt's own combo interface shows it.
    int childCount() const override { return 1; }
    // The one child is the popup's list view. indexOfChild is the reverse and must agree with it:
    // 0 for the view, -1 for anything else, null included.
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(Combo()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr && child->object() == Combo()->view() ? 0 : -1;
    }
    // Opening the list is the only action offered; the base class's actions are not passed on, and
    // doAction ignores other names.
    QStringList actionNames() const override { return {showMenuAction()}; }
    void doAction(const QString& action) override {
        if (action == showMenuAction()) Combo()->showPopup();
    }

private:
    // The constructor accepts nothing but a QComboBox, so the cast holds.
    QComboBox* Combo() const { return static_cast<QComboBox*>(widget()); }
};

// Qt calls a factory with the object's class name and then with those of its base classes, so
// combos of a derived class get here too and the cast below is valid. Returning null leaves the
// object to the other factories. Qt takes ownership of the interface that is returned.
QAccessibleInterface* NamedComboFactory(const QString& className, QObject* object) {
    if (className != QLatin1String("QComboBox")) return nullptr;
    auto* combo = static_cast<QComboBox*>(object);
    if (combo->accessibleName().isEmpty()) return nullptr;
    return new CNamedComboAccessible(combo);
}

}  // namespace

CGuideWindow::CGuideWindow(std::string programFolder, std::string helpFile)
    : programFolder_(std::move(programFolder)), helpFile_(std::move(helpFile)) {
    setWindowTitle(QStringLiteral("Tonkura"));
    // A static initialiser runs once per process, so a second window does not install the factory
    // again. It comes before BuildControls so that the factory is there when the combos are first
    // asked about.
    [[maybe_unused]] static const bool factoryInstalled = [] {
        QAccessible::installFactory(NamedComboFactory);
        return true;
    }();
    BuildControls();
    // A hot key is posted to the controller as an event that carries its id. The null test covers
    // keys that arrive before Attach.
    hotKeys_ = std::make_unique<CX11HotKeys>([this](int id) {
        if (controller_ != nullptr) controller_->PostEvent({ControllerEventKind::HotKey, static_cast<uint32_t>(id), 0});
    });
}

// Defined here because the header only declares CX11HotKeys, and unique_ptr needs the whole type
// to delete it.
CGuideWindow::~CGuideWindow() = default;

// Lays the controls out in a grid of five columns: label and control in 0 and 1, a second pair in
// 2 and 3, and the browse buttons in 4. No change signal is connected yet, so setting ranges here
// reaches no controller.
void CGuideWindow::BuildControls() {
    auto* grid = new QGridLayout(this);
    int row = 0;
    // row is captured by reference, so each ++row below moves the next call down. guideContent_ is
    // still null while the earlier rows are built, so the comparison can hold only for the guide
    // box itself.
    const auto addRow = [&](int column, const QString& text, QWidget* control, Qt::Alignment alignment = {}) {
        auto* label = new QLabel(text, this);
        grid->addWidget(label, row, column, alignment);
        // The guide content box fills its cell; everything else sits beside its label.
        grid->addWidget(Labelled(control, label), row, column + 1,
                        control == guideContent_ ? Qt::Alignment() : alignment);
    };

    voice_ = new QComboBox(this);
    addRow(0, QStringLiteral("音声"), voice_);
    dataFolder_ = new QLineEdit(this);
    dataFolder_->setReadOnly(true);
    addRow(2, QStringLiteral("データフォルダ"), dataFolder_);
    browseData_ = new QPushButton(QStringLiteral("フォルダ参照"), this);
    browseData_->setAccessibleName(browseData_->text());
    // Both browse buttons carry the same text; the description tells a screen reader's user which
    // of the two has the focus.
    browseData_->setAccessibleDescription(QStringLiteral("データフォルダ"));
    // In a QDialog, push buttons are auto-default: without this, Enter pressed in another control
    // could click one of them.
    browseData_->setAutoDefault(false);
    grid->addWidget(browseData_, row, 4);
    connect(browseData_, &QPushButton::clicked, this, [this] { BrowseDataFolder(); });
    ++row;

    rate_ = new QSlider(Qt::Horizontal, this);
    rate_->setRange(-10, 10);
    addRow(0, QStringLiteral("速度"), rate_);
    readingMode_ = new QComboBox(this);
    addRow(2, QStringLiteral("位置の読み方"), readingMode_);
    ++row;

    volume_ = new QSlider(Qt::Horizontal, this);
    volume_->setRange(0, 100);
    addRow(0, QStringLiteral("音量"), volume_);
    shortcutFile_ = new QLineEdit(this);
    shortcutFile_->setReadOnly(true);
    addRow(2, QStringLiteral("ショートカットデータ"), shortcutFile_);
    browseShortcuts_ = new QPushButton(QStringLiteral("フォルダ参照"), this);
    browseShortcuts_->setAccessibleName(browseShortcuts_->text());
    browseShortcuts_->setAccessibleDescription(QStringLiteral("ショートカットデータ"));
    browseShortcuts_->setAutoDefault(false);
    grid->addWidget(browseShortcuts_, row, 4);
    connect(browseShortcuts_, &QPushButton::clicked, this, [this] { BrowseShortcutFile(); });
    ++row;

    format_ = new QComboBox(this);
    addRow(0, QStringLiteral("出力形式"), format_);
    chordDelay_ = new QSpinBox(this);
    chordDelay_->setRange(0, 100);
    addRow(2, QStringLiteral("コードの発音遅延"), chordDelay_);
    ++row;

    guideShortcut_ = new QLineEdit(this);
    guideShortcut_->setReadOnly(true);
    addRow(0, QStringLiteral("ガイドショートカット"), guideShortcut_);
    restSound_ = new QComboBox(this);
    addRow(2, QStringLiteral("休符の音"), restSound_);
    ++row;

    guideContent_ = new QPlainTextEdit(this);
    guideContent_->setReadOnly(true);
    guideContent_->setMinimumHeight(120);
    addRow(0, QStringLiteral("ガイド内容"), guideContent_, Qt::AlignTop);
    beatSound_ = new QComboBox(this);
    addRow(2, QStringLiteral("拍の音"), beatSound_, Qt::AlignTop);
    ++row;

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setAccessibleName(ok->text());
    ok->setAutoDefault(false);
    // accept() leads to done(), so OK takes the same way out as Close().
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* help = new QPushButton(QStringLiteral("ヘルプ"), this);
    help->setAccessibleName(help->text());
    help->setAutoDefault(false);
    connect(help, &QPushButton::clicked, this, [this] { OpenHelp(); });
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(help);
    grid->addLayout(buttons, row, 0, 1, 5);

    // The order must match PanelControls(): PanelFocus and PanelKey take the control's kind from
    // that table and cast the widget here by it, so an entry out of place would be cast to the
    // wrong class. The guide content box and the OK and help buttons are not part of the panel.
    panel_ = {voice_,       rate_,           volume_,      format_,     guideShortcut_, dataFolder_, browseData_,
              readingMode_, shortcutFile_, browseShortcuts_, chordDelay_, restSound_,     beatSound_};

    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    resize(720, 420);
    // The keys' focus rests on a control with no text: the program speaks every answer itself,
    // and a screen reader reads a text box that changes under the focus aloud as well (over
    // the program's voice). The box's text stays readable on demand.
    keyTarget_ = new QWidget(this);
    keyTarget_->setFocusPolicy(Qt::StrongFocus);
    // It is in no layout, so it is placed by hand, one pixel in size.
    keyTarget_->setGeometry(0, 0, 1, 1);
    keyTarget_->setFocus();
}

// The controller is kept by address and must live as long as the controls can send signals. Call
// this once: a second call would connect everything again, and each change would be reported
// twice.
void CGuideWindow::Attach(CGuideDlg& controller) {
    controller_ = &controller;
    ConnectControls();
}

void CGuideWindow::ConnectControls() {
    // The handlers capture c by reference, which refers to the controller itself and not to this
    // local name, so they stay valid after the method returns.
    CGuideDlg& c = *controller_;
    connect(voice_, &QComboBox::currentIndexChanged, this, [&c](int index) {
        // An index of -1 means that nothing is current, and would become a huge number as size_t.
        if (index >= 0) c.OnVoiceChosen(static_cast<size_t>(index));
    });
    connect(format_, &QComboBox::currentIndexChanged, this, [&c](int index) {
        if (index >= 0) c.OnFormatChosen(static_cast<size_t>(index));
    });
    connect(rate_, &QSlider::valueChanged, this, [&c](int value) { c.OnRateChanged(value); });
    connect(volume_, &QSlider::valueChanged, this, [&c](int value) { c.OnVolumeChanged(value); });
    connect(readingMode_, &QComboBox::currentIndexChanged, this, [this, &c](int index) {
        // Voice and format report a position in the list; this box and the two sound boxes report
        // the data that FillItems stored with the item, which need not equal the position.
        if (index >= 0) c.OnReadingModeChosen(readingMode_->itemData(index).toInt());
    });
    connect(restSound_, &QComboBox::currentIndexChanged, this, [this, &c](int index) {
        if (index >= 0) c.OnRestSoundChosen(restSound_->itemData(index).toInt());
    });
    connect(beatSound_, &QComboBox::currentIndexChanged, this, [this, &c](int index) {
        if (index >= 0) c.OnBeatSoundChosen(beatSound_->itemData(index).toInt());
    });
    connect(chordDelay_, &QSpinBox::valueChanged, this, [&c](int value) { c.OnChordDelayEdited(value); });
}

// This box and the read-only line edits need no signal blocker, as ConnectControls connects
// nothing to them.
void CGuideWindow::SetGuideContent(std::string_view text) { guideContent_->setPlainText(FromUtf8(text)); }

void CGuideWindow::SetGuideShortcut(std::string_view text) { guideShortcut_->setText(FromUtf8(text)); }

void CGuideWindow::SetVoiceItems(const std::vector<std::string>& names, int selected) {
    FillNames(voice_, names, selected);
}

void CGuideWindow::SetFormatItems(const std::vector<std::string>& names, int selected) {
    FillNames(format_, names, selected);
}

// The slider holds the value within -10 to 10: a rate of 15 shows as 10, and with signals blocked
// the controller is not told of the difference.
void CGuideWindow::SetRate(int rate) {
    const QSignalBlocker quiet(rate_);
    rate_->setValue(rate);
}

void CGuideWindow::SetVolume(int volume) {
    const QSignalBlocker quiet(volume_);
    volume_->setValue(volume);
}

void CGuideWindow::SetDataFolder(std::string_view path) { dataFolder_->setText(FromUtf8(path)); }

void CGuideWindow::SetShortcutFile(std::string_view path) { shortcutFile_->setText(FromUtf8(path)); }

// Held within the spin box's range of 0 to 100, again without a signal.
void CGuideWindow::SetChordDelay(int delayInMs) {
    const QSignalBlocker quiet(chordDelay_);
    chordDelay_->setValue(delayInMs);
}

void CGuideWindow::SetReadingModeItems(const std::vector<ComboItem>& items, int selectedData) {
    FillItems(readingMode_, items, selectedData);
}

void CGuideWindow::SetRestSoundItems(const std::vector<ComboItem>& items, int selectedData) {
    FillItems(restSound_, items, selectedData);
}

void CGuideWindow::SetBeatSoundItems(const std::vector<ComboItem>& items, int selectedData) {
    FillItems(beatSound_, items, selectedData);
}

bool CGuideWindow::IsActive() const {
    // Any window of the program counts: a chooser open over the dialog still takes the keys.
    return QApplication::activeWindow() != nullptr;
}

bool CGuideWindow::RegisterHotKey(int id, uint32_t virtualKey, bool ctrl, bool shift, bool alt) {
    // Without global keys nothing can be tested for a clash either: call every key free
    // rather than report all of them as taken by other software.
    if (!hotKeys_->Available()) return id != 0;
    return hotKeys_->Register(id, virtualKey, ctrl, shift, alt);
}

// When global keys are unavailable, RegisterHotKey answers true without registering anything, yet
// such an id is still handed on from here.
void CGuideWindow::UnregisterHotKey(int id) { hotKeys_->Unregister(id); }

void CGuideWindow::Close() {
    // The exit command runs inside the key handler: end the dialog once it has returned.
    QMetaObject::invokeMethod(this, [this] { accept(); }, Qt::QueuedConnection);
}

// accept() and reject() both end here, so OK, Esc, the window's close button and Close() share one
// shutdown. closing_ is set before the call, so a done() that comes in while Shutdown runs does
// not start it again; it is never reset.
void CGuideWindow::done(int result) {
    if (!closing_) {
        closing_ = true;
        if (controller_ != nullptr) controller_->Shutdown();
    }
    QDialog::done(result);
}

// exec() runs its own event loop and returns when the box is closed. The handler is tested before
// each call because calling an empty std::function throws.
void CGuideWindow::ShowMessage(std::string_view text) {
    // Keys go to the box while it is open, so Enter or Esc closes it.
    if (passThrough_) passThrough_(true);
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Tonkura"), FromUtf8(text), QMessageBox::Ok, this);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
    if (passThrough_) passThrough_(false);
}

void CGuideWindow::BrowseDataFolder() {
    if (passThrough_) passThrough_(true);
    // Qt's own chooser is used rather than the desktop's, so it is a window of this application:
    // IsActive() counts it, and an event filter on the application sees its keys.
    const QString folder = QFileDialog::getExistingDirectory(
        this, QStringLiteral("データフォルダを指定してください。"), FromUtf8(programFolder_),
        QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    // Switched off before the result is looked at, so a cancelled choice, which gives an empty
    // path, restores the keys as well.
    if (passThrough_) passThrough_(false);
    if (folder.isEmpty() || controller_ == nullptr) return;
    controller_->OnDataFolderChosen(folder.toStdString());
}

void CGuideWindow::BrowseShortcutFile() {
    if (passThrough_) passThrough_(true);
    QFileDialog chooser(this, QString(), FromUtf8(programFolder_), QStringLiteral("shortcut files (*.dat)"));
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.setFileMode(QFileDialog::ExistingFile);
    // A name typed without an ending gets this one: "mine" is looked up as "mine.dat".
    chooser.setDefaultSuffix(QStringLiteral("dat"));
    // Testing the list for emptiness here is what allows constFirst() below.
    const bool chosen = chooser.exec() == QDialog::Accepted && !chooser.selectedFiles().isEmpty();
    if (passThrough_) passThrough_(false);
    if (!chosen || controller_ == nullptr) return;
    controller_->OnShortcutFileChosen(chooser.selectedFiles().constFirst().toStdString());
}

// ---------------------------------------------------------------- the panel by keyboard

PanelAnswer CGuideWindow::PanelFocus() const {
    // panelFocus_ indexes both tables, and info.kind decides which class the widget is cast to.
    // The value is read from the control itself, so the answer is what the control holds now,
    // whoever set it.
    const PanelControlInfo& info = PanelControls()[panelFocus_];
    QWidget* control = panel_[panelFocus_];
    PanelAnswer answer{std::string(info.label), {}, std::nullopt, false};
    switch (info.kind) {
        case PanelControlKind::Choice: answer.value = static_cast<QComboBox*>(control)->currentText().toStdString(); break;
        case PanelControlKind::Slider:
            answer.value = std::to_string(static_cast<QSlider*>(control)->value());
            break;
        case PanelControlKind::Number: answer.value = std::to_string(static_cast<QSpinBox*>(control)->value()); break;
        case PanelControlKind::Text: answer.value = static_cast<QLineEdit*>(control)->text().toStdString(); break;
        // A button has no value of its own, so the answer gives the word for "button" in its
        // place.
        case PanelControlKind::Button: answer.value = "ボタン"; break;
    }
    return answer;
}

// Starts at the first control, the voice box, each time the panel is opened. The widget focused
// before may be null; ClosePanelKeys allows for that.
std::optional<PanelAnswer> CGuideWindow::OpenPanelKeys() {
    beforePanel_ = QApplication::focusWidget();
    panelFocus_ = 0;
    panel_[0]->setFocus(Qt::TabFocusReason);
    return PanelFocus();
}

// Carries out one key on the focused control and answers with the control that has the focus
// afterwards. What a key means depends on the control's kind, so PanelActionOfKey gets both.
PanelAnswer CGuideWindow::PanelKey(const KeyPress& key) {
    const PanelControlKind kind = PanelControls()[panelFocus_].kind;
    const PanelAction action = PanelActionOfKey(kind, key);
    QWidget* control = panel_[panelFocus_];
    // The controls' own signals tell the controller of a change, as a mouse change does.
    switch (action.kind) {
        case PanelActionKind::None: break;
        case PanelActionKind::NextControl:
        case PanelActionKind::PreviousControl:
            // Going back adds the count less one instead of subtracting one, since panelFocus_ is
            // unsigned and must not drop below 0. With 13 controls, back from 0 is (0 + 12) % 13 =
            // 12, and forward from 12 is 13 % 13 = 0.
            panelFocus_ = (panelFocus_ + (action.kind == PanelActionKind::NextControl ? 1 : kPanelControlCount - 1)) %
                          kPanelControlCount;
            panel_[panelFocus_]->setFocus(action.kind == PanelActionKind::NextControl ? Qt::TabFocusReason
                                                                                      : Qt::BacktabFocusReason);
            break;
        case PanelActionKind::Press:
            // After the key has been handled: the chooser it opens runs its own loop.
            QMetaObject::invokeMethod(static_cast<QPushButton*>(control), &QPushButton::click, Qt::QueuedConnection);
            break;
        default:
            // Text fields and buttons match none of the branches: a key that changes a value
            // leaves them alone, and the answer just repeats them.
            if (kind == PanelControlKind::Choice) {
                auto* combo = static_cast<QComboBox*>(control);
                const int count = combo->count();
                // An empty list would mean a remainder by zero in Cycle and a clamp whose upper
                // limit is -1.
                if (count == 0) break;
                const int current = combo->currentIndex();
                int next = current;
                // In a list, a page moves one item, just as a step does.
                if (action.kind == PanelActionKind::Step || action.kind == PanelActionKind::Page) next += action.direction;
                if (action.kind == PanelActionKind::First) next = 0;
                if (action.kind == PanelActionKind::Last) next = count - 1;
                if (action.kind == PanelActionKind::Cycle) next = (current + 1) % count;
                // Steps stop at the ends while Cycle wraps: with 5 items and index 4 current, a
                // step forward gives 5 and is held at 4, but Cycle gives (4 + 1) % 5 = 0. An
                // unchanged index sends no signal.
                combo->setCurrentIndex(std::clamp(next, 0, count - 1));
            } else if (kind == PanelControlKind::Slider) {
                auto* slider = static_cast<QSlider*>(control);
                if (action.kind == PanelActionKind::Step) {
                    slider->triggerAction(action.direction > 0 ? QAbstractSlider::SliderSingleStepAdd
                                                               : QAbstractSlider::SliderSingleStepSub);
                }
                if (action.kind == PanelActionKind::Page) {
                    // BuildControls sets no step sizes, so Qt's defaults apply: 1 for a step, 10
                    // for a page. A page up takes the rate from -3 to 7, and from 3 only to its
                    // maximum of 10.
                    slider->triggerAction(action.direction > 0 ? QAbstractSlider::SliderPageStepAdd
                                                               : QAbstractSlider::SliderPageStepSub);
                }
                if (action.kind == PanelActionKind::First) slider->triggerAction(QAbstractSlider::SliderToMinimum);
                if (action.kind == PanelActionKind::Last) slider->triggerAction(QAbstractSlider::SliderToMaximum);
            } else if (kind == PanelControlKind::Number) {
                auto* spin = static_cast<QSpinBox*>(control);
                if (action.kind == PanelActionKind::Step) spin->stepBy(action.direction);
                // Ten matches the sliders' page. The spin box stops at its limits: 95 and a page
                // up give 100.
                if (action.kind == PanelActionKind::Page) spin->stepBy(action.direction * 10);
                if (action.kind == PanelActionKind::First) spin->setValue(spin->minimum());
                if (action.kind == PanelActionKind::Last) spin->setValue(spin->maximum());
            }
            break;
    }
    // Read after the action, so a changed value is already in the answer. A queued button press
    // has not happened yet at this point.
    return PanelFocus();
}

void CGuideWindow::ClosePanelKeys() {
    // The QPointer is null if nothing had the focus when the panel opened or if that widget has
    // since been destroyed; the guide content box then takes the focus.
    QWidget* back = beforePanel_ != nullptr ? beforePanel_.data() : guideContent_;
    back->setFocus(Qt::OtherFocusReason);
}

void CGuideWindow::OpenHelp() {
    // A missing help file and one that the desktop fails to open are reported as different errors.
    if (helpFile_.empty() || !QFileInfo::exists(FromUtf8(helpFile_))) {
        ReportGeneral(kGeneFileNotFound);
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(FromUtf8(helpFile_)))) ReportGeneral(kGeneCannotOpenFile);
}

}  // namespace tonkura::gui
