/*
 * Checks how report fonts, colours and default labels are stored and read back. Fonts go in
 * through SetReportFont and come out of GetReportFont with height, pitch and face name brought
 * into a fixed form, and the raw settings are read as well to pin down what is stored. Font
 * heights are also converted to a device's resolution, and colours to and from their stored
 * numbers. The label tests run CDefaultLabels on profiles kept in memory, where the user's text is
 * looked up before the master's.
 */
#include "DefaultLabels.h"
#include "LogFont.h"
#include "LumevoApp.h"
#include "TestEnvironment.h"

#include <QImage>
#include <QMap>

using ReportFontTest = AppTest;

TEST_F(ReportFontTest, FontsReadBackAsTheyAreHandedOut) {
    struct Case {
        int kind;
        int height;
        quint8 pitch;
        QString face;
        int expectedHeight;
        quint8 expectedPitch;
        QString expectedFace;
    };
    // Forty characters go in and 31 come back. A Windows LOGFONT has room for 32 characters in its
    // face name, the closing zero included.
    const QString longName(40, QLatin1Char('x'));
    // The height comes back negative whichever sign it was given, so 12 and -12 both give -12. A
    // pitch of 0 comes back as 34, which is also the default; 0x31 and 0x12 pass through
    // unchanged.
    const std::vector<Case> cases = {
        {0, 12, 0x31, QStringLiteral("Courier New"), -12, 0x31, QStringLiteral("Courier New")},
        {1, -12, 0, QStringLiteral("Arial"), -12, 34, QStringLiteral("Arial")},
        {0, -9, 0x12, longName, -9, 0x12, longName.left(31)},
    };
    for (const Case& c : cases) {
        CLogFont in;
        in.lfHeight = c.height;
        in.lfPitchAndFamily = c.pitch;
        in.lfFaceName = c.face;
        in.lfWeight = 700; // not part of a report font
        // Red 10, green 20 and blue 30 are 0x0A, 0x14 and 0x1E. They make up the three low bytes
        // of the number checked after the loop, with 0x02 above them.
        app().SetReportFont(c.kind, in, QColor(10, 20, 30));
        CLogFont out;
        QColor colour;
        app().GetReportFont(c.kind, out, colour);
        // The expected font keeps the default weight, so the comparison also proves that the 700
        // was not handed back.
        CLogFont expected;
        expected.lfHeight = c.expectedHeight;
        expected.lfPitchAndFamily = c.expectedPitch;
        expected.lfFaceName = c.expectedFace;
        EXPECT_EQ(out, expected) << c.kind << " " << c.height;
        EXPECT_EQ(colour, QColor(10, 20, 30));
    }
    // The stored colour keeps the palette flag, red in the low byte.
    EXPECT_EQ(quint32(app().GetNumberSetting(QStringLiteral("ReportFonts"),
                                             QStringLiteral("GeneralFontColour"), 0)),
              0x021E140Au);
    // The stored height has no sign: kind 1 was set with -12, and the minus is put back on
    // reading.
    EXPECT_EQ(app().GetNumberSetting(QStringLiteral("ReportFonts"), QStringLiteral("SlipsFontHeight"), 0),
              12);
}

TEST_F(ReportFontTest, DefaultsWithoutStoredValues) {
    CLogFont font;
    QColor colour;
    app().GetReportFont(1, font, colour);
    EXPECT_EQ(font.lfHeight, -9);
    EXPECT_EQ(font.lfPitchAndFamily, 34);
    EXPECT_EQ(font.lfFaceName, QStringLiteral("Arial"));
    EXPECT_EQ(colour, QColor(Qt::black)); // palette-relative black
    // An unknown kind raises no error, and the height is still -9 after the call.
    app().GetReportFont(7, font, colour); // no such kind
    EXPECT_EQ(font.lfHeight, -9);
}

TEST(CalcFontHeightTest, DeviceResolution) {
    // Without a device the result is 10, whatever height and factor are given.
    EXPECT_EQ(CalcFontHeight(12, nullptr, 1.0), 10);
    EXPECT_EQ(CalcFontHeight(-72, nullptr, 2.0), 10);
    QImage image(1000, 1000, QImage::Format_RGB32);
    // 3780 dots per metre times 0.0254 give 96 per inch, so 12 points become 12 * 96 / 72 = 16
    // pixels.
    image.setDotsPerMeterX(3780); // 96 per inch
    image.setDotsPerMeterY(3780);
    // The sign of the height given makes no difference. The result is negative, which a LOGFONT
    // takes as the height of the characters rather than of the whole cell. The factor multiplies
    // it, so 2.0 turns 16 into 32.
    EXPECT_EQ(CalcFontHeight(12, &image, 1.0), -16);
    EXPECT_EQ(CalcFontHeight(-12, &image, 1.0), -16);
    EXPECT_EQ(CalcFontHeight(12, &image, 2.0), -32);
    // Zero stays zero; no smallest size is forced on it.
    EXPECT_EQ(CalcFontHeight(0, &image, 1.0), 0);
}

// The low byte is red and the third one blue, so 0x00FF0000 reads as blue. Reading ignores the top
// byte and writing sets it to 0x02, so a colour stored without the flag gains it when it is
// written again.
TEST(ColourTest, PaletteFlagDroppedOnReading) {
    EXPECT_EQ(ColorFromStored(0x02000000), QColor(0, 0, 0));
    EXPECT_EQ(ColorFromStored(0x020000FF), QColor(255, 0, 0));
    EXPECT_EQ(ColorFromStored(0x00FF0000), QColor(0, 0, 255));
    EXPECT_EQ(StoredFromColor(QColor(255, 0, 0)), 0x020000FFu);
}

namespace {
// A profile that keeps its texts in a map, so a test can put entries in directly and see which
// profile a write went to.
class MemoryProfile : public IProfileFile {
public:
    QMap<QString, QString> values; // "section/key"
    // When false, a write returns false and leaves the values as they were, as with a read-only
    // file.
    bool writable = true;
    QString GetString(const QString& section, const QString& key,
                      const QString& defaultValue) const override {
        return values.value(section + QLatin1Char('/') + key, defaultValue);
    }
    bool WriteString(const QString& section, const QString& key, const QString& value) override {
        if (!writable) return false;
        values[section + QLatin1Char('/') + key] = value;
        return true;
    }
};
} // namespace

TEST(DefaultLabelsTest, SectionSuffixByDatabaseLanguage) {
    // Languages 19, 23 and 31 have no code and use the plain section name, so they share one set
    // of labels. The -1 gets the plain name too.
    const std::vector<std::pair<int, const char*>> cases = {{0, "ENG"},  {2, "DEU"},  {16, "TWI"},
                                                            {19, ""},    {22, "ROM"}, {23, ""},
                                                            {30, "LIN"}, {31, ""},    {-1, ""}};
    for (const auto& [language, code] : cases)
        EXPECT_EQ(CDefaultLabels::SectionName(QStringLiteral("AwayTalksSetup"), language),
                  QStringLiteral("AwayTalksSetup") + QString::fromLatin1(code))
            << language;
}

TEST(DefaultLabelsTest, UserCopyFirstThenMaster) {
    MemoryProfile user;
    MemoryProfile master;
    master.values[QStringLiteral("ScheduleSetupLIN/ReportTitle")] = QStringLiteral("Master title");
    // The plain section serves languages without a code; it is read below for language 23.
    master.values[QStringLiteral("ScheduleSetup/ReportTitle")] = QStringLiteral("Samoan master");
    // Entries put into the user profile later are seen through labels, so it works on the profile
    // itself and not on a copy. The profiles have to outlive it.
    CDefaultLabels labels(user, &master);
    const QString group = QStringLiteral("ScheduleSetup");
    const QString key = QStringLiteral("ReportTitle");

    EXPECT_EQ(labels.GetDefaultLabel(group, key, 30), QStringLiteral("Master title"));
    // Writing goes to the user's profile alone. The master keeps its text, which is what makes the
    // fallback after clearing possible.
    labels.SetDefaultLabel(group, key, QStringLiteral("Mine"), 30);
    EXPECT_EQ(user.values.value(QStringLiteral("ScheduleSetupLIN/ReportTitle")), QStringLiteral("Mine"));
    EXPECT_EQ(master.values.value(QStringLiteral("ScheduleSetupLIN/ReportTitle")),
              QStringLiteral("Master title"));
    EXPECT_EQ(labels.GetDefaultLabel(group, key, 30), QStringLiteral("Mine"));
    labels.SetDefaultLabel(group, key, QString(), 30); // cleared: the master's text shows again
    EXPECT_EQ(labels.GetDefaultLabel(group, key, 30), QStringLiteral("Master title"));
    EXPECT_EQ(labels.GetDefaultLabel(group, key, 23), QStringLiteral("Samoan master"));
    // A key that neither profile holds gives an empty text.
    EXPECT_EQ(labels.GetDefaultLabel(group, QStringLiteral("Missing"), 0), QString());

    user.values[QStringLiteral("ScheduleSetupENG/Long")] = QString(300, QLatin1Char('a'));
    // 300 characters are stored and 259 come back, so a longer label is cut when it is read.
    EXPECT_EQ(labels.GetDefaultLabel(group, QStringLiteral("Long"), 0).size(), 259);

    user.writable = false; // a failed write is not reported
    labels.SetDefaultLabel(group, key, QStringLiteral("Lost"), 30);
    // The user's entry is still the empty one left by the clearing above, so the master's text
    // shows.
    EXPECT_EQ(labels.GetDefaultLabel(group, key, 30), QStringLiteral("Master title"));

    // The master is optional. Without it there is nothing to fall back on when the user's entry is
    // empty.
    CDefaultLabels withoutMaster(user, nullptr);
    EXPECT_EQ(withoutMaster.GetDefaultLabel(group, key, 30), QString());
}
