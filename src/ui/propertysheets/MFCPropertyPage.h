#pragma once
#include <QString>
#include <QWidget>

// One page of a property sheet. The sheet calls the handlers as the page is
// shown, left, applied or cancelled.
class CMFCPropertyPage : public QWidget {
    Q_OBJECT
public:
    explicit CMFCPropertyPage(const QString& caption, const QString& helpTopic = QString(),
                              QWidget* parent = nullptr);

    QString Caption() const { return m_caption; }

    // The page is about to be shown; false keeps the one shown before.
    virtual bool OnSetActive() { return true; }
    // The page is about to be left (another page, OK, Apply); false keeps it.
    virtual bool OnKillActive() { return true; }
    // OK and Apply: the page stores its values; false keeps the sheet open. Clears the modified mark.
    virtual bool OnApply();
    virtual void OnOK() {}
    // Cancel: false keeps the sheet open.
    virtual bool OnQueryCancel() { return true; }
    virtual void OnCancel() {}
    virtual void OnHelp();

    // Marks the page as changed, which offers Apply.
    void SetModified(bool modified = true);
    bool IsModified() const { return m_modified; }

Q_SIGNALS:
    void ModifiedChanged(bool modified);

private:
    QString m_caption;
    QString m_helpTopic;
    bool m_modified = false;
};
