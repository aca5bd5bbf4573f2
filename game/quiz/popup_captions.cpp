/*
 * Writes each popup's fixed caption into its label at start and registers the caption types
 * through one shared template.
 */
#include "game/quiz/popup_captions.h"

#include <string>

#include "engine/registry.h"
#include "engine/widgets.h"

namespace game {

void PopupCaption::Start() {
  // Replaces any label the scene assigned to the field.
  popuptext = object().Get<engine::Label>();
  if (i == 1) popuptext->SetText(std::string(caption_));
}

template <class T>
void PopupCaption::ReflectAs(engine::Registry& registry, const char* name) {
  // The member belongs to PopupCaption, so its pointer is cast to one of T to match the type being
  // registered.
  registry.Add<T>(name).Field("popuptext", static_cast<engine::Label * T::*>(&T::popuptext));
}

void PopupText::Reflect(engine::Registry& registry) {
  ReflectAs<PopupText>(registry, "PopupText");
}
void TextHintBuy::Reflect(engine::Registry& registry) {
  ReflectAs<TextHintBuy>(registry, "TextHintBuy");
}
void TexthintUse::Reflect(engine::Registry& registry) {
  ReflectAs<TexthintUse>(registry, "TexthintUse");
}
void Textad::Reflect(engine::Registry& registry) {
  ReflectAs<Textad>(registry, "Textad");
}

}  // namespace game
