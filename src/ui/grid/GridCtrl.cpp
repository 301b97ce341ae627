#include "GridCtrl.h"

#include <QBrush>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QHeaderView>
#include <QPainter>
#include <QRawFont>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <algorithm>
#include <array>
#include <bitset>
#include <numeric>
#include <utility>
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

    // While the grid sizes its rows or columns, cells of the same text, font and image
    // are laid out once.
    void beginMeasuring() { m_measuring = true; }
    void endMeasuring() {
        m_measuring = false;
        m_sizes.clear();
        m_fonts.clear();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        CellSizeKey key;
        if (!m_measuring || !sizeKey(option, index, key)) return QStyledItemDelegate::sizeHint(option, index);
        if (const auto found = m_sizes.constFind(key); found != m_sizes.cend()) return *found;
        const QSize size = QStyledItemDelegate::sizeHint(option, index);
        m_sizes.insert(key, size);
        return size;
    }

private:
    struct CellSizeKey {
        int font = 0;
        int wrapWidth = -1;
        QSize image;
        bool hasText = false;
        QString text;
        bool operator==(const CellSizeKey&) const = default;
    };
    friend size_t qHash(const CellSizeKey& key, size_t seed = 0) {
        return qHashMulti(seed, key.font, key.wrapWidth, key.image.width(), key.image.height(), key.hasText,
                          key.text);
    }
    // False for a cell whose size hangs on more than its text, font and image.
    bool sizeKey(const QStyleOptionViewItem& option, const QModelIndex& index, CellSizeKey& key) const {
        for (const int role : {int(Qt::SizeHintRole), int(Qt::CheckStateRole), int(Qt::TextAlignmentRole)})
            if (index.data(role).isValid()) return false;
        QFont cellFont = option.font;
        if (const QVariant fontData = index.data(Qt::FontRole); fontData.isValid()) {
            if (fontData.typeId() != QMetaType::QFont) return false;
            cellFont = qvariant_cast<QFont>(fontData).resolve(option.font);
        }
        if (const QVariant decoration = index.data(Qt::DecorationRole); decoration.isValid()) {
            if (decoration.typeId() != QMetaType::QPixmap) return false;
            const QPixmap pixmap = qvariant_cast<QPixmap>(decoration);
            key.image = pixmap.isNull() ? QSize(0, 0) : pixmap.size() / pixmap.devicePixelRatio();
        }
        if (const QVariant shown = index.data(Qt::DisplayRole); shown.isValid()) {
            if (shown.typeId() != QMetaType::QString) return false;
            key.hasText = true;
            key.text = shown.toString();
        }
        if ((option.features & QStyleOptionViewItem::WrapText) && option.rect.isValid())
            key.wrapWidth = option.rect.width();
        const auto known = std::find(m_fonts.cbegin(), m_fonts.cend(), cellFont);
        key.font = int(known - m_fonts.cbegin());
        if (known == m_fonts.cend()) m_fonts.push_back(cellFont);
        return true;
    }

    CGridCtrl& m_grid;
    bool m_measuring = false;
    mutable std::vector<QFont> m_fonts;
    mutable QHash<CellSizeKey, QSize> m_sizes;
};

// Sizes measured within its life are kept for cells alike.
class CMeasuringScope {
public:
    explicit CMeasuringScope(const QAbstractItemView& view)
        : m_delegate(dynamic_cast<CGridLineDelegate*>(view.itemDelegate())) {
        if (m_delegate) m_delegate->beginMeasuring();
    }
    ~CMeasuringScope() {
        if (m_delegate) m_delegate->endMeasuring();
    }
    CMeasuringScope(const CMeasuringScope&) = delete;
    CMeasuringScope& operator=(const CMeasuringScope&) = delete;

private:
    CGridLineDelegate* m_delegate;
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

void CGridCtrl::SetItemCell(int row, int column, const QString& text, const QFont& font,
                            const QColor& fgColour, const QColor& bkColour) {
    if (row < 0 || row >= GetRowCount() || column < 0 || column >= columnCount()) return;
    if (QTableWidgetItem* existing = cell(row, column)) {
        existing->setText(text);
        existing->setFont(font);
        existing->setData(Qt::ForegroundRole, colourBrush(fgColour));
        existing->setData(Qt::BackgroundRole, colourBrush(bkColour));
        return;
    }
    // A new cell gets all it holds before the table has it: one change instead of four.
    auto* made = new QTableWidgetItem(text);
    made->setFont(font);
    if (fgColour.isValid()) made->setData(Qt::ForegroundRole, colourBrush(fgColour));
    if (bkColour.isValid()) made->setData(Qt::BackgroundRole, colourBrush(bkColour));
    if (isFixed(row))
        setHorizontalHeaderItem(column, made);
    else
        setItem(row - m_fixedRows, column, made);
}

QVariant CGridCtrl::colourBrush(const QColor& colour) {
    if (!colour.isValid()) return {};
    // Cells of one colour share one brush.
    if (colour != m_lastBrushColour || !m_lastBrush.isValid()) {
        m_lastBrushColour = colour;
        m_lastBrush = QVariant(QBrush(colour));
    }
    return m_lastBrush;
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
        target->setData(Qt::BackgroundRole, colourBrush(colour));
}

QColor CGridCtrl::GetItemBkColour(int row, int column) const {
    const QTableWidgetItem* source = cell(row, column);
    const QVariant brush = source ? source->data(Qt::BackgroundRole) : QVariant();
    return brush.isValid() ? brush.value<QBrush>().color() : QColor();
}

void CGridCtrl::SetItemFgColour(int row, int column, const QColor& colour) {
    if (QTableWidgetItem* target = makeCell(row, column))
        target->setData(Qt::ForegroundRole, colourBrush(colour));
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

namespace {
// The characters whose one-line height is the font's own, when the font has them:
// no line breaks, no glyphs from a fallback font.
constexpr char16_t PlainTextEnd = 0x180;
bool IsPlainCharacter(char16_t c) {
    return (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c < PlainTextEnd);
}
} // namespace

// A cell of one line in the font's own glyphs is as high as any other such cell with
// the same font and image, so only the first of its kind is laid out; a row with any
// other cell is measured whole, as the view measures it.
struct CGridCtrl::RowSizer {
    struct Kind {
        QFont font;
        int display = 0; // 0 none, 1 empty, 2 text
        QSize image;
        int height = -1;
        std::bitset<PlainTextEnd> glyphs;
        std::array<qreal, PlainTextEnd> advances{};
        bool hasMetrics = false;
    };
    std::vector<Kind> kinds;

    Kind& kindOf(const QFont& font, int display, const QSize& image) {
        for (Kind& kind : kinds)
            if (kind.display == display && kind.image == image && kind.font == font) return kind;
        kinds.push_back({font, display, image});
        return kinds.back();
    }
    static void prepareMetrics(Kind& kind) {
        if (kind.hasMetrics) return;
        kind.hasMetrics = true;
        const QRawFont raw = QRawFont::fromFont(kind.font, QFontDatabase::Latin);
        const QFontMetricsF metrics(kind.font);
        for (char16_t c = 0x20; c < PlainTextEnd; ++c) {
            if (!IsPlainCharacter(c)) continue;
            kind.glyphs[c] = raw.isValid() && raw.supportsCharacter(QChar(c));
            kind.advances[c] = metrics.horizontalAdvance(QChar(c));
        }
    }
};

int CGridCtrl::cellHeightHint(int row, int column) const {
    const QModelIndex index = model()->index(row, column);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    if (wordWrap())
        option.rect = QRect(columnViewportPosition(column), rowViewportPosition(row), columnWidth(column),
                            std::max(1, rowHeight(row)));
    return itemDelegateForIndex(index)->sizeHint(option, index).height();
}

// The row's height hint from cells of known kinds; -1 when a cell needs its own layout.
int CGridCtrl::plainRowHint(RowSizer& sizer, int row) const {
    const int textMargin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    int hint = 0;
    for (int column = 0; column < columnCount(); ++column) {
        if (isColumnHidden(column)) continue;
        const QTableWidgetItem* source = item(row, column);
        QFont cellFont = font();
        int display = 0;
        QSize image;
        QString text;
        if (source) {
            if (source->data(Qt::SizeHintRole).isValid() || source->data(Qt::CheckStateRole).isValid())
                return -1;
            const QVariant fontData = source->data(Qt::FontRole);
            if (fontData.isValid()) {
                if (fontData.typeId() != QMetaType::QFont) return -1;
                cellFont = qvariant_cast<QFont>(fontData).resolve(font());
            }
            const QVariant decoration = source->data(Qt::DecorationRole);
            if (decoration.isValid()) {
                if (decoration.typeId() != QMetaType::QPixmap) return -1;
                const QPixmap pixmap = qvariant_cast<QPixmap>(decoration);
                image = pixmap.isNull() ? QSize(0, 0) : pixmap.deviceIndependentSize().toSize();
            }
            const QVariant shown = source->data(Qt::DisplayRole);
            if (shown.isValid()) {
                if (shown.typeId() != QMetaType::QString) return -1;
                text = shown.toString();
                display = text.isEmpty() ? 1 : 2;
            }
        }
        RowSizer::Kind& kind = sizer.kindOf(cellFont, display, image);
        if (display == 2) {
            RowSizer::prepareMetrics(kind);
            qreal width = 0;
            for (const QChar c : std::as_const(text)) {
                const char16_t code = c.unicode();
                if (code >= PlainTextEnd || !kind.glyphs[code]) return -1;
                width += kind.advances[code];
            }
            if (wordWrap()) {
                // Well inside the column, so that it cannot break onto a second line.
                int room = columnWidth(column) - 2 * textMargin;
                if (image.isValid()) room -= image.width() + 2 * textMargin;
                if (width * 1.1 + 4 >= room) return -1;
            }
        }
        if (kind.height < 0) kind.height = cellHeightHint(row, column);
        hint = std::max(hint, kind.height);
    }
    return showGrid() ? hint + 1 : hint;
}

void CGridCtrl::AutoSizeRows() {
    ensurePolished();
    // A row without text is as high as one with it.
    const int lineHeight =
        fontMetrics().height() + 2 * style()->pixelMetric(QStyle::PM_FocusFrameVMargin, nullptr, this);
    QHeaderView& header = *verticalHeader();
    const CMeasuringScope measuring(*this);
    RowSizer sizer;
    int headerHint = -1;
    for (int row = 0; row < rowCount(); ++row) {
        if (isRowHidden(row)) {
            setRowHeight(row, std::max(rowHeight(row), lineHeight));
            continue;
        }
        int hint = plainRowHint(sizer, row);
        if (hint < 0) hint = sizeHintForRow(row);
        // The row numbers of the hidden heading are all one line of the same font.
        if (headerHint < 0) headerHint = header.sectionSizeHint(row);
        hint =
            std::clamp(std::max(hint, headerHint), header.minimumSectionSize(), header.maximumSectionSize());
        setRowHeight(row, std::max(hint, lineHeight));
    }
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
    const CMeasuringScope measuring(*this);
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
