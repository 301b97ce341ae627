/*
 * Edits a link as a type and an address that begins with the type's prefix. SetLink fills the
 * members before the dialog is shown, OnInitDialog copies them to the controls, and every edit
 * copies the controls back through DoDataExchange. m_strCurrentPrefix remembers the prefix in
 * force, so that a change of type knows how much to cut off.
 */
#include "CongLinkDlg.h"

#include "Services.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CCongLinkDlg::CCongLinkDlg(QWidget* parent) : CDialogBase(parent) {
    setWindowTitle(QStringLiteral("Hyperlink Setting"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_type = new QComboBox;
    m_type->setObjectName(QStringLiteral("linkType"));
    m_type->addItems({QStringLiteral("file://"), QStringLiteral("http://"), QStringLiteral("https://"),
                      QStringLiteral("mailto:")});
    form->addRow(QStringLiteral("Type:"), m_type);
    auto* row = new QHBoxLayout;
    m_link = new QLineEdit;
    m_link->setObjectName(QStringLiteral("link"));
    m_link->setMinimumWidth(320);
    row->addWidget(m_link);
    m_browse = new QPushButton(QStringLiteral("Browse"));
    m_browse->setObjectName(QStringLiteral("browse"));
    row->addWidget(m_browse);
    form->addRow(QStringLiteral("URL:"), row);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox;
    m_ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    m_ok->setObjectName(QStringLiteral("ok"));
    m_ok->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // Saved before accept closes the dialog, so that GetLink gives the caller the text as last
        // typed.
        DoDataExchange(true);
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &CCongLinkDlg::reject);
    connect(m_type, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_bExchanging) OnSelChangeLinkType();
    });
    connect(m_link, &QLineEdit::textChanged, this, [this] {
        if (!m_bExchanging) OnChangeLink();
    });
    connect(m_browse, &QPushButton::clicked, this, &CCongLinkDlg::OnBrowse);
}

void CCongLinkDlg::SetLink(const QString& link) {
    if (link.contains(QStringLiteral("file:")))
        m_nLinkType = 0;
    else if (link.contains(QStringLiteral("http:")))
        m_nLinkType = 1;
    else if (link.contains(QStringLiteral("https:")))
        m_nLinkType = 2;
    if (link.contains(QStringLiteral("mailto:"))) m_nLinkType = 3;
    m_strLink = link;
}

void CCongLinkDlg::DoDataExchange(bool save) {
    if (save) {
        m_nLinkType = m_type->currentIndex();
        m_strLink = m_link->text();
        return;
    }
    // Keeps the change handlers quiet. Without it, setCurrentIndex could run OnSelChangeLinkType,
    // which would read the old text back into m_strLink before setText shows the new one.
    m_bExchanging = true;
    m_type->setCurrentIndex(m_nLinkType);
    m_link->setText(m_strLink);
    m_bExchanging = false;
}

void CCongLinkDlg::OnInitDialog() {
    DoDataExchange(false);
    m_strCurrentPrefix = m_type->itemText(m_nLinkType);
    UpdateButtons();
}

void CCongLinkDlg::OnSelChangeLinkType() {
    DoDataExchange(true);
    const QString prefix = m_type->itemText(m_nLinkType);
    m_strLink = prefix + m_strLink.mid(m_strCurrentPrefix.size());
    m_strCurrentPrefix = prefix;
    DoDataExchange(false);
    UpdateButtons();
}

void CCongLinkDlg::OnChangeLink() {
    DoDataExchange(true);
    UpdateButtons();
}

void CCongLinkDlg::UpdateButtons() {
    m_ok->setEnabled(!m_strLink.isEmpty());
    m_browse->setEnabled(m_type->currentIndex() == 0);
}

void CCongLinkDlg::OnBrowse() {
    const QString path = CServices::fileDialog().getOpenFileName(QString(), QString(), QStringLiteral("*.*"));
    if (path.isEmpty()) return;
    m_strLink = QStringLiteral("file://") + QDir::toNativeSeparators(path);
    DoDataExchange(false);
    UpdateButtons();
}
