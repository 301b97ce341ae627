/*
 * Holds one printer setup for the run in m_printerSetup and answers questions about paper,
 * orientation, printer name and margins from it. The setup comes from the settings file, from an
 * accepted print dialog or, on first need, from the default printer. Methods that take a job ask
 * that job when there is one and fall back to the shared setup otherwise. Margins leave
 * GetPrinterMargins in centimetres and GetDefaultPageSetup in whole millimetres.
 */
#include "ArchiveException.h"
#include "LumevoApp.h"
#include "QtPrinterSystem.h"
#include "Services.h"
#include "WaitCursor.h"

#include <QFile>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>

namespace {
constexpr int kMinPageMarginMm = 10;
constexpr float kMarginAllowanceCm = 0.2f;
constexpr float kNoPrinterMarginCm = 1.0f;
} // namespace

// The Qt printer system is made on first use, and only if m_printerSystem is still empty, so one
// placed there earlier stays in use.
IPrinterSystem& CLumevoApp::GetPrinterSystem() {
    if (!m_printerSystem) m_printerSystem = std::make_unique<CQtPrinterSystem>();
    return *m_printerSystem;
}

// False means there is no default printer or no setup for it. The caller's setup is then
// untouched, and as nothing was kept, the next call asks the printer system again.
bool CLumevoApp::GetPrinterSetup(CPrinterSetup& setup) {
    if (!m_printerSetup) {
        const QString name = GetPrinterSystem().defaultPrinterName();
        if (name.isEmpty()) return false;
        m_printerSetup = GetPrinterSystem().defaultSetup(name);
        if (!m_printerSetup) return false;
    }
    setup = *m_printerSetup;
    return true;
}

int CLumevoApp::DoPrintDialog(QPrintDialog& dialog) {
    QPrinter& printer = *dialog.printer();
    CPrinterSetup setup;
    // The dialog opens with the setup of the previous job; without one it shows whatever the
    // printer object already holds.
    if (GetPrinterSetup(setup)) CQtPrinterSystem::ApplySetup(setup, printer);
    if (dialog.exec() != QDialog::Accepted) return IDCANCEL;
    // A print to a file names no printer that a later run could find.
    if (printer.outputFormat() == QPrinter::NativeFormat)
        m_printerSetup = CQtPrinterSystem::SetupFromPrinter(printer);
    return IDOK;
}

void CLumevoApp::LoadPrinterSettings() {
    const QString path = GetPrinterSettingsPath();
    CPrinterSetup stored;
    {
        // Only while reading: the question below must not show a busy cursor.
        WaitCursor wait;
        SetSplashStatus(12278);
        QFile file(path);
        if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) return;
        // A wrong marker or a damaged file leaves the settings as they are.
        if (!CPrinterSettingsFile::Read(file, stored)) return;
    }

    // The file was read, so the setup held so far is dropped. Left empty, it makes GetPrinterSetup
    // turn to the default printer at the next request.
    m_printerSetup.reset();
    if (GetPrinterSystem().printerNames().contains(stored.printerName)) {
        m_printerSetup = stored;
        return;
    }
    QString text = m_strings->Load(12078);
    text.replace(QLatin1String("%s"), stored.printerName);
    // With No the file stays, and the question returns at the next load if the printer is still
    // missing.
    if (CServices::message(text, MsgIcon::Question, MsgButtons::YesNo, 12078) == IDYES) QFile::remove(path);
    // Either way the default printer serves this run.
}

void CLumevoApp::SavePrinterSettings() {
    if (!m_printerSetup) return; // an existing file stays
    // This changes the setup in memory as well, not just the copy in the file.
    if (GetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("ResetPrinterCopies"), 0) != 0)
        m_printerSetup->copies = 1;
    // QSaveFile replaces the old file only on commit, so a cancelled or failed write leaves the
    // earlier settings whole.
    QSaveFile file(GetPrinterSettingsPath());
    if (GetPrinterSettingsPath().isEmpty() || !file.open(QIODevice::WriteOnly)) return;
    try {
        CPrinterSettingsFile::Write(file, *m_printerSetup);
    } catch (const CArchiveException&) {
        file.cancelWriting();
        return;
    }
    file.commit(); // a failure to save is not reported
}

void CLumevoApp::GetPaperSizeAndOrientation(const QPrinter* job, short& paperSize, short& orientation) {
    if (job) {
        const QPageLayout layout = job->pageLayout();
        paperSize = CPrinterSetup::PaperFromPageSize(layout.pageSize());
        orientation = layout.orientation() == QPageLayout::Landscape ? CPrinterSetup::landscape
                                                                     : CPrinterSetup::portrait;
        return;
    }
    // With neither a job nor a printer both outputs keep the caller's values, so they must be set
    // before the call.
    CPrinterSetup setup;
    if (!GetPrinterSetup(setup)) return;
    paperSize = setup.PaperSize();
    orientation = setup.orientation;
}

void CLumevoApp::GetPrinterName(const QPrinter* job, QString& name) {
    if (job) {
        name = job->printerName();
        return;
    }
    CPrinterSetup setup;
    if (GetPrinterSetup(setup)) name = setup.printerName;
}

bool CLumevoApp::IsDefaultPrinterLandscape() {
    CPrinterSetup setup;
    return GetPrinterSetup(setup) && setup.orientation == CPrinterSetup::landscape;
}

// An unprintable edge of 5 mm gives 0.5 + 0.2 = 0.7 cm; without a printer each side is 1.0 + 0.2 =
// 1.2 cm.
void CLumevoApp::GetPrinterMargins(float& left, float& top, float& right, float& bottom) {
    CPrinterSetup setup;
    std::optional<QMarginsF> mm;
    if (GetPrinterSetup(setup)) mm = GetPrinterSystem().unprintableMargins(setup);
    if (mm) {
        left = float(mm->left() / 10.0);
        top = float(mm->top() / 10.0);
        right = float(mm->right() / 10.0);
        bottom = float(mm->bottom() / 10.0);
    } else {
        left = top = right = bottom = kNoPrinterMarginCm;
    }
    left += kMarginAllowanceCm;
    top += kMarginAllowanceCm;
    right += kMarginAllowanceCm;
    bottom += kMarginAllowanceCm;
}

void CLumevoApp::GetDefaultPageSetup(short& paperSize, short& orientation, QMargins& margins) {
    GetPaperSizeAndOrientation(nullptr, paperSize, orientation);
    // Other sizes become A4, and so does a value the caller left in paperSize when no printer
    // answered.
    if (paperSize != CPrinterSetup::paperLetter && paperSize != CPrinterSetup::paperA4)
        paperSize = CPrinterSetup::paperA4;
    float left, top, right, bottom;
    GetPrinterMargins(left, top, right, bottom);
    // Fractions are cut, then the minimum applies: 1.25 cm gives 12 mm, 0.7 cm gives 7 and is
    // raised to 10.
    const auto mm = [](float cm) { return qMax(kMinPageMarginMm, int(cm * 10)); };
    margins = QMargins(mm(left), mm(top), mm(right), mm(bottom));
}
