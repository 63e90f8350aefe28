/*
 * Implements a push button from up to three child sprites, for the normal, pressed and disabled
 * looks, and one touch listener. init builds the faces and the touch handlers, and onEnter
 * registers the listener with the dispatcher. A touch is tested by hitTest, then setPressed
 * updates the faces, and notify runs the callback last, so the handler sees the button in its new
 * state.
 */
#include "engine/widgets.h"

#include "engine/director.h"
#include "engine/visitor.h"

namespace engine {

Button::Button() = default;

Button::~Button() {
  // The handlers capture this, so the listener must leave the dispatcher before the button is
  // gone. The release pairs with the retain in init.
  if (listener_) {
    Director::instance().getEventDispatcher().removeEventListener(listener_);
    listener_->release();
  }
}

Button* Button::create(const std::string& normalImage, const std::string& pressedImage,
                       const std::string& disabledImage) {
  auto* button = new Button();
  button->init(normalImage, pressedImage, disabledImage);
  button->autorelease();
  return button;
}

namespace {
Sprite* addFace(Node& button, const std::string& image, bool visible) {
  // An empty name means the button has no such face, which is why the face pointers are tested for
  // null before use.
  if (image.empty()) return nullptr;
  Sprite* face = Sprite::create(image);
  face->setVisible(visible);
  button.addChild(face);
  return face;
}
}  // namespace

bool Button::init(const std::string& normalImage, const std::string& pressedImage,
                  const std::string& disabledImage) {
  setAnchorPoint(Vec2(0.5f, 0.5f));
  loadTextureNormal(normalImage);
  pressed_ = addFace(*this, pressedImage, false);
  disabled_ = addFace(*this, disabledImage, false);
  // The normal face sets the button's size, and with it the box hitTest uses. A 100 x 40 face
  // centres all the faces at (50, 20).
  setContentSize(normal_ ? normal_->getContentSize() : Size());
  const Size size = getContentSize();
  for (Sprite* face : {normal_, pressed_, disabled_})
    if (face) face->setPosition(Vec2(size.width / 2, size.height / 2));

  listener_ = TouchListener::create();
  listener_->retain();
  listener_->setSwallowTouches(true);
  listener_->onTouchBegan = [this](Touch* touch, Event*) {
    if (!hitTest(touch->getLocation())) return false;
    setPressed(true);
    notify(TouchEventType::BEGAN);
    return true;
  };
  listener_->onTouchMoved = [this](Touch* touch, Event*) {
    setPressed(hitTest(touch->getLocation()));
    notify(TouchEventType::MOVED);
  };
  listener_->onTouchEnded = [this](Touch* touch, Event*) {
    // Tested before the callback runs, because the handler may change or remove the button.
    // Lifting the finger outside reports CANCELED, not ENDED.
    const bool inside = hitTest(touch->getLocation());
    setPressed(false);
    notify(inside ? TouchEventType::ENDED : TouchEventType::CANCELED);
  };
  listener_->onTouchCancelled = [this](Touch*, Event*) {
    setPressed(false);
    notify(TouchEventType::CANCELED);
  };
  return true;
}

void Button::loadTextureNormal(const std::string& image) {
  if (image.empty()) return;
  if (normal_) {
    normal_->setTexture(image);
  } else {
    normal_ = addFace(*this, image, true);
  }
  setContentSize(normal_->getContentSize());
  normal_->setPosition(Vec2(getContentSize().width / 2, getContentSize().height / 2));
}

void Button::setEnabled(bool enabled) {
  enabled_ = enabled;
  if (!disabled_) return;
  disabled_->setVisible(!enabled);
  // During a press the normal face is hidden only if there is a pressed face to take its place.
  if (normal_) normal_->setVisible(enabled && !(highlighted_ && pressed_));
  if (pressed_) pressed_->setVisible(enabled && highlighted_);
}

void Button::setSwallowTouches(bool swallow) {
  if (listener_) listener_->setSwallowTouches(swallow);
}

void Button::setPressed(bool pressed) {
  // onTouchMoved calls this on each move, so an unchanged state returns before touching the faces.
  if (pressed == highlighted_) return;
  highlighted_ = pressed;
  if (pressed_ && normal_) {
    pressed_->setVisible(pressed);
    normal_->setVisible(!pressed);
  }
  if (zoomOnPress_) {
    // The faces zoom; the button's own scale (and box) stays.
    for (Sprite* face : {normal_, pressed_})
      if (face) face->setScale(pressed ? 1.1f : 1.0f);
  }
}

void Button::notify(TouchEventType type) {
  if (!callback_) return;
  auto callback = callback_;  // the handler may replace itself or remove the button
  callback(this, type);
}

bool Button::hitTest(const Vec2& worldPoint) const {
  if (!enabled_ || !touchEnabled_) return false;
  // Hidden or zero-scale ancestors take the button off the screen.
  for (const Node* n = this; n; n = n->getParent())
    if (!n->isVisible() || n->getScaleX() == 0.0f || n->getScaleY() == 0.0f) return false;
  // In the button's own space the plain content box can be compared directly, whatever position or
  // scale the node and its ancestors have.
  const Vec2 local = convertToNodeSpace(worldPoint);
  return Rect(0, 0, getContentSize().width, getContentSize().height).containsPoint(local);
}

void Button::onEnter() {
  Node::onEnter();
  // A button can enter a scene more than once; the check keeps its listener from being added
  // twice.
  if (listener_ && !listener_->isRegistered())
    Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener_, this);
}

void Button::onExit() { Node::onExit(); }

void Button::accept(NodeVisitor& visitor) { visitor.visit(*this); }

}  // namespace engine
