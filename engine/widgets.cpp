/*
 * Changes widget state for the game and tells the registry which fields and operations a widget
 * offers by name. The setters, Play and Stop end in engine().Touch(), while Submit and Press ask
 * engine().AdmitInput first and run their bindings only if it agrees. RegisterWidgets passes one
 * registry through the Reflect functions. The "text" fields registered there write the member
 * directly, so a value that comes in that way skips both the setters' comparison and their Touch
 * call.
 */
#include "engine/widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/registry.h"

namespace engine {

// Setting the text it already has returns before Touch, so a caller can repeat the same value
// without marking a change.
void Label::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  engine().Touch();
}

// Sign and colour are compared as a pair: the same "+50" in another colour still counts as a
// change.
void Label::SetSign(std::string sign, Color signColor) {
  if (sign == sign_ && signColor == signColor_) return;
  sign_ = std::move(sign);
  signColor_ = signColor;
  engine().Touch();
}

void TextInput::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  engine().Touch();
}

// The bindings run in list order and get no argument; the text stays in the field unless one of
// them changes it.
void TextInput::Submit() {
  if (!engine().AdmitInput(object(), "submit")) return;
  for (auto& binding : onSubmit) binding.action();
}

void Button::Press() {
  // A binding may load a scene or destroy this object; both wait for the frame's end, so the
  // list stays valid while it runs.
  if (!engine().AdmitInput(object(), "press")) return;
  for (auto& binding : onClick) binding.action();
}

void AudioSource::Play() {
  playing_ = true;
  // Rises even when playing_ was already true, since the flag alone would not show a restart.
  ++playCount_;
  engine().Touch();
}

void AudioSource::Stop() {
  playing_ = false;
  engine().Touch();
}

float CanvasScaler::ScaleFor(int screenWidth, int screenHeight) const {
  // Blend in log space, so that a match of 0.5 is the geometric mean of the two fits.
  float byWidth = static_cast<float>(screenWidth) / referenceWidth;
  float byHeight = static_cast<float>(screenHeight) / referenceHeight;
  // With a 540 x 960 reference, a 1080 x 960 screen fits 2 by width and 1 by height; a match of
  // 0.5 gives exp2(0.5), about 1.41. Both fits must be above zero for the logarithms to be finite.
  float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp2(std::log2(byWidth) * (1 - match) + std::log2(byHeight) * match);
}

namespace {

// Returns an empty string on success and the error text otherwise; an unknown name leaves `align`
// as it was.
std::string SetAlign(Align& align, const FieldValue& value) {
  const auto& name = std::get<std::string>(value);
  if (name == "left")
    align = Align::Left;
  else if (name == "center")
    align = Align::Center;
  else if (name == "right")
    align = Align::Right;
  else
    return "expected \"left\", \"center\" or \"right\"";
  return {};
}

}  // namespace

void Label::Reflect(Registry& registry) {
  registry.Add<Label>("Label")
      .Field("text", FieldKind::Text,
             [](Label& l, const FieldValue& v) {
               l.text_ = std::get<std::string>(v);
               return std::string();
             })
      .Field("fontSize", &Label::fontSize)
      .Field("color", &Label::color)
      .Field("align", FieldKind::Text,
             [](Label& l, const FieldValue& v) { return SetAlign(l.align, v); })
      .Field("background", &Label::background)
      .Field("spoken", &Label::spoken);
}

void TextInput::Reflect(Registry& registry) {
  registry.Add<TextInput>("TextInput")
      .Field("text", FieldKind::Text,
             [](TextInput& t, const FieldValue& v) {
               t.text_ = std::get<std::string>(v);
               return std::string();
             })
      .Field("placeholder", &TextInput::placeholder)
      .Field("fontSize", &TextInput::fontSize)
      .Field("color", &TextInput::color)
      .Op("Submit", &TextInput::Submit);
}

void Button::Reflect(Registry& registry) {
  registry.Add<Button>("Button").Op("Press", &Button::Press);
}

void Image::Reflect(Registry& registry) {
  registry.Add<Image>("Image")
      .Field("color", &Image::color)
      .Field("radius", &Image::radius)
      .Field("sprite", &Image::sprite)
      .Field("alt", &Image::alt)
      .Field("outline", &Image::outline);
}

void AudioSource::Reflect(Registry& registry) {
  registry.Add<AudioSource>("AudioSource")
      .Field("clip", &AudioSource::clip)
      .Field("loop", &AudioSource::loop)
      .Field("volume", &AudioSource::volume)
      .Op("Play", &AudioSource::Play)
      .Op("Stop", &AudioSource::Stop);
}

void CanvasScaler::Reflect(Registry& registry) {
  registry.Add<CanvasScaler>("CanvasScaler")
      .Field("referenceWidth", &CanvasScaler::referenceWidth)
      .Field("referenceHeight", &CanvasScaler::referenceHeight)
      .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}

void RegisterWidgets(Registry& registry) {
  Label::Reflect(registry);
  TextInput::Reflect(registry);
  Button::Reflect(registry);
  Image::Reflect(registry);
  AudioSource::Reflect(registry);
  CanvasScaler::Reflect(registry);
}

}  // namespace engine
