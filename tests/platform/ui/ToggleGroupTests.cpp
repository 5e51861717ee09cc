/*
 * Checks that toggles sharing a group act like radio buttons: switching one on switches the others
 * off, and the one that is on stays on unless the group allows switching off. SetUp builds a row
 * of three toggles that join one group, and Click taps them through the event system. The tests
 * then compare the toggles' states, the group's own view of them and the order of the recorded
 * changes.
 */
#include "UiTesting.h"

#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

using namespace Platform;

namespace {

// Three toggles in a row, clicked through the pointer; `changes` records "<index>:on|off" in order.
class ToggleGroupTest : public Testing::UiTest {
protected:
    ToggleGroup* group = nullptr;
    std::vector<Toggle*> toggles;
    std::vector<std::string> changes;

    void SetUp() override {
        UiTest::SetUp();
        auto* row = Element("Row", canvas->transform(), {0, 0}, {300, 100});
        group = row->gameObject().AddComponent<ToggleGroup>();
        for (int i = 0; i < 3; ++i) {
            auto* toggle = Widgeted<Toggle>("Toggle" + std::to_string(i), *row, {float(i) * 100, 0});
            toggle->SetGroup(group);
            toggle->onValueChanged.Add(
                [this, i](bool on) { changes.push_back(std::to_string(i) + (on ? ":on" : ":off")); });
            toggles.push_back(toggle);
        }
    }
    // Aims at the middle of a toggle: index 2 gives x = 2 * 100 + 50 = 250 and y = 50, inside the
    // square that starts at x = 200.
    void Click(int index) { Tap({float(index) * 100 + 50, 50}); }
    std::vector<bool> States() const {
        std::vector<bool> states;
        for (Toggle* toggle : toggles) {
            states.push_back(toggle->isOn());
        }
        return states;
    }
};

using Row = std::vector<bool>;
using Changes = std::vector<std::string>;

TEST_F(ToggleGroupTest, SwitchingOneOnSwitchesTheOthersOff) {
    Click(0);
    EXPECT_EQ(States(), (Row{true, false, false}));
    Click(2);
    EXPECT_EQ(States(), (Row{false, false, true}));
    // The order matters: the toggle being replaced reports off before the new one reports on.
    EXPECT_EQ(changes, (Changes{"0:on", "0:off", "2:on"}));
    toggles[1]->SetIsOn(true); // from code, too
    EXPECT_EQ(States(), (Row{false, true, false}));
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{toggles[1]}));
}

TEST_F(ToggleGroupTest, TheToggleThatIsOnStaysOnUnlessSwitchingOffIsAllowed) {
    Click(1);
    changes.clear();
    Click(1);
    // Code is held to the same rule as a click: neither switches off the last toggle that is on,
    // and neither sends a change.
    toggles[1]->SetIsOn(false);
    EXPECT_EQ(States(), (Row{false, true, false}));
    EXPECT_TRUE(changes.empty());

    group->SetAllowSwitchOff(true);
    Click(1);
    EXPECT_EQ(States(), (Row{false, false, false}));
    EXPECT_EQ(changes, (Changes{"1:off"}));
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(ToggleGroupTest, SetAllTogglesOffAndLeavingTheGroup) {
    Click(0);
    group->SetAllTogglesOff();
    EXPECT_EQ(States(), (Row{false, false, false}));

    toggles[2]->SetGroup(nullptr); // now independent of the row
    Click(0);
    Click(2);
    EXPECT_EQ(States(), (Row{true, false, true}));
    Click(2);
    EXPECT_FALSE(toggles[2]->isOn());
    Object::Destroy(&toggles[1]->gameObject());
    Frame();
    // Three toggles joined, one left through SetGroup(nullptr) and one was destroyed, so only
    // toggle 0 remains.
    EXPECT_EQ(group->toggles().size(), 1u);
}

TEST_F(ToggleGroupTest, AToggleJoiningWhileOnSwitchesTheOthersOff) {
    Click(0);
    auto* extra = Widgeted<Toggle>("Extra", canvas->transform(), {500, 500});
    // Switched on before it has a group, so the join itself has to settle two toggles being on:
    // the newcomer wins and toggle 0 reports off.
    extra->SetIsOnWithoutNotify(true);
    extra->SetGroup(group);
    EXPECT_EQ(States(), (Row{false, false, false}));
    EXPECT_EQ(changes, (Changes{"0:on", "0:off"}));
}

TEST_F(ToggleGroupTest, ANonInteractableToggleIgnoresClicks) {
    toggles[0]->SetInteractable(false);
    Click(0);
    EXPECT_EQ(States(), (Row{false, false, false}));
}

} // namespace
