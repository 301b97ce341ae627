/*
 * Shows marked entries of a combo box in colour, in the open list and in the closed box alike. The
 * item delegate and paintEvent both ask MarkingOf, which goes by the record stored with an entry
 * or by its text, depending on m_bUseIds.
 */
#include "MyComboBox.h"

#include "MarkedItemDelegate.h"

#include <QStyleOptionViewItem>
#include <QStylePainter>

CMyComboBox::CMyComboBox(QWidget* parent) : QComboBox(parent) {
    setItemDelegate(new CMarkedItemDelegate([this](int row) { return MarkingOf(row); }, Qt::AlignLeft, this));
}

void CMyComboBox::SetMarkedNames(const QStringList& first, const QStringList& second) {
    m_firstNames = QSet<QString>(first.begin(), first.end());
    m_secondNames = QSet<QString>(second.begin(), second.end());
}

void CMyComboBox::SetItemRecord(int index, quint32 id, quint32 flag) {
    setItemData(index, id, RecordIdRole);
    setItemData(index, flag, RecordFlagRole);
}

bool CMyComboBox::IsItemInIdList(int index) const {
    if (index < 0 || index >= count()) return false;
    const QVariant id = itemData(index, RecordIdRole);
    // An entry without a record gives an invalid variant that would convert to 0, so the validity
    // test keeps it from matching an id of 0.
    return id.isValid() && m_ids.contains(id.toUInt());
}

std::optional<QColor> CMyComboBox::MarkingOf(int index) const {
    if (m_bUseIds) {
        // A listed id outranks the flag, and names are not consulted in this mode.
        if (IsItemInIdList(index)) return m_idColour;
        if (index >= 0 && index < count() && itemData(index, RecordFlagRole).toUInt() != 0)
            return m_flagColour;
        return std::nullopt;
    }
    const QString text = index >= 0 ? itemText(index) : QString();
    if (m_firstNames.contains(text)) return m_firstColour;
    if (m_secondNames.contains(text)) return m_secondColour;
    return std::nullopt;
}

void CMyComboBox::paintEvent(QPaintEvent*) {
    // The closed box shows its entry the way the list does.
    QStylePainter painter(this);
    QStyleOptionComboBox box;
    initStyleOption(&box);
    const QString text = box.currentText;
    // The style draws the box without text, because DrawEntry adds it below; otherwise it would
    // appear twice.
    box.currentText.clear();
    painter.drawComplexControl(QStyle::CC_ComboBox, box);
    painter.drawControl(QStyle::CE_ComboBoxLabel, box);

    QStyleOptionViewItem entry;
    entry.initFrom(this);
    entry.rect = style()->subControlRect(QStyle::CC_ComboBox, &box, QStyle::SC_ComboBoxEditField, this);
    entry.state &= ~QStyle::State_HasFocus;
    entry.font = font();
    entry.palette.setColor(QPalette::Base, Qt::transparent);
    // With nothing selected the index is -1, which MarkingOf accepts.
    CMarkedItemDelegate::DrawEntry(&painter, entry, text, MarkingOf(currentIndex()), Qt::AlignLeft);
}
