// UI widgets and audio sources as data: what the game writes and a front end draws or plays.
// Each is a component on a scene object; the object's rectangle is where it sits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/binding.h"
#include "engine/color.h"
#include "engine/object.h"

namespace engine {

class Registry;

enum class Align : std::int32_t { Left = 0, Center = 1, Right = 2 };

// A rich-text label. The markup is the small subset the packs use: <b>..</b>,
// <color=#rrggbb>..</color> and <size=N>..</size>; a front end draws it, the game only sets text.
class Label final : public Component {
 public:
  static constexpr ComponentKind kKind = ComponentKind::Label;
  Label() : Component(kKind) {}
  const std::string& text() const { return text_; }
  void SetText(std::string text);
  float fontSize = 28;
  Color color = 0x202020ff;
  Align align = Align::Center;
  // A rounded backing drawn behind the text only while there is text (a message that comes and
  // goes keeps its contrast whatever lies under it); fully transparent draws none.
  Color background = 0x00000000;
  // What a screen reader hears in place of the text, when the text alone says too little: "{n}"
  // in it stands for the text's number ("{n} Tovi Coins" reads "x 1000" as "1000 Tovi Coins").
  // Empty: the text itself.
  std::string spoken;
  // A short sign beside the text, in a colour of its own ("+50" as coins come in): after the
  // text's end, or before its start when the text is aligned right. Empty shows none.
  const std::string& sign() const { return sign_; }
  Color signColor() const { return signColor_; }
  void SetSign(std::string sign, Color signColor);

  static void Reflect(Registry& registry);

 private:
  std::string text_;
  std::string sign_;
  Color signColor_ = 0;
};

class TextInput final : public Component {
 public:
  static constexpr ComponentKind kKind = ComponentKind::TextInput;
  TextInput() : Component(kKind) {}
  const std::string& text() const { return text_; }
  void SetText(std::string text);
  void Submit();  // what Enter does
  std::string placeholder;
  float fontSize = 28;
  Color color = 0x202020ff;
  std::vector<Binding> onSubmit;

  static void Reflect(Registry& registry);

 private:
  std::string text_;
};

class Button final : public Component {
 public:
  static constexpr ComponentKind kKind = ComponentKind::Button;
  Button() : Component(kKind) {}
  void Press();  // runs the bindings in order
  std::vector<Binding> onClick;

  static void Reflect(Registry& registry);
};

class Image final : public Component {
 public:
  static constexpr ComponentKind kKind = ComponentKind::Image;
  Image() : Component(kKind) {}
  Color color = 0xffffffff;
  // Corner radius in canvas units; 0 draws a sharp rectangle. Clamped to half the shorter side.
  float radius = 0;
  // A picture from the pack ("pictures/flag_fr.svg"), drawn fitted into the object's rectangle
  // over the colour; empty draws the plain colour. `alt` says in words what it shows: what the
  // terminal prints, and what the window shows when the picture cannot be drawn.
  std::string sprite;
  std::string alt;
  // A thin frame in this colour around the drawn picture, for one whose edge would melt into a
  // background of nearly its colour (a white flag on a light panel); transparent draws none.
  Color outline = 0;

  static void Reflect(Registry& registry);
};

class AudioSource final : public Component {
 public:
  static constexpr ComponentKind kKind = ComponentKind::AudioSource;
  AudioSource() : Component(kKind) {}
  void Play();  // from the start, also while already playing
  void Stop();
  bool isPlaying() const { return playing_; }
  // Counts plays, so that an output can tell a restart from a source that plays on.
  std::uint64_t playCount() const { return playCount_; }

  std::string clip;
  bool loop = false;
  float volume = 1;

  static void Reflect(Registry& registry);

 private:
  bool playing_ = false;
  std::uint64_t playCount_ = 0;
};

// Fits the canvas (its reference size) to the screen: match 0 scales by the screen's width,
// 1 by its height, values between blend the two.
class CanvasScaler : public Component {
 public:
  float referenceWidth = 540;
  float referenceHeight = 960;
  float matchWidthOrHeight = 0;

  float ScaleFor(int screenWidth, int screenHeight) const;
  static void Reflect(Registry& registry);
};

void RegisterWidgets(Registry& registry);

}  // namespace engine
