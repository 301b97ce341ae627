/*
 * Checks writing and reading of vCards: AppendFoldedLine breaks long lines, ReadVCards joins them
 * and splits a file into cards, and EscapeVCardText guards separators in text. The first test
 * sends a value out and back in, the second feeds handwritten bytes to the reader.
 */
#include "VCard.h"

#include <gtest/gtest.h>

namespace {
TEST(VCardTest, LongLinesFoldWithoutSplittingACharacter) {
    QByteArray out;
    const QString value = QString(100, QChar(0x00E9)); // two octets each
    AppendFoldedLine(out, QStringLiteral("NOTE:") + value);
    for (const QByteArray& line : out.split('\n')) {
        EXPECT_LE(line.size(), 76); // 75 octets and the CR
        // A break inside a two-octet character would decode to replacement characters and encode
        // to other bytes. The first line holds "NOTE:" and 35 characters at most, 5 + 70 = 75
        // octets.
        EXPECT_TRUE(QString::fromUtf8(line).toUtf8() == line);
    }
    const auto cards = ReadVCards("BEGIN:VCARD\r\n" + out + "END:VCARD\r\n");
    ASSERT_TRUE(cards);
    ASSERT_EQ(cards->size(), 1);
    EXPECT_EQ(cards->first().lines.first().value, value);
}

TEST(VCardTest, CardsKeepTheirBytesAndBadFilesAreRefused) {
    const QByteArray card = "BEGIN:VCARD\nVERSION:3.0\nFN:A\nitem1.CATEGORIES:x\\,y,ZVQContact\nEND:VCARD";
    const auto cards = ReadVCards("\r\n" + card);
    ASSERT_TRUE(cards);
    // Bare line feeds stay as they came; only the unended last line gains a CRLF.
    EXPECT_EQ(cards->first().raw, card + "\r\n");
    // The "item1." group prefix doesn't hinder the lookup by name, and an escaped comma doesn't
    // split.
    EXPECT_EQ(cards->first().ListValue(QStringLiteral("CATEGORIES")),
              (QStringList{QStringLiteral("x,y"), QStringLiteral("ZVQContact")}));
    for (const QByteArray& bad : {QByteArray("BEGIN:VCARD\r\nFN:A\r\n"), QByteArray("FN:A\r\n"),
                                  QByteArray("BEGIN:VCARD\r\nBEGIN:VCARD\r\nEND:VCARD\r\nEND:VCARD\r\n"),
                                  QByteArray("BEGIN:VCARD\r\nno colon\r\nEND:VCARD\r\n"),
                                  QByteArray("BEGIN:VCARD\r\nFN:\xff\r\nEND:VCARD\r\n"),
                                  // A byte order mark is one only at the start of the file.
                                  QByteArray("\n\xEF\xBB\xBF"
                                             "BEGIN:VCARD\r\nEND:VCARD\r\n"),
                                  QByteArray("BEGIN:VCARD\r\nEND:VCARD\r\xCF")})
        EXPECT_FALSE(ReadVCards(bad)) << bad.constData();
    EXPECT_EQ(EscapeVCardText(QStringLiteral("a;b,c\\d\r\ne")), QStringLiteral("a\\;b\\,c\\\\d\\ne"));
}
} // namespace
