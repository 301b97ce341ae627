#pragma once
#include <QColor>
#include <QListWidget>
#include <QSet>
#include <QStringList>
#include <optional>

// A list of names, centred, of which those in the marked names show in bold
// and in the marked colour.
class CMyListBox : public QListWidget {
    Q_OBJECT
public:
    explicit CMyListBox(QWidget* parent = nullptr);

    void SetMarkedNames(const QStringList& names);
    void SetMarkedColour(const QColor& colour) { m_markedColour = colour; }
    std::optional<QColor> MarkingOf(int row) const;

private:
    QSet<QString> m_markedNames;
    QColor m_markedColour{255, 0, 0};
};
