#include "GridCtrl.h"

#include <QBrush>
#include <QComboBox>
#include <QHeaderView>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <algorithm>
#include <numeric>
#include <vector>

namespace {
constexpr int DataRole = Qt::UserRole;
constexpr int ImageRole = Qt::UserRole + 1;
constexpr int ComboRole = Qt::UserRole + 2;

// Draws the cell and the grid lines chosen; the view's own grid draws both or none.
// Edits combo cells in a drop-down list and tells the grid when an edit begins and ends.
class CGridLineDelegate : public QStyledItemDelegate {
public:
    explicit CGridLineDelegate(CGridCtrl& grid) : QStyledItemDelegate(&grid), m_grid(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        Q_EMIT m_grid.CellBeginEdit(index.row() + m_grid.GetFixedRowCount(), index.column());
        const QStringList choices = index.data(ComboRole).toStringList();
        if (choices.isEmpty()) return QStyledItemDelegate::createEditor(parent, option, index);
        auto* combo = new QComboBox(parent);
        combo->setEditable(false);
        combo->addItems(choices);
        // A choice is taken as soon as it is made.
        connect(combo, &QComboBox::activated, this, [this, combo] {
            auto* self = const_cast<CGridLineDelegate*>(this);
            Q_EMIT self->commitData(combo);
            Q_EMIT self->closeEditor(combo);
        });
        return combo;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            combo->setCurrentIndex(combo->findText(index.data(Qt::DisplayRole).toString()));
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            if (combo->currentIndex() >= 0) model->setData(index, combo->currentText(), Qt::DisplayRole);
        } else {
            QStyledItemDelegate::setModelData(editor, model, index);
        }
        Q_EMIT m_grid.CellEndEdit(index.row() + m_grid.GetFixedRowCount(), index.column());
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem cellOption(option);
        if (!m_grid.GetFrameFocusCell()) cellOption.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, cellOption, index);
        const CGridCtrl::GridLines lines = m_grid.GetGridLines();
        if (lines != CGridCtrl::GVL_HORZ && lines != CGridCtrl::GVL_VERT) return;
        painter->save();
        painter->setPen(option.palette.color(QPalette::Mid));
        if (lines == CGridCtrl::GVL_HORZ)
            painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        else
            painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->restore();
    }

private:
    CGridCtrl& m_grid;
};
} // namespace

CGridCtrl::CGridCtrl(QWidget* parent) : QTableWidget(parent) {
    setItemDelegate(new CGridLineDelegate(*this));
    // Cells hold one line each, cut short with an ellipsis when narrow.
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    verticalHeader()->hide();
    horizontalHeader()->hide();
    connect(this, &QTableWidget::cellClicked, this, [this](int row, int column) {
        Q_EMIT CellClicked(row + m_fixedRows, column);
        // A combo cell opens its list at once.
        QTableWidgetItem* clicked = item(row, column);
        if (clicked && editTriggers() != NoEditTriggers && (clicked->flags() & Qt::ItemIsEditable) &&
            !clicked->data(ComboRole).toStringList().isEmpty())
            editItem(clicked);
    });
    // A hidden column stays hidden whatever the mouse does to the heading.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (size != 0 && m_zeroWidthColumns.contains(column)) horizontalHeader()->hideSection(column);
    });
}

void CGridCtrl::SetRowCount(int rows) {
    setRowCount(std::max(0, rows - m_fixedRows));
}

int CGridCtrl::GetRowCount() const {
    return rowCount() + m_fixedRows;
}

void CGridCtrl::SetColumnCount(int columns) {
    setColumnCount(columns);
}

void CGridCtrl::SetFixedRowCount(int rows) {
    const int total = GetRowCount();
    m_fixedRows = std::clamp(rows, 0, 1);
    horizontalHeader()->setVisible(m_fixedRows > 0);
    SetRowCount(total);
}

QTableWidgetItem* CGridCtrl::cell(int row, int column) const {
    if (column < 0 || column >= columnCount()) return nullptr;
    if (isFixed(row)) return horizontalHeaderItem(column);
    return item(row - m_fixedRows, column);
}

QTableWidgetItem* CGridCtrl::makeCell(int row, int column) {
    if (row < 0 || row >= GetRowCount() || column < 0 || column >= columnCount()) return nullptr;
    if (QTableWidgetItem* existing = cell(row, column)) return existing;
    auto* made = new QTableWidgetItem;
    if (isFixed(row))
        setHorizontalHeaderItem(column, made);
    else
        setItem(row - m_fixedRows, column, made);
    return made;
}

void CGridCtrl::SetItemText(int row, int column, const QString& text) {
    if (QTableWidgetItem* target = makeCell(row, column)) target->setText(text);
}

QString CGridCtrl::GetItemText(int row, int column) const {
    const QTableWidgetItem* source = cell(row, column);
    return source ? source->text() : QString();
}

void CGridCtrl::SetItemData(int row, int column, qint64 data) {
    if (QTableWidgetItem* target = makeCell(row, column)) target->setData(DataRole, data);
}

qint64 CGridCtrl::GetItemData(int row, int column) const {
    const QTableWidgetItem* source = cell(row, column);
    return source ? source->data(DataRole).toLongLong() : 0;
}

void CGridCtrl::SetItemImage(int row, int column, int image) {
    QTableWidgetItem* target = makeCell(row, column);
    if (!target) return;
    target->setData(ImageRole, image);
    target->setData(Qt::DecorationRole,
                    image >= 0 && image < m_images.size() ? QVariant(m_images[image]) : QVariant());
}

void CGridCtrl::SetItemFont(int row, int column, const QFont& font) {
    if (QTableWidgetItem* target = makeCell(row, column)) target->setFont(font);
}

QFont CGridCtrl::GetItemFont(int row, int column) const {
    const QTableWidgetItem* source = cell(row, column);
    return source && source->data(Qt::FontRole).isValid() ? source->font() : font();
}

void CGridCtrl::InsertRow(int row) {
    if (row < m_fixedRows || row > GetRowCount()) return;
    insertRow(row - m_fixedRows);
}

void CGridCtrl::DeleteRow(int row) {
    if (isFixed(row) || row >= GetRowCount()) return;
    removeRow(row - m_fixedRows);
}

int CGridCtrl::GetItemImage(int row, int column) const {
    const QTableWidgetItem* source = cell(row, column);
    return source && source->data(ImageRole).isValid() ? source->data(ImageRole).toInt() : -1;
}

void CGridCtrl::SetCellCombo(int row, int column, const QStringList& choices) {
    if (isFixed(row)) return;
    if (QTableWidgetItem* target = makeCell(row, column))
        target->setData(ComboRole, choices.isEmpty() ? QVariant() : QVariant(choices));
}

QStringList CGridCtrl::GetCellCombo(int row, int column) const {
    const QTableWidgetItem* source = isFixed(row) ? nullptr : cell(row, column);
    return source ? source->data(ComboRole).toStringList() : QStringList();
}

void CGridCtrl::SetItemReadOnly(int row, int column, bool readOnly) {
    if (isFixed(row)) return;
    if (QTableWidgetItem* target = makeCell(row, column))
        target->setFlags(readOnly ? target->flags() & ~Qt::ItemIsEditable
                                  : target->flags() | Qt::ItemIsEditable);
}

bool CGridCtrl::IsItemReadOnly(int row, int column) const {
    if (isFixed(row)) return true;
    const QTableWidgetItem* source = cell(row, column);
    return source && !(source->flags() & Qt::ItemIsEditable);
}

void CGridCtrl::SetItemBkColour(int row, int column, const QColor& colour) {
    if (QTableWidgetItem* target = makeCell(row, column))
        target->setData(Qt::BackgroundRole, colour.isValid() ? QVariant(QBrush(colour)) : QVariant());
}

QColor CGridCtrl::GetItemBkColour(int row, int column) const {
    const QTableWidgetItem* source = cell(row, column);
    const QVariant brush = source ? source->data(Qt::BackgroundRole) : QVariant();
    return brush.isValid() ? brush.value<QBrush>().color() : QColor();
}

void CGridCtrl::SetItemFgColour(int row, int column, const QColor& colour) {
    if (QTableWidgetItem* target = makeCell(row, column))
        target->setData(Qt::ForegroundRole, colour.isValid() ? QVariant(QBrush(colour)) : QVariant());
}

QColor CGridCtrl::GetItemFgColour(int row, int column) const {
    const QTableWidgetItem* source = cell(row, column);
    const QVariant brush = source ? source->data(Qt::ForegroundRole) : QVariant();
    return brush.isValid() ? brush.value<QBrush>().color() : QColor();
}

void CGridCtrl::ResetItemColours() {
    for (int row = 0; row < rowCount(); ++row)
        for (int column = 0; column < columnCount(); ++column) {
            QTableWidgetItem* target = item(row, column);
            if (!target) continue;
            if (target->data(Qt::BackgroundRole).isValid()) target->setData(Qt::BackgroundRole, QVariant());
            if (target->data(Qt::ForegroundRole).isValid()) target->setData(Qt::ForegroundRole, QVariant());
        }
}

void CGridCtrl::SetColumnWidth(int column, int width) {
    if (column < 0 || column >= columnCount()) return;
    if (width <= 0) {
        m_zeroWidthColumns.insert(column);
        horizontalHeader()->hideSection(column);
        return;
    }
    m_zeroWidthColumns.remove(column);
    horizontalHeader()->showSection(column);
    setColumnWidth(column, width);
}

int CGridCtrl::GetColumnWidth(int column) const {
    return horizontalHeader()->isSectionHidden(column) ? 0 : columnWidth(column);
}

void CGridCtrl::SetRowHeight(int row, int height) {
    if (isFixed(row)) {
        horizontalHeader()->setFixedHeight(height);
        return;
    }
    setRowHeight(row - m_fixedRows, height);
}

int CGridCtrl::GetRowHeight(int row) const {
    if (isFixed(row))
        return horizontalHeader()->isVisible() ? horizontalHeader()->height()
                                               : horizontalHeader()->sizeHint().height();
    return rowHeight(row - m_fixedRows);
}

void CGridCtrl::SetRedraw(bool redraw) {
    setUpdatesEnabled(redraw);
    if (redraw) viewport()->update();
}

void CGridCtrl::SetGridLines(GridLines lines) {
    m_gridLines = lines;
    setShowGrid(lines == GVL_BOTH);
    viewport()->update();
}

void CGridCtrl::SetListMode(bool listMode) {
    setSelectionBehavior(listMode ? SelectRows : SelectItems);
}

void CGridCtrl::SetEditable(bool editable) {
    setEditTriggers(editable ? (DoubleClicked | EditKeyPressed | AnyKeyPressed) : NoEditTriggers);
}

void CGridCtrl::SetRowResize(bool resize) {
    verticalHeader()->setSectionResizeMode(resize ? QHeaderView::Interactive : QHeaderView::Fixed);
}

void CGridCtrl::SetColumnResize(bool resize) {
    horizontalHeader()->setSectionResizeMode(resize ? QHeaderView::Interactive : QHeaderView::Fixed);
}

void CGridCtrl::AutoSizeRows() {
    resizeRowsToContents();
    // A row without text is as high as one with it.
    const int lineHeight =
        fontMetrics().height() + 2 * style()->pixelMetric(QStyle::PM_FocusFrameVMargin, nullptr, this);
    for (int row = 0; row < rowCount(); ++row)
        setRowHeight(row, std::max(rowHeight(row), lineHeight));
}

void CGridCtrl::SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol) {
    clearSelection();
    const int top = std::max(minRow, m_fixedRows) - m_fixedRows;
    const int bottom = maxRow - m_fixedRows;
    if (bottom < top || bottom >= rowCount()) return;
    setRangeSelected(QTableWidgetSelectionRange(top, minCol, bottom, maxCol), true);
    setCurrentCell(top, minCol, QItemSelectionModel::NoUpdate);
}

CCellRange CGridCtrl::GetSelectedCellRange() const {
    CCellRange range;
    for (const QTableWidgetSelectionRange& part : selectedRanges()) {
        const int top = part.topRow() + m_fixedRows;
        const int bottom = part.bottomRow() + m_fixedRows;
        if (!range.IsValid()) {
            range = {top, part.leftColumn(), bottom, part.rightColumn()};
            continue;
        }
        range.minRow = std::min(range.minRow, top);
        range.maxRow = std::max(range.maxRow, bottom);
        range.minCol = std::min(range.minCol, part.leftColumn());
        range.maxCol = std::max(range.maxCol, part.rightColumn());
    }
    return range;
}

CCellID CGridCtrl::GetFocusCell() const {
    const QModelIndex focus = currentIndex();
    if (!focus.isValid()) return {};
    return {focus.row() + m_fixedRows, focus.column()};
}

void CGridCtrl::SetFocusCell(int row, int column) {
    if (isFixed(row)) return;
    setCurrentCell(row - m_fixedRows, column, QItemSelectionModel::NoUpdate);
}

void CGridCtrl::RedrawCell(int row, int column) {
    if (isFixed(row)) {
        horizontalHeader()->viewport()->update();
        return;
    }
    viewport()->update(visualRect(model()->index(row - m_fixedRows, column)));
}

void CGridCtrl::EnsureVisible(int row, int column) {
    if (const QTableWidgetItem* target = cell(row, column); target && !isFixed(row)) scrollToItem(target);
}

void CGridCtrl::SetSingleRowSelection(bool single) {
    setSelectionMode(single ? SingleSelection : ExtendedSelection);
}

void CGridCtrl::SetTrackFocusCell(bool track) {
    horizontalHeader()->setHighlightSections(track);
}

void CGridCtrl::SortItems(int column, bool ascending, const RowLess& less) {
    const int rows = rowCount();
    const int columns = columnCount();
    std::vector<int> order(size_t(rows), 0);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return ascending ? less(a + m_fixedRows, b + m_fixedRows) : less(b + m_fixedRows, a + m_fixedRows);
    });

    // The items move to their new rows; selection and focus follow the items.
    QList<QTableWidgetItem*> selected = selectedItems();
    const QTableWidgetItem* focus = currentItem();
    const int focusColumn = currentColumn();
    std::vector<QTableWidgetItem*> taken(size_t(rows) * size_t(columns), nullptr);
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < columns; ++col)
            taken[size_t(row) * size_t(columns) + size_t(col)] = takeItem(row, col);
    int focusRow = -1;
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < columns; ++col) {
            QTableWidgetItem* moved = taken[size_t(order[size_t(row)]) * size_t(columns) + size_t(col)];
            if (!moved) continue;
            setItem(row, col, moved);
            if (moved == focus) focusRow = row;
        }
    }
    clearSelection();
    if (focusRow >= 0) setCurrentCell(focusRow, focusColumn, QItemSelectionModel::NoUpdate);
    for (QTableWidgetItem* item : selected)
        item->setSelected(true);

    m_nSortColumn = column;
    m_bSortAscending = ascending;
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void CGridCtrl::DeleteColumn(int column) {
    if (column >= 0 && column < columnCount()) removeColumn(column);
}

void CGridCtrl::DeleteNonFixedRows() {
    setRowCount(0);
}

void CGridCtrl::AutoSizeColumns() {
    resizeColumnsToContents();
}

void CGridCtrl::SetWordBreak(bool wordBreak) {
    setWordWrap(wordBreak);
    setTextElideMode(wordBreak ? Qt::ElideNone : Qt::ElideRight);
}

QList<QPixmap> CGridCtrl::CheckBoxImages(const QWidget& widget) {
    QList<QPixmap> images;
    for (int image = 0; image < 3; ++image) {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::transparent);
        if (image > 0) {
            QPainter painter(&pixmap);
            QStyleOptionButton box;
            box.initFrom(&widget);
            box.rect = pixmap.rect();
            box.state = QStyle::State_Enabled | (image == 2 ? QStyle::State_On : QStyle::State_Off);
            widget.style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter, &widget);
        }
        images << pixmap;
    }
    return images;
}
