#pragma once
// Button: normal / pressed / disabled images, zoom on press, one touch callback. It swallows the
// touches that fall on it; a button that is hidden, disabled or under a scale-0 parent catches nothing.
#include <functional>
#include <string>

#include "engine/input.h"
#include "engine/sprite.h"

namespace engine {

class Button : public Node {
 public:
  enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
  using Callback = std::function<void(Ref* sender, TouchEventType type)>;

  static Button* create(const std::string& normalImage, const std::string& pressedImage = "",
                        const std::string& disabledImage = "");
  bool init(const std::string& normalImage, const std::string& pressedImage,
            const std::string& disabledImage);

  void addTouchEventListener(Callback callback) { callback_ = std::move(callback); }
  void setPressedActionEnabled(bool zoom) { zoomOnPress_ = zoom; }
  void setEnabled(bool enabled);  // shows the disabled image while off, where there is one
  bool isEnabled() const { return enabled_; }
  void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
  bool isTouchEnabled() const { return touchEnabled_; }
  void setSwallowTouches(bool swallow);
  bool isHighlighted() const { return highlighted_; }
  void loadTextureNormal(const std::string& image);
  Sprite* getRendererNormal() const { return normal_; }

  // Whether a point in world space falls on the button and every ancestor lets it catch touches.
  bool hitTest(const Vec2& worldPoint) const;

  void onEnter() override;
  void onExit() override;
  void accept(NodeVisitor& visitor) override;

 protected:
  Button();
  ~Button() override;

 private:
  void setPressed(bool pressed);
  void notify(TouchEventType type);

  Callback callback_;
  Sprite* normal_ = nullptr;
  Sprite* pressed_ = nullptr;
  Sprite* disabled_ = nullptr;
  TouchListener* listener_ = nullptr;
  bool zoomOnPress_ = false;
  bool enabled_ = true;
  bool touchEnabled_ = true;
  bool highlighted_ = false;
  float scaleBeforePress_ = 1.0f;
};

}  // namespace engine
