#pragma once
#include "ControlPanelBaseDlg.h"

class CDatabase;
class CScriptRenderView;
class CSliderCtrlLinkedEdit;
class QCheckBox;
class QLabel;
class QLineEdit;
class QSlider;

// "Insert Image": a picture file, or a text field of the loop's row that names one
// (written "CURRENT." and the field), drawn at a scale from 10 to 250 percent.
class CControlPanelImageDlg : public CControlPanelBaseDlg {
    Q_OBJECT
public:
    static constexpr int MinimumScale = 10;
    static constexpr int MaximumScale = 250;

    explicit CControlPanelImageDlg(QWidget* parent = nullptr);

    void SetLoopTable(const QString& table) { m_strLoopTable = table; }
    void SetSqlLoop(bool sqlLoop, const QString& sql) {
        m_bSqlLoop = sqlLoop;
        m_strSql = sql;
    }
    void SetDatabase(CDatabase* database) { m_pDatabase = database; }
    // The open script's view, which fits a browsed picture to the page.
    void SetRenderView(CScriptRenderView* view) { m_pRenderView = view; }
    // The IMAGE line's reference, scale and whether the reference names a field.
    void InitFromScriptCommand(const QString& reference, quint8 scale, bool fromField);
    void GetScriptCommand(QString& text) override;

    // The picture file filters of Browse.
    static QString FileFilter();

protected:
    void OnInitDialog() override;
    bool ReadControls() override;

private:
    void EnableControls();
    void FromFieldClicked();
    void FieldChosen(int index);
    void Browse();

    QString m_strReference;
    int m_nScale = 100;
    bool m_bFromField = false;
    QString m_strField;
    QString m_strLoopTable;
    bool m_bSqlLoop = false;
    QString m_strSql;
    CDatabase* m_pDatabase = nullptr;
    CScriptRenderView* m_pRenderView = nullptr;

    QLabel* m_fileLabel;
    QLineEdit* m_file;
    QPushButton* m_browse;
    QCheckBox* m_fromField;
    QComboBox* m_fields;
    QSlider* m_slider;
    CSliderCtrlLinkedEdit* m_scaleEdit;
};
