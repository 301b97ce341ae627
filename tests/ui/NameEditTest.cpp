/*
 * Checks how CNameEdit corrects what is entered: capitals in names, digits only for numbers, and
 * characters refused in file names. One table of cases goes through makeEdit twice, once typed key
 * by key and once pasted whole, and both ways must give the same text. The later tests cover
 * pasting over a selection, text set by the program, and the settings that switch the rules off.
 */
#include "NameEdit.h"
#include "TestEnvironment.h"
#include "UiTestHelpers.h"

namespace {
// Names is the plain edit box with neither option set; each of the other two switches on one
// option in makeEdit.
enum class Mode { Names, Numbers, FileNames };

struct Case {
    const char* what;
    Mode mode;
    QString existing; // already in the box, caret at its end
    QString input;
    QString expected;
};

// The existing text goes in through setText, which the rules do not touch and which leaves the
// caret at the end.
std::unique_ptr<CNameEdit> makeEdit(Mode mode, const QString& existing) {
    auto edit = std::make_unique<CNameEdit>();
    edit->SetNoAutoCapitals(mode == Mode::Numbers);
    edit->SetRefuseFileNameChars(mode == Mode::FileNames);
    edit->setText(existing);
    return edit;
}

// Built once and shared by both tests. A capital follows a blank, hyphen, apostrophe or slash. The
// letter after "mc" is raised only in a later word: "mcdonald" gives "Mcdonald" but "smith
// mcdonald" gives "Smith McDonald". For numbers, zeros are refused while the box is empty, so
// "007" ends as "7" while "10" keeps its zero.
const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"mcdonald", Mode::Names, {}, "mcdonald", "Mcdonald"},
        {"o'brien", Mode::Names, {}, "o'brien", "O'Brien"},
        {"anne-marie", Mode::Names, {}, "anne-marie", "Anne-Marie"},
        {"smith mcdonald", Mode::Names, {}, "smith mcdonald", "Smith McDonald"},
        {"after a slash", Mode::Names, {}, "jean/paul", "Jean/Paul"},
        {"leading blank refused", Mode::Names, {}, " smith", "Smith"},
        {"blank in the middle kept", Mode::Names, {}, "a b", "A B"},
        {"only the first letter of a word", Mode::Names, {}, "aNNE", "ANNE"},
        {"digits pass", Mode::Names, {}, "4th street", "4th Street"},
        {"after existing text", Mode::Names, "Smith", " mcdonald", "Smith McDonald"},
        {"ß has no single capital", Mode::Names, {}, "ßa", "ßa"},
        {"number: no leading zero", Mode::Numbers, {}, "007", "7"},
        {"number: ten", Mode::Numbers, {}, "10", "10"},
        {"number: letters and punctuation refused", Mode::Numbers, {}, "1a,2-3", "123"},
        {"file name characters refused", Mode::FileNames, {}, "a\\b/c:d*e?f\"g<h>i|j", "Abcdefghij"},
    };
    return all;
}
} // namespace

TEST(NameEditTest, TypedKeys) {
    for (const Case& c : cases()) {
        auto edit = makeEdit(c.mode, c.existing);
        typeText(edit.get(), c.input);
        EXPECT_EQ(edit->text(), c.expected) << c.what;
    }
}

TEST(NameEditTest, PastedText) {
    for (const Case& c : cases()) {
        auto edit = makeEdit(c.mode, c.existing);
        // Puts the caret at the end without selecting, so the paste adds to the existing text.
        edit->end(false);
        pasteText(edit.get(), c.input);
        EXPECT_EQ(edit->text(), c.expected) << c.what;
    }
}

TEST(NameEditTest, PasteOverTheWholeTextStartsANewName) {
    CNameEdit edit;
    edit.setText(QStringLiteral("Old Name"));
    // With everything selected the paste counts as the start of the text: its leading blank is
    // dropped and its first letter raised.
    edit.selectAll();
    pasteText(&edit, QStringLiteral(" new name"));
    EXPECT_EQ(edit.text(), QStringLiteral("New Name"));
    // The caret ends behind the eight characters of "New Name" and not at the length of the raw
    // paste, which is nine.
    EXPECT_EQ(edit.cursorPosition(), 8);

    // Nothing of the paste gets through: the text stays as it was.
    edit.SetRefuseFileNameChars(true);
    edit.selectAll();
    // Both characters are refused, and the selected text must not be deleted in favour of an empty
    // paste.
    pasteText(&edit, QStringLiteral("*?"));
    EXPECT_EQ(edit.text(), QStringLiteral("New Name"));
}

TEST(NameEditTest, TextSetByTheProgramIsLeftAlone) {
    CNameEdit edit;
    edit.SetRefuseFileNameChars(true);
    // Holds a leading blank, a small first letter and a slash, each of which would be changed or
    // refused if typed.
    edit.setText(QStringLiteral(" lower/case"));
    EXPECT_EQ(edit.text(), QStringLiteral(" lower/case"));
}

TEST(NameEditTest, AllowAnyCharacters) {
    CNameEdit edit;
    edit.SetRefuseFileNameChars(true);
    // This setting overrules the refusal of file name characters, and also stops the capitals and
    // the check for a leading blank.
    edit.SetAllowAnyCharacters(true);
    typeText(&edit, QStringLiteral(" mc:donald"));
    EXPECT_EQ(edit.text(), QStringLiteral(" mc:donald"));
}

// Needs the application fixture because the rules depend on the language of the open database.
class NameEditArabicTest : public AppTest {};

TEST_F(NameEditArabicTest, ArabicDatabaseLeavesEveryKeyAlone) {
    openNewDatabase();
    // The language is set on the database just opened, hence the order of these two calls.
    setDatabaseLanguage(app(), 26);
    CNameEdit edit;
    edit.SetRefuseFileNameChars(true);
    typeText(&edit, QStringLiteral(" smith mcdonald?"));
    EXPECT_EQ(edit.text(), QStringLiteral(" smith mcdonald?"));
    edit.clear();
    pasteText(&edit, QStringLiteral("o'brien/"));
    EXPECT_EQ(edit.text(), QStringLiteral("o'brien/"));

    edit.clear();
    // The same edit box obeys the new language at once, so it looks the language up on input and
    // not when it is created.
    app().SetDatabaseLanguage(25); // Vietnamese: the rules apply again
    typeText(&edit, QStringLiteral("o'brien"));
    EXPECT_EQ(edit.text(), QStringLiteral("O'Brien"));
}
