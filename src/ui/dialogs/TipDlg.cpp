/*
 * Shows one tip at a time and remembers where reading stopped. A reading object works on the
 * settings and the tips text: its constructor loads the text of the current language and reads a
 * tip, and its destructor writes the position back. The dialog owns that object, so the position
 * is saved when the dialog is destroyed, while the start-up choice is saved on acceptance. The
 * start-up path creates the reading first and builds a window if the user wants one.
 */
#include "TipDlg.h"

#include "LanguageTable.h"
#include "LumevoApp.h"
#include "MessageBoxService.h"
#include "TipArea.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kSection = QStringLiteral("Tip");
const QString kStartUp = QStringLiteral("StartUp");
const QString kFilePos = QStringLiteral("FilePos");
const QString kLastTipsFile = QStringLiteral("LastTipsFile");

// The language module in use, as "LumevoESP"; the program's own English otherwise.
QString ModuleBaseName(const CLumevoApp& app) {
    const QString module = CLanguageTable::ModuleFileName(app.GetLanguage());
    if (!app.HasLanguageModule() || module.isEmpty()) return QStringLiteral("LumevoENG");
    return QFileInfo(module).completeBaseName();
}
} // namespace

QString CTipDlg::ModuleName(const CLumevoApp& app) {
    return ModuleBaseName(app) + QStringLiteral(".DLL");
}

QString CTipDlg::TipsFilePath(const CLumevoApp& app) {
    return QDir(app.GetProgramFolder()).filePath(ModuleBaseName(app) + QStringLiteral(".tips"));
}

CTipReading::CTipReading() {
    if (const CLumevoApp* app = AfxGetApp()) {
        const QString lastTipsFile = app->GetStringSetting(kSection, kLastTipsFile, QString());
        m_strModuleName = CTipDlg::ModuleName(*app);
        // The entry is stored inverted: 0 or no entry means show at start-up, another number means
        // do not.
        m_bStartup = app->GetNumberSetting(kSection, kStartUp, 0) == 0;
        const int filePos = app->GetNumberSetting(kSection, kFilePos, 0);
        if (!m_tips.Load(CTipDlg::TipsFilePath(*app))) {
            m_strTip = app->LoadString(182);
        } else {
            // Another language's position means nothing in these tips.
            m_tips.SetPosition(lastTipsFile == m_strModuleName ? filePos : 0);
            // A first run or a change of language starts at 0, where the header line has to be
            // passed over before a tip is read.
            if (m_tips.Position() == 0) m_tips.SkipLine();
            m_strTip = m_tips.ReadNextTip();
        }
    }
}

// The reading position is kept however the dialog ended, so the next showing
// goes on with the following tip; without a tips text there is nothing to keep.
CTipReading::~CTipReading() {
    CLumevoApp* app = AfxGetApp();
    if (!app || !m_tips.IsLoaded()) return;
    // The constructor uses the position just when this name matches the module then in use, so the
    // two are saved together.
    app->SetStringSetting(kSection, kLastTipsFile, m_strModuleName);
    app->SetNumberSetting(kSection, kFilePos, m_tips.Position());
}

void CTipReading::ReadNextTip() {
    if (m_tips.IsLoaded()) m_strTip = m_tips.ReadNextTip();
}

CTipDlg::CTipDlg(QWidget* parent) : CTipDlg(std::make_unique<CTipReading>(), parent) {}

CTipDlg::CTipDlg(std::unique_ptr<CTipReading> reading, QWidget* parent)
    : QDialog(parent), m_reading(std::move(reading)) {
    setObjectName(QStringLiteral("TipDlg"));
    setWindowTitle(QStringLiteral("Tip of the Day"));

    // m_reading is set in the initialiser list, before Tip() and ShowAtStartup() read through it
    // here.
    m_area = new CTipArea(Tip(), this);
    m_startup = new QCheckBox(QStringLiteral("&Show tips on startup"), this);
    m_startup->setObjectName(QStringLiteral("showTipsOnStartup"));
    m_startup->setChecked(ShowAtStartup());
    m_next = new QPushButton(QStringLiteral("&Next Tip"), this);
    m_next->setObjectName(QStringLiteral("nextTip"));
    m_next->setEnabled(!Tip().isEmpty());
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    connect(m_next, &QPushButton::clicked, this, &CTipDlg::OnNextTip);
    connect(ok, &QPushButton::clicked, this, &CTipDlg::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_startup);
    buttons->addStretch();
    buttons->addWidget(m_next);
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_area);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

CTipDlg::~CTipDlg() = default;

int CTipDlg::DoModal() {
    if (Tip().isEmpty()) {
        QApplication::beep();
        return IDOK;
    }
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CTipDlg::accept() {
    // Saved on acceptance alone: Escape or the close button leaves the start-up setting as it was.
    // A ticked box is stored as 0.
    if (CLumevoApp* app = AfxGetApp())
        app->SetNumberSetting(kSection, kStartUp, m_startup->isChecked() ? 0 : 1);
    QDialog::accept();
}

void CTipDlg::OnNextTip() {
    m_reading->ReadNextTip();
    m_area->SetTip(Tip());
}

void CTipDlg::ShowTipAtStartup(QWidget* parent) {
    // Switched off, the tip is read and passed over as before, but no window is built for it.
    auto reading = std::make_unique<CTipReading>();
    // Returning destroys the reading, whose destructor saves the advanced position.
    if (!reading->ShowAtStartup()) return;
    CTipDlg dialog(std::move(reading), parent);
    dialog.DoModal();
}

void CTipDlg::ShowTipOfTheDay(QWidget* parent) {
    // Opened by command, the dialog is built whatever the start-up setting says.
    CTipDlg dialog(parent);
    dialog.DoModal();
}
