#pragma once
#include "GeneralSettings.h"
#include "LogFont.h"
#include "MFCPropertyPage.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <functional>

class CLumevoApp;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The font sample of the General page, drawn off-screen and then copied to the screen.
class CFontSamplePreview : public QWidget {
    Q_OBJECT
public:
    explicit CFontSamplePreview(QWidget* parent = nullptr);
    void SetFont(const CLogFont& font, const QColor& colour);
    // The picture as it is painted.
    QImage Render() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CLogFont m_font;
    QColor m_colour = Qt::black;
};

// The "General" page of the preferences: the general settings, the report fonts,
// the database language and the data folder.
class COptionsGeneralPage : public CMFCPropertyPage {
    Q_OBJECT
public:
    explicit COptionsGeneralPage(CLumevoApp& app, QWidget* parent = nullptr);

    int GetBackgroundMode() const;
    QString GetCustomBackground() const;
    // Called once a new data folder is saved and the user was told of the restart.
    void SetRestartHandler(std::function<void()> handler) { m_restart = std::move(handler); }

    bool OnSetActive() override;
    void OnOK() override;

    // "Select" of the data folder group.
    void OnSelectWorkingFolder();

private:
    void buildControls();
    void fillControls();
    void readBack();
    void applyEnableRules();
    void saveSettings();
    void writeLanguage();
    void showCurrentFont();
    void onDateFormatChosen(int entry);
    void onDateFormatEdited(const QString& text);
    void refreshSample();
    void onSelectFont();
    void onSelectBackground();

    CLumevoApp& m_app;
    CGeneralSettings m_settings;
    int m_language = 0;
    CLogFont m_fonts[2];
    QColor m_colours[2];
    int m_fontKind = 0;
    bool m_fontsChanged = false;
    std::function<void()> m_restart;

    QCheckBox* m_reuseCong = nullptr;
    QCheckBox* m_speakerTalksFirst = nullptr;
    QCheckBox* m_displayWordDocs = nullptr;
    QCheckBox* m_customTime = nullptr;
    QLineEdit* m_timeFormat = nullptr;
    QCheckBox* m_disableCompact = nullptr;
    QCheckBox* m_compactDelay = nullptr;
    QCheckBox* m_resetCopies = nullptr;
    QList<QCheckBox*> m_duties;
    QCheckBox* m_customDate = nullptr;
    QComboBox* m_dateCombo = nullptr;
    QLineEdit* m_dateFormat = nullptr;
    QLabel* m_dateSample = nullptr;
    QCheckBox* m_applyLanguageDates = nullptr;
    QComboBox* m_languageCombo = nullptr;
    QRadioButton* m_normalFont = nullptr;
    QRadioButton* m_slipFont = nullptr;
    QButtonGroup* m_fontKinds = nullptr;
    QCheckBox* m_printHeader = nullptr;
    QCheckBox* m_printFooter = nullptr;
    QCheckBox* m_setPrinterFont = nullptr;
    CFontSamplePreview* m_preview = nullptr;
    QLineEdit* m_workingFolder = nullptr;
    QComboBox* m_backgroundCombo = nullptr;
    QLineEdit* m_backgroundPath = nullptr;
    QPushButton* m_backgroundSelect = nullptr;
    QComboBox* m_accessCombo = nullptr;
};
