/*
 * Checks the two filters that clean a user's date or time format by doubling the percent sign of a
 * code they do not accept, so that it prints as text. One test compares fixed inputs with both
 * results; the other feeds every short string over a small alphabet to the date filter and scans
 * what comes out.
 */
#include "FormatUtility.h"

#include <QStringList>
#include <gtest/gtest.h>

// Readable failures.
static void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {
struct Case {
    const char* format;
    const char* date; // what the date filter makes of it
    const char* time; // what the time filter makes of it
};

// The date filter also accepts time codes, but the time filter rejects date codes: "%#d%Q" becomes
// "%#d%%Q" for dates and "%%#d%%Q" for times. A pair "%%" is already text and stays as it is.
const Case kCases[] = {
    {"", "", ""},
    {"plain text", "plain text", "plain text"},
    {"%d/%m/%Y", "%d/%m/%Y", "%%d/%%m/%%Y"},
    {"%Q", "%%Q", "%%Q"},
    {"100%", "100%%", "100%%"},
    {"%%", "%%", "%%"},
    {"%%d", "%%d", "%%d"},
    {"%#q", "%%#q", "%%#q"},
    {"%#d", "%#d", "%%#d"},
    {"ends %#", "ends %%#", "ends %%#"},
    {"%#d%Q", "%#d%%Q", "%%#d%%Q"},
    {"%#S", "%#S", "%%#S"},
    {"%#H:%M", "%#H:%M", "%#H:%M"},
    {"%H:%M %p", "%H:%M %p", "%H:%M %p"},
    {"%#a %#%", "%%#a %%#%%", "%%#a %%#%%"},
    {"%z%Z%j", "%z%Z%j", "%%z%%Z%%j"},
    {"%Q%", "%%Q%%", "%%Q%%"},
};
} // namespace

TEST(FormatValidationTest, FiltersTurnUnknownCodesIntoText) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(CFormatUtility::ValidateDateFormat(QString::fromLatin1(c.format)),
                  QString::fromLatin1(c.date));
        EXPECT_EQ(CFormatUtility::ValidateTimeFormat(QString::fromLatin1(c.format)),
                  QString::fromLatin1(c.time));
    }
}

// Whatever comes in, every percent sign that comes out starts a code of its list.
TEST(FormatValidationTest, OutputHoldsOnlyKnownCodes) {
    const QString alphabet = QStringLiteral("%#dQH ");
    const QStringList dateCodes = QStringLiteral("%d %H %% %#d %#H").split(QLatin1Char(' '));
    // Starts from one empty string, and each round appends each of the 6 characters to the
    // previous round's strings: 6, 36, and so on up to 7776.
    QStringList inputs{QString()};
    for (int length = 1; length <= 5; ++length) {
        QStringList longer;
        for (const QString& input : std::as_const(inputs))
            for (QChar c : alphabet)
                longer.push_back(input + c);
        inputs = longer;
        for (const QString& input : std::as_const(inputs)) {
            const QString out = CFormatUtility::ValidateDateFormat(input);
            for (qsizetype i = 0; i < out.size(); ++i) {
                if (out[i] != QLatin1Char('%')) continue;
                const QString code = out.mid(i, out.mid(i + 1, 1) == QStringLiteral("#") ? 3 : 2);
                ASSERT_TRUE(dateCodes.contains(code)) << input.toStdString() << " -> " << out.toStdString();
                // Skips the rest of the code, so the second sign of "%%" is not taken for the
                // start of another one.
                i += code.size() - 1;
            }
        }
    }
}
