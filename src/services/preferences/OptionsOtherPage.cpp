/*
 * Shows colours, duplicate checks, labels and start-up checks in a property grid and stores them
 * when the page is left. OnSetActive builds the grid afresh from COtherSettings, onPropertyChanged
 * keeps dependent entries in step while the user edits, and OnKillActive turns the grid back into
 * a COtherSettings and saves it. m_properties holds the properties by their PropertyData number,
 * while the labels have arrays of their own. An empty PerformCheck slot means that the grid has
 * not been built, and the methods that can run that early test for it.
 */
#include "OptionsOtherPage.h"

#include "LogFont.h"
#include "LumevoApp.h"
#include "MFCPropertyGridBoolProperty.h"
#include "MFCPropertyGridColorProperty.h"
#include "MFCPropertyGridCtrl.h"
#include "MFCPropertyGridEditProperty.h"
#include "MFCPropertyGridListProperty.h"
#include "MFCPropertyGridSpinProperty.h"
#include "MyMFCColorButton.h"

#include <QResizeEvent>
#include <QVBoxLayout>

namespace {
constexpr int kOtherText = 5130; // "Other"
constexpr int kMemoLabelLength = 50;
constexpr int kNotesLabelLength = 100;

// The colours by their place in COtherSettings, with their data numbers and texts.
struct ColourEntry {
    // Serves both as the property's slot in m_properties and as the number that GetData returns,
    // so it has to differ from the numbers of the other properties kept there.
    COptionsOtherPage::PropertyData data;
    const char* name;
    const char* description;
};
// buildGrid and readBack both use the position here as the index into the stored colours. Moving a
// row would attach its name to another colour's stored value, and it could also change the group
// in which the row appears.
constexpr ColourEntry kColours[COtherSettings::ColourCount] = {
    {COptionsOtherPage::NormalText, "Normal Text",
     "Select the colour that you want to use to highlight normal text in custom report syntax."},
    {COptionsOtherPage::ErrorText, "Error Text",
     "Select the colour that you want to use to highlight errors in custom report syntax."},
    {COptionsOtherPage::CommentText, "Comment Text",
     "Select the colour that you want to use to highlight comments in custom report syntax."},
    {COptionsOtherPage::KeywordText, "Keyword Text",
     "Select the colour that you want to use to highlight keywords in custom report syntax."},
    {COptionsOtherPage::FunctionText, "Function Text",
     "Select the colour that you want to use to highlight functions in custom report syntax."},
    {COptionsOtherPage::VariableText, "Variable Text",
     "Select the colour that you want to use to highlight variables in custom report syntax."},
    {COptionsOtherPage::AssignedText, "Assigned Text",
     "Select the colour that you want to use to highlight a speakers assigned talk numbers when assigning "
     "talks."},
    {COptionsOtherPage::FavouriteText, "Favourite Text",
     "Select the colour that you want to use to highlight a speakers favourite talk numbers when assigning "
     "talks."},
    {COptionsOtherPage::MinisterialServant, "Ministerial Servant",
     "Select the colour that you want to use to highlight when a speaker is a Ministerial Servant when "
     "assigning talks."},
};

const char* const kIntervalText =
    "Use the up/down arrows to select the actual time range required when checking "
    "for duplications of assignment.";
const char* const kLabelText = "The text you enter here will become the labels used in various parts of the "
                               "program interface and reports.";
// Full names and abbreviations alternate, in the order of otherLabels in COtherSettings: index 2
// is the second assignment and index 3 its abbreviation.
const char* const kOtherLabelNames[6] = {
    "Custom brother assignment #1", "Custom brother assignment #1 (abbreviation)",
    "Custom brother assignment #2", "Custom brother assignment #2 (abbreviation)",
    "Custom brother assignment #3", "Custom brother assignment #3 (abbreviation)"};

QString text(const char* latin1) {
    return QString::fromLatin1(latin1);
}

// The index comes from the stored settings, so it is checked against the list; a number outside it
// gives an empty text.
QString durationText(int index) {
    const QStringList& options = COtherSettings::DurationOptions();
    return index >= 0 && index < options.size() ? options[index] : QString();
}
} // namespace

COptionsOtherPage::COptionsOtherPage(CLumevoApp& app, QWidget* parent)
    : CMFCPropertyPage(QStringLiteral("Other Settings"), QStringLiteral("zvq-other-settings.html"), parent),
      m_app(app), m_palette(CMyMFCColorButton::CreateStandardPalette()),
      m_grid(new CMFCPropertyGridCtrl(this)) {
    setObjectName(QStringLiteral("OptionsOtherPage"));
    CMyMFCColorButton::RegisterColourNames();
    m_grid->setObjectName(QStringLiteral("otherSettingsGrid"));
    m_grid->SetDescriptionRows(5);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    // One connection is enough although the properties are replaced at each activation, because
    // the grid control itself stays the same and it is the sender.
    connect(m_grid, &CMFCPropertyGridCtrl::PropertyChanged, this, &COptionsOtherPage::onPropertyChanged);
}

void COptionsOtherPage::resizeEvent(QResizeEvent* event) {
    CMFCPropertyPage::resizeEvent(event);
    // The names get a third of the width, rounded down: a grid 700 pixels wide gives them 233.
    // Setting it on each resize keeps the proportion.
    m_grid->SetLeftColumnWidth(m_grid->width() / 3);
}

// The grid is rebuilt at each activation, so it shows what is stored at that moment. Edits survive
// a change of page because OnKillActive saves them before the next rebuild.
bool COptionsOtherPage::OnSetActive() {
    buildGrid();
    return CMFCPropertyPage::OnSetActive();
}

void COptionsOtherPage::buildGrid() {
    m_grid->RemoveAll();
    // The old pointers refer to properties that have left the grid. Clearing them also makes the
    // PerformCheck test report "not built" until the new properties are in place.
    m_properties.fill(nullptr);
    COtherSettings settings;
    settings.Load(m_app);

    auto* colours = new CMFCPropertyGridProperty(QStringLiteral("Text Colours"));
    const char* const colourGroups[3] = {"Script Editor", "Special Talk Numbers", "Other Colours"};
    // Each number is the index after the group's last colour: 0 to 5 belong to the script editor,
    // 6 and 7 to the talk numbers, and 8 to the other colours.
    const int groupEnds[3] = {6, 8, 9};
    // i is not reset between the groups, so each group goes on where the one before stopped.
    for (int g = 0, i = 0; g < 3; ++g) {
        auto* group = new CMFCPropertyGridProperty(text(colourGroups[g]));
        for (; i < groupEnds[g]; ++i) {
            const ColourEntry& entry = kColours[i];
            auto* colour = new CMFCPropertyGridColorProperty(text(entry.name),
                                                             ColorFromStored(settings.colours[size_t(i)]),
                                                             &m_palette, text(entry.description), entry.data);
            colour->EnableOtherButton(m_app.LoadString(kOtherText));
            m_properties[entry.data] = colour;
            group->AddSubItem(colour);
        }
        colours->AddSubItem(group);
    }
    m_grid->AddProperty(colours);

    auto* duplicates = new CMFCPropertyGridProperty(QStringLiteral("Duplicate detection"));
    m_properties[PerformCheck] = new CMFCPropertyGridBoolProperty(
        QStringLiteral("Perform Check"), settings.duplicate != 0,
        QStringLiteral(
            "This setting affects how the program deals with the OK button on the home/away entries "
            "dialogue. The purpose of this option is to find out if the home speaker, away speaker "
            "or home talk number you are assigning has already been assigned either side of the "
            "date using the time ranges you specify."),
        PerformCheck);
    m_properties[CombinedCheck] = new CMFCPropertyGridBoolProperty(
        QStringLiteral("Combined Check"), settings.combinedDetection != 0,
        QStringLiteral("Choose this option if you want duplicate detection to examine Home and Away speakers "
                       "together instead of independantly. This will detect more duplications."),
        CombinedCheck);
    duplicates->AddSubItem(m_properties[PerformCheck]);
    duplicates->AddSubItem(m_properties[CombinedCheck]);
    // One row for each of the three checks. subject is put into the description text, and duration
    // and interval name the two slots that the row fills.
    struct DurationGroup {
        const char* name;
        const char* subject;
        int type, unit, maximum;
        PropertyData duration, interval;
    };
    // The maxima 6, 10 and 6 hold for the grid as first built. Once a Duration is changed,
    // applyDuration replaces the range of its Interval with the one that belongs to the new
    // choice.
    const DurationGroup durationGroups[3] = {
        {"Home Speaker", "home speaker", settings.homeType, settings.homeUnit, 6, HomeDuration, HomeInterval},
        {"Away Speaker", "away speaker", settings.awayType, settings.awayUnit, 10, AwayDuration,
         AwayInterval},
        {"Talk Number", "home talk number", settings.talkType, settings.talkUnit, 6, TalkDuration,
         TalkInterval}};
    for (const DurationGroup& entry : durationGroups) {
        auto* group = new CMFCPropertyGridProperty(text(entry.name));
        m_properties[entry.duration] = new CMFCPropertyGridListProperty(
            QStringLiteral("Duration"), durationText(entry.type), COtherSettings::DurationOptions(),
            QStringLiteral("Use this dropdown list to select what type of time range you are specifying for "
                           "checking for %1 duplications of assignment.")
                .arg(text(entry.subject)),
            entry.duration);
        m_properties[entry.interval] = new CMFCPropertyGridSpinProperty(
            QStringLiteral("Interval"), entry.unit, 1, entry.maximum, text(kIntervalText), entry.interval);
        group->AddSubItem(m_properties[entry.duration]);
        group->AddSubItem(m_properties[entry.interval]);
        duplicates->AddSubItem(group);
    }
    m_grid->AddProperty(duplicates);

    auto* labels = new CMFCPropertyGridProperty(QStringLiteral("Labels"));
    const char* const labelGroups[3] = {"Congregation", "Coordinator", "Speaker"};
    for (int g = 0; g < 3; ++g) {
        auto* group = new CMFCPropertyGridProperty(text(labelGroups[g]));
        for (int k = 0; k < COtherSettings::MemoKeyCount; ++k) {
            // The last memo key is the notes field, with its own name and room for 100 characters
            // instead of 50. The others are numbered from 1, so k = 0 becomes "Memo 1".
            const bool notes = k == COtherSettings::MemoKeyCount - 1;
            // The labels share the single number LabelData and so cannot be told apart in
            // m_properties. readBack finds them through m_memoLabels and m_otherLabels instead.
            auto* label = new CMFCPropertyGridEditProperty(
                notes ? QStringLiteral("Notes") : QStringLiteral("Memo %1").arg(k + 1),
                settings.memoLabels[size_t(g)][size_t(k)], text(kLabelText), LabelData,
                notes ? kNotesLabelLength : kMemoLabelLength);
            m_memoLabels[size_t(g)][size_t(k)] = label;
            group->AddSubItem(label);
        }
        labels->AddSubItem(group);
    }
    auto* otherLabels = new CMFCPropertyGridProperty(QStringLiteral("Other"));
    for (int i = 0; i < 6; ++i) {
        m_otherLabels[size_t(i)] =
            new CMFCPropertyGridEditProperty(text(kOtherLabelNames[i]), settings.otherLabels[size_t(i)],
                                             text(kLabelText), LabelData, kMemoLabelLength);
        otherLabels->AddSubItem(m_otherLabels[size_t(i)]);
    }
    labels->AddSubItem(otherLabels);
    m_grid->AddProperty(labels);

    auto* startup = new CMFCPropertyGridProperty(QStringLiteral("Startup"));
    auto* homeTalk = new CMFCPropertyGridProperty(QStringLiteral("Home Talk"));
    m_properties[HomeTalkCheck] = new CMFCPropertyGridBoolProperty(
        QStringLiteral("Check"), settings.confirmExchange != 0,
        QStringLiteral("Check that the next home talk exchange has been confirmed with the speaker or "
                       "coordinator."),
        HomeTalkCheck);
    m_properties[LocalSpeakers] = new CMFCPropertyGridBoolProperty(
        QStringLiteral("Local Speakers"), settings.includeHomeSpeaker != 0,
        QStringLiteral("Include local speakers during the checking process."), LocalSpeakers);
    homeTalk->AddSubItem(m_properties[HomeTalkCheck]);
    homeTalk->AddSubItem(m_properties[LocalSpeakers]);
    auto* talkNumber = new CMFCPropertyGridProperty(QStringLiteral("Talk Number"));
    m_properties[TalkNumberCheck] = new CMFCPropertyGridBoolProperty(
        QStringLiteral("Check"), settings.checkUnassigned != 0,
        QStringLiteral("Check for unassigned home talk numbers (ie: number 1000)."), TalkNumberCheck);
    // A list property holds its value as text, so the number is converted here and numberOf
    // converts it back: 3 is shown as "3" and read as 3.
    m_properties[NumberOfMeetings] = new CMFCPropertyGridListProperty(
        QStringLiteral("Number of meetings"), QString::number(settings.checkNumMeetings),
        {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")},
        QStringLiteral("Number of meetings to check in advance."), NumberOfMeetings);
    talkNumber->AddSubItem(m_properties[TalkNumberCheck]);
    talkNumber->AddSubItem(m_properties[NumberOfMeetings]);
    startup->AddSubItem(homeTalk);
    startup->AddSubItem(talkNumber);
    m_grid->AddProperty(startup);

    // This has to wait until the last property exists: applyEnableRules tests the PerformCheck
    // slot alone and then uses the other slots without a check.
    applyEnableRules();
    m_grid->ExpandAll();
}

// An empty slot counts as not ticked.
bool COptionsOtherPage::isChecked(PropertyData data) const {
    return m_properties[data] && m_properties[data]->GetValue().toBool();
}

// An empty slot gives 0, and so does a value that cannot be read as a number.
int COptionsOtherPage::numberOf(PropertyData data) const {
    return m_properties[data] ? m_properties[data]->GetValue().toInt() : 0;
}

// Collects the four check boxes, lets OtherPageEnabling decide and passes the result on to the
// properties. A Duration and its Interval share one flag, so they are enabled or disabled
// together.
void COptionsOtherPage::applyEnableRules() {
    if (!m_properties[PerformCheck]) return;
    COtherPageStates states;
    states.performCheck = isChecked(PerformCheck);
    states.combinedCheck = isChecked(CombinedCheck);
    states.homeTalkCheck = isChecked(HomeTalkCheck);
    states.talkNumberCheck = isChecked(TalkNumberCheck);
    const COtherPageEnabling enabling = OtherPageEnabling(states);
    m_properties[CombinedCheck]->Enable(enabling.combinedCheck);
    m_properties[HomeDuration]->Enable(enabling.homeSpeaker);
    m_properties[HomeInterval]->Enable(enabling.homeSpeaker);
    m_properties[AwayDuration]->Enable(enabling.awaySpeaker);
    m_properties[AwayInterval]->Enable(enabling.awaySpeaker);
    m_properties[TalkDuration]->Enable(enabling.talkNumber);
    m_properties[TalkInterval]->Enable(enabling.talkNumber);
    m_properties[LocalSpeakers]->Enable(enabling.localSpeakers);
    m_properties[NumberOfMeetings]->Enable(enabling.numberOfMeetings);
}

// Gives the Interval the range and starting value that belong to the chosen Duration. A text that
// DurationIndex does not know leaves the Interval as it was. The interval argument must name a
// slot that buildGrid filled with a spin property, because the cast is not checked.
void COptionsOtherPage::applyDuration(PropertyData duration, PropertyData interval) {
    const int index = DurationIndex(m_properties[duration]->GetValue().toString());
    if (index < 0) return;
    const CDurationInterval range = IntervalForDuration(index);
    auto* spin = static_cast<CMFCPropertyGridSpinProperty*>(m_properties[interval]);
    // The range comes first, so that the new value meets the limits it was chosen for and not
    // those of the previous Duration.
    spin->SetRange(range.minimum, range.maximum);
    spin->SetValue(range.value);
}

// Carries a change over to the entries that depend on it. Nothing is stored here; that waits for
// OnKillActive.
void COptionsOtherPage::onPropertyChanged(CMFCPropertyGridProperty* property) {
    if (!property || !m_properties[PerformCheck]) return;
    switch (property->GetData()) {
    case PerformCheck:
    case HomeTalkCheck:
    case TalkNumberCheck:
        applyEnableRules();
        break;
    case CombinedCheck: {
        // The away values are taken from the home ones whether the box was just ticked or cleared,
        // so after clearing it the away check starts from the home settings.
        m_properties[AwayDuration]->SetValue(m_properties[HomeDuration]->GetValue());
        m_properties[AwayInterval]->SetValue(m_properties[HomeInterval]->GetValue());
        // The range goes along, so the arrows fit the Duration they now serve.
        const auto* home = static_cast<CMFCPropertyGridSpinProperty*>(m_properties[HomeInterval]);
        static_cast<CMFCPropertyGridSpinProperty*>(m_properties[AwayInterval])
            ->SetRange(home->GetMinimum(), home->GetMaximum());
        applyEnableRules();
        break;
    }
    case HomeDuration:
        applyDuration(HomeDuration, HomeInterval);
        // A disabled Away Duration follows the home one. Going through applyDuration gives the
        // Away Interval the matching range and starting value too, instead of leaving the limits
        // of the old Duration.
        if (!m_properties[AwayDuration]->IsEnabled()) {
            m_properties[AwayDuration]->SetValue(m_properties[HomeDuration]->GetValue());
            applyDuration(AwayDuration, AwayInterval);
        }
        break;
    case AwayDuration:
        applyDuration(AwayDuration, AwayInterval);
        break;
    case TalkDuration:
        applyDuration(TalkDuration, TalkInterval);
        break;
    case HomeInterval:
        // While the away entries are disabled, their interval mirrors the home interval; once
        // enabled, it keeps its own value.
        if (!m_properties[AwayInterval]->IsEnabled())
            m_properties[AwayInterval]->SetValue(m_properties[HomeInterval]->GetValue());
        break;
    // Colours, labels and the remaining entries have nothing depending on them; readBack picks
    // them up when the page is left.
    default:
        break;
    }
}

// Starts from a new COtherSettings, not from the stored one, so a setting added later needs its
// line here, or the class's initial value would be saved over the user's. The grid must have been
// built, as most slots are used without a test; OnKillActive sees to that.
COtherSettings COptionsOtherPage::readBack() const {
    COtherSettings settings;
    // The cast holds because buildGrid puts colour properties, and nothing else, into the slots
    // named by kColours.
    for (int i = 0; i < COtherSettings::ColourCount; ++i)
        settings.colours[size_t(i)] = StoredFromColor(
            static_cast<const CMFCPropertyGridColorProperty*>(m_properties[kColours[i].data])->GetColor());
    settings.duplicate = isChecked(PerformCheck) ? 1 : 0;
    settings.combinedDetection = isChecked(CombinedCheck) ? 1 : 0;
    // Reverses durationText: the shown text is turned back into its number.
    settings.homeType = DurationIndex(m_properties[HomeDuration]->GetValue().toString());
    settings.awayType = DurationIndex(m_properties[AwayDuration]->GetValue().toString());
    settings.talkType = DurationIndex(m_properties[TalkDuration]->GetValue().toString());
    settings.homeUnit = numberOf(HomeInterval);
    settings.awayUnit = numberOf(AwayInterval);
    settings.talkUnit = numberOf(TalkInterval);
    settings.confirmExchange = isChecked(HomeTalkCheck) ? 1 : 0;
    settings.includeHomeSpeaker = isChecked(LocalSpeakers) ? 1 : 0;
    settings.checkUnassigned = isChecked(TalkNumberCheck) ? 1 : 0;
    settings.checkNumMeetings = numberOf(NumberOfMeetings);
    for (size_t g = 0; g < 3; ++g)
        for (size_t k = 0; k < size_t(COtherSettings::MemoKeyCount); ++k)
            settings.memoLabels[g][k] = m_memoLabels[g][k]->GetValue().toString();
    for (size_t i = 0; i < 6; ++i)
        settings.otherLabels[i] = m_otherLabels[i]->GetValue().toString();
    return settings;
}

bool COptionsOtherPage::OnKillActive() {
    // Without a built grid there is nothing to read, and the stored settings stay untouched.
    if (!m_properties[PerformCheck]) return CMFCPropertyPage::OnKillActive();
    // What is being typed counts too.
    m_grid->EndEditItem();
    // Saving comes before the base class is asked, so the settings are stored even if it answers
    // false and the page stays active.
    readBack().Save(m_app);
    return CMFCPropertyPage::OnKillActive();
}
