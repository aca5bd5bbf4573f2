// What a button press or a text input's submit does: a component's operation by name, or the
// built-in show or hide of an object. The scene loader makes bindings from a scene file's
// {"call": "path:Type.Operation"}, {"show": "path"} and {"hide": "path"}; the checks of a pack
// read what each one acts on from its values, never from text.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Object;
struct TypeInfo;

// A call as a scene file writes it, "path:Type.Operation", in its three parts.
struct CallText {
  std::string_view path;
  std::string_view type;
  std::string_view operation;
};

// The parts of `text`, or nothing when it lacks the ":" or the "." after it. The last ":" and
// the last "." divide it, so that a path may hold dots of its own.
std::optional<CallText> ParseCall(std::string_view text);

struct Binding {
  enum class Verb : std::uint8_t { Call, Show, Hide };

  std::function<void()> action;  // what a press or a submit runs
  Verb verb = Verb::Call;
  Object* target = nullptr;        // the object shown, hidden, or whose component is called
  const TypeInfo* type = nullptr;  // a call's component type
  std::string operation = {};      // a call's operation
};

}  // namespace engine
