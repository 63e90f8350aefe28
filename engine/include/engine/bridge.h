#pragma once
// The bridge to the host application's Java side. A static method is looked up by class path, name
// and descriptor on every call; a call whose method cannot be found is skipped (void does nothing,
// a string reads as absent, a number as 0). Every call that is made goes to the event stream.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

using JavaValue = std::variant<int32_t, int64_t, float, double, bool, std::string>;

class JavaBackend {
 public:
  virtual ~JavaBackend() = default;
  virtual bool hasStaticMethod(const std::string& classPath, const std::string& name,
                               const std::string& descriptor) = 0;
  // Each returns nullopt when the method cannot be found.
  virtual std::optional<bool> callStaticVoid(const std::string& classPath, const std::string& name,
                                             const std::string& descriptor,
                                             const std::vector<JavaValue>& args) = 0;
  virtual std::optional<std::string> callStaticString(const std::string& classPath,
                                                      const std::string& name,
                                                      const std::string& descriptor,
                                                      const std::vector<JavaValue>& args) = 0;
  virtual std::optional<int32_t> callStaticInt(const std::string& classPath, const std::string& name,
                                               const std::string& descriptor,
                                               const std::vector<JavaValue>& args) = 0;
};

class JavaBridge {
 public:
  static JavaBridge& instance();

  void setBackend(std::shared_ptr<JavaBackend> backend);
  JavaBackend* backend() const { return backend_.get(); }

  void callStaticVoid(const std::string& classPath, const std::string& name,
                      const std::string& descriptor, const std::vector<JavaValue>& args = {});
  std::optional<std::string> callStaticString(const std::string& classPath, const std::string& name,
                                              const std::string& descriptor,
                                              const std::vector<JavaValue>& args = {});
  int32_t callStaticInt(const std::string& classPath, const std::string& name,
                        const std::string& descriptor, const std::vector<JavaValue>& args = {});

 private:
  JavaBridge();
  std::shared_ptr<JavaBackend> backend_;
};

// The stand-in host: answers static methods by (class path, name, descriptor) with settable values
// and records every call. Methods that were not given an answer are "not found" unless they are
// registered as present.
class StandInHost : public JavaBackend {
 public:
  struct Call {
    std::string classPath, name, descriptor;
    std::vector<JavaValue> args;
  };

  // Declares a method as present with a fixed answer (void methods: std::monostate-like "").
  void answer(const std::string& classPath, const std::string& name, const std::string& descriptor,
              JavaValue value);
  void declareVoid(const std::string& classPath, const std::string& name,
                   const std::string& descriptor);
  void remove(const std::string& classPath, const std::string& name, const std::string& descriptor);
  const std::vector<Call>& calls() const { return calls_; }
  void clearCalls() { calls_.clear(); }

  bool hasStaticMethod(const std::string& classPath, const std::string& name,
                       const std::string& descriptor) override;
  std::optional<bool> callStaticVoid(const std::string& classPath, const std::string& name,
                                     const std::string& descriptor,
                                     const std::vector<JavaValue>& args) override;
  std::optional<std::string> callStaticString(const std::string& classPath, const std::string& name,
                                              const std::string& descriptor,
                                              const std::vector<JavaValue>& args) override;
  std::optional<int32_t> callStaticInt(const std::string& classPath, const std::string& name,
                                       const std::string& descriptor,
                                       const std::vector<JavaValue>& args) override;

 private:
  struct Method { std::string classPath, name, descriptor; std::optional<JavaValue> value; };
  Method* findMethod(const std::string& classPath, const std::string& name,
                     const std::string& descriptor);
  // Records the call; the method's answer, or null when it is absent or void.
  const JavaValue* recordCall(const std::string& classPath, const std::string& name,
                              const std::string& descriptor, const std::vector<JavaValue>& args);
  std::vector<Method> methods_;
  std::vector<Call> calls_;
};

}  // namespace engine
