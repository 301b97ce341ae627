/*
 * Holds a grid's cells and column headings for Qt's views. The cells lie row after row in one flat
 * vector, the headings in a second, and row -1 stands for a heading. Find looks a cell up for
 * reading and Write opens it for change, after which Changed tells the views, or just notes the
 * change while the model is quiet. Cells refer to fonts by an index into a shared list. A new
 * column count moves the cells, so the flat vector is then rebuilt.
 */
#include "GridCellModel.h"

#include <QBrush>
#include <algorithm>
#include <utility>

namespace {
// What a cell allows before it is made read-only; a cell never written allows the same.
constexpr Qt::ItemFlags CellFlags = Qt::ItemIsEditable | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable |
                                    Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
} // namespace

CGridCellModel::CGridCellModel(const QList<QPixmap>& images, QObject* parent)
    : QAbstractTableModel(parent), m_images(images) {}

int CGridCellModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

int CGridCellModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_columns;
}

// Answers null both for a place outside the grid and for a cell never written, so callers fall
// back to their defaults.
const CGridCellModel::Cell* CGridCellModel::Find(int row, int column) const {
    if (column < 0 || column >= m_columns || row < -1 || row >= m_rows) return nullptr;
    // With 3 columns, row 2, column 1 is at 2 * 3 + 1 = 7.
    const Cell& cell =
        row < 0 ? m_heading[size_t(column)] : m_cells[size_t(row) * size_t(m_columns) + size_t(column)];
    return cell.made ? &cell : nullptr;
}

// Does no range check, so callers must make sure of row and column first. The reference points
// into a vector and must not be kept across a change of the row or column count.
CGridCellModel::Cell& CGridCellModel::Write(int row, int column) {
    Cell& cell =
        row < 0 ? m_heading[size_t(column)] : m_cells[size_t(row) * size_t(m_columns) + size_t(column)];
    cell.made = true;
    return cell;
}

void CGridCellModel::Changed(int row, int column) {
    if (m_quiet) {
        m_changedWhileQuiet = true;
        return;
    }
    if (row < 0) {
        Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
        return;
    }
    const QModelIndex changed = index(row, column);
    Q_EMIT dataChanged(changed, changed);
}

// Calls do not nest: repeating the same value does nothing. On leaving the quiet state, changes
// noted meanwhile are reported together, by one signal for the headings and one for the cells.
void CGridCellModel::SetQuiet(bool quiet) {
    if (quiet == m_quiet) return;
    m_quiet = quiet;
    if (quiet || !std::exchange(m_changedWhileQuiet, false)) return;
    if (m_columns > 0) Q_EMIT headerDataChanged(Qt::Horizontal, 0, m_columns - 1);
    if (m_rows > 0 && m_columns > 0) Q_EMIT dataChanged(index(0, 0), index(m_rows - 1, m_columns - 1));
}

// Tries the font used last, then looks for a shared copy among the kept fonts, and last for an
// equal font, the costliest comparison.
int CGridCellModel::FontIndex(const QFont& font) {
    if (m_lastFont >= 0 && (m_fonts[size_t(m_lastFont)].isCopyOf(font) || m_lastPassed.isCopyOf(font)))
        return m_lastFont;
    // Fillers pass the same few fonts cell after cell: a copy is told apart without
    // comparing what the fonts ask for, and no two kept fonts are equal.
    auto known = std::find_if(m_fonts.cbegin(), m_fonts.cend(),
                              [&](const QFont& kept) { return kept.isCopyOf(font); });
    if (known == m_fonts.cend()) known = std::find(m_fonts.cbegin(), m_fonts.cend(), font);
    // Taken before push_back, which may invalidate known: with 3 fonts and no match it is 3, the
    // index the new font then gets.
    m_lastFont = int(known - m_fonts.cbegin());
    if (known == m_fonts.cend()) m_fonts.push_back(font);
    // A refill passes a new font equal to a kept one; its copies are then told apart too.
    m_lastPassed = font;
    return m_lastFont;
}

// An invalid QVariant means the cell sets nothing for that role, which leaves the view to its own
// default. The "has" marks tell this apart from a set value, such as an empty text.
QVariant CGridCellModel::CellData(const Cell& cell, int role) const {
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return cell.hasText ? QVariant(cell.text) : QVariant();
    case Qt::FontRole:
        return cell.font >= 0 ? QVariant(m_fonts[size_t(cell.font)]) : QVariant();
    case Qt::ForegroundRole:
        return cell.hasFg ? QVariant(QBrush(QColor::fromRgba(cell.fg))) : QVariant();
    case Qt::BackgroundRole:
        return cell.hasBg ? QVariant(QBrush(QColor::fromRgba(cell.bg))) : QVariant();
    case Qt::DecorationRole:
        // An image number outside the list shows no picture, though ImageRole still returns the
        // number.
        return cell.hasImage && cell.image >= 0 && cell.image < m_images.size()
                   ? QVariant(m_images[cell.image])
                   : QVariant();
    case Qt::TextAlignmentRole:
        return cell.hasAlignment ? QVariant(cell.alignment) : QVariant();
    case DataRole:
        return cell.hasData ? QVariant(cell.data) : QVariant();
    case ImageRole:
        return cell.hasImage ? QVariant(cell.image) : QVariant();
    case ComboRole:
        return cell.combo.isEmpty() ? QVariant() : QVariant(cell.combo);
    default:
        return {};
    }
}

QVariant CGridCellModel::data(const QModelIndex& index, int role) const {
    const Cell* cell = index.isValid() ? Find(index.row(), index.column()) : nullptr;
    return cell ? CellData(*cell, role) : QVariant();
}

bool CGridCellModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.row() >= m_rows || index.column() >= m_columns) return false;
    if (role != Qt::DisplayRole && role != Qt::EditRole) return false;
    Cell& cell = Write(index.row(), index.column());
    cell.text = value.toString();
    // An invalid value takes the text away; a valid empty one still counts as text.
    cell.hasText = value.isValid();
    Changed(index.row(), index.column());
    return true;
}

QVariant CGridCellModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (section < 0) return {};
    if (orientation == Qt::Horizontal) {
        if (section >= m_columns) return {};
        // Once written, a heading answers for all roles from its cell, without falling back to the
        // number below.
        if (const Cell& cell = m_heading[size_t(section)]; cell.made) return CellData(cell, role);
    } else if (section >= m_rows) {
        return {};
    }
    // A heading never written shows its number, as the rows' hidden heading does.
    if (role == Qt::DisplayRole) return section + 1;
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    return {};
}

Qt::ItemFlags CGridCellModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return CellFlags;
    const Cell* cell = Find(index.row(), index.column());
    return cell && cell->readOnly ? CellFlags & ~Qt::ItemIsEditable : CellFlags;
}

bool CGridCellModel::insertRows(int row, int count, const QModelIndex& parent) {
    if (parent.isValid() || count <= 0 || row < 0 || row > m_rows) return false;
    beginInsertRows(QModelIndex(), row, row + count - 1);
    // A row equal to m_rows gives the end and appends. With 3 columns, 2 rows put in at row 1 are
    // 6 cells from index 3.
    const auto at = m_cells.begin() + ptrdiff_t(size_t(row) * size_t(m_columns));
    m_cells.insert(at, size_t(count) * size_t(m_columns), Cell());
    m_rows += count;
    endInsertRows();
    return true;
}

bool CGridCellModel::removeRows(int row, int count, const QModelIndex& parent) {
    if (parent.isValid() || count <= 0 || row < 0 || row + count > m_rows) return false;
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    const auto first = m_cells.begin() + ptrdiff_t(size_t(row) * size_t(m_columns));
    m_cells.erase(first, first + ptrdiff_t(size_t(count) * size_t(m_columns)));
    m_rows -= count;
    endRemoveRows();
    return true;
}

bool CGridCellModel::removeColumns(int column, int count, const QModelIndex& parent) {
    if (parent.isValid() || count <= 0 || column < 0 || column + count > m_columns) return false;
    beginRemoveColumns(QModelIndex(), column, column + count - 1);
    // The removed columns leave gaps in each row, so the rest are gathered anew: taking column 1
    // of 3 out of 2 rows keeps the indexes 0, 2, 3 and 5. m_columns must hold the old count until
    // this is done.
    std::vector<Cell> kept;
    kept.reserve(size_t(m_rows) * size_t(m_columns - count));
    for (int row = 0; row < m_rows; ++row)
        for (int col = 0; col < m_columns; ++col)
            if (col < column || col >= column + count)
                kept.push_back(std::move(m_cells[size_t(row) * size_t(m_columns) + size_t(col)]));
    m_cells = std::move(kept);
    m_heading.erase(m_heading.begin() + column, m_heading.begin() + column + count);
    m_columns -= count;
    endRemoveColumns();
    return true;
}

void CGridCellModel::SetRowCount(int rows) {
    rows = std::max(0, rows);
    if (rows > m_rows) {
        insertRows(m_rows, rows - m_rows);
    } else if (rows < m_rows) {
        removeRows(rows, m_rows - rows);
    }
}

void CGridCellModel::SetColumnCount(int columns) {
    columns = std::max(0, columns);
    if (columns == m_columns) return;
    if (columns < m_columns) {
        removeColumns(columns, m_columns - columns);
        return;
    }
    beginInsertColumns(QModelIndex(), m_columns, columns - 1);
    // A wider row shifts the ones below: going from 2 to 3 columns moves row 1, column 0 from
    // index 2 to 3. So cells are read with the old width and written with the new.
    std::vector<Cell> widened(size_t(m_rows) * size_t(columns));
    for (int row = 0; row < m_rows; ++row)
        for (int col = 0; col < m_columns; ++col)
            widened[size_t(row) * size_t(columns) + size_t(col)] =
                std::move(m_cells[size_t(row) * size_t(m_columns) + size_t(col)]);
    m_cells = std::move(widened);
    m_heading.resize(size_t(columns));
    m_columns = columns;
    endInsertColumns();
}

void CGridCellModel::ClearCells() {
    std::fill(m_cells.begin(), m_cells.end(), Cell());
    std::fill(m_heading.begin(), m_heading.end(), Cell());
    if (m_columns > 0) Q_EMIT headerDataChanged(Qt::Horizontal, 0, m_columns - 1);
    if (m_rows > 0 && m_columns > 0) Q_EMIT dataChanged(index(0, 0), index(m_rows - 1, m_columns - 1));
}

// order[new row] is the old row, and it must name each existing row exactly once: the cells are
// moved out, so a row left out would be lost and one named twice would find its cells already
// moved.
void CGridCellModel::Reorder(const std::vector<int>& order) {
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The inverse map: for order {2, 0, 1}, newRow is {1, 2, 0}, so old row 0 is now row 1.
    std::vector<int> newRow(order.size(), 0);
    for (size_t row = 0; row < order.size(); ++row)
        newRow[size_t(order[row])] = int(row);
    std::vector<Cell> sorted;
    sorted.reserve(m_cells.size());
    for (const int from : order)
        for (int col = 0; col < m_columns; ++col)
            sorted.push_back(std::move(m_cells[size_t(from) * size_t(m_columns) + size_t(col)]));
    m_cells = std::move(sorted);
    // Persistent indexes, such as those a view's selection holds, are pointed to the new rows so
    // that they stay on the same cells.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& old : before)
        after.append(index(newRow[size_t(old.row())], old.column()));
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void CGridCellModel::ResetColours() {
    bool changed = false;
    for (Cell& cell : m_cells) {
        changed = changed || cell.hasFg || cell.hasBg;
        // Clearing the marks is enough, since CellData reads fg and bg just when they are set.
        // Headings keep their colours.
        cell.hasFg = cell.hasBg = false;
    }
    if (changed && m_rows > 0 && m_columns > 0) {
        if (m_quiet)
            m_changedWhileQuiet = true;
        else
            Q_EMIT dataChanged(index(0, 0), index(m_rows - 1, m_columns - 1));
    }
}
