// The swimming pool's tray: tools brought in and sent out, the drag hand, the bobbing arrows, the
// stage bar, the finishing sparkles, the praise rotation, and the releases that send a tool or
// object home.
#include <vector>

#include "base/globals.h"
#include "wisperlane/Hand_Indication.h"
#include "wisperlane/SceneNames.h"
#include "wisperlane/SwimmingPool.h"

using P = SwimmingPool;
using wisperlane::ToolTray;
using wisperlane::TrayEase;

namespace {
// kRight and kLeft are equal and opposite, so a tool that came in by one and leaves by the other
// ends exactly where it was parked.
constexpr float kShift = ToolTray::kParkShift;
constexpr Vec2 kRight{kShift, 0.0f};
constexpr Vec2 kLeft{-kShift, 0.0f};
constexpr Vec2 kBarIn{39.66f, 384.0f};
constexpr Vec2 kBarOut{-460.34f, 384.0f};
constexpr Vec2 kGermsHintFrom{459.72f, 266.4f};
constexpr Vec2 kGermsHintTo{279.44f, 154.8f};
constexpr float kReturnFlight = 0.5f;
constexpr float kObjectReturn = 0.3f;
constexpr float kDropArrowAbove = 30.0f;
constexpr int kReturnFlightTag = common::kToolReturnTag;  // a released thing's way home; a new
                                                          // pick stops it

// The hint points each tool writes as it is called in.
struct TrayHint {
  int tool;
  Vec2 from, to;
};
// The `from` points of the sponge, glue bottle and water pipe are also where their slides end, and
// their let-go methods fly back to that point, so a row and its slide target must change together.
// The leaf bin and the valve have no row: calling them in leaves the previous hint points
// standing.
constexpr TrayHint kTrayHints[] = {
    {P::Jar, {276.73f, 115.2f}, {377.69f, 388.8f}},
    {P::ObjectBin, {278.54f, 150.0f}, {449.8f, 346.8f}},
    {P::Brush, {489.46f, 100.8f}, {863.55f, 349.2f}},
    {P::Net, {469.63f, 52.8f}, {278.54f, 198.0f}},
    {P::LiquidBottle, {449.8f, 120.0f}, {557.07f, 208.8f}},
    {P::Sponge, {417.35f, 45.6f}, {557.07f, 208.8f}},
    {P::GlueBottle, {729.24f, 274.8f}, {518.31f, 375.6f}},
    {P::WaterPipe, {412.85f, 55.2f}, {525.52f, 268.8f}},
};

// A slide of several parts by one shift; the first part's arrival plays the sound and runs `then`.
void slideParts(std::initializer_list<engine::Node*> parts, Vec2 by, float seconds, TrayEase ease,
                std::function<void()> then, const char* sound) {
  // The span in TraySlide only views this vector. That holds because slide walks the parts before
  // it returns and its arrival call captures just `then` and the sound.
  std::vector<engine::Node*> list(parts);
  ToolTray::slide({list, by, seconds, ease}, std::move(then), sound);
}
// One node's slide to a point (the move's shift read from where it stands now).
void slideTo(engine::Node* part, Vec2 to, float seconds, TrayEase ease, std::function<void()> then,
             const char* sound) {
  // Slides are relative, so the target is turned into a shift: the glue bottle at x 729.24 sent to
  // 1729.24 moves by 1000. The part should be at rest, since another move running alongside would
  // change where it ends.
  slideParts({part}, to - part->getPosition(), seconds, ease, std::move(then), sound);
}
void stopAll(std::initializer_list<engine::Node*> parts) {
  for (engine::Node* n : parts) n->stopAllActions();
}
constexpr TrayEase kIn = TrayEase::BackIn;
constexpr TrayEase kOut = TrayEase::BackOut;
}  // namespace

// ---- bringing a tool in ----

// Each tool's way in: its parts slide (back-in eased, "tools_comes.mp3" as the first arrives) and
// its arrival shows the hints of its stage.
const P::ComesRow P::kComesRows[] = {
    {Jar, &P::jarComes},
    {ObjectBin, &P::objectBinComes},
    {Brush, &P::brushComes},
    {Net, &P::netComes},
    {LeafBin, &P::leafBinComes},
    {Valve, &P::valveComes},
    {LiquidBottle, &P::liquidBottleComes},
    {Sponge, &P::spongeComes},
    {GlueBottle, &P::glueBottleComes},
    {WaterPipe, &P::waterPipeComes},
};

// The hint points are written before the tool's method runs, because the object bin passes them to
// its hand at once and several arrivals read them through handAction. A number without a row in
// either table just hides the arrow.
void P::toolsComes(int tool) {
  for (const TrayHint& row : kTrayHints)
    if (row.tool == tool) {
      hintToolPoint_ = row.from;
      hintTargetPoint_ = row.to;
    }
  for (const ComesRow& row : kComesRows)
    if (row.tool == tool) (this->*row.comes)();
  // This arrow doubles as the general pointer: every call hides it, the arrivals show it again.
  n_.binObjectArrow[1]->setVisible(false);
}

void P::jarComes() {
  slideTo(n_.jarFront, {276.73f, 105.2f}, 0.5f, kIn, [this] { n_.tapHand.reveal(); },
          "tools_comes.mp3");
  slideTo(n_.jarBack, {279.44f, 102.8f}, 0.5f, kIn, nullptr, nullptr);
  slideTo(n_.jarLid, {276.73f, 160.4f}, 0.5f, kIn, nullptr, nullptr);
}

void P::objectBinComes() {
  n_.dropMarker->setPosition(kBinMouth);
  if (overlays_.hand) {
    overlays_.hand->ShowOverlay(true);
    // Target first, tool second, the reverse of handAction's order for ToolToItsUse: here the
    // litter goes to the tool, from (449.8, 346.8) to (278.54, 150).
    overlays_.hand->OneWayMove(hintTargetPoint_, hintToolPoint_, -90, 0.0f, 0.5f, -1);
  }
  slideParts({n_.objectBinFront, n_.objectBinBack}, kRight, 0.5f, kIn,
             [this] {
               litter_ = Ready;
               addFromHighest(litterItems_, n_.binObject, kLitterHomes);
               for (int i = 1; i <= kLitter; ++i) {
                 n_.binObjectArrow[size_t(i)]->setVisible(true);
                 // Group indices count from 0 and sprite numbers from 1: i = 1 marks index kLitter
                 // - 1 and i = kLitter marks index 0, so every index is marked once.
                 showMark(litterItems_, size_t(kLitter - i));
                 common::pulseForever(n_.binObject[size_t(i)], 0.95f, 1.0f, 0.3f);
               }
               handRun();
             },
             "tools_comes.mp3");
}

void P::brushComes() {
  n_.dropMarker->setPosition(kBinMouth);
  slideParts({n_.brush}, kRight, 1.0f, kIn,
             [this] {
               handAction(ToolToItsUse);
               for (int i = 1; i <= kDusts; ++i) {
                 n_.germArrow[size_t(i)]->setVisible(true);
                 n_.germArrow[size_t(i)]->setPosition(kDustPlaces[size_t(i - 1)]);
               }
               // Has to follow the placing of the arrows, because handRun takes each arrow's
               // current position as the base of its bob.
               handRun();
             },
             "tools_comes.mp3");
}

// The thumb takes 1.0 s and the net's back 0.5 s. The arrival hangs on the thumb, the slower of
// the two, so the hints start with both parts in place.
void P::netComes() {
  n_.dropMarker->setPosition(kBinMouth);
  slideParts({n_.netThumb}, kRight, 1.0f, kIn,
             [this] {
               handAction(ToolToItsUse);
               for (int i = 1; i <= kLeaves; ++i) n_.leafArrow[size_t(i)]->setVisible(true);
               handRun();
             },
             "tools_comes.mp3");
  slideParts({n_.netBack}, kRight, 0.5f, kIn, nullptr, nullptr);
}

void P::leafBinComes() {
  ++leafBinCalls_;
  // Ends any earlier slide on these parts along with its pending arrival call, so the new shift is
  // not added to a move still running.
  stopAll({n_.leafBinBack, n_.leafBinFront});
  slideParts({n_.leafBinFront, n_.leafBinBack}, kRight, 1.0f, kIn,
             [this] { n_.tapHand.pointAt({276.73f, 73.2f}); }, "tools_comes.mp3");
}

// Mirrors the tools that come in by kRight: this one arrives by kLeft, and valveGoes takes it back
// by kRight.
void P::valveComes() {
  stopAll({n_.pipeValve, n_.pipeUse});
  slideParts({n_.pipeValve, n_.pipeUse}, kLeft, 1.0f, kIn,
             [this] { n_.tapHand.pointAt({786.03f, 196.8f}); }, "tools_comes.mp3");
}

void P::liquidBottleComes() {
  stopAll({n_.liquidThumb, n_.liquidUse});
  slideParts({n_.liquidThumb, n_.liquidUse}, kRight, 1.0f, kIn,
             [this] {
               handAction(ToolToItsUse);
               placeDropArrows();
               n_.binObjectArrow[1]->setVisible(true);
               n_.binObjectArrow[2]->setVisible(true);
               handRun();
             },
             "tools_comes.mp3");
}

void P::spongeComes() {
  slideTo(n_.sponge, {417.35f, 45.6f}, 1.0f, kIn,
          [this] {
            handAction(ToolToItsUse);
            placeDropArrows();  // seen or not as the bottle left them
            handRun();
          },
          "tools_comes.mp3");
}

void P::glueBottleComes() {
  slideTo(n_.glueBottleThumb, {729.24f, 274.8f}, 1.0f, kIn,
          [this] {
            handAction(ToolToItsUse);
            for (int i = 1; i <= kCracks; ++i) n_.crackArrow[size_t(i)]->setVisible(true);
            handRun();
          },
          "tools_comes.mp3");
  slideTo(n_.glueBottleUse, {729.24f, 274.8f}, 1.0f, kIn, nullptr, "tools_comes.mp3");
}

void P::waterPipeComes() {
  slideTo(n_.waterPipe, {412.85f, 55.2f}, 1.0f, kIn,
          [this] {
            handAction(ToolToItsUse);
            // Litter arrow 1 is borrowed for the refill spot. It is moved before handRun, or it
            // would bob about its old place; it can be shown afterwards because hidden arrows bob
            // too.
            n_.binObjectArrow[1]->setPosition(kRefillSpot);
            handRun();
            n_.binObjectArrow[1]->setVisible(true);
          },
          "tools_comes.mp3");
  slideTo(n_.pipeThumb, {412.85f, 55.2f}, 1.0f, kIn, nullptr, "tools_comes.mp3");
}

// Litter arrows 1 and 2 stand 30 above the two drop spots, as the bottle's and sponge's targets.
void P::placeDropArrows() {
  for (int i = 1; i <= 2; ++i)
    n_.binObjectArrow[size_t(i)]->setPosition(kDropSpots[size_t(i - 1)] + Vec2(0, kDropArrowAbove));
}

// ---- sending a tool out ----

// Each tool's way out, by its outgoing number.
const P::GoesRow P::kGoesRows[] = {
    {JarGoes, &P::jarGoes},
    {ObjectBinGoes, &P::objectBinGoes},
    {BrushGoes, &P::brushGoes},
    {NetAndLeafBinGo, &P::netAndLeafBinGo},
    {ValveGoes, &P::valveGoes},
    {LiquidGoes, &P::liquidGoes},
    {SpongeGoes, &P::spongeGoes},
    {GlueGoes, &P::glueGoes},
    {WaterPipeGoes, &P::waterPipeGoes},
};

void P::toolsGoes(int tool) {
  for (const GoesRow& row : kGoesRows)
    if (row.tool == tool) return (this->*row.goes)();
}

void P::jarGoes() {
  slideParts({n_.jarFront}, kLeft, 1.0f, kOut, nullptr, "tool_fly_back.mp3");
  std::vector<engine::Node*> rest{n_.jarBack, n_.jarLid};
  // The germs leave with the jar by the same 1000 units, so they keep their places relative to it.
  // Back, lid and germs take 1.5 s against the front's 1.0 s, and the front alone plays a sound.
  for (int i = 1; i <= kGerms; ++i) rest.push_back(n_.germ[size_t(i)]);
  for (engine::Node* part : rest) slideParts({part}, kLeft, 1.5f, kOut, nullptr, nullptr);
}

void P::objectBinGoes() {
  slideParts({n_.objectBinFront, n_.objectBinBack}, kLeft, 1.5f, kOut, nullptr,
             "tool_fly_back.mp3");
}

void P::brushGoes() { slideParts({n_.brush}, kLeft, 1.0f, kIn, nullptr, "tool_fly_back.mp3"); }

void P::netAndLeafBinGo() {
  slideParts({n_.netThumb}, kLeft, 1.0f, kOut, nullptr, "tool_fly_back.mp3");
  slideParts({n_.netBack}, kLeft, 0.5f, kOut, nullptr, nullptr);
  slideParts({n_.leafBinFront, n_.leafBinBack}, kLeft, 0.9f, kOut, nullptr, nullptr);
}

void P::valveGoes() {
  slideParts({n_.pipeValve, n_.pipeUse}, kRight, 1.0f, kOut, nullptr, "tools_comes.mp3");
}

void P::liquidGoes() {
  // The thumb may still be on its flight home from liquidLetGo. Stopping it keeps that move from
  // working against this slide and drops its landing call, which would start the drag hand again
  // for a tool on its way out.
  stopAll({n_.liquidThumb, n_.liquidUse});
  slideParts({n_.liquidThumb, n_.liquidUse}, kLeft, 1.0f, kIn, nullptr, "tools_comes.mp3");
}

void P::spongeGoes() { slideParts({n_.sponge}, kLeft, 1.0f, kIn, nullptr, "tools_comes.mp3"); }

void P::glueGoes() {
  slideTo(n_.glueBottleThumb, {1729.24f, 274.8f}, 1.0f, kIn, nullptr, "tools_comes.mp3");
}

void P::waterPipeGoes() {
  // The end is the working x minus 1000: 412.85 - 1000 = -587.15. As slideTo measures from where
  // the part stands, a pipe resting elsewhere still ends at this point.
  slideTo(n_.waterPipe, {-587.15f, 55.2f}, 1.0f, kIn, nullptr, "tools_comes.mp3");
  slideTo(n_.pipeThumb, {-587.15f, 55.2f}, 1.0f, kIn, nullptr, "tools_comes.mp3");
}

// ---- hints, bar, sparkles, praise ----

void P::handAction(int mode) {
  // The tray is always asked for direction 1; what differs is which points are copied into its
  // path. An unknown mode returns early, leaving the path and a hand already looping as they are.
  if (mode == GermsToJar) {
    tray_.pathStart = kGermsHintFrom;
    tray_.pathEnd = kGermsHintTo;
  } else if (mode == ToolToItsUse) {
    tray_.pathStart = hintToolPoint_;
    tray_.pathEnd = hintTargetPoint_;
  } else {
    return;
  }
  tray_.handAction(1);
}

void P::handRun() { tray_.handRun(); }

void P::progressBar(int mode) {
  if (mode == BarIn) n_.progress.slideInTo(kBarIn);
  if (mode == BarOut) n_.progress.slideOutTo(kBarOut);
}

void P::ParticleCallTools(int kind) {
  engine::ParticleSystem* p = ToolTray::sparkle(this, kind);
  // sparkle gives null outside kinds 1 to 4, so the index stays within 1..4, and when no sparkle
  // is made the previous entry stays in place.
  if (p) toolParticle_[size_t(kind)] = p;
}

// The room's own rotation, on its own counter (not the world's shared one).
void P::randomSound() { ToolTray::praise(praiseCounter_); }

// ---- touch ended: the released thing home ----

engine::ActionPtr P::returnFlight(engine::ActionPtr move, std::function<void()> arrived) {
  engine::ActionPtr flight = sequence(std::move(move), call([arrived = std::move(arrived)] {
                                        common::playOnce("tool_fly_back.mp3");
                                        if (arrived) arrived();
                                      }));
  // The tag sits on the whole sequence, so stopping by it drops the sound and the `arrived` call
  // together with the move: a flight cut short never runs its landing steps.
  flight->setTag(kReturnFlightTag);
  return flight;
}

void P::releaseGerm(Vec2) {
  germs_.releaseHeld([this](size_t i) {
    sendHome(germs_, i, n_.germArrow[size_t(numberOf(germs_, i))]);
  });
}

void P::releaseLitter(Vec2) {
  litterItems_.releaseHeld([this](size_t i) {
    sendHome(litterItems_, i, n_.binObjectArrow[size_t(numberOf(litterItems_, i))]);
  });
}

// A held germ or litter object not yet in its container flies home. The callback acts on the one
// that came home (with its own arrow), not on whichever was picked since.
void P::sendHome(const common::DragGroup& group, size_t i, engine::Sprite* arrow) {
  engine::Node* thing = group[i].node;
  showMark(group, i);
  // Ends the pulse as well as earlier moves, which is why the landing call has to start the pulse
  // again.
  thing->stopAllActions();
  thing->runAction(returnFlight(easeBackInOut(moveTo(kObjectReturn, group[i].home)), [thing, arrow] {
    common::pulseForever(thing, 0.95f, 1.0f, 0.3f);
    arrow->setVisible(true);
  }));
}

// The dust and the rubbing sound end at release, while the hints come back only on landing. Spots
// that no longer pass spotOpen by then do not get their arrow back.
void P::brushLetGo() {
  if (n_.dustParticle) n_.dustParticle->setVisible(false);
  rubSoundId_.stop();
  n_.brush->runAction(returnFlight(easeBackIn(moveTo(kReturnFlight, kBrushHome)), [this] {
    handAction(ToolToItsUse);
    for (int i = 1; i <= kDusts; ++i)
      if (common::spotOpen(n_.floorDust[size_t(i)], kDustRub)) n_.germArrow[size_t(i)]->setVisible(true);
  }));
}

void P::netLetGo() {
  n_.netFrontOverlay->setVisible(false);
  n_.netFront->setVisible(true);
  rubSoundId_.stop();
  // pickPoint_ is read now, as the flight is built, so a later change to it does not turn this
  // flight. The net's back is what flies; only on landing does the thumb take over again.
  n_.netBack->runAction(returnFlight(easeBackIn(moveTo(kReturnFlight, pickPoint_)), [this] {
    n_.netThumb->setOpacity(Ready);
    n_.netBack->setVisible(false);
  }));
}

// The loaded net stays loaded where it is let go and can be carried on from there.
void P::releaseFullNet(Vec2) {
  n_.netBack->runAction(returnFlight(easeBackIn(moveTo(kReturnFlight, kLoadedNetRest)), nullptr));
}

void P::liquidLetGo() {
  n_.liquidThumb->runAction(returnFlight(easeBackIn(moveTo(kReturnFlight, kLiquidHome)), [this] {
    handAction(ToolToItsUse);
    setMark(bottle_, n_.liquidThumb, Ready);
    n_.liquidUse->setVisible(false);
  }));
}

void P::spongeLetGo() {
  if (n_.soapBubbles) n_.soapBubbles->setVisible(false);
  scrubSoundId_.pause();
  n_.sponge->runAction(returnFlight(easeBackIn(moveTo(kReturnFlight, hintToolPoint_)), nullptr));
}

void P::glueLetGo() {
  scrubSoundId_.pause();
  n_.glueBottleUse->runAction(
      returnFlight(easeBackIn(moveTo(kReturnFlight, hintToolPoint_)), [this] {
        n_.glueBottleUse->setVisible(false);
        n_.glueBottleThumb->setOpacity(Ready);
        for (int i = 1; i <= kCracks; ++i)
          if (common::spotOpen(n_.glue[size_t(i)], kGlueRub))
            n_.crackArrow[size_t(i)]->setVisible(true);
      }));
}

void P::pipeLetGo() {
  waterSoundId_.stop();
  // The pipe itself flies and the thumb reappears on landing. Both had slid in to the same point,
  // (412.85, 55.2), so the swap happens in place.
  n_.waterPipe->runAction(returnFlight(easeBackIn(moveTo(kReturnFlight, hintToolPoint_)), [this] {
    handAction(ToolToItsUse);
    n_.pipeThumb->setOpacity(Ready);
    n_.waterPipe->setVisible(false);
  }));
}
