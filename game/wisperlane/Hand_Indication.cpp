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

// The end every hand hint shares: faded out at once and parked.
engine::ActionPtr fadeAndPark() {
  return sequence(fadeTo(0.0f, 0), place(Hand_Indication::kParking));
}
}  // namespace

bool Hand_Indication::init() {
  if (!Layer::init()) return false;
  praiseGuard_ = addSprite(this, kHand, {0.0f, 0.0f}, 0, 0.0f);
  handA_ = addParked(this, kHand, {0.3f, 1.0f});
  handB_ = addParked(this, kHand, {0.5f, 0.5f});
  for (engine::Sprite* hand : {handA_, handB_}) {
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
  for (int i = 1; i <= kNumberedArrows; ++i) {
    arrows2_[i] = addParked(this, kArrow, {0.5f, 0.0f});
    if (arrows2_[i]) arrows2_[i]->setVisible(false);
  }
  return true;
}

engine::Sprite* Hand_Indication::arrow2(int index) const {
  return index >= 1 && index <= kNumberedArrows ? arrows2_[index] : nullptr;
}

// ---- hand A ----

void Hand_Indication::OneWayMove(engine::Vec2 from, engine::Vec2 to, int angle, float wait,
                                 float scale, int times) {
  if (!handA_) return;
  handA_->setPosition(from);
  handA_->setRotation(float(angle));
  handA_->setScale(scale);
  engine::ActionPtr pass = sequence(fadeTo(0.0f, 255), moveTo(1.0f, to), fadeTo(0.5f, 0), place(from));
  handA_->runAction(sequence(delay(wait), repeat(pass, unsigned(times)), fadeAndPark()));
}

void Hand_Indication::Blink(engine::Vec2 pos, int angle, float wait, float scale, int times) {
  if (!handA_) return;
  handA_->stopAllActions();
  handA_->setPosition(pos);
  handA_->setRotation(float(angle));
  handA_->setScale(scale);
  engine::ActionPtr pass = sequence(fadeTo(0.5f, 255), fadeTo(0.5f, 0));
  handA_->runAction(sequence(delay(wait), repeat(pass, unsigned(times)), fadeAndPark()));
}

void Hand_Indication::TapEffect(engine::Vec2 pos, float wait, float scale, int times, int angle) {
  if (!handA_) return;
  handA_->setPosition(pos);
  handA_->setOpacity(0);
  handA_->setRotation(float(angle));
  engine::ActionPtr press = sequence(scaleTo(0.3f, scale - 0.1f), scaleTo(0.3f, scale));
  handA_->runAction(sequence(delay(wait), fadeTo(0.0f, 255), repeat(press, unsigned(times))));
}

void Hand_Indication::HideHand() {
  for (engine::Sprite* hand : {handA_, handB_}) {
    if (!hand) continue;
    hand->stopAllActions();
    hand->setOpacity(0);
    hand->setPosition(kParking);
  }
}

// ---- hand B ----

void Hand_Indication::ghostPass(engine::Vec2 from, engine::Vec2 to, int angle, float wait,
                                float scale, int times, engine::ActionPtr atTarget,
                                bool turnsUpright) {
  if (!handB_) return;
  handB_->setPosition(from);
  handB_->setRotation(float(angle));
  handB_->setScale(scale);
  std::vector<engine::ActionPtr> pass;
  if (turnsUpright) pass.push_back(rotateTo(0.0f, 0.0f));
  pass.push_back(fadeTo(0.0f, kGhostOpacity));
  pass.push_back(moveTo(1.0f, to));
  if (atTarget) pass.push_back(atTarget);
  pass.push_back(fadeTo(0.5f, 0));
  pass.push_back(place(from));
  handB_->runAction(
      sequence(delay(wait), repeat(sequence(std::move(pass)), unsigned(times)), fadeAndPark()));
}

void Hand_Indication::OneWayMove_Blink(engine::Vec2 from, engine::Vec2 to, int angle, float wait,
                                       float scale, int times) {
  ghostPass(from, to, angle, wait, scale, times, nullptr, false);
}

void Hand_Indication::OneWayMove_MoveTool(engine::Vec2 from, engine::Vec2 to, int angle,
                                          float wait, float scale, int times) {
  engine::ActionPtr wiggle = sequence(moveBy(0.2f, {10, 0}), moveBy(0.2f, {-10, 0}),
                                      moveBy(0.2f, {10, 0}), moveBy(0.2f, {-10, 0}));
  ghostPass(from, to, angle, wait, scale, times, wiggle, true);
}

void Hand_Indication::OneWayMove_Rotate(engine::Vec2 from, engine::Vec2 to, int angle, float wait,
                                        float scale, int times) {
  engine::ActionPtr rock = repeat(sequence(rotateBy(0.2f, 5.0f), rotateBy(0.2f, -5.0f)), 3);
  ghostPass(from, to, angle, wait, scale, times, rock, true);
}

// ---- arrows ----

void Hand_Indication::bounceArrow(engine::Sprite* arrow, engine::Vec2 pos, float wait, float scale,
                                  int times) {
  if (!arrow) return;
  arrow->setScale(scale);
  arrow->setPosition(pos);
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
  arrow->setOpacity(255);
  bounceArrow(arrow, pos, wait, scale, times);
}

void Hand_Indication::HideArrow1() {
  if (!arrow1_) return;
  arrow1_->stopAllActions();
  arrow1_->setVisible(false);
  arrow1_->setPosition(kParking);
}

void Hand_Indication::HideArrow2(int index) {
  engine::Sprite* arrow = arrow2(index);
  if (!arrow) return;
  arrow->stopAllActions();
  arrow->setOpacity(0);
  arrow->setPosition(kParking);
}

void Hand_Indication::HideAllArrow2(int n) {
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
    p->stopSystem();
    addChild(p, 0);
  } else {
    engine::log("particle list could not be read");
  }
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

void Hand_Indication::Particle1(engine::Vec2 pos, float wait, bool full) {
  if (full)
    burstAfter(FullBurst1, "fullscreen_star.plist", pos, wait, "DD_Full_Screen.mp3", false);
  else
    burstAfter(SmallBurst1, "toolComplete.plist", pos, wait, "tool_complete.mp3", true);
}

const char* Hand_Indication::praiseClip(int count) {
  return count >= 1 && count <= 10 ? kPraise[count - 1] : nullptr;
}

void Hand_Indication::Appriciation() {
  if (app_cnt >= 10) app_cnt = 0;
  if (!praiseGuard_ || praiseGuard_->getNumberOfRunningActions() > 0) return;
  ++app_cnt;
  praiseGuard_->runAction(delay(kPraiseGuard));
  engine::log("cnt %d", app_cnt);
  if (const char* clip = praiseClip(app_cnt)) common::playOnce(clip);
}
