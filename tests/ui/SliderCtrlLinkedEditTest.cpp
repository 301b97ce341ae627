/*
 * Checks how an edit field and a slider stay in step: typed text reaches the slider when a pause
 * timer fires, while a slider move reaches the text at once. LinkedEdit joins a real slider and
 * edit to a timer fired by hand, so the tests decide when the pause is over and need no waiting.
 * The last test looks at the real timer's state instead, without letting its interval run out.
 */
#include "SliderCtrlLinkedEdit.h"
#include "KickableTimer.h"
#include "UiTestHelpers.h"

#include <QSlider>
#include <gtest/gtest.h>

namespace {
// A pause timer the test fires by hand.
class ManualTimer : public CKickableTimer {
public:
    ManualTimer() : CKickableTimer(CSliderCtrlLinkedEdit::QuietInterval) {}
    void Kick() override {
        ++kicks;
        running = true;
    }
    void Stop() override { running = false; }
    bool IsRunning() const override { return running; }
    // The interval has passed since the last kick.
    void Fire() {
        // A stopped timer stays silent. The flag is left set after firing, so a later IsRunning()
        // of false shows that the edit itself called Stop().
        if (running) Q_EMIT Timeout();
    }
    int kicks = 0;
    bool running = false;
};

struct LinkedEdit {
    QSlider slider{Qt::Horizontal};
    CSliderCtrlLinkedEdit edit;
    ManualTimer* timer = new ManualTimer;
    QList<int> moves; // what the slider's owner heard

    LinkedEdit() {
        // Range and value are set before the connection below, so the starting 30 does not land in
        // moves.
        slider.setRange(0, 100);
        slider.setValue(30);
        edit.SetKickTimer(timer);
        edit.SetSlider(&slider);
        QObject::connect(&slider, &QSlider::valueChanged, &edit, [this](int value) {
            moves << value;
            edit.UpdateFromSlider();
        });
    }
    void retype(const QString& text) {
        // With everything selected, the first character replaces the old text: "30" becomes "4",
        // then "42".
        edit.selectAll();
        typeText(&edit, text);
    }
};
} // namespace

TEST(SliderCtrlLinkedEditTest, TypedValueIsAppliedOrPutBackAfterThePause) {
    const struct {
        const char* what;
        const char* typed;
        const char* shown;
        int slider;
    } cases[] = {
        {"not a number", "1x", "30", 30}, {"outside the range", "150", "30", 30},
        {"negative", "-5", "30", 30},     {"too long for a number", "99999999999999999999", "30", 30},
        {"good value", "42", "42", 42},   {"the range's end", "100", "100", 100},
    };
    for (const auto& c : cases) {
        LinkedEdit linked;
        EXPECT_EQ(linked.edit.text(), QStringLiteral("30")) << c.what;
        linked.retype(QString::fromLatin1(c.typed));
        EXPECT_EQ(linked.edit.text(), QString::fromLatin1(c.typed)) << c.what << ": nothing before the pause";
        EXPECT_TRUE(linked.timer->IsRunning()) << c.what;
        EXPECT_EQ(linked.slider.value(), 30) << c.what;

        linked.timer->Fire();
        EXPECT_EQ(linked.edit.text(), QString::fromLatin1(c.shown)) << c.what;
        EXPECT_EQ(linked.slider.value(), c.slider) << c.what;
        // A final 30 means the slider must not have moved at all; any other value must be heard
        // exactly once.
        EXPECT_EQ(linked.moves, c.slider == 30 ? QList<int>{} : QList<int>{c.slider}) << c.what;
    }
}

TEST(SliderCtrlLinkedEditTest, EveryKeyRestartsThePause) {
    LinkedEdit linked;
    linked.retype(QStringLiteral("75"));
    // Two characters, "7" and then "75", make two kicks but one applied value.
    EXPECT_EQ(linked.timer->kicks, 2);
    linked.timer->Fire();
    EXPECT_EQ(linked.slider.value(), 75);
    EXPECT_FALSE(linked.timer->IsRunning());
}

TEST(SliderCtrlLinkedEditTest, SliderMovesNeverStartThePause) {
    LinkedEdit linked;
    linked.slider.setValue(64);
    EXPECT_EQ(linked.edit.text(), QStringLiteral("64"));
    linked.slider.setValue(7);
    EXPECT_EQ(linked.edit.text(), QStringLiteral("7"));
    EXPECT_EQ(linked.timer->kicks, 0);
    EXPECT_FALSE(linked.timer->IsRunning());
}

TEST(SliderCtrlLinkedEditTest, RealTimerWaitsForItsInterval) {
    CKickableTimer timer(CSliderCtrlLinkedEdit::QuietInterval);
    EXPECT_FALSE(timer.IsRunning());
    timer.Kick();
    EXPECT_TRUE(timer.IsRunning());
    timer.Kick();
    // One Stop() must end the wait however many kicks came before it.
    timer.Stop();
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_EQ(timer.Interval(), 2000);
}
