#include "ReportDateTexts.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <gtest/gtest.h>

namespace {

// Locales of short dates in every order and padding, of month names, other scripts,
// other digits and other forms; what the writer leaves the locale keeps writing.
const char* const kShortDateLocales[] = {"C",     "en_US", "en_GB", "de_DE", "fr_FR", "nl_NL", "pt_BR",
                                         "es_ES", "it_IT", "sv_SE", "fi_FI", "pl_PL", "ja_JP", "zh_CN",
                                         "ko_KR", "hu_HU", "ru_RU", "ar_EG", "fa_IR", "th_TH", "hi_IN",
                                         "bg_BG", "lt_LT", "en_ZA", "sw_KE", "ta_IN", "my_MM"};

TEST(ShortDateWriterTest, WritesWhatTheLocaleWrites) {
    const QDate dates[] = {
        QDate(1000, 1, 1),  QDate(1974, 6, 2),   QDate(2000, 12, 31), QDate(2018, 11, 4), QDate(2024, 2, 29),
        QDate(2024, 10, 9), QDate(9999, 12, 31), QDate(999, 5, 5),    QDate(-44, 3, 15),  QDate()};
    int written = 0;
    for (const char* name : kShortDateLocales) {
        const QLocale locale(QString::fromLatin1(name));
        const CShortDateWriter writer(locale);
        for (const QDate& date : dates) {
            QString text;
            if (!writer.Write(date, text)) continue;
            ++written;
            EXPECT_EQ(text, locale.toString(date, QLocale::ShortFormat))
                << name << " " << qPrintable(date.toString(Qt::ISODate));
        }
    }
    // The numeric forms are written, not all left to the locale.
    for (const char* name : {"C", "en_US", "en_GB", "de_DE", "fr_FR", "ja_JP"})
        EXPECT_TRUE(CShortDateWriter(QLocale(QString::fromLatin1(name))).IsUsable()) << name;
    EXPECT_GT(written, 40);
}

} // namespace
