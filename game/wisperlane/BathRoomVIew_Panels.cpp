// The bathroom's choice panels: a panel opened from its item, a thumb chosen, the item restyled and
// the panel folded.
#include "wisperlane/BathRoomVIew.h"

#include "wisperlane/BathRoomRows.h"
#include "wisperlane/Hand_Indication.h"
#include "wisperlane/coin_panal.h"

using B = BathRoomVIew;
using namespace bathroom;

// ---- the choice panels ----

void B::openOrChoosePanel(Vec2 point) {
  // The guard is read once, on entry. openPanel and chooseThumb raise it during this same call, so
  // from here on only choices_ and panelOpen_ decide what the touch does.
  if (panelGuard_) return;
  for (int panel = 0; panel < 4; ++panel) {
    engine::Sprite* item = changeItem(panel);
    // Opening a panel moves choices_ off Choosable, so where two items overlap the lower-numbered
    // one opens and the others no longer answer.
    if (common::hits(item, point) && choices_ == Choosable) openPanel(panel);
  }
  for (int panel : kChoosingOrder) {
    if (!panelOpen_[size_t(panel)]) continue;
    for (int n = 1; n <= 5; ++n) {
      engine::Sprite* t = thumb(panel, n);
      // chooseThumb clears this flag, so it is read again for each thumb: one touch cannot choose
      // two thumbs of a panel.
      if (panelOpen_[size_t(panel)] && common::hits(t, point)) chooseThumb(panel, n);
    }
  }
}

// The guard stays up until the fifth thumb has landed and its sequence calls panelReady.
void B::openPanel(int panel) {
  const PanelRow& row = kPanels[panel];
  panelGuard_ = 1;
  common::playOnce("button_touch.mp3");
  showChoices(PanelOpen);
  arrow(row.arrow)->setVisible(false);
  panelOpen_[size_t(panel)] = 1;
  for (int n = 1; n <= 5; ++n) {
    const float flight = n == 1 ? row.firstFlight : 0.3f;
    const Vec2 to = row.slots[size_t(n - 1)];
    std::vector<engine::ActionPtr> steps;
    if (n > 1) steps.push_back(delay(kThumbDelays[n - 1]));
    // Thumbs 1 to 3 sound on landing, 4 and 5 as they set off.
    if (n <= 3) {
      steps.push_back(spawn(scaleTo(flight, 1.0f), moveTo(flight, to)));
      steps.push_back(sound("bandageout.mp3"));
    } else {
      steps.push_back(spawn(scaleTo(flight, 1.0f), moveTo(flight, to), sound("bandageout.mp3")));
    }
    if (n == 5) steps.push_back(call([this, panel] { panelReady(panel); }));
    steps.push_back(wobble());
    thumb(panel, n)->runAction(sequence(std::move(steps)));
  }
}

void B::showChoices(int mark) {
  choices_ = mark;
  // The mark doubles as the items' opacity, so it must lie between 0 and 255 or the cast would cut
  // it.
  for (int p = 0; p < 4; ++p) changeItem(p)->setOpacity(uint8_t(mark));
}

void B::panelReady(int panel) {
  panelGuard_ = 0;
  if (panelHinted_[size_t(panel)]) return;
  tapHand_.pointAt(kPanels[panel].hint);
  panelHinted_[size_t(panel)] = 1;
}

void B::chooseThumb(int panel, int n) {
  panelGuard_ = 1;
  ++choiceCount_;
  common::playOnce("button_touch.mp3");
  panelOpen_[size_t(panel)] = 0;
  tapHand_.conceal();
  // restyleItem and foldPanel read this member later, from callbacks. The guard keeps another
  // choice from replacing it in between.
  chosenThumb_ = n;
  engine::Sprite* t = thumb(panel, n);
  t->setOpacity(Held);
  t->stopAllActions();
  // Tested for equality, so choices past the count do not call it again.
  if (choiceCount_ == kChoicesForNext && overlays_.coin) overlays_.coin->Enter_Next_Btn();
  t->runAction(sequence(scaleTo(0.2f, 0.95f), scaleTo(0.2f, 1.0f)));
  choiceSparkle_ = common::spawnParticle(this, "doneParticles.plist", t->getPosition(), 1.0f, 0);
  const PanelRow& row = kPanels[panel];
  engine::ActionPtr steps = sequence(moveTo(row.sparkleFlight, changeItem(panel)->getPosition()),
                                     call([this, panel] { restyleItem(panel); }), delay(0.5f),
                                     call([this, panel] { foldPanel(panel); }));
  if (choiceSparkle_) {
    choiceSparkle_->setDuration(0.5f);
    choiceSparkle_->runAction(std::move(steps));
  } else {
    // With no sparkle to carry the steps, the view runs them with the same waits. Otherwise the
    // panel would never fold and the guard would stay up.
    runAction(common::delayed(row.sparkleFlight, call([this, panel] { restyleItem(panel); }),
                              delay(0.5f), call([this, panel] { foldPanel(panel); })));
  }
}

void B::restyleItem(int panel) {
  const PanelRow& row = kPanels[panel];
  engine::Sprite* item = changeItem(panel);
  item->setTexture(common::numbered(row.newImage, chosenThumb_));
  item->runAction(sequence(scaleTo(0.4f, 1.1f), scaleTo(0.4f, 1.0f)));
  praiseAt(row.sparkleAt);
}

void B::foldPanel(int panel) {
  const PanelRow& row = kPanels[panel];
  for (int n = 5; n >= 1; --n) {
    const bool soundAtStart = n <= 2;
    std::vector<engine::ActionPtr> steps;
    // The delays are dealt in reverse: thumb 5 takes entry 0 and thumb 1 takes entry 4.
    steps.push_back(delay(kThumbDelays[5 - n]));
    if (soundAtStart) steps.push_back(sound("bandageout.mp3"));
    steps.push_back(spawn(scaleTo(0.5f, 0.0f), moveTo(0.5f, row.foldTo)));
    if (!soundAtStart) steps.push_back(sound("bandageout.mp3"));
    if (n == 1)
      steps.push_back(call([this, panel] {
        // The choice ends here, on thumb 1's sequence: the guard drops, the chosen thumb loses its
        // Held opacity and the items can open panels again.
        panelGuard_ = 0;
        thumb(panel, chosenThumb_)->setOpacity(Ready);
        showChoices(Choosable);
        panelOpen_[size_t(panel)] = 0;
      }));
    thumb(panel, n)->runAction(sequence(std::move(steps)));
  }
}
