/*
 * Builds the shop from two configs: "Skins" decides which items exist and in what order, and
 * "ShopSkins" gives their pictures and prices. The window builder lays out the header, the
 * scrolling viewport and the preview, then calls Row once for planes and once for bombs. Row
 * filters the catalogue, makes an Item for each skin on offer and moves a shared `top` position
 * down, from which the next row and the scroll height follow. Configs are read while the window is
 * built, so they must be loaded before that.
 */
#include "content/ShopWindowTemplate.h"

#include "content/SkinsAtlas.h"
#include "content/Theme.h"
#include "content/UiBuilder.h"
#include "core/config/ConfigManager.h"
#include "core/registry/ManagersHolder.h"
#include "core/ui/windows/WindowsManager.h"
#include "gameplay/shop/PlanePreview.h"
#include "gameplay/shop/ShopItem.h"
#include "gameplay/shop/ShopSkins.h"
#include "gameplay/skins/Skins.h"
#include "platform/engine/Log.h"
#include "platform/engine/Template.h"
#include "platform/resources/Resources.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UiSprites.h"
#include "ui/views/AffordableView.h"
#include "ui/views/CurrencyView.h"
#include "ui/windows/ShopWindow.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

namespace Content {
using namespace Platform;
using Core::ManagersSystem::ManagersHolder;
using Gameplay::Shop::ShopItem;

namespace {

constexpr int ItemsPerLine = 4;
// Distance between item centres. Items are 210 by 270, which leaves a gap of 15 both ways, and a
// full line is 3 * 225 + 210 = 885 wide.
constexpr Vector2 ItemSpacing{225, 285};

using Prices = std::map<int32_t, int32_t>;

// The designers' prices, from the "price" members of the "ShopSkins" entries (the record itself keeps
// only the pictures).
std::pair<Prices, Prices> ReadPrices(const std::string& text) {
    std::pair<Prices, Prices> prices;
    // With exceptions off, broken text gives a discarded value, which fails the object test below
    // and leaves both maps empty. The last argument lets the config contain comments.
    auto json = nlohmann::json::parse(text, nullptr, false, true);
    if (!json.is_object()) {
        return prices;
    }
    // The first map is for planes and the second for bombs. A missing or malformed list skips that
    // kind only.
    for (auto [key, into] : {std::pair{"planes", &prices.first}, std::pair{"bombs", &prices.second}}) {
        auto list = json.find(key);
        if (list == json.end() || !list->is_array()) {
            continue;
        }
        for (const auto& entry : *list) {
            if (entry.is_object() && entry.contains("id") && entry.contains("price") &&
                entry["price"].is_number_integer()) {
                // emplace keeps the first price when an id is repeated, in line with Row, which
                // also goes by the first entry of an id.
                into->emplace(entry["id"].get<int32_t>(), entry["price"].get<int32_t>());
            }
        }
    }
    return prices;
}

// A coloured layer over the whole card that lets presses through to the toggle beneath; it is
// returned as an object so that it can be shown or hidden whole.
GameObject* View(const char* name, Transform& parent, const char* colour) {
    Image* image = UiBuilder::Panel(name, parent, UiBuilder::Stretch(), colour, "card");
    image->SetRaycastTarget(false);
    return &image->gameObject();
}

// Builds one shop cell, placed by `at` from the top centre of the row. An empty `sprite` leaves
// the picture without one, and an empty `parentSprite` gives the lock its plain "Locked" text.
ShopItem* Item(const std::string& name, Transform& row, Vector2 at, int32_t id, int32_t price,
               ToggleGroup& group, SpriteAtlas* atlas, const std::string& sprite,
               const std::string& parentSprite) {
    GameObject* object = UiBuilder::Element(name, row, UiBuilder::At({0.5f, 1}, at, {210, 270}));
    auto* item = object->AddComponent<ShopItem>();
    item->id = id;
    item->price = price;

    Image* card = UiBuilder::Panel("selectToggle", object->transform(),
                                   UiBuilder::At({0.5f, 0.5f}, {0, 44}, {196, 182}), "card", "card");
    auto* toggle = card->gameObject().AddComponent<Toggle>();
    toggle->SetTargetGraphic(card);
    // The group belongs to the row, so choosing a plane does not clear the chosen bomb.
    toggle->SetGroup(&group);
    item->selectToggle = toggle;
    // Both state layers are made before the picture, so the picture draws over whichever is
    // showing.
    item->selectView = View("selectView", card->transform(), "cardLip");
    item->selectedView = View("selectedView", card->transform(), "gold");
    Image* picture = UiBuilder::Panel("picture", card->transform(),
                                      UiBuilder::At({0.5f, 0.5f}, {0, 0}, {160, 160}), "onDark", "none");
    picture->SetRaycastTarget(false);
    if (!sprite.empty()) {
        picture->SetSprite(atlas, sprite);
    }

    Button* purchase = UiBuilder::TextButton("purchaseButton", object->transform(),
                                             UiBuilder::At({0.5f, 0.5f}, {0, -98}, {200, 84}), "", "primary",
                                             UiSprites::Coin, "buttonSmall");
    // The icon is looked up by its path inside the button; if it is not found, the coin keeps the
    // colour it was built with.
    if (Transform* coin = purchase->transform().Find("Face/Icon")) {
        coin->gameObject().GetComponent<Image>()->SetColor(Theme::Get().Colour("gold"));
    }
    item->purchaseButton = purchase;
    // A price above the balance shows dimmed.
    auto* affordable = purchase->gameObject().AddComponent<UI::AffordableView>();
    // The same number as the item's own price, so the dimming and the item go by one value.
    affordable->price = price;
    affordable->group = purchase->gameObject().AddComponent<CanvasGroup>();
    item->priceLabel = purchase->GetComponentInChildren<Text>();
    // Placed over the purchase button, and taking the pointer, so that a locked skin cannot be bought;
    // the picture stays free to try the skin on.
    Image* lock = UiBuilder::Panel("lockedView", object->transform(),
                                   UiBuilder::At({0.5f, 0.5f}, {0, -98}, {206, 84}), "locked", "button");
    UiBuilder::Icon("Icon", lock->transform(), UiBuilder::At({0, 0.5f}, {36, 0}, {44, 44}), UiSprites::Lock);
    if (!parentSprite.empty()) {
        // What unlocks it: the skin to own first, in small.
        Image* parent = UiBuilder::Icon("parent", lock->transform(),
                                        UiBuilder::At({0, 0.5f}, {100, 0}, {72, 72}), UiSprites::Circle);
        parent->SetSprite(atlas, parentSprite);
        // On the 206 wide lock this text spans 138 to 204, just past the small picture, which ends
        // at 136.
        Text* first = UiBuilder::Label("Label", lock->transform(), {{0, 0}, {1, 1}, {68, 0}, {-140, -10}},
                                       "first", "buttonSmall");
        first->SetMinFontSize(22);
    } else {
        // Spans 68 to 198 of the lock's 206, clear of the padlock, which ends at 58.
        Text* locked = UiBuilder::Label("Label", lock->transform(), {{0, 0}, {1, 1}, {30, 0}, {-76, -10}},
                                        "Locked", "buttonSmall");
        locked->SetMinFontSize(24);
    }
    item->lockedView = &lock->gameObject();
    return item;
}

// One row: every catalogue skin of a kind, four to a line, in catalogue order. A skin the designers have
// not priced, or priced below 0, is left out (except an unpriced skin 1, every player's own, which is
// free), with a warning.
std::vector<Ref<ShopItem>> Row(const char* name, const char* title, const char* itemPrefix, Transform& parent,
                               float& top, const std::vector<Gameplay::Skins::Skin>& catalogue,
                               const Prices& prices,
                               const std::vector<Gameplay::Shop::Config::PreviewAvatar>* pictures,
                               SpriteAtlas* atlas, ScrollRect& scroll) {
    Text* heading = UiBuilder::Label(std::string(name) + "Title", parent,
                                     UiBuilder::At({0.5f, 1}, {0, top}, {900, 70}), title, "hudSmall");
    GameObject* row = UiBuilder::Element(name, parent, UiBuilder::Stretch());
    // The heading and the row hang from the window and not from the viewport, so each must be
    // added to the scroll and given its own mask, or it would stay still or show over the header.
    for (GameObject* moving : {&heading->gameObject(), row}) {
        scroll.AddContent(static_cast<RectTransform&>(moving->transform()));
        moving->AddComponent<RectMask>()->area = scroll.viewport;
    }
    auto* group = row->AddComponent<ToggleGroup>();
    std::vector<Ref<ShopItem>> items;
    std::map<int32_t, bool> placed;
    for (const auto& skin : catalogue) {
        if (placed[skin.id]) {
            continue; // the first entry of an id is the one every lookup finds
        }
        // Marked before the price checks, so a first entry that is turned down also rules out
        // later entries with its id.
        placed[skin.id] = true;
        std::optional<int32_t> price;
        // A price from the config wins even for skin 1; the free default applies only when there
        // is none.
        if (auto found = prices.find(skin.id); found != prices.end()) {
            price = found->second;
        } else if (skin.id == 1) {
            price = 0;
        }
        if (!price) {
            Log::Warning("Shop: {} skin {} has no price in \"ShopSkins\" and is not offered.", itemPrefix,
                         skin.id);
            continue;
        }
        if (*price < 0) {
            // Buying it would pay the player: a data error, not a gift.
            Log::Warning("Shop: {} skin {} has the negative price {} and is not offered.", itemPrefix,
                         skin.id, *price);
            continue;
        }
        // Counts the items placed and not the catalogue position, so skins left out make no holes
        // in the grid.
        const int index = int(items.size());
        Vector2 at{(float(index % ItemsPerLine) - (ItemsPerLine - 1) / 2.0f) * ItemSpacing.x,
                   top - 180 - float(index / ItemsPerLine) * ItemSpacing.y};
        std::string sprite, parentSprite;
        // Without pictures the skins are still offered, only with no image and with the plain lock
        // text.
        if (pictures != nullptr) {
            if (const auto* avatar = Gameplay::Shop::Config::ShopSkins::Find(*pictures, skin.id)) {
                sprite = avatar->sprite;
            }
            // A parent id that no catalogue skin has must not show a picture, since the player
            // could never own that skin first.
            bool hasParent = std::any_of(catalogue.begin(), catalogue.end(),
                                         [&](const auto& other) { return other.id == skin.parentId; });
            if (const auto* before =
                    hasParent ? Gameplay::Shop::Config::ShopSkins::Find(*pictures, skin.parentId) : nullptr) {
                parentSprite = before->sprite;
            }
        }
        items.emplace_back(Item(std::string(itemPrefix) + "_" + std::to_string(skin.id), row->transform(), at,
                                skin.id, *price, *group, atlas, sprite, parentSprite));
    }
    // Rounds up: 4 items take one line, 5 take two and none take zero, in which case `top` still
    // moves by 85 to clear the title.
    const int lines = (int(items.size()) + ItemsPerLine - 1) / ItemsPerLine;
    top -= float(lines) * ItemSpacing.y + 85; // where the next row's title goes
    return items;
}

void BuildShopWindow(GameObject& root) {
    using UI::Windows::ShopWindow;
    // The root fills its parent: anchors at opposite corners and no extra size.
    auto& rect = static_cast<RectTransform&>(root.transform());
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({0, 0});
    auto* window = root.AddComponent<ShopWindow>();
    window->windowName = ShopWindow::Name;
    SpriteAtlas* atlas = SkinsAtlas::Get();
    window->skinsSpriteAtlas = atlas;

    root.AddComponent<SafeArea>();
    UiBuilder::Backdrop(root.transform(), "shopBackground");
    // The header: the title on its band, the balance at the right.
    Image* band =
        UiBuilder::Panel("Header", root.transform(), {{0, 1}, {1, 1}, {0, -90}, {0, 180}}, "header", "none");
    band->SetRaycastTarget(false);
    UiBuilder::Label("Title", root.transform(), UiBuilder::At({0.5f, 1}, {0, -90}, {360, 120}), "Shop",
                     "title");
    Text* balance =
        UiBuilder::CoinPill("balance", root.transform(), UiBuilder::At({1, 1}, {-190, -90}, {300, 100}), "0");
    // The label's parent is the pill, which is where the balance view goes.
    balance->transform().parent()->gameObject().AddComponent<UI::CurrencyView>()->label = balance;

    // Under the header the list scrolls: a viewport down to the safe area's bottom (clear of the banner)
    // that takes drags and the wheel anywhere over it.
    constexpr float HeaderHeight = 180;
    // Made 180 shorter than the window and moved down by half of that, so its top edge meets the
    // header's lower edge and its bottom stays on the window's.
    Image* viewportImage =
        UiBuilder::Panel("viewport", root.transform(),
                         {{0, 0}, {1, 1}, {0, -HeaderHeight * 0.5f}, {0, -HeaderHeight}}, "clear");
    auto* scroll = viewportImage->gameObject().AddComponent<ScrollRect>();
    scroll->viewport = static_cast<RectTransform*>(&viewportImage->transform());
    GameObject* previewObject = UiBuilder::Element(
        "planePreview", root.transform(), UiBuilder::At({0.5f, 1}, {0, -HeaderHeight - 120}, {600, 220}));
    scroll->AddContent(static_cast<RectTransform&>(previewObject->transform()));
    previewObject->AddComponent<RectMask>()->area = scroll->viewport;
    auto* preview = previewObject->AddComponent<Gameplay::Shop::PlanePreview>();
    preview->plane = UiBuilder::Panel("plane", previewObject->transform(),
                                      UiBuilder::At({0.5f, 0.5f}, {-120, 0}, {210, 210}), "onDark", "none");
    preview->bomb = UiBuilder::Panel("bomb", previewObject->transform(),
                                     UiBuilder::At({0.5f, 0.5f}, {120, 0}, {170, 170}), "onDark", "none");
    window->planePreview = preview;

    std::shared_ptr<Gameplay::Skins::Skins> catalogue;
    std::shared_ptr<Gameplay::Shop::Config::ShopSkins> pictures;
    std::pair<Prices, Prices> prices;
    // Asked first so that the window can still be built without the config manager; the catalogue
    // then stays null and both rows are skipped.
    if (ManagersHolder::Contains<Core::Configs::ConfigManager>()) {
        auto& configs = ManagersHolder::GetManager<Core::Configs::ConfigManager>();
        catalogue = configs.TryGetConfig<Gameplay::Skins::Skins>("Skins");
        pictures = configs.TryGetConfig<Gameplay::Shop::Config::ShopSkins>("ShopSkins");
        prices = ReadPrices(configs.GetConfig("ShopSkins"));
    } else {
        Log::Warning("Shop: the configs are not loaded; the shop opens empty.");
    }
    // The preview's lower edge is at -180 - 120 - 110 = -410. The first title is centred at -455
    // and 70 high, so it starts 10 units below.
    float top = -HeaderHeight - 275;
    if (catalogue) {
        // Row changes `top`, so the planes must be placed before the bombs for the bombs to land
        // beneath them.
        window->planes = Row("planes", "Planes", "plane", root.transform(), top, catalogue->planes,
                             prices.first, pictures ? &pictures->planes : nullptr, atlas, *scroll);
        window->bombs = Row("bombs", "Bombs", "bomb", root.transform(), top, catalogue->bombs, prices.second,
                            pictures ? &pictures->bombs : nullptr, atlas, *scroll);
    }
    // `top` is negative, so this is the depth below the header less 35, which leaves 20 units
    // under the last line. With 5 planes and 3 bombs, `top` goes from -455 to -1110 to -1480, and
    // the height is 1265.
    scroll->contentHeight = -top - HeaderHeight - 35;

    Button* close =
        UiBuilder::TextButton("closeButton", root.transform(), UiBuilder::At({0, 1}, {100, -90}, {120, 120}),
                              "", "danger", UiSprites::Close, "");
    Ref<ShopWindow> self(window);
    // Captures the Ref by value and tests it on each click, so an empty reference closes nothing.
    close->onClick.Add([self] {
        if (self) {
            self->Close();
        }
    });
}

} // namespace

// The catalogue and prices are not touched here; they are read when the build function runs on a
// new root.
void RegisterShopWindow() {
    Resources::Register(
        std::string(Core::UI::Windows::WindowsManager::DefaultLoadPath) + "/" + UI::Windows::ShopWindow::Name,
        [] {
            return std::make_unique<Template>(UI::Windows::ShopWindow::Name, BuildShopWindow,
                                              [] { return std::make_unique<RectTransform>(); });
        });
}

} // namespace Content
