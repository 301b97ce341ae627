#pragma once
#include <QColor>
#include <QComboBox>
#include <QList>
#include <QSet>
#include <QStringList>
#include <optional>

// A drop-down list that shows chosen entries in bold and in a colour: by two
// name lists (the first wins), or by record identifiers and a per-record flag.
class CMyComboBox : public QComboBox {
    Q_OBJECT
public:
    // Where an entry keeps its record: the identifier and the flag (non-zero: flagged).
    static constexpr int RecordIdRole = Qt::UserRole + 1;
    static constexpr int RecordFlagRole = Qt::UserRole + 2;

    explicit CMyComboBox(QWidget* parent = nullptr);

    void SetMarkedNames(const QStringList& first, const QStringList& second);
    void SetFirstListColour(const QColor& colour) { m_firstColour = colour; }
    void SetSecondListColour(const QColor& colour) { m_secondColour = colour; }
    bool IsInFirstList(const QString& text) const { return m_firstNames.contains(text); }
    bool IsInSecondList(const QString& text) const { return m_secondNames.contains(text); }

    void SetUseIdList(bool useIds) { m_bUseIds = useIds; }
    void SetIdList(const QList<quint32>& ids) { m_ids = ids; }
    void SetIdListColour(const QColor& colour) { m_idColour = colour; }
    void SetFlaggedItemColour(const QColor& colour) { m_flagColour = colour; }
    void SetItemRecord(int index, quint32 id, quint32 flag);
    bool IsItemInIdList(int index) const;

    // The colour of a marked entry, drawn in bold; nothing for an unmarked one.
    std::optional<QColor> MarkingOf(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSet<QString> m_firstNames, m_secondNames;
    QColor m_secondColour{0, 0, 255};
    QColor m_firstColour{255, 0, 0};
    bool m_bUseIds = false;
    QList<quint32> m_ids;
    QColor m_idColour{255, 0, 0};
    QColor m_flagColour{0, 0, 255};
};
