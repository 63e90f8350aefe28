/*
 * Shows timed hints by running action sequences on nodes that init creates once and that wait
 * parked between uses. Hand hints fill a common::HintRow and give it to handA_ or handB_, while
 * the arrows share bounceArrow. Bursts differ: each call creates a particle system, and its start
 * waits on the overlay layer itself, where ShowOverlay can cancel it. A small burst ends in
 * Appriciation, where praiseGuard_ keeps the clips apart and app_cnt, held outside the class,
 * picks the next one. init has to run first, since the node pointers are null until then.
 */
#include "wisperlane/Hand_Indication.h"

#include "base/globals.h"
#include "common/Nodes.h"
#include "common/Sounds.h"

using namespace engine::actions;
using common::addSprite;

namespace {
constexpr const char* kHand = "A_Hand_Indication.png";
constexpr const char* kArrow = "arrow.png";
constexpr uint8_t kGhostOpacity = 150;

constexpr const char* kPraise[] = {"amazing.mp3",   "awesome.mp3",  "perfect.mp3",
                                   "fantastic.mp3", "great.mp3",    "welldone.mp3",
                                   "wonderful.mp3", "you_are_very_telented.mp3",
                                   "you_have_got_skills.mp3", "excellent.mp3"};

engine::Sprite* addParked(engine::Node* parent, const char* image, engine::Vec2 anchor) {
  return addSprite(parent, image, Hand_Indication::kParking, 0, anchor);
}
}  // namespace

bool Hand_Indication::init() {
  if (!Layer::init()) return false;
  // Serves as a timer: Appriciation runs a delay on this sprite and plays nothing while that delay
  // lasts.
  praiseGuard_ = addSprite(this, kHand, {0.0f, 0.0f}, 0, 0.0f);
  handA_.adopt(addParked(this, kHand, {0.3f, 1.0f}));
  handB_.adopt(addParked(this, kHand, {0.5f, 0.5f}));
  for (engine::Sprite* hand : {handA(), handB()}) {
    if (!hand) continue;
    hand->setScale(0.0f);
    hand->setOpacity(0);
  }
  for (engine::Sprite*& ring : rings_) {
    ring = addParked(this, "Round_indication.png", {0.5f, 0.5f});
    if (ring) {
      ring->setScale(0.0f);
      ring->setOpacity(0);
    }
  }
  arrow1_ = addParked(this, kArrow, {0.5f, 0.0f});
  if (arrow1_) arrow1_->setVisible(false);
  // Counted from 1 to match the callers' indices; element 0 stays null.
  for (int i = 1; i <= kNumberedArrows; ++i) {
    arrows2_[i] = addParked(this, kArrow, {0.5f, 0.0f});
    if (arrows2_[i]) arrows2_[i]->setVisible(false);
  }
  return true;
}

// The range check keeps a caller's index inside arrows2_; the arrow methods take the null as
// nothing to do.
engine::Sprite* Hand_Indication::arrow2(int index) const {
  return index >= 1 && index <= kNumberedArrows ? arrows2_[index] : nullptr;
}

// ---- hand A ----

namespace {
// A hint of `times` passes after `wait` (-1 is taken as unsigned: until a hide stops it), then
// faded out and parked; it leaves the hand's running hint running beside it.
common::HintRow passes(common::HintKind kind, engine::Vec2 from, engine::Vec2 to, int angle,
                       float wait, float scale, int times) {
  return {.step = 0, .kind = kind, .from = from, .to = to, .timing = {.lead = wait},
          .rotation = float(angle), .passes = unsigned(times), .parkAt = Hand_Indication::kParking,
          .scale = scale, .keepsRunning = true};
}
}  // namespace

void Hand_Indication::OneWayMove(engine::Vec2 from, engine::Vec2 to, int angle, float wait,
                                 float scale, int times) {
  handA_.show(passes(common::HintKind::FadedDrag, from, to, angle, wait, scale, times));
}

// Starts from the same row as a drag, with an empty target because the hand stays at pos. Clearing
// keepsRunning makes this hint replace the running one instead of joining it.
void Hand_Indication::Blink(engine::Vec2 pos, int angle, float wait, float scale, int times) {
  common::HintRow row = passes(common::HintKind::FadedBlink, pos, {}, angle, wait, scale, times);
  row.timing.move = 0.5f;
  row.keepsRunning = false;
  handA_.show(row);
}

// Built without passes() because scale goes into the row's amount here, not its scale, and no
// parking place is given.
void Hand_Indication::TapEffect(engine::Vec2 pos, float wait, float scale, int times, int angle) {
  handA_.show({.step = 0, .kind = common::HintKind::Press, .from = pos, .timing = {.lead = wait},
               .rotation = float(angle), .amount = scale, .passes = unsigned(times),
               .keepsRunning = true});
}

void Hand_Indication::HideHand() {
  handA_.park(kParking);
  handB_.park(kParking);
}

// ---- hand B ----

void Hand_Indication::ghostPass(engine::Vec2 from, engine::Vec2 to, int angle, float wait,
                                float scale, int times, common::HintFlourish atTarget,
                                bool turnsUpright) {
  // The three hand B hints share this row and differ only in the flourish at the target and in
  // turning upright.
  common::HintRow row = passes(common::HintKind::FadedDrag, from, to, angle, wait, scale, times);
  row.shownOpacity = kGhostOpacity;
  row.upright = turnsUpright;
  row.flourish = atTarget;
  handB_.show(row);
}

void Hand_Indication::OneWayMove_Blink(engine::Vec2 from, engine::Vec2 to, int angle, float wait,
                                       float scale, int times) {
  // No flourish and no turn: this is hand B's plain drag.
  ghostPass(from, to, angle, wait, scale, times, common::HintFlourish::None, false);
}

void Hand_Indication::OneWayMove_MoveTool(engine::Vec2 from, engine::Vec2 to, int angle,
                                          float wait, float scale, int times) {
  ghostPass(from, to, angle, wait, scale, times, common::HintFlourish::Wiggle, true);
}

void Hand_Indication::OneWayMove_Rotate(engine::Vec2 from, engine::Vec2 to, int angle, float wait,
                                        float scale, int times) {
  ghostPass(from, to, angle, wait, scale, times, common::HintFlourish::Rock, true);
}

// ---- arrows ----

void Hand_Indication::bounceArrow(engine::Sprite* arrow, engine::Vec2 pos, float wait, float scale,
                                  int times) {
  if (!arrow) return;
  arrow->setScale(scale);
  arrow->setPosition(pos);
  // The arrow already sits at pos but stays hidden until the wait ends. With wait 1 and times 3 it
  // shows at 1 s, bounces for 1.2 s, then is hidden and parked at 2.2 s. The jump has no offset,
  // so each bounce ends where it began.
  arrow->runAction(sequence(delay(wait), show(),
                            repeat(jumpBy(0.4f, {0, 0}, 10.0f, 1), unsigned(times)), hide(),
                            place(kParking)));
}

void Hand_Indication::Arrow1Indi(engine::Vec2 pos, float wait, float scale, int times) {
  bounceArrow(arrow1_, pos, wait, scale, times);
}

void Hand_Indication::Arrow2Indi(engine::Vec2 pos, float wait, float scale, int times, int index) {
  engine::Sprite* arrow = arrow2(index);
  if (!arrow) return;
  // HideArrow2 conceals the arrow through its opacity, which show() does not restore; without this
  // line an arrow hidden that way would bounce unseen.
  arrow->setOpacity(255);
  bounceArrow(arrow, pos, wait, scale, times);
}

void Hand_Indication::HideArrow1() {
  if (!arrow1_) return;
  // Stopped first, or a sequence still in its wait would show the arrow again later.
  arrow1_->stopAllActions();
  arrow1_->setVisible(false);
  arrow1_->setPosition(kParking);
}

void Hand_Indication::HideArrow2(int index) {
  engine::Sprite* arrow = arrow2(index);
  if (!arrow) return;
  // The stop also drops the sequence's own hide step, so opacity 0 is what conceals the arrow from
  // here on.
  arrow->stopAllActions();
  arrow->setOpacity(0);
  arrow->setPosition(kParking);
}

void Hand_Indication::HideAllArrow2(int n) {
  // Both limits count: n = 20 stops at arrow 15, and n = 0 touches none.
  for (int i = 1; i <= n && i <= kNumberedArrows; ++i) {
    engine::Sprite* arrow = arrows2_[i];
    if (!arrow) continue;
    arrow->stopAllActions();
    arrow->setVisible(false);
    arrow->setPosition(kParking);
  }
}

// ---- particles and praise ----

void Hand_Indication::burstAfter(Slot slot, const char* plist, engine::Vec2 pos, float wait,
                                 const char* sound, bool praise) {
  engine::ParticleSystem* p = engine::ParticleSystem::create(plist);
  if (p) {
    p->setScale(1.0f);
    p->setPosition(pos);
    // Keeps the system from emitting during the wait; resetSystem starts it when the delay ends.
    p->stopSystem();
    addChild(p, 0);
  } else {
    engine::log("particle list could not be read");
  }
  // Stored even when null: the delayed step then skips the burst but still plays the sound and, if
  // asked, the praise.
  slots_[slot] = p;
  // Runs on the overlay: the slot is read when the delay ends, as a later call may refill it.
  runAction(sequence(delay(wait), call([this, slot, sound, praise] {
                       if (slots_[slot]) slots_[slot]->resetSystem();
                       common::playOnce(sound);
                       if (praise) Appriciation();
                     })));
}

void Hand_Indication::Particle(engine::Vec2 pos, float wait, bool full) {
  if (full)
    burstAfter(FullBurst, "bg_sparkle.plist", pos, wait, "NB_Full_Screen.mp3", false);
  else
    burstAfter(SmallBurst, "toolComplete.plist", pos, wait, "tool_complete.mp3", true);
}

// Has slots of its own, so a burst from here does not take the place of one from Particle that is
// still waiting, even though the small ones look and sound the same.
void Hand_Indication::Particle1(engine::Vec2 pos, float wait, bool full) {
  if (full)
    burstAfter(FullBurst1, "fullscreen_star.plist", pos, wait, "DD_Full_Screen.mp3", false);
  else
    burstAfter(SmallBurst1, "toolComplete.plist", pos, wait, "tool_complete.mp3", true);
}

const char* Hand_Indication::praiseClip(int count) {
  // Count 1 gives the first clip and 10 the last; the limit has to match the length of kPraise.
  return count >= 1 && count <= 10 ? kPraise[count - 1] : nullptr;
}

void Hand_Indication::Appriciation() {
  // Wraps before counting: after the tenth clip 10 becomes 0, then 1, and the first clip plays
  // again. A call refused by the guard does not advance the count, so no clip is skipped.
  if (app_cnt >= 10) app_cnt = 0;
  if (!praiseGuard_ || praiseGuard_->getNumberOfRunningActions() > 0) return;
  ++app_cnt;
  praiseGuard_->runAction(delay(kPraiseGuard));
  engine::log("cnt %d", app_cnt);
  if (const char* clip = praiseClip(app_cnt)) common::playOnce(clip);
}

void Hand_Indication::ShowOverlay(bool shown) {
  // Reaches only actions run on the layer itself, which are the delays from burstAfter; hints on
  // the hands and arrows are child nodes' actions and go on. It happens for shown = true as well.
  stopAllActions();
  setVisible(shown);
}
