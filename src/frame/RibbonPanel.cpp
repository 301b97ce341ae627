/*
 * Lays out the ribbon's panels and fits them into the width at hand. A panel places its elements
 * in a grid with a running column and row, and keeps them in the order they were added, so that
 * SetCompact can lay them out anew from the start. A category sets its panels side by side and, at
 * each resize, tries ever narrower forms until its layout fits: first panels turn compact one by
 * one, then all texts shrink step by step. Changes of form end in Remeasure, without which the
 * category would go on measuring old sizes.
 */
#include "RibbonPanel.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// m_smallRow starts at this same number in the header, meaning that no column of small elements is
// open; the two must change together.
constexpr int kRows = 3;
constexpr qreal kCaptionScale = 0.9;
// Below this the texts would be too small to read; the window cannot be narrower.
constexpr qreal kSmallestTextScale = 0.7;
constexpr qreal kTextScaleStep = 0.05;

// A font has its size in points or in pixels, and the point size is not positive when it was set
// in pixels. 10 points at 0.9 become 9; 13 pixels at 0.7 become 9, and never less than 1.
QFont Scaled(QFont font, qreal scale) {
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * scale);
    else
        font.setPixelSize(qMax(1, qRound(font.pixelSize() * scale)));
    return font;
}
} // namespace

CRibbonPanel::CRibbonPanel(const QString& name, QChar keyTip, QWidget* parent)
    : QFrame(parent), m_name(name), m_caption(new QLabel(name, this)), m_keyTip(keyTip),
      m_grid(new QGridLayout) {
    setObjectName(QStringLiteral("panel_") + name);
    setFrameShape(QFrame::NoFrame);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 0);
    layout->setSpacing(0);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(2);
    m_grid->setVerticalSpacing(0);
    // The grid takes all spare height, which keeps the name at the panel's foot.
    layout->addLayout(m_grid, 1);
    m_caption->setObjectName(QStringLiteral("panelCaption"));
    m_caption->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    m_caption->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(m_caption);
    // Comes last, as it needs the caption and the layout in place.
    SetTextScale(1.0);
}

// Reckons from the parent's font and not from the panel's own, so repeated calls do not multiply:
// 0.9 after 0.95 gives 0.9 of the ribbon's size.
void CRibbonPanel::SetTextScale(qreal scale) {
    const QFont base = parentWidget() ? parentWidget()->font() : QFont();
    // At full size the panel follows the ribbon's font as before.
    setFont(scale < 1.0 ? Scaled(base, scale) : QFont());
    // The caption has a font of its own and must be set at full size too; at a scale of 0.7 it
    // gets 0.63 of the base.
    m_caption->setFont(Scaled(base, scale * kCaptionScale));
    Remeasure();
}

void CRibbonPanel::Remeasure() {
    // The layouts keep the sizes they measured until told otherwise.
    m_grid->invalidate();
    layout()->invalidate();
    // Tells the category's layout that this panel's size hint may have changed.
    updateGeometry();
}

CRibbonButton* CRibbonPanel::AddLargeButton(QAction* action, const QString& label, QChar keyTip) {
    auto* button = new CRibbonButton(action, label, CRibbonButton::Size::Large, this);
    button->SetKeyTip(keyTip);
    PlaceLarge(button);
    m_elements << button;
    return button;
}

CRibbonButton* CRibbonPanel::AddSmallButton(QAction* action, const QString& label, QChar keyTip) {
    auto* button = new CRibbonButton(action, label, CRibbonButton::Size::Small, this);
    button->SetKeyTip(keyTip);
    PlaceSmall(button);
    m_elements << button;
    return button;
}

CRibbonCheckBox* CRibbonPanel::AddCheckBox(QAction* action, const QString& label, QChar keyTip) {
    auto* box = new CRibbonCheckBox(action, label, this);
    box->SetKeyTip(keyTip);
    PlaceSmall(box);
    m_elements << box;
    return box;
}

// Takes the elements out of the grid and places them again in their old order. Five large buttons
// alone in a panel fill five columns, but compact only two, with three and two rows.
void CRibbonPanel::SetCompact(bool compact) {
    if (compact == m_compact) return;
    m_compact = compact;
    // This only takes the widgets out of the layout; they stay children of the panel and are not
    // deleted.
    for (IRibbonKeyTip* element : m_elements)
        m_grid->removeWidget(element->Widget());
    // Back to the state of a new panel, as the two Place methods go on from these values.
    m_column = 0;
    m_smallRow = kRows;
    for (IRibbonKeyTip* element : m_elements) {
        // Null for a check box, which is placed as a small element in both forms.
        auto* button = qobject_cast<CRibbonButton*>(element->Widget());
        const bool large = button && button->IsLarge();
        if (large) button->SetCompact(compact);
        if (large && !compact)
            PlaceLarge(button);
        else
            PlaceSmall(element->Widget());
    }
    Remeasure();
}

int CRibbonPanel::LargeButtonCount() const {
    int count = 0;
    for (IRibbonKeyTip* element : m_elements)
        if (auto* button = qobject_cast<CRibbonButton*>(element->Widget()); button && button->IsLarge())
            ++count;
    return count;
}

// Spans all rows. After two small buttons in column 0 the large one goes to column 1, and the next
// element starts in column 2. After three, PlaceSmall has already moved on, so no column is
// skipped.
void CRibbonPanel::PlaceLarge(QWidget* widget) {
    if (m_smallRow < kRows) ++m_column; // the small buttons' column is done
    m_grid->addWidget(widget, 0, m_column++, kRows, 1);
    m_smallRow = kRows;
}

// Fills a column from the top. The fourth small element in a row finds m_smallRow at 3 and starts
// at row 0 of the column that the third one moved on to.
void CRibbonPanel::PlaceSmall(QWidget* widget) {
    if (m_smallRow >= kRows) {
        m_smallRow = 0;
    }
    m_grid->addWidget(widget, m_smallRow++, m_column, Qt::AlignLeft | Qt::AlignVCenter);
    if (m_smallRow >= kRows) ++m_column;
}

CRibbonCategory::CRibbonCategory(const QString& name, QChar keyTip, int contextId, QWidget* parent)
    : QWidget(parent), m_name(name), m_keyTip(keyTip), m_contextId(contextId) {
    setObjectName(QStringLiteral("category_") + name);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);
    // This stretch stays the last item and keeps the panels to the left; AddPanel counts on it.
    layout->addStretch(1);
}

CRibbonPanel* CRibbonCategory::AddPanel(const QString& name, QChar keyTip) {
    auto* layout = static_cast<QHBoxLayout*>(this->layout());
    auto* panel = new CRibbonPanel(name, keyTip, this);
    // The place just before the stretch. With one panel there the count is 2, so the line goes to
    // 1, the new panel to 2, and the stretch moves to 3.
    const int stretchAt = layout->count() - 1;
    if (!m_panels.isEmpty()) {
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        layout->insertWidget(stretchAt, line);
        layout->insertWidget(stretchAt + 1, panel);
    } else {
        layout->insertWidget(stretchAt, panel);
    }
    m_panels << panel;
    return panel;
}

void CRibbonCategory::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FitTexts(width());
}

// Starts from the full form at each call, so a widened window gets its large buttons and texts
// back. The members hold what is applied now, and a step that changes nothing is not applied
// again.
void CRibbonCategory::FitTexts(int width) {
    // Most room is won where most large buttons stand; on a tie, the panel further right.
    QList<CRibbonPanel*> order;
    // Walked from the right, which the stable sort keeps for equal counts: panels with 2, 4 and 2
    // large buttons come in the order second, third, first. A panel with one large button would
    // save no column and is left out.
    for (auto it = m_panels.crbegin(); it != m_panels.crend(); ++it)
        if ((*it)->LargeButtonCount() > 1) order << *it;
    std::stable_sort(order.begin(), order.end(), [](const CRibbonPanel* a, const CRibbonPanel* b) {
        return a->LargeButtonCount() > b->LargeButtonCount();
    });
    qsizetype compact = 0;
    qreal scale = 1.0;
    for (;;) {
        if (compact != m_compactPanels) {
            // Goes over the whole order, so panels beyond the count also return to their large
            // form.
            for (qsizetype i = 0; i < order.size(); ++i)
                order[i]->SetCompact(i < compact);
            m_compactPanels = compact;
        }
        // Comparing for equality works because the same steps from 1.0 give the same values at
        // each call.
        if (scale != m_textScale) {
            for (CRibbonPanel* panel : m_panels)
                panel->SetTextScale(scale);
            m_textScale = scale;
        }
        layout()->invalidate();
        // When nothing is left to compact or shrink, the loop ends below although the layout is
        // still too wide.
        if (layout()->sizeHint().width() <= width) break;
        if (compact < order.size())
            ++compact;
        else if (scale > kSmallestTextScale)
            scale = qMax(kSmallestTextScale, scale - kTextScaleStep);
        else
            break;
    }
    // The key tips are placed by where the elements are now.
    layout()->activate();
}

// Runs panel by panel from the left, which decides who wins when two elements share a key tip.
QList<IRibbonKeyTip*> CRibbonCategory::Elements() const {
    QList<IRibbonKeyTip*> elements;
    for (const CRibbonPanel* panel : m_panels)
        elements += panel->Elements();
    return elements;
}
