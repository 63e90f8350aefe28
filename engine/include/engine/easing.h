#pragma once
// Easing curves: pure functions of the time fraction t in [0, 1]; no engine state.
namespace engine::easing {

float linear(float t);
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float backIn(float t);
float backOut(float t);
float backInOut(float t);
float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);
float elasticIn(float t, float period = 0.3f);
float elasticOut(float t, float period = 0.3f);
float elasticInOut(float t, float period = 0.3f);
float exponentialIn(float t);
float exponentialOut(float t);
float exponentialInOut(float t);
float circularIn(float t);
float circularOut(float t);
float circularInOut(float t);
float quadIn(float t);
float quadOut(float t);
float quadInOut(float t);

}  // namespace engine::easing
