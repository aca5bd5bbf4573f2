// The component registry: factories by type name, typed field setters with their checks, and
// operations by name, as the scene loader uses them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>

#include "engine/engine.h"
#include "engine/registry.h"
#include "engine/widgets.h"

namespace {

using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// One field of every kind and two operations.
struct Gauge : engine::Component {
  std::int32_t count = 0;
  float speed = 0;
  bool on = false;
  std::string title;
  // A colour is an unsigned 32-bit value, yet it must register as its own kind, apart from the
  // signed count.
  engine::Color tint = 0;
  // This and the caption only point at things the scene owns; the gauge never frees them.
  engine::Object* target = nullptr;
  engine::Label* caption = nullptr;

  void Bump() { ++count; }
  void Reset() { count = 0; }

  // Maps each name to a member; the field's kind follows from the member's type. It may run only
  // once per registry, since registering a name again throws.
  static void Reflect(engine::Registry& registry) {
    registry.Add<Gauge>("Gauge")
        .Field("count", &Gauge::count)
        .Field("speed", &Gauge::speed)
        .Field("on", &Gauge::on)
        .Field("title", &Gauge::title)
        .Field("tint", &Gauge::tint)
        .Field("target", &Gauge::target)
        .Field("caption", &Gauge::caption)
        .Op("Bump", &Gauge::Bump)
        .Op("Reset", &Gauge::Reset);
  }
};

// Never registered successfully: it serves as the unknown type in a lookup and as the rival that
// tries to take a used name.
struct Other : engine::Component {};

class RegistryTest : public ::testing::Test {
 protected:
  // The order is fixed: the type must be registered before it can be found, and found before it
  // can create a component. Each test gets its own engine and so a fresh registry.
  RegistryTest() {
    Gauge::Reflect(engine_.registry());
    type_ = engine_.registry().Find("Gauge");
    auto& object = engine_.sceneRoot().AddChild("Dial");
    // The cast holds because the type found under "Gauge" was registered for Gauge itself.
    gauge_ = static_cast<Gauge*>(&object.AddComponent(engine_.registry().Create(*type_)));
  }

  const engine::FieldInfo& Field(const char* name) {
    const engine::FieldInfo* field = type_->Field(name);
    EXPECT_NE(field, nullptr) << name;
    return *field;
  }

  engine::Engine engine_;
  // Points into the registry of the engine above, so it is valid only as long as that engine
  // lives.
  const engine::TypeInfo* type_ = nullptr;
  Gauge* gauge_ = nullptr;
};

struct FieldCase {
  const char* field;
  engine::FieldKind kind;
  engine::FieldValue value;
  // Wraps the member in a FieldValue again, so one comparison serves fields of different types.
  std::function<engine::FieldValue(const Gauge&)> read;
};

TEST_F(RegistryTest, EachFieldKindSetsItsMember) {
  auto& target = engine_.sceneRoot().AddChild("Needle");
  // A label on another object, since a component reference may cross from one object to another.
  auto& caption = target.Add<engine::Label>();
  const FieldCase cases[] = {
      {"count", engine::FieldKind::Int, std::int32_t{-7}, [](auto& g) { return g.count; }},
      {"count", engine::FieldKind::Int, std::int32_t{INT32_MIN}, [](auto& g) { return g.count; }},
      {"speed", engine::FieldKind::Float, 2.5f, [](auto& g) { return g.speed; }},
      {"on", engine::FieldKind::Bool, true, [](auto& g) { return g.on; }},
      {"title", engine::FieldKind::Text, std::string("저장 slot"), [](auto& g) { return g.title; }},
      {"tint", engine::FieldKind::Rgba, std::uint32_t{0x11223344}, [](auto& g) { return g.tint; }},
      {"target", engine::FieldKind::Object, &target, [](auto& g) { return g.target; }},
      {"caption", engine::FieldKind::Component, static_cast<engine::Component*>(&caption),
       [](auto& g) { return static_cast<engine::Component*>(g.caption); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    const auto& field = Field(c.field);
    EXPECT_EQ(field.kind, c.kind);
    // A setter reports through its result: an empty string means the value was stored, anything
    // else is the reason for refusing it.
    EXPECT_EQ(field.set(*gauge_, c.value), "");
    EXPECT_EQ(c.read(*gauge_), c.value);
  }
}

TEST_F(RegistryTest, AComponentReferenceTakesOnlyItsOwnTypeOrNothing) {
  auto& other = engine_.sceneRoot().AddChild("Other");
  auto& label = other.Add<engine::Label>();
  auto& image = other.Add<engine::Image>();
  const auto& caption = Field("caption");
  // The field carries the exact type it accepts, which lets a caller learn it without trying a
  // value.
  EXPECT_EQ(caption.componentType, std::type_index(typeid(engine::Label)));

  // The label has to be stored first, or the check after the refusal could not tell an untouched
  // field from one that was cleared.
  ASSERT_EQ(caption.set(*gauge_, static_cast<engine::Component*>(&label)), "");
  // The static type is the same Component pointer for label and image, so the setter has to tell
  // them apart at run time.
  std::string refused = caption.set(*gauge_, static_cast<engine::Component*>(&image));
  EXPECT_THAT(refused, Not(IsEmpty()));
  EXPECT_EQ(gauge_->caption, &label);

  // Null is a valid value and clears the reference.
  EXPECT_EQ(caption.set(*gauge_, static_cast<engine::Component*>(nullptr)), "");
  EXPECT_EQ(gauge_->caption, nullptr);
}

TEST_F(RegistryTest, OperationsRunByName) {
  // An operation is looked up on the type and then given the instance to act on, so one entry
  // serves any gauge.
  const auto* bump = type_->Operation("Bump");
  ASSERT_NE(bump, nullptr);
  (*bump)(*gauge_);
  (*bump)(*gauge_);
  EXPECT_EQ(gauge_->count, 2);
  (*type_->Operation("Reset"))(*gauge_);
  EXPECT_EQ(gauge_->count, 0);
}

TEST_F(RegistryTest, UnknownNamesGiveNothing) {
  EXPECT_EQ(engine_.registry().Find("Gauges"), nullptr);
  EXPECT_EQ(engine_.registry().Find("gauge"), nullptr);
  // Lookup by C++ type follows the same rule as lookup by name: an unregistered type gives null.
  EXPECT_EQ(engine_.registry().Find(typeid(Other)), nullptr);
  EXPECT_EQ(type_->Field("Count"), nullptr);
  EXPECT_EQ(type_->Field(""), nullptr);
  EXPECT_EQ(type_->Operation("bump"), nullptr);
  // Fields and operations are separate sets of names, so a field's name finds no operation.
  EXPECT_EQ(type_->Operation("count"), nullptr);
}

TEST_F(RegistryTest, RegisteringANameTwiceThrowsAndKeepsTheFirst) {
  // The name alone decides: it is refused for the same type and for a different one.
  EXPECT_THROW(engine_.registry().Add<Gauge>("Gauge"), std::logic_error);
  EXPECT_THROW(engine_.registry().Add<Other>("Gauge"), std::logic_error);
  EXPECT_EQ(engine_.registry().Find("Gauge"), type_);
  EXPECT_EQ(engine_.registry().Find(typeid(Gauge)), type_);
  // The earlier pointer still leads to a full entry. Had a failed call replaced or reset it, the
  // fields would be missing.
  EXPECT_NE(type_->Field("caption"), nullptr);
  // The engine has already registered its own widgets, so a second Label clashes as well.
  EXPECT_THROW(engine::Label::Reflect(engine_.registry()), std::logic_error);
}

TEST_F(RegistryTest, ACreatedComponentKnowsItsTypeByName) {
  // Creation through the registry ties the component to its type entry, and lookup by type name
  // depends on that.
  EXPECT_EQ(gauge_->type(), type_);
  EXPECT_EQ(gauge_->object().GetByTypeName("Gauge"), gauge_);
  EXPECT_EQ(gauge_->object().GetByTypeName("Label"), nullptr);
  EXPECT_EQ(gauge_->object().Get<Gauge>(), gauge_);
}

TEST_F(RegistryTest, TheEngineRegistersItsWidgets) {
  for (const char* name : {"Label", "TextInput", "Button", "Image", "AudioSource", "CanvasScaler"})
    EXPECT_NE(engine_.registry().Find(name), nullptr) << name;
}

struct AlignCase {
  const char* value;
  // What the label holds after the attempt. For a refused value this is the starting alignment,
  // Right.
  engine::Align expected;
  bool refused;
};

TEST_F(RegistryTest, ALabelsAlignmentTakesOnlyItsThreeNames) {
  const AlignCase cases[] = {
      {"left", engine::Align::Left, false},   {"center", engine::Align::Center, false},
      {"right", engine::Align::Right, false}, {"middle", engine::Align::Right, true},
      {"Left", engine::Align::Right, true},   {"", engine::Align::Right, true},
  };
  auto& label = engine_.sceneRoot().AddChild("Title").Add<engine::Label>();
  const auto* align = engine_.registry().Find("Label")->Field("align");
  ASSERT_NE(align, nullptr);
  // Starting from Right makes a refusal visible: an unknown name that fell back to Left or Center
  // would change the value.
  label.align = engine::Align::Right;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    std::string error = align->set(label, std::string(c.value));
    if (c.refused) {
      // The message must list the accepted names in quotes. The refused "Left" could not satisfy
      // this by being echoed, as its case differs.
      EXPECT_THAT(error, HasSubstr("\"left\""));
    } else {
      EXPECT_EQ(error, "");
    }
    EXPECT_EQ(label.align, c.expected);
    // Undoes an accepted value, so the next case starts from Right too.
    label.align = engine::Align::Right;
  }
}

}  // namespace
