#pragma once
#include <QStringView>

// The order of the database's text collation. Texts compare by their letters
// with accents dropped and letter case folded (canonical decomposition, marks
// removed, case folded; UTF-16 code unit order), then by their case-folded
// forms; 0 only for texts that differ in letter case alone.
//
// The engine calls this for every comparison of a sort or an index search, so
// the common texts take a way that neither allocates nor converts: each code
// point's key comes from a table filled once, block by block. Texts it cannot
// take (malformed UTF-8, a byte-order mark, lone surrogates) are compared the
// long way, with the same result.
class CTextCollation {
public:
    static int Compare(QStringView a, QStringView b);
    // UTF-8 texts as the engine hands them over.
    static int CompareUtf8(const char* a, int lengthA, const char* b, int lengthB);
};
