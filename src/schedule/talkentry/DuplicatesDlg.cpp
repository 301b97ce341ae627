/*
 * Shows the conflict lines in a read-only box and returns the user's answer as the dialog result.
 * The constructor builds the controls, and OnInitDialog fills in the text, because SetLines is
 * called between the two. The Yes and No buttons end the dialog with their own result codes, so
 * the caller can tell them from a closed dialog.
 */
#include "DuplicatesDlg.h"

#include "MessageBoxService.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

CDuplicatesDlg::CDuplicatesDlg(QWidget* parent)
    : CDialogBase(parent), m_edit(new QPlainTextEdit), m_no(new QPushButton(QStringLiteral("No"))),
      m_yes(new QPushButton(QStringLiteral("Yes"))) {
    setObjectName(QStringLiteral("DuplicatesDlg"));
    setWindowTitle(QStringLiteral("Duplicate Conflicts"));
    // A caption but no system menu.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    m_no->setObjectName(QStringLiteral("noButton"));
    m_yes->setObjectName(QStringLiteral("yesButton"));
    m_edit->setObjectName(QStringLiteral("conflicts"));
    m_edit->setReadOnly(true);
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Without wrapping each conflict stays on one line, and long headers scroll sideways.
    m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_no->setDefault(true);

    auto* copyHint =
        new QLabel(QStringLiteral("You can select the text above and copy it to the clipboard by dragging "
                                  "the mouse across to highlight it "
                                  "all, then clicking the right mouse button and choosing Copy."));
    auto* question = new QLabel(QStringLiteral("Press Yes to accept these conflicts and update the database "
                                               "anyway.  Press No to return to the edit entry dialogue."));
    for (QLabel* label : {copyHint, question}) {
        // The hints are long sentences; unwrapped they would force the dialog to their full width.
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_yes);
    buttons->addWidget(m_no);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_edit, 1);
    layout->addWidget(copyHint);
    layout->addWidget(question);
    layout->addLayout(buttons);
    resize(480, 380);

    // No first: it has the focus when the dialog opens.
    setTabOrder(m_no, m_edit);
    setTabOrder(m_edit, m_yes);
    // Ends through done with its own code, since accept would report the general OK result.
    connect(m_yes, &QPushButton::clicked, this, [this] { done(IDYES); });
    connect(m_no, &QPushButton::clicked, this, [this] { done(IDNO); });
}

void CDuplicatesDlg::OnInitDialog() {
    QString text;
    // Every line gets its own line break, so the " " lines between groups show as blank rows.
    for (const QString& line : m_arrLines)
        text += line + QLatin1Char('\n');
    if (!text.isEmpty()) m_edit->setPlainText(text);
    m_no->setFocus();
}
