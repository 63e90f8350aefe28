#pragma once
#include <string>

#include "engine/node.h"
#include "engine/texture.h"

namespace engine {

class Sprite : public Node {
 public:
  static Sprite* create(const std::string& imageName);
  static Sprite* create();  // no texture, size 0
  static Sprite* createWithTexture(Texture2D* texture);
  bool init() override;
  bool initWithTexture(Texture2D* texture);

  // Re-textures by image name (through the cache) or by texture; the content size follows.
  void setTexture(const std::string& imageName);
  void setTexture(Texture2D* texture);
  Texture2D* getTexture() const { return texture_.get(); }

  void setFlippedX(bool flipped) {
    flippedX_ = flipped;
    noteDrawingChange(this);
  }
  void setFlippedY(bool flipped) {
    flippedY_ = flipped;
    noteDrawingChange(this);
  }
  bool isFlippedX() const { return flippedX_; }
  bool isFlippedY() const { return flippedY_; }

  // Blend function for drawing (render-texture painting uses the non-default ones).
  enum class Blend { Normal, OneMinusSrcAlpha, OneZero, DstAlphaZero, Additive };
  void setBlend(Blend blend) {
    blend_ = blend;
    noteDrawingChange(this);
  }
  Blend getBlend() const { return blend_; }

  void accept(NodeVisitor& visitor) override;

 protected:
  Sprite();
  ~Sprite() override;

 private:
  RefPtr<Texture2D> texture_;
  bool flippedX_ = false;
  bool flippedY_ = false;
  Blend blend_ = Blend::Normal;
};

// Frame-by-frame animation: a list of image frames and a delay per frame.
class Animation : public Ref {
 public:
  static Animation* create();
  void addSpriteFrameWithFile(const std::string& imageName);
  void setDelayPerUnit(float seconds) { delay_ = seconds; }
  float getDelayPerUnit() const { return delay_; }
  void setLoops(unsigned loops) { loops_ = loops; }
  unsigned getLoops() const { return loops_; }
  // When true, the sprite goes back to its first texture at the end; by default the last frame stays.
  void setRestoreOriginalFrame(bool restore) { restore_ = restore; }
  bool getRestoreOriginalFrame() const { return restore_; }
  const std::vector<RefPtr<Texture2D>>& frames() const { return frames_; }
  float getDuration() const { return delay_ * float(frames_.size()) * float(loops_); }

 private:
  Animation() = default;
  std::vector<RefPtr<Texture2D>> frames_;
  float delay_ = 0.1f;
  unsigned loops_ = 1;
  bool restore_ = false;
};

}  // namespace engine
