/*
 * Checks the IMAGE command from the text builder, through CControlPanelImageDlg on its own, and
 * through re-editing a script line. A picture is named either by a file path or, inside a loop, by
 * a text field of the current row written as CURRENT.Photo. A dialog gets its stored command
 * first, then the loop table and the database, and is shown last; its text is read after the ok
 * button. Messages and file choices go through recorders in the fixture, so the tests can count
 * them and queue answers.
 */
#include "ControlPanelImageDlg.h"
#include "Database.h"
#include "FieldCommandTexts.h"
#include "InsertFixture.h"
#include "Screenshot.h"
#include "ScriptInsertProtocol.h"
#include "ScriptParseViewWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

namespace {
// Finds a child by object name and type; the name is printed when the dialog has no such widget.
template <class Widget> Widget& imageChild(QWidget& dialog, const char* name) {
    auto* found = dialog.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return *found;
}

QString imageWritten(CControlPanelImageDlg& dialog) {
    QString text;
    dialog.GetScriptCommand(text);
    return text;
}
} // namespace

// The percentage stands before the quoted reference and is left out only at 100, so 99 is still
// written. Leading blanks of the reference are dropped before it is quoted.
TEST(ImageCommandText, TheScaleIsWrittenUnlessItIsAHundred) {
    const struct {
        const char* reference;
        int scale;
        const char* writes;
    } cases[] = {
        {"/pictures/hall.jpg", 100, "IMAGE \"/pictures/hall.jpg\"\r\n"},
        {"/pictures/hall.jpg", 99, "IMAGE 99% \"/pictures/hall.jpg\"\r\n"},
        {"  CURRENT.Photo", 50, "IMAGE 50% \"CURRENT.Photo\"\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FieldCommandTexts::ImageCommand(QString::fromLatin1(c.reference), c.scale),
                  QString::fromLatin1(c.writes));
}

// The image dialog in a loop over a table of talks with a text field naming a photo.
class ImageDialogTest : public InsertTest {
protected:
    // The base class must set up first, since the new database and the table rely on the fixture.
    // Speaker and Photo are text and Talk Number is not, which gives the field list something to
    // leave out.
    void SetUp() override {
        InsertTest::SetUp();
        openNewDatabase();
        db().ExecuteSQL(
            QStringLiteral("CREATE TABLE [Home Talks] ([Speaker] VARCHAR(50), [Photo] VARCHAR(200), "
                           "[Talk Number] INTEGER)"));
    }
    // Without a loop table the dialog has no row to take a field from. Any InitFromScriptCommand
    // call comes before this one, so that the stored reference is known when the dialog is filled
    // and shown.
    void prepare(CControlPanelImageDlg& dialog, bool inLoop) {
        if (inLoop) dialog.SetLoopTable(QStringLiteral("Home Talks"));
        dialog.SetDatabase(&db());
        dialog.show();
    }
    // Writes a real file into the temporary directory, because the dialog has to read the picture
    // to learn its width. Qt picks the file format from the name's extension.
    QString picture(const char* name, int width) {
        const QString path = QDir(tempDir()).filePath(QString::fromLatin1(name));
        QImage image(width, 40, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        EXPECT_TRUE(image.save(path));
        return path;
    }
};

TEST_F(ImageDialogTest, AFieldOfTheRowNamesThePicture) {
    CControlPanelImageDlg dialog;
    prepare(dialog, true);
    auto& fromField = imageChild<QCheckBox>(dialog, "fromField");
    auto& fields = imageChild<QComboBox>(dialog, "fields");
    auto& file = imageChild<QLineEdit>(dialog, "file");
    EXPECT_TRUE(fromField.isEnabled());
    EXPECT_FALSE(fields.isEnabled());
    EXPECT_EQ(fields.count(), 2); // the text fields only
    // Ticking the box hands the choice over to the field list, so browsing for a file is switched
    // off.
    fromField.click();
    EXPECT_FALSE(imageChild<QPushButton>(dialog, "browse").isEnabled());
    fields.setCurrentIndex(fields.findText(QStringLiteral("Photo")));
    // Selecting by index does not emit activated in Qt, so the signal is sent as a user's choice
    // would send it.
    Q_EMIT fields.activated(fields.currentIndex());
    EXPECT_EQ(file.text(), QStringLiteral("CURRENT.Photo"));
    imageChild<QSlider>(dialog, "slider").setValue(50);
    SaveScreenshot(dialog, QStringLiteral("ImageDialog.png"));
    imageChild<QPushButton>(dialog, "ok").click();
    EXPECT_EQ(imageWritten(dialog), QStringLiteral("IMAGE 50% \"CURRENT.Photo\"\r\n"));

    // Unticking the box empties the reference, and Insert without one keeps the dialog open.
    CControlPanelImageDlg again;
    // The blank after the field name must not keep Photo from being found in the list.
    again.InitFromScriptCommand(QStringLiteral("CURRENT.Photo "), 100, true);
    prepare(again, true);
    EXPECT_EQ(imageChild<QComboBox>(again, "fields").currentText(), QStringLiteral("Photo"));
    imageChild<QCheckBox>(again, "fromField").click();
    EXPECT_TRUE(imageChild<QLineEdit>(again, "file").text().isEmpty());
    imageChild<QPushButton>(again, "ok").click();
    EXPECT_TRUE(again.isVisible());
    // An empty reference is refused without a message; the dialog just stays open.
    EXPECT_TRUE(messages().requests().isEmpty());
}

// The stored reference needs a loop row and there is none, so it is cleared and the box is
// unticked and disabled. The scale of 80 does not depend on the loop and survives. With the
// reference empty, ok is refused quietly.
TEST_F(ImageDialogTest, OutsideALoopTheFieldChoiceIsOffAndAFieldReferenceDropped) {
    CControlPanelImageDlg dialog;
    dialog.InitFromScriptCommand(QStringLiteral("CURRENT.Photo"), 80, true);
    prepare(dialog, false);
    EXPECT_FALSE(imageChild<QCheckBox>(dialog, "fromField").isEnabled());
    EXPECT_FALSE(imageChild<QCheckBox>(dialog, "fromField").isChecked());
    EXPECT_TRUE(imageChild<QLineEdit>(dialog, "file").text().isEmpty());
    EXPECT_TRUE(imageChild<QPushButton>(dialog, "browse").isEnabled());
    EXPECT_EQ(imageChild<QLineEdit>(dialog, "scale").text(), QStringLiteral("80"));
    EXPECT_EQ(imageChild<QPushButton>(dialog, "ok").text(), QStringLiteral("Update"));
    imageChild<QPushButton>(dialog, "ok").click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(messages().requests().isEmpty());
}

TEST_F(ImageDialogTest, AStoredFieldTheTableLacksIsReportedAndTheFirstTaken) {
    CControlPanelImageDlg dialog;
    dialog.InitFromScriptCommand(QStringLiteral("CURRENT.Gone"), 100, true);
    prepare(dialog, true);
    // Stops the test here if no message came, since the next lines index the first request.
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests()[0].stringId, 12190);
    EXPECT_EQ(messages().requests()[0].icon, MsgIcon::Warning);
    EXPECT_TRUE(messages().requests()[0].text.contains(QStringLiteral("<Gone>")));
    imageChild<QPushButton>(dialog, "ok").click();
    // Photo replaces the missing field although Speaker comes first in the table, so "first" does
    // not mean the order of the columns. The scale of 100 is left out of the command.
    EXPECT_EQ(imageWritten(dialog), QStringLiteral("IMAGE \"CURRENT.Photo\"\r\n"));
}

TEST_F(ImageDialogTest, ABrowsedPictureWiderThanThePageIsScaledDownAtOnce) {
    pane(); // the parse view that measures the page
    // Both pictures are 40 high, so only the width decides whether they fit the page.
    const struct {
        const char* name;
        int width;
        bool fits;
    } cases[] = {{"narrow.png", 60, true}, {"wide.png", 6000, false}};
    for (const auto& c : cases) {
        const QString path = picture(c.name, c.width);
        CControlPanelImageDlg dialog;
        // The dialog needs this view to compare the picture with the page, so it is set before
        // browsing.
        dialog.SetRenderView(m_view->GetRenderView());
        prepare(dialog, false);
        // Starting at 60 shows that browsing sets the scale anew: the narrow picture must end at
        // 100, not keep 60.
        imageChild<QLineEdit>(dialog, "scale").setText(QStringLiteral("60"));
        // The answer is queued before the click, because the click is what asks for a file.
        fileDialogs().pushAnswer(path);
        imageChild<QPushButton>(dialog, "browse").click();
        EXPECT_EQ(imageChild<QLineEdit>(dialog, "file").text(), path);
        const int scale = imageChild<QLineEdit>(dialog, "scale").text().toInt();
        EXPECT_EQ(imageChild<QSlider>(dialog, "slider").value(), scale);
        if (c.fits) {
            EXPECT_EQ(scale, 100) << c.name;
        } else {
            // Only the upper bound is checked, as the exact scale depends on the measured page.
            EXPECT_LT(scale, 100) << c.name;
        }
        imageChild<QPushButton>(dialog, "ok").click();
        EXPECT_EQ(imageWritten(dialog), FieldCommandTexts::ImageCommand(path, scale));
    }
    // The recorder keeps requests over both rounds, one for each browse. The count is asserted
    // before the first one is indexed.
    ASSERT_EQ(fileDialogs().requests().size(), 2);
    for (const char* label : {"GIF image (*.gif)", "JPEG image (*.jpg, *.jpeg)", "PNG image (*.png)",
                              "TIFF image (*.tif, *.tiff", "Windows BMP image (*.bmp)", "*.jpeg"})
        EXPECT_TRUE(fileDialogs().requests()[0].filter.contains(QString::fromLatin1(label))) << label;
}

// The reference is valid, so the scale of 300 is the only reason to refuse. Unlike a missing
// reference, this is reported, and the message must mention 250.
TEST_F(ImageDialogTest, AScaleOutsideItsRangeIsRefused) {
    CControlPanelImageDlg dialog;
    dialog.InitFromScriptCommand(QStringLiteral("/pictures/hall.jpg"), 100, false);
    prepare(dialog, false);
    imageChild<QLineEdit>(dialog, "scale").setText(QStringLiteral("300"));
    imageChild<QPushButton>(dialog, "ok").click();
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests()[0].stringId, 61714);
    EXPECT_TRUE(messages().requests()[0].text.contains(QStringLiteral("250")));
}

TEST_F(ImageDialogTest, AnImageLineIsReEditedThroughItsDialog) {
    newScript(QStringLiteral("Pictures"));
    paste(QStringLiteral("LOOP FROM \"Home Talks\"\r\nIMAGE 50% \"CURRENT.Photo\"\r\nEND_LOOP\r\n"));
    onDialog<CControlPanelImageDlg>([](CControlPanelImageDlg& dialog) {
        EXPECT_TRUE(imageChild<QCheckBox>(dialog, "fromField").isChecked());
        EXPECT_EQ(imageChild<QComboBox>(dialog, "fields").currentText(), QStringLiteral("Photo"));
        EXPECT_EQ(imageChild<QSlider>(dialog, "slider").value(), 50);
        imageChild<QSlider>(dialog, "slider").setValue(99);
        imageChild<QPushButton>(dialog, "ok").click();
    });
    dlg().SelectLines({1});
    insert().OnEditScriptCommand(dlg().LineCommand(1));
    // Trimmed, so that blanks around the line do not matter to the comparison.
    EXPECT_EQ(lineTexts().at(1).trimmed(), QStringLiteral("IMAGE 99% \"CURRENT.Photo\""));
    EXPECT_TRUE(messageIds().isEmpty());
}
