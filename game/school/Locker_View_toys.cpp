// The locker room's last stages: eight toys into the locker's slots, the air freshener, the
// flower and the eight stickers.
#include "school/Locker_View.h"

#include <algorithm>
#include <string>

#include "school/SchoolScene.h"

namespace {

// clang-format off
constexpr Vec2 kToyPanelStart{-563.1f, 346.8f}, kToyPanelHome{63.1f, 346.8f};
constexpr float kToyScale[Locker_View::kToys] = {1, 1, 0.8f, 0.85f, 0.8f, 0.8f, 1, 1};
constexpr float kToySlidesFromX = -548.68f;  // thumbs 1 to 3 slide in from here
constexpr int kToysShownAtStart = 3;
constexpr Vec2 kToyRowUp{0.0f, 150.0f};
// A toy's or sticker's thumb shows its state in its opacity (written from it, never read back): in
// view in its panel, placed (a toy) or over the sticker area (a sticker), or not yet in view.
constexpr uint8_t kShownMark = 255, kPlacedMark = 250, kUnseenMark = 0;
constexpr Vec2 kFreshenerStart{-481.18f, 326.4f}, kFreshenerJump{398.42f, 297.6f};
constexpr Vec2 kFreshenerMistAt{442.59f, 393.6f};
constexpr Vec2 kFlowerBurstAt{521.92f, 355.2f};
constexpr Vec2 kStickerPanelDown{512.0f, -560.0f}, kStickerPanelUp{512.0f, 63.6f};
constexpr Vec2 kDoneDown{120.79f, -563.6f};
constexpr float kStickerDownY = -510.8f;
constexpr Vec2 kStickerGap{-100.0f, 0.0f}, kPanelDown{0.0f, -500.0f};
constexpr int kLastTwoStickers = 6;  // thumbs 7 and 8 (index 6, 7) wait hidden
// clang-format on

std::string toyImage(size_t toy) { return numbered("locker_room_toy_thumb_%dk.png", int(toy) + 1); }

}  // namespace

// =============================================================================================
// Construction

void Locker_View::buildToys() {
  toyPanel_ = addSprite(this, "locker_room_toy_panelk.png", kToyPanelStart, 10);
  for (size_t k = 0; k < kToys; ++k) {
    engine::Sprite* thumb = addSprite(this, toyImage(k), kParking, 10, {0.5f, 0.0f});
    thumb->setOpacity(kUnseenMark);
    toyThumbs_[k] = thumb;
  }
  for (size_t k = 0; k < kToys; ++k) {
    engine::Sprite* thumb = toyThumbs_[k];
    const bool shown = k < size_t(kToysShownAtStart);
    thumb->setScale(kToyScale[k]);
    thumb->setPosition(shown ? Vec2(kToySlidesFromX, kToyAt[k].y) : kToyAt[k]);
    thumb->setOpacity(shown ? kShownMark : kUnseenMark);
    toys_.add(thumb, thumb->getPosition());
  }
  for (size_t j = 0; j < kToys; ++j) {
    engine::Sprite* placed = engine::Sprite::create();
    placed->setPosition(kParked);
    placed->setAnchorPoint({0.5f, 0.0f});
    placed->setVisible(false);
    addChild(placed, 10);
    placedToys_[j] = placed;
  }
}

void Locker_View::buildStickerStage() {
  done_ = addSprite(this, "Done_Buttonk.png", kDoneDown, 10);
  stickerPanel_ = addSprite(this, "sticker_panelk.png", kStickerPanelDown, 10);
  for (int n = 1; n <= kStickers; ++n) {
    engine::Sprite* thumb = addSprite(this, numbered("sticker_thumb_%dk.png", n),
                                      {stickerUp(n).x, kStickerDownY}, 10, {0.5f, 0.0f});
    stickers_.add(thumb, {});
    if (n > kLastTwoStickers) {
      stickers_[size_t(n - 1)].state = StickerUnseen;
      thumb->setOpacity(kUnseenMark);
    }
    stickerThumbs_[size_t(n - 1)] = thumb;
  }
  freshener_ = addSprite(this, "air_freshener_yous00k.png", kFreshenerStart, 20, {0.0f, 0.5f});
  flower_ = addSprite(this, "flower0k.png", kFlowerAt, 20);
  flower_->setOpacity(0);
  flower_->runAction(repeatForever(rotateBy(8.0f, 360.0f)));
  freshenerMist_ = hiddenParticle(this, "YellowSprayk.plist", kFreshenerMistAt, 20);
  flowerBurst_ = hiddenParticle(this, "Flower_Particlek.plist", kFlowerBurstAt, 20);
}

// The wash is done: the toy panel and its first three toys come in after 2 s.
void Locker_View::bringToysIn() {
  toyPanel_->runAction(delayed(2.0f, moveTo(1.0f, kToyPanelHome)));
  for (size_t k = 0; k < size_t(kToysShownAtStart); ++k)
    toyThumbs_[k]->runAction(delayed(2.0f, moveTo(1.0f, kToyAt[k])));
}

// =============================================================================================
// Toys into the slots

void Locker_View::pickToy(Vec2 p) {
  for (size_t k = 0; k < toys_.size(); ++k) {
    engine::Sprite* thumb = toyThumbs_[k];
    // A moving thumb (sliding in, rising a row, flying home, fading in) is not taken.
    if (!hits(thumb, p) || thumb->getNumberOfRunningActions() > 0 || !toys_.take(k)) continue;
    toys_[k].home = thumb->getPosition();
    for (size_t j = 0; j < toyThumbs_.size(); ++j) toyThumbs_[j]->setLocalZOrder(j == k ? 15 : 10);
    acceptPick();
  }
}

void Locker_View::dragToys(Vec2 p) {
  auto place = [this](size_t toy, size_t slot) { placeToy(toy, slot); };
  if (toys_.followByHitToFirstSpot(p, toyHits_, slotMarkers_, place)) endThisTouch();
}

void Locker_View::placeToy(size_t k, size_t j) {
  slotMarkers_[j]->setPosition(kParked);  // taken at once: no second toy can land in it
  engine::Sprite* thumb = toyThumbs_[k];
  thumb->stopAllActions();
  thumb->setOpacity(kPlacedMark);
  thumb->runAction(sequence(jumpTo(0.09f, kSlotAt[j], 50, 1), hide()));
  praiseAfter(1.0f);
  engine::Sprite* placed = placedToys_[j];
  placed->setTexture(toyImage(k));  // the dropped toy's own picture
  placed->setPosition(kSlotAt[j]);
  placed->setScale(1.0f);
  placed->setAnchorPoint({0.5f, 0.0f});
  placed->setVisible(false);
  placed->runAction(delayed(k == kToys - 1 ? 0.5f : 0.09f, show()));
  for (size_t m = k + 1; m < toys_.size(); ++m) {
    if (toys_[m].state > DragGroup::Held) continue;  // placed: out of the panel
    toyThumbs_[m]->runAction(moveBy(0.5f, kToyRowUp));
    if (m >= size_t(kToysShownAtStart)) ++toyShifts_[m];
  }
}

void Locker_View::fadeInRisenToys(Vec2) {
  for (size_t m = size_t(kToysShownAtStart); m < toys_.size(); ++m)
    if (toyShifts_[m] == int(m) + 1 - kToysShownAtStart)  // it has reached the lowest row
      toyThumbs_[m]->runAction(delayed(0.5f, fadeTo(0.01f, kShownMark)));
}

void Locker_View::closeToysWhenAllPlaced(Vec2) {
  if (!toys_.closeIfAllPlaced()) return;
  endStage({.next = ToysPlaced,
            .out = {{{toyPanel_}, moveBy(0.5f, kOut)}},
            .own = [this] { addSparkle(kFinishBurst, {512, 384}); },
            .sounds = {kClap, kParticleSound},
            .in = {{{freshener_}, moveTo(1.0f, kFreshenerHome), 1.0f}},
            .later = {{ENGINE_SEL(FramedActivity::rendomsound), 0.25f}},
            .hintAfter = 2.0f,
            .thenStep = FreshenerWaits,
            .thenAfter = 2.1f});
}

void Locker_View::returnToys(Vec2) {
  toys_.sendHome(*this, ENGINE_SEL(Locker_View::ToysZorder_Decrease), std::nullopt);
}

// =============================================================================================
// Freshener, flower, stickers

// The freshener sprays at the door, twice, and leaves; the flower fades in.
void Locker_View::sprayFreshener() {
  endStage({.next = FreshenerSprayed,
            .out = {{{freshener_},
                     sequence(jumpTo(0.5f, kFreshenerJump, 100, 1), delay(0.6f),
                              moveTo(1.0f, kFreshenerHome), moveBy(1.0f, kOut))},
                    {{freshenerMist_},
                     sequence(show(), delay(0.2f), hide(), delay(0.2f), show(), delay(0.2f),
                              hide()),
                     0.5f, true}},
            .sounds = {"cleaningSprayk.mp3"},
            .in = {{{flower_}, fadeIn(1.0f), 1.0f}},
            .effectAfter = 1.0f,
            .hintAfter = 3.1f,
            .thenStep = FlowerWaits,
            .thenAfter = 3.2f});
}

// The locker closes after 3 s, the close-up leaves after 4 s, the sticker row comes up after 5 s.
void Locker_View::tapFlower(Vec2 p) {
  if (!hits(flower_, p)) return;
  common::StageEnd row{.next = Stickers,
                       .hide = {flower_},
                       .out = {{{flowerBurst_}, sequence(show(), delay(3.0f), hide())},
                               {{openDoor_, lockerInside_}, hide(), 3.0f},
                               {{closedDoors_[1]}, show(), 3.0f},
                               {common::nodes(toyThumbs_, placedToys_), fadeOut(0.01f), 3.0f},
                               {{lockerPopUp_}, moveTo(1.0f, kLockerParked), 4.0f}},
                       .own = [this] { hideHint(); },
                       .sounds = {"wowk.mp3", kClick},
                       .in = {{{stickerPanel_}, moveTo(1.0f, kStickerPanelUp), 5.0f},
                              {{done_}, moveTo(1.0f, kDoneUp), 5.0f}},
                       .laterSounds = {{"Door_Sound", "door_closek.mp3", 3.0f}}};
  for (int n = 1; n <= kStickers; ++n)
    row.in.push_back({{stickerThumbs_[size_t(n - 1)]}, moveTo(1.0f, stickerUp(n)), 5.0f});
  endStage(row);
}

void Locker_View::pickStickerOrTapDone(Vec2 p) {
  for (size_t n = 0; n < stickerThumbs_.size(); ++n) {
    engine::Sprite* thumb = stickerThumbs_[n];
    // A thumb coming into view has its fade running: it is not taken yet.
    if (!hits(thumb, p) || thumb->getNumberOfRunningActions() > 0 || !stickers_.take(n)) continue;
    stickers_[n].home = thumb->getPosition();
    acceptPick();
    endThisTouch();
    return;
  }
  if (!hits(done_, p)) return;
  for (size_t n = 0; n < stickerThumbs_.size(); ++n)
    if (stickerInPanel(n)) stickerThumbs_[n]->runAction(moveBy(0.5f, kPanelDown));
  finish(false);
  endThisTouch();
}

// A held sticker follows the finger, a little faint over the sticker area; it is placed only
// where it is let go.
void Locker_View::dragStickers(Vec2 p) {
  stickers_.followUntil(p, [this](size_t n) {
    stickerThumbs_[n]->setOpacity(meets(stickerThumbs_[n], stickerArea_) ? kPlacedMark : kShownMark);
    return false;
  }, {});
}

// Let go over the area (where the last move left it), a sticker stays and the thumbs after it
// close the gap; elsewhere it flies home.
void Locker_View::releaseStickers(Vec2) {
  stickers_.releaseOnto(stickerArea_, [this](size_t n) {
    for (size_t m = n + 1; m < stickerThumbs_.size(); ++m) {
      if (!stickerInPanel(m)) continue;
      stickerThumbs_[m]->runAction(moveBy(0.5f, kStickerGap));
      if (m >= size_t(kLastTwoStickers)) --stickerShifts_[m - size_t(kLastTwoStickers)];
    }
  }, [this](size_t n) { common::returnTool(stickerThumbs_[n], stickers_[n].home); });
}

void Locker_View::revealLastStickers(Vec2) {
  for (size_t i = 0; i < stickerShifts_.size(); ++i) {
    const size_t n = size_t(kLastTwoStickers) + i;
    if (stickerShifts_[i] != -int(i + 1) || stickers_[n].state != StickerUnseen) continue;
    stickers_[n].state = StickerWaits;
    stickerThumbs_[n]->runAction(delayed(0.5f, fadeTo(0.01f, kShownMark)));
  }
}

bool Locker_View::stickerInPanel(size_t n) const {
  return stickers_[n].state == StickerWaits || stickers_[n].state == StickerUnseen;
}

void Locker_View::finishWhenAllStickersPlaced(Vec2) {
  if (stickers_.allIn(DragGroup::Placed)) finish(true);
}

void Locker_View::finish(bool allPlaced) {
  for (size_t n = 0; n < stickers_.size(); ++n) stickers_[n].state = StickersClosed;
  endStage({.next = Finished,
            .out = {{{stickerPanel_, done_}, moveBy(0.5f, kPanelDown)}},
            .own = [this] { addSparkle(kFinishBurst, {512, 384}); },
            .sounds = {"cheerk.mp3", kParticleSound}});
  praiseAfter(0.25f);
  topBar_.bringNextIn(allPlaced ? kNextAfterAllStickers : kNextAfterDone, 1.0f);
}
