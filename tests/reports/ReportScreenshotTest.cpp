#include "ReportsFixture.h"

#include "LumevoView.h"
#include "ReportTypeDlg.h"

#include <QApplication>
#include <QDir>
#include <QImage>

// Not compared with anything: pictures of the wizard and of a Hospitality List, for people to look at.
class ReportScreenshotTest : public ReportsTest {
protected:
    void save(QWidget& widget, const char* name) {
        widget.show();
        QApplication::processEvents();
        const QDir folder(QStringLiteral(TESSARY_SCREENSHOT_DIR));
        ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
        const QImage shot = widget.grab().toImage();
        ASSERT_FALSE(shot.isNull());
        EXPECT_TRUE(shot.save(folder.filePath(QLatin1String(name))));
    }
};

TEST_F(ReportScreenshotTest, TheWizardAndAHospitalityList) {
    CReportTypeDlg sheet(app(), m_types);
    save(sheet, "report-wizard.png");
    sheet.SetActivePage(1);
    save(sheet, "report-wizard-hospitality-setup.png");
    sheet.reject();

    addHospitality(QDate(2024, 3, 3), QStringLiteral("John Brown"), QStringLiteral("St. John's"),
                   QStringLiteral("Lunch with the Smiths"));
    addHospitality(QDate(2024, 3, 10), QStringLiteral(" "), QStringLiteral("North"));
    addHospitality(QDate(2024, 3, 17), QStringLiteral("Ed Grey"), QStringLiteral("East"),
                   QStringLiteral("Dinner at the Lees, collect at the station at 9"));
    auto document = hospitalityDocument(period(QDate(2024, 3, 1), QDate(2024, 3, 31)));
    ASSERT_TRUE(document->OnNewDocument());
    CLumevoView view(*document);
    view.resize(720, 300);
    view.OnInitialUpdate();
    save(view, "hospitality-list.png");
    EXPECT_EQ(MessageTexts(messages()), QStringList());
}
