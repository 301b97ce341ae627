#pragma once
#include <QWidget>

class CPageSelectPanel;
class CScriptRenderView;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;
struct PageSelectNotify;

// The strip below a custom report's pages: which page is shown, and the ways to another.
// The arrow buttons and the page list keep their state while hidden; the page panel
// offers the choice on screen.
class CScriptViewPagerBar : public QWidget {
    Q_OBJECT
public:
    explicit CScriptViewPagerBar(QWidget* parent = nullptr);
    ~CScriptViewPagerBar() override;

    // Page index from 0; the view is not called back.
    void SetCurrentPage(int page);
    void SetPageCount(int count);
    void SetRenderView(CScriptRenderView* view) { RenderView = view; }
    void UpdateButtons();
    // Hides the arrows and the list and puts the page panel in place.
    void OnInitialUpdate();

    // The bar's commands; each does nothing without a view.
    void OnFirst();
    void OnPrevious();
    void OnNext();
    void OnLast();
    void OnGoToPage();

    int GetPageCount() const { return PageCount; }
    int GetShownPage() const { return ShownPage; }
    QString GetStatusText() const { return StatusText; }
    QComboBox* Combo() const { return PageCombo; }
    CPageSelectPanel* Panel() const { return PageSelectPanel; }
    QPushButton* GoToButton() const { return GoToPageButton; }
    QToolButton* Button(int id) const;

private:
    void ShowPage(int page);
    void OnComboChanged(int index);
    bool OnPanelNotify(const PageSelectNotify& notify);
    // Enables each control as its command allows, and shows the texts.
    void UpdateControls();

    QPushButton* GoToPageButton;
    QLabel* PagerCaption;
    QToolButton* PrevButton;
    QToolButton* NextButton;
    QToolButton* FirstButton;
    QToolButton* LastButton;
    QLabel* StatusStatic;
    QString StatusText;
    QComboBox* PageCombo;
    CScriptRenderView* RenderView = nullptr;
    int PageCount = 1;
    int ShownPage = 1;
    CPageSelectPanel* PageSelectPanel;
};
