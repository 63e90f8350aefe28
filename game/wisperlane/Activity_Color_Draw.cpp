/*
 * Runs a colouring page where finger strokes become coloured dots in an offscreen surface, seen
 * through a stencil made from the colour mask. init builds the page, then the pencils, then Done,
 * and touches reach the handlers through a table keyed on brush_ and doneState_. Choosing a pencil
 * sets selected_ and opens the painting row; each move then stamps dots from previous_ to the
 * finger. Done renders the layer into image files and pops the scene.
 */
#include "wisperlane/Activity_Color_Draw.h"

#include <cmath>

#include "base/globals.h"
#include "common/Actions.h"
#include "common/AssetNames.h"
#include "common/Nodes.h"
#include "common/Sounds.h"
#include "wisperlane/SceneNames.h"

using C = Activity_Color_Draw;

namespace {
constexpr float kLowered = 90.0f;  // the page's pictures sit this much below their design y
constexpr const char* kPageShot = "Sevrine1.png";
constexpr const char* kCutOutShot = "Sevrine2.png";
// Activity_Room_Cleaning loads its poster from a file of this name, so the two constants must stay
// equal.
constexpr const char* kPosterShot = "Sevrine3.png";

Vec2 lowered(float x, float y) { return {x, y - kLowered}; }

// The picture lined up under the mask of a target of the mask's size.
Vec2 pictureUnderMask(const engine::Sprite* picture, const engine::Sprite* mask, float dx, float dy) {
  const engine::Size p = picture->getContentSize(), m = mask->getContentSize();
  // Puts the picture point that lies under the mask's centre at the centre of a mask-sized target.
  // With a 1024 by 768 picture, a mask at (550, 363) and no offsets, the picture's centre goes to
  // (m.width / 2 - 38, m.height / 2 + 21).
  return {p.width / 2 - mask->getPositionX() + m.width / 2 - dx,
          p.height / 2 - mask->getPositionY() + m.height / 2 + dy};
}
}  // namespace

// A pencil may be changed, and the finger is lifted, with a pencil chosen or not.
const C::TouchRow C::kTouchRows[] = {
    on(&C::brush_, {NoPencil, PencilChosen}, Began, &C::choosePencil),
    on(&C::doneState_, DoneWaits, Began, &C::tapDone),
    on(&C::brush_, PencilChosen, Moved, &C::paint),
    on(&C::brush_, {NoPencil, PencilChosen}, Ended, &C::liftFinger),
};

engine::Scene* C::createScene() { return common::makeActivityScene<C>(); }

// Gives back the last move's dots, which are still retained when the page goes.
C::~Activity_Color_Draw() { releaseDots(); }

bool C::init() {
  if (!Layer::init()) return false;
  touchRows_ = kTouchRows;
  wisperlane::SceneRow row;
  row.opensStory = false;
  row.iconAdType = 2;
  row.iconFrameAt = {920.0f, 260.0f};
  row.iconAdAt = {920.0f, 270.0f};
  overlays_ = wisperlane::beginScene(this, row, Hand_Color_Draw, coin_Color_Draw);
  buildPage();
  buildPencils();
  done_ = common::addSprite(this, "Done_Btn.png", kDoneAt, 100);
  listenToTouchesAndKeys();
  armKeyBack();
  // This delay is only a timer: choosePencil refuses picks while it runs. The last pencil reaches
  // its home at 1.6 + 0.2 = 1.8 seconds, so the stopAllActions of a pick cannot strand one on its
  // way in.
  background_->runAction(delay(kPencilGuard));
  wisperlane::finishScene(this);
  return true;
}

// ---- building ----

void C::buildPage() {
  background_ = common::addSprite(this, "AR_Bg.png", kCentre);
  panel_ = common::addSprite(this, "AR_Popup.png", kCentre);
  common::addSprite(this, "AR_White_Sticker.png", lowered(532.73f, 475.14f));
  mask_ = common::addSprite(this, "AR_White_Color.png", lowered(550.0f, 451.0f), -1);
  clip_ = engine::ClippingNode::create(mask_);
  addChild(clip_);
  clip_->setPosition({0, 0});
  clip_->setAlphaThreshold(kStencilThreshold);
  surface_ = engine::RenderTexture::create(int(kSurfaceSize.x), int(kSurfaceSize.y));
  // Dots are placed at raw touch points, so the surface has to cover the page without any offset.
  surface_->setPosition(kCentre);
  clip_->addChild(surface_);
  // The surface starts as the colour mask's picture.
  surface_->begin();
  mask_->visit();
  surface_->end();

  engine::Sprite* skin = common::addSprite(this, "AR_Skin_Color.png", lowered(550.38f, 452.61f));
  skin->runAction(common::delayed(0.5f, call([] { common::playOnce("PV_Ball_Move_Sound.mp3"); })));
  engine::Sprite* ball = common::addSprite(this, "AR_Color_Ball.png", lowered(275.0f, 344.0f));
  ball->runAction(spawn(moveTo(4.0f, lowered(438.0f, 344.0f)), rotateBy(4.0f, 360.0f)));
  outline_ = common::addSprite(this, "AR_Black_Outline.png", lowered(551.0f, 453.0f));
}

void C::buildPencils() {
  for (int k = 1; k <= kPencils; ++k) {
    const Vec2 home = kPencilHomes[size_t(k - 1)];
    engine::Sprite* p = common::addSprite(this, common::numbered("AR_Color_Pencil_%d.png", k),
                                          home - Vec2(500, 0));
    // Entries are staggered by 0.2 seconds: pencil 1 starts at 0.2 and pencil 8 at 1.6.
    p->runAction(sequence(delay(float(k) * 0.2f),
                          spawn(moveTo(0.2f, home), call([] { common::playOnce(kEntrySound); })),
                          scaleTo(0.2f, 1.05f), scaleTo(0.2f, 1.0f)));
    pencils_[size_t(k - 1)] = p;
  }
}

// ---- touches ----

void C::choosePencil(Vec2 point) {
  // Set before any pencil is tested, so a new stroke does not join up with the end of the last
  // one.
  previous_ = point;
  for (int k = 1; k <= kPencils; ++k) {
    engine::Sprite* p = pencil(k);
    if (!common::hits(p, point) || runs(p) || runs(background_)) continue;
    common::playOnce(kTapSound);
    for (engine::Sprite* other : pencils_) {
      other->stopAllActions();
      other->setScale(1.0f);
    }
    // Must be set before painting is allowed, since stampDots indexes the colours with selected_ -
    // 1 and 0 means none chosen.
    selected_ = k;
    p->runAction(common::pulse(1.05f, 1.0f, 0.3f));
    brush_ = PencilChosen;
    return;
  }
}

void C::tapDone(Vec2 point) {
  if (!common::hits(done_, point)) return;
  // Leaving DoneWaits closes this row, so a second tap cannot take the snapshots or pop the scene
  // again.
  doneState_ = DoneTapped;
  common::playOnce(kTapSound);
  Click_Photo();
  done_->runAction(sequence(scaleTo(0.5f, 1.1f), scaleTo(0.5f, 1.0f),
                            call([] { engine::Director::instance().popScene(); })));
}

// From where the finger was, which then moves on (a move paints only with a pencil chosen at
// its touch's start, so the moves before one is chosen need not be followed).
void C::paint(Vec2 point) {
  surface_->begin();
  stampDots(point, previous_);
  paintSound(point);
  surface_->end();
  previous_ = point;
}

// Dots 1 unit apart from the new finger position back towards the previous one; the last move's
// dots live until the next move.
void C::stampDots(Vec2 to, Vec2 from) {
  const float d = to.distance(from);
  // Also keeps d above zero for the division below.
  if (d <= 1.0f) return;
  releaseDots();
  const int n = int(d);
  const engine::Color3B colour = kPencilColours[size_t(selected_ - 1)];
  for (int i = 0; i < n; ++i) {
    engine::Sprite* dot = engine::Sprite::create("A_dummy_dot.png");
    if (!dot) continue;
    // The dot gets no parent, so this reference is what holds it until releaseDots.
    dot->retain();
    dot->setBlend(engine::Sprite::Blend::OneMinusSrcAlpha);
    // From (100, 100) to (110, 100), d is 10 and the dots run from x = 110 down to 101, leaving
    // out the previous position itself.
    dot->setPosition(to + (from - to) * (float(i) / d));
    dot->setColor(colour);
    dot->visit();
    dots_.push_back(dot);
  }
}

void C::releaseDots() {
  for (engine::Sprite* dot : dots_) dot->release();
  dots_.clear();
}

void C::paintSound(Vec2 point) {
  if (!common::hits(outline_, point) || runs(panel_)) return;
  paintSound_ = engine::AudioEngine::play2d("AR_color_paint.mp3");
  // The delay on the panel serves as the sound's timer, so a long stroke restarts it at most once
  // per 0.86 seconds.
  panel_->runAction(delay(kPaintSoundEvery));
}

void C::liftFinger(Vec2 point) {
  previous_ = point;
  engine::AudioEngine::stop(paintSound_);
  // Ends the sound's timer too, so the next stroke can be heard at once.
  panel_->stopAllActions();
}

// ---- the snapshots ----

// The whole page at full height, its cut-out under the cut mask, and the cut-out drawn again.
// The texture cache is emptied first, so the room's next load of the poster reads the new file.
void C::Click_Photo() {
  // The layer may be scaled vertically; the scale is put back right after the visit.
  const float squeeze = getScaleY();
  engine::TextureCache::instance().removeAllTextures();
  engine::RenderTexture* page = engine::RenderTexture::create(int(kSurfaceSize.x), int(kSurfaceSize.y));
  if (!page) return;
  page->setPosition(kCentre);
  page->beginWithClear(0, 0, 0, 0);
  setScaleY(1.0f);
  visit();
  page->end();
  setScaleY(squeeze);
  page->saveToFile(kPageShot);

  engine::Sprite* cutMask = engine::Sprite::create("AR_Black_Ref_Cut.png");
  engine::Sprite* shot = engine::Sprite::createWithTexture(page->getTexture());
  if (!cutMask || !shot) return;
  cutMask->setPosition(kCutMaskAt);
  shot->setPosition(kCentre);
  // A render texture's picture comes out upside down when used as a sprite, hence the flip.
  shot->setFlippedY(true);
  engine::Sprite* cutOut = maskedSpriteWithSprite(shot, cutMask, 0, 0);
  if (!cutOut) return;
  cutOut->setPosition(kCentre);
  addChild(cutOut, -5);
}

engine::Sprite* C::maskedSpriteWithSprite(engine::Sprite* picture, engine::Sprite* mask, float dx,
                                          float dy) {
  const Vec2 pictureAt = picture->getPosition(), maskAt = mask->getPosition();
  const engine::Size m = mask->getContentSize();
  const Vec2 maskCentre{m.width / 2, m.height / 2};
  // Must come before the mask is moved, because the sum reads the mask's page position.
  picture->setPosition(pictureUnderMask(picture, mask, dx, dy));
  mask->setPosition(maskCentre);
  const int w = int(m.width), h = int(m.height);
  engine::RenderTexture* cut = engine::RenderTexture::create(w, h);
  if (!cut) return nullptr;
  mask->setBlend(engine::Sprite::Blend::OneZero);
  mask->getTexture()->setAliasTexParameters();
  // Multiplies the picture by the alpha already in the target, so the mask must be drawn first:
  // alpha 1 keeps a pixel, 0 clears it.
  picture->setBlend(engine::Sprite::Blend::DstAlphaZero);
  cut->begin();
  mask->visit();
  picture->visit();
  cut->end();
  engine::Sprite* result = engine::Sprite::createWithTexture(cut->getTexture());
  result->setFlippedY(true);
  // Both sprites belong to the caller, so their positions are restored.
  picture->setPosition(pictureAt);
  mask->setPosition(maskAt);
  result->setPosition(maskAt);
  cut->saveToFile(kCutOutShot);

  engine::Sprite* copy = engine::Sprite::createWithTexture(cut->getTexture());
  copy->setPosition(maskCentre);
  copy->setFlippedY(true);
  addChild(copy, 0);
  // Hidden except during the second render, so the copy does not show on the page.
  copy->setVisible(false);
  engine::RenderTexture* again = engine::RenderTexture::create(w, h);
  // Without the second target the cut-out is still returned, but the poster file is not written.
  if (!again) return result;
  again->setPosition(maskCentre);
  again->begin();
  copy->setVisible(true);
  copy->visit();
  copy->setVisible(false);
  again->end();
  again->saveToFile(kPosterShot);
  return result;
}
