/*
 * Shows a bare main window whose status bar holds a stretching message pane and a progress pane.
 * The window and its texts can be built without an application object, falling back to a fixed
 * title and an empty message. Its destructor takes the window off the application, so no dangling
 * host pointer stays there.
 */
#include "PlaceholderMainWindow.h"

#include "LumevoApp.h"

#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>

CPlaceholderMainWindow::CPlaceholderMainWindow()
    : m_message(new QLabel(this)), m_progress(new QProgressBar(this)) {
    setObjectName(QStringLiteral("mainWindow"));
    const CLumevoApp* app = AfxGetApp();
    setWindowTitle(app ? app->LoadString(57344) : QStringLiteral("Tessary"));
    auto* label = new QLabel(windowTitle(), this);
    label->setAlignment(Qt::AlignCenter);
    setCentralWidget(label);

    m_message->setObjectName(QStringLiteral("statusMessage"));
    m_message->setText(app ? app->LoadString(57345) : QString());
    m_progress->setObjectName(QStringLiteral("statusProgress"));
    m_progress->setMaximumWidth(150);
    ShowStatusProgress(false);
    statusBar()->addWidget(m_message, 1);
    statusBar()->addPermanentWidget(m_progress);
    resize(800, 600);
}

CPlaceholderMainWindow::~CPlaceholderMainWindow() {
    CLumevoApp* app = AfxGetApp();
    // Another host registered in the meantime is left in place.
    if (app && app->GetMainWindowHost() == this) app->SetMainWindowHost(nullptr);
}

void CPlaceholderMainWindow::SetStatusPaneText(const QString& text) {
    m_message->setText(text);
}

void CPlaceholderMainWindow::SetStatusProgress(int percent) {
    // Out-of-range values are clamped: 130 shows as 100, -5 as 0.
    m_progress->setValue(qBound(0, percent, 100));
}

void CPlaceholderMainWindow::ShowStatusProgress(bool displayText) {
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(displayText);
}
