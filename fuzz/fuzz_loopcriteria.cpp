// Reads outside text as the stored conditions of a re-edited loop or IF: into criteria
// lines, each line into its term's parts, and through the list operations the loop
// dialog offers. Scripts travel in transfer archives, so any text must end, quickly and
// unharmed.
#include "LoopCriteriaLines.h"

#include <QString>
#include <QStringList>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace LoopCriteriaLines;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QStringList lines = LinesFromClauses(text.split(u'\n'));
    for (const QString& line : std::as_const(lines)) {
        ReadCriterion(line);
        NormaliseTerm(TermOf(line));
        ReadCriterion(ReplaceTerm(line, QStringLiteral("\"a\" IS \"b\"")));
    }
    const int count = int(lines.size());
    if (count == 0) return 0;
    ButtonStates(lines, 0, count - 1, count);
    IsBracketedGroup(lines, 0, count - 1);
    FindClosingLine(lines, 0);
    QStringList copy = lines;
    Negate(copy, 0, count - 1, count, true);
    Negate(copy, count - 1, count - 1, 1, true);
    SetBrackets(copy, 0, count - 1, true);
    SetBrackets(copy, 0, count - 1, false);
    SetConjunction(copy, count - 1, true);
    int caret = 0;
    while (!copy.isEmpty() && RemoveLine(copy, caret, caret) == RemoveResult::Removed && caret >= 0) {
    }
    return 0;
}
