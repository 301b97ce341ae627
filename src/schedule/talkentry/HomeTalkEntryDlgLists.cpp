/*
 * Fills the dialog's lists from the database and keeps the selections, notes and themes in step
 * with them. FillLists loads talks, brothers and congregations; a congregation's speakers and
 * their talks are read when it is first selected and then kept in its record. A change of
 * congregation refills the speakers and runs the speaker change, which in turn marks the talks.
 * The selections live in members such as m_nSpeaker: ControlsToMembers reads them from the
 * controls and MembersToControls writes them back, so the order of these calls decides which side
 * wins.
 */
#include "HomeTalkEntryDlg.h"

#include "DBException.h"
#include "ListFillers.h"
#include "LumevoApp.h"
#include "MyComboBox.h"
#include "Recordset.h"
#include "Services.h"
#include "SortedList.h"
#include "TextCollation.h"
#include "WaitCursor.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <map>
#include <vector>

namespace {
const QString kNoTalk = QStringLiteral("1000");

// Names in the order of the database's text comparison.
struct DatabaseTextLess {
    // Names that compare as equal share one key in a map with this order, even when they are
    // spelled differently.
    bool operator()(const QString& a, const QString& b) const { return CTextCollation::Compare(a, b) < 0; }
};

CDatabase* HomeTalkEntryDatabase() {
    CLumevoApp* app = AfxGetApp();
    return app ? app->GetDatabase() : nullptr;
}
} // namespace

void CHomeTalkEntryDlg::FillLists() {
    WaitCursor wait;
    FillTalkTitles();

    const QList<QPair<QComboBox*, const char*>> duties{{m_chairman, "BrotherChairman"},
                                                       {m_reader, "BrotherReader"},
                                                       {m_conductor, "BrotherConductorWT"},
                                                       {m_interpreter, "BrotherInterpreter"},
                                                       {m_hospitality, "BrotherHospitality"},
                                                       {m_custom1, "BrotherMiscellaneous"},
                                                       {m_custom2, "BrotherMiscellaneous2"},
                                                       {m_custom3, "BrotherMiscellaneous3"},
                                                       {m_host, "BrotherHost"},
                                                       {m_coHost, "BrotherCoHost"}};
    for (const auto& [combo, column] : duties) {
        QStringList brothers;
        FillBrothersByFlag(HomeTalkEntryDatabase(), QString::fromLatin1(column), nullptr, &brothers, false,
                           false);
        combo->clear();
        for (const QString& name : brothers)
            CSortedList::AddString(combo, name);
        // Goes in after the sorted names, so that index 0 is "(None)" in each list. SelectedName
        // and FindOrNone rely on that.
        combo->insertItem(0, m_strNone);
    }

    FillCongregations();
}

// Only adds to the talk list and m_arrTalkNumbers, so a second call would list the talks twice.
// m_dtDate must be set before, because the query depends on it.
void CHomeTalkEntryDlg::FillTalkTitles() {
    try {
        CRecordset titles(HomeTalkEntryDatabase());
        // An excluded talk is still offered for dates before its exclusion: one excluded from 1
        // March is listed for 28 February but not for 1 March itself.
        titles.Open(
            CRecordset::snapshot,
            QStringLiteral("SELECT [Talk Number], Theme, [Digital Media] FROM [Public Talk Titles] WHERE "
                           "Exclude <> -1 or (Exclude = -1 and [Exclude From] > %1)ORDER BY [Talk Number]")
                .arg(CLumevoApp::FormatSqlDate(m_dtDate)),
            CRecordset::readOnly);
        for (; !titles.IsEOF(); titles.MoveNext()) {
            const QString number = titles.GetFieldValue(QStringLiteral("Talk Number"));
            const QString media = titles.GetFieldValue(QStringLiteral("Digital Media"));
            // An empty value or "0" means that the talk has no digital media, so its presence in
            // the map is all that needs testing later.
            if (!media.isEmpty() && media != QLatin1String("0")) m_mapDigitalMedia.insert(number, media);
            // This entry goes to the top and stays out of m_arrTalkNumbers, because FillTalkList
            // puts it first by itself.
            if (number == kNoTalk) {
                m_talk->insertItem(0, number);
            } else {
                m_talk->addItem(number);
                m_arrTalkNumbers.append(number);
            }
            m_mapTalkThemes.insert(number, titles.GetFieldValue(QStringLiteral("Theme")));
        }
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
    }
}

void CHomeTalkEntryDlg::FillCongregations() {
    m_congregation->clear();
    m_congregations.clear();
    try {
        CRecordset congregations(HomeTalkEntryDatabase());
        congregations.Open(CRecordset::snapshot, QStringLiteral("SELECT * FROM Congregations"),
                           CRecordset::readOnly);
        for (; !congregations.IsEOF(); congregations.MoveNext()) {
            auto record = std::make_unique<CCongregationRecord>();
            record->Congregation = congregations.GetFieldValue(QStringLiteral("Congregations"));
            record->CoordinatorNotes = congregations.GetFieldValue(QStringLiteral("CoordinatorNotes"));
            // The list is sorted but m_congregations keeps the order of reading, so each item
            // carries the index of its record. The third record read gets 2, wherever its name
            // ends up. The size is taken before push_back and is therefore the index of the record
            // about to be added.
            CSortedList::AddString(m_congregation, record->Congregation, int(m_congregations.size()));
            m_congregations.push_back(std::move(record));
        }
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
    }
    // Outside the try block, so that index 0 is "(None)" even when reading failed.
    m_congregation->insertItem(0, m_strNone);
}

// Goes from the list index through the item's data to the record. "(None)" carries no data and
// gives null. The pointer belongs to m_congregations and dies when FillCongregations clears it.
CCongregationRecord* CHomeTalkEntryDlg::SelectedCongregation() const {
    if (m_nCongregation < 0 || m_nCongregation >= m_congregation->count()) return nullptr;
    const QVariant data = m_congregation->itemData(m_nCongregation);
    if (!data.isValid()) return nullptr;
    const size_t index = data.toUInt();
    return index < m_congregations.size() ? m_congregations[index].get() : nullptr;
}

const CCongregationSpeakerRecord* CHomeTalkEntryDlg::SelectedSpeaker() const {
    return SelectedSpeakerRecord();
}

// Looks the speaker up among the speakers of the congregation selected now, so the speaker list
// must have been filled for that same congregation. The record can be changed through the pointer,
// which OnAddToAssignedTalks uses to insert a talk; SelectedSpeaker gives the read-only view.
CCongregationSpeakerRecord* CHomeTalkEntryDlg::SelectedSpeakerRecord() const {
    const CCongregationRecord* congregation = m_nCongregation >= 1 ? SelectedCongregation() : nullptr;
    if (!congregation || m_nSpeaker < 1 || m_nSpeaker >= m_speaker->count()) return nullptr;
    const QVariant data = m_speaker->itemData(m_nSpeaker);
    if (!data.isValid()) return nullptr;
    const size_t index = data.toUInt();
    return index < congregation->Speakers.size() ? congregation->Speakers[index].get() : nullptr;
}

void CHomeTalkEntryDlg::FillSpeakers() {
    m_speaker->clear();
    if (CCongregationRecord* congregation = SelectedCongregation()) {
        // Read once and then kept. A congregation without speakers is queried again each time it
        // is selected.
        if (congregation->Speakers.empty()) LoadCongregationSpeakers(*congregation);
        for (size_t i = 0; i < congregation->Speakers.size(); ++i) {
            const CCongregationSpeakerRecord& speaker = *congregation->Speakers[i];
            const int index = CSortedList::AddString(m_speaker, speaker.Speaker, int(i));
            // The index is good only until the next insertion moves the items, so the record data
            // is set at once.
            m_speaker->SetItemRecord(index, quint32(speaker.Id), quint32(speaker.MinisterialServant));
        }
    }
    m_speaker->insertItem(0, m_strNone);
}

// Reads the speakers first and groups them by name, then deals out the talks by that name. The
// plain pointers in the map stay valid while the vector grows, because only the unique_ptr moves
// and not the record.
void CHomeTalkEntryDlg::LoadCongregationSpeakers(CCongregationRecord& congregation) {
    const QString name = CLumevoApp::MakeSqlText(congregation.Congregation);
    std::map<QString, std::vector<CCongregationSpeakerRecord*>, DatabaseTextLess> bySpeaker;
    try {
        CRecordset speakers(HomeTalkEntryDatabase());
        speakers.Open(
            CRecordset::snapshot,
            QStringLiteral("SELECT * FROM [Congregation Speakers] WHERE [Congregation]='%1'").arg(name),
            CRecordset::readOnly);
        for (; !speakers.IsEOF(); speakers.MoveNext()) {
            auto speaker = std::make_unique<CCongregationSpeakerRecord>();
            speaker->Speaker = speakers.GetFieldValue(QStringLiteral("Speaker"));
            speaker->Notes = speakers.GetFieldValue(QStringLiteral("Notes"));
            speaker->MinisterialServant =
                speakers.GetFieldValue(QStringLiteral("MinisterialServant")) == QLatin1String("1") ? 1 : 0;
            speaker->Id = speakers.GetFieldValue(QStringLiteral("id")).toInt();
            bySpeaker[speaker->Speaker].push_back(speaker.get());
            congregation.Speakers.push_back(std::move(speaker));
        }
        if (bySpeaker.empty()) return;

        // The talks of all the congregation's speakers at once, each handed to the speakers whose
        // name the database takes as equal.
        CRecordset talks(HomeTalkEntryDatabase());
        talks.Open(CRecordset::snapshot,
                   QStringLiteral("SELECT * FROM [Congregation Speaker Talks] WHERE [congregation]='%1' AND "
                                  "[speaker] IS NOT NULL ORDER BY [talkno]")
                       .arg(name),
                   CRecordset::readOnly);
        for (; !talks.IsEOF(); talks.MoveNext()) {
            const auto owners = bySpeaker.find(talks.GetFieldValue(QStringLiteral("speaker")));
            // A talk whose speaker is not in this congregation's list is passed over.
            if (owners == bySpeaker.end()) continue;
            const QString number = talks.GetFieldValue(QStringLiteral("talkno"));
            const bool favourite = talks.GetFieldValue(QStringLiteral("Favourite")) == QLatin1String("1");
            // Two speakers of the same name both get the talk, since the talks table is matched by
            // name alone.
            for (CCongregationSpeakerRecord* owner : owners->second) {
                owner->Talks.append(number);
                // A favourite is in both lists, so Talks always includes the Favourites read here.
                if (favourite) owner->Favourites.append(number);
            }
        }
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
    }
}

// Joins the speakers marked as unavailable altogether with those unavailable on m_dtDate, which
// must be set before. UNION drops repeats, so an id found in both tables is added once per call.
void CHomeTalkEntryDlg::LoadUnavailableSpeakerIds() {
    try {
        CRecordset unavailable(HomeTalkEntryDatabase());
        unavailable.Open(
            CRecordset::snapshot,
            QStringLiteral("SELECT [id] AS SpkrID FROM [Congregation Speakers] WHERE [notavail]=-1 "
                           "UNION SELECT [speakerid] AS SpkrID FROM [Speaker Availability] WHERE "
                           "[date]=%1")
                .arg(CLumevoApp::FormatSqlDate(m_dtDate)),
            CRecordset::readOnly);
        for (; !unavailable.IsEOF(); unavailable.MoveNext())
            m_arrUnavailableIds.append(unavailable.GetFieldValue(QStringLiteral("SpkrID")).toUInt());
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
    }
}

// A stored name that is no longer in the list, or the blank that stands for no name, becomes
// "(None)" instead of -1.
int CHomeTalkEntryDlg::FindOrNone(const QComboBox* combo, const QString& name) {
    const int index = CSortedList::FindStringExact(combo, name);
    return index < 0 ? 0 : index;
}

// Sets up the members for a date without an entry. What is set after ShowCongregationNotes stays
// in the members, as this method does not write it to the controls.
void CHomeTalkEntryDlg::FillNewDate() {
    if (m_bAwayOnly) return;
    m_dtMeetingTime = LocalMeetingTime();
    if (!m_strDefaultCongregation.isEmpty()) {
        // A single blank is the stored form of "(None)" and selects index 0. An unknown name gives
        // -1, and then the notes and speakers are not loaded.
        m_nCongregation = m_strDefaultCongregation == QLatin1String(" ")
                              ? 0
                              : CSortedList::FindStringExact(m_congregation, m_strDefaultCongregation);
        if (m_nCongregation >= 0) {
            ShowCongregationNotes();
            FillSpeakers();
            m_nSpeaker = 0;
        }
    }
    m_nTalk = CSortedList::FindStringExact(m_talk, kNoTalk);
    if (m_nTalk >= 0 && m_mapTalkThemes.contains(kNoTalk)) m_strTheme = m_mapTalkThemes.value(kNoTalk);
    // With a default the duty starts as "(None)", which ConfirmConflicts accepts; without one it
    // starts at -1 and must be chosen.
    m_nChairman = m_bDefaultChairman ? 0 : -1;
    m_nReader = m_bDefaultReader ? 0 : -1;
    m_nConductor = m_bDefaultConductor ? 0 : -1;
    m_nHospitality = m_bDefaultHospitality ? 0 : -1;
    m_nInterpreter = m_nHost = m_nCoHost = m_nCustom1 = m_nCustom2 = m_nCustom3 = 0;
    m_bTentative = 0;
    m_bOverrideTime = 0;
}

void CHomeTalkEntryDlg::FillExistingDate() {
    m_dtDate = m_pEntry->Date;
    if (!m_bAwayOnly) {
        const CTalkEntryRecord& entry = *m_pEntry;
        m_bOverrideTime = entry.HasOverrideTime;
        m_dtMeetingTime = entry.HasOverrideTime ? entry.OverrideTime.time() : LocalMeetingTime();
        m_nCongregation = FindOrNone(m_congregation, entry.Congregation);
        ShowCongregationNotes();
        // The speakers depend on the congregation, so they are filled between finding the two
        // names.
        FillSpeakers();
        m_nSpeaker = FindOrNone(m_speaker, entry.Speaker);
        // OnSelChangeSpeaker starts by reading the controls, which would overwrite the
        // congregation and speaker just found if they were not written out first.
        MembersToControls();
        OnSelChangeSpeaker();
        m_nReader = FindOrNone(m_reader, entry.Reader);
        m_nChairman = FindOrNone(m_chairman, entry.Chairman);
        m_nConductor = FindOrNone(m_conductor, entry.Conductor);
        m_nHospitality = FindOrNone(m_hospitality, entry.Hospitality);
        m_nHost = FindOrNone(m_host, entry.VideoConferenceHost);
        m_nCoHost = FindOrNone(m_coHost, entry.VideoConferenceCoHost);
        m_nInterpreter = FindOrNone(m_interpreter, entry.Interpreter);
        m_nCustom1 = FindOrNone(m_custom1, entry.Miscellaneous);
        m_nCustom2 = FindOrNone(m_custom2, entry.Miscellaneous2);
        m_nCustom3 = FindOrNone(m_custom3, entry.Miscellaneous3);
        // Looked up after OnSelChangeSpeaker, which may rebuild the talk list in another order and
        // so change the talk's index.
        m_nTalk = CSortedList::FindStringExact(m_talk, QString::number(entry.TalkNumber));
        m_bTentative = entry.Tentative;
    }
    FillAwayTalks();
    MembersToControls();
    if (!m_bAwayOnly) OnSelChangeTalk();
}

// Ends by writing all members to the controls, so a caller must have them up to date.
void CHomeTalkEntryDlg::ShowCongregationNotes() {
    const CCongregationRecord* congregation = m_nCongregation >= 1 ? SelectedCongregation() : nullptr;
    m_strCongregationNotes = congregation ? congregation->CoordinatorNotes : QString();
    MembersToControls();
}

void CHomeTalkEntryDlg::OnSelChangeCongregation() {
    ControlsToMembers();
    ShowCongregationNotes();
    FillSpeakers();
    // The old index belonged to the previous congregation's speakers. It is reset and written out
    // before OnSelChangeSpeaker reads the controls again.
    m_nSpeaker = 0;
    MembersToControls();
    OnSelChangeSpeaker();
}

// Without a speaker both lists stay empty, which removes the marks of the previous one from the
// talk list and the history.
void CHomeTalkEntryDlg::OnSelChangeSpeaker() {
    ControlsToMembers();
    QStringList favourites;
    QStringList offered;
    if (const CCongregationSpeakerRecord* speaker = SelectedSpeaker()) {
        m_strSpeakerNotes = speaker->Notes;
        favourites = speaker->Favourites;
        offered = speaker->Talks;
        if (m_bSpeakerTalksFirst) FillTalkList(speaker);
    } else {
        if (m_bSpeakerTalksFirst) FillTalkList(nullptr);
        m_strSpeakerNotes.clear();
    }
    m_talk->SetMarkedNames(favourites, offered);
    m_talk->update();
    MarkTalkHistory(favourites, offered);
    MembersToControls();
}

void CHomeTalkEntryDlg::FillTalkList(const CCongregationSpeakerRecord* pSpeaker) {
    // Indexes change with the new order, so the selection is remembered by its text and looked up
    // again at the end.
    const QString chosen = m_nTalk >= 0 ? m_talk->itemText(m_nTalk) : QString();
    m_talk->clear();
    // Holds what is already listed, so no talk from m_arrTalkNumbers repeats one above it. A
    // speaker with talks 12 and 45 gets 1000, 12, 45 and then the remaining numbers without these.
    QSet<QString> listed{kNoTalk};
    m_talk->addItem(kNoTalk);
    if (pSpeaker)
        for (const QString& number : pSpeaker->Talks) {
            m_talk->addItem(number);
            listed.insert(number.toCaseFolded());
        }
    for (const QString& number : m_arrTalkNumbers)
        if (!listed.contains(number.toCaseFolded())) m_talk->addItem(number);
    m_nTalk = chosen.isEmpty() ? -1 : CSortedList::FindStringExact(m_talk, chosen);
    // The control is set here as well, so that a later ControlsToMembers reads the same index
    // back.
    m_talk->setCurrentIndex(m_nTalk);
}

void CHomeTalkEntryDlg::OnSelChangeTalk() {
    ControlsToMembers();
    // Until a talk is chosen there is no theme to show.
    const QString number = m_nTalk >= 0 ? m_talk->itemText(m_nTalk) : QString();
    m_strTheme = number.isEmpty() ? QString() : m_mapTalkThemes.value(number, QStringLiteral("???"));
    m_digitalMedia->setVisible(!number.isEmpty() && m_mapDigitalMedia.contains(number));
    MembersToControls();
}
