/*
 * Shows a list of names whose delegate asks the list itself, row by row, for a marking colour.
 */
#include "MyListBox.h"

#include "MarkedItemDelegate.h"

CMyListBox::CMyListBox(QWidget* parent) : QListWidget(parent) {
    setItemDelegate(
        new CMarkedItemDelegate([this](int row) { return MarkingOf(row); }, Qt::AlignHCenter, this));
    setUniformItemSizes(true);
}

void CMyListBox::SetMarkedNames(const QStringList& names) {
    m_markedNames = QSet<QString>(names.begin(), names.end());
    // The items do not change, so the repaint must be asked for.
    viewport()->update();
}

std::optional<QColor> CMyListBox::MarkingOf(int row) const {
    const QListWidgetItem* entry = item(row);
    if (entry && m_markedNames.contains(entry->text())) return m_markedColour;
    return std::nullopt;
}
