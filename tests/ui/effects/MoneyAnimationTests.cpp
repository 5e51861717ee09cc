/*
 * Checks that coins spread out and then land on a counter elsewhere in the element tree. The
 * counter and the coins have different parents, and the coins' parent is scaled, so the flight has
 * to convert positions between the two spaces. Timing is read from the journal, landing from
 * screen rectangles.
 */
#include "EffectsTesting.h"

#include "platform/engine/Transform.h"
#include "ui/effects/MoneyAnimation.h"

#include <array>

using namespace Platform;
using Testing::EffectsTest;
using UI::MoneyAnimation;

namespace {

// Two coins under a scaled, offset element fly to a counter that sits under another parent.
class MoneyAnimationTest : public EffectsTest {
protected:
    GameObject* coins = nullptr;
    RectTransform* counter = nullptr;
    std::array<RectTransform*, 2> coin{};
    MoneyAnimation* animation = nullptr;

    void SetUp() override {
        EffectsTest::SetUp();
        GameObject* screen = Element("Screen");
        Rect(*screen).SetAnchorMin({0, 0});
        Rect(*screen).SetAnchorMax({1, 1});
        Rect(*screen).SetSizeDelta({0, 0});
        GameObject* top = Element("Top", &screen->transform());
        Rect(*top).SetAnchorMin({0, 1});
        Rect(*top).SetAnchorMax({1, 1});
        Rect(*top).SetSizeDelta({0, 200});
        Rect(*top).SetAnchoredPosition({0, -100});
        counter = &Rect(*Element("Counter", &top->transform()));
        counter->SetAnchoredPosition({-300, 20});

        coins = Element("Coins", &screen->transform());
        Rect(*coins).SetSizeDelta({400, 400});
        Rect(*coins).SetAnchoredPosition({100, -500});
        // With a scale of 2, a local offset of 10 covers 20 on screen, so copying the counter's
        // own anchored position would miss it.
        coins->transform().SetLocalScale({2, 2, 1});
        animation = Configured<MoneyAnimation>(*coins, [&](MoneyAnimation& money) {
            for (size_t i = 0; i < coin.size(); ++i) {
                coin[i] = &Rect(*Element("coin", &coins->transform()));
                auto* mid = &Rect(*Element("mid", &coins->transform()));
                mid->SetAnchoredPosition({i == 0 ? -50.0f : 50.0f, 30});
                // The two lists are matched by index: coin 0 spreads to x = -50, coin 1 to x = 50.
                money.money.push_back(coin[i]);
                money.midPosition.push_back(mid);
            }
            money.endPosition = counter;
        });
    }
};

TEST_F(MoneyAnimationTest, HiddenUntilItSpreadsTheCoinsThenFliesThemAllOntoTheCounter) {
    // Configured switches the object back on after setting the fields, so being inactive here is
    // the animation's own doing.
    EXPECT_FALSE(coins->activeSelf());
    auto sequence = animation->Animate();
    // Appended to the returned sequence, the note runs after both stages: 0.2 + 0.5 = 0.70 s.
    sequence->AppendCallback(Note("paid"));
    EXPECT_TRUE(coins->activeSelf());

    Steps(2); // 0.2 s: spread
    EXPECT_NEAR(coin[0]->anchoredPosition().x, -50, 1e-3);
    EXPECT_NEAR(coin[1]->anchoredPosition().x, 50, 1e-3);
    Steps(5); // 0.5 s more: on the counter, shrunk
    EXPECT_EQ(journal.entries, std::vector<std::string>{"paid 0.70"});
    for (RectTransform* flown : coin) {
        // Anchored positions are relative to different parents, so only screen centres can be
        // compared.
        EXPECT_NEAR(flown->screenRect().center().x, counter->screenRect().center().x, 1e-2);
        EXPECT_NEAR(flown->screenRect().center().y, counter->screenRect().center().y, 1e-2);
        // This is the coin's own scale; under the parent's 2 it appears at 1.5.
        EXPECT_FLOAT_EQ(flown->localScale().x, 0.75f);
    }
}

} // namespace
