// One command of a run: whatever it takes from the row, the variables, the
// period, the talk titles and the meeting times becomes finished text.
#include "CriteriaValues.h"
#include "DateFormatter.h"
#include "FormatUtility.h"
#include "LumevoApp.h"
#include "RequiredVariablesPane.h"
#include "ScriptParser.h"
#include "ScriptRenderCore.h"
#include "ScriptRunLog.h"
#include "Services.h"
#include "TextNumbers.h"
#include "TimeChanges.h"

#include <cmath>
#include <utility>

namespace {
// Stands for a value that could not be found. ExecuteField and ExecuteCongMeetTime start from it
// and test for it again, so a row value with this very text is handled like a failed one.
const QString kExecuteError = QStringLiteral("<ERROR>");
}

// Evaluates source and leaves the finished result in copy, through a helper for the command's type
// or directly here. Commands share VariableValues: assignments, measured tabs and variable fields
// write to it, later texts read it. While scanning, those helpers do not write, and no variables
// are recorded at the end. The answer is 0 when source or copy is null, otherwise 1, even after a
// reported error.
int CScriptRenderCore::ExecuteCommand(CScriptCommand* source, ScriptValueMap* rowMap, CScriptCommand* copy,
                                      CScriptCommand* lastExecuted, bool scanning, quint8* elseState) {
    if (!source || !copy) return 0;
    // Variables flow in layout order: a re-run from the middle starts with the values in force there.
    if (!scanning && lastExecuted && VariableValues) lastExecuted->GetVariableValues(*VariableValues);
    source->m_pEvalVariables = VariableValues;
    source->m_pEvalRowValues = rowMap;
    source->m_pEvalTalkTitles = TalkTitles;
    SetRunCriteriaContext();
    RunContext.m_pCurrentCommand = source;
    RunContext.m_bScanning = scanning;
    RunContext.m_pVariableValues = VariableValues;
    RunContext.m_pVariableChoices = VariableChoices;

    switch (source->GetType()) {
    case SCRIPT_FONT:
        copy->CopyFrom(source);
        if (copy->m_strName == QLatin1String("$IMAGE")) ExecuteImage(source, rowMap, copy);
        break;
    case SCRIPT_FIELD:
        ExecuteField(source, rowMap, copy, scanning);
        break;
    case SCRIPT_LOOP:
        RunLoop(source, copy, rowMap, TalkTitles, scanning, elseState);
        break;
    case SCRIPT_TALK_THEME:
        ExecuteTalkTheme(source, rowMap, copy);
        break;
    case SCRIPT_COMMENT:
        copy->CopyFrom(source);
        // ELSE flips the caller's state instead of setting it: 0 becomes 1 and any other value 0,
        // so a second ELSE undoes the first. Without elseState the comment is merely copied.
        if (elseState && source->GetCommentText().trimmed() == QLatin1String("ELSE"))
            *elseState = *elseState == 0 ? 1 : 0;
        break;
    case SCRIPT_TEXT: {
        copy->CopyFrom(source);
        QString text, written;
        int paragraph = 0;
        source->GetText(text, written, paragraph);
        // Evaluation starts from the text as written, because m_strText of the source holds the
        // previous result once this case has been through.
        text = written;
        CScriptParser::ExpandBracedExpressions(text, VariableValues, rowMap, TalkTitles, true);
        CScriptParser::SubstituteVariables(text, LocalCongregation, PeriodStartText, PeriodEndText,
                                           VariableValues, false, true);
        copy->SetText(text, written, quint8(paragraph));
        // The editor shows the text last evaluated.
        source->m_strText = text;
        break;
    }
    case SCRIPT_DATE: {
        quint8 kind = 0, dateSource = 0;
        QString format, text;
        source->GetDate(kind, dateSource, format);
        FormatRunDate(text, dateSource, kind == 2, kind == 8, format);
        copy->SetText(text, QString(), 0);
        break;
    }
    case SCRIPT_TAB:
        ExecuteTab(source, copy, scanning);
        break;
    case SCRIPT_CONG_MEET_TIME:
        ExecuteCongMeetTime(source, rowMap, copy);
        break;
    case SCRIPT_ASSIGNMENT:
        ExecuteAssignment(source, rowMap, copy, scanning);
        break;
    default:
        copy->CopyFrom(source);
        break;
    }

    // The evaluation context lives no longer than this call: the row map may go with its pass.
    source->m_pEvalVariables = nullptr;
    source->m_pEvalRowValues = nullptr;
    source->m_pEvalTalkTitles = nullptr;
    if (scanning) return 1;
    // A snapshot of the variables after this command's own assignments, hence its place at the
    // end. A command passed in as lastExecuted gives such values back through GetVariableValues.
    copy->SetVariableValues(VariableValues ? *VariableValues : ScriptValueMap());
    if (lcScriptRun().isDebugEnabled()) {
        qCDebug(lcScriptRun).noquote()
            << QStringLiteral("At end of command with type %1, name %2, text %3, if loop %4, end loop %5")
                   .arg(copy->GetType())
                   .arg(copy->m_strName, copy->m_strText)
                   .arg(copy->m_bIf ? 1 : 0)
                   .arg(copy->IsBlockEnd() ? 1 : 0);
        if (VariableValues)
            for (auto it = VariableValues->cbegin(); it != VariableValues->cend(); ++it)
                qCDebug(lcScriptRun).noquote() << QStringLiteral("    %1 ==> %2").arg(it.key(), it.value());
    }
    return 1;
}

void CScriptRenderCore::SetRunCriteriaContext() {
    // Within a run the texts seldom change: they are written again only when they have. The
    // copies held keep their buffers alive, so a changed text never shares one of them.
    const ScriptValueMap* context = GetCriteriaContextMap();
    const auto same = [](const QString& held, const QString& now) {
        // Two strings count as the same only when they share one buffer and have equal length,
        // which costs no character comparison. Equal text in a different buffer counts as changed
        // and merely causes one more write.
        return held.constData() == now.constData() && held.size() == now.size();
    };
    if (m_running && context && context == m_criteria.map && same(m_criteria.local, LocalCongregation) &&
        same(m_criteria.start, PeriodStartText) && same(m_criteria.end, PeriodEndText))
        return;
    SetCriteriaContext(LocalCongregation, PeriodStartText, PeriodEndText);
    m_criteria = {context, LocalCongregation, PeriodStartText, PeriodEndText};
}

// Resolves the image reference and fits its size, which the caller has already copied into copy. A
// reference such as CURRENT.Photo means the row's field Photo, whose value is the file; any other
// reference is taken as the file itself.
void CScriptRenderCore::ExecuteImage(CScriptCommand* source, ScriptValueMap* rowMap, CScriptCommand* copy) {
    const QString reference = source->GetParameterText();
    const QLatin1String current("CURRENT.");
    QString file = reference;
    if (reference.startsWith(current)) {
        const QString field = reference.mid(current.size());
        if (rowMap && rowMap->contains(field))
            file = rowMap->value(field);
        else
            CScriptParser::ReportError(file, source, 12602, field);
    }
    if (file == kExecuteError) return;
    // The layout's image rule decides which file may be opened before it is measured.
    quint8 percent = copy->m_nSize;
    FitImagePercent(file, percent);
    copy->m_nSize = percent;
    copy->SetParameterText(file);
}

// Looks the field up in the row, formats it by kind and puts the text into copy. Kind 32 prints
// nothing: its format text is a variable specification, and the value goes into VariableValues
// instead, except while scanning.
void CScriptRenderCore::ExecuteField(CScriptCommand* source, ScriptValueMap* rowMap, CScriptCommand* copy,
                                     bool scanning) {
    QString name, parameter, format;
    quint8 kind = 0;
    source->GetField(name, kind, parameter, format);
    QString value = kExecuteError;
    const auto found = rowMap ? std::as_const(*rowMap).constFind(name) : ScriptValueMap::const_iterator();
    if (name == QLatin1String(":reset:"))
        value = name;
    else if (rowMap && found != rowMap->cend())
        value = found.value();
    else
        CScriptParser::ReportError(value, source, 12589, name);
    if (value != kExecuteError) {
        switch (kind) {
        case 2:
            value = CFormatUtility::FormatDateTextShort(value);
            break;
        case 4:
            value = CFormatUtility::FormatDateTextDayMonthYear(value);
            break;
        case 8:
            value = CFormatUtility::FormatDateText(value, format);
            break;
        case 16:
            value = CFormatUtility::FormatMeetingTime(value, false);
            break;
        default:
            break;
        }
    }
    if (kind == 32) {
        if (VariableValues && VariableChoices && !scanning) {
            QString formatted, variable;
            FormatVariableField(value, format, formatted, variable);
            VariableValues->insert(variable, formatted);
            RefreshVariablesPane();
        }
        value.clear();
    }
    copy->SetText(value, parameter, 0);
}

// Splits a specification and formats the value by it. $Day#SHORTDATE gives the variable name Day
// and the format SHORTDATE; without a # or with a format not listed here the value stays
// unchanged. Formats are matched by their beginning, so text after the keyword is ignored except
// for CUSTOMDATE[.
void CScriptRenderCore::FormatVariableField(const QString& value, const QString& variableSpec,
                                            QString& result, QString& variableName) {
    QString spec = variableSpec.startsWith(u'$') ? variableSpec.mid(1) : variableSpec;
    QString format;
    if (const qsizetype hash = spec.indexOf(u'#'); hash >= 0) {
        format = spec.mid(hash + 1);
        spec = spec.left(hash);
    }
    variableName = spec;
    result = value;
    if (format.startsWith(QLatin1String("SHORTDATE"))) {
        result = CFormatUtility::FormatDateTextShort(value);
    } else if (format.startsWith(QLatin1String("LONGDATE"))) {
        result = CFormatUtility::FormatDateTextDayMonthYear(value);
    } else if (format.startsWith(QLatin1String("TIME"))) {
        result = CFormatUtility::FormatMeetingTime(value, false);
    } else if (format.startsWith(QLatin1String("TALK_THEME"))) {
        result = CFormatUtility::GetTalkThemeFromText(value, TalkTitles);
    } else if (format.startsWith(QLatin1String("CUSTOMDATE["))) {
        QString custom = QStringLiteral("???");
        if (format.endsWith(u']')) {
            // CUSTOMDATE[ is 11 characters long, so CUSTOMDATE[d MMM] leaves d MMM once the last
            // bracket is chopped. A quotation mark is written as &speech in the specification.
            custom = format.mid(11);
            custom.chop(1);
            custom.replace(QLatin1String("&speech"), QLatin1String("\""));
        }
        result = CFormatUtility::FormatDateText(value, custom);
    } else if (format.startsWith(QLatin1String("COUNT"))) {
        // The length is given only for text that has a digit, is not a number as a whole and has
        // no slash. The value Hall 12 gives 7; the values Hall, 12 and 1/5 give -1 each.
        bool digit = false;
        for (const QChar c : value)
            digit = digit || c.isDigit();
        int read = 0;
        CScriptParser::StringToDouble(value, &read);
        const bool number = read > 0 && read == value.size();
        result =
            !digit || number || value.contains(u'/') ? QStringLiteral("-1") : QString::number(value.size());
    } else if (format.startsWith(QLatin1String("TTCOUNT"))) {
        result = QString::number(CFormatUtility::GetTalkThemeFromText(value, TalkTitles).size());
    }
}

// On text that is no date literal the caller's date stays untouched, so the answer must be tested
// before date is used.
bool CScriptRenderCore::ParseDateText(QDateTime& date, const QString& text) const {
    const CArchiveDate parsed = CScriptParser::ParseDateLiteral(text);
    if (parsed.status != CArchiveDate::valid) return false;
    date = parsed.ToDateTime();
    return date.isValid();
}

void CScriptRenderCore::ExecuteTalkTheme(CScriptCommand* source, ScriptValueMap* rowMap,
                                         CScriptCommand* copy) {
    QString name, parameter;
    quint8 kind = 0;
    quint16 number = 0;
    source->GetTalkTheme(name, kind, number, parameter);
    // Kind 2 takes the talk number from a row field; otherwise the number stored in the command
    // counts. A missing field is reported, and the lookup then goes on with the stored number.
    if (kind == 2) {
        if (rowMap && rowMap->contains(name)) {
            number = quint16(WideAtoi(rowMap->value(name)));
        } else {
            QString ignored;
            CScriptParser::ReportError(ignored, source, 12589, name);
        }
    }
    copy->SetText(CFormatUtility::GetTalkTheme(number, TalkTitles), parameter, 0);
}

// Copies the tab and, for a measured one, works out how many stops fit the content width, for
// later texts to read as the variable NumTabStops.
void CScriptRenderCore::ExecuteTab(CScriptCommand* source, CScriptCommand* copy, bool scanning) {
    copy->CopyFrom(source);
    if (!VariableValues || scanning || !source->m_bTabMeasured) return;
    int paperMm = 0, paperMmHigh = 0, paperPx = 0, paperPxHigh = 0;
    GetPaperSizeMm(PaperSize, Orientation, paperMm, paperMmHigh);
    PaperSizePixels(PaperSize, Orientation, paperPx, paperPxHigh);
    // Scales the content width from pixels to millimetres by the paper's own ratio: 600 pixels on
    // paper of 700 pixels and 210 millimetres give 180. A paper width of zero yields 0 instead of
    // a division by zero.
    const int contentMm = paperPx > 0 ? int(ContentRect.Width() * double(paperMm) / paperPx + 0.5) : 0;
    const double value = source->m_dTabValue;
    const QString& units = source->Extra().m_strTabUnits;
    // For a content width of 180 mm the default is 36 stops, one for each 5 mm begun; 25
    // MILLIMETRES give 7.2, rounded to 7, and 12.5 PERCENT give 8. COUNT drops its fraction. With
    // MILLIMETRES or PERCENT of zero or less, or an unknown unit, the member NumTabStops counts.
    int stops = NumTabStops;
    if (units == QLatin1String("DEFAULT") || units == QLatin1String("PIXELS"))
        stops = int(std::ceil(contentMm / 5.0));
    else if (units == QLatin1String("MILLIMETRES") && value > 0)
        stops = int(contentMm / value + 0.5);
    else if (units == QLatin1String("PERCENT") && value > 0)
        stops = int(100 / value + 0.5);
    else if (units == QLatin1String("COUNT"))
        stops = int(value);
    VariableValues->insert(QStringLiteral("NumTabStops"), QString::number(stops));
}

// Settles the congregation, then the date, then the time from the three meeting-time tables. Each
// way out goes through finish, which reports an error if time is still the failure text and
// otherwise applies the custom time format when the application uses one.
void CScriptRenderCore::ExecuteCongMeetTime(CScriptCommand* source, ScriptValueMap* rowMap,
                                            CScriptCommand* copy) {
    QString congregationText, dateText;
    source->GetCongMeetTime(congregationText, dateText);
    QString time = kExecuteError;
    const auto finish = [&] {
        if (time == kExecuteError) {
            CScriptParser::ReportError(time, source, 12589, congregationText);
        } else if (CLumevoApp* app = AfxGetApp(); app && app->UseCustomTimeFormat()) {
            time = app->FormatCustomTime(time);
        }
        copy->SetText(time, QString(), 0);
    };
    if (!rowMap) return finish();

    QString congregation;
    if (congregationText == QLatin1String("$LocalCong")) {
        congregation = LocalCongregation;
    } else {
        if (!rowMap->contains(congregationText)) return finish();
        congregation = rowMap->value(congregationText);
    }
    const bool known =
        IsKnownVariable(dateText, LocalCongregation, PeriodStartText, PeriodEndText, VariableValues);
    if (!known && !rowMap->contains(dateText)) return finish();

    QDate date;
    // The date name is resolved in this order: a criteria variable is worked out from the period,
    // another known variable is looked up without its $, and anything else is a row field read by
    // the default locale.
    if (IsCriteriaVariableName(dateText)) {
        const QString literal = GetCriteriaDateLiteral(GetCriteriaVariableIndex(dateText), nullptr,
                                                       PeriodStartText, PeriodEndText);
        QDateTime when;
        if (ParseDateText(when, literal)) date = when.date();
    } else if (known) {
        CArchiveDate parsed;
        const QString value = VariableValues ? VariableValues->value(dateText.mid(1)) : QString();
        if (FormatDateTextAsLiteral(value, &parsed) != kExecuteError) date = parsed.ToDateTime().date();
    } else {
        date = CDateFormatter::ParseDateText(rowMap->value(dateText), QLocale()).date();
    }
    if (!date.isValid()) return finish();
    if (!RegularMeetingTimes || !MeetingTimeChanges || !OverrideMeetingTimes) return finish();

    // An override for this congregation and day beats all else. Then comes a change in force, and
    // last the regular time, which is 10 AM for a congregation without an entry.
    const auto overridden = OverrideMeetingTimes->constFind(MakeOverrideTimeKey(congregation, date));
    if (overridden != OverrideMeetingTimes->cend()) {
        time = overridden.value();
    } else {
        time = RegularMeetingTimes->value(congregation, QStringLiteral("10 AM"));
        const QDateTime when(date, QTime(0, 0));
        const auto change = MeetingTimeChanges->constFind(congregation);
        // The date counts from midnight, so today's is already past and keeps the regular time;
        // changes are looked at from tomorrow on.
        if (when > CServices::clock().now() && change != MeetingTimeChanges->cend()) {
            TimeChangesRecord record;
            if (GetTimeChangeInForce(change.value(), when, record)) time = FormatTimeOfDay(record.BaseTime);
        }
    }
    finish();
}

// Carries out an assignment such as $Total = $Total + 1. The expression is evaluated before the
// insert, so it still sees the old Total and the new value then replaces it.
void CScriptRenderCore::ExecuteAssignment(CScriptCommand* source, ScriptValueMap* rowMap,
                                          CScriptCommand* copy, bool scanning) {
    copy->CopyFrom(source);
    if (!VariableValues || !VariableChoices || scanning) return;
    const QString text = source->m_strText;
    const qsizetype equals = text.indexOf(u'=');
    if (!text.isEmpty() && equals >= 0) {
        QString name = text.left(equals).trimmed();
        const QString expression = text.mid(equals + 1).trimmed();
        // Only "$" names are the script's; any other is kept apart where no reference reaches it.
        name = name.startsWith(u'$') ? name.mid(1) : QStringLiteral("¬") + name;
        VariableValues->insert(
            name, CScriptParser::EvaluateExpression(expression, VariableValues, rowMap, TalkTitles, name));
    }
    RefreshVariablesPane();
}

// Does nothing without a pane. Callers insert into VariableValues first, since the pane is given
// the map as it stands.
void CScriptRenderCore::RefreshVariablesPane() {
    if (VariablesPane)
        VariablesPane->AddVariable(VariablePrompts, VariableValues, VariableChoices, VarValuesNotify);
}
