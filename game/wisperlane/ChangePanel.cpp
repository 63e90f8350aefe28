/*
 * Carries a tap through opening an item, choosing a thumb, restyling the item and folding the fan.
 * openAt and chooseAt act only while idle() holds; open, choose and fold then start action
 * sequences whose callbacks change the state later. The owner's *open_ tells which item is open,
 * and chosen_ carries the option from choose to restyle and fold. bind has to come first, because
 * open_ is null until then, and the panel must outlive its actions, because the callbacks capture
 * this.
 */
#include "wisperlane/ChangePanel.h"

#include <vector>

#include "common/Actions.h"
#include "common/AssetNames.h"
#include "common/Nodes.h"
#include "common/Particles.h"
#include "common/Sounds.h"
#include "wisperlane/SceneNames.h"

namespace wisperlane {

namespace {
// Only the pointer is captured, so the text of the name must live until the action has run.
engine::ActionPtr playing(const char* sound) {
  return call([sound] { common::playOnce(sound); });
}
std::string picture(const char* format, int pair, int option) {
  return pair ? common::pairPicture(format, pair, option) : common::numbered(format, option);
}
}  // namespace

bool ChangePanel::openAt(Vec2 point) {
  for (int c = 1; c <= kItems; ++c) {
    if (!common::hits(items_[size_t(c)].node, point) || !idle()) continue;
    // Shared thumbs may go straight from item 2 to item 3, so only a tap on 2 itself is refused;
    // own thumbs have to fold first, so an open item blocks the others too.
    if (way_.shared ? *open_ == c : *open_ != 0) continue;
    open(c);
    return true;
  }
  return false;
}

bool ChangePanel::chooseAt(Vec2 point) {
  for (int o = 1; *open_ && o <= kThumbs; ++o) {
    const engine::Sprite* th = items_[size_t(*open_)].thumbs[size_t(o - 1)];
    if (!common::hits(th, point) || !idle()) continue;
    // The guard covers the panel as a whole; this also refuses a single shared thumb that is still
    // flying or pulsing.
    if (way_.shared && th->getNumberOfRunningActions() != 0) continue;
    choose(o);
    return true;
  }
  return false;
}

void ChangePanel::open(int c) {
  // busy_ matters only without a guard node; with one, idle() looks at the guard's running actions
  // instead.
  busy_ = !guard_;
  common::playOnce(way_.tapSound);
  *open_ = c;
  if (hooks_.opened) hooks_.opened(c);
  const Item& it = items_[size_t(c)];
  for (int n = 1; n <= kThumbs; ++n) {
    engine::Sprite* th = it.thumbs[size_t(n - 1)];
    if (!th) continue;
    // With the defaults thumb 5 waits 0.2 + 0.8 = 1.0 s and lands at 1.26 s, within the 2 s
    // openGuard.
    const float wait = way_.leaves + 0.2f * float(n - 1);
    const float seconds = n == 1 && it.firstFlight > 0.0f ? it.firstFlight : way_.flight;
    const engine::ActionPtr move = moveTo(seconds, it.targets[size_t(n - 1)]);
    const bool soundsLanded = n <= way_.soundsOnLandingUpTo;
    std::vector<engine::ActionPtr> steps, flight;
    if (wait > 0.0f) steps.push_back(delay(wait));
    if (way_.shared) {
      // The thumbs may still carry actions from the item shown before, including fold's delayed
      // parking, which would clear *open_ under the new item.
      th->stopAllActions();
      th->setScale(1.0f);
      th->setPosition(kParked);
      th->setTexture(picture(it.thumbPicture, it.pair, n));
      steps.push_back(place(it.at));
      flight = {easeBounceOut(move)};
    } else {
      flight = {scaleTo(seconds, 1.0f), move};
    }
    if (!soundsLanded) flight.push_back(playing(way_.flySound));
    steps.push_back(spawn(std::move(flight)));
    if (soundsLanded) steps.push_back(playing(way_.flySound));
    // The last thumb to leave frees the panel. This step stands before the squash, so taps are
    // answered while that still plays.
    if (n == kThumbs && !guard_) steps.push_back(call([this, c] {
      busy_ = false;
      if (hooks_.ready) hooks_.ready(c);
    }));
    if (!way_.shared) steps.push_back(common::squash());
    th->runAction(sequence(std::move(steps)));
  }
  hold(way_.openGuard);
}

void ChangePanel::choose(int o) {
  const int c = *open_;
  const Item& it = items_[size_t(c)];
  engine::Sprite* chosen = it.thumbs[size_t(o - 1)];
  busy_ = !guard_;
  done_[size_t(c)] = true;
  ++choices_;
  chosen_ = o;
  common::playOnce(way_.tapSound);
  for (engine::Sprite* th : it.thumbs) {
    if (!th || (!way_.shared && th != chosen)) continue;
    if (way_.shared) th->setScale(1.0f);
    else th->setOpacity(way_.heldOpacity);
    th->stopAllActions();
  }
  if (way_.shared) chosen->runAction(common::pulse(1.05f, 1.0f, 0.2f));
  if (hooks_.chosen) hooks_.chosen(c, o);
  if (way_.shared) {
    restyle(c);
    hold(way_.choiceGuard);
    // When foldsAfter is negative, *open_ keeps c: openAt goes on refusing this item, while its
    // thumbs can be chosen again once idle and still.
    if (way_.foldsAfter >= 0.0f) fold(c);
    return;
  }
  chosen->runAction(sequence(scaleTo(0.2f, 0.95f), scaleTo(0.2f, 1.0f)));
  // If there is no particle system, layer_ runs the sequence and waits the same sparkleFlight, so
  // the restyle and the fold keep their timing.
  engine::ParticleSystem* sparkle =
      common::spawnParticle(layer_, way_.sparkle, chosen->getPosition(), 1.0f, 0);
  if (sparkle) sparkle->setDuration(0.5f);
  const Vec2 to = way_.sparklesToFold ? it.at : it.node->getPosition();
  (sparkle ? sparkle : layer_)
      ->runAction(sequence(sparkle ? moveTo(it.sparkleFlight, to) : delay(it.sparkleFlight),
                           call([this, c] { restyle(c); }), delay(way_.foldsAfter),
                           call([this, c] { fold(c); })));
}

void ChangePanel::restyle(int c) {
  const Item& it = items_[size_t(c)];
  if (engine::Sprite* item = it.restyled ? it.restyled : it.node) {
    item->setTexture(picture(it.usePicture, it.pair, chosen_));
    if (!way_.shared) item->runAction(sequence(scaleTo(0.4f, 1.1f), scaleTo(0.4f, 1.0f)));
    else if (way_.squashesChoice) item->runAction(common::squash());
    else item->setVisible(true);
  }
  if (hooks_.restyled) hooks_.restyled(c);
}

void ChangePanel::fold(int c) {
  const Item& it = items_[size_t(c)];
  if (way_.shared) {
    for (engine::Sprite* th : it.thumbs)
      th->runAction(common::delayed(way_.foldsAfter, call([this, th] {
                                      // Ends the chosen thumb's pulse too, before the thumb is
                                      // parked.
                                      th->stopAllActions();
                                      th->setPosition(kParked);
                                      *open_ = 0;
                                    })));
    return;
  }
  // Thumb 5 starts at once and thumb 1 after 0.8 s, so the fan is back after 1.3 s.
  for (int n = kThumbs; n >= 1; --n) {
    engine::Sprite* th = it.thumbs[size_t(n - 1)];
    const bool soundsFirst = n <= way_.foldSoundsFirstUpTo;
    std::vector<engine::ActionPtr> steps{delay(0.2f * float(kThumbs - n))};
    if (soundsFirst) steps.push_back(playing(way_.flySound));
    steps.push_back(spawn(scaleTo(0.5f, 0.0f), moveTo(0.5f, it.at)));
    if (!soundsFirst) steps.push_back(playing(way_.flySound));
    // Thumb 1 is the last one back, so it closes the cycle: the opacity lowered in choose is
    // restored, and the panel is already free when the folded hook runs. Capturing it by reference
    // holds because items_ is a member array.
    if (n == 1) steps.push_back(call([this, c, &it] {
      busy_ = false;
      it.thumbs[size_t(chosen_ - 1)]->setOpacity(255);
      *open_ = 0;
      if (hooks_.folded) hooks_.folded(c);
    }));
    th->runAction(sequence(std::move(steps)));
  }
}

}  // namespace wisperlane
