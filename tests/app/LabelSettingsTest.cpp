/*
 * Exercises the lookups for memo, notes and other labels, with and without the colon flag. A test
 * first writes the label texts it needs, either to the default labels path or to DefaultLabels.INI
 * in the program folder, and then asks for them by group or name. Sections in those files are the
 * group name followed by ENG. Where no file has a text, a memo label comes out empty and the other
 * two kinds fall back to a default text.
 */
#include "LabelSettings.h"
#include "TestEnvironment.h"

#include <QComboBox>
#include <QDir>

class LabelSettingsTest : public AppTest {};

TEST_F(LabelSettingsTest, MemoLabelsWithoutAnyLabelFile) {
    // The preset entry shows that the call replaces the content of the list instead of appending
    // to it.
    QStringList labels{QStringLiteral("left over")};
    GetMemoLabels(QStringLiteral("CongMem"), labels, false);
    EXPECT_EQ(labels, QStringList(5, QString()));
    GetMemoLabels(QStringLiteral("CoordMem"), labels, true);
    EXPECT_EQ(labels, QStringList(5, QStringLiteral(":")));
    // This group has no memo labels, so the five colons left from the previous call must go and no
    // blanks take their place.
    GetMemoLabels(QStringLiteral("Congregation"), labels, true);
    EXPECT_TRUE(labels.isEmpty());
}

TEST_F(LabelSettingsTest, ColonsReplaceTrailingColonsAndBlanks) {
    // Quoted, the trailing blanks survive the profile file.
    writeAll(app().GetDefaultLabelsPath(),
             "[SpeakerMemENG]\r\nMemo2=\"Phone : \"\r\nNotes=\"Remarks : \"\r\n");
    QStringList labels;
    GetMemoLabels(QStringLiteral("SpeakerMem"), labels, false);
    EXPECT_EQ(labels.value(1), QStringLiteral("Phone : "));
    GetMemoLabels(QStringLiteral("SpeakerMem"), labels, true);
    // "Phone : " loses its blanks and its colon before one colon is added, which gives "Phone:".
    // The four memos without an entry become a bare colon.
    EXPECT_EQ(labels, (QStringList{":", "Phone:", ":", ":", ":"}));
    // The notes label loses trailing white space only.
    EXPECT_EQ(GetNotesLabel(QStringLiteral("SpeakerMem"), true), QStringLiteral("Remarks ::"));
    EXPECT_EQ(GetNotesLabel(QStringLiteral("SpeakerMem"), false), QStringLiteral("Remarks : "));
}

TEST_F(LabelSettingsTest, NotesLabelDefaults) {
    const struct {
        const char* group;
        bool colon;
        const char* expected;
    } cases[] = {
        {"CongMem", false, "Notes"},
        {"CongMem", true, "Notes:"},
        {"SpeakerMem", true, "Speaker Notes:"},
        {"CoordMem", false, "Coordinator Notes"},
        {"Congregation", true, "Notes"},
        {"congmem", true, "Notes"}, // groups are matched exactly
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetNotesLabel(QString::fromLatin1(c.group), c.colon), QString::fromLatin1(c.expected))
            << c.group;
}

TEST_F(LabelSettingsTest, EmptyUserLabelFallsBackToTheProgramFolderCopy) {
    writeAll(QDir(programDir()).filePath(QStringLiteral("DefaultLabels.INI")),
             "[CoordMemENG]\r\nNotes=Shipped notes\r\nMemo1=Shipped memo\r\n");
    // An empty user label counts as absent, so the lookup goes on to the shipped file. Memo1,
    // which has no user entry at all, takes the same way.
    app().SetDefaultLabel(QStringLiteral("CoordMem"), QStringLiteral("Notes"), QString());
    EXPECT_EQ(GetNotesLabel(QStringLiteral("CoordMem"), false), QStringLiteral("Shipped notes"));
    QStringList labels;
    GetMemoLabels(QStringLiteral("CoordMem"), labels, false);
    EXPECT_EQ(labels.value(0), QStringLiteral("Shipped memo"));
}

TEST_F(LabelSettingsTest, OtherLabelsFallBackToTheStringOfTheCaller) {
    writeAll(app().GetDefaultLabelsPath(), "[OtherLabelsENG]\r\nCustomBrotherAssignment3=\"Sound : \"\r\n");
    const struct {
        const char* name;
        // String resource used when the labels file has no entry for the name. An entry wins over
        // it, as CustomBrotherAssignment3 shows.
        int defaultId;
        bool colon;
        const char* expected;
    } cases[] = {
        {"CustomBrotherAssignment2", 4, false, "Miscellaneous #2"},
        {"CustomBrotherAssignment2", 4, true, "Miscellaneous #2:"},
        {"CustomBrotherAssignment3", 5142, false, "Sound : "},
        {"CustomBrotherAssignment3", 5142, true, "Sound ::"}, // trailing white space only
        {"AnyOtherName", 5085, false, "Miscellaneous #1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetOtherLabel(QString::fromLatin1(c.name), c.defaultId, c.colon),
                  QString::fromLatin1(c.expected))
            << c.name << " " << c.colon;
}

TEST_F(LabelSettingsTest, ComboGetsTheFiveMemoLabelsAndTheNotesLabel) {
    writeAll(app().GetDefaultLabelsPath(), "[CoordMemENG]\r\nMemo1=Phone\r\nMemo5=Mobile:\r\n");
    const struct {
        const char* group;
        QStringList expected;
    } cases[] = {
        {"SpeakerMem", {"", "", "", "", "", "Speaker Notes"}},
        {"CoordMem", {"Phone", "", "", "", "Mobile:", "Coordinator Notes"}},
        {"CongMem", {"", "", "", "", "", "Notes"}},
    };
    for (const auto& c : cases) {
        QComboBox combo;
        // Row 0 belongs to the caller and must survive the fill, so the labels are read from row 1
        // on.
        combo.addItem(QStringLiteral("<Do not send>"));
        AddMemoLabelsToCombo(QString::fromLatin1(c.group), combo);
        QStringList texts;
        for (int i = 1; i < combo.count(); ++i)
            texts << combo.itemText(i);
        EXPECT_EQ(combo.itemText(0), QStringLiteral("<Do not send>")) << c.group;
        EXPECT_EQ(texts, c.expected) << c.group;
    }
}
