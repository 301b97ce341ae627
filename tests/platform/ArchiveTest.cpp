/*
 * Pins down the byte format of CArchive for strings, counts, dates and plain numbers, and how it
 * refuses damaged input. Tests that compare bytes go through two helpers: store returns what a
 * writer produces, and load reads such bytes back and checks that nothing is left over. Expected
 * bytes are given as hex, with numbers low byte first. Failures arrive as CArchiveException, whose
 * m_cause separates a length that cannot fit from input that simply ends.
 */
#include "Archive.h"

#include <QBuffer>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace {

QByteArray store(const std::function<void(CArchive&)>& write) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    CArchive ar(&buffer, CArchive::store);
    write(ar);
    return bytes;
}

// Callers have to name T, since it cannot be deduced from a lambda through std::function. The
// AtEnd check makes each use also prove that the reader takes exactly the bytes given.
template <typename T> T load(const QByteArray& bytes, const std::function<T(CArchive&)>& read) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    CArchive ar(&buffer, CArchive::load);
    T value = read(ar);
    EXPECT_TRUE(ar.AtEnd());
    return value;
}

QString loadString(const QByteArray& bytes) {
    return load<QString>(bytes, [](CArchive& ar) { return ar.ReadString(); });
}

// A device that does not know its size, as a pipe would.
class Pipe : public QIODevice {
public:
    explicit Pipe(QByteArray data) : m_data(std::move(data)) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }

protected:
    // Returning -1 at the end tells QIODevice that no more data will come; 0 would mean none for
    // now.
    qint64 readData(char* out, qint64 max) override {
        const qint64 n = qMin<qint64>(max, m_data.size() - m_offset);
        std::memcpy(out, m_data.constData() + m_offset, size_t(n));
        m_offset += n;
        return n == 0 ? -1 : n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_offset = 0;
};

} // namespace

TEST(ArchiveTest, StringLengthPrefixesAtTheBoundaries) {
    struct Case {
        qsizetype length;
        QByteArray prefix;
    };
    // The bytes ff fe ff mark UTF-16 text, and the character count follows. It takes one byte up
    // to 254; ff there leads to a 16-bit count, and ffff in that to a 32-bit one, so 300 (0x012c)
    // gives ff 2c01. The 16-bit form stops at 65533, because ff followed by 65534 (0xfffe) would
    // give the marker itself. The replace call turns the 65533 entry into fffeff ff fdff.
    const Case cases[] = {
        {0, QByteArray::fromHex("fffeff00")},
        {254, QByteArray::fromHex("fffefffe")},
        {255, QByteArray::fromHex("fffeffffff00")},
        {300, QByteArray::fromHex("fffeffff2c01")},
        {65533, QByteArray::fromHex("fffeffcfdfff").replace("\xcf\xdf", "\xff\xfd")},
        {65534, QByteArray::fromHex("fffeffffffff"
                                    "feff0000")},
        {70000, QByteArray::fromHex("fffeffffffff"
                                    "70110100")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        QString text(c.length, QChar(u'\u00e9'));
        // A different last character exposes a text that is cut short or shifted by one.
        if (c.length > 0) text[c.length - 1] = QChar(u'Z');
        const QByteArray bytes = store([&](CArchive& ar) { ar.WriteString(text); });
        ASSERT_EQ(bytes.size(), c.prefix.size() + 2 * c.length);
        EXPECT_EQ(bytes.left(c.prefix.size()).toHex(), c.prefix.toHex());
        if (c.length > 0) {
            EXPECT_EQ(bytes.mid(c.prefix.size(), 2).toHex(), "e900");
            EXPECT_EQ(bytes.right(2).toHex(), "5a00");
        }
        EXPECT_EQ(loadString(bytes), text);
    }
}

TEST(ArchiveTest, ReadsEightBitStringsAsCodePage1252) {
    struct Case {
        QByteArray bytes;
        QString text;
    };
    const QByteArray long8bit(300, 'a');
    // Without the ff fe ff marker the text has one byte per character after the same stepped
    // count: 05 is five, ff 2c01 is 300, and ff ffff 03000000 is three, so a longer form than
    // needed is accepted. A 32-bit count of all ones leads on to a 64-bit one. In the third entry
    // 0x80 becomes U+20AC, while 0x9d, 0xe9 and 0x81 keep their number.
    const Case cases[] = {
        {QByteArray::fromHex("00"), QString()},
        {QByteArray::fromHex("054b6c617573"), QStringLiteral("Klaus")},
        // Euro sign, curly quote, e-acute; 0x81 has no character and keeps its value.
        {QByteArray::fromHex("04809de981"), QStringLiteral("\u20ac\u009d\u00e9\u0081")},
        {QByteArray::fromHex("ff2c01") + long8bit, QString::fromLatin1(long8bit)},
        {QByteArray::fromHex("ffffff03000000616263"), QStringLiteral("abc")},
        {QByteArray::fromHex("ffffffffffffff"
                             "0200000000000000"
                             "6869"),
         QStringLiteral("hi")},
        // UTF-16 with the 32-bit length form used for a short text.
        {QByteArray::fromHex("fffeffffffff02000000"
                             "41004200"),
         QStringLiteral("AB")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.left(12).toHex().toStdString());
        EXPECT_EQ(loadString(c.bytes), c.text);
    }
}

TEST(ArchiveTest, RoundTripsEveryKind) {
    const QString texts[] = {QString(), QStringLiteral("Straße ?¿"), QStringLiteral("Ελληνικά Русский"),
                             QString::fromUtf16(u"\U0001F600 smile"), QString(100000, QChar(u'x'))};
    const QStringList list{QStringLiteral("Alpha"), QString(), QStringLiteral("Ω")};
    const CArchiveDate date{CArchiveDate::valid, 45360.5};
    // Numbers carry no type mark in the stream, so the reads below must follow these writes in
    // order and width.
    const QByteArray bytes = store([&](CArchive& ar) {
        ar << quint8(0xAB) << quint16(0xBEEF) << qint16(-2) << quint32(0xDEADBEEF) << qint32(-100)
           << quint64(0x0123456789ABCDEFull) << qint64(-5) << 3.25;
        for (const QString& t : texts)
            ar << t;
        ar.WriteStringArray(list);
        ar << date;
        // The explicit 3 is needed because the data starts with a zero byte, which would end a
        // plain C string.
        ar.WriteBytes(QByteArray("\0\1\2", 3));
    });
    // Here ab is the first byte, efbe is 0xBEEF, and fe is the low byte of -2 (0xfffe).
    EXPECT_EQ(bytes.left(4).toHex(), "abefbefe");
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    CArchive ar(&buffer, CArchive::load);
    quint8 b;
    quint16 w;
    qint16 s;
    quint32 dw;
    qint32 i;
    quint64 q;
    qint64 l;
    double d;
    ar >> b >> w >> s >> dw >> i >> q >> l >> d;
    EXPECT_EQ(b, 0xAB);
    EXPECT_EQ(w, 0xBEEF);
    EXPECT_EQ(s, -2);
    EXPECT_EQ(dw, 0xDEADBEEFu);
    EXPECT_EQ(i, -100);
    EXPECT_EQ(q, 0x0123456789ABCDEFull);
    EXPECT_EQ(l, -5);
    EXPECT_EQ(d, 3.25);
    for (const QString& t : texts)
        EXPECT_EQ(ar.ReadString(), t);
    EXPECT_EQ(ar.ReadStringArray(), list);
    EXPECT_EQ(ar.ReadDate(), date);
    EXPECT_EQ(ar.ReadBytes(3), QByteArray("\0\1\2", 3));
    EXPECT_TRUE(ar.AtEnd());
}

TEST(ArchiveTest, CountForms) {
    struct Case {
        quint64 count;
        QByteArray bytes;
    };
    // A count takes 16 bits up to 0xFFFE. 0xFFFF there announces 32 bits, and 0xFFFFFFFF in those
    // announces 64, so these two values themselves move to the next form: 0xFFFF takes 6 bytes and
    // 0xFFFFFFFF takes 14. Unlike in string prefixes, 0xFFFE is a plain number here.
    const Case cases[] = {
        {0, QByteArray::fromHex("0000")},
        {0xFFFE, QByteArray::fromHex("feff")},
        {0xFFFF, QByteArray::fromHex("ffffffff0000")},
        {0xFFFFFFFEull, QByteArray::fromHex("fffffeffffff")},
        {0xFFFFFFFFull, QByteArray::fromHex("ffffffffffff"
                                            "ffffffff00000000")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        const QByteArray bytes = store([&](CArchive& ar) { ar.WriteCount(c.count); });
        EXPECT_EQ(bytes.toHex(), c.bytes.toHex());
        EXPECT_EQ(load<quint64>(bytes, [](CArchive& ar) { return ar.ReadCount(); }), c.count);
    }
    // The script index: a count, then each name.
    const QByteArray index = store([](CArchive& ar) {
        ar.WriteStringArray({QStringLiteral("A"), QStringLiteral("Bc")});
    });
    EXPECT_EQ(index.toHex(), "0200"
                             "fffeff014100"
                             "fffeff0242006300");
}

TEST(ArchiveTest, DatesFollowOleRules) {
    struct Case {
        QDateTime when;
        double value;
        QByteArray bytes;
    };
    // The stream holds a 32-bit status, then the days since 1899-12-30 as a double. Below zero the
    // whole part gives the day and the fraction still runs forward: 29 December at 06:00 is day -1
    // and a quarter, so -1.25 and not -0.75. The last two entries are the ends of the range; they
    // list no bytes and are checked by value and round trip.
    const Case cases[] = {
        {QDateTime(QDate(2024, 3, 9), QTime(10, 0), Qt::UTC), 45360 + 10.0 / 24,
         QByteArray::fromHex("00000000"
                             "555555550d26e640")},
        {QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC), 0.0,
         QByteArray::fromHex("00000000"
                             "0000000000000000")},
        {QDateTime(QDate(1899, 12, 29), QTime(6, 0), Qt::UTC), -1.25,
         QByteArray::fromHex("00000000"
                             "000000000000f4bf")},
        {QDateTime(QDate(1800, 1, 1), QTime(12, 0), Qt::UTC), -36522.5,
         QByteArray::fromHex("00000000"
                             "0000000050d5e1c0")},
        {QDateTime(QDate(100, 1, 1), QTime(0, 0), Qt::UTC), -657434.0, {}},
        {QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59), Qt::UTC), 2958465 + 86399.0 / 86400, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when.toString(Qt::ISODate).toStdString());
        const CArchiveDate date = CArchiveDate::FromDateTime(c.when);
        EXPECT_EQ(date.status, CArchiveDate::valid);
        EXPECT_DOUBLE_EQ(date.value, c.value);
        const QByteArray bytes = store([&](CArchive& ar) { ar.WriteDate(c.when); });
        if (!c.bytes.isEmpty()) {
            EXPECT_EQ(bytes.toHex(), c.bytes.toHex());
        }
        const CArchiveDate read = load<CArchiveDate>(bytes, [](CArchive& ar) { return ar.ReadDate(); });
        EXPECT_EQ(read.ToDateTime(Qt::UTC), c.when);
    }
    // Before the epoch the fraction still counts forward from midnight, so a time
    // that rounds up to a whole day gives the next midnight on either side.
    const std::pair<double, QDateTime> read[] = {
        {-0.5, QDateTime(QDate(1899, 12, 30), QTime(12, 0), Qt::UTC)},
        {1.9999999999, QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC)},
        {-1.9999999999, QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC)},
        {-0.9999999999, QDateTime(QDate(1899, 12, 31), QTime(0, 0), Qt::UTC)},
        {-2.0000000001, QDateTime(QDate(1899, 12, 28), QTime(0, 0), Qt::UTC)},
    };
    // -0.5 is day 0 plus half a day, so noon on 30 December. -1.9999999999 is day -1 plus nearly a
    // whole day, which rounds up to midnight on the 30th, while -2.0000000001 rounds down to
    // midnight of day -2.
    for (const auto& [value, when] : read)
        EXPECT_EQ((CArchiveDate{CArchiveDate::valid, value}).ToDateTime(Qt::UTC), when)
            << QString::number(value, 'g', 12).toStdString();
    // An invalid QDateTime is stored with status 1; other statuses and
    // out-of-range values read back as no date.
    EXPECT_EQ(store([](CArchive& ar) { ar.WriteDate(QDateTime()); }).left(4).toHex(), "01000000");
    // The range starts on 1 January of the year 100, so the day before is already invalid.
    EXPECT_EQ(CArchiveDate::FromDateTime(QDateTime(QDate(99, 12, 31), QTime(0, 0))).status,
              CArchiveDate::invalid);
    // -7e5 lies below the lowest day, -657434, and 1e300 is too large for an integer day number.
    // NaN compares false with both limits, so a test for too small or too large alone would let it
    // through.
    for (const CArchiveDate& bad :
         {CArchiveDate{CArchiveDate::invalid, 1.0}, CArchiveDate{CArchiveDate::null, 0.0},
          CArchiveDate{CArchiveDate::valid, 1e300}, CArchiveDate{CArchiveDate::valid, -7e5},
          CArchiveDate{CArchiveDate::valid, std::numeric_limits<double>::quiet_NaN()}})
        EXPECT_FALSE(bad.ToDateTime().isValid());
}

TEST(ArchiveTest, TruncatedInputRaisesEndOfFileAtEveryCut) {
    const QByteArray bytes = store([](CArchive& ar) {
        ar.WriteDword(130);
        ar.WriteString(QString(300, QChar(u'a')));
        ar.WriteStringArray({QStringLiteral("x"), QStringLiteral("yz")});
        ar.WriteDate(QDateTime(QDate(2024, 3, 9), QTime(10, 0)));
        ar.WriteCount(70000);
    });
    // The full length is left out, as the uncut stream reads without error. Two causes are
    // accepted below because a cut inside a string leaves a count larger than the rest, which is
    // refused as badFormat before the end is reached.
    for (qsizetype cut = 0; cut < bytes.size(); ++cut) {
        SCOPED_TRACE(cut);
        QBuffer buffer;
        buffer.setData(bytes.left(cut));
        buffer.open(QIODevice::ReadOnly);
        CArchive ar(&buffer, CArchive::load);
        try {
            ar.ReadDword();
            ar.ReadString();
            ar.ReadStringArray();
            ar.ReadDate();
            ar.ReadCount();
            FAIL() << "no error";
        } catch (const CArchiveException& e) {
            EXPECT_TRUE(e.m_cause == CArchiveException::endOfFile ||
                        e.m_cause == CArchiveException::badFormat);
            EXPECT_FALSE(e.GetErrorMessage().isEmpty());
        }
    }
}

TEST(ArchiveTest, AbsurdLengthsAreRefusedBeforeAllocating) {
    struct Case {
        const char* name;
        QByteArray bytes;
        std::function<void(CArchive&)> read;
    };
    // Each entry claims more than its buffer holds. The first has a count of 0x7fffffffffffffff
    // characters, which would overflow when doubled to bytes; the second claims 0x100000000
    // characters, and the third five characters with one byte present. The list claims 0xFFFFFFFE
    // strings and holds a single empty one.
    const Case cases[] = {
        {"huge wide string",
         QByteArray::fromHex("fffeffffffffffffffff"
                             "ffffffffffffff7f") +
             "abcd",
         [](CArchive& ar) { ar.ReadString(); }},
        {"huge 8-bit string",
         QByteArray::fromHex("ffffffffffffff"
                             "0000000001000000"),
         [](CArchive& ar) { ar.ReadString(); }},
        {"string past the end", QByteArray::fromHex("fffeff0541"), [](CArchive& ar) { ar.ReadString(); }},
        {"huge list", QByteArray::fromHex("fffffeffffff") + QByteArray::fromHex("fffeff00"),
         [](CArchive& ar) { ar.ReadStringArray(); }},
        {"huge block", QByteArray("ab"), [](CArchive& ar) { ar.ReadBytes(0xFFFFFFFFFFull); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QBuffer buffer;
        buffer.setData(c.bytes);
        buffer.open(QIODevice::ReadOnly);
        CArchive ar(&buffer, CArchive::load);
        try {
            c.read(ar);
            FAIL() << "no error";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badFormat);
        }
    }
    // Where the size is unknown the claimed length is read piece by piece and
    // the missing rest is reported as the end of the file.
    Pipe pipe(QByteArray::fromHex("fffeffffffffffffff7f") + "abcd");
    // The prefix claims 0x7fffffff characters but just four bytes follow, so the end is met long
    // before the claimed size has to be allocated.
    CArchive ar(&pipe, CArchive::load);
    try {
        ar.ReadString();
        FAIL() << "no error";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
}

TEST(ArchiveTest, WrongDirectionAndWriteFailuresAreErrors) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // Being read-only, the buffer makes the first archive fail at the device although its
    // direction is right. The second archive is opened for storing, so reading from it fails
    // although the buffer could be read.
    buffer.open(QIODevice::ReadOnly);
    CArchive writer(&buffer, CArchive::store);
    EXPECT_THROW(writer.WriteDword(1), CArchiveException);
    CArchive reader(&buffer, CArchive::store);
    EXPECT_THROW(reader.ReadDword(), CArchiveException);
}
