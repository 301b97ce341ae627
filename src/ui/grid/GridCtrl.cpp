#include "GridCtrl.h"

#include <QBrush>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QHeaderView>
#include <QItemSelection>
#include <QPainter>
#include <QRawFont>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

namespace {
constexpr int ComboRole = CGridCellModel::ComboRole;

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
    }
    bool isMeasuring() const { return m_measuring; }
    // While rows are collected, the view's asking for a cell's size only notes the cell's row.
    void collectRows(std::vector<int>* rows) { m_rows = rows; }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (m_rows) {
            m_rows->push_back(index.row());
            return {0, 0};
        }
        CellSizeKey key;
        if (!m_measuring || !sizeKey(option, index, key)) return QStyledItemDelegate::sizeHint(option, index);
        if (const auto found = m_sizes.constFind(key); found != m_sizes.cend()) return *found;
        const QSize size = QStyledItemDelegate::sizeHint(option, index);
        m_sizes.insert(key, size);
        return size;
    }

private:
    struct CellSizeKey {
        int font = -1;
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
    // False for a cell whose size hangs on more than its text, font and image. The
    // cell is read where the model keeps it; its font is the model's font number.
    bool sizeKey(const QStyleOptionViewItem& option, const QModelIndex& index, CellSizeKey& key) const {
        const auto* cells = dynamic_cast<const CGridCellModel*>(index.model());
        if (!cells) return false;
        if (const CGridCellModel::Cell* cell = cells->Find(index.row(), index.column())) {
            if (cell->hasAlignment) return false;
            key.font = cell->font;
            if (const QPixmap* pixmap = cells->Picture(*cell))
                key.image = pixmap->isNull() ? QSize(0, 0) : pixmap->size() / pixmap->devicePixelRatio();
            key.hasText = cell->hasText;
            if (cell->hasText) key.text = cell->text;
        }
        if ((option.features & QStyleOptionViewItem::WrapText) && option.rect.isValid())
            key.wrapWidth = option.rect.width();
        return true;
    }

    CGridCtrl& m_grid;
    bool m_measuring = false;
    std::vector<int>* m_rows = nullptr;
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

CGridCtrl::CGridCtrl(QWidget* parent) : QTableView(parent) {
    m_cells = new CGridCellModel(m_images, this);
    setModel(m_cells);
    setItemDelegate(new CGridLineDelegate(*this));
    // Cells hold one line each, cut short with an ellipsis when narrow.
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    verticalHeader()->hide();
    horizontalHeader()->hide();
    connect(this, &QTableView::clicked, this, [this](const QModelIndex& index) {
        Q_EMIT CellClicked(index.row() + m_fixedRows, index.column());
        // A combo cell opens its list at once.
        const CGridCellModel::Cell* clicked = m_cells->Find(index.row(), index.column());
        if (clicked && editTriggers() != NoEditTriggers && !clicked->readOnly && !clicked->combo.isEmpty())
            edit(index);
    });
    connect(this, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { Q_EMIT cellDoubleClicked(index.row(), index.column()); });
    connect(this, &QTableView::entered, this,
            [this](const QModelIndex& index) { Q_EMIT cellEntered(index.row(), index.column()); });
    // A hidden column stays hidden whatever the mouse does to the heading.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (size != 0 && m_zeroWidthColumns.contains(column)) horizontalHeader()->hideSection(column);
    });
}

int CGridCtrl::rowCount() const {
    return m_cells->rowCount();
}

int CGridCtrl::columnCount() const {
    return m_cells->columnCount();
}

void CGridCtrl::setRowCount(int rows) {
    m_cells->SetRowCount(rows);
}

void CGridCtrl::setColumnCount(int columns) {
    m_cells->SetColumnCount(columns);
}

void CGridCtrl::removeRow(int row) {
    m_cells->removeRows(row, 1);
}

void CGridCtrl::clear() {
    selectionModel()->clear();
    m_cells->ClearCells();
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

const CGridCellModel::Cell* CGridCtrl::cell(int row, int column) const {
    if (row < 0) return nullptr;
    return m_cells->Find(isFixed(row) ? -1 : row - m_fixedRows, column);
}

CGridCellModel::Cell* CGridCtrl::makeCell(int row, int column) {
    if (row < 0 || row >= GetRowCount() || column < 0 || column >= columnCount()) return nullptr;
    return &m_cells->Write(isFixed(row) ? -1 : row - m_fixedRows, column);
}

void CGridCtrl::changed(int row, int column) {
    m_cells->Changed(isFixed(row) ? -1 : row - m_fixedRows, column);
}

void CGridCtrl::SetItemCell(int row, int column, const QString& text, const QFont& font,
                            const QColor& fgColour, const QColor& bkColour) {
    CGridCellModel::Cell* target = makeCell(row, column);
    if (!target) return;
    target->text = text;
    target->hasText = true;
    target->font = m_cells->FontIndex(font);
    target->hasFg = fgColour.isValid();
    target->fg = fgColour.rgba();
    target->hasBg = bkColour.isValid();
    target->bg = bkColour.rgba();
    changed(row, column);
}

void CGridCtrl::SetItemText(int row, int column, const QString& text) {
    if (CGridCellModel::Cell* target = makeCell(row, column)) {
        target->text = text;
        target->hasText = true;
        changed(row, column);
    }
}

QString CGridCtrl::GetItemText(int row, int column) const {
    const CGridCellModel::Cell* source = cell(row, column);
    return source && source->hasText ? source->text : QString();
}

void CGridCtrl::SetItemData(int row, int column, qint64 data) {
    if (CGridCellModel::Cell* target = makeCell(row, column)) {
        target->data = data;
        target->hasData = true;
        changed(row, column);
    }
}

qint64 CGridCtrl::GetItemData(int row, int column) const {
    const CGridCellModel::Cell* source = cell(row, column);
    return source ? source->data : 0;
}

void CGridCtrl::SetItemImage(int row, int column, int image) {
    if (CGridCellModel::Cell* target = makeCell(row, column)) {
        target->image = image;
        target->hasImage = true;
        changed(row, column);
    }
}

void CGridCtrl::SetItemAlignment(int row, int column, Qt::Alignment alignment) {
    if (CGridCellModel::Cell* target = makeCell(row, column)) {
        target->alignment = int(alignment);
        target->hasAlignment = true;
        changed(row, column);
    }
}

void CGridCtrl::SetItemFont(int row, int column, const QFont& font) {
    if (CGridCellModel::Cell* target = makeCell(row, column)) {
        target->font = m_cells->FontIndex(font);
        changed(row, column);
    }
}

QFont CGridCtrl::GetItemFont(int row, int column) const {
    const CGridCellModel::Cell* source = cell(row, column);
    return source && source->font >= 0 ? m_cells->Font(source->font) : font();
}

void CGridCtrl::InsertRow(int row) {
    if (row < m_fixedRows || row > GetRowCount()) return;
    m_cells->insertRows(row - m_fixedRows, 1);
}

void CGridCtrl::DeleteRow(int row) {
    if (isFixed(row) || row >= GetRowCount()) return;
    m_cells->removeRows(row - m_fixedRows, 1);
}

int CGridCtrl::GetItemImage(int row, int column) const {
    const CGridCellModel::Cell* source = cell(row, column);
    return source && source->hasImage ? source->image : -1;
}

void CGridCtrl::SetCellCombo(int row, int column, const QStringList& choices) {
    if (isFixed(row)) return;
    if (CGridCellModel::Cell* target = makeCell(row, column)) {
        target->combo = choices;
        changed(row, column);
    }
}

QStringList CGridCtrl::GetCellCombo(int row, int column) const {
    const CGridCellModel::Cell* source = isFixed(row) ? nullptr : cell(row, column);
    return source ? source->combo : QStringList();
}

void CGridCtrl::SetItemReadOnly(int row, int column, bool readOnly) {
    if (isFixed(row)) return;
    if (CGridCellModel::Cell* target = makeCell(row, column)) {
        target->readOnly = readOnly;
        changed(row, column);
    }
}

bool CGridCtrl::IsItemReadOnly(int row, int column) const {
    if (isFixed(row)) return true;
    const CGridCellModel::Cell* source = cell(row, column);
    return source && source->readOnly;
}

void CGridCtrl::SetItemBkColour(int row, int column, const QColor& colour) {
    if (CGridCellModel::Cell* target = makeCell(row, column)) {
        target->hasBg = colour.isValid();
        target->bg = colour.rgba();
        changed(row, column);
    }
}

QColor CGridCtrl::GetItemBkColour(int row, int column) const {
    const CGridCellModel::Cell* source = cell(row, column);
    return source && source->hasBg ? QColor::fromRgba(source->bg) : QColor();
}

void CGridCtrl::SetItemFgColour(int row, int column, const QColor& colour) {
    if (CGridCellModel::Cell* target = makeCell(row, column)) {
        target->hasFg = colour.isValid();
        target->fg = colour.rgba();
        changed(row, column);
    }
}

QColor CGridCtrl::GetItemFgColour(int row, int column) const {
    const CGridCellModel::Cell* source = cell(row, column);
    return source && source->hasFg ? QColor::fromRgba(source->fg) : QColor();
}

void CGridCtrl::ResetItemColours() {
    m_cells->ResetColours();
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
    // While off, the cells change without telling the view, which hears of them all at the end.
    m_cells->SetQuiet(!redraw);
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

// The width of a one-line text shaped in one font, as the sum of its characters'
// widths and of the kerning between neighbours. The characters and pairs are
// shaped once each, so that many texts of few characters cost few layouts.
class CGridTextWidths {
public:
    explicit CGridTextWidths(const QFont& font)
        : m_font(font), m_metrics(font), m_raw(QRawFont::fromFont(font, QFontDatabase::Latin)) {}
    // None when a character is not the font's own. A text met again within one sizing,
    // as dates and numbers are in column after column, is summed once.
    std::optional<qreal> width(const QString& text) {
        if (const auto known = m_texts.constFind(text); known != m_texts.cend())
            return *known < 0 ? std::nullopt : std::optional<qreal>(*known);
        const std::optional<qreal> summed = sum(text);
        m_texts.insert(text, summed.value_or(-1));
        return summed;
    }
    // The same width summed afresh, for a caller that meets each text once.
    std::optional<qreal> sum(const QString& text) {
        qreal total = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const std::optional<qreal> one = single(text[i]);
            if (!one) return std::nullopt;
            total += *one;
            if (i > 0) total += kerning(text[i - 1], text[i]);
        }
        return total;
    }
    // The text's width rounded up as a one-line layout of it has it, the measure the
    // style takes for a cell's text, without making the rest of the cell's style.
    int laidOutWidth(const QString& text) {
        auto found = m_laidOut.constFind(text);
        if (found != m_laidOut.cend()) return *found;
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        QTextLayout layout(text, m_font);
        layout.setTextOption(option);
        layout.beginLayout();
        qreal widest = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(UnboundedLine);
            widest = std::max(widest, line.naturalTextWidth());
        }
        layout.endLayout();
        return *m_laidOut.insert(text, int(std::ceil(widest)));
    }
    // The texts are kept for one sizing of the rows or of the columns.
    void forgetTexts() {
        m_texts.clear();
        m_laidOut.clear();
    }
    // Texts near their column's width: the widest line known to break each and the
    // narrowest known to hold it. A text that holds on a line holds on any wider one.
    // Kept from one sizing to the next, as a refilled grid brings the same texts again.
    struct LineBounds {
        int breaksUpTo = std::numeric_limits<int>::min();
        int holdsFrom = std::numeric_limits<int>::max();
    };
    LineBounds& lineBounds(const QString& text) {
        if (m_lineBounds.size() >= MaxLineBounds && !m_lineBounds.contains(text)) m_lineBounds.clear();
        return m_lineBounds[text];
    }

private:
    std::optional<qreal> single(QChar c) {
        // The plain characters are looked up by their code.
        const char16_t code = c.unicode();
        if (code < PlainTextEnd) {
            qreal& known = m_plainSingles[code];
            if (std::isnan(known)) known = measure(c);
            return known < 0 ? std::nullopt : std::optional<qreal>(known);
        }
        auto found = m_singles.constFind(code);
        if (found == m_singles.cend()) found = m_singles.insert(code, measure(c));
        return *found < 0 ? std::nullopt : std::optional<qreal>(*found);
    }
    qreal measure(QChar c) const {
        return m_raw.isValid() && m_raw.supportsCharacter(c) ? m_metrics.horizontalAdvance(QString(c)) : -1;
    }
    qreal kerning(QChar a, QChar b) {
        if (a.unicode() < AsciiEnd && b.unicode() < AsciiEnd) {
            if (m_asciiPairs.empty()) m_asciiPairs.assign(size_t(AsciiEnd) * AsciiEnd, NotMeasured);
            qreal& known = m_asciiPairs[size_t(a.unicode()) * AsciiEnd + b.unicode()];
            if (std::isnan(known)) known = pairKerning(a, b);
            return known;
        }
        const quint32 pair = (quint32(a.unicode()) << 16) | b.unicode();
        auto found = m_pairs.constFind(pair);
        if (found == m_pairs.cend()) found = m_pairs.insert(pair, pairKerning(a, b));
        return *found;
    }
    qreal pairKerning(QChar a, QChar b) {
        return m_metrics.horizontalAdvance(QString(a) + b) - *single(a) - *single(b);
    }

    static constexpr qreal NotMeasured = std::numeric_limits<qreal>::quiet_NaN();
    static constexpr char16_t AsciiEnd = 0x80;
    QFont m_font;
    QFontMetricsF m_metrics;
    QRawFont m_raw;
    std::array<qreal, PlainTextEnd> m_plainSingles = filled(NotMeasured);
    QHash<char16_t, qreal> m_singles;
    std::vector<qreal> m_asciiPairs; // by first and second code, once a pair of ASCII is met
    QHash<quint32, qreal> m_pairs;

    static std::array<qreal, PlainTextEnd> filled(qreal value) {
        std::array<qreal, PlainTextEnd> values;
        values.fill(value);
        return values;
    }
    // -1 for a text with a character not the font's own.
    QHash<QString, qreal> m_texts;
    QHash<QString, int> m_laidOut;
    QHash<QString, LineBounds> m_lineBounds;
    static constexpr qsizetype MaxLineBounds = 20000;
    // The style's line for a text that is not to break.
    static constexpr int UnboundedLine = std::numeric_limits<int>::max() / 256;
};

// A cell of one line in the font's own glyphs is as high as any other such cell with
// the same font and image, so only the first of its kind is laid out; a row with any
// other cell is measured whole, as the view measures it.
struct CGridCtrl::RowSizer {
    struct Kind {
        int fontIndex = -1; // the model's font number; -1 the grid's own font
        QFont font;
        int display = 0; // 0 none, 1 empty, 2 text
        QSize image;
        int height = -1;
        // A character's glyph and advance are looked up the first time a text has it.
        std::bitset<PlainTextEnd> known;
        std::bitset<PlainTextEnd> glyphs;
        std::array<qreal, PlainTextEnd> advances{};
        std::optional<QRawFont> raw;
        std::optional<QFontMetricsF> metrics;
        CGridTextWidths* exact = nullptr;
    };
    std::vector<Kind> kinds;
    // A text met again in its column and kind, as the rows' shared texts are, is
    // decided once; the memo is looked up by where the text is kept.
    struct Decided {
        const QChar* data = nullptr;
        qsizetype size = 0;
        int kind = -1, column = -1;
        bool plain = false;
    };
    static constexpr size_t DecidedSlots = 4096;
    std::vector<Decided> decided = std::vector<Decided>(DecidedSlots);
    bool isPlainMemo(const CGridCtrl& grid, int kindIndex, const QString& text, int column) {
        const QChar* data = text.constData();
        const size_t slot =
            ((reinterpret_cast<quintptr>(data) >> 4) ^ (size_t(column) * 0x9E3779B1u)) % DecidedSlots;
        Decided& known = decided[slot];
        if (known.data == data && known.size == text.size() && known.kind == kindIndex &&
            known.column == column)
            return known.plain;
        const bool plain = isPlain(grid, kinds[size_t(kindIndex)], text, column);
        known = {data, text.size(), kindIndex, column, plain};
        return plain;
    }
    // What every row shares: the columns' widths (-1 hidden), whether texts wrap.
    std::vector<int> widths;
    bool wrap = false;
    int gridLine = 0;
    int textMargin = 0;

    template <class MakeFont>
    Kind& kindOf(int fontIndex, int display, const QSize& image, const MakeFont& font) {
        for (Kind& kind : kinds)
            if (kind.display == display && kind.image == image && kind.fontIndex == fontIndex) return kind;
        kinds.push_back({fontIndex, font(), display, image});
        return kinds.back();
    }
    // A text of one line in the kind's own glyphs that cannot break onto a second line:
    // any such text when texts do not wrap; else one well inside its column, or, measured
    // with the kerning of its neighbouring characters, narrower than the line by a margin.
    bool isPlain(const CGridCtrl& grid, Kind& kind, const QString& text, int column) const {
        for (const QChar c : text) {
            const char16_t code = c.unicode();
            if (code >= PlainTextEnd) return false;
            // A character known to have its glyph needs no second look.
            if (kind.glyphs[code]) continue;
            if (kind.known[code]) return false;
            learn(kind, code);
            if (!kind.glyphs[code]) return false;
        }
        if (!wrap) return true;
        // Summed apart from the lookups, which may call out, so the sum stays in a register.
        qreal width = 0;
        for (const QChar c : text)
            width += kind.advances[c.unicode()];
        int room = widths[size_t(column)] - 2 * textMargin;
        if (kind.image.isValid()) room -= kind.image.width() + 2 * textMargin;
        if (width * 1.1 + 4 < room) return true;
        // A word of ASCII letters and digits has nowhere to break, however narrow its column.
        if (std::all_of(text.cbegin(), text.cend(),
                        [](QChar c) { return c.unicode() < 0x80 && (c.isLetterOrNumber()); }))
            return true;
        if (!kind.exact) kind.exact = &grid.textWidths(kind.font);
        const std::optional<qreal> measured = kind.exact->width(text);
        if (measured && *measured + 2 <= room - gridLine) return true;
        return !kind.image.isValid() && fitsOneLine(kind, text, room - gridLine);
    }
    // Whether the text stays on one line of the width, laid out as the style lays out a
    // cell's text to measure it; a text is laid out again only at a width between those
    // it is known to break and to hold at.
    bool fitsOneLine(Kind& kind, const QString& text, int lineWidth) const {
        CGridTextWidths::LineBounds& bounds = kind.exact->lineBounds(text);
        if (lineWidth >= bounds.holdsFrom) return true;
        if (lineWidth <= bounds.breaksUpTo) return false;
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        QTextLayout layout(text, kind.font);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        bool holds = false;
        if (line.isValid()) {
            line.setLineWidth(lineWidth);
            holds = line.textStart() + line.textLength() >= text.size() && !layout.createLine().isValid();
        }
        layout.endLayout();
        if (holds)
            bounds.holdsFrom = lineWidth;
        else
            bounds.breaksUpTo = lineWidth;
        return holds;
    }
    static void learn(Kind& kind, char16_t c) {
        if (!kind.raw) {
            kind.raw = QRawFont::fromFont(kind.font, QFontDatabase::Latin);
            kind.metrics.emplace(kind.font);
        }
        kind.known[c] = true;
        if (!IsPlainCharacter(c)) return;
        kind.glyphs[c] = kind.raw->isValid() && kind.raw->supportsCharacter(QChar(c));
        kind.advances[c] = kind.metrics->horizontalAdvance(QChar(c));
    }
};

// The cell's height as the view's own row measure has it: a wrapped text breaks
// within the column, less the grid line.
int CGridCtrl::cellHeightHint(int row, int column) const {
    const QModelIndex index = model()->index(row, column);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    if (wordWrap())
        option.rect = QRect(columnViewportPosition(column), rowViewportPosition(row),
                            columnWidth(column) - (showGrid() ? 1 : 0), std::max(1, rowHeight(row)));
    return itemDelegateForIndex(index)->sizeHint(option, index).height();
}

// The row's height hint from cells of known kinds, any other cell laid out on its own.
int CGridCtrl::plainRowHint(RowSizer& sizer, int row) const {
    int hint = 0;
    for (int column = 0; column < int(sizer.widths.size()); ++column) {
        if (sizer.widths[size_t(column)] < 0) continue;
        const CGridCellModel::Cell* source = m_cells->Find(row, column);
        int fontIndex = -1;
        int display = 0;
        QSize image;
        const QString* text = nullptr;
        if (source) {
            fontIndex = source->font;
            if (const QPixmap* pixmap = m_cells->Picture(*source))
                image = pixmap->isNull() ? QSize(0, 0) : pixmap->deviceIndependentSize().toSize();
            if (source->hasText) {
                text = &source->text;
                display = text->isEmpty() ? 1 : 2;
            }
        }
        RowSizer::Kind& kind = sizer.kindOf(fontIndex, display, image, [&] {
            return fontIndex < 0 ? font() : m_cells->Font(fontIndex).resolve(font());
        });
        if (display == 2 && !sizer.isPlainMemo(*this, int(&kind - sizer.kinds.data()), *text, column)) {
            hint = std::max(hint, cellHeightHint(row, column));
            continue;
        }
        if (kind.height < 0) kind.height = cellHeightHint(row, column);
        hint = std::max(hint, kind.height);
    }
    return hint + sizer.gridLine;
}

void CGridCtrl::AutoSizeRows() {
    ensurePolished();
    // A row without text is as high as one with it.
    const int lineHeight =
        fontMetrics().height() + 2 * style()->pixelMetric(QStyle::PM_FocusFrameVMargin, nullptr, this);
    QHeaderView& header = *verticalHeader();
    const CMeasuringScope measuring(*this);
    forgetMeasuredTexts();
    // The view measures every cell of a row while the columns are within its precision.
    const int precision = header.resizeContentsPrecision();
    const bool ownMeasure = precision > 0 && columnCount() <= precision && state() != EditingState;
    const int minimum = header.minimumSectionSize();
    const int maximum = header.maximumSectionSize();
    // Each resized row asks the heading for its least size, which the style works out
    // from the font every time unless it is set; it is held for the sizing.
    const bool ownMinimum =
        minimum == header.fontMetrics().height() +
                       2 * header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    if (ownMinimum) header.setMinimumSectionSize(minimum);
    RowSizer sizer;
    sizer.wrap = wordWrap();
    sizer.gridLine = showGrid() ? 1 : 0;
    sizer.textMargin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    for (int column = 0; column < columnCount(); ++column)
        sizer.widths.push_back(isColumnHidden(column) ? -1 : columnWidth(column));
    int headerHint = -1;
    // The heading repaints once afterwards rather than work out each resized row's place;
    // one whose updates are off with the grid's is left to follow the grid.
    const bool headerUpdates = header.updatesEnabled();
    if (headerUpdates) header.setUpdatesEnabled(false);
    for (int row = 0; row < rowCount(); ++row) {
        if (isRowHidden(row)) {
            setRowHeight(row, std::max(rowHeight(row), lineHeight));
            continue;
        }
        int hint = ownMeasure ? plainRowHint(sizer, row) : sizeHintForRow(row);
        // The row numbers of the hidden heading are all one line of the same font.
        if (headerHint < 0) headerHint = header.sectionSizeHint(row);
        hint = std::clamp(std::max(hint, headerHint), minimum, maximum);
        setRowHeight(row, std::max(hint, lineHeight));
    }
    if (ownMinimum) header.setMinimumSectionSize(-1);
    if (headerUpdates) header.setUpdatesEnabled(true);
}

void CGridCtrl::SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol) {
    clearSelection();
    const int top = std::max(minRow, m_fixedRows) - m_fixedRows;
    const int bottom = maxRow - m_fixedRows;
    if (bottom < top || bottom >= rowCount()) return;
    selectionModel()->select(QItemSelection(m_cells->index(top, minCol), m_cells->index(bottom, maxCol)),
                             QItemSelectionModel::Select);
    selectionModel()->setCurrentIndex(m_cells->index(top, minCol), QItemSelectionModel::NoUpdate);
}

CCellRange CGridCtrl::GetSelectedCellRange() const {
    CCellRange range;
    for (const QItemSelectionRange& part : selectionModel()->selection()) {
        const int top = part.top() + m_fixedRows;
        const int bottom = part.bottom() + m_fixedRows;
        if (!range.IsValid()) {
            range = {top, part.left(), bottom, part.right()};
            continue;
        }
        range.minRow = std::min(range.minRow, top);
        range.maxRow = std::max(range.maxRow, bottom);
        range.minCol = std::min(range.minCol, part.left());
        range.maxCol = std::max(range.maxCol, part.right());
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
    const QModelIndex focus = m_cells->index(row - m_fixedRows, column);
    if (focus.isValid()) selectionModel()->setCurrentIndex(focus, QItemSelectionModel::NoUpdate);
}

void CGridCtrl::RedrawCell(int row, int column) {
    if (isFixed(row)) {
        horizontalHeader()->viewport()->update();
        return;
    }
    viewport()->update(visualRect(model()->index(row - m_fixedRows, column)));
}

void CGridCtrl::EnsureVisible(int row, int column) {
    if (cell(row, column) && !isFixed(row)) scrollTo(m_cells->index(row - m_fixedRows, column));
}

void CGridCtrl::SetSingleRowSelection(bool single) {
    setSelectionMode(single ? SingleSelection : ExtendedSelection);
}

void CGridCtrl::SetTrackFocusCell(bool track) {
    horizontalHeader()->setHighlightSections(track);
}

void CGridCtrl::SortItems(int column, bool ascending, const RowLess& less) {
    const int rows = rowCount();
    std::vector<int> order(size_t(rows), 0);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return ascending ? less(a + m_fixedRows, b + m_fixedRows) : less(b + m_fixedRows, a + m_fixedRows);
    });

    // Selection and focus follow their rows.
    m_cells->Reorder(order);

    m_nSortColumn = column;
    m_bSortAscending = ascending;
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void CGridCtrl::DeleteColumn(int column) {
    if (column >= 0 && column < columnCount()) m_cells->removeColumns(column, 1);
}

void CGridCtrl::DeleteNonFixedRows() {
    setRowCount(0);
}

void CGridCtrl::AutoSizeColumns() {
    const CMeasuringScope measuring(*this);
    forgetMeasuredTexts();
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

int CGridCtrl::sizeHintForColumn(int column) const {
    auto* delegate = dynamic_cast<CGridLineDelegate*>(itemDelegate());
    if (!delegate || !delegate->isMeasuring() || itemDelegateForColumn(column) || state() == EditingState)
        return QTableView::sizeHintForColumn(column);
    // The view picks the rows it measures; each cell is then measured here.
    std::vector<int> rows;
    delegate->collectRows(&rows);
    const int viewHint = QTableView::sizeHintForColumn(column);
    delegate->collectRows(nullptr);
    if (rows.empty()) return viewHint;
    const int gridLine = showGrid() ? 1 : 0;

    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const auto measured = [&](int row) {
        const QModelIndex index = m_cells->index(row, column);
        return delegate->sizeHint(option, index).width();
    };
    // Cells of one line in plain characters, by font and image: their widths differ
    // by their texts' alone.
    // Each text once, with its estimated width (negative: not the font's own) and its last row.
    struct PlainText {
        qreal width = 0;
        int row = -1;
    };
    struct PlainKind {
        int font = -1;
        QSize image;
        CGridTextWidths* widths = nullptr;
        QHash<QString, PlainText> texts;
    };
    std::vector<PlainKind> kinds;
    // Cells without text are as wide as any other of their font and picture.
    struct BlankKind {
        bool written = false;
        int font = -1;
        const QPixmap* picture = nullptr;
        bool hasText = false;
        bool operator==(const BlankKind&) const = default;
    };
    std::vector<BlankKind> blanks;
    // A text met again in the same font and picture, as the rows' shared texts are, is
    // as wide as the first time; the memo is looked up by where the text is kept.
    struct SeenText {
        const QChar* data = nullptr;
        qsizetype size = 0;
        int font = -1;
        const QPixmap* picture = nullptr;
        bool hasText = false;
        bool operator==(const SeenText&) const = default;
    };
    constexpr size_t SeenSlots = 512;
    std::vector<SeenText> seen(SeenSlots);
    int widest = 0;
    for (const int row : rows) {
        const CGridCellModel::Cell* source = m_cells->Find(row, column);
        if (!source || (!source->hasAlignment && source->text.isEmpty())) {
            BlankKind blank;
            if (source) blank = {true, source->font, m_cells->Picture(*source), source->hasText};
            if (std::find(blanks.cbegin(), blanks.cend(), blank) != blanks.cend()) continue;
            blanks.push_back(blank);
            widest = std::max(widest, measured(row));
            continue;
        }
        if (!source->hasAlignment) {
            const SeenText text{source->text.constData(), source->text.size(), source->font,
                                m_cells->Picture(*source), source->hasText};
            SeenText& slot = seen[(reinterpret_cast<quintptr>(text.data) >> 4) % SeenSlots];
            if (slot == text) continue;
            slot = text;
        }
        const bool plain = source && source->hasText && !source->text.isEmpty() && !source->hasAlignment &&
                           !source->text.back().isSpace() &&
                           std::all_of(source->text.cbegin(), source->text.cend(),
                                       [](QChar c) { return IsPlainCharacter(c.unicode()); });
        if (!plain) {
            widest = std::max(widest, measured(row));
            continue;
        }
        const QPixmap* picture = m_cells->Picture(*source);
        const QSize image = picture ? (picture->isNull() ? QSize(0, 0) : picture->size()) : QSize();
        auto kind = std::find_if(kinds.begin(), kinds.end(), [&](const PlainKind& known) {
            return known.font == source->font && known.image == image;
        });
        if (kind == kinds.end()) {
            const QFont kindFont = source->font < 0 ? font() : m_cells->Font(source->font).resolve(font());
            kind = kinds.insert(kinds.end(), PlainKind{source->font, image, &textWidths(kindFont), {}});
            kind->texts.reserve(qsizetype(rows.size()));
        }
        // A text is summed the first time it is met; a later row only becomes its row.
        PlainText& text = kind->texts[source->text];
        if (text.row < 0) text.width = kind->widths->sum(source->text).value_or(-1);
        text.row = row;
    }
    for (PlainKind& kind : kinds) {
        CGridTextWidths& widths = *kind.widths;
        std::vector<std::pair<qreal, int>> byWidth; // estimated text width, row
        byWidth.reserve(size_t(kind.texts.size()));
        for (auto text = kind.texts.cbegin(); text != kind.texts.cend(); ++text) {
            if (text->width >= 0)
                byWidth.emplace_back(text->width, text->row);
            else
                widest = std::max(widest, measured(text->row));
        }
        if (byWidth.empty()) continue;
        std::sort(byWidth.begin(), byWidth.end(), std::greater<>());
        // The widest texts are measured (a few of those about as wide as the widest), and
        // the narrowest; a cell's width is its text's, rounded up, and the kind's margins.
        // Should a measure not bear the estimate out, every text is measured. The view
        // measures the widest cell in full for the kind's margins; the other cells differ
        // from it by their texts' laid-out widths alone.
        const auto expected = [&](size_t at, int margins) {
            return int(std::ceil(byWidth[at].first)) + margins;
        };
        const auto textOf = [&](size_t at) -> const QString& {
            return m_cells->Find(byWidth[at].second, column)->text;
        };
        const int cellMargins = measured(byWidth.front().second) - widths.laidOutWidth(textOf(0));
        const auto measuredText = [&](size_t at) { return widths.laidOutWidth(textOf(at)) + cellMargins; };
        const int margins =
            cellMargins + widths.laidOutWidth(textOf(0)) - int(std::ceil(byWidth.front().first));
        int kindWidest = 0;
        bool borneOut = measuredText(byWidth.size() - 1) == expected(byWidth.size() - 1, margins);
        size_t next = 0;
        constexpr size_t CheckedTexts = 8;
        for (; next < std::min(byWidth.size(), CheckedTexts) &&
               byWidth[next].first >= byWidth.front().first - 1.0;
             ++next) {
            const int width = measuredText(next);
            borneOut = borneOut && width == expected(next, margins);
            kindWidest = std::max(kindWidest, width);
        }
        if (!borneOut)
            for (; next < byWidth.size(); ++next)
                kindWidest = std::max(kindWidest, measured(byWidth[next].second));
        widest = std::max(widest, kindWidest);
    }
    return std::max(viewHint, widest + gridLine);
}

CGridTextWidths& CGridCtrl::textWidths(const QFont& font) const {
    for (auto& [known, widths] : m_textWidths)
        if (known == font) return *widths;
    m_textWidths.emplace_back(font, std::make_unique<CGridTextWidths>(font));
    return *m_textWidths.back().second;
}

void CGridCtrl::forgetMeasuredTexts() const {
    for (auto& [font, widths] : m_textWidths)
        widths->forgetTexts();
}

CGridCtrl::~CGridCtrl() = default;
