#pragma once
// Listeners authored in content: a widget event calls an operation of a component by name, with
// no argument, a fixed one (integer, real, string, boolean, node or component), or the event's
// own value (a slider's value, a toggle's state, a drop-down's index). In content:
//   "onClick": [{"target": "Canvas/Menu", "component": "MainMenu", "operation": "SelectWave",
//                "argument": 2}]
//   "argument": {"node": "Canvas/Panel/Master", "component": "Slider"} passes that component.
// "component" may be left out: the first component on the target that has the operation.
// The target, the operation and the argument's type are checked when the content loads.
#include "platform/engine/FieldTraits.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Node.h"

#include <any>
#include <functional>
#include <string>

namespace rr {

/// The fixed argument of an authored listener.
struct UiArgument {
  /// Which value it holds.
  enum class Kind { None, Int, Real, String, Bool, Node, Component };
  Kind kind = Kind::None;       ///< None: the event's value, if the operation takes one
  int intValue = 0;             ///< Int
  float realValue = 0.0f;       ///< Real
  std::string text;             ///< String
  bool boolValue = false;       ///< Bool
  Handle<Node> node;            ///< Node, and the node of Component
  std::string componentType;    ///< Component: its registered type name
};

/// One authored listener.
struct UiListener {
  Handle<Node> target;          ///< node that carries the receiving component
  std::string component;        ///< receiving component's type name; empty: first with the operation
  std::string operation;        ///< registered operation name
  UiArgument argument;          ///< what it is called with
};

/// Calls the listener's operation; `eventValue` is used when no argument was authored. Problems
/// (target gone, argument that does not fit) write one error line.
void InvokeUiListener(const UiListener& listener, const std::any& eventValue);
/// The empty text if the listener fits its target, else what is wrong (for content errors).
std::string CheckUiListener(const UiListener& listener);

/// Lets component arguments of type T reach operations declared with a T* parameter. Every
/// widget type is registered; call it in the Describe of game components passed this way.
void RegisterUiArgumentType(const std::string& typeName, std::function<std::any(Component*)> toPointer);
/// The same, by type.
template <class T>
void RegisterUiArgumentType() {
  RegisterUiArgumentType(T::StaticType().name, [](Component* c) { return std::any(dynamic_cast<T*>(c)); });
}

/// Content form of a listener.
template <>
struct FieldTraits<UiListener> {
  static const char* Name() { return "listener"; }
  static void Read(const UiListener& l, JsonOut out);
  static std::string Write(UiListener& l, JsonIn j, LoadContext& ctx, const std::string& pointer);
  static void Copy(const UiListener& s, UiListener& d, const CloneMap& map);
};

}  // namespace rr
