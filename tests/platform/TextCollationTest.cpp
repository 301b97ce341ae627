/*
 * Holds two routes to one text ordering to the same answers: the collation installed on an SQLite
 * connection, which receives raw bytes, and the direct comparison of QStrings. CollatingConnection
 * turns the engine's order of two texts into -1, 0 or 1. The listed cases state their result
 * outright; the random test takes it from DefinedOrder, which spells out the rule step by step.
 */
#include "AccessSqlTranslator.h"
#include "SqlFunctionRegistry.h"

#include <QString>
#include <gtest/gtest.h>
#include <ostream>
#include <random>
#include <sqlite3.h>

namespace {

// The engine's answer for two UTF-8 texts under the database's text collation.
class CollatingConnection {
public:
    // Install has to run before the prepare, because SQLite looks up the collation when it
    // compiles the statement and fails on an unknown one.
    CollatingConnection() {
        sqlite3_open(":memory:", &m_db);
        QString error;
        EXPECT_TRUE(CSqlFunctionRegistry::Install(m_db, error)) << error.toStdString();
        // ?1 and ?2 are each used twice but bound once. Equality is asked first, so 1 is left for
        // greater.
        const QByteArray sql = QByteArrayLiteral("SELECT CASE WHEN ?1 = ?2 COLLATE ") +
                               CAccessSqlTranslator::kCollation + " THEN 0 WHEN ?1 < ?2 COLLATE " +
                               CAccessSqlTranslator::kCollation + " THEN -1 ELSE 1 END";
        EXPECT_EQ(sqlite3_prepare_v2(m_db, sql.constData(), -1, &m_compare, nullptr), SQLITE_OK);
    }
    ~CollatingConnection() {
        // sqlite3_close refuses to close a connection that still has an unfinalized statement, so
        // the statement goes first.
        sqlite3_finalize(m_compare);
        sqlite3_close(m_db);
    }
    int compare(const QByteArray& a, const QByteArray& b) {
        // A stepped statement takes new bindings only after a reset. An empty QByteArray still has
        // a non-null pointer, so it binds as empty text; NULL would make both comparisons unknown
        // and the answer 1.
        sqlite3_reset(m_compare);
        sqlite3_bind_text(m_compare, 1, a.constData(), int(a.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(m_compare, 2, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(m_compare), SQLITE_ROW);
        return sqlite3_column_int(m_compare, 0);
    }

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_compare = nullptr;
};

struct CollationCase {
    const char* name;
    QByteArray a; // UTF-8, or bytes that are not
    QByteArray b;
    // Sign of a against b; the swapped pair must give its negative.
    int expected;
    bool wellFormed = true; // also compared as QStrings
};

// GoogleTest finds this through the argument's namespace; without it a parameter would be printed
// as raw bytes.
static void PrintTo(const CollationCase& c, std::ostream* out) {
    *out << c.name;
}

// The size leaves out the terminator. This holds for literals; for a pointer sizeof would give the
// pointer's own size.
#define U8(literal) QByteArray(literal, sizeof(literal) - 1)

class TextCollationTest : public ::testing::TestWithParam<CollationCase> {};

TEST_P(TextCollationTest, OrdersAsTheCollationDefines) {
    const CollationCase& c = GetParam();
    CollatingConnection engine;
    EXPECT_EQ(engine.compare(c.a, c.b), c.expected);
    EXPECT_EQ(engine.compare(c.b, c.a), -c.expected);
    if (c.wellFormed) {
        const QString a = QString::fromUtf8(c.a), b = QString::fromUtf8(c.b);
        EXPECT_EQ(CSqlFunctionRegistry::CompareText(a, b), c.expected);
        EXPECT_EQ(CSqlFunctionRegistry::CompareText(b, a), -c.expected);
    }
}

// Zürich against Zurich: without marks and case both read zurich, so the folded texts decide, and
// ü (U+00FC) is above u (U+0075), giving 1. Zurich against Zürichberg is settled by the shorter
// first key before any accent counts. Literals are split after an escape where the next letter
// would read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextCollationTest,
    ::testing::Values(
        CollationCase{"BothEmpty", U8(""), U8(""), 0}, CollationCase{"EmptyFirst", U8(""), U8("a"), -1},
        CollationCase{"AsciiCase", U8("Leeds"), U8("LEEDS"), 0},
        CollationCase{"AsciiOrder", U8("Aachen"), U8("aalen"), -1},
        CollationCase{"PrefixFirst", U8("Ann"), U8("anna"), -1},
        CollationCase{"AccentAfterPlainLetter", U8("Apfel"), U8("\xC3\xA4pfel"), -1},
        CollationCase{"AccentBeforeNextLetter", U8("\xC3\xA4pfel"), U8("Birne"), -1},
        CollationCase{"AccentedCase", U8("\xC3\x84pfel"), U8("\xC3\xA4pfel"), 0},
        CollationCase{"AccentedCaseWhole", U8("NO\xC3\x8BL"), U8("No\xC3\xABl"), 0},
        CollationCase{"AccentDecidesLast", U8("Z\xC3\xBCrich"), U8("Zurich"), 1},
        CollationCase{"LetterBeforeAccent", U8("Zurich"), U8("Z\xC3\xBCrichberg"), -1},
        CollationCase{"ComposedAfterDecomposed", U8("\xC3\xA9"), U8("e\xCC\x81"), 1},
        CollationCase{"DecomposedCapital", U8("e\xCC\x81lan"), U8("\xC3\x89lan"), -1},
        CollationCase{"SameLeadByteOtherAccent", U8("J\xC3\xA9r\xC3\xB4me"), U8("J\xC3\xAArome"), -1},
        CollationCase{"MarkAlone", U8(""), U8("\xCC\x81"), -1},
        CollationCase{"SharpSAfterS",
                      U8("stra\xC3\x9F"
                         "e"),
                      U8("strasse"), 1},
        CollationCase{"SharpSCapital", U8("\xC3\x9F"), U8("\xE1\xBA\x9E"), 0},
        CollationCase{"StrokeIsNoAccent", U8("\xC5\x81\xC3\xB3\x64\xC5\xBA"), U8("Lodz"), 1},
        CollationCase{"Cyrillic", U8("\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0"),
                      U8("\xD0\x9C\xD0\x9E\xD0\xA1\xD0\x9A\xD0\x92\xD0\x90"), 0},
        CollationCase{"GreekTonos", U8("\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1"),
                      U8("\xCE\xB1\xCE\xB8\xCE\xB7\xCE\xBD\xCE\xB1"), -1},
        CollationCase{"OhmSign", U8("\xE2\x84\xA6mega"), U8("\xCF\x89mega"), 0},
        CollationCase{"AngstromSign", U8("\xE2\x84\xAB"), U8("\xC3\xA5"), 0},
        CollationCase{"Hangul", U8("\xED\x95\x9C"), U8("\xED\x95\x98"), 1},
        CollationCase{"CodeUnitOrderBeyondBmp", U8("a\xF0\x9F\x98\x80"), U8("a\xEF\xBC\xA1"), -1},
        CollationCase{"MixedAsciiAndAccents", U8("S\xC3\xA3o Paulo"), U8("Sao Paulo 1"), -1},
        CollationCase{"CutSequenceIsReplacementCharacter", U8("x\xC3"), U8("x\xEF\xBF\xBD"), 0, false},
        CollationCase{"LeadingByteOrderMarkIsDropped",
                      U8("\xEF\xBB\xBF"
                         "abc"),
                      U8("ABC"), 0, false},
        CollationCase{"DifferenceBeforeBadBytes", U8("ab\xFF"), U8("ac"), -1, false}),
    [](const ::testing::TestParamInfo<CollationCase>& p) { return std::string(p.param.name); });

// The definition: letters without accents and case first, then the folded texts.
int DefinedOrder(const QString& a, const QString& b) {
    // Decomposition comes before the filter, since a composed é is itself no mark. The loop sees
    // UTF-16 units, so a mark outside the BMP, being two surrogates, stays in the key.
    const auto primary = [](const QString& s) {
        QString key;
        for (QChar c : s.normalized(QString::NormalizationForm_D))
            if (!c.isMark()) key += c;
        return key.toCaseFolded();
    };
    int r = primary(a).compare(primary(b));
    // Only case is folded here, not composition, so é and e plus U+0301 have equal keys but still
    // differ: U+00E9 against U+0065 gives 1.
    if (r == 0) r = a.toCaseFolded().compare(b.toCaseFolded());
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

TEST(TextCollation, ManyMixedTextsOrderAsDefined) {
    // Pieces that fold, decompose, drop marks, leave the BMP or stand for themselves,
    // and bytes that are not UTF-8, which the engine may hold all the same.
    const QList<QByteArray> pieces =
        QByteArray("a|A|e|\xC3\xA9|\xC3\x89|e\xCC\x81|\xCC\x81|\xC3\x9F|ss|\xE1\xBA\x9E|i|\xC4\xB1|\xC4\xB0|"
                   "\xE2\x84\xA6|\xCF\x89|\xCE\xA9|\xE2\x84\xAB|\xC3\xA5|\xED\x95\x9C|\xF0\x9F\x98\x80|"
                   "\xF0\x9D\x85\xA7|\xD0\x96|\xD0\xB6|\xCD\x85|\xC7\x85|\xEF\xAC\x80|\xEF\xBC\xA1| |Z|0|"
                   "\xEF\xBF\xBF|\xC3|\x80|\xE2\x82|\xEF\xBB\xBF|\xFF")
            .split('|');
    // A fixed seed repeats the same texts on each run with the same standard library, so a failure
    // can be reproduced.
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> length(0, 5);
    std::uniform_int_distribution<qsizetype> piece(0, pieces.size() - 1);
    const auto text = [&] {
        QByteArray t;
        for (int n = length(random); n > 0; --n)
            t += pieces[piece(random)];
        return t;
    };
    CollatingConnection engine;
    for (int i = 0; i < 3000; ++i) {
        const QByteArray a = text();
        // Every third pair shares a beginning, so the later pieces decide.
        const QByteArray b = i % 3 == 0 ? a + text() : text();
        // Decoding turns bad bytes into replacement characters and drops a leading byte-order
        // mark, and the engine has to order the raw bytes as if it had done the same. Neighbouring
        // pieces can also join: C3 followed by 80 is the valid letter À.
        const QString qa = QString::fromUtf8(a), qb = QString::fromUtf8(b);
        const int expected = DefinedOrder(qa, qb);
        ASSERT_EQ(CSqlFunctionRegistry::CompareText(qa, qb), expected)
            << a.toHex(' ').toStdString() << " / " << b.toHex(' ').toStdString();
        ASSERT_EQ(engine.compare(a, b), expected)
            << a.toHex(' ').toStdString() << " / " << b.toHex(' ').toStdString();
    }
}

} // namespace
