#pragma once
#include <QColor>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <functional>
#include <memory>

class CGridDisplayPanel;
class CPageSelectPanel;
struct GridDisplayNotify;

// What the panel reports: a button click before the panel acts (code 257,
// value the button id), and the current page after a click or a pick from
// the list (code 258).
struct PageSelectNotify {
    static constexpr int ButtonCode = 257;
    static constexpr int PageCode = 258;
    CPageSelectPanel* from = nullptr;
    int code = 0;
    int value = 0;
};

// The page navigator of the custom report view: first, previous, the page
// display (which drops down a list of all page numbers), next and last.
class CPageSelectPanel : public QWidget {
public:
    enum Button { NoButton = -1, First = 1, Previous = 2, Display = 3, Next = 4, Last = 5 };
    enum ListPosition { Automatic = 0, Above = 1, Below = 2 };
    // True when the owner took a button click over (code 257); the panel then
    // neither acts nor reports the page.
    using NotifyHandler = std::function<bool(const PageSelectNotify&)>;

    // With a parent the panel is a child window, else a frameless tool window.
    explicit CPageSelectPanel(QWidget* parent = nullptr);
    ~CPageSelectPanel() override;

    // Makes the window the panel's parent; with none the panel stands alone.
    bool SetOwnerWindow(QWidget* owner);
    void RebuildPageGrid();
    QSize GetContentSize() const;
    void SizeToContent();
    void SetNotifyHandler(NotifyHandler handler) { m_notify = std::move(handler); }

    // The drop-down list of page numbers; hidden except while the user picks.
    CGridDisplayPanel& PageList() const { return *m_gridPages; }
    // The hit rectangle of a button, in widget coordinates; empty for a hidden one.
    QRect ButtonRect(int button) const;
    // Whether the list would open above the strip where the panel is now.
    bool ListOpensAbove() const;

    QColor m_crBackground{240, 240, 240};
    int m_nMargin = 4;
    int m_nListPosition = Automatic;
    bool m_bShowFirst = true;
    bool m_bShowLast = true;
    int m_nPageCount = 1;
    int m_nCurrentPage = 1;
    int m_nMinListPages = -1;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool IsLive(int button) const;
    bool ListAvailable() const;
    // The live button under the point, or NoButton.
    int ButtonAt(const QPoint& point) const;
    void Click(int button);
    void ToggleList();
    void RefreshListTitle();
    bool OnListNotify(const GridDisplayNotify& notify);
    // Sends a notification; false when there is no receiver or it declined.
    bool Send(int code, int value);

    std::unique_ptr<CGridDisplayPanel> m_gridPages;
    int m_nPressedButton = NoButton;
    NotifyHandler m_notify;
};
