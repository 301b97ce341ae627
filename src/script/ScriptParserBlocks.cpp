/*
 * Parses the block lines of a script: loops, conditions, included scripts and field lookups.
 * ParseLoop and ParseIf fill one command that the caller owns, and both send their conditions
 * through BlockParseConditions, which cuts them with TakeCommaItem and hands each piece to
 * ParseClause. ParseInclude and ParseLookupField append commands to a list instead, and use
 * ParseLoop for both ends of the block they build. An include goes back into the line parser with
 * the lines it has read, so the begin, end and line-limit calls on that parser must stay around
 * it.
 */
#include "ScriptFile.h"
#include "ScriptLineParser.h"
#include "ScriptParser.h"
#include "Services.h"

namespace {
// Both AS forms of LOOP name no table, so these markers go to SetLoop in the table's place.
const QString kPlainCount = QStringLiteral("¬PLAIN COUNT¬");
const QString kOptions = QStringLiteral("¬OPTIONS¬");

// The first word, up to a space or tab.
QString BlockFirstWord(const QString& text) {
    // A text that starts with a blank gives an empty word, so callers trim first.
    qsizetype end = 0;
    while (end < text.size() && text.at(end) != u' ' && text.at(end) != u'\t')
        ++end;
    return text.left(end);
}

// Splits the condition at commas outside quotes and parses each piece; true
// when a piece needs run-time evaluation.
bool BlockParseConditions(QString conditions, QStringList& stored, QStringList& validated,
                          const QString& localCongregation, const QString& rangeStart,
                          const QString& rangeEnd, const ScriptValueMap* variables) {
    bool hasExpressions = false;
    // TakeCommaItem shortens the text on each pass, so the loop ends. The piece is a variable of
    // its own because ParseClause consumes it. A trailing comma adds no empty piece.
    while (!conditions.isEmpty()) {
        QString piece = CScriptParser::TakeCommaItem(conditions).trimmed();
        if (CScriptParser::ParseClause(stored, validated, piece, localCongregation, rangeStart, rangeEnd,
                                       variables))
            hasExpressions = true;
    }
    return hasExpressions;
}
} // namespace

// Each double quote switches the quoted state, so A = "x,y",B gives A = "x,y" and leaves B. The
// comma itself is dropped and blanks are kept. After an unclosed quote no comma counts, and the
// whole rest becomes the item.
QString CScriptParser::TakeCommaItem(QString& text) {
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'"')
            quoted = !quoted;
        else if (text.at(i) == u',' && !quoted) {
            const QString item = text.left(i);
            text = text.mid(i + 1);
            return item;
        }
    }
    const QString item = text;
    text.clear();
    return item;
}

// The forms are tried in a fixed order: the ROW_COUNT tail is cut off first because the other
// forms may all carry it, then come SQL, AS and last the table form, which takes whatever is left.
void CScriptParser::ParseLoop(CScriptCommand* command, const QString& keyword, const QString& arguments,
                              const QString& localCongregation, const QString& rangeStart,
                              const QString& rangeEnd, const ScriptValueMap* variables) {
    if (!command) return;
    if (keyword == QLatin1String("END_LOOP")) {
        command->SetEndLoop();
        command->SetHasExpressions(false);
        command->EditExtra().m_strRowCountVariable.clear();
        return;
    }
    QString args = arguments.trimmed();
    QString upper = UpperSameLength(args);
    QString rowCount;
    const QLatin1String rowCountWord(" ROW_COUNT ");
    // Everything after the word is the variable name, so ROW_COUNT has to be the last part of the
    // line. Talks ROW_COUNT "$n" is cut at position 5, leaving Talks and the name $n. Both args
    // and upper are shortened, since later positions found in one are used on the other.
    if (const qsizetype at = upper.indexOf(rowCountWord); at >= 0) {
        rowCount = StripDelimiters(args.mid(at + rowCountWord.size()).trimmed(), u'"', u'"');
        args = args.left(at);
        upper = upper.left(at);
    }

    if (upper.startsWith(QLatin1String("SQL "))) {
        const QString statement = args.mid(4).trimmed();
        // Without its quotes the statement is refused and the command keeps the type it came with;
        // ParseLookupField tests for that. The size check stops a single quote character from
        // counting as both the opening and the closing one.
        if (statement.size() < 2 || statement.front() != u'"' || statement.back() != u'"') return;
        command->SetLoop(QStringLiteral("Congregations"), {}, {}, QString(), true, false);
        command->m_bSqlLoop = 1;
        command->m_strParameter = statement.mid(1, statement.size() - 2);
        command->EditExtra().m_strRowCountVariable = rowCount;
        command->SetHasExpressions(false);
        return;
    }

    if (upper.startsWith(QLatin1String("AS "))) {
        const QString afterAs = args.mid(3).trimmed();
        const QString variable = BlockFirstWord(afterAs);
        const QString afterVariable = afterAs.mid(variable.size()).trimmed();
        // Without a "$" variable followed by FROM and a range this is no loop, and the line is
        // kept as a comment.
        if (!variable.startsWith(u'$') ||
            !UpperSameLength(afterVariable).startsWith(QLatin1String("FROM "))) {
            command->SetComment(QStringLiteral("// LOOP ") + arguments.trimmed());
            return;
        }
        const QString range = afterVariable.mid(5).trimmed();
        const QString rangeUpper = UpperSameLength(range);
        command->EditExtra().m_strLoopVariable = variable;
        // The word TO decides between counting and a list of options. For 1 TO 10 STEP 2, from is
        // 1, the tail is 10 STEP 2, end becomes 10 and step 2. All three stay texts here; nothing
        // checks that they are numbers, so they may also be variables.
        if (const qsizetype to = rangeUpper.indexOf(QLatin1String(" TO ")); to >= 0) {
            const QString from = range.left(to).trimmed();
            const QString tail = range.mid(to + 4);
            const QString tailUpper = UpperSameLength(tail);
            qsizetype stepAt = tailUpper.indexOf(QLatin1String(" INCREMENT "));
            // INCREMENT is looked for first, and STEP counts only when it is absent.
            if (stepAt < 0) stepAt = tailUpper.indexOf(QLatin1String(" STEP "));
            const QString end = (stepAt < 0 ? tail : tail.left(stepAt)).trimmed();
            const QString stepText = stepAt < 0 ? QString() : tail.mid(stepAt).trimmed();
            const QString stepUpper = UpperSameLength(stepText);
            // The step when the line gives none.
            QString step = QStringLiteral("1");
            if (stepUpper.startsWith(QLatin1String("INCREMENT ")))
                step = stepText.mid(10).trimmed();
            else if (stepUpper.startsWith(QLatin1String("STEP ")))
                step = stepText.mid(5).trimmed();
            command->SetLoop(kPlainCount, {}, {}, QString(), true, false);
            command->m_bCountedLoop = true;
            command->EditExtra().m_strLoopFrom = from;
            command->EditExtra().m_strLoopTo = end;
            command->EditExtra().m_strLoopStep = step;
        } else {
            // The option list is stored uncut, with its quotes and commas.
            command->SetLoop(kOptions, {}, {}, QString(), true, false);
            command->m_bOptionLoop = true;
            command->EditExtra().m_strLoopOptions = range;
        }
        command->EditExtra().m_strRowCountVariable = rowCount;
        command->SetHasExpressions(false);
        return;
    }

    // FROM is optional before a table name. Both copies lose the same five characters to stay
    // aligned.
    if (upper.startsWith(QLatin1String("FROM "))) {
        args = args.mid(5);
        upper = upper.mid(5);
    }
    const bool noDateRange = upper.contains(QLatin1String("NODATERANGE"));
    const qsizetype whereAt = upper.indexOf(QLatin1String("WHERE"));
    // The reverse forms must be searched first because they contain SORTBY: a plain search would
    // hit eight characters too late, leave REVERSE_ in the table name and lose the direction.
    qsizetype sortAt = upper.indexOf(QLatin1String("REVERSE_SORTBY"));
    if (sortAt < 0) sortAt = upper.indexOf(QLatin1String("REVERSE-SORTBY"));
    if (sortAt < 0) sortAt = upper.indexOf(QLatin1String("SORTBY"));
    // The table name runs to WHERE, or without one to the sort word, or else to the end of the
    // line.
    const qsizetype tableEnd = whereAt >= 0 ? whereAt : (sortAt >= 0 ? sortAt : args.size());
    QString table = args.left(tableEnd).trimmed();
    // NODATERANGE has 11 characters and has to close the table part: Talks NODATERANGE becomes
    // Talks. The minimum keeps the cut within a shorter text.
    if (noDateRange) table = table.chopped(qMin<qsizetype>(11, table.size())).trimmed();
    // Quotes come off before brackets, so a bracketed name may stand inside quotes.
    table = StripDelimiters(StripDelimiters(table, u'"', u'"'), u'[', u']');

    QStringList stored, validated;
    bool hasExpressions = false;
    if (whereAt >= 0) {
        // A sort part ends the condition only when it follows WHERE.
        const qsizetype conditionEnd = sortAt > whereAt ? sortAt : args.size();
        const QString condition = args.mid(whereAt, conditionEnd - whereAt).trimmed();
        const QString word = BlockFirstWord(condition);
        // WHERE was found as a mere run of letters, so the whole word is compared here; a longer
        // word that begins with it yields no conditions.
        if (word.toUpper() == QLatin1String("WHERE"))
            hasExpressions = BlockParseConditions(condition.mid(word.size()).trimmed(), stored, validated,
                                                  localCongregation, rangeStart, rangeEnd, variables);
    }
    QString sortField;
    bool ascending = true;
    // With a WHERE present, tableEnd is its position, so a sort word standing before it is
    // ignored.
    if (sortAt >= 0 && sortAt >= tableEnd) {
        const QString sort = args.mid(sortAt).trimmed();
        const QString word = BlockFirstWord(sort).toUpper();
        const bool reverse =
            word == QLatin1String("REVERSE_SORTBY") || word == QLatin1String("REVERSE-SORTBY");
        if (reverse || word == QLatin1String("SORTBY")) {
            sortField = StripDelimiters(sort.mid(word.size()).trimmed(), u'"', u'"');
            // Descending order needs a field name that passes the name check; any other text keeps
            // ascending order.
            if (reverse && IsValidVariableName(sortField)) ascending = false;
        }
    }
    command->SetLoop(table, stored, validated, sortField, ascending, noDateRange);
    command->EditExtra().m_strRowCountVariable = rowCount;
    command->SetHasExpressions(hasExpressions);
}

void CScriptParser::ParseIf(CScriptCommand* command, const QString& keyword, const QString& arguments,
                            const QString& localCongregation, const QString& rangeStart,
                            const QString& rangeEnd, const ScriptValueMap* variables) {
    if (!command) return;
    if (keyword == QLatin1String("END_IF")) {
        command->SetEndIf();
        command->SetHasExpressions(false);
        return;
    }
    QString rest = arguments.trimmed();
    quint8 negate = 0;
    // NOT is taken once, from the front, and stored for the command as a whole: NOT A = 1, B = 2
    // gives negate 1 and passes both conditions on without it.
    if (UpperSameLength(rest).startsWith(QLatin1String("NOT "))) {
        rest = rest.mid(4);
        negate = 1;
    }
    QStringList stored, validated;
    const bool hasExpressions =
        BlockParseConditions(rest, stored, validated, localCongregation, rangeStart, rangeEnd, variables);
    // A comparison that fails its check adds no entry, so the lists can be shorter than the line,
    // or empty.
    command->SetIf(QString(), stored, validated, negate);
    command->SetHasExpressions(hasExpressions);
}

// The LOOP and END_LOOP pair is appended in any case, even when the script cannot be read, so the
// block stays balanced. Without a line parser the pair is all that results.
void CScriptParser::ParseInclude(std::vector<std::unique_ptr<CScriptCommand>>& expansion,
                                 const QString& arguments, CScriptLineParser* lineParser) {
    const QString name = StripDelimiters(arguments.trimmed(), u'"', u'"').trimmed();
    const QString cong = lineParser ? lineParser->m_strLocalCongregation : QString();
    const QString start = lineParser ? lineParser->m_strPeriodStart : QString();
    const QString end = lineParser ? lineParser->m_strPeriodEnd : QString();
    const ScriptValueMap* values = lineParser ? lineParser->m_pVariableValues : nullptr;

    auto loop = std::make_unique<CScriptCommand>();
    // This text has no TO, so ParseLoop makes an option loop with "1" as its single option.
    ParseLoop(loop.get(), QStringLiteral("LOOP"), QStringLiteral("AS $iDummy FROM \"1\""), cong, start, end,
              values);
    // The pointer stays valid after the move: the list takes over the command, and when it grows
    // it moves the owners, not the commands.
    CScriptCommand* loopCommand = loop.get();
    expansion.push_back(std::move(loop));

    // A script is not read into itself, nor into a script it is already part of.
    QString text;
    // Scripts that include each other many times over multiply their lines: the whole
    // tree may bring only so many, and past that no further script is read.
    if (lineParser && lineParser->GetTitleScriptName() != name && !lineParser->IncludeLimitReached() &&
        lineParser->BeginInclude(name)) {
        // BeginInclude comes last in the test above, so it runs only when the other checks have
        // passed. Once it returns true, EndInclude below must follow, also after a failed load or
        // parse.
        if (LoadScriptFile(name, text)) {
            QStringList lines;
            qsizetype from = 0;
            while (from < text.size()) {
                // A run of break characters is skipped as one, so "a\r\n\r\nb" gives two lines and
                // blank lines do not count towards the limit.
                qsizetype stop = from;
                while (stop < text.size() && text.at(stop) != u'\r' && text.at(stop) != u'\n')
                    ++stop;
                lines.append(text.mid(from, stop - from));
                while (stop < text.size() && (text.at(stop) == u'\r' || text.at(stop) == u'\n'))
                    ++stop;
                from = stop;
            }
            CScriptLineParser::CommandList included;
            if (!lineParser->TakeIncludedLines(lines.size())) {
                // Past the limit the script is left out; the user is told once, below.
            } else if (lineParser->ParseLines(included, lines)) {
                // Ownership passes to the expansion, between the LOOP already there and the
                // END_LOOP still to come.
                for (auto& command : included)
                    expansion.push_back(std::move(command));
            } else {
                // When parsing fails, the commands gathered so far are dropped with the local list
                // and the user gets the script's name.
                CServices::message(LoadMessage(13050).replace(QLatin1String("%s"), name), MsgIcon::Warning,
                                   MsgButtons::Ok, 13050);
            }
        }
        lineParser->EndInclude();
    }
    // The check before reading passes no flag; this one does, and the message appears only when
    // the call sets it.
    bool tell = false;
    if (lineParser && lineParser->IncludeLimitReached(&tell) && tell)
        CServices::message(
            LoadMessage(IncludeLimitMessage).arg(name, QString::number(CScriptLineParser::MaxIncludedLines)),
            MsgIcon::Warning, MsgButtons::Ok, IncludeLimitMessage);

    auto endLoop = std::make_unique<CScriptCommand>();
    ParseLoop(endLoop.get(), QStringLiteral("END_LOOP"), QString(), cong, start, end, values);
    expansion.push_back(std::move(endLoop));

    // The marker on the LOOP command records that the block came from an include and holds the
    // script's name.
    loopCommand->m_pMarkerCommand = std::make_unique<CScriptCommand>();
    loopCommand->m_pMarkerCommand->SetComment(QStringLiteral("INCLUDE"));
    loopCommand->m_pMarkerCommand->SetParameterText(name);
}

// Name FROM Talks is split at FROM: the right part becomes the loop, the left part the field read
// inside it. Without FROM or SQL the line is a single field command with no loop.
void CScriptParser::ParseLookupField(std::vector<std::unique_ptr<CScriptCommand>>& expansion,
                                     const QString& arguments, const QString& localCongregation,
                                     const QString& rangeStart, const QString& rangeEnd,
                                     const ScriptValueMap* variables) {
    const QString upper = UpperSameLength(arguments);
    const qsizetype fromAt = upper.indexOf(QLatin1String("FROM "));
    const qsizetype sqlAt = upper.indexOf(QLatin1String("SQL "));
    const QString fieldKeyword = QStringLiteral("VARIABLE_FIELD");
    if (fromAt < 0 && sqlAt < 0) {
        auto field = std::make_unique<CScriptCommand>();
        ParseField(field.get(), fieldKeyword, arguments, localCongregation, variables);
        expansion.push_back(std::move(field));
        return;
    }
    // SQL wins because its statement usually holds a FROM of its own: Name SQL "SELECT A FROM B"
    // must be split at position 5, not inside the statement.
    const qsizetype split = sqlAt >= 0 ? sqlAt : fromAt;
    auto loop = std::make_unique<CScriptCommand>();
    // The text passed on begins with SQL or FROM, so ParseLoop's AS form is not reached from here.
    ParseLoop(loop.get(), QStringLiteral("LOOP"), arguments.mid(split), localCongregation, rangeStart,
              rangeEnd, variables);
    if (loop->GetType() != SCRIPT_LOOP) {
        // No loop to wrap the field in (an unquoted SQL statement): the line stays as written
        // and says why, rather than leaving an END_LOOP without its LOOP.
        const QString source = arguments.mid(split).trimmed();
        // The source is put into the inner sentence first, so arg never works on the loaded
        // message.
        CServices::message(
            LoadMessage(13049).replace(QLatin1String("%s"), QStringLiteral("LOOKUP_FIELD needs its SQL "
                                                                           "statement in double quotes: %1")
                                                                .arg(source)),
            MsgIcon::Error, MsgButtons::Ok, 13049);
        auto comment = std::make_unique<CScriptCommand>();
        comment->SetComment(QStringLiteral("LOOKUP_FIELD ") + arguments.trimmed());
        expansion.push_back(std::move(comment));
        return;
    }
    auto field = std::make_unique<CScriptCommand>();
    ParseField(field.get(), fieldKeyword, arguments.left(split).trimmed(), localCongregation, variables);
    auto endLoop = std::make_unique<CScriptCommand>();
    ParseLoop(endLoop.get(), QStringLiteral("END_LOOP"), QString(), localCongregation, rangeStart, rangeEnd,
              variables);
    loop->m_pMarkerCommand = std::make_unique<CScriptCommand>();
    // The copy has to be made before the field is moved into the list, as its pointer is null
    // afterwards. The LOOP then carries its own copy of the field command.
    loop->m_pMarkerCommand->CopyFrom(field.get());
    expansion.push_back(std::move(loop));
    expansion.push_back(std::move(field));
    expansion.push_back(std::move(endLoop));
}
