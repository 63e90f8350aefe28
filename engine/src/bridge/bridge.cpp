/*
 * Passes static Java calls from the engine to whichever backend is installed, after writing each
 * one to the event stream under "bridge". JavaBridge holds that backend and settles what callers
 * get without one: a void call does nothing, a string call gives nullopt and an int call gives 0.
 * StandInHost answers with no JVM involved, from a table matched by class, name and descriptor.
 * The table has to be filled through answer or declareVoid before a call can find anything, while
 * calls_ collects the calls received, found or not.
 */
#include "engine/bridge.h"


#include "engine/events.h"
#include "events/trace_format.h"

namespace engine {

namespace {

std::string argText(const JavaValue& value) {
  // Exact overloads keep a bool from printing as 1 and let float and double share one number
  // format.
  struct Show {
    std::string operator()(int32_t v) const { return std::to_string(v); }
    std::string operator()(int64_t v) const { return std::to_string(v); }
    std::string operator()(float v) const { return traceNumber(v); }
    std::string operator()(double v) const { return traceNumber(v); }
    std::string operator()(bool v) const { return v ? "true" : "false"; }
    std::string operator()(const std::string& v) const { return EventStream::quote(v); }
  };
  return std::visit(Show{}, value);
}

// Both separators count, so "a/b/Shop" and "a.b.Shop" both give "Shop"; a path with neither comes
// back whole.
std::string lastPart(const std::string& classPath) {
  const size_t slash = classPath.find_last_of("/.");
  return slash == std::string::npos ? classPath : classPath.substr(slash + 1);
}

// An int 3 and a true passed to show on "a/b/Shop" trace as: Shop show (IZ)V 3 true. The arguments
// are written as given, not checked against the descriptor.
void traceCall(const std::string& classPath, const std::string& name, const std::string& descriptor,
               const std::vector<JavaValue>& args) {
  std::string text = lastPart(classPath) + " " + name + " " + descriptor;
  for (const JavaValue& a : args) text += " " + argText(a);
  EventStream::instance().emit("bridge", text);
}

}  // namespace

JavaBridge& JavaBridge::instance() {
  // Built on the first call, and only once even when several threads arrive together.
  static JavaBridge bridge;
  return bridge;
}

JavaBridge::JavaBridge() = default;

void JavaBridge::setBackend(std::shared_ptr<JavaBackend> backend) { backend_ = std::move(backend); }

void JavaBridge::callStaticVoid(const std::string& classPath, const std::string& name,
                                const std::string& descriptor, const std::vector<JavaValue>& args) {
  // Traced ahead of the backend check, so a call shows up even when nothing is there to take it.
  traceCall(classPath, name, descriptor, args);
  if (backend_) backend_->callStaticVoid(classPath, name, descriptor, args);
}

std::optional<std::string> JavaBridge::callStaticString(const std::string& classPath,
                                                        const std::string& name,
                                                        const std::string& descriptor,
                                                        const std::vector<JavaValue>& args) {
  traceCall(classPath, name, descriptor, args);
  if (!backend_) return std::nullopt;
  return backend_->callStaticString(classPath, name, descriptor, args);
}

int32_t JavaBridge::callStaticInt(const std::string& classPath, const std::string& name,
                                  const std::string& descriptor, const std::vector<JavaValue>& args) {
  traceCall(classPath, name, descriptor, args);
  if (!backend_) return 0;
  // A method not found and a real answer of 0 look the same to the caller.
  return backend_->callStaticInt(classPath, name, descriptor, args).value_or(0);
}

// ---- the stand-in host ----

StandInHost::Method* StandInHost::findMethod(const std::string& classPath, const std::string& name,
                                             const std::string& descriptor) {
  // The descriptor is part of the match, so overloads of one name are separate entries. The
  // pointer leads into methods_ and holds only until an entry is added or removed.
  for (Method& m : methods_)
    if (m.classPath == classPath && m.name == name && m.descriptor == descriptor) return &m;
  return nullptr;
}

const JavaValue* StandInHost::recordCall(const std::string& classPath, const std::string& name,
                                         const std::string& descriptor,
                                         const std::vector<JavaValue>& args) {
  calls_.push_back({classPath, name, descriptor, args});
  const Method* m = findMethod(classPath, name, descriptor);
  // Null covers both an unknown method and one declared void, which has an entry but no value.
  return m && m->value ? &*m->value : nullptr;
}

void StandInHost::answer(const std::string& classPath, const std::string& name,
                         const std::string& descriptor, JavaValue value) {
  // Replacing in place keeps one entry per signature; findMethod stops at the first match, so a
  // second entry would never be seen.
  if (Method* m = findMethod(classPath, name, descriptor)) m->value = std::move(value);
  else methods_.push_back({classPath, name, descriptor, std::move(value)});
}

void StandInHost::declareVoid(const std::string& classPath, const std::string& name,
                              const std::string& descriptor) {
  // An earlier answer is dropped but its entry stays, so the method is still found while string
  // and int calls get nullopt.
  if (Method* m = findMethod(classPath, name, descriptor)) m->value.reset();
  else methods_.push_back({classPath, name, descriptor, std::nullopt});
}

void StandInHost::remove(const std::string& classPath, const std::string& name,
                         const std::string& descriptor) {
  std::erase_if(methods_, [&](const Method& m) {
    return m.classPath == classPath && m.name == name && m.descriptor == descriptor;
  });
}

bool StandInHost::hasStaticMethod(const std::string& classPath, const std::string& name,
                                  const std::string& descriptor) {
  return findMethod(classPath, name, descriptor) != nullptr;
}

std::optional<bool> StandInHost::callStaticVoid(const std::string& classPath,
                                                const std::string& name,
                                                const std::string& descriptor,
                                                const std::vector<JavaValue>& args) {
  calls_.push_back({classPath, name, descriptor, args});
  // Only the entry's existence counts: a method that was given an answer can be called as void
  // too.
  if (!findMethod(classPath, name, descriptor)) return std::nullopt;
  return true;
}

std::optional<std::string> StandInHost::callStaticString(const std::string& classPath,
                                                         const std::string& name,
                                                         const std::string& descriptor,
                                                         const std::vector<JavaValue>& args) {
  const JavaValue* value = recordCall(classPath, name, descriptor, args);
  // Only a stored string will do; a number is not turned into text but reads as not found.
  if (const std::string* s = value ? std::get_if<std::string>(value) : nullptr) return *s;
  return std::nullopt;
}

std::optional<int32_t> StandInHost::callStaticInt(const std::string& classPath,
                                                  const std::string& name,
                                                  const std::string& descriptor,
                                                  const std::vector<JavaValue>& args) {
  const JavaValue* value = recordCall(classPath, name, descriptor, args);
  if (!value) return std::nullopt;
  // Numbers and bools convert, strings do not: 3.9 gives 3, -3.9 gives -3, true gives 1 and "5"
  // gives nullopt.
  struct AsInt {
    std::optional<int32_t> operator()(int32_t v) const { return v; }
    std::optional<int32_t> operator()(int64_t v) const { return int32_t(v); }
    // Widening to double is exact, so the range check below serves both types.
    std::optional<int32_t> operator()(float v) const { return (*this)(double(v)); }
    std::optional<int32_t> operator()(double v) const {
      // NaN and out-of-range answers read as not found rather than as an undefined conversion.
      if (!(v >= -2147483648.0 && v < 2147483648.0)) return std::nullopt;
      return int32_t(v);
    }
    std::optional<int32_t> operator()(bool v) const { return v ? 1 : 0; }
    std::optional<int32_t> operator()(const std::string&) const { return std::nullopt; }
  };
  return std::visit(AsInt{}, *value);
}

}  // namespace engine
