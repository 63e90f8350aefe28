#pragma once
// A layer that records what ran on it, and a scene around it, for the engine's own tests.
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/node.h"

namespace enginetest {

class Probe : public engine::Layer {
 public:
  std::vector<std::string> calls;
  int updates = 0;
  void update(float) override { ++updates; }
  void a(float) { calls.push_back("a"); }
  void b(float) { calls.push_back("b"); }
  void c(float) { calls.push_back("c"); }
  size_t count(const std::string& name) const {
    size_t n = 0;
    for (const auto& c : calls) n += c == name;
    return n;
  }
};

// A layer of a test's own class, autoreleased like the engine's factories make them.
template <class T = Probe>
T* makeLayer() {
  auto* layer = new T();
  layer->init();
  layer->autorelease();
  return layer;
}

// A running scene holding one such layer; shown after one frame.
template <class T = Probe>
T* runProbeScene() {
  auto* scene = engine::Scene::create();
  auto* probe = makeLayer<T>();
  scene->addChild(probe);
  engine::Director::instance().runWithScene(scene);
  engine::Director::instance().mainLoop();
  return probe;
}

}  // namespace enginetest
