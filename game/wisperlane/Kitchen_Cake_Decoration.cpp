/*
 * Lets the player restyle three layers of a cake through three category buttons and five thumbs
 * that the categories share. init creates the sprites before it calls bindPanel, which copies
 * their pointers into the panel. After that the touch table routes taps by category_ and
 * nextState_, and each accepted choice checks whether every category is done. Once they are, Next
 * slides in, and its tap pops the scene.
 */
#include "wisperlane/Kitchen_Cake_Decoration.h"

#include <algorithm>
#include <iterator>

#include "base/globals.h"
#include "common/Actions.h"
#include "common/AssetNames.h"
#include "common/Nodes.h"
#include "common/Sounds.h"
#include "wisperlane/Hand_Indication.h"
#include "wisperlane/SceneNames.h"

namespace {
constexpr int kTag = 131;
constexpr Vec2 kLayerAt[] = {{159.1f, 101.98f}, {158.34f, 131.68f}, {160.64f, 144.99f}};
constexpr const char* kButtonPictures[] = {"CV_Change_Thumb_1_1.png", "CV_Change_Thumb_2_1.png",
                                           "CV_Change_Thumb_3_4.png"};
constexpr int kThumbZ = 110;
// The template rooms' quicker panel, whose fan stays out once a thumb is chosen.
constexpr wisperlane::PanelWay kPanelWay{
    .openGuard = 1.5f, .choiceGuard = 0.5f, .foldsAfter = -1.0f};
}  // namespace

// ---- the step table, in the order the touch handler tests its blocks ----
using D = Kitchen_Cake_Decoration;
const D::TouchRow D::kTouchRows[] = {
    on(&D::category_, {FirstCategory, SecondCategory, ThirdCategory}, Began, &D::chooseOption),
    on(&D::category_, {NoCategory, FirstCategory, SecondCategory, ThirdCategory}, Began,
       &D::chooseCategory),  // another category than the one open
    on(&D::nextState_, wisperlane::NextWaits, Began, &D::tapNext),
};

engine::Scene* Kitchen_Cake_Decoration::createScene() {
  return common::makeActivityScene<Kitchen_Cake_Decoration>();
}

bool Kitchen_Cake_Decoration::init() {
  if (!Layer::init()) return false;
  touchRows_ = kTouchRows;
  setTag(kTag);
  overlays_ = wisperlane::beginScene(this, wisperlane::closeUpRow(""),
                                     Hand_Kitchen_Cake_Decoration, Coin_Kitchen_Cake_Decoration);
  background_ = common::addSprite(this, "KV_FV_Bg.png", kCentre);
  oven_ = wisperlane::addClosedOven(this).body;
  cake_ = common::addSprite(this, "KV_Cake_Base.png", kPlateAt);
  for (int c = 1; c <= kCategories; ++c) {
    // A layer is a child of the cake, so it moves with the cake's squash; without a cake the entry
    // stays null. It starts hidden and is handed to the panel as the sprite to restyle.
    engine::Sprite* layer =
        cake_ ? common::addSprite(cake_, common::numbered("CV_Change_Use_%d_1.png", c),
                                  kLayerAt[c - 1])
              : nullptr;
    if (layer) layer->setVisible(false);
    layers_[size_t(c - 1)] = layer;
  }
  for (int o = 1; o <= kOptions; ++o) {
    thumbs_[size_t(o - 1)] = common::addSprite(this, "CV_Change_Thumb_1_1.png", kParked, kThumbZ);
    // One loop makes five thumbs but only three buttons: passes 4 and 5 stop here.
    if (o > kCategories) continue;
    const Vec2 place = kCategoryAt[size_t(o - 1)];
    engine::Sprite* button =
        common::addSprite(this, "CV_Change_Use_1_1.png", place - Vec2(500, 0), 2);
    if (!button) continue;
    // The buttons start 500 to the left of their places and arrive one after another, setting off
    // at 0.3, 0.6 and 0.9 s.
    button->runAction(common::delayed(
        o * 0.3f, spawn(moveTo(0.3f, place), call([] { common::playOnce(kEntrySound); }))));
    buttons_[size_t(o - 1)] = button;
  }
  for (int c = 0; c < kCategories; ++c)
    if (buttons_[size_t(c)]) buttons_[size_t(c)]->setTexture(kButtonPictures[c]);
  bindPanel();
  next_ = common::addSprite(this, "Next_Button.png", {950.0f, -500.0f}, 100);
  listenToTouchesAndKeys();
  wisperlane::finishScene(this);
  armKeyBack();
  return true;
}

// ---- the panel: each category's button restyles its layer of the cake ----

void Kitchen_Cake_Decoration::bindPanel() {
  for (int c = 1; c <= kCategories; ++c) {
    wisperlane::ChangePanel::Item& item = panel_.item(c);
    item = {.node = buttons_[size_t(c - 1)], .at = kCategoryAt[size_t(c - 1)],
            .usePicture = "CV_Change_Use_%d_%d.png", .thumbPicture = "CV_Change_Thumb_%d_%d.png",
            .pair = c, .restyled = cakeLayer(c)};
    // Every category gets the same five thumb sprites; only the targets they fly to differ.
    std::copy(thumbs_.begin(), thumbs_.end(), item.thumbs.begin());
    std::copy(std::begin(kThumbTargets[c - 1]), std::end(kThumbTargets[c - 1]),
              item.targets.begin());
  }
  panel_.bind(kPanelWay, this, category_, background_,
              {.opened = [this](int c) { buttons_[size_t(c - 1)]->runAction(common::squash()); },
               .restyled = [this](int) {
                 if (cake_) cake_->runAction(common::squash());
                 if (hand() && cake_) hand()->Particle(cake_->getPosition(), 0.5f, false);
               }});
}

void Kitchen_Cake_Decoration::chooseOption(Vec2 point) {
  // chooseAt runs before finished_ is tested, so the cake can still be restyled after the finish,
  // while the burst and Next are not started again.
  if (!panel_.chooseAt(point) || finished_) return;
  // One category without a choice is enough to wait: with 1 and 3 done, the loop returns at 2.
  for (int c = 1; c <= kCategories; ++c)
    if (!restyled(c)) return;
  Enter_Kitchen_Next_Btn(0);
  finished_ = true;
}

void Kitchen_Cake_Decoration::chooseCategory(Vec2 point) { panel_.openAt(point); }

void Kitchen_Cake_Decoration::tapNext(Vec2 point) {
  wisperlane::tapShopNext(next_, nextState_, point,
                          call([] { engine::Director::instance().popScene(); }));
}

void Kitchen_Cake_Decoration::Enter_Kitchen_Next_Btn(float delay) {
  // The oven merely carries the timer for the cheer, which sounds 1 s after the last category is
  // done.
  if (oven_) oven_->runAction(common::delayed(1.0f, call([] { common::playOnce("cheer.mp3"); })));
  if (hand()) hand()->Particle(kCentre, 1.0f, true);
  wisperlane::slideNextIn(next_, kNextAt, delay);
}
