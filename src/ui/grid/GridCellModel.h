#pragma once
#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <vector>

// The cells of a CGridCtrl, each held compactly: its text, and only where set its
// colours, font, image, number, choices, alignment and read-only state. Fonts are
// kept once in a table that the cells point into. Row 0 of the model is the first
// row below the grid's heading; the heading row is the horizontal header.
class CGridCellModel : public QAbstractTableModel {
public:
    static constexpr int DataRole = Qt::UserRole;
    static constexpr int ImageRole = Qt::UserRole + 1;
    static constexpr int ComboRole = Qt::UserRole + 2;

    struct Cell {
        QString text;
        QStringList combo;
        qint64 data = 0;
        QRgb fg = 0, bg = 0;
        int font = -1;
        int image = -1;
        int alignment = 0;
        bool made = false, hasText = false, hasFg = false, hasBg = false;
        bool hasImage = false, hasData = false, hasAlignment = false, readOnly = false;
    };

    explicit CGridCellModel(const QList<QPixmap>& images, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool removeColumns(int column, int count, const QModelIndex& parent = QModelIndex()) override;

    void SetRowCount(int rows);
    void SetColumnCount(int columns);
    // Every cell and heading emptied; the counts stay.
    void ClearCells();

    // Null for a cell never written; heading cells are those of row -1.
    const Cell* Find(int row, int column) const;
    // The cell to write; its change is told once the writer calls Changed (or the quiet spell ends).
    Cell& Write(int row, int column);
    void Changed(int row, int column);
    // While quiet, writes tell the views nothing; the end tells them of every cell at once.
    void SetQuiet(bool quiet);

    int FontIndex(const QFont& font);
    const QFont& Font(int index) const { return m_fonts[size_t(index)]; }
    // The cell's picture; null for none.
    const QPixmap* Picture(const Cell& cell) const {
        return cell.hasImage && cell.image >= 0 && cell.image < m_images.size() ? &m_images[cell.image]
                                                                                : nullptr;
    }
    // The cell's data for a role, as the view asks for it.
    QVariant CellData(const Cell& cell, int role) const;

    // Rows put into the order given (order[i] is the row that becomes row i); the
    // selection and the current cell follow their rows.
    void Reorder(const std::vector<int>& order);
    // Background and foreground colours dropped from every cell below the heading.
    void ResetColours();

private:
    const QList<QPixmap>& m_images;
    int m_rows = 0, m_columns = 0;
    std::vector<Cell> m_cells;   // row after row
    std::vector<Cell> m_heading; // one per column
    std::vector<QFont> m_fonts;
    int m_lastFont = -1;
    QFont m_lastPassed; // the font last looked up, kept or equal to the kept one
    bool m_quiet = false;
    bool m_changedWhileQuiet = false;
};
