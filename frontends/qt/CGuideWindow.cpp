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

#include "CX11HotKeys.h"
#include "app/CGuideDlg.h"
#include "common/GeneralErrors.h"

namespace tonkura::gui {
namespace {

QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// A control and its label: the label names the control for screen readers too.
template <class Control>
Control* Labelled(Control* control, QLabel* label) {
    label->setBuddy(control);
    control->setAccessibleName(label->text());
    return control;
}

void FillItems(QComboBox* combo, const std::vector<ComboItem>& items, int selectedData) {
    const QSignalBlocker quiet(combo);
    combo->clear();
    for (const ComboItem& item : items) combo->addItem(FromUtf8(item.text), item.data);
    combo->setCurrentIndex(combo->findData(selectedData));
}

void FillNames(QComboBox* combo, const std::vector<std::string>& names, int selected) {
    const QSignalBlocker quiet(combo);
    combo->clear();
    for (const std::string& name : names) combo->addItem(FromUtf8(name));
    combo->setCurrentIndex(selected);
}

// On Linux Qt names a combo box by its current text and leaves the label to a relation,
// which not every screen reader follows: a combo that was given a name keeps it, and its
// text becomes its value.
class CNamedComboAccessible final : public QAccessibleWidget {
public:
    explicit CNamedComboAccessible(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) return Combo()->accessibleName();
        if (kind == QAccessible::Value) return Combo()->currentText();
        return QAccessibleWidget::text(kind);
    }
    // The list of choices, as Qt's own combo interface shows it.
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(Combo()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr && child->object() == Combo()->view() ? 0 : -1;
    }
    QStringList actionNames() const override { return {showMenuAction()}; }
    void doAction(const QString& action) override {
        if (action == showMenuAction()) Combo()->showPopup();
    }

private:
    QComboBox* Combo() const { return static_cast<QComboBox*>(widget()); }
};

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
    [[maybe_unused]] static const bool factoryInstalled = [] {
        QAccessible::installFactory(NamedComboFactory);
        return true;
    }();
    BuildControls();
    hotKeys_ = std::make_unique<CX11HotKeys>([this](int id) {
        if (controller_ != nullptr) controller_->PostEvent({ControllerEventKind::HotKey, static_cast<uint32_t>(id), 0});
    });
}

CGuideWindow::~CGuideWindow() = default;

void CGuideWindow::BuildControls() {
    auto* grid = new QGridLayout(this);
    int row = 0;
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
    auto* browseData = new QPushButton(QStringLiteral("フォルダ参照"), this);
    browseData->setAccessibleName(browseData->text());
    browseData->setAccessibleDescription(QStringLiteral("データフォルダ"));
    browseData->setAutoDefault(false);
    grid->addWidget(browseData, row, 4);
    connect(browseData, &QPushButton::clicked, this, [this] { BrowseDataFolder(); });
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
    auto* browseShortcuts = new QPushButton(QStringLiteral("フォルダ参照"), this);
    browseShortcuts->setAccessibleName(browseShortcuts->text());
    browseShortcuts->setAccessibleDescription(QStringLiteral("ショートカットデータ"));
    browseShortcuts->setAutoDefault(false);
    grid->addWidget(browseShortcuts, row, 4);
    connect(browseShortcuts, &QPushButton::clicked, this, [this] { BrowseShortcutFile(); });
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
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* help = new QPushButton(QStringLiteral("ヘルプ"), this);
    help->setAccessibleName(help->text());
    help->setAutoDefault(false);
    connect(help, &QPushButton::clicked, this, [this] { OpenHelp(); });
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(help);
    grid->addLayout(buttons, row, 0, 1, 5);

    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    resize(720, 420);
    // The keys' focus rests on a control with no text: the program speaks every answer itself,
    // and a screen reader reads a text box that changes under the focus aloud as well (over
    // the program's voice). The box's text stays readable on demand.
    keyTarget_ = new QWidget(this);
    keyTarget_->setFocusPolicy(Qt::StrongFocus);
    keyTarget_->setGeometry(0, 0, 1, 1);
    keyTarget_->setFocus();
}

void CGuideWindow::Attach(CGuideDlg& controller) {
    controller_ = &controller;
    ConnectControls();
}

void CGuideWindow::ConnectControls() {
    CGuideDlg& c = *controller_;
    connect(voice_, &QComboBox::currentIndexChanged, this, [&c](int index) {
        if (index >= 0) c.OnVoiceChosen(static_cast<size_t>(index));
    });
    connect(format_, &QComboBox::currentIndexChanged, this, [&c](int index) {
        if (index >= 0) c.OnFormatChosen(static_cast<size_t>(index));
    });
    connect(rate_, &QSlider::valueChanged, this, [&c](int value) { c.OnRateChanged(value); });
    connect(volume_, &QSlider::valueChanged, this, [&c](int value) { c.OnVolumeChanged(value); });
    connect(readingMode_, &QComboBox::currentIndexChanged, this, [this, &c](int index) {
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

void CGuideWindow::SetGuideContent(std::string_view text) { guideContent_->setPlainText(FromUtf8(text)); }

void CGuideWindow::SetGuideShortcut(std::string_view text) { guideShortcut_->setText(FromUtf8(text)); }

void CGuideWindow::SetVoiceItems(const std::vector<std::string>& names, int selected) {
    FillNames(voice_, names, selected);
}

void CGuideWindow::SetFormatItems(const std::vector<std::string>& names, int selected) {
    FillNames(format_, names, selected);
}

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

void CGuideWindow::UnregisterHotKey(int id) { hotKeys_->Unregister(id); }

void CGuideWindow::Close() {
    // The exit command runs inside the key handler: end the dialog once it has returned.
    QMetaObject::invokeMethod(this, [this] { accept(); }, Qt::QueuedConnection);
}

void CGuideWindow::done(int result) {
    if (!closing_) {
        closing_ = true;
        if (controller_ != nullptr) controller_->Shutdown();
    }
    QDialog::done(result);
}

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
    const QString folder = QFileDialog::getExistingDirectory(
        this, QStringLiteral("データフォルダを指定してください。"), FromUtf8(programFolder_),
        QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    if (passThrough_) passThrough_(false);
    if (folder.isEmpty() || controller_ == nullptr) return;
    controller_->OnDataFolderChosen(folder.toStdString());
}

void CGuideWindow::BrowseShortcutFile() {
    if (passThrough_) passThrough_(true);
    QFileDialog chooser(this, QString(), FromUtf8(programFolder_), QStringLiteral("shortcut files (*.dat)"));
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.setFileMode(QFileDialog::ExistingFile);
    chooser.setDefaultSuffix(QStringLiteral("dat"));
    const bool chosen = chooser.exec() == QDialog::Accepted && !chooser.selectedFiles().isEmpty();
    if (passThrough_) passThrough_(false);
    if (!chosen || controller_ == nullptr) return;
    controller_->OnShortcutFileChosen(chooser.selectedFiles().constFirst().toStdString());
}

void CGuideWindow::OpenHelp() {
    if (helpFile_.empty() || !QFileInfo::exists(FromUtf8(helpFile_))) {
        ReportGeneral(kGeneFileNotFound);
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(FromUtf8(helpFile_)))) ReportGeneral(kGeneCannotOpenFile);
}

}  // namespace tonkura::gui
