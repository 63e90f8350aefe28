#pragma once
// An off-screen RGBA target: begin(), visit() nodes into it, end(). Its texture can be shown by
// sprites and saved as a PNG (with alpha) into the writable directory.
// Drawing maps design units 1:1 onto its pixels, origin at the lower left. Its texture keeps the rows
// bottom-up as drawn, so a sprite showing the texture plainly is upside down: getSprite() is flipped
// vertically, and the game flips the sprites it makes from the texture. newImage() and saveToFile()
// give the picture the right way up.
#include <functional>
#include <string>

#include "engine/sprite.h"

namespace engine {

class RenderTexture : public Node {
 public:
  static RenderTexture* create(int pixelsWide, int pixelsHigh);
  bool initWithSize(int pixelsWide, int pixelsHigh);

  void begin();
  void beginWithClear(float r, float g, float b, float a);
  void end();
  void clear(float r, float g, float b, float a);
  bool isDrawing() const { return drawing_; }

  // The sprite that shows the texture (a child of this node).
  Sprite* getSprite() const { return sprite_; }
  Texture2D* getTexture() const;
  // Writes "<writable dir>/<fileName>" as PNG. Returns false (and logs) on failure.
  bool saveToFile(const std::string& fileName);
  // A copy of the pixels, row 0 at the top.
  Image newImage() const;

  void accept(NodeVisitor& visitor) override;

  // The render texture currently between begin() and end(), or null.
  static RenderTexture* current();

 protected:
  RenderTexture();
  ~RenderTexture() override;

 private:
  // Whatever the renderer was given to draw into it and has not drawn yet, drawn now.
  void finishDrawing() const;
  Sprite* sprite_ = nullptr;
  bool drawing_ = false;
};

}  // namespace engine
