#pragma once
// The small fixture of the common components' tests: a running scene with one plain layer, and
// boxes of a given size made from the 40-unit hidden hit sprite.
#include <gtest/gtest.h>

#include <string>

#include "common/Nodes.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "game/shell/ShellTestKit.h"

namespace commontest {

struct LayerTest : ::testing::Test {
  engine::testing::Driver d;
  shelltest::AdHost host;
  engine::Layer* layer = nullptr;

  void SetUp() override {
    engine::Scene* scene = engine::Scene::create();
    layer = engine::Layer::create();
    scene->addChild(layer);
    engine::Director::instance().runWithScene(scene);
    d.frames(1);
  }
  engine::Sprite* box(engine::Vec2 at, float size) {
    return common::addHitSprite(layer, at, size / 40.0f, size / 40.0f, 0);  // a 40-unit image
  }
  size_t plays(const std::string& file) const { return shelltest::countSound(file); }
};

}  // namespace commontest
