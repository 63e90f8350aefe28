// The toy repair's last close-up: the teddy, unzipped, its stuffing pulled out onto the plate, its
// fur showered, soaped, brushed and rinsed, refilled, zipped, sewn, turned, and its nose and
// ribbon put on.
#include "common/RubStage.h"
#include "tollivan/TollivanNames.h"
#include "tollivan/toy_parts.h"
#include "tollivan/toy_repearing.h"

using namespace toy;
using T = toy_repearing;

namespace {

// Needle positions, zigzagging between x of about 564 and 573 while y climbs from 279.6 to 349.2.
// sewSeam spends 0.3 s on a point, so adding points also means changing the two counts of 29 there
// and the times that follow from 8.7 s.
constexpr Vec2 kTeddySeam[29] = {
    {564.28f, 279.6f}, {572.39f, 283.2f}, {566.08f, 283.2f}, {573.30f, 286.8f}, {565.18f, 288.0f},
    {574.20f, 291.6f}, {565.18f, 292.8f}, {572.39f, 296.4f}, {564.28f, 295.2f}, {573.30f, 301.2f},
    {564.28f, 300.0f}, {573.30f, 306.0f}, {565.18f, 306.0f}, {573.30f, 310.8f}, {564.28f, 310.8f},
    {573.30f, 315.6f}, {564.28f, 315.6f}, {574.20f, 321.6f}, {563.38f, 321.6f}, {573.30f, 327.6f},
    {564.28f, 326.4f}, {573.30f, 333.6f}, {563.38f, 333.6f}, {574.20f, 338.4f}, {564.28f, 339.6f},
    {574.20f, 344.4f}, {565.18f, 344.4f}, {573.30f, 349.2f}, {564.28f, 349.2f}};
// Pieces are numbered from 1 to 3 in teddy_cotton, while the drag groups count from 0; hence the k
// + 1 where a group's index is turned into a piece.
constexpr int kPieces = 3;
constexpr float kFurDoneAt = 95.0f;  // the bar's percent that ends a fur pass
// The cotton pieces' hints: to the plate, and back into the teddy.
constexpr Vec2 kPieceToPlateHint[2] = {{509.30f, 291.6f}, {843.72f, 54.0f}};
constexpr Vec2 kPieceToTeddyHint[2] = {{808.56f, 51.6f}, {484.06f, 258.0f}};

}  // namespace

// One of the teddy's four fur passes: a tool from the plate rubbed over the fur until the bar is
// nearly full; then the tool and its thumb leave the plate and the next pass's tools come on it.
struct toy_repearing::FurPass {
  // furPassHeld finds the pass by held while the tool rubs, furToolBack by waits after a release,
  // so these values have to differ from row to row.
  int waits, held, next;  // its tool waiting, rubbing, and the state once it is over
  // The shower serves both the first and the last pass, so the tool alone does not tell which pass
  // is on; teddy_state_ does.
  common::HeldTool T::*tool;
  Sprite* T::*thumb;
  Sprite* T::*target;
  bool thickens;      // foam grows (else dust or foam fades)
  bool rinsesBoth;    // the rinse lowers the soap's foam with the brush's
  // The system it points to can be null, as buildTeddyTools keeps whatever spawnParticle returned;
  // furToolBack and rubFur test it before use.
  engine::ParticleSystem* T::*spray;
  Vec2 releaseHint[2];  // the path hint a release re-arms
  Vec2 endHint[2];      // the next pass's path hint, after its end
  Sprite* T::*sparkleAt;
  Vec2 toolSpot, thumbParked;
  common::HeldTool T::*nextTool;  // the next pass's tool (none: the cotton pieces come back)
  // Read by plateBackAfter when nextTool is set; the rinse leaves both empty.
  Vec2 nextThumbAt, nextToolAt;
};

// Filled by position, so the values must follow the order of the fields. The rows chain: next is
// the following row's waits, and endHint repeats the following row's releaseHint. The rinse ends
// with the hint for carrying the cotton pieces back.
const toy_repearing::FurPass toy_repearing::kFurPasses[4] = {
    {ShowerWaits, Showering, SoapWaits, &T::shower_, &T::teddy_shower_thumb, &T::teddy_dust, false,
     false, &T::teddy_shower_spray, {{862.65f, 50.4f}, {501.18f, 403.2f}},
     {{842.82f, 60.0f}, {467.83f, 400.8f}}, &T::teddy_body, kShowerAt, {1500.0f, 82.8f},
     &T::soap_, kPassThumbAt, kPassToolAt},
    {SoapWaits, Soaping, BrushWaits, &T::soap_, &T::teddy_soap_thumb, &T::teddy_soap_foam, true,
     false, &T::teddy_soap_bubbles, {{842.82f, 60.0f}, {467.83f, 400.8f}},
     {{846.42f, 60.0f}, {474.14f, 423.6f}}, &T::teddy_soap_foam, kPassToolAt, {1500.0f, 72.0f},
     &T::brush_, kPassThumbAt, kPassToolAt},
    {BrushWaits, Brushing, RinseWaits, &T::brush_, &T::teddy_brush_thumb, &T::teddy_brush_foam,
     true, false, &T::teddy_brush_bubbles, {{846.42f, 60.0f}, {474.14f, 423.6f}},
     {{857.24f, 54.0f}, {487.66f, 420.0f}}, &T::teddy_brush_foam, kPassToolAt, {1500.0f, 72.0f},
     &T::shower_, kShowerThumbAt, kShowerAt},
    {RinseWaits, Rinsing, RefillWaits, &T::shower_, &T::teddy_shower_thumb, &T::teddy_brush_foam,
     false, true, &T::teddy_shower_spray, {{857.24f, 54.0f}, {487.66f, 420.0f}},
     {{808.56f, 51.6f}, {484.06f, 258.0f}}, &T::teddy_body, kShowerAt, {1500.0f, 82.8f}, nullptr,
     {}, {}},
};

namespace {

// A zip: a bar that opens or closes upward, shrunk on the table teddy until its close-up.
engine::ProgressTimer* addZip(engine::Node* layer, const char* image, Vec2 midpoint, Vec2 anchor,
                              float percent) {
  engine::ProgressTimer* bar = engine::ProgressTimer::create(engine::Sprite::create(image));
  bar->setType(engine::ProgressTimer::Type::BAR);
  // The midpoint's y is the edge a bar grows from: 1 for the open zip, the top, and 0 for the
  // closed one, the bottom. Run in opposite directions, the two meet as one moving slider.
  bar->setMidpoint(midpoint);
  // The percentage changes the height alone; the width stays full.
  bar->setBarChangeRate({0.0f, 1.0f});
  bar->setAnchorPoint(anchor);
  bar->setPercentage(percent);
  bar->setPosition(T::kTeddyAt);
  bar->setScale(0.0f);
  layer->addChild(bar, 0);
  return bar;
}

}  // namespace

void toy_repearing::buildTeddy() {
  teddy_body = add("teddy_back_body.png", kTeddyAt, 0.0f);
  // The two zips are complementary, 0 percent open and 100 percent closed; unzip and zipUp swap
  // these values.
  teddy_zip_open = addZip(this, "zip_open.png", {0.0f, 1.0f}, {0.5f, 1.0f}, 0.0f);
  teddy_zip_closed = addZip(this, "zip_close.png", {1.0f, 0.0f}, {0.0f, 1.0f}, 100.0f);
  teddy_cut = add("teddys_body_cut.png", kTeddyAt, 0.0f);
  constexpr Vec2 kCottonAt[3] = {{528.23f, 289.2f}, {532.73f, 290.4f}, {533.63f, 302.4f}};
  for (int i = 1; i <= kPieces; ++i) {
    teddy_cotton[i] = add(numbered("cotton_%d.png", i).c_str(), kCottonAt[i - 1], 0.0f);
    // Hung from its top edge, a piece grows downward out of the opening.
    teddy_cotton[i]->setAnchorPoint({0.5f, 1.0f});
    // The same sprites go into two drag groups, one for the way out and one for the way back, in
    // the same order, so index k means piece k + 1 in both.
    cotton_out_.addCarried(teddy_cotton[i], {});
    cotton_back_.addCarried(teddy_cotton[i], {});
  }
  teddy_dust = add("teddy_dust.png", kTeddyAt, 0.0f);
  buildTeddyTools();
}

void toy_repearing::buildTeddyTools() {
  // Makes a tool's particles and hides them until rubFur has something rubbed. A null from
  // spawnParticle is passed on, so the fields may hold null.
  auto toolSystem = [](Sprite* tool, const char* plist, Vec2 at) {
    engine::ParticleSystem* system = common::spawnParticle(tool, plist, at, 1.0f, 0);
    if (system) system->setVisible(false);
    return system;
  };
  teddy_shower_thumb = add("shower_thum.png", {1500.0f, 82.8f});
  teddy_shower = add("shower_use_1.png", {1500.0f, 57.6f}, 1.0f, false);
  // A global order above 0 draws the shower after the nodes left at 0, whatever their place in the
  // tree.
  teddy_shower->setGlobalZOrder(3);
  teddy_shower_spray = toolSystem(teddy_shower, "spa_shower.plist", {39.66f, 138.0f});
  teddy_soap_foam = add("soap-foam.png", kFoamAt, 0.8f);
  // The foams are present from the start at opacity 0; rubbing raises it in the soap and brush
  // passes.
  teddy_soap_foam->setOpacity(0);
  teddy_soap_thumb = add("soap_thum.png", {1500.0f, 72.0f});
  teddy_soap = add("soap_use.png", {1500.0f, 88.8f}, 0.8f, false);
  teddy_soap_bubbles = toolSystem(teddy_soap, "soap_particles_bubble.plist", {37.86f, 36.0f});
  teddy_brush_foam = add("teddy_brush_form_.png", kFoamAt, 0.8f);
  teddy_brush_foam->setOpacity(0);
  teddy_brush_thumb = add("teddy_brush_thum.png", {1500.0f, 72.0f});
  teddy_brush = add("teddy_brush_use.png", {1500.0f, 88.8f}, 0.8f, false);
  teddy_brush_bubbles = toolSystem(teddy_brush, "soap_particles_bubble.plist", {37.86f, 36.0f});
  teddy_stitches = add("teddy_stitches_animation_1.png", {465.13f, 264.0f}, 0.8f, false);
  needle_thumb = add("nidle_thumb_.png", {1500.0f, 92.4f});
  needle_sprite = add("nidle_use_.png", {1500.0f, 102.0f}, 0.8f, false);
  teddy_glue_mark = add("Glue_applied.png", kGlueMarkAt, 0.0f);
  teddy_glue_mark->setAnchorPoint({0.1f, 0.5f});
  teddy_glue_thumb = add("Glue_thum.png", {1500.0f, 74.4f});
  teddy_glue = add("Glue_use.png", {1500.0f, 74.4f}, 0.8f, false);
  teddy_nose = add("nose.png", {1500.0f, 68.4f}, 0.8f);
  teddy_ribbon_thumb = add("ribbon_thum.png", {1500.0f, 68.4f});
  teddy_ribbon = add("ribbon_use.png", {1500.0f, 68.4f}, 0.8f, false);
}

// ---- taps ----

void toy_repearing::openTeddy(Vec2 p) {
  if (!hits(teddy_table_sprite, p)) return;
  hideHint();
  popup_backdrop->setPosition(kCentre);
  // The phone's close-up left the panel at the table phone, so it has to be moved to the teddy
  // before it grows.
  popup_panel->setPosition(teddy_table_sprite->getPosition());
  popup_backdrop->setVisible(true);
  popup_panel->setVisible(true);
  lockTouches();
  endStage({.next = ZipWaits,
            .state = &teddy_state_,
            .later = {{ENGINE_SEL(toy_repearing::teddy_popup), 0.1f}}});
  endThisTouch();
}

// The foams are brought up with the body though still at opacity 0, so that they lie on the fur
// when their pass begins. The hint is set for 1.0 s and touch_manage for 1.1 s.
void toy_repearing::teddy_popup(float) {
  swayHint({474.14f, 284.4f}, {468.73f, 284.4f}, 1.0f);
  playOnce("pop_up_open.mp3");
  popup_backdrop->setVisible(true);
  bringCloseUp(popup_panel, kCentre, 1.0f);
  bringCloseUp(teddy_body, kCentre, 0.8f);
  bringCloseUp(teddy_cut, {465.13f, 264.0f}, 0.8f);
  bringCloseUp(teddy_zip_open, kZipOpenAt, 0.8f);
  bringCloseUp(teddy_zip_closed, kZipAt, 0.8f);
  bringCloseUp(teddy_dust, kTeddyDustAt, 0.8f);
  bringCloseUp(teddy_soap_foam, kFoamAt, 0.8f);
  bringCloseUp(teddy_brush_foam, kFoamAt, 0.8f);
  touchManageAfter(1.1f);
}

// The closed zip runs down to 0 in 1 s and the open one follows 0.2 s behind, finished at 1.2 s.
// The first cotton piece grows from 0.7 to 1.2 s, before touch_manage at 1.4 s.
void toy_repearing::unzip(Vec2 p) {
  if (!hits(teddy_zip_closed, p)) return;
  playOnce("zip_open.mp3");
  swayHint({473.24f, 244.8f}, {465.13f, 244.8f}, 1.2f);
  teddy_zip_closed->runAction(progressTo(1.0f, 0.0f));
  teddy_zip_open->runAction(delayed(0.2f, progressTo(1.0f, 100.0f)));
  teddy_cotton[1]->runAction(delayed(0.7f, scaleTo(0.5f, 1.0f)));
  appreciateAfter(0.9f);
  lockTouches();
  endStage({.next = StuffingWaits,
            .state = &teddy_state_,
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 1.4f}}});
  endThisTouch();
}

void toy_repearing::pullStuffing(Vec2 p) {
  bool hit = false;
  // A tap on one of the pieces is enough; which one it was makes no difference to the pull.
  for (int i = 1; i <= kPieces && !hit; ++i) hit = hits(teddy_cotton[i], p);
  if (!hit) return;
  ++teddy_pull_count;
  hint_.hideFor(0.5f);
  // Each pull moves the grown pieces one place on and grows the next.
  const int n = teddy_pull_count;
  // The newest piece goes to the last spot and the older ones move one spot back. With n = 1 piece
  // 1 goes to kPulledAt[2]; with n = 2 pieces 1 and 2 go to [1] and [2]; with n = 3 piece i ends
  // at [i - 1].
  for (int i = 1; i <= n; ++i) teddy_cotton[i]->runAction(moveTo(0.5f, kPulledAt[3 - n + i - 1]));
  lockTouches();
  // Has to return before the code below, which grows piece n + 1: after the third pull there is no
  // fourth.
  if (n >= kPieces) {
    endPulling();
    return;
  }
  teddy_cotton[n + 1]->runAction(scaleTo(0.5f, 1.0f));
  // The state goes back to waiting when the 0.5 s move is over; Pulling, set below, holds until
  // then.
  writeLater(&teddy_state_, StuffingWaits, 0.5f);
  touchManageAfter(0.6f);
  teddy_state_ = Pulling;
}

// The last piece is out: the plate comes for the pieces.
void toy_repearing::endPulling() {
  // The state stays Pulling until the last move ends at 0.5 s. The plate then comes in at 1.0 s,
  // and the hint and touch_manage wait until it is there, at 2.0 and 2.1 s.
  pathHintAfter(kPieceToPlateHint[0], kPieceToPlateHint[1], 2.0f);
  endStage({.next = Pulling,
            .state = &teddy_state_,
            .laterWrites = {{&teddy_state_, PlatePieceWaits, 0.5f}},
            .in = {{{tool_plate}, common::plateIn({908.62f, kPlateParked.y}), 1.0f}},
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 2.1f}}});
}

void toy_repearing::zipUp(Vec2 p) {
  // The tap is tested on the closed zip, as in unzip, though it stands at 0 percent here.
  if (!hits(teddy_zip_closed, p)) return;
  playOnce("zip_open.mp3");
  pathHintAfter({838.31f, 54.0f}, {419.15f, 235.2f}, 2.5f);
  // The reverse of unzip: closed to 100 and open to 0, done at 1.2 s, before the plate starts in
  // with the needle at 1.5 s.
  teddy_zip_closed->runAction(progressTo(1.0f, 100.0f));
  teddy_zip_open->runAction(delayed(0.2f, progressTo(1.0f, 0.0f)));
  appreciateAfter(0.9f);
  lockTouches();
  // The plate brings the needle.
  endStage({.next = TeddyNeedleWaits,
            .state = &teddy_state_,
            .in = {{{tool_plate}, common::plateIn(kPlateAt), 1.5f},
                   {{needle_thumb}, common::ontoPlate(kNeedleThumbAt), 1.5f},
                   {{needle_sprite}, common::ontoPlate(kNeedleAt), 1.5f}},
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 2.6f}}});
  endThisTouch();
}

void toy_repearing::turnTeddy(Vec2 p) {
  if (!hits(teddy_body, p)) return;
  pathHintAfter({832.0f, 57.6f}, {471.44f, 426.0f}, 2.0f);
  playOnce("button_touch.mp3");
  // Stitches and closed zip belong to the back, so they go before the front shows. The open zip is
  // already at 0 percent and the cut was hidden by sewSeam.
  teddy_stitches->setVisible(false);
  teddy_zip_closed->setVisible(false);
  // Swapping the texture on the same sprite keeps its place and scale, so the teddy turns where it
  // lies.
  teddy_body->setTexture("teddy_front_body.png");
  sparkle("Back_Level_Button.plist", teddy_body->getPosition());
  playOnce("coloring_selected.mp3");
  appreciateAfter(0.1f);
  // The plate brings the glue; this tap leaves the lock as it is.
  endStage({.next = GlueWaits,
            .state = &teddy_state_,
            .in = {{{tool_plate}, common::plateIn(kPlateAt), 1.0f},
                   {{teddy_glue_thumb}, common::ontoPlate(kGlueThumbAt), 1.0f},
                   {{teddy_glue}, common::ontoPlate({909.52f, 74.4f}), 1.0f}},
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 2.1f}}});
  endThisTouch();
}

void toy_repearing::tapTeddyDone(Vec2 p) {
  if (!hits(done_button, p)) return;
  playOnce("close_popup_2.mp3");
  done_button->stopAllActions();
  done_button->setVisible(false);
  lockTouches();
  endStage({.next = TeddyClosed,
            .state = &teddy_state_,
            .later = {{ENGINE_SEL(toy_repearing::teddy_popup_close), 0.1f}}});
}

// The lock stays set for good: only the top bar answers from here on.
void toy_repearing::teddy_popup_close(float) {
  // No stage end here: teddy_state_ stays at TeddyClosed and touch_manage is not queued.
  playOnce("close_popup_2.mp3");
  endParticleAfter(1.2f);
  teddy_clean_sprite->setVisible(true);
  teddy_table_sprite->setVisible(false);
  popup_backdrop->setVisible(false);
  const Vec2 table = teddy_table_sprite->getPosition();
  // These four are what still shows of the close-up; the stitches and closed zip were hidden by
  // turnTeddy and the glue mark by pressNose.
  for (Sprite* s : {popup_panel, teddy_body, teddy_nose, teddy_ribbon}) shrinkOnto(s, table);
}

// ---- the cotton pieces: out onto the plate, and back in ----

void toy_repearing::pickPieceForPlate(Vec2 p) {
  // A miss comes through as a negative index, which pickPiece turns away before anything changes.
  pickPiece(cotton_out_.pickCarried(p), ItemHeld, PieceToPlate);
}

void toy_repearing::pickPieceForTeddy(Vec2 p) {
  // A piece on its way back gets a mark of its own, PieceBackHeld, in place of the ItemHeld of the
  // way out.
  pickPiece(cotton_back_.pickCarried(p), PieceBackHeld, PieceToTeddy);
}

void toy_repearing::pickPiece(int k, int heldMark, int next) {
  if (k < 0) return;
  hideHint();
  playOnce("button_touch.mp3");
  // The mark is stored as the sprite's opacity, so it has to fit in 0 to 255.
  teddy_cotton[k + 1]->setOpacity(uint8_t(heldMark));
  lockTouches();
  teddy_state_ = next;
}

void toy_repearing::carryPieceToPlate(Vec2 p) {
  cotton_out_.follow(p, tool_plate, [this](size_t k) { dropPieceOnPlate(int(k) + 1); });
}

void toy_repearing::carryPieceToTeddy(Vec2 p) {
  // The target is the open zip, left at 100 percent by unzip, so a piece goes in where the teddy
  // is open.
  cotton_back_.follow(p, teddy_zip_open, [this](size_t k) { dropPieceInTeddy(int(k) + 1); });
}

void toy_repearing::releasePieceToPlate(Vec2) {
  releasePiece(cotton_out_, ItemWaits, kPieceToPlateHint, teddy_plate_count == 0, PlatePieceWaits);
}

void toy_repearing::releasePieceToTeddy(Vec2) {
  // The mark restored is ItemPlaced, the one dropPieceOnPlate gave the piece, because it goes back
  // to lying on the plate.
  releasePiece(cotton_back_, ItemPlaced, kPieceToTeddyHint, teddy_refill_count == 0, RefillWaits);
}

// A piece let go goes back where it was picked, its path hint re-armed while none is placed.
void toy_repearing::releasePiece(common::DragGroup& pieces, int mark, const Vec2 (&hint)[2],
                                 bool untouched, int waits) {
  releaseHint(hint[0], hint[1], untouched);
  pieces.returnCarried([this, mark](size_t k) { teddy_cotton[k + 1]->setOpacity(uint8_t(mark)); });
  toolReturned(&teddy_state_, waits);
}

// i counts from 1. The jump, the flash and the return to PlatePieceWaits share the 0.5 s mark.
// After the third piece endPiecesOut queues ShowerWaits for that same time, behind this write, so
// the shower's state is the one that remains.
void toy_repearing::dropPieceOnPlate(int i) {
  Sprite* piece = teddy_cotton[i];
  ++teddy_plate_count;
  playOnce("panel_come.mp3");
  piece->setOpacity(ItemPlaced);
  piece->runAction(jumpTo(0.5f, kPiecePlateAt[i - 1], 100.0f, 1));
  writeLater(&teddy_state_, PlatePieceWaits, 0.5f);
  flash(kPiecePlateAt[i - 1], 0.5f);
  playLater("coloring_selected.mp3", 0.5f);
  appreciateAfter(0.5f);
  touchManageAfter(0.6f);
  teddy_state_ = PieceLanding;
  if (teddy_plate_count == kPieces) endPiecesOut();
}

// The pieces leave with the plate; it comes back with the shower, and the bar with it. The
// state's write is queued after the last drop's.
void toy_repearing::endPiecesOut() {
  pathHintAfter({862.65f, 50.4f}, {501.18f, 403.2f}, 4.5f);
  common::StageEnd end{
      .laterWrites = {{&teddy_state_, ShowerWaits, 0.5f}},
      .out = {{{tool_plate}, common::plateOut(kPlateParked), 2.0f}},
      .own = [this] { stage_bar.slideIn(3.5f); },
      .in = {{{tool_plate}, common::plateIn(kPlateAt), 3.5f},
             {{teddy_shower_thumb}, common::ontoPlate(kShowerThumbAt), 3.5f},
             {{teddy_shower}, common::ontoPlate(kShowerAt), 3.5f}},
      .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 4.6f}}};
  // A piece keeps its own height as it slides out to x 1500. The sprites are kept, since
  // plateBackAfter brings them to the same plate spots once the rinse is over.
  for (int k = 1; k <= kPieces; ++k)
    end.out.push_back(
        {{teddy_cotton[k]}, easeTo(0.5f, {1500.0f, kPiecePlateAt[k - 1].y}), 2.0f});
  endStage(end);
}

void toy_repearing::dropPieceInTeddy(int i) {
  Sprite* piece = teddy_cotton[i];
  ++teddy_refill_count;
  playOnce("panel_come.mp3");
  piece->setOpacity(PieceBackIn);
  // The piece is set above the opening, waits 0.2 s, then sinks 54 units from y 325.2 to 271.2
  // while shrinking to nothing, gone at 0.7 s, when the state returns to RefillWaits.
  piece->setPosition({529.13f, 325.2f});
  piece->runAction(delayed(0.2f, spawn(moveTo(0.5f, {530.93f, 271.2f}), scaleTo(0.5f, 0.0f))));
  writeLater(&teddy_state_, RefillWaits, 0.7f);
  appreciateAfter(0.5f);
  touchManageAfter(0.6f);
  teddy_state_ = PieceGoingIn;
  if (teddy_refill_count == kPieces) endPiecesBack();
}

// The last piece is in: the plate leaves, the zip waits.
void toy_repearing::endPiecesBack() {
  // With the count at 4 the test for 3 in dropPieceInTeddy no longer holds. ZipUpWaits falls due
  // at 0.7 s, queued after the last drop's RefillWaits. Nothing comes in with this stage; zipUp
  // brings the plate back itself.
  swayHint({474.14f, 223.2f}, {457.01f, 218.4f}, 2.5f);
  endStage({.writes = {{&teddy_refill_count, kPieces + 1}},  // closed: past the last piece
            .laterWrites = {{&teddy_state_, ZipUpWaits, 0.7f}},
            .out = {{{tool_plate}, common::plateOut(kPlateParked), 2.0f}},
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 2.6f}}});
}

// ---- the fur passes ----

const toy_repearing::FurPass& toy_repearing::furPassHeld() const {
  for (const FurPass& pass : kFurPasses)
    if (pass.held == teddy_state_) return pass;
  // Without a match the first pass stands in, so a call outside the four held states would act on
  // the shower and the dust.
  return kFurPasses[0];
}

// A fur tool's release: its spray off, the pass's path hint re-armed while nothing is rubbed.
// The tool has already moved the state back to the pass's waiting value.
void toy_repearing::furToolBack() {
  // Searches by waits, not held, because of that earlier state change; furPassHeld would find no
  // match here.
  const FurPass* pass = &kFurPasses[0];
  for (const FurPass& p : kFurPasses)
    if (p.waits == teddy_state_) pass = &p;
  if (engine::ParticleSystem* spray = this->*pass->spray) spray->setVisible(false);
  toolBack(pass->releaseHint, nothingRubbed());
}

void toy_repearing::rubFur(Vec2) {
  const FurPass& pass = furPassHeld();
  common::HeldTool& tool = this->*pass.tool;
  Sprite* const target[] = {this->*pass.target};
  // The sign sets the direction: +1 makes the soap or brush foam denser, -1 fades the dust or
  // washes the foam off.
  const common::SpotRub rub{.step = pass.thickens ? 1 : -1, .share = 0.5f};
  // If the tool touches nothing that can still change, the rest is skipped: no spray, no sound
  // loop and no end test.
  if (common::rubSpots(tool.head(), target, rub, stage_bar.bar()).rubbed.empty()) return;
  // The rinse washes the soap foam away under the brush foam with it.
  Sprite* const soapFoam[] = {teddy_soap_foam};
  // The brush foam takes the tool's place here, so the soap foam fades wherever the two overlap.
  // With share 0 and no bar, this second layer adds nothing to the progress.
  if (pass.rinsesBoth) common::rubSpots(target[0], soapFoam, {.step = -1, .share = 0}, nullptr);
  if (engine::ParticleSystem* spray = this->*pass.spray) spray->setVisible(true);
  tool.loop().resume();
  // Ending at 95 spares the player the last few spots; endFurPass then sets the target to its
  // final mark and the bar to 100.
  if (barPercent() >= kFurDoneAt) endFurPass(pass);
}

void toy_repearing::endFurPass(const FurPass& pass) {
  common::HeldTool& tool = this->*pass.tool;
  // Set for 4.0 s, when the next tools have arrived; touch_manage follows at 4.1 s. Before that
  // the tool leaves at 0.5 s, its thumb at 1.0 s and the plate at 1.5 s, and the new load comes in
  // at 3.0 s.
  pathHintAfter(pass.endHint[0], pass.endHint[1], 4.0f);
  // The pass's tool and thumb leave the plate; it comes back with the next pass's tools (or the
  // cotton pieces, after the rinse) and the bar.
  endStage({.next = pass.next,
            .state = &teddy_state_,
            .marks = {{{this->*pass.target}, pass.thickens ? FoamedFull : RubbedAway},
                      {pass.rinsesBoth ? common::NodeList{teddy_soap_foam} : common::NodeList{},
                       RubbedAway}},
            .hide = {this->*pass.spray},
            .tool = &tool,
            .out = {{{tool.node()}, common::toolOffPlate(pass.toolSpot, kToolParked), 0.5f},
                    {{this->*pass.thumb}, common::thumbOffPlate(0.5f, pass.thumbParked), 1.0f},
                    {{tool_plate}, common::plateOut(kPlateParked), 1.5f}},
            .own = [this, &pass] {
              // The pass may have ended at 95 percent, so the bar is filled before the sparkle.
              stage_bar.bar()->setPercentage(100.0f);
              plate_.show();
              sparkle("Back_Level_Button.plist", (this->*pass.sparkleAt)->getPosition());
              appreciateAfter(0.1f);
              // Emptied while it is out, the bar returns at 3.0 s together with the plate and
              // starts the next pass from 0.
              stage_bar.slideOutAndEmpty(1.0f, "tool_fly_back.mp3");
              stage_bar.slideIn(3.0f);
            },
            .sounds = {"coloring_selected.mp3"},
            .in = plateBackAfter(pass),
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 4.1f}}});
}

// The plate back with the next pass's tool on it, or with the cotton pieces after the rinse.
std::vector<common::NodeMove> toy_repearing::plateBackAfter(const FurPass& pass) {
  // The plate and its load share one start time, 3.0 s, so they travel in together; changing one
  // means changing the others.
  std::vector<common::NodeMove> in{
      {{tool_plate}, common::plateIn(kPlateAt), 3.0f}};
  if (pass.nextTool) {
    // Thumb and tool are taken from the next pass's HeldTool. After the brush this is the shower
    // again, with its own two spots instead of the soap's and brush's.
    const common::HeldTool& next = this->*pass.nextTool;
    in.push_back({{next.thumb()}, common::ontoPlate(pass.nextThumbAt), 3.0f});
    in.push_back({{next.node()}, common::ontoPlate(pass.nextToolAt), 3.0f});
  } else {
    for (int k = 1; k <= kPieces; ++k)
      in.push_back({{teddy_cotton[k]}, common::ontoPlate(kPiecePlateAt[k - 1]), 3.0f});
  }
  return in;
}

// ---- the single tools ----

void toy_repearing::needleAtSeam(Vec2) {
  // Either of two points under the needle will do, which makes the seam easier to reach than a
  // single point would.
  if (hits(needle_sprite, kSeamEnd) || hits(needle_sprite, {459.72f, 247.2f})) sewSeam();
}

void toy_repearing::glueAtFace(Vec2) {
  if (hits(teddy_glue, kFacePoint) || hits(teddy_glue, {515.61f, 433.2f})) spreadGlue();
}

void toy_repearing::noseAtGlue(Vec2) {
  if (meets(teddy_nose, teddy_glue_mark)) pressNose();
}

void toy_repearing::ribbonAtNeck(Vec2) {
  if (hits(teddy_ribbon, kNeck)) tieRibbon();
}

void toy_repearing::sewSeam() {
  swayHint({404.73f, 298.8f}, {379.49f, 300.0f}, 10.5f);
  // One sound per stitch: 29 times 0.3 s is 8.7 s, the length of the needle's path below.
  runAction(repeat(sequence(delay(0.3f), call([] { playOnce("taka_levena.mp3"); })), 29));
  Sprite* stitches = teddy_stitches;
  followPath(needle_sprite, {573.30f, 279.6f}, kTeddySeam, 29, 0.3f, kNeedleAt, {1500.0f, 102.0f});
  appreciateAfter(8.9f);
  // The stitches show at 1.7 s as the cut disappears, and change picture at 3.5, 5.3, 7.1 and 8.9
  // s (1.7 + 4 x 1.8), the last one just after the needle's final point. The needle's thumb goes
  // at 9.6 s and the plate at 10.1 s, with touch_manage at 10.7 s.
  endStage({.next = TurnWaits,
            .state = &teddy_state_,
            .out = {{{teddy_cut}, hide(), 1.7f},
                    {{needle_thumb}, common::thumbOffPlate(0.5f, {1500.0f, 92.4f}), 9.6f},
                    {{tool_plate}, show(), 8.9f},
                    {{tool_plate}, common::plateOut(kPlateParked), 10.1f}},
            .in = {{{stitches},
                    sequence(show(), delay(1.8f), texture(stitches, "teddy_stitches_animation_2.png"),
                             delay(1.8f), texture(stitches, "teddy_stitches_animation_3.png"),
                             delay(1.8f), texture(stitches, "teddy_stitches_animation_4.png"),
                             delay(1.8f), texture(stitches, "teddy_stitches_animation_5.png")),
                    1.7f}},
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 10.7f}}});
}

void toy_repearing::spreadGlue() {
  pathHintAfter({848.23f, 49.2f}, {467.83f, 427.2f}, 4.0f);
  teddy_glue->setPosition({585.01f, 439.2f});
  playOnce("cream.mp3");
  // The tube starts its stroke at 0.2 s, ends it at 1.2 s, flies back at 1.4 s and hides at 1.9 s,
  // just as its thumb leaves the plate. The glue grows meanwhile from 0.3 to 1.3 s, when the flash
  // and the sound come.
  teddy_glue->runAction(sequence(delay(0.2f), moveTo(1.0f, {606.65f, 438.0f}), delay(0.2f),
                                 moveTo(0.5f, teddy_glue_thumb->getPosition()), hide()));
  teddy_glue_mark->runAction(delayed(0.3f, scaleTo(1.0f, 1.0f)));
  flash(teddy_glue_mark->getPosition(), 1.3f);
  playLater("coloring_selected.mp3", 1.3f);
  appreciateAfter(1.3f);
  endStage({.next = NoseWaits,
            .state = &teddy_state_,
            .out = {{{teddy_glue_thumb}, common::thumbOffPlate(0.5f, {1500.0f, 74.4f}), 1.9f},
                    {{tool_plate}, show(), 1.4f},
                    {{tool_plate}, common::plateOut(kPlateParked), 2.4f}},
            .in = {{{tool_plate}, common::plateIn(kPlateAt), 3.0f},
                   {{teddy_nose}, common::ontoPlate(kNoseAt), 3.0f}},
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 4.1f}}});
}

void toy_repearing::pressNose() {
  pathHintAfter({838.31f, 58.8f}, {467.83f, 325.2f}, 2.5f);
  // The glue goes as the nose is set in its place, and the nose moves to a fixed spot, so it sits
  // right wherever it was let touch the glue.
  teddy_glue_mark->setVisible(false);
  teddy_nose->setPosition({523.72f, 442.8f});
  sparkle("okicon.plist", teddy_nose->getPosition());
  playOnce("coloring_selected.mp3");
  appreciateAfter(0.1f);
  plate_.show();
  // The plate goes at 0.5 s and is back at 1.5 s with the ribbon and its thumb, which take
  // kNoseAt, the spot the nose has left.
  endStage({.next = RibbonWaits,
            .state = &teddy_state_,
            .out = {{{tool_plate}, common::plateOut(kPlateParked), 0.5f}},
            .in = {{{tool_plate}, common::plateIn(kPlateAt), 1.5f},
                   {{teddy_ribbon_thumb, teddy_ribbon}, common::ontoPlate(kNoseAt), 1.5f}},
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 2.6f}}});
}

void toy_repearing::tieRibbon() {
  teddy_ribbon->setPosition({528.23f, 330.0f});
  sparkle("okicon.plist", teddy_ribbon->getPosition());
  playOnce("coloring_selected.mp3");
  appreciateAfter(0.1f);
  // The done button shows at once here, unlike the phone's, which waits 5 s. The earlier pulse was
  // stopped by tapPhoneDone, so this one runs alone.
  done_button->setVisible(true);
  done_button->runAction(common::pulse(0.9f, 1.0f));
  endStage({.next = TeddyDoneWaits,
            .state = &teddy_state_,
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 0.6f}}});
}
