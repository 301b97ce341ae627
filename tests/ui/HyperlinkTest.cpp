/*
 * Drives a CHyperlink with simulated mouse and help events and checks what it launches, asks,
 * shows and draws. Tests build their link with makeLink and click it through clickText, which aims
 * at the centre of the text and not of the whole control. Launches and message box questions are
 * read back from the recorders reached by launcher() and messages(), while RecordingLink notes
 * requests for the context menu. Answers to a question must be queued before the click that raises
 * it.
 */
#include "Hyperlink.h"
#include "TestEnvironment.h"
#include "UiTestHelpers.h"

#include <QHelpEvent>
#include <QToolTip>

namespace {
class RecordingLink : public CHyperlink {
public:
    using CHyperlink::CHyperlink;
    // Screen positions in the order the hook was called; an empty list means no menu was
    // requested.
    QList<QPoint> menus;

protected:
    // Only stores the position, so no real menu opens and a test can compare the coordinates.
    void OnLinkContextMenu(const QPoint& screenPosition) override { menus << screenPosition; }
};

// The control is 300 by 60 pixels, which leaves empty space around a short text; tests use the
// point (1, 1) as a spot off the text. With an empty target the link falls back on its own text.
std::unique_ptr<RecordingLink> makeLink(const QString& text, const QString& target = QString()) {
    auto link = std::make_unique<RecordingLink>(text);
    link->SetToolTipText(target);
    link->resize(300, 60);
    link->show();
    return link;
}

// The pointer moves onto the text before the press, so the link gets the same order of events as
// from a real mouse and can start hovering first.
void clickText(CHyperlink& link, Qt::MouseButton button = Qt::LeftButton) {
    moveMouse(&link, link.TextRect().center());
    click(&link, link.TextRect().center(), button);
}
} // namespace

class HyperlinkTest : public AppTest {};

TEST_F(HyperlinkTest, ClickOpensTheTargetOrTheText) {
    const struct {
        const char* what;
        const char* text;
        const char* target;
        const char* opened;
    } cases[] = {
        {"mail address as text", "anne@example.org", "", "mailto:anne@example.org"},
        {"already a mailto link", "mailto:anne@example.org", "", "mailto:anne@example.org"},
        {"address as text", "https://tessary.example/map", "", "https://tessary.example/map"},
        {"target wins over the text", "Our hall", "https://tessary.example/hall",
         "https://tessary.example/hall"},
        {"mail target left as it is", "Write to us", "mailto:bob@example.org", "mailto:bob@example.org"},
    };
    // The recorders last for the whole test, so launches of earlier cases are still listed. Each
    // round therefore compares with the count taken before its own click.
    for (const auto& c : cases) {
        const int before = int(launcher().launches().size());
        auto link = makeLink(QString::fromUtf8(c.text), QString::fromUtf8(c.target));
        clickText(*link);
        // Must be an assertion that stops the test: the next line reads the last launch, which
        // would not exist if the list were empty.
        ASSERT_EQ(launcher().launches().size(), before + 1) << c.what;
        EXPECT_EQ(launcher().launches().back().target, QString::fromUtf8(c.opened)) << c.what;
        // The click itself ends the hovering, although the pointer has not left the text.
        EXPECT_FALSE(link->IsHovering()) << c.what;
    }
    // None of the five cases above may raise a question.
    EXPECT_TRUE(messages().requests().isEmpty());
}

TEST_F(HyperlinkTest, MailAddressAsTargetGetsNoMailtoAndGoesThroughTheShellPolicy) {
    auto link = makeLink(QStringLiteral("Anne"), QStringLiteral("anne@example.org"));
    // The answer has to wait in the queue because the question comes up during the click.
    messages().pushAnswer(IDNO);
    clickText(*link);
    ASSERT_EQ(messages().requests().size(), 1);
    // The question shows the address as it was given. After the answer No nothing is launched.
    EXPECT_TRUE(messages().requests().first().text.contains(QStringLiteral("anne@example.org")));
    EXPECT_TRUE(launcher().launches().isEmpty());
}

TEST_F(HyperlinkTest, ToolTipAndDefaultText) {
    // Both the text and the target are empty here, so the default has to serve as the text and as
    // the tool tip.
    auto empty = makeLink(QString());
    EXPECT_EQ(empty->text(), QStringLiteral("Click here"));
    EXPECT_EQ(empty->ToolTipText(), QStringLiteral("Click here"));
    auto withTarget = makeLink(QStringLiteral("Map"), QStringLiteral("https://tessary.example/map"));
    EXPECT_EQ(withTarget->ToolTipText(), QStringLiteral("https://tessary.example/map"));
}

TEST_F(HyperlinkTest, ToolTipShowsOnceActivated) {
    auto link = makeLink(QStringLiteral("Map"), QStringLiteral("https://tessary.example/map"));
    // Sends the help event directly instead of waiting for the hover delay. It returns an empty
    // string when no tip is visible, so a single comparison covers both visibility and text.
    const auto ask = [&] {
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), link->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(link.get(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(ask(), QString());
    link->ActivateToolTip(true);
    EXPECT_EQ(ask(), QStringLiteral("https://tessary.example/map"));
    // QToolTip is shared by the whole application, so a tip left open could be seen by a later
    // test.
    QToolTip::hideText();
}

TEST_F(HyperlinkTest, HoverUnderlinesAndLeavingTheTextClearsIt) {
    auto link = makeLink(QStringLiteral("Map"));
    EXPECT_EQ(link->TextColour(), QColor(0, 0, 128));
    // Hovering depends on the text rectangle: its centre turns the colour from dark to bright blue
    // and brings the hand cursor, and a point elsewhere in the same control undoes all three.
    moveMouse(link.get(), link->TextRect().center());
    EXPECT_TRUE(link->IsHovering());
    EXPECT_EQ(link->TextColour(), QColor(0, 0, 255));
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    moveMouse(link.get(), QPoint(1, 1)); // empty space of the control
    EXPECT_FALSE(link->IsHovering());
    EXPECT_EQ(link->TextColour(), QColor(0, 0, 128));
    EXPECT_NE(link->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(HyperlinkTest, DisabledLinkIsGreyAndIgnoresTheMouse) {
    auto link = makeLink(QStringLiteral("anne@example.org"));
    link->EnableLink(false);
    // The grey is taken from the disabled group of the palette, so it follows the palette in use
    // and is not a fixed colour.
    EXPECT_EQ(link->TextColour(), link->palette().color(QPalette::Disabled, QPalette::WindowText));
    clickText(*link);
    clickText(*link, Qt::RightButton);
    EXPECT_TRUE(launcher().launches().isEmpty());
    EXPECT_TRUE(link->menus.isEmpty());
}

TEST_F(HyperlinkTest, RightClickOnTheTextAsksForTheMenu) {
    auto link = makeLink(QStringLiteral("Map"));
    click(link.get(), QPoint(1, 1), Qt::RightButton); // not on the text
    EXPECT_TRUE(link->menus.isEmpty());
    clickText(*link, Qt::RightButton);
    ASSERT_EQ(link->menus.size(), 1);
    // The click is made in widget coordinates but the hook receives screen coordinates, hence the
    // mapping of the same centre point.
    EXPECT_EQ(link->menus.first(), link->mapToGlobal(link->TextRect().center()));
    EXPECT_TRUE(launcher().launches().isEmpty());
}

TEST_F(HyperlinkTest, WordWrapBreaksBetweenWords) {
    auto link = makeLink(QStringLiteral("Congregation Link"));
    const int line = link->fontMetrics().height();
    // Wrapping is on from the start, so the two words take at least two font heights; switched
    // off, the text must fit in less than two.
    EXPECT_GE(link->TextRect().height(), 2 * line);
    link->SetWordWrap(false);
    EXPECT_LT(link->TextRect().height(), 2 * line);
    // Centred in the control.
    EXPECT_NEAR(link->TextRect().center().x(), link->rect().center().x(), 1);
}
