/*
 * Draws a script as a list in which one item can span several display lines, coloured by syntax.
 * An item holds its text and a pointer to its command; FormatCommandText lays the text out for the
 * current width, and the height calculation and GetDisplayRuns both start from that layout, so
 * measured and painted lines agree. The delegate asks the list box for heights and coloured runs,
 * paints them, and adds a red zigzag when the parser reports errors for the command. Since the
 * layout depends on the width, a change of width schedules a new item layout.
 */
#include "ScriptListBox.h"

#include "LogFont.h"
#include "ScriptCommand.h"
#include "ScriptCommandLayout.h"
#include "ScriptParser.h"
#include "ScriptTextMeasure.h"

#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QPen>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <vector>

namespace {
const QChar kMark(0x00BB);
constexpr int CommandRole = Qt::UserRole;

// The width of the text with tabs expanded to stops every tabStop pixels, counted
// from the text's start.
int expandedWidth(const QFontMetrics& metrics, QStringView text, int tabStop) {
    int width = 0;
    qsizetype start = 0;
    // Runs one step past the end so that the piece after the last tab is added too.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != u'\t') continue;
        width += metrics.horizontalAdvance(text.mid(start, i - start).toString());
        // Moves to the next stop even when already on one: with stops every 16 pixels, 10 becomes
        // 16 and 16 becomes 32.
        if (i < text.size()) width = (width / tabStop + 1) * tabStop;
        start = i + 1;
    }
    return width;
}

// The list font's measures for the layout: tab stops every 8 average character widths.
class ListTextMeasure : public IScriptTextMeasure {
public:
    explicit ListTextMeasure(const QFont& font)
        : m_metrics(font), m_tabStop(std::max(1, 8 * m_metrics.averageCharWidth())) {}
    int LineWidth(const QString& text) const override { return expandedWidth(m_metrics, text, m_tabStop); }
    QSize BlockSize(const QString& text, int width) const override {
        return m_metrics
            .boundingRect(QRect(0, 0, std::max(1, width), 2), Qt::TextWordWrap | Qt::TextExpandTabs, text,
                          m_tabStop)
            .size();
    }

private:
    QFontMetrics m_metrics;
    int m_tabStop;
};

QFont makeListFont() {
    // Falls back to the system's fixed-width font where Courier New isn't installed; the size and
    // style set below apply to either.
    QFont font = QFontDatabase::families().contains(QStringLiteral("Courier New"))
                     ? QFont(QStringLiteral("Courier New"))
                     : QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(12);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    font.setFixedPitch(true);
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

// The continuation mark counts as a blank, so the error zigzag starts under the text and not under
// the mark.
bool isLeadingBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == kMark;
}

class ScriptListDelegate : public QStyledItemDelegate {
public:
    explicit ScriptListDelegate(CScriptListBox* list) : QStyledItemDelegate(list), m_list(list) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        // The height comes from the same layout that paint draws. The view caches nothing here
        // about width, so resizeEvent has to ask for a new layout.
        return QSize(m_list->AvailableWidth(), m_list->MeasureItem(index.data(Qt::DisplayRole).toString()));
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        painter->save();
        const QRect rect = option.rect;
        const bool selected = option.state & QStyle::State_Selected;
        // The base colour covers the runs without a syntax colour of their own; keywords,
        // functions and variables keep theirs on a selected row too.
        const QColor base =
            selected ? option.palette.color(QPalette::HighlightedText) : m_list->GetLineColour(index.row());
        painter->fillRect(rect, selected ? option.palette.color(QPalette::Highlight)
                                         : option.palette.color(QPalette::Base));
        const QFont font = m_list->GetListFont();
        painter->setFont(font);
        const QFontMetrics metrics(font);
        const int tabStop = std::max(1, 2 * metrics.averageCharWidth());
        const int lineStep = metrics.height();
        const QList<QList<ScriptListRun>> lines = m_list->GetDisplayRuns(index.row(), base);

        // Start values for a minimum and a maximum: the zigzag runs from the smallest lead to the
        // widest end over the item's display lines.
        int markLeft = 6000, markRight = 0;
        int y = rect.top();
        for (const QList<ScriptListRun>& runs : lines) {
            QString text;
            for (const ScriptListRun& run : runs)
                text += run.text;
            qsizetype lead = 0;
            while (lead < text.size() && isLeadingBlank(text[lead]))
                ++lead;
            markLeft = std::min(markLeft, expandedWidth(metrics, QStringView(text).left(lead), tabStop));
            markRight = std::max(markRight, expandedWidth(metrics, text, tabStop));

            int x = rect.left();
            for (const ScriptListRun& run : runs) {
                painter->setPen(run.colour);
                drawExpanded(*painter, metrics, x, y, run.text, tabStop);
                // Bold is made by drawing the text again one pixel to the right, so the font's own
                // widths still hold. The run then takes 2 extra pixels to keep clear of the next
                // one.
                if (run.bold) drawExpanded(*painter, metrics, x + 1, y, run.text, tabStop);
                // Tab stops count from the start of the run, in drawing as in measuring, so x
                // stays in step with what drawExpanded put on screen.
                x += expandedWidth(metrics, run.text, tabStop) + (run.bold ? 2 : 0);
            }
            y += lineStep;
        }

        if (!CScriptParser::GetCommandErrors(CScriptListBox::GetItemCommand(m_list->item(index.row())))
                 .empty()) {
            painter->setPen(QPen(QColor(255, 0, 0), 1));
            const int bottom = rect.top() + rect.height();
            // The line alternates between 3 and 1 pixels above the bottom edge in steps of 2
            // pixels, which gives the zigzag.
            QPoint last(rect.left() + markLeft, bottom - 3);
            bool low = true;
            for (int x = last.x() + 2; x < rect.left() + markRight; x += 2) {
                const QPoint next(x, bottom - (low ? 1 : 3));
                painter->drawLine(last, next);
                last = next;
                low = !low;
            }
        }
        // Drawn after the text and the zigzag, so the row's background fill can't cover it.
        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.rect = rect;
            focus.state = option.state;
            focus.backgroundColor = option.palette.color(selected ? QPalette::Highlight : QPalette::Base);
            m_list->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, m_list);
        }
        painter->restore();
    }

private:
    static void drawExpanded(QPainter& painter, const QFontMetrics& metrics, int x, int top,
                             const QString& text, int tabStop) {
        int offset = 0;
        qsizetype start = 0;
        for (qsizetype i = 0; i <= text.size(); ++i) {
            if (i < text.size() && text[i] != u'\t') continue;
            const QString piece = text.mid(start, i - start);
            // drawText takes the baseline, so the ascent is added to the top of the line.
            if (!piece.isEmpty()) painter.drawText(QPoint(x + offset, top + metrics.ascent()), piece);
            offset += metrics.horizontalAdvance(piece);
            // Must round as expandedWidth does, or the runs after a tab would land away from their
            // measured places.
            if (i < text.size()) offset = (offset / tabStop + 1) * tabStop;
            start = i + 1;
        }
    }

    CScriptListBox* m_list;
};
} // namespace

CScriptListBox::CScriptListBox(QWidget* parent) : QListWidget(parent), m_font(makeListFont()) {
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Scrolling by item makes one scroll bar step one script line, which wheelEvent relies on.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFont(m_font);
    // The view doesn't take ownership of a delegate; the list passed as its parent deletes it.
    setItemDelegate(new ScriptListDelegate(this));
}

void CScriptListBox::SetColours(quint32 comment, quint32 error, quint32 normal, quint32 keyword,
                                quint32 function, quint32 variable) {
    m_comment = comment;
    m_error = error;
    m_normal = normal;
    m_keyword = keyword;
    m_function = function;
    m_variable = variable;
}

void CScriptListBox::SetItemCommand(QListWidgetItem* item, CScriptCommand* command) {
    // The item holds a bare pointer and doesn't own the command. Whoever deletes the command must
    // first remove the item or set another pointer, because painting reads it.
    if (item) item->setData(CommandRole, QVariant::fromValue(static_cast<void*>(command)));
}

CScriptCommand* CScriptListBox::GetItemCommand(const QListWidgetItem* item) {
    // The pointer was stored as void* from a CScriptCommand*, so it must be cast back to exactly
    // that type.
    return item ? static_cast<CScriptCommand*>(item->data(CommandRole).value<void*>()) : nullptr;
}

QColor CScriptListBox::GetLineColour(int index) const {
    const CScriptCommand* command = index >= 0 ? GetItemCommand(item(index)) : nullptr;
    if (!command) return palette().color(QPalette::Text);
    if (command->GetType() == SCRIPT_COMMENT)
        return ColorFromStored(command->GetCommentText().startsWith(QLatin1String("//")) ? m_comment
                                                                                         : m_error);
    return ColorFromStored(m_normal);
}

int CScriptListBox::AvailableWidth() const {
    // Room for the vertical scroll bar is taken off whether or not it shows; otherwise its
    // appearance would change the wrapping and with it the heights.
    return width() - 2 * frameWidth() - style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

QString CScriptListBox::FormatCommandText(const QString& itemText) const {
    return ::FormatCommandText(itemText, ListTextMeasure(m_font), AvailableWidth());
}

int CScriptListBox::CountDisplayLines(const QString& itemText) const {
    // Line feeds separate the display lines, so there is one line more than there are feeds; an
    // empty text counts as one line.
    return int(FormatCommandText(itemText).count(u'\n')) + 1;
}

int CScriptListBox::MeasureItem(const QString& itemText) const {
    const int lineHeight = QFontMetrics(m_font).size(Qt::TextSingleLine, QStringLiteral("1000")).height();
    // Two pixels are added per display line: at a line height of 14, three lines give 48. Sixteen
    // lines would give 256 and are held at 255.
    return std::min(MaxScriptItemHeight, (lineHeight + 2) * CountDisplayLines(itemText));
}

QList<QList<ScriptListRun>> CScriptListBox::GetDisplayRuns(int index, const QColor& base) const {
    QList<QList<ScriptListRun>> result;
    const QListWidgetItem* listItem = item(index);
    if (!listItem) return result;
    const QStringList lines = FormatCommandText(listItem->text()).split(u'\n');
    // Carries the last keyword from one display line to the next, since a continuation line
    // doesn't name the command it belongs to.
    QString keyword;
    for (const QString& line : lines) {
        const QString upper = line.trimmed().toUpper();
        qsizetype firstEnd = 0;
        while (firstEnd < upper.size() && upper[firstEnd] != u' ' && upper[firstEnd] != u'\t')
            ++firstEnd;
        const QString first = upper.left(firstEnd);
        const bool isKeyword = CScriptParser::IsKeyword(first) != 0;
        // Tested before keyword is updated, so this concerns the lines after the one that opens a
        // TEXT or PARAGRAPH; a line starting with a keyword ends the plain stretch.
        const bool plain =
            (keyword == QLatin1String("PARAGRAPH") || keyword == QLatin1String("TEXT")) && !isKeyword;
        QString word = first;
        if (first == QLatin1String("LOOP")) {
            QString rest = upper.mid(firstEnd).trimmed();
            // A LOOP line is known by the word after LOOP. "LOOP SQL ..." becomes "LOOP SQL", so
            // that the marked lines following it are split as SQL too.
            word = CScriptParser::TakeFirstWord(rest);
            if (word == QLatin1String("SQL")) word = QStringLiteral("LOOP SQL");
        }
        const bool sql = word == QLatin1String("LOOP SQL") ||
                         (word == QString(kMark) && keyword == QLatin1String("LOOP SQL"));
        if (isKeyword) keyword = word;

        const std::vector<ScriptSyntaxToken> tokens = CScriptParser::GetSyntaxTokens(line, plain, sql);
        QList<ScriptListRun> runs;
        qsizetype at = 0;
        for (size_t k = 0; k < tokens.size(); ++k) {
            const ScriptSyntaxToken& token = tokens[k];
            // In SQL mode the tokens stand brackets and quotes in for each other: draw the line's own
            // characters.
            ScriptListRun run{line.mid(at, token.strText.size()), base, false};
            // Positions come from adding up token lengths, so the tokens must cover the line in
            // order without gaps; a skipped character would shift the text of the runs after it.
            at += token.strText.size();
            if (token.bInString == 0) {
                const QString code = token.strText.toUpper();
                // A function name counts as a call when the next token is outside a string and
                // starts with "(". Without that, the name can still be coloured as a keyword
                // below.
                const bool call = k + 1 < tokens.size() && tokens[k + 1].bInString == 0 &&
                                  tokens[k + 1].strText.startsWith(u'(');
                if (CScriptParser::IsFunctionName(code) && call) {
                    run.colour = ColorFromStored(m_function);
                    run.bold = true;
                } else if (CScriptParser::IsKeyword(code)) {
                    run.colour = ColorFromStored(m_keyword);
                    // "$name" and "&name" get the variable colour, while a lone "$" and "$$name"
                    // keep the base colour.
                    run.bold = true;
                } else if ((code.startsWith(u'$') || code.startsWith(u'&')) &&
                           !code.startsWith(QLatin1String("$$")) && code.size() > 1) {
                    run.colour = ColorFromStored(m_variable);
                }
            }
            runs.append(run);
        }
        result.append(runs);
    }
    return result;
}

bool CScriptListBox::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QListWidgetItem* hit = itemAt(help->pos());
        QString text = hit ? hit->text() : QString();
        qsizetype lead = 0;
        while (lead < text.size() && (text[lead] == u' ' || text[lead] == u'\t'))
            ++lead;
        // Leading blanks are cut so that a deep indent alone doesn't bring up a tip.
        text = text.mid(lead);
        const QFontMetrics metrics(m_font);
        // The whole item text is measured as one line, not the wrapped layout, so a wrapped item
        // can show a tip with its unwrapped text.
        if (hit &&
            expandedWidth(metrics, text, std::max(1, 2 * metrics.averageCharWidth())) > viewport()->width()) {
            QToolTip::showText(help->globalPos(), text, viewport(), visualItemRect(hit));
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        // Reported as handled in both cases, so the base class doesn't go on to show a tip of its
        // own.
        return true;
    }
    return QListWidget::viewportEvent(event);
}

void CScriptListBox::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    // A sideways wheel scrolls sideways as usual.
    if (delta.y() == 0 && delta.x() != 0) {
        QListWidget::wheelEvent(event);
        return;
    }
    // One step per wheel event, however large the delta. Items can be many lines tall, so the
    // usual several steps per notch would jump far.
    verticalScrollBar()->triggerAction(delta.y() > 0 ? QAbstractSlider::SliderSingleStepSub
                                                     : QAbstractSlider::SliderSingleStepAdd);
    event->accept();
}

void CScriptListBox::resizeEvent(QResizeEvent* event) {
    // The base class goes first so that its own handling of the new size is done before the layout
    // is scheduled.
    QListWidget::resizeEvent(event);
    // The layout follows the width, and with it the item heights.
    if (event->size().width() != event->oldSize().width()) scheduleDelayedItemsLayout();
}
