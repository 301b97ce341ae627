/*
 * Drives the Other Settings page of the preferences sheet through its property grid and checks
 * what the grid shows and what reaches the stored preferences and default labels. A test seeds
 * settings before the page opens, edits properties through their editors, then moves to the first
 * page, since leaving this page is what writes its values. The checks on stored values therefore
 * come after leaveForGeneral. Properties are looked up again in the current sheet at each use, so
 * a sheet has to be open whenever one is read.
 */
#include "OtherPagesFixture.h"
#include "PreferencesSection.h"
#include "Screenshot.h"

#include "IniFile.h"
#include "LabelSettings.h"
#include "LogFont.h"
#include "MFCPropertyGridColorProperty.h"
#include "MFCPropertyGridEditProperty.h"
#include "OtherSettings.h"

#include <QClipboard>
#include <QColorDialog>
#include <QMenu>
#include <QPushButton>

namespace {
using P = COptionsOtherPage;
} // namespace

// Nearly nothing is seeded here, so the expectations pin down the default of each property, and
// the last part shows that a mere visit to the page writes those defaults out.
TEST_F(OtherPagesTest, WithNothingStoredTheGridShowsTheDefaults) {
    // A TalkType of 5 matches no duration. The grid shows an empty text for it below, and leaving
    // the page stores 0 in its place.
    app().SetNumberSetting(kPreferences, QStringLiteral("TalkType"), 5);
    COptionsOtherPage& page = showOther();
    // The order has to follow COtherSettings::DefaultColours(), because the loop pairs both by
    // index. A new colour needs an entry here too, as the loop runs to ColourCount and not to the
    // end of this array.
    const P::PropertyData colours[] = {P::NormalText,   P::ErrorText,     P::CommentText,
                                       P::KeywordText,  P::FunctionText,  P::VariableText,
                                       P::AssignedText, P::FavouriteText, P::MinisterialServant};
    for (int i = 0; i < COtherSettings::ColourCount; ++i)
        EXPECT_EQ(other(colours[i])->GetValue().value<QColor>(),
                  ColorFromStored(COtherSettings::DefaultColours()[size_t(i)]))
            << other(colours[i])->GetName().toStdString();
    // The expected tick is taken from the application instead of being written down, so this line
    // holds whatever GetDuplicateSetting gives when nothing is stored.
    EXPECT_EQ(other(P::PerformCheck)->GetValue().toBool(), app().GetDuplicateSetting() != 0);
    EXPECT_FALSE(other(P::CombinedCheck)->GetValue().toBool());
    EXPECT_EQ(value(P::HomeDuration), QStringLiteral("Months"));
    EXPECT_EQ(value(P::HomeInterval), QStringLiteral("1"));
    EXPECT_EQ(value(P::AwayDuration), QStringLiteral("Weeks"));
    EXPECT_EQ(value(P::AwayInterval), QStringLiteral("4"));
    EXPECT_EQ(value(P::TalkDuration), QString());
    EXPECT_EQ(value(P::TalkInterval), QStringLiteral("1"));
    for (P::PropertyData check : {P::HomeTalkCheck, P::LocalSpeakers, P::TalkNumberCheck})
        EXPECT_FALSE(other(check)->GetValue().toBool());
    EXPECT_EQ(value(P::NumberOfMeetings), QStringLiteral("1"));
    const char* const notes[3] = {"Notes", "Coordinator Notes", "Speaker Notes"};
    for (int g = 0; g < 3; ++g) {
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(page.MemoLabelProperty(g, k)->GetValue().toString(), QString());
        // The label at key 5 is the one in each group with a default text. It also takes up to 100
        // characters, where key 0 takes 50.
        EXPECT_EQ(page.MemoLabelProperty(g, 5)->GetValue().toString(), QString::fromLatin1(notes[g]));
        EXPECT_EQ(page.MemoLabelProperty(g, 5)->MaxLength(), 100);
        EXPECT_EQ(page.MemoLabelProperty(g, 0)->MaxLength(), 50);
    }
    const char* const others[6] = {"Miscellaneous #1", "Misc #1",          "Miscellaneous #2",
                                   "Misc #2",          "Miscellaneous #3", "Misc #3"};
    // Long and short names alternate, so an even index is the long name of a duty and the odd one
    // after it the short name. Index 3 is the short name of the second duty, "Misc #2".
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(page.OtherLabelProperty(i)->GetValue().toString(), QString::fromLatin1(others[i]));
    EXPECT_EQ(page.Grid()->GetLeftColumnWidth(), page.Grid()->width() / 3);
    SaveScreenshot(*m_sheet, QStringLiteral("preferences-other-settings.png"));

    // No property was edited, yet the values below are in the preferences after this step. They
    // have to be read after it, since the page writes when it is left.
    leaveForGeneral();
    EXPECT_EQ(preference(QStringLiteral("TalkType")), 0);
    // Stored colours carry 0x02 in the top byte, with the three colour bytes below it. This one
    // has all three colour bytes at zero.
    EXPECT_EQ(preference(QStringLiteral("NormalTextColour")), int(0x02000000));
    // The colour bytes 40 C0 40 read the same from either end, so this value does not show whether
    // red or blue comes first.
    EXPECT_EQ(preference(QStringLiteral("VariableTextColour")), int(0x0240C040));
}

TEST_F(OtherPagesTest, PagesStandInOrderAndLeavingOtherSettingsStoresEvenWhenCancelled) {
    openSheet();
    ASSERT_GE(m_sheet->GetPageCount(), 3);
    EXPECT_EQ(m_sheet->GetPage(0)->Caption(), QStringLiteral("General"));
    EXPECT_EQ(m_sheet->GetPage(1)->Caption(), QStringLiteral("Summary Info"));
    // The page is found from the end because the number of pages is only required to be at least
    // three.
    EXPECT_EQ(m_sheet->GetPage(m_sheet->GetPageCount() - 1)->Caption(), QStringLiteral("Other Settings"));

    COptionsOtherPage& page = showOther();
    choose(page.MemoLabelProperty(2, 0), QStringLiteral("Phone"));
    choose(other(P::TalkNumberCheck), QStringLiteral("Yes"));
    choose(other(P::NumberOfMeetings), QStringLiteral("3"));
    // The order matters: the page is left first and the sheet rejected afterwards. The three
    // values are stored by the page change, so the cancel does not take them back.
    leaveForGeneral();
    m_sheet->reject();
    QStringList memos;
    GetMemoLabels(QStringLiteral("SpeakerMem"), memos, false);
    EXPECT_EQ(memos.value(0), QStringLiteral("Phone"));
    EXPECT_EQ(preference(QStringLiteral("CheckUnassigned")), 1);
    EXPECT_EQ(preference(QStringLiteral("CheckNumMeetings")), 3);

    // Dropping the sheet forces showOther to build a new one. Without this the old page would
    // still hold the values and the checks would not prove that they come from storage.
    m_sheet.reset();
    COptionsOtherPage& again = showOther();
    EXPECT_EQ(again.MemoLabelProperty(2, 0)->GetValue().toString(), QStringLiteral("Phone"));
    EXPECT_EQ(value(P::NumberOfMeetings), QStringLiteral("3"));
    // NumberOfMeetings is greyed by default and is enabled here because the stored TalkNumberCheck
    // came back as Yes.
    EXPECT_TRUE(other(P::NumberOfMeetings)->IsEnabled());
}

// Greyed rules keep their values, and leaving the page writes them like the others, so switching
// the check off does not lose them.
TEST_F(OtherPagesTest, PerformCheckOffGreysTheRulesWhoseValuesAreStillStored) {
    app().SetNumberSetting(kPreferences, QStringLiteral("Duplicate"), 1);
    // The default for this interval is 1, so a 5 that is still stored at the end shows that the
    // greyed value was kept and not reset.
    app().SetNumberSetting(kPreferences, QStringLiteral("TalkUnit"), 5);
    showOther();
    const P::PropertyData rules[] = {P::CombinedCheck, P::HomeDuration, P::HomeInterval, P::AwayDuration,
                                     P::AwayInterval,  P::TalkDuration, P::TalkInterval};
    for (P::PropertyData data : rules)
        EXPECT_TRUE(other(data)->IsEnabled()) << int(data);
    choose(other(P::PerformCheck), QStringLiteral("No"));
    for (P::PropertyData data : rules)
        EXPECT_FALSE(other(data)->IsEnabled()) << int(data);
    leaveForGeneral();
    EXPECT_EQ(preference(QStringLiteral("Duplicate")), 0);
    EXPECT_EQ(preference(QStringLiteral("TalkUnit")), 5);
    // Neither away value was seeded. Type 1 stands for Weeks, and with the unit 4 these are the
    // defaults, written although their properties were greyed.
    EXPECT_EQ(preference(QStringLiteral("AwayType")), 1);
    EXPECT_EQ(preference(QStringLiteral("AwayUnit")), 4);
}

// With the combined check on, the away duration and interval mirror the home ones and are locked.
// Apart from that, choosing a duration resets its interval to the value and range that belong to
// the new unit.
TEST_F(OtherPagesTest, CombinedCheckCopiesTheHomeSpeakerAndADurationSetsItsInterval) {
    // The rules are greyed while the duplicate check is off, so it is switched on before the sheet
    // opens.
    app().SetNumberSetting(kPreferences, QStringLiteral("Duplicate"), 1);
    showOther();
    choose(other(P::CombinedCheck), QStringLiteral("Yes"));
    // The away pair stood at Weeks and 4 by default. Ticking the check replaces it at once with
    // the home pair, Months and 1, before any home value is touched.
    EXPECT_EQ(value(P::AwayDuration), QStringLiteral("Months"));
    EXPECT_EQ(value(P::AwayInterval), QStringLiteral("1"));
    EXPECT_FALSE(other(P::AwayDuration)->IsEnabled());
    EXPECT_FALSE(other(P::AwayInterval)->IsEnabled());

    // A duration with the interval value and limits that choosing it has to bring.
    struct Case {
        const char* duration;
        int value, minimum, maximum;
    };
    // The home duration stands at Months when the loop starts, so beginning with Weeks makes each
    // pass a real change of the choice.
    const Case cases[] = {{"Weeks", 4, 1, 10}, {"Days", 10, 1, 20}, {"Months", 1, 1, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        choose(other(P::HomeDuration), QString::fromLatin1(c.duration));
        EXPECT_EQ(value(P::AwayDuration), QString::fromLatin1(c.duration));
        for (P::PropertyData interval : {P::HomeInterval, P::AwayInterval}) {
            // The cast is not checked at run time. It relies on both interval properties being
            // spin properties.
            auto* spin = static_cast<CMFCPropertyGridSpinProperty*>(other(interval));
            EXPECT_EQ(spin->GetValue().toInt(), c.value);
            EXPECT_EQ(spin->GetMinimum(), c.minimum);
            EXPECT_EQ(spin->GetMaximum(), c.maximum);
        }
    }
    // 17 fits the Days range of 1 to 20 but neither Weeks (1 to 10) nor Months (1 to 6), so the
    // duration has to be chosen before the interval.
    choose(other(P::HomeDuration), QStringLiteral("Days"));
    choose(other(P::HomeInterval), QStringLiteral("17"));
    EXPECT_EQ(value(P::AwayInterval), QStringLiteral("17"));
    // The talk duration drives its own interval in the same way: Weeks brings 4.
    choose(other(P::TalkDuration), QStringLiteral("Weeks"));
    EXPECT_EQ(value(P::TalkInterval), QStringLiteral("4"));
    leaveForGeneral();
    EXPECT_EQ(preference(QStringLiteral("CombinedDetection")), 1);
    // Days is stored as 0 and Weeks as 1, as the talk type below shows. The away type and unit are
    // the mirrored home values.
    EXPECT_EQ(preference(QStringLiteral("HomeType")), 0);
    EXPECT_EQ(preference(QStringLiteral("AwayType")), 0);
    EXPECT_EQ(preference(QStringLiteral("AwayUnit")), 17);
    EXPECT_EQ(preference(QStringLiteral("TalkType")), 1);
}

// Two separate pairs: HomeTalkCheck enables LocalSpeakers, and TalkNumberCheck enables
// NumberOfMeetings. The checks after the first choice make sure that one tick does not enable the
// property of the other pair.
TEST_F(OtherPagesTest, StartupPropertiesFollowTheirChecks) {
    showOther();
    EXPECT_FALSE(other(P::LocalSpeakers)->IsEnabled());
    EXPECT_FALSE(other(P::NumberOfMeetings)->IsEnabled());
    choose(other(P::HomeTalkCheck), QStringLiteral("Yes"));
    EXPECT_TRUE(other(P::LocalSpeakers)->IsEnabled());
    EXPECT_FALSE(other(P::NumberOfMeetings)->IsEnabled());
    choose(other(P::TalkNumberCheck), QStringLiteral("Yes"));
    EXPECT_TRUE(other(P::NumberOfMeetings)->IsEnabled());
    // Only an option can be taken.
    auto* combo = qobject_cast<QComboBox*>(
        m_sheet->findChild<COptionsOtherPage*>()->Grid()->EditItem(other(P::NumberOfMeetings)));
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(combo->isEditable());
    EXPECT_EQ(combo->count(), 4);
}

// A label is cleaned when it is stored: line breaks become a space, and blanks and a colon at the
// end go. An emptied label falls back to its default text where it has one and otherwise stays
// empty.
TEST_F(OtherPagesTest, LabelsAreStoredTrimmedWithTheirDefaults) {
    struct Case {
        int group; // 0-2 the memo groups, 3 the custom duties
        int key;
        const char* typed;
        const char* stored;
    };
    // The rows run in order against the same storage. "Old" is stored first so that the empty text
    // after it has something to clear. "Home\r\nvisits" shows that a carriage return and line feed
    // together give one space, not two.
    const Case cases[] = {
        {2, 5, "", "Speaker Notes"},
        {0, 2, "Old", "Old"},
        {0, 2, "", ""},
        {1, 0, "Phone: ", "Phone"},
        {3, 3, "", "Misc #2"},
        {3, 2, "Sound : ", "Sound"},
        {0, 5, "Home\r\nvisits", "Home visits"},
        {1, 1, "Cell:\n", "Cell"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " " + std::to_string(c.group) + "/" + std::to_string(c.key));
        // The sheet stays open through the loop, so from the second row on this only makes the
        // page active again after leaveForGeneral.
        COptionsOtherPage& page = showOther();
        CMFCPropertyGridEditProperty* property =
            c.group < 3 ? page.MemoLabelProperty(c.group, c.key) : page.OtherLabelProperty(c.key);
        // A pasted value reaches the property whole, as the editor does not see it typed.
        property->SetValue(QString::fromLatin1(c.typed));
        leaveForGeneral();
        // Groups 0 to 2 are indexes into MemoGroups(). Group 3 is this table's own number for the
        // custom duties, so it must not be used as an index there.
        const QString group =
            c.group < 3 ? COtherSettings::MemoGroups()[c.group] : QStringLiteral("OtherLabels");
        const QString key =
            c.group < 3 ? COtherSettings::MemoKey(c.key) : COtherSettings::OtherLabelKeys()[c.key];
        EXPECT_EQ(app().GetDefaultLabel(group, key), QString::fromLatin1(c.stored));
    }
    QStringList memos;
    // With true the label comes back with a colon, although the loop stored it as plain "Phone".
    // The call with false in the test on page order gives the text without one.
    GetMemoLabels(QStringLiteral("CoordMem"), memos, true);
    EXPECT_EQ(memos.value(0), QStringLiteral("Phone:"));

    // Pasted into the editor.
    COptionsOtherPage& page = showOther();
    auto* edit = qobject_cast<QLineEdit*>(page.Grid()->EditItem(page.MemoLabelProperty(1, 4)));
    ASSERT_NE(edit, nullptr);
    edit->clear();
    QApplication::clipboard()->setText(QStringLiteral("Mobile\nphone"));
    edit->paste();
    // The editor is still open here, as nothing called EndEditItem. Leaving the page has to take
    // over the text that is being edited.
    leaveForGeneral();
    // Stored memo names count from 1 while the grid keys count from 0, so key 4 is Memo5.
    EXPECT_EQ(app().GetDefaultLabel(QStringLiteral("CoordMem"), QStringLiteral("Memo5")),
              QStringLiteral("Mobile phone"));
}

// Labels are kept per language: the section name ends in ESP for language 1, and the sections of
// the other language stay untouched.
TEST_F(OtherPagesTest, LabelsGoToTheSectionsOfTheDatabaseLanguage) {
    app().SetDatabaseLanguage(1);
    COptionsOtherPage& page = showOther();
    choose(page.MemoLabelProperty(0, 0), QStringLiteral("Teléfono"));
    choose(page.OtherLabelProperty(0), QStringLiteral("Sonido"));
    leaveForGeneral();
    // The file is read directly, because GetDefaultLabel is called with a group name without
    // language and so would not show which section was written.
    CIniFile file;
    ASSERT_TRUE(file.Load(app().GetDefaultLabelsPath()));
    EXPECT_EQ(file.Value(QStringLiteral("CongMemESP"), QStringLiteral("Memo1")).value_or(QString()),
              QStringLiteral("Teléfono"));
    EXPECT_EQ(file.Value(QStringLiteral("OtherLabelsESP"), QStringLiteral("CustomBrotherAssignment"))
                  .value_or(QString()),
              QStringLiteral("Sonido"));
    // has_value tells a missing entry from an empty one. An empty label written to the ENG section
    // would fail here.
    EXPECT_FALSE(file.Value(QStringLiteral("CongMemENG"), QStringLiteral("Memo1")).has_value());
}

TEST_F(OtherPagesTest, AColourChosenThroughOtherIsStoredAndShownAgain) {
    COptionsOtherPage& page = showOther();
    auto* editor = qobject_cast<QPushButton*>(page.Grid()->EditItem(other(P::KeywordText)));
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->menu(), nullptr);
    QStringList offered;
    QAction* otherAction = nullptr;
    for (QAction* action : editor->menu()->actions()) {
        // QMenu lists its separators as actions too, so they are skipped to count just the entries
        // a user can pick.
        if (action->isSeparator()) continue;
        offered << action->text();
        if (action->text() == QStringLiteral("Other")) otherAction = action;
    }
    EXPECT_EQ(offered.size(), 18);
    ASSERT_NE(otherAction, nullptr);
    const QColor chosen(12, 34, 56);
    // This has to be set up before the action is triggered, since the colour dialog holds up the
    // test until it closes. The timer inside WhenModal keeps running in the dialog's event loop,
    // finds the dialog, picks the colour and accepts it.
    WhenModal<QColorDialog>(this->m_sheet.get(), [&](QColorDialog& dialog) {
        dialog.setCurrentColor(chosen);
        dialog.accept();
        return true;
    });
    otherAction->trigger();
    EXPECT_EQ(other(P::KeywordText)->GetValue().value<QColor>(), chosen);
    leaveForGeneral();
    // The colour is compared in its stored form, so StoredFromColor has to agree with what the
    // page writes.
    EXPECT_EQ(quint32(preference(QStringLiteral("KeywordTextColour"))), StoredFromColor(chosen));
    showOther();
    EXPECT_EQ(other(P::KeywordText)->GetValue().value<QColor>(), chosen);
}
