/*
 * Runs a custom report for the document and writes it to or reads it from an archive.
 * LoadCustomReport makes the script view when there is none, gives it the data maps, the script
 * and the page, then parses and lays out. ReadCustomReport restores the view's saved commands
 * instead and lays them out without running the script. The view and the maps it points to live
 * together in m_custom.
 */
#include "LumevoDoc.h"

#include "Archive.h"
#include "CustomReportSetup.h"
#include "LumevoApp.h"
#include "ScriptParseView.h"

// What a custom report's script view reads for as long as it lives.
struct CCustomReportData {
    std::unique_ptr<IScriptReportView> ParseView;
    TalkThemeMap TalkThemes;
    QHash<QString, QString> MeetingTimes;
    QHash<QString, QString> MeetingTimeChanges;
    QHash<QString, QString> OverrideTimes;
};

namespace {
CArchiveException CustomReportDamaged(const QString& what) {
    return CArchiveException(CArchiveException::badFormat, what);
}
} // namespace

// Null until a load or an archive read has made the view; the document keeps ownership.
IScriptReportView* CLumevoDoc::GetParseView() const {
    return m_custom ? m_custom->ParseView.get() : nullptr;
}

bool CLumevoDoc::ReplaceViewByClass() {
    IScriptViewFactory* factory = GetScriptViewFactory();
    if (!factory) return false;
    // The new view is held in a local first, so when the factory gives none, any current view
    // stays in place.
    std::unique_ptr<IScriptReportView> view = factory->CreateView(nullptr);
    if (!view) return false;
    view->SetEditorMode(false);
    if (!m_custom) m_custom = std::make_shared<CCustomReportData>();
    m_custom->ParseView = std::move(view);
    return true;
}

void CLumevoDoc::LoadCustomReport(CReportSetup* reportSetup) {
    // A null setup or a record of another type ends the load before anything is changed.
    auto* setup = dynamic_cast<CCustomReportSetup*>(reportSetup);
    if (!setup) return;
    short paperSize = 0;
    short orientation = 0;
    QMargins margins;
    m_app.GetDefaultPageSetup(paperSize, orientation, margins);
    if (!GetParseView() && ReplaceViewByClass()) {
        // The maps are the view's from its first load on; a refresh has none to give.
        m_custom->ParseView->SetVariableValues(std::move(setup->VariableValues));
        m_custom->ParseView->SetVariableChoices(std::move(setup->VariableChoices));
    }
    IScriptReportView* view = GetParseView();
    if (!view) return;
    CLumevoApp::ClearTalkThemeMap(m_custom->TalkThemes);
    m_app.LoadTalkThemeMap(m_custom->TalkThemes);
    m_app.LoadMeetingTimeMaps(m_custom->MeetingTimes, m_custom->MeetingTimeChanges, m_custom->OverrideTimes);
    // The maps go in by address and a refresh refills the same objects, so m_custom must stay in
    // place while this view is used.
    view->SetReportData(m_app.GetDatabase(), &m_custom->TalkThemes, &m_custom->MeetingTimes,
                        &m_custom->MeetingTimeChanges, &m_custom->OverrideTimes, setup->StartDateText,
                        setup->EndDateText);
    view->SetLocalCongregation(m_app.GetLocalCongregation());
    view->SetScriptText(setup->ScriptText);
    // The run measures pictures and tab stops against the page, so it needs the page first.
    view->SetPageSetup(paperSize, orientation, margins);
    view->SetFitToPage(false);
    // The run reads the title to keep the script from including itself.
    view->SetReportTitle(m_reportName);
    view->ParseScript();
    view->RecalcPageLayout();
}

void CLumevoDoc::SerializeCustomReport(CArchive& ar) {
    if (ar.IsStoring())
        WriteCustomReport(ar);
    else
        ReadCustomReport(ar);
}

void CLumevoDoc::WriteCustomReport(CArchive& ar) const {
    // The order is the file format: name, setup flag, script, start, end, view flag, view
    // commands. ReadCustomReport takes them in the same order and accepts only 1 for either flag.
    ar.WriteString(m_reportName);
    const auto* setup = dynamic_cast<const CCustomReportSetup*>(m_setup.get());
    ar.WriteDword(setup ? 1 : 0);
    if (setup) {
        ar.WriteString(setup->ScriptText);
        ar.WriteString(setup->StartDateText);
        ar.WriteString(setup->EndDateText);
    }
    IScriptReportView* view = GetParseView();
    ar.WriteDword(view ? 1 : 0);
    if (view) view->Serialize(ar);
}

void CLumevoDoc::ReadCustomReport(CArchive& ar) {
    short paperSize = 0;
    short orientation = 0;
    QMargins margins;
    m_app.GetDefaultPageSetup(paperSize, orientation, margins);
    // Read whole before the document takes any of it.
    const QString name = ar.ReadString();
    if (ar.ReadDword() != 1)
        throw CustomReportDamaged(QStringLiteral("The custom report in the file has no setup."));
    auto setup = std::make_unique<CCustomReportSetup>();
    setup->ScriptText = ar.ReadString();
    setup->StartDateText = ar.ReadString();
    setup->EndDateText = ar.ReadString();
    if (ar.ReadDword() != 1)
        throw CustomReportDamaged(QStringLiteral("The custom report in the file has no view."));
    IScriptViewFactory* factory = GetScriptViewFactory();
    std::unique_ptr<IScriptReportView> view = factory ? factory->CreateView(nullptr) : nullptr;
    if (!view) throw CustomReportDamaged(QStringLiteral("no parse view"));
    view->SetEditorMode(false);
    // This brings back the commands of the last run, so no ParseScript follows. The layout is
    // still recalculated because the page comes from the current defaults.
    view->Serialize(ar);
    view->SetPageSetup(paperSize, orientation, margins);
    view->SetFitToPage(false);
    view->SetReportTitle(name);
    view->RecalcPageLayout();
    // Reading is over here, so an exception thrown above leaves the document's old name, setup and
    // view as they were.
    m_reportName = name;
    m_setup = std::move(setup);
    m_custom = std::make_shared<CCustomReportData>();
    m_custom->ParseView = std::move(view);
}
